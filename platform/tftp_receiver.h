#pragma once

#include "platform/platform_export.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

class CTftpReceiverPrivate;

// Receives one file that a device sends by TFTP (RFC 1350 write request,
// octet or netascii). It listens only between Start and the end of that one
// transfer, and accepts only a write request from the expected sender for
// the expected bare file name; everything else is answered with a TFTP
// error and reported through Refused. The file lands in the given folder
// under its name only once it has arrived whole (the contents go to a
// hidden temporary file first); a failed or refused transfer leaves nothing
// there. Everything runs on the thread that created the object.
class AWPLATFORM_EXPORT CTftpReceiver : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QHostAddress listenAddress = QHostAddress::Any;
        quint16 port = 69;
        QHostAddress sender;       // the only peer whose write is taken
        QString fileName;          // the only name taken (no folder parts)
        QString folder;            // where the file lands; must exist
        qint64 maxBytes = 4 * 1024 * 1024;
        // How long to wait for the write request; 0 waits until Stop.
        int waitMs = 0;
    };

    explicit CTftpReceiver(QObject *parent = nullptr);
    ~CTftpReceiver() override;

    // Per packet: how long to wait for the sender's next block and how many
    // times the last acknowledgement is sent again before giving up.
    void SetTimeout(int milliseconds, int retries);

    // Listens for the request's one write. False, with the reason in
    // LastError(), when the port cannot be bound, the folder is missing or
    // the name is not a bare file name. A receiver already listening is
    // stopped first.
    bool Start(const Request &request);
    // Stops listening and abandons a transfer under way (its partial file
    // is removed). No signal follows.
    void Stop();
    bool IsListening() const;
    QString LastError() const;

signals:
    // The file has arrived whole at `path`.
    void Received(const QString &path, qint64 bytes);
    // The expected transfer did not complete (time-out, the sender's error,
    // the size cap, a write error, no request within waitMs). Listening has
    // ended.
    void Failed(const QString &reason);
    // A packet that was not the expected write was turned away; listening
    // goes on.
    void Refused(const QString &reason);

private:
    std::unique_ptr<CTftpReceiverPrivate> d;
};
