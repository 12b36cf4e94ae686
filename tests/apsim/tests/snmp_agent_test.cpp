// The simulated devices' SNMP agents against net-snmp's command-line tools:
// two devices of different models, v1, v2c and v3.

#include "tests/apsim/tests/apsim_test_support.h"

#include <gtest/gtest.h>

using apsimtest::RunTool;
using apsimtest::SnmpArgs;

namespace {

const QString kSysDescr = QStringLiteral("1.3.6.1.2.1.1.1.0");
const QString kSysObjectId = QStringLiteral("1.3.6.1.2.1.1.2.0");
const QString kSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
const QString kSysLocation = QStringLiteral("1.3.6.1.2.1.1.6.0");
const QString kIfPhysAddress1 = QStringLiteral("1.3.6.1.2.1.2.2.1.6.1");

class ApsimSnmpAgent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        port = sim.SnmpPort();
    }

    QStringList Args(const QString &version, const QString &community, const QString &agent) const
    {
        return SnmpArgs(version, community, agent, port);
    }

    // 127.1.0.1 is a TRV-4610, 127.1.0.2 a TRV-6830.
    apsim::SimulatorProcess sim{apsim::SimulatorOptions(2, {"TRV-4610", "TRV-6830"})};
    int port = 0;
};

TEST_F(ApsimSnmpAgent, EachDeviceAnswersWithItsModelsIdentityAndItsOwnMac)
{
    const QList<apsim::SimulatedDevice> devices = sim.Devices();
    ASSERT_EQ(devices.size(), 2);
    struct Case
    {
        QString ip;
        QString sysObjectId;
        QString descrWord;
    };
    const Case cases[] = {
        {"127.1.0.1", ".1.3.6.1.4.1.38517.10.37.25", "TRV-4610"},
        {"127.1.0.2", ".1.3.6.1.4.1.38517.10.37.21", "TRV-6830"},
    };
    for (int i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.ip.toStdString());
        ASSERT_EQ(devices[i].Ip(), c.ip);
        const auto result = RunTool("snmpget", Args("2c", "public", c.ip)
                                                   << "-Oqv" << kSysDescr << kSysObjectId << kSysName
                                                   << kIfPhysAddress1);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList values = result.out.split('\n');
        ASSERT_EQ(values.size(), 4) << result.out.toStdString();
        EXPECT_TRUE(values[0].contains(c.descrWord)) << values[0].toStdString();
        EXPECT_EQ(values[1], c.sysObjectId);
        EXPECT_EQ(values[2], '"' + devices[i].Value("name") + '"');
        QString mac = values[3];
        mac.remove(' ').remove('"');
        EXPECT_EQ(mac, devices[i].Mac());
    }
}

TEST_F(ApsimSnmpAgent, WalksListTheSameObjectsInEveryVersionAndEndAtTheModelsLastObject)
{
    const auto v1 = RunTool("snmpwalk", Args("1", "public", "127.1.0.2") << "1.3");
    const auto v2c = RunTool("snmpwalk", Args("2c", "public", "127.1.0.2") << "1.3");
    const auto bulk = RunTool("snmpbulkwalk", Args("2c", "public", "127.1.0.2") << "-Cr7" << "1.3");
    ASSERT_EQ(v2c.exitCode, 0) << v2c.err.toStdString();
    ASSERT_TRUE(v2c.out.endsWith("No more variables left in this MIB View (It is past the end of the MIB tree)"))
        << "SNMPv2c sees the end of the MIB view after the last object";
    // The objects of each walk, without the uptimes (they move between
    // walks: the system group's and the private one) and without the tool's
    // end line.
    const auto objects = [](const QString &walk) {
        QStringList kept = walk.split('\n');
        kept.removeIf([](const QString &line) {
            return line.startsWith(".1.3.6.1.2.1.1.3.0 ") || line.startsWith(".1.3.6.1.4.1.38517.10.37.32.1.3.0 ")
                   || line.contains("End of MIB") || line.contains("No more variables");
        });
        return kept;
    };
    const QStringList lines = objects(v2c.out);
    EXPECT_EQ(objects(v1.out), lines);
    EXPECT_EQ(objects(bulk.out), lines);
    // System group 7 (less the uptime), ifNumber, 2 interface rows of 7
    // columns, 255 private objects (less the private uptime): what the
    // TRV-6830 plug-in and its window's pages read and write, the
    // Multi-SSID/WDS support object last; 125 more of the Wireless page
    // (its survey lists stay empty until a refresh; the Multi-SSID states
    // and table of 16 rows by 4 columns, the country and its table of 3
    // rows by 4, root AP addresses and WDS consistency) and 9 of the
    // device-command pages (firmware version, FTP client objects, upgrade
    // command, the simulator's status object, discard), 50 of the DHCP
    // Server page (switch, 9 pool objects, 4 static rows of 8 columns, 2
    // current dynamic rows of 3 and 1 current static row of 2), 13 of the
    // Log pages (nine log objects, four of the e-mail notice) and 11 of the
    // Admin and Filter pages (ping control, management over the WLAN, two
    // single manager addresses, the VLAN state, six WLAN partition objects).
    EXPECT_EQ(lines.size(), 6 + 1 + 14 + 255 + 125 + 9 + 50 + 13 + 11
                               + 210 /* TRV-6830.mssid: 2 priority states, 16 rows by 13 columns */
                               + 5 /* TRV-6830.rogue: three commands, two grouping objects */
                               + 36 /* TRV-6830.performance: radio columns, rate lists, rates */)
        << v2c.out.toStdString();
    EXPECT_TRUE(lines.last().startsWith(".1.3.6.1.4.1.38517.10.37.32.6.1.1.1.41.1 "))
        << "the TRV-6830's private MIB lies under .32: " << lines.last().toStdString();
    EXPECT_TRUE(v2c.out.contains(".1.3.6.1.2.1.2.2.1.2.2 = STRING: \"wlan0\""));
}

