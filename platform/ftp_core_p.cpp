/*
 * Accepts control connections, runs a session for each, and passes events and periodic counts to
 * the owner's callback. Listen opens the socket, and OnNewConnection wraps each pending connection
 * in an FtpSession; the sessions share one context of accounts, reporter and statistics. Shutdown
 * takes all of it down and has to run on the server's thread, because an object can be moved to
 * another thread only from the one it lives on.
 */
#include "platform/ftp_core_p.h"

#include "platform/ftp_session_p.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

void FtpReporter::Report(FtpEventType type, int code, const QString &text) const
{
    // Loaded once, so that a callback cleared by the other thread between the test and the call
    // cannot turn into a null call.
    const FtpCallBack callback = m_callback.load();
    if (!callback)
        return;
    QString line = text;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    // The text lives in a temporary, so the callback must copy it if it needs it after returning.
    callback(type, code, line.toUtf8().constData());
}

QString FtpStatistics::Text() const
{
    return QStringLiteral("FTP statistics: sessions open %1, connections %2, logins %3, "
                          "failed logins %4, downloads %5 (%6 bytes), uploads %7 (%8 bytes)")
        .arg(QString::number(sessions), QString::number(connections), QString::number(logins),
             QString::number(failedLogins), QString::number(filesSent), QString::number(bytesSent),
             QString::number(filesReceived), QString::number(bytesReceived));
}

// The context holds references, so the accounts and the reporter must outlive the core and its
// sessions.
FtpServerCore::FtpServerCore(FtpAccounts &accounts, const FtpReporter &reporter)
    : m_context{accounts, reporter, m_statistics}
{
}

bool FtpServerCore::Listen(const QHostAddress &address, quint16 port, QString *error)
{
    m_listener = new QTcpServer(this);
    if (!m_listener->listen(address, port)) {
        *error = ListenError(*m_listener, address, port);
        // Deleted only after ListenError has read the socket's error. The null pointer tells
        // Shutdown that there is no listener to close.
        delete m_listener;
        m_listener = nullptr;
        return false;
    }
    connect(m_listener, &QTcpServer::newConnection, this, &FtpServerCore::OnNewConnection);
    return true;
}

QString FtpServerCore::ListenError(const QTcpServer &listener, const QHostAddress &address,
                                   quint16 port)
{
    // Ports below this one need privileges on Linux.
    constexpr quint16 kFirstFreePort = 1024;
    const QString where = address == QHostAddress::Any ? QStringLiteral("every address")
                                                       : address.toString();
    switch (listener.serverError()) {
    case QAbstractSocket::SocketAccessError:
        // Port 21 gets the hint about privileges; a denied port 2121 leaves the switch and gets
        // the general text with the system's reason.
        if (port < kFirstFreePort) {
            return QStringLiteral("binding port %1 needs root or the CAP_NET_BIND_SERVICE "
                                  "capability: sudo setcap cap_net_bind_service=+ep "
                                  "build/dist/airwarden, or choose a port of 1024 or above in "
                                  "the options")
                .arg(port);
        }
        break;
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("port %1 is already in use on %2: stop the program that holds it "
                              "or choose another port in the options")
            .arg(port)
            .arg(where);
    default:
        break;
    }
    return QStringLiteral("cannot serve on %1 port %2: %3")
        .arg(where)
        .arg(port)
        .arg(listener.errorString());
}

void FtpServerCore::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *control = m_listener->nextPendingConnection()) {
        auto *session = new FtpSession(control, m_context, this);
        // Connected before Begin, so a session that ends at once is still removed. Deletion waits
        // for the event loop, since the session's own code is still running when it emits Ended.
        connect(session, &FtpSession::Ended, session, &QObject::deleteLater);
        session->Begin();
    }
}

void FtpServerCore::Shutdown(QThread *owner)
{
    if (m_listener)
        m_listener->close();
    delete m_listener;
    m_listener = nullptr;
    // Sessions and the timer go before the move: moveToThread takes children along, and a running
    // timer cannot be stopped from another thread.
    qDeleteAll(findChildren<FtpSession *>(Qt::FindDirectChildrenOnly));
    delete m_statisticsTimer;
    m_statisticsTimer = nullptr;
    moveToThread(owner);
}

void FtpServerCore::SetStatisticsInterval(int milliseconds)
{
    // The old timer is dropped first, so a new interval replaces it, and zero or less leaves the
    // reports switched off.
    delete m_statisticsTimer;
    m_statisticsTimer = nullptr;
    if (milliseconds <= 0)
        return;
    m_statisticsTimer = new QTimer(this);
    connect(m_statisticsTimer, &QTimer::timeout, this, &FtpServerCore::ReportStatistics);
    m_statisticsTimer->start(milliseconds);
}

void FtpServerCore::ReportStatistics()
{
    m_context.reporter.Report(FtpEventStatistics, 0, m_statistics.Text());
}
