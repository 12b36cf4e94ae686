/*
 * Keeps the device, communities, port, time-out and FTP values that a plug-in's requests are made
 * from. The setters store them, Agent() lays them over the session defaults, and
 * ApplyAgentSettings() copies the outcome into a request. The accessors share one mutex and return
 * by value, so later set calls do not alter what a caller already holds. Two calls in a row may
 * see different settings, as the lock is released between them.
 */
#include "plugins/shell/plugin_settings.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_session.h"
#include "common/text_cipher.h"
#include "platform/ftp_server.h"
#include "platform/profile.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QtEndian>

namespace {

constexpr char kSection[] = "AdvanceSystem";

} // namespace

FtpSettings ReadFtpSettings()
{
    const Profile &profile = Profile::Application();
    FtpSettings ftp;
    ftp.method = profile.GetProfileInt(QLatin1String(kSection), QStringLiteral("FtpMethod"), 0);
    ftp.port = profile.GetProfileInt(QLatin1String(kSection), QStringLiteral("FtpPort"), 0);
    ftp.userName = profile.GetProfileString(QLatin1String(kSection), QStringLiteral("FtpUserName"));
    const QString stored = profile.GetProfileString(QLatin1String(kSection), QStringLiteral("FtpPassword"));
    if (!stored.isEmpty()) {
        try {
            ftp.password = DecryptString(stored, SuiteCipherKeyTable());
        } catch (const CNVException &) {
            // Never hand a device the enciphered text as its password.
            ftp.password.clear();
        }
    }
    ftp.remoteAddress = profile.GetProfileString(QLatin1String(kSection), QStringLiteral("RemoteFtpIpAddress"));
    // Derived, not stored in the profile: method 0 gives false, any other number true.
    ftp.remote = ftp.method != 0;
    return ftp;
}

CPluginSettings &CPluginSettings::Module()
{
    static CPluginSettings settings;
    return settings;
}

void CPluginSettings::SetSnmp(quint32 address, const QString &readCommunity,
                              const QString &writeCommunity, int port, int timeout)
{
    // One lock covers all the values, so a reader does not get a new community with an old port.
    // The address comes in network order: bytes 0A 01 02 03 read as 0x0302010A on a little-endian
    // machine, and qFromBigEndian makes that 0x0A010203, the host order QHostAddress takes.
    QMutexLocker locker(&m_mutex);
    // The host's polls and the firmware upgrade name no device (0): they
    // pass their devices with each call, and a window still open keeps
    // working on its own device.
    if (address != 0)
        m_agent = QHostAddress(qFromBigEndian(address)).toString();
    m_readCommunity = readCommunity;
    m_writeCommunity = writeCommunity;
    m_port = port;
    m_timeout = timeout;
}

QString CPluginSettings::AgentAddress() const
{
    // QMutex is not recursive here, so code that holds the lock must not call another accessor;
    // callers evaluate AgentAddress() before Agent() locks.
    QMutexLocker locker(&m_mutex);
    return m_agent;
}

SnmpAgentSettings CPluginSettings::Agent(const QString &agent, bool moduleTimeout) const
{
    // Fetched before locking, so the mutex is not held during the session lookup.
    SnmpAgentSettings settings = SessionDefaults(SnmpSessionKind::Plugin);
    QMutexLocker locker(&m_mutex);
    // Without the module's time-out the session's stays.
    ApplyAgentOptions(&settings, agent,
                      {m_port, m_readCommunity, m_writeCommunity,
                       moduleTimeout ? m_timeout : settings.timeout});
    return settings;
}

int CPluginSettings::Timeout() const
{
    QMutexLocker locker(&m_mutex);
    return m_timeout;
}

void CPluginSettings::SetFtpServer(CFTPServer *server)
{
    QMutexLocker locker(&m_mutex);
    m_ftpServer = server;
}

CFTPServer *CPluginSettings::FtpServer() const
{
    QMutexLocker locker(&m_mutex);
    // Null when no server was set or it has been deleted, as QPointer clears itself. The lock
    // covers reading the pointer, not using the server.
    return m_ftpServer.data();
}

void CPluginSettings::SetFtp(const FtpSettings &ftp)
{
    QMutexLocker locker(&m_mutex);
    m_ftp = ftp;
}

FtpSettings CPluginSettings::Ftp() const
{
    QMutexLocker locker(&m_mutex);
    return m_ftp;
}

void ApplyAgentSettings(SnmpAgentSettings *request, const SnmpAgentSettings &settings)
{
    // Copied field by field: a setting added to the struct reaches requests only with a line of
    // its own here.
    request->agentAddress = settings.agentAddress;
    request->port = settings.port;
    request->readCommunity = settings.readCommunity;
    request->writeCommunity = settings.writeCommunity;
    request->timeout = settings.timeout;
}
