/*
 * Tests the path from a stored profile to the option values that other code works with. A test
 * writes settings through the fixture's profile, calls ReadOptions, and compares the AppOptions it
 * returns; without writes, it sees the defaults. From there the checks follow three derived
 * results: the poll interval in milliseconds, the per-model options of ReadModelOptions, and the
 * SNMP settings that AgentOptions and ApplyAgentOptions pass to a request. Units are the main
 * thread, because the profile holds seconds while the loaded times are hundredths of a second.
 * Writes must come before the read whose result they should affect.
 */
#include "app/core/app_options.h"

#include "app_test_support.h"
#include "common/text_cipher.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so what one test writes does not serve as
// input to the next. The order of the members matters: home is constructed before profile and
// destroyed after it.
class OptionsTest : public ::testing::Test
{
protected:
    // Enciphers a text with the suite's key table, the form in which the loader expects secrets.
    // Writing a secret as plain text instead would take the undecipherable path tested further
    // down.
    QString Stored(const QString &plain) { return EncryptString(plain, SuiteCipherKeyTable()); }

    awtest::TempHome home;
    Profile profile{QString()};
};

} // namespace

TEST_F(OptionsTest, AFreshProfileGivesTheDefaults)
{
    const AppOptions o = ReadOptions(profile);
    // Times are held in 10 ms units.
    EXPECT_EQ(o.discoveryTimeout, 500);
    EXPECT_EQ(o.discoveryRetry, 1);
    EXPECT_EQ(o.pollingMethod, 0);
    // 3000 units of 10 ms are 30 s, the same interval that the millisecond test below starts from.
    EXPECT_EQ(o.pollingInterval, 3000);
    EXPECT_EQ(o.enableLog, 0);
    // QString's comparison treats null and empty as equal, so this accepts either.
    EXPECT_EQ(o.defaultUser, QString());
    EXPECT_EQ(o.defaultUserLevel, 1);
    EXPECT_EQ(o.snmpPort, 161);
    EXPECT_EQ(o.snmpTrapPort, 162);
    EXPECT_EQ(o.snmpResponseTimeOut, 500);
    // The braced list deduces a single element type, so this loop compiles as long as the five
    // limits share one type.
    for (const int limit : {o.eventCountNotice, o.clientInforCountNotice, o.trafficCountNotice,
                            o.syslogCountNotice, o.appLogCountNotice})
        EXPECT_EQ(limit, 1000);
    EXPECT_EQ(o.enableMySQL, 0);   // the embedded database
    EXPECT_EQ(o.dataSource, QStringLiteral("awd2mysql"));
    EXPECT_EQ(o.language, 0);
    EXPECT_EQ(o.voraSetTimeout, 500);
    // In the same 10 ms units, 5000 is 50 s; the 6000 and 8000 below are 60 s and 80 s.
    EXPECT_EQ(o.rebootTime, 5000);
    EXPECT_EQ(o.configFlashUpdateTime, 6000);
    EXPECT_EQ(o.factoryResetTime, 6000);
    EXPECT_EQ(o.fwDownloadTime, 6000);
    EXPECT_EQ(o.fwFlashUpdateTime, 8000);
    EXPECT_EQ(o.timingTolerance, 500);
    EXPECT_EQ(o.ftpMethod, 0);
    EXPECT_EQ(o.ftpPort, 21);
    EXPECT_EQ(o.ftpUserName, QStringLiteral("admin"));
    EXPECT_EQ(o.remoteFtpIpAddress, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(o.netAdapters, QString());
}

// The built-in secrets are the ones README promises.
TEST_F(OptionsTest, BuiltInSecretsAreTheDocumentedOnes)
{
    const AppOptions o = ReadOptions(profile);
    EXPECT_EQ(o.publicString, QStringLiteral("public"));
    EXPECT_EQ(o.privateString, QStringLiteral("private"));
    EXPECT_EQ(o.loginPassword, QStringLiteral("airwarden"));
    EXPECT_EQ(o.ftpPassword, QStringLiteral("airwarden-ftp"));
}

TEST_F(OptionsTest, ValuesAreReadWithoutRegardToCaseAndSecondsBecomeHundredths)
{
    // Section and key are in lower case here, unlike the spelling in the other tests. The value
    // must still be found, and 7 s becomes 7 * 100 = 700.
    profile.WriteProfileInt(QStringLiteral("option"), QStringLiteral("pollinginterval"), 7);
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 3);
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("FWFlashUpdateTime"), 120);
    // The option page writes this name; the loader reads "nSyslogCountNotice".
    profile.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("nSysLogCountNotice"), 250);
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("ops"));
    profile.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), 1);
    const AppOptions o = ReadOptions(profile);
    EXPECT_EQ(o.pollingInterval, 700);
    EXPECT_EQ(o.snmpResponseTimeOut, 300);
    EXPECT_EQ(o.fwFlashUpdateTime, 12000);
    // Counts are not scaled: 250 stays 250, while the times above are multiplied by 100.
    EXPECT_EQ(o.syslogCountNotice, 250);
    EXPECT_EQ(o.defaultUser, QStringLiteral("ops"));
    EXPECT_EQ(o.enableMySQL, 1);
}

