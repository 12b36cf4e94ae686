#pragma once

#include "common/snmp/snmp_agent_settings.h"

#include <QString>
#include <QStringList>

class Profile;

// The main program's options, read from the profile at start-up and after the
// option sheet closes with OK. Times marked "10 ms" are held in hundredths of
// a second (the profile keeps seconds): the unit the SNMP and ZEMP layers
// count in. Secrets are held deciphered.
struct AppOptions
{
    // System
    int discoveryTimeout = 500;       // 10 ms
    int discoveryRetry = 1;
    QString netAdapters;

    // Option
    int pollingMethod = 0;            // 1: timed device polls
    int pollingInterval = 3000;       // 10 ms
    int enableLog = 0;                // non-zero: automatic login
    QString defaultUser;
    int defaultUserLevel = 1;
    int snmpPort = 161;
    int snmpTrapPort = 162;
    QString publicString;
    QString privateString;
    int snmpResponseTimeOut = 500;    // 10 ms

    // Database
    int eventCountNotice = 1000;
    int clientInforCountNotice = 1000;
    int trafficCountNotice = 1000;
    int syslogCountNotice = 1000;
    int appLogCountNotice = 1000;
    int enableMySQL = 0;              // exactly 1: the ODBC data source
    QString dataSource;
    QString loginPassword;            // the built-in administrator's

    // AdvanceSystem
    int language = 0;                 // 0: load the translation catalogue
    int voraSetTimeout = 500;         // 10 ms
    int rebootTime = 5000;            // 10 ms
    int configFlashUpdateTime = 6000; // 10 ms
    int factoryResetTime = 6000;      // 10 ms
    int fwDownloadTime = 6000;        // 10 ms
    int fwFlashUpdateTime = 8000;     // 10 ms
    int timingTolerance = 500;        // 10 ms
    int ftpMethod = 0;                // 0: the program runs its own FTP server
    int ftpPort = 21;
    int syslogPort = 0;               // UDP port of the system-log receiver (profile default 514); 0: off
    QString ftpUserName;
    QString ftpPassword;
    QString remoteFtpIpAddress;

    // Milliseconds between two timed device polls.
    int PollingIntervalMs() const;
    // What every SNMP request of the program and every plug-in takes from the
    // options: SNMPPort, the two communities and SNMPResponseTimeOut.
    SnmpAgentOptions AgentOptions() const;
};

// Profile sections and the stored secrets' value names.
namespace OptionKey {
inline constexpr char System[] = "System";
inline constexpr char Option[] = "Option";
inline constexpr char Database[] = "Database";
inline constexpr char AdvanceSystem[] = "AdvanceSystem";
inline constexpr char Language[] = "Language";
} // namespace OptionKey

// What ReadOptions found wrong: the stored secrets ("Section\Value") that
// could not be deciphered and were cleared.
struct OptionProblems
{
    QStringList undecipherable;
    // Set when the profile exists but cannot be read: its path and why.
    QString unreadableProfile;
};

// Reads every option from the profile, defaults for what is missing.
// Secrets are deciphered with the suite's key table; a stored secret that
// does not decipher is cleared to a null text (never used as its enciphered
// text) and named in `problems`; an empty stored secret stays empty.
AppOptions ReadOptions(const Profile &profile, OptionProblems *problems = nullptr);

// The built-in value of a stored secret when the profile holds none
// (README lists them).
namespace DefaultSecret {
QString PublicString();
QString PrivateString();
QString LoginPassword();
QString FtpPassword();
} // namespace DefaultSecret

// The settings of one model from "options.ini" (a section named after the
// model), with the defaults the options give.
struct ModelOptions
{
    bool hmacMd5 = true;         // ZEMPAuthentication: "md5" selects MD5
    int authMethod = 0;          // AuthMethod: "both" gives 1
    int zempRebootTime = 0;      // 10 ms
    int zempSetTimeOut = 0;      // 10 ms
    int zempGetTimeOut = 0;      // 10 ms
    int snmpCheckActiveTime = 0; // 10 ms
};

ModelOptions ReadModelOptions(const Profile &modelFile, const QString &model,
                              const AppOptions &options);

// "options.ini" of the data folder.
QString ModelOptionsFilePath();

// Seconds as held in 10 ms units, kept within the int range.
int Hundredths(int seconds);
