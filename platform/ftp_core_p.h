#pragma once

#include "platform/ftp_server.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>

class FtpAccounts;
class QTcpServer;

// Hands the server's activity to the owner's callback. The callback is set on
// the user-interface thread and called from the server's thread.
class FtpReporter
{
public:
    void SetCallBack(FtpCallBack callback) { m_callback.store(callback); }
    // Control characters in `text` (client-chosen names) become '?', so a
    // line stays one line.
    void Report(FtpEventType type, int code, const QString &text) const;

private:
    std::atomic<FtpCallBack> m_callback{nullptr};
};

// Counts for the periodic statistics line; touched on the server's thread only.
struct FtpStatistics
{
    int sessions = 0;
    qint64 connections = 0;
    qint64 logins = 0;
    qint64 failedLogins = 0;
    qint64 filesSent = 0;
    qint64 bytesSent = 0;
    qint64 filesReceived = 0;
    qint64 bytesReceived = 0;

    QString Text() const;
};

// What every session of one server shares.
struct FtpContext
{
    FtpAccounts &accounts;
    const FtpReporter &reporter;
    FtpStatistics &statistics;
};

// The server proper: the listening socket and its sessions, all on the
// server's own thread (every method below runs there).
class FtpServerCore : public QObject
{
    Q_OBJECT
public:
    FtpServerCore(FtpAccounts &accounts, const FtpReporter &reporter);

    // Listens on address:port; false with the reason in `error`.
    bool Listen(const QHostAddress &address, quint16 port, QString *error);
    // Ends every session, stops listening and hands the object to `owner`'s
    // thread so that it can be deleted there.
    void Shutdown(QThread *owner);
    void SetStatisticsInterval(int milliseconds);

private:
    void OnNewConnection();
    void ReportStatistics();
    static QString ListenError(const QTcpServer &listener, const QHostAddress &address,
                               quint16 port);

    FtpStatistics m_statistics;
    FtpContext m_context;
    QTcpServer *m_listener = nullptr;
    QTimer *m_statisticsTimer = nullptr;
};
