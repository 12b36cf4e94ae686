#pragma once

#include "common/snmp/snmp_agent_settings.h"

#include <QMutex>
#include <QPointer>
#include <QString>

class CFTPServer;

// How the devices fetch files when the host lends no FTP server: the
// profile's AdvanceSystem values.
struct FtpSettings
{
    int method = 0;
    int port = 0;
    QString userName;
    QString password;          // deciphered
    QString remoteAddress;
    bool remote = false;       // method not 0
};

// Reads the FTP settings from the suite's profile (AdvanceSystem: FtpMethod,
// FtpPort, FtpUserName, FtpPassword enciphered, RemoteFtpIpAddress). A
// password that does not decipher is left empty.
FtpSettings ReadFtpSettings();

// The settings one loaded plug-in works with, set by its exports: the device,
// the communities, port and time-out of every request, the host's FTP server.
// One set per module; the host's threads and the template library's may use
// it at once, so every access copies under a lock.
class CPluginSettings
{
public:
    // The plug-in's own set.
    static CPluginSettings &Module();

    // PlugSetSnmpParameter: the address in network byte order; 0 names no
    // device and leaves the window's device as it was.
    void SetSnmp(quint32 address, const QString &readCommunity, const QString &writeCommunity,
                 int port, int timeout);
    // The device the window works on (dotted text).
    QString AgentAddress() const;
    // What a request to `agent` needs: the plug-ins' session defaults with
    // the module's port and communities, and with `moduleTimeout` the
    // module's time-out in place of the session's.
    SnmpAgentSettings Agent(const QString &agent, bool moduleTimeout = false) const;
    int Timeout() const;

    void SetFtpServer(CFTPServer *server);
    CFTPServer *FtpServer() const;
    void SetFtp(const FtpSettings &ftp);
    FtpSettings Ftp() const;

private:
    mutable QMutex m_mutex;
    QString m_agent;
    QString m_readCommunity;
    QString m_writeCommunity;
    int m_port = 0;
    int m_timeout = 0;
    QPointer<CFTPServer> m_ftpServer;
    FtpSettings m_ftp;
};

// Copies a request's agent settings from `settings` (address, port,
// communities, time-out); the rest of the request stays.
void ApplyAgentSettings(SnmpAgentSettings *request, const SnmpAgentSettings &settings);
