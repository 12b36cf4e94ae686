/*
 * Starts and stops the SNMP sessions against temporary home folders and checks what they leave
 * behind: the boot counter file, the codes thrown by refused starts and the default agent
 * settings. The counter is read back both as raw text and through ReadBootCounter, so file format
 * and parser are checked against each other. Sessions have no handle object, so a test that starts
 * one has to end it itself. The last test looks at the local interface list and needs no session.
 */
#include "common/snmp/local_interfaces.h"
#include "common/nv_exception.h"
#include "common/snmp/plugin_snmp_session.h"
#include "common/snmp/snmp_session.h"
#include "snmp_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Gives 0 for a start that worked and the exception's code for one that threw. A session that did
// start is ended at once, so the next call begins from a stopped state.
int StartCode(const QString &folder, const QString &bind)
{
    try {
        InitSnmpSession(folder, bind);
        ExitSnmpSession();
        return 0;
    } catch (const CNVException &e) {
        return e.GetCode();
    }
}

// The first start passes an empty folder and the second names the home folder. Both have to find
// the same file, which is why the count goes from 1 to 2.
TEST(SnmpSession, EachStartCountsOneMoreBootInTheDataFolder)
{
    awtest::TempHome home;
    const QString path = home.FilePath(QString::fromLatin1(kSnmpBootCounterFile));
    ASSERT_TRUE(InitSnmpSession(QString(), QString()));
    ExitSnmpSession();
    const QByteArray key = QByteArray(kSnmpEngineId).toHex().toUpper();
    EXPECT_EQ(ReadFile(path), key + " 1\n");
    ASSERT_TRUE(InitSnmpSession(home.Path(), QStringLiteral("0.0.0.0")));
    ExitSnmpSession();
    EXPECT_EQ(ReadFile(path), key + " 2\n");
    unsigned boots = 0;
    EXPECT_EQ(ReadBootCounter(path, QByteArray(kSnmpEngineId), &boots), 0);
    EXPECT_EQ(boots, 2u);
}

// The program session counts the line to 1 and the plug-in session, started while the first still
// runs, to 2.
TEST(SnmpSession, PluginAndProgramSessionsShareTheCounterLine)
{
    awtest::TempHome home;
    snmptest::App();
    const QString path = home.FilePath(QString::fromLatin1(kSnmpBootCounterFile));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4F54484552 7\n");   // another engine's line stays
    }
    ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
    ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
    EXPECT_TRUE(IsSnmpSessionRunning(SnmpSessionKind::Plugin));
    ExitPluginSnmpSession();
    ExitSnmpSession();
    EXPECT_FALSE(IsSnmpSessionRunning(SnmpSessionKind::Program));
    const QByteArray key = QByteArray(kSnmpEngineId).toHex().toUpper();
    EXPECT_EQ(ReadFile(path), "4F54484552 7\n" + key + " 2\n");
    unsigned boots = 0;
    // Lines are keyed by the engine id in upper-case hex: 4F 54 48 45 52 are the bytes of OTHER.
    EXPECT_EQ(ReadBootCounter(path, "OTHER", &boots), 0);
    EXPECT_EQ(boots, 7u);
}

// The address cases come first, while no counter file has been damaged yet, so that -506 can only
// come from the bind argument.
TEST(SnmpSession, FailuresOfTheStartHaveTheirCodes)
{
    awtest::TempHome home;
    const QString path = home.FilePath(QString::fromLatin1(kSnmpBootCounterFile));
    EXPECT_EQ(StartCode(home.Path(), QStringLiteral("not an address")), -506);
    EXPECT_EQ(StartCode(home.Path(), QStringLiteral("192.0.2.77")), -506);  // not local
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no counter\n");
    }
    EXPECT_EQ(StartCode(home.Path(), QString()), -507);
    EXPECT_EQ(StartCode(home.FilePath(QStringLiteral("missing/folder")), QString()), -508);
    // Repeated without StartCode, which hands back only the code, to check the text as well.
    try {
        InitSnmpSession(home.Path(), QString());
        FAIL() << "a damaged counter must stop the start";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetErrorText(),
                  QStringLiteral("(NvSNMP++) Error when loading SNMP engine boots counter!"));
    }
    EXPECT_FALSE(IsSnmpSessionRunning());
}

TEST(SnmpSession, DefaultsAfterTheStart)
{
    awtest::TempHome home;
    ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
    // A copy, so the values can still be compared after the session has ended.
    const SnmpAgentSettings d = SessionDefaults();
    ExitSnmpSession();
    EXPECT_EQ(d.agentAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d.port, 161);
    // Versions are numbered as in the SNMP message: 0 is SNMPv1, 1 is SNMPv2c.
    EXPECT_EQ(d.version, 0);
    EXPECT_EQ(d.readCommunity, QStringLiteral("wrenly"));
    EXPECT_EQ(d.writeCommunity, QStringLiteral("mostane"));
    EXPECT_EQ(d.securityModel, 1);
    EXPECT_EQ(d.securityLevel, 1);
    EXPECT_EQ(d.authProtocol, 1);
    EXPECT_EQ(d.privProtocol, 1);
    EXPECT_EQ(d.timeout, 100);
}

TEST(SnmpSession, BootCounterFileStates)
{
    awtest::TempHome home;
    const QString path = home.FilePath(QStringLiteral("counter"));
    // Starts at 9 so that the 0 below proves a failed read resets the output.
    unsigned boots = 9;
    EXPECT_EQ(ReadBootCounter(path, "E", &boots), -2);
    EXPECT_EQ(boots, 0u);
    EXPECT_EQ(SaveBootCounter(path, "E", 5), 0);
    // The file exists now but has no line for F, which gives -1 instead of the -2 of a missing
    // file.
    EXPECT_EQ(ReadBootCounter(path, "F", &boots), -1);
    EXPECT_EQ(ReadBootCounter(path, "E", &boots), 0);
    EXPECT_EQ(boots, 5u);
    // SNMP allows engine ids of at most 32 bytes; this one has 33.
    EXPECT_EQ(ReadBootCounter(path, QByteArray(33, 'x'), &boots), -4);
    EXPECT_EQ(SaveBootCounter(home.FilePath(QStringLiteral("no/such/dir")), "E", 1), -1);
}

TEST(LocalInterfaces, ListsTheLoopbackInterface)
{
    const QList<LocalInterface> list = GetLocalInterfaces();
    ASSERT_FALSE(list.isEmpty());
    bool found = false;
    for (const LocalInterface &i : list) {
        if (i.address != QLatin1String("127.0.0.1"))
            continue;
        found = true;
        EXPECT_EQ(i.netmask, QStringLiteral("255.0.0.0"));
        EXPECT_TRUE(i.loopback);
        EXPECT_TRUE(i.up);
        EXPECT_FALSE(i.broadcast);
        EXPECT_EQ(i.broadcastAddress, QStringLiteral("0.0.0.0"));
    }
    EXPECT_TRUE(found);
}

} // namespace