TEST_F(ApsimSnmpAgent, MissingObjectsGiveV2ExceptionsAndV1NoSuchName)
{
    const auto v2c = RunTool("snmpget", Args("2c", "public", "127.1.0.1")
                                            << "1.3.6.1.2.1.1.99.0" << "1.3.6.1.2.1.2.2.1.6.9");
    EXPECT_TRUE(v2c.out.contains("1.3.6.1.2.1.1.99.0 = No Such Object")) << v2c.out.toStdString();
    EXPECT_TRUE(v2c.out.contains("1.3.6.1.2.1.2.2.1.6.9 = No Such Instance")) << v2c.out.toStdString();

    const auto v1 = RunTool("snmpget", Args("1", "public", "127.1.0.1") << "1.3.6.1.2.1.1.99.0");
    EXPECT_TRUE(v1.err.contains("noSuchName")) << v1.err.toStdString();
    EXPECT_NE(v1.exitCode, 0);

    const auto end = RunTool("snmpgetnext", Args("2c", "public", "127.1.0.1") << "1.3.6.1.4.1.99999");
    EXPECT_TRUE(end.out.contains("No more variables left in this MIB View")) << end.out.toStdString();
}

TEST_F(ApsimSnmpAgent, SetsAreKeptAndRefusedSetsReportTheErrorOfTheVersion)
{
    const auto set = RunTool("snmpset", Args("2c", "private", "127.1.0.1")
                                            << kSysLocation << "s" << "Second floor");
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const auto get = RunTool("snmpget", Args("1", "public", "127.1.0.1") << "-Oqv" << kSysLocation);
    EXPECT_EQ(get.out, "\"Second floor\"");
    const auto other = RunTool("snmpget", Args("1", "public", "127.1.0.2") << "-Oqv" << kSysLocation);
    EXPECT_EQ(other.out, "\"Test Lab\"") << "the other device keeps its own value";

    struct Case
    {
        QString version;
        QString oid;
        QString type;
        QString value;
        QString error;
    };
    const Case cases[] = {
        {"2c", kSysDescr, "s", "x", "notWritable"},
        {"1", kSysDescr, "s", "x", "noSuchName"},
        {"2c", "1.3.6.1.2.1.1.99.0", "s", "x", "noCreation"},
        {"1", "1.3.6.1.2.1.1.99.0", "s", "x", "noSuchName"},
        {"2c", kSysLocation, "i", "5", "wrongType"},
        {"1", kSysLocation, "i", "5", "badValue"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.version + " " + c.oid + " " + c.type).toStdString());
        const auto refused = RunTool("snmpset", Args(c.version, "private", "127.1.0.1")
                                                    << c.oid << c.type << c.value);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains(c.error)) << refused.err.toStdString();
    }
    const auto after = RunTool("snmpget", Args("2c", "public", "127.1.0.1") << "-Oqv" << kSysLocation);
    EXPECT_EQ(after.out, "\"Second floor\"") << "a refused set writes nothing";
}

