/*
 * Runs an FTP server on a thread of its own and steers it from the owner's thread. Start stops a
 * running server, has Initialize make the thread and the core, and waits while the core tries to
 * listen; Stop undoes this in reverse. Accounts and reporter belong to this object and outlast a
 * stop, so logins survive a restart. They guard themselves and are called directly, whereas the
 * core is reached through calls queued to its thread.
 */
#include "platform/ftp_server.h"

#include "platform/ftp_accounts_p.h"
#include "platform/ftp_core_p.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QThread>

namespace {

const QString kEveryAddress = QStringLiteral("0.0.0.0");

} // namespace

CFTPServer::CFTPServer(QObject *parent)
    : QObject(parent), m_accounts(new FtpAccounts), m_reporter(new FtpReporter)
{
}

CFTPServer::~CFTPServer()
{
    // The core refers to the accounts and the reporter, so it has to be gone before they are.
    Stop();
}

void CFTPServer::Initialize()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("FTP server"));
    // Made without a parent, because Qt does not move an object that has one to another thread.
    m_core = new FtpServerCore(*m_accounts, *m_reporter);
    m_core->moveToThread(m_thread);
    m_thread->start();
    // Passes on an interval that was set while there was no core.
    SetStatisticsInterval(m_statisticsInterval);
}

void CFTPServer::SetStatisticsInterval(int milliseconds)
{
    m_statisticsInterval = milliseconds;
    if (m_core) {
        // The timer must be made on the core's thread, so the call is queued there. It may run
        // after this method has returned, hence the captures by value.
        QMetaObject::invokeMethod(m_core, [core = m_core, milliseconds] {
            core->SetStatisticsInterval(milliseconds);
        });
    }
}

void CFTPServer::SetFtpCallBack(FtpCallBack callback)
{
    m_reporter->SetCallBack(callback);
}

void CFTPServer::SetHomeDir(const QString &folder)
{
    m_accounts->SetServerHome(folder);
}

void CFTPServer::SetPort(quint16 port)
{
    // Read when Start listens, so a change does not affect a server that is already running.
    m_port = port;
}

int CFTPServer::AddUser(const QString &user, const QString &password)
{
    return m_accounts->AddUser(user, password) ? 1 : 0;
}

int CFTPServer::AddTransferUser(const QString &user, const QString &password, const QString &folder,
                                const FtpLoginAccess &access)
{
    // A known name is refused because AddUser would replace that login's password.
    if (user.isEmpty() || m_accounts->Knows(user) || !QFileInfo(folder).isDir())
        return 0;
    // Not standing, so GetCurrentUser does not return this login.
    if (!m_accounts->AddUser(user, password, false))
        return 0;
    if (!m_accounts->SetUserHome(user, folder) || !m_accounts->SetAccess(user, access)) {
        // Taken back when a step fails; otherwise a login without a folder of its own would land
        // in the server's home.
        m_accounts->RemoveUser(user);
        return 0;
    }
    return 1;
}

int CFTPServer::SetUserAccess(const QString &user, const FtpLoginAccess &access)
{
    return m_accounts->SetAccess(user, access) ? 1 : 0;
}

int CFTPServer::RemoveUser(const QString &user)
{
    return m_accounts->RemoveUser(user) ? 1 : 0;
}

int CFTPServer::Start(const char *address)
{
    Stop();
    const QString text = address ? QString::fromUtf8(address).trimmed() : QString();
    QHostAddress host(QHostAddress::Any);
    // A null or blank address keeps the default of every address. Only numeric addresses parse
    // here; a host name is an error.
    if (!text.isEmpty() && !host.setAddress(text)) {
        m_lastError = QStringLiteral("\"%1\" is not an address to serve on").arg(text);
        Report(FtpEventError, m_lastError);
        return 0;
    }
    Initialize();
    bool listening = false;
    QString error;
    // Capturing locals by reference works because the call blocks until the core has answered.
    // Made from the server's own thread, it would deadlock.
    QMetaObject::invokeMethod(
        m_core, [&] { listening = m_core->Listen(host, m_port, &error); },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        // m_address is still empty here, so Stop does not report the end of a server that never
        // served.
        Stop();
        m_lastError = error;
        Report(FtpEventError, QStringLiteral("FTP server fails to start: ") + error);
        return 0;
    }
    m_lastError.clear();
    const bool every = host == QHostAddress(QHostAddress::AnyIPv4)
                       || host == QHostAddress(QHostAddress::AnyIPv6)
                       || host == QHostAddress(QHostAddress::Any);
    // A non-empty m_address also marks the server as serving, which Stop relies on for its report.
    m_address = every ? kEveryAddress : host.toString();
    Report(FtpEventServer, QStringLiteral("FTP server serving on %1 port %2").arg(m_address).arg(m_port));
    return 1;
}

void CFTPServer::Stop()
{
    if (!m_thread)
        return;
    QThread *owner = thread();
    // Has to come before quit(), as it needs the server thread's event loop. Shutdown hands the
    // core to the owner's thread, where it can be deleted below.
    QMetaObject::invokeMethod(
        m_core, [core = m_core, owner] { core->Shutdown(owner); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    // The thread must have finished before its QThread object is deleted.
    m_thread->wait();
    delete m_core;
    delete m_thread;
    m_core = nullptr;
    m_thread = nullptr;
    if (!m_address.isEmpty())
        Report(FtpEventServer, QStringLiteral("FTP server stopped"));
    m_address.clear();
}

QString CFTPServer::GetIpAddress() const
{
    return m_address;
}

void CFTPServer::GetCurrentUser(QString &user, QString &password) const
{
    if (!m_accounts->CurrentUser(user, password)) {
        user.clear();
        password.clear();
    }
}

int CFTPServer::UpdateHomeDir(const QString &folder, const QString &user)
{
    const QString before = m_accounts->HomeOf(user);
    if (!m_accounts->SetUserHome(user, folder))
        return 0;
    const QString after = m_accounts->HomeOf(user);
    // Setting the same folder again still returns 1 but is not reported. The earlier value may
    // have been the server's home, if the user had none of their own.
    if (after != before)
        Report(FtpEventServer, QStringLiteral("FTP home folder of %1 is now %2").arg(user, after));
    return 1;
}

QString CFTPServer::LastError() const
{
    return m_lastError;
}

void CFTPServer::Report(FtpEventType type, const QString &text) const
{
    m_reporter->Report(type, 0, text);
}
