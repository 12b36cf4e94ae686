#include "platform/ftp_transfer_p.h"

#include <QIODevice>
#include <QSaveFile>
#include <QTcpSocket>

namespace {

// The size of each read from disk, and how much may wait in the socket's
// buffer before the next read: enough to keep a fast link busy, little
// enough that many parallel downloads stay small in memory.
constexpr qint64 kChunkBytes = 64 * 1024;
constexpr qint64 kHighWaterBytes = 4 * kChunkBytes;

constexpr int kTransferComplete = 226;
constexpr int kConnectionClosed = 426;
constexpr int kLocalError = 451;

} // namespace

QByteArray FtpToNetworkText::Convert(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 16);
    for (const char c : data) {
        if (c == '\n' && !m_lastWasCr)
            out.append('\r');
        out.append(c);
        m_lastWasCr = c == '\r';
    }
    return out;
}

QByteArray FtpFromNetworkText::Convert(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size());
    for (const char c : data) {
        if (m_pendingCr) {
            m_pendingCr = false;
            if (c != '\n')
                out.append('\r');
        }
        if (c == '\r')
            m_pendingCr = true;
        else
            out.append(c);
    }
    return out;
}

QByteArray FtpFromNetworkText::Flush()
{
    const bool pending = m_pendingCr;
    m_pendingCr = false;
    return pending ? QByteArray(1, '\r') : QByteArray();
}

FtpTransfer::FtpTransfer(QTcpSocket *socket, std::unique_ptr<QIODevice> source, bool text,
                         QObject *parent)
    : QObject(parent), m_socket(socket), m_source(std::move(source)), m_text(text)
{
}

FtpTransfer::FtpTransfer(QTcpSocket *socket, std::unique_ptr<QSaveFile> sink, bool text,
                         QObject *parent)
    : QObject(parent), m_socket(socket), m_sink(std::move(sink)), m_text(text)
{
}

// An unfinished upload leaves the old file as it was (QSaveFile discards
// what it has not committed).
FtpTransfer::~FtpTransfer() = default;

void FtpTransfer::Start()
{
    connect(m_socket, &QTcpSocket::disconnected, this, &FtpTransfer::OnDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &FtpTransfer::OnError);
    if (m_source) {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            Finish(kConnectionClosed, QStringLiteral("the client closed the data connection"));
            return;
        }
        connect(m_socket, &QTcpSocket::bytesWritten, this, &FtpTransfer::Pump);
        Pump();
        return;
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &FtpTransfer::Drain);
    // The client may have sent everything, and closed, before we started.
    Drain();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        OnDisconnected();
}

void FtpTransfer::Abort()
{
    m_finished = true;
    if (m_sink)
        m_sink->cancelWriting();
    // Closing the socket next must not look like the end of an upload.
    m_socket->disconnect(this);
}

void FtpTransfer::Pump()
{
    while (!m_closing && m_socket->bytesToWrite() < kHighWaterBytes) {
        if (m_source->atEnd()) {
            m_closing = true;
            m_socket->disconnectFromHost();
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                Finish(kTransferComplete);
            return;
        }
        const QByteArray chunk = m_source->read(kChunkBytes);
        if (chunk.isEmpty()) {
            Finish(kLocalError, QStringLiteral("cannot read the file: ") + m_source->errorString());
            return;
        }
        if (m_socket->write(m_text ? m_toNetwork.Convert(chunk) : chunk) < 0) {
            Finish(kConnectionClosed, m_socket->errorString());
            return;
        }
        m_fileBytes += chunk.size();
    }
}

void FtpTransfer::Drain()
{
    if (m_finished)
        return;
    const QByteArray received = m_socket->readAll();
    const QByteArray data = m_text ? m_fromNetwork.Convert(received) : received;
    if (!data.isEmpty() && m_sink->write(data) != data.size()) {
        Finish(kLocalError, QStringLiteral("cannot write the file: ") + m_sink->errorString());
        return;
    }
    m_fileBytes += data.size();
}

void FtpTransfer::OnDisconnected()
{
    if (m_source) {
        if (m_closing)
            Finish(kTransferComplete);
        else
            Finish(kConnectionClosed, QStringLiteral("the client closed the data connection"));
        return;
    }
    Drain();
    if (m_finished)
        return;
    const QByteArray rest = m_text ? m_fromNetwork.Flush() : QByteArray();
    if (m_sink->write(rest) != rest.size() || !m_sink->commit()) {
        Finish(kLocalError, QStringLiteral("cannot save the file: ") + m_sink->errorString());
        return;
    }
    m_fileBytes += rest.size();
    Finish(kTransferComplete);
}

void FtpTransfer::OnError()
{
    // A closing peer shows up as "remote host closed" before disconnected(),
    // which decides; anything else ends the transfer here.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    Finish(kConnectionClosed, m_socket->errorString());
}

void FtpTransfer::Finish(int code, const QString &reason)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_sink && code != kTransferComplete)
        m_sink->cancelWriting();
    emit Finished(code, reason);
}