// The poll timer runs every PollingInterval seconds: 30 s is 30000 ms, not
// the value held in hundredths times 1000.
TEST_F(OptionsTest, PollingIntervalInMilliseconds)
{
    // The first entry names std::pair and so fixes the type of the others. For 30 s the held value
    // is 3000, and 3000 * 10 ms gives 30000. A whole day, 86400 s, gives 86400000 ms, which still
    // fits in a 32-bit int.
    for (const auto &[seconds, ms] : {std::pair{30, 30000}, {1, 1000}, {0, 0}, {86400, 86400000}}) {
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("PollingInterval"), seconds);
        EXPECT_EQ(ReadOptions(profile).PollingIntervalMs(), ms) << seconds;
    }
    // Far too large values stay within range instead of overflowing.
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 2000000000);
    // 2000000000 s would be 200000000000 hundredths, far above the 32-bit limit of 2147483647. The
    // check asks for a positive result and leaves the exact upper bound open.
    EXPECT_GT(ReadOptions(profile).PollingIntervalMs(), 0);
}

TEST_F(OptionsTest, StoredSecretsAreDecipheredAndAnEmptyOneStaysEmpty)
{
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PublicString"), Stored(QStringLiteral("wrenly")));
    // An empty value that is present differs from a missing one: a missing key would give the
    // built-in "private".
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PrivateString"), QString());
    profile.WriteProfileString(QStringLiteral("Database"), QStringLiteral("LoginPassword"), Stored(QStringLiteral("S3cure!")));
    OptionProblems problems;
    const AppOptions o = ReadOptions(profile, &problems);
    EXPECT_EQ(o.publicString, QStringLiteral("wrenly"));
    EXPECT_TRUE(o.privateString.isEmpty());
    // Null is how the loader marks a secret it had to clear, so a secret stored as empty must come
    // back empty but not null.
    EXPECT_FALSE(o.privateString.isNull());
    EXPECT_EQ(o.loginPassword, QStringLiteral("S3cure!"));
    EXPECT_TRUE(problems.undecipherable.isEmpty());
}

// A stored text that is no enciphered text is cleared (never used as the
// secret), reported, and the secrets after it are still deciphered.
TEST_F(OptionsTest, AnUndecipherableSecretIsClearedAndTheOthersStillRead)
{
    // The two bad values differ in kind: this one consists of hex digits, the other contains
    // characters that are not hex. Both must be refused.
    profile.WriteProfileString(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPassword"), QStringLiteral("ABC"));
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PublicString"), Stored(QStringLiteral("wrenly")));
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PrivateString"), QStringLiteral("not hex at all"));
    profile.WriteProfileString(QStringLiteral("Database"), QStringLiteral("LoginPassword"), Stored(QStringLiteral("pw")));
    OptionProblems problems;
    const AppOptions o = ReadOptions(profile, &problems);
    // Null shows that the secret was cleared, and that the loader did not fall back on the
    // built-in password.
    EXPECT_TRUE(o.ftpPassword.isNull());
    EXPECT_EQ(o.publicString, QStringLiteral("wrenly"));
    EXPECT_TRUE(o.privateString.isNull());
    EXPECT_EQ(o.loginPassword, QStringLiteral("pw"));
    // List comparison depends on order, so FtpPassword must be reported ahead of PrivateString. An
    // entry is the section, a backslash and the key.
    EXPECT_EQ(problems.undecipherable,
              (QStringList{QStringLiteral("AdvanceSystem\\FtpPassword"), QStringLiteral("Option\\PrivateString")}));
}

TEST_F(OptionsTest, ModelOptionsTakeTheirDefaultsFromTheProfile)
{
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("RebootTime"), 40);
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("VoraSetTimeout"), 3);
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 4);
    const AppOptions options = ReadOptions(profile);
    // Nothing is written to this file, so the values checked below are fallbacks. The times come
    // from the options read above, which is why the profile is filled first.
    const Profile modelFile(home.FilePath(QStringLiteral("options.ini")));
    const ModelOptions m = ReadModelOptions(modelFile, QStringLiteral("TRV-4610"), options);
    EXPECT_TRUE(m.hmacMd5);
    EXPECT_EQ(m.authMethod, 0);
    EXPECT_EQ(m.zempRebootTime, 4000);
    // One setting feeds both time-outs: VoraSetTimeout of 3 s becomes 300 for set and for get.
    EXPECT_EQ(m.zempSetTimeOut, 300);
    EXPECT_EQ(m.zempGetTimeOut, 300);
    // The fallback for the check time is the SNMP response time-out, 4 s held as 400.
    EXPECT_EQ(m.snmpCheckActiveTime, 400);
}