TEST_F(ApsimSnmpAgent, WrongCommunitiesGetNoAnswer)
{
    const auto wrong = RunTool("snmpget", Args("2c", "secret", "127.1.0.1") << kSysName);
    EXPECT_TRUE(wrong.err.contains("Timeout")) << wrong.err.toStdString();
    const auto readOnly = RunTool("snmpset", Args("2c", "public", "127.1.0.1")
                                                 << kSysLocation << "s" << "x");
    EXPECT_TRUE(readOnly.err.contains("Timeout")) << "the read community may not set";
    const auto writeReads = RunTool("snmpget", Args("2c", "private", "127.1.0.1") << kSysName);
    EXPECT_EQ(writeReads.exitCode, 0) << "the write community may read";
    EXPECT_EQ(sim.Counters().value("snmp-bad-community"), 2u);
}

TEST_F(ApsimSnmpAgent, V3UserGetsAnswersAtItsSecurityLevelOnly)
{
    const QStringList added = sim.AddDevices(1, "TRX-5720",
        {"ip=127.1.0.50", "v3-user=opsuser", "v3-auth=MD5", "v3-auth-pass=authsecret1",
         "v3-priv=DES", "v3-priv-pass=privsecret1"});
    ASSERT_EQ(added, QStringList({"127.1.0.50"})) << sim.LastError().toStdString();
    const QString agent = QStringLiteral("127.1.0.50:%1").arg(port);
    const QStringList v3 = {"-v3", "-On", "-Oqv", "-r", "0", "-t", "1", "-u", "opsuser"};

    const auto good = RunTool("snmpget", QStringList(v3) << "-l" << "authPriv" << "-a" << "MD5"
                                             << "-A" << "authsecret1" << "-x" << "DES" << "-X"
                                             << "privsecret1" << agent << kSysObjectId);
    ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out, ".1.3.6.1.4.1.38517.10.37.36");

    const auto badKey = RunTool("snmpget", QStringList(v3) << "-l" << "authPriv" << "-a" << "MD5"
                                               << "-A" << "wrongsecret" << "-x" << "DES" << "-X"
                                               << "privsecret1" << agent << kSysObjectId);
    EXPECT_TRUE(badKey.err.contains("Authentication failure")) << badKey.err.toStdString();

    const auto noPriv = RunTool("snmpget", QStringList(v3) << "-l" << "authNoPriv" << "-a" << "MD5"
                                               << "-A" << "authsecret1" << agent << kSysObjectId);
    EXPECT_TRUE(noPriv.err.contains("authorizationError")) << noPriv.err.toStdString();

    const auto v2 = RunTool("snmpget", Args("2c", "public", "127.1.0.50") << "-Oqv" << kSysObjectId);
    EXPECT_EQ(v2.out, ".1.3.6.1.4.1.38517.10.37.36") << "the communities still work";
}

} // namespace

namespace {

// The primary row of a device's Multi-SSID table is its radio's own SSID and
// security: a set of either name shows in both, the radio's values show in
// the row from the start, and the other rows keep their own.
TEST(ApsimPrimarySsid, TheRadiosSsidAndSecurityAreThePrimaryRowOfItsMultiSsidTable)
{
    apsim::SimulatorProcess sim{apsim::SimulatorOptions(3, {"TRV-4610", "TRV-6830", "TRX-5720"})};
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const int port = sim.SnmpPort();
    struct Case
    {
        const char *agent;
        QString radioSsid, radioAuth;  // the radio's objects (the second radio on the TRV families)
        QString rowSsid, rowAuth;      // the same in the primary row
        QString otherSsid;             // a Multi-SSID row's SSID
    };
    const QString trv = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.");
    const QString trv6830 = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.");
    const QString trx = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.");
    const Case cases[] = {
        {"127.1.0.1", trv + "2.1.3.3.1.1.1.2.2", trv + "2.1.3.3.2.1.1.2.2", trv + "3.3.3.1.4.2.1", trv + "3.3.3.1.6.2.1",
         trv + "3.3.3.1.4.1.2"},
        {"127.1.0.2", trv6830 + "2.1.3.3.1.1.1.2.2", trv6830 + "2.1.3.3.2.1.1.2.2", trv6830 + "3.3.3.1.4.2.1",
         trv6830 + "3.3.3.1.6.2.1", trv6830 + "3.3.3.1.4.1.2"},
        {"127.1.0.3", trx + "2.1.3.3.1.1.1.1.1", trx + "2.1.3.3.2.1.1.1.1", trx + "3.3.3.1.3.1", trx + "3.3.3.1.5.1",
         trx + "3.3.3.1.3.2"},
    };
    const auto get = [port](const char *agent, const QStringList &oids) {
        const auto result = RunTool("snmpget", SnmpArgs("2c", "public", agent, port) << "-Oqv" << oids);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.split('\n');
    };
    const auto set = [port](const char *agent, const QStringList &bindings) {
        const auto result = RunTool("snmpset", SnmpArgs("2c", "private", agent, port) << bindings);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.agent);
        const QStringList before = get(c.agent, {c.radioSsid, c.radioAuth, c.rowSsid, c.rowAuth, c.otherSsid});
        ASSERT_EQ(before.size(), 5);
        EXPECT_EQ(before[2], before[0]);
        EXPECT_EQ(before[3], before[1]);

        set(c.agent, {c.radioSsid, "s", "Radio Side", c.radioAuth, "i", "7"});
        EXPECT_EQ(get(c.agent, {c.rowSsid, c.rowAuth, c.otherSsid}),
                  (QStringList{"\"Radio Side\"", "7", before[4]}));
        set(c.agent, {c.rowSsid, "s", "Row Side", c.rowAuth, "i", "4"});
        EXPECT_EQ(get(c.agent, {c.radioSsid, c.radioAuth}), (QStringList{"\"Row Side\"", "4"}));
        // The set record names the objects as they were written.
        const QList<apsim::SetRecord> record = sim.Sets(c.agent);
        ASSERT_FALSE(record.isEmpty());
        EXPECT_EQ(record.last().oid, c.rowAuth);
    }
}

