#pragma once

#include "platform/platform_export.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class FtpAccounts;
class FtpReporter;
class FtpServerCore;
class QThread;

// Receives the FTP server's activity: the kind (FtpEventType), the FTP reply
// code the event ended with (0 when none) and one line of UTF-8 text. It is
// called from the server's own thread (sessions, transfers, statistics) and
// from the caller's (Start, Stop, UpdateHomeDir), so it must be safe on any
// thread and must not wait for the thread that created the server: queue the
// line instead. No password ever appears in the text.
using FtpCallBack = void (*)(int type, int code, const char *text);

// The kinds of activity the callback receives. The main frame shows every
// kind except the statistics and the traffic as a line of its message bar.
enum FtpEventType {
    FtpEventServer = 1,     // started, stopped, a user's home folder moved
    FtpEventSession = 2,    // logins and logouts
    FtpEventStatistics = 3, // the periodic counts (SetStatisticsInterval)
    FtpEventTraffic = 4,    // every command and reply, passwords masked
    FtpEventTransfer = 5,   // a transfer begun or ended, with its size
    FtpEventError = 6,      // refused logins and paths, failed transfers, start failures
};

// What a login may do besides reading its home folder, and from where. A
// login without any is read-only and taken from the workstation itself only.
struct FtpLoginAccess
{
    // The client addresses the login is taken from. Empty: only a client on
    // the workstation itself, one that connects from the very address it
    // reaches the server on.
    QList<QHostAddress> clients;
    // Bare names the login may store in its home folder (the file a device
    // puts); nothing else is written, replaced or removed.
    QStringList uploads;
    // Every writing command (STOR, DELE, MKD, RMD, RNFR/RNTO) anywhere in the
    // home folder, for a client trusted with the whole folder; no device
    // transfer needs it.
    bool writeAnywhere = false;
};

// The workstation's FTP server: the access points fetch their firmware files
// from it. The main program runs one and lends it to the plug-ins, which
// point the devices' user at the folder of the file to fetch.
//
// Every client is kept inside its home folder: the user's own (UpdateHomeDir)
// or else the server's (SetHomeDir). Sessions run on a thread of the server's
// own, so transfers go on while the user-interface thread is busy; every
// method here is called from the thread that created the object.
class AWPLATFORM_EXPORT CFTPServer : public QObject
{
    Q_OBJECT
public:
    explicit CFTPServer(QObject *parent = nullptr);
    ~CFTPServer() override; // stops the server

    // Prepares the server's thread; Start calls it when it has not been.
    void Initialize();
    // The period of the statistics callback; 0 (the default) sends none.
    void SetStatisticsInterval(int milliseconds);
    void SetFtpCallBack(FtpCallBack callback);
    // The home folder of users without one of their own.
    void SetHomeDir(const QString &folder);
    // The port to listen on, read by the next Start; 21 by default.
    void SetPort(quint16 port);
    // Adds a login (or gives an existing one a new password, keeping its
    // access); 0 for an empty user name, else 1. A new login is read-only
    // and taken from the workstation itself only (FtpLoginAccess).
    int AddUser(const QString &user, const QString &password);
    // Adds a login for one transfer: it never becomes the current user,
    // lands in `folder` and may do what `access` says. 1 when added, 0 for
    // an empty name, a name already in use or a folder that does not exist.
    int AddTransferUser(const QString &user, const QString &password, const QString &folder,
                        const FtpLoginAccess &access);
    // Gives a known login new access, in open sessions from their next
    // command; 1 when done, 0 when the user is unknown.
    int SetUserAccess(const QString &user, const FtpLoginAccess &access);
    // Removes a login; a session it opened can reach no file any more.
    // 1 when it was known, else 0.
    int RemoveUser(const QString &user);
    // Serves on `address` (nullptr or "" for every local address); non-zero
    // when serving, 0 with the reason in LastError(). A running server is
    // stopped first.
    int Start(const char *address = nullptr);
    // Ends every session and stops listening.
    void Stop();
    // The address served on: "0.0.0.0" for every local address, "" when not
    // serving.
    QString GetIpAddress() const;
    // The login the devices use (the one added last).
    void GetCurrentUser(QString &user, QString &password) const;
    // Makes `folder` the home folder of `user`; 1 when done, 0 when the user
    // is unknown or the folder does not exist.
    int UpdateHomeDir(const QString &folder, const QString &user);
    // Why the last Start failed.
    QString LastError() const;

private:
    void Report(FtpEventType type, const QString &text) const;

    std::unique_ptr<FtpAccounts> m_accounts;
    std::unique_ptr<FtpReporter> m_reporter;
    QThread *m_thread = nullptr;
    FtpServerCore *m_core = nullptr; // lives on m_thread while it runs
    quint16 m_port = 21;
    int m_statisticsInterval = 0;
    QString m_address;
    QString m_lastError;
};
