#include "platform/ftp_server.h"

CFTPServer::CFTPServer(QObject *parent) : QObject(parent) {}

void CFTPServer::Initialize() {}

void CFTPServer::SetStatisticsInterval(int) {}

void CFTPServer::SetFtpCallBack(FtpCallBack) {}

void CFTPServer::SetHomeDir(const QString &folder)
{
    m_homeDir = folder;
}

void CFTPServer::SetPort(quint16) {}

int CFTPServer::AddUser(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
    return 1;
}

int CFTPServer::Start(const char *)
{
    return 0;
}

void CFTPServer::Stop() {}

QString CFTPServer::GetIpAddress() const
{
    return QString();
}

void CFTPServer::GetCurrentUser(QString &user, QString &password) const
{
    user = m_user;
    password = m_password;
}

int CFTPServer::UpdateHomeDir(const QString &, const QString &)
{
    return 0;
}

QString CFTPServer::LastError() const
{
    return QStringLiteral("FTP server not built");
}