// A written LAN address: the TRV-6830 answers at it at once; the TRV-6840
// takes it at its restart, so the set that restarts it is answered at the
// old address (the object written shows the new one meanwhile, the
// device's current address the old one), and afterwards it answers at the
// new address only.
TEST(ApsimLanAddress, TheTrv6840MovesToAWrittenAddressAtItsRestart)
{
    apsim::SimulatorOptions options(2, {"TRV-6830", "TRV-6840"});
    options.rebootSeconds = 0.2;
    apsim::SimulatorProcess sim{options};
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const int port = sim.SnmpPort();
    const auto answers = [port](const QString &agent, const QStringList &oids, QStringList *values = nullptr) {
        const auto result = RunTool("snmpget", SnmpArgs("2c", "public", agent, port) << "-Oqv" << oids);
        if (values)
            *values = result.out.split('\n');
        return result.exitCode == 0;
    };
    const auto set = [port](const QString &agent, const QStringList &bindings) {
        return RunTool("snmpset", SnmpArgs("2c", "private", agent, port) << bindings);
    };
    struct Case
    {
        const char *old, *moved;
        QString prefix;   // the model's private MIB
        bool atRestart;
    };
    const Case cases[] = {
        {"127.1.0.1", "127.1.0.61", QStringLiteral("1.3.6.1.4.1.38517.10.37.32."), false},
        {"127.1.0.2", "127.1.0.62", QStringLiteral("1.3.6.1.4.1.38517.10.37.20."), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.old);
        const QString old = QLatin1String(c.old);
        const QString moved = QLatin1String(c.moved);
        const QString lanAddress = c.prefix + "2.1.1.1.1.2.1";
        const QString restart = c.prefix + "4.2.1.0";
        const auto written = set(old, {lanAddress, "a", moved});
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        EXPECT_EQ(answers(old, {kSysName}), c.atRestart);
        EXPECT_EQ(answers(moved, {kSysName}), !c.atRestart);
        if (!c.atRestart)
            continue;
        QStringList values;
        ASSERT_TRUE(answers(old, {lanAddress, "1.3.6.1.4.1.38517.10.37.20.5.1.2.1.1.2.1"}, &values));
        EXPECT_EQ(values, (QStringList{moved, old}));

        const auto restarted = set(old, {restart, "i", "1"});
        EXPECT_EQ(restarted.exitCode, 0) << "the restart is answered where it was asked: "
                                         << restarted.err.toStdString();
        ASSERT_TRUE(apsimtest::PumpUntil([&] { return answers(moved, {kSysName}); }, 10000));
        EXPECT_FALSE(answers(old, {kSysName}));
        ASSERT_TRUE(answers(moved, {lanAddress, "1.3.6.1.4.1.38517.10.37.20.5.1.2.1.1.2.1"}, &values));
        EXPECT_EQ(values, (QStringList{moved, moved}));
        EXPECT_EQ(apsimtest::DeviceAt(sim.Devices(), moved).Model(), QStringLiteral("TRV-6840"));
    }
}

} // namespace
