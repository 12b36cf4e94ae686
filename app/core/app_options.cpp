/*
 * Turns profile text into the option values the program works with: seconds become 10 ms units
 * through Hundredths, and enciphered secrets become plain text. ReadOptions fills an AppOptions
 * field by field; a missing value takes its default, and a stored secret that does not decipher is
 * noted in OptionProblems instead of ending the read. ReadModelOptions needs that filled
 * AppOptions, because its timings fall back on it. Nothing read is cached here, so a changed
 * profile shows only after another call.
 */
#include "app/core/app_options.h"

#include "common/login_check.h"
#include "common/nv_exception.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"

#include <QDir>
#include <climits>

namespace {

// The built-in secrets, stored as the profile stores them: enciphered with
// the suite's built-in key table. README names their plain texts.
constexpr char kDefaultPublicString[] = "F64D327A9BE8DFC106000000";
constexpr char kDefaultPrivateString[] = "B729EDF1F89F5C5C07000000";
constexpr char kDefaultFtpPassword[] = "DF7AE0A2F7C8FEB98AB52B411BEC73AED911A0E1";

constexpr char kDefaultFtpUserName[] = "admin";
constexpr char kDefaultRemoteFtpAddress[] = "0.0.0.0";
constexpr char kModelOptionsFile[] = "options.ini";

// The constants above go with the built-in key table, while SecretReader deciphers profile text
// with the suite's table. The two must not be swapped.
QString BuiltIn(const char *stored)
{
    return DecryptString(QString::fromLatin1(stored), BuiltInCipherKeyTable());
}

// A stored secret: the profile's enciphered text deciphered with the suite's
// key table, or the built-in value when the profile holds none. An empty
// stored text stays empty.
class SecretReader
{
public:
    // The key table is fetched once here and reused by each Read. The profile is held by reference
    // and must outlive the reader; `problems` may be null.
    SecretReader(const Profile &profile, OptionProblems *problems)
        : m_profile(profile), m_problems(problems), m_keyTable(SuiteCipherKeyTable())
    {
    }

    QString Read(const char *section, const char *name, const char *builtIn)
    {
        const QString s = QLatin1String(section), n = QLatin1String(name);
        // Asked first because GetProfileString alone would not tell a missing value, which takes
        // the built-in secret, from one stored empty on purpose.
        if (!m_profile.HasValue(s, n))
            return BuiltIn(builtIn);
        const QString stored = m_profile.GetProfileString(s, n);
        if (stored.isEmpty())
            return QStringLiteral("");
        try {
            return DecryptString(stored, m_keyTable);
        } catch (const CNVException &) {
            if (m_problems)
                m_problems->undecipherable << s + QLatin1Char('\\') + n;
            // Null, not empty: no password matches a secret that was lost.
            return QString();
        }
    }

private:
    const Profile &m_profile;
    OptionProblems *m_problems;
    CipherKeyTable m_keyTable;
};

} // namespace

// Clamps before multiplying, so the product cannot overflow: 5 gives 500, and anything above
// 21474836 gives 2147483600. Negative seconds stay negative.
int Hundredths(int seconds)
{
    return qBound(INT_MIN / 100, seconds, INT_MAX / 100) * 100;
}

// Widened to 64 bits before the multiplication, since a large interval times 10 would overflow an
// int. 3000 units give 30000 ms; a negative interval gives 0.
int AppOptions::PollingIntervalMs() const
{
    // Held in 10 ms units: one unit is ten milliseconds.
    return int(qBound(qint64(0), qint64(pollingInterval) * 10, qint64(INT_MAX)));
}

// The values are matched to the fields by position. The two communities are both strings, so
// swapping them would still compile.
SnmpAgentOptions AppOptions::AgentOptions() const
{
    return SnmpAgentOptions{snmpPort, publicString, privateString, snmpResponseTimeOut};
}

namespace DefaultSecret {
QString PublicString() { return BuiltIn(kDefaultPublicString); }
QString PrivateString() { return BuiltIn(kDefaultPrivateString); }
QString LoginPassword() { return BuiltInLoginPassword(); }
QString FtpPassword() { return BuiltIn(kDefaultFtpPassword); }
} // namespace DefaultSecret

