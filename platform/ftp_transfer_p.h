#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;
class QTcpSocket;

// Text mode (TYPE A) sends lines ending in CR LF: bare LFs of the file gain a CR.
class FtpToNetworkText
{
public:
    QByteArray Convert(const QByteArray &data);

private:
    bool m_lastWasCr = false;
};

// Text mode received: CR LF becomes LF; a CR split from its LF by a chunk
// boundary waits for the next chunk.
class FtpFromNetworkText
{
public:
    QByteArray Convert(const QByteArray &data);
    // What is still held back at the end of the data.
    QByteArray Flush();

private:
    bool m_pendingCr = false;
};

// Moves one file or listing over an open data connection, reading from disk
// only as fast as the client takes the bytes.
class FtpTransfer : public QObject
{
    Q_OBJECT
public:
    // Sends `source` to its end, then closes the connection.
    FtpTransfer(QTcpSocket *socket, std::unique_ptr<QIODevice> source, bool text, QObject *parent);
    // Writes what arrives into `sink` until the client closes the connection;
    // the file replaces its old contents only then.
    FtpTransfer(QTcpSocket *socket, std::unique_ptr<QSaveFile> sink, bool text, QObject *parent);
    ~FtpTransfer() override;

    void Start();
    // Stops at once without a Finished signal; an upload is discarded.
    void Abort();
    // Bytes of the file moved so far (before any text conversion).
    qint64 FileBytes() const { return m_fileBytes; }

signals:
    // The FTP reply code that ends the transfer (226 on success) and, on
    // failure, the reason.
    void Finished(int code, const QString &reason);

private:
    void Pump();
    void Drain();
    void OnDisconnected();
    void OnError();
    void Finish(int code, const QString &reason = QString());

    QTcpSocket *m_socket;
    std::unique_ptr<QIODevice> m_source;
    std::unique_ptr<QSaveFile> m_sink;
    bool m_text;
    FtpToNetworkText m_toNetwork;
    FtpFromNetworkText m_fromNetwork;
    qint64 m_fileBytes = 0;
    bool m_closing = false;
    bool m_finished = false;
};