TEST_F(OptionsTest, ModelOptionsFromTheModelsSection)
{
    const AppOptions options = ReadOptions(profile);
    Profile modelFile(home.FilePath(QStringLiteral("options.ini")));
    struct Case
    {
        QString auth;
        QString method;
        bool hmac;
        int methodValue;
    };
    // HMAC is switched off by "md5" in any case, and method 1 is chosen by "both" in any case. The
    // last entry shows that whole texts are compared: the trailing blank in "md5 " keeps HMAC on,
    // and "bothways" gives 0 although it begins with "both".
    const QList<Case> cases = {
        {QStringLiteral("md5"), QStringLiteral("both"), false, 1},
        {QStringLiteral("MD5"), QStringLiteral("BOTH"), false, 1},
        {QStringLiteral("Md5"), QStringLiteral("only"), false, 0},
        {QStringLiteral("hmac_md5"), QStringLiteral("Both"), true, 1},
        {QStringLiteral("md5 "), QStringLiteral("bothways"), true, 0},
    };
    // The passes overwrite the same two keys in one section, so the outcome of a case does not
    // depend on the case before it.
    for (const Case &c : cases) {
        modelFile.WriteProfileString(QStringLiteral("TRV-6830"), QStringLiteral("ZEMPAuthentication"), c.auth);
        modelFile.WriteProfileString(QStringLiteral("TRV-6830"), QStringLiteral("AuthMethod"), c.method);
        const ModelOptions m = ReadModelOptions(modelFile, QStringLiteral("TRV-6830"), options);
        EXPECT_EQ(m.hmacMd5, c.hmac) << c.auth.toStdString();
        EXPECT_EQ(m.authMethod, c.methodValue) << c.method.toStdString();
    }
    // Times in the file are already hundredths; the check time is seconds.
    modelFile.WriteProfileInt(QStringLiteral("TRV-6830"), QStringLiteral("ZempRebootTime"), 9000);
    modelFile.WriteProfileInt(QStringLiteral("TRV-6830"), QStringLiteral("ZempSetTimeOut"), 150);
    modelFile.WriteProfileInt(QStringLiteral("TRV-6830"), QStringLiteral("ZempGetTimeOut"), 250);
    // This one is scaled, 2 * 100 = 200, whereas the 150 and 250 above come back unchanged. Mixing
    // up the two units would make a time wrong by a factor of 100.
    modelFile.WriteProfileInt(QStringLiteral("TRV-6830"), QStringLiteral("SnmpCheckActiveTime"), 2);
    const ModelOptions m = ReadModelOptions(modelFile, QStringLiteral("TRV-6830"), options);
    EXPECT_EQ(m.zempRebootTime, 9000);
    EXPECT_EQ(m.zempSetTimeOut, 150);
    EXPECT_EQ(m.zempGetTimeOut, 250);
    EXPECT_EQ(m.snmpCheckActiveTime, 200);
}

// What a request takes from the profile: the port as stored, the deciphered
// communities, the time-out in hundredths; an unset profile gives 161, the
// built-in communities and 5 s.
TEST_F(OptionsTest, AgentOptionsComeFromTheProfilesSnmpValues)
{
    SnmpAgentOptions agent = ReadOptions(profile).AgentOptions();
    EXPECT_EQ(agent.port, 161);
    EXPECT_EQ(agent.readCommunity, QStringLiteral("public"));
    EXPECT_EQ(agent.writeCommunity, QStringLiteral("private"));
    EXPECT_EQ(agent.timeout, 500);

    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPPort"), 1161);
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PublicString"), Stored(QStringLiteral("north")));
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("PrivateString"), Stored(QStringLiteral("south")));
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 2);
    // The options are read again because the agent values checked above came from a read made
    // before these writes.
    agent = ReadOptions(profile).AgentOptions();
    EXPECT_EQ(agent.port, 1161);
    EXPECT_EQ(agent.readCommunity, QStringLiteral("north"));
    EXPECT_EQ(agent.writeCommunity, QStringLiteral("south"));
    EXPECT_EQ(agent.timeout, 200);

    // A port the profile holds beyond 16 bits reaches a request wrapped.
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPPort"), 65536 + 161);
    // Version and security name are set before the call to show that ApplyAgentOptions leaves them
    // alone while it fills in port and time-out.
    SnmpAgentSettings request;
    request.version = 3;
    request.securityName = QStringLiteral("ops");
    ApplyAgentOptions(&request, QStringLiteral("192.0.2.9"), ReadOptions(profile).AgentOptions());
    // 65536 + 161 is 65697, and its low 16 bits are 161.
    EXPECT_EQ(request.port, 161);
    EXPECT_EQ(request.version, 3);
    EXPECT_EQ(request.securityName, QStringLiteral("ops"));
    // Still the 2 s written earlier in this test, held as 200.
    EXPECT_EQ(request.timeout, 200);
}
