#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>

// The FTP server from which the access points fetch firmware. This build has
// none yet: Start always fails, and LastError says so.
class AWPLATFORM_EXPORT CFTPServer : public QObject
{
    Q_OBJECT
public:
    using FtpCallBack = void (*)(int type, int code, const char *text);

    explicit CFTPServer(QObject *parent = nullptr);

    void Initialize();
    void SetStatisticsInterval(int ms);
    void SetFtpCallBack(FtpCallBack callback);
    void SetHomeDir(const QString &folder);
    void SetPort(quint16 port);
    int AddUser(const QString &user, const QString &password);
    // Non-zero when serving.
    int Start(const char *address = nullptr);
    void Stop();
    QString GetIpAddress() const;
    void GetCurrentUser(QString &user, QString &password) const;
    int UpdateHomeDir(const QString &folder, const QString &user);
    QString LastError() const;

private:
    QString m_homeDir;
    QString m_user;
    QString m_password;
};