// Entries are added to `problems` and never cleared, so a caller that reuses the object keeps
// those of an earlier read.
AppOptions ReadOptions(const Profile &profile, OptionProblems *problems)
{
    using namespace OptionKey;
    const auto integer = [&profile](const char *section, const char *name, int def) {
        return profile.GetProfileInt(QLatin1String(section), QLatin1String(name), def);
    };
    const auto text = [&profile](const char *section, const char *name, const QString &def) {
        return profile.GetProfileString(QLatin1String(section), QLatin1String(name), def);
    };
    if (problems) {
        // A read problem is only reported; the reads below still run. One arg call fills both
        // places, so a "%2" inside the path is not replaced.
        const QString problem = profile.ReadProblem();
        if (!problem.isEmpty())
            problems->unreadableProfile = QStringLiteral("The profile %1 %2; the default options are used")
                                              .arg(QDir::toNativeSeparators(profile.FilePath()), problem);
    }
    AppOptions o;
    // The default goes through Hundredths too, so it is written in seconds here: a missing value
    // gives 5 * 100 = 500.
    o.discoveryTimeout = Hundredths(integer(System, "DiscoveryTimeout", 5));
    o.discoveryRetry = integer(System, "DiscoveryRetry", 1);

    o.pollingMethod = integer(Option, "PollingMethod", 0);
    o.pollingInterval = Hundredths(integer(Option, "PollingInterval", 30));
    o.enableLog = integer(Option, "EnableLog", 0);
    o.defaultUser = text(Option, "DefaultUser", QString());
    o.defaultUserLevel = integer(Option, "DefaultUserLevel", 1);
    o.snmpPort = integer(Option, "SNMPPort", 161);
    o.snmpTrapPort = integer(Option, "SNMPTrapPort", 162);
    o.snmpResponseTimeOut = Hundredths(integer(Option, "SNMPResponseTimeOut", 5));

    o.eventCountNotice = integer(Database, "nEventCountNotice", 1000);
    o.clientInforCountNotice = integer(Database, "nClinetInforCountNotice", 1000);
    o.trafficCountNotice = integer(Database, "nTrafficCountNotice", 1000);
    o.syslogCountNotice = integer(Database, "nSyslogCountNotice", 1000);
    o.appLogCountNotice = integer(Database, "nAppLogCountNotice", 1000);
    o.enableMySQL = integer(Database, "bEnableMySQL", kDefaultEnableMySQL);
    o.dataSource = text(Database, "DataSource", QString::fromLatin1(kDefaultDataSource));

    o.voraSetTimeout = Hundredths(integer(AdvanceSystem, "VoraSetTimeout", 5));
    o.rebootTime = Hundredths(integer(AdvanceSystem, "RebootTime", 50));
    o.configFlashUpdateTime = Hundredths(integer(AdvanceSystem, "ConfigFlashUpdateTime", 60));
    o.factoryResetTime = Hundredths(integer(AdvanceSystem, "FactoryResetTime", 60));
    o.fwDownloadTime = Hundredths(integer(AdvanceSystem, "FWDownloadTime", 60));
    o.fwFlashUpdateTime = Hundredths(integer(AdvanceSystem, "FWFlashUpdateTime", 80));
    o.timingTolerance = Hundredths(integer(AdvanceSystem, "TimingTolerance", 5));
    o.ftpUserName = text(AdvanceSystem, "FtpUserName", QString::fromLatin1(kDefaultFtpUserName));

    // Each secret on its own: one that does not decipher is cleared and
    // reported, and the others are still read.
    SecretReader secrets(profile, problems);
    o.ftpPassword = secrets.Read(AdvanceSystem, "FtpPassword", kDefaultFtpPassword);
    o.publicString = secrets.Read(Option, "PublicString", kDefaultPublicString);
    o.privateString = secrets.Read(Option, "PrivateString", kDefaultPrivateString);
    bool loginPasswordLost = false;
    // This secret does not go through SecretReader: ReadLoginPassword tells of a loss by its flag,
    // and the entry is added here in the same "Section\Value" form.
    o.loginPassword = ReadLoginPassword(profile, &loginPasswordLost);
    if (loginPasswordLost && problems)
        problems->undecipherable << QLatin1String(Database) + QStringLiteral("\\LoginPassword");

    o.ftpMethod = integer(AdvanceSystem, "FtpMethod", 0);
    o.remoteFtpIpAddress = text(AdvanceSystem, "RemoteFtpIpAddress",
                                QString::fromLatin1(kDefaultRemoteFtpAddress));
    o.ftpPort = integer(AdvanceSystem, "FtpPort", 21);
    o.syslogPort = integer(AdvanceSystem, "SyslogPort", 514);
    o.netAdapters = text(System, "NetAdapters", QString());
    o.language = integer(AdvanceSystem, Language, 0);
    return o;
}

QString ModelOptionsFilePath()
{
    return AppPaths::DataFile(QLatin1String(kModelOptionsFile));
}

ModelOptions ReadModelOptions(const Profile &modelFile, const QString &model,
                              const AppOptions &options)
{
    ModelOptions m;
    const QString auth = modelFile.GetProfileString(model, QStringLiteral("ZEMPAuthentication"),
                                                    QStringLiteral("hmac_md5"));
    // Only "md5", in any letter case, turns HMAC off; a missing or unknown value leaves it on.
    m.hmacMd5 = auth.left(255).compare(QLatin1String("md5"), Qt::CaseInsensitive) != 0;
    const QString method =
        modelFile.GetProfileString(model, QStringLiteral("AuthMethod"), QStringLiteral("only"));
    m.authMethod = method.compare(QLatin1String("both"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    // This value and the next two are taken unscaled, in 10 ms units like their fallbacks: a
    // rebootTime of 5000 stays 5000.
    m.zempRebootTime = modelFile.GetProfileInt(model, QStringLiteral("ZempRebootTime"), options.rebootTime);
    m.zempSetTimeOut = modelFile.GetProfileInt(model, QStringLiteral("ZempSetTimeOut"), options.voraSetTimeout);
    m.zempGetTimeOut = modelFile.GetProfileInt(model, QStringLiteral("ZempGetTimeOut"), options.voraSetTimeout);
    // This one is kept in seconds, so the fallback is divided back before Hundredths scales it
    // again: 500 becomes 5, then 500.
    m.snmpCheckActiveTime = Hundredths(modelFile.GetProfileInt(
        model, QStringLiteral("SnmpCheckActiveTime"), options.snmpResponseTimeOut / 100));
    return m;
}
