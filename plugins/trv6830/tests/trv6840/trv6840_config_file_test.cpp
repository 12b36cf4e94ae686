// PlugGetConfigFile and PlugSetConfigFile of the TRV-6840 build against
// simulated TRV-6840 devices: its one radio under "80211g_" at instance .1,
// ssh off before telnet on, the channel rule that leaves the automatic scan
// alone, the MAC rows of the one radio, and the shell's file rules; what a
// device took is read from the simulator's record of its sets, in order.

#include "plugins/shell/config_file.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

namespace trvtest {

// Whether a full OID of the model's private MIB addresses a second radio:
// the per-radio objects end with the radio's instance, the WEP keys and the
// MAC rows carry it before their own index.
bool AddressesSecondRadio(const QString &oid)
{
    const QString root = MibRoot() + u'.';
    if (!oid.startsWith(root))
        return false;
    const QString rest = oid.mid(root.size());
    const QStringList parts = rest.split(u'.');
    static const QStringList kInstanceLast = {
        QStringLiteral("2.1.3.3.1.1.1."), QStringLiteral("2.1.3.3.2.1.1."), QStringLiteral("2.1.3.3.4.1.1."),
        QStringLiteral("2.1.3.3.2.3.2."), QStringLiteral("5.2.2.1.1.1.")};
    static const QStringList kInstanceBeforeRow = {QStringLiteral("2.1.3.3.2.2.1."), QStringLiteral("2.1.3.3.2.3.3.")};
    for (const QString &table : kInstanceLast) {
        if (rest.startsWith(table))
            return parts.last() == QLatin1String("2");
    }
    for (const QString &table : kInstanceBeforeRow) {
        if (rest.startsWith(table))
            return parts.value(parts.size() - 2) == QLatin1String("2");
    }
    return false;
}

namespace {

using namespace trv6830test;

constexpr int kAllGroups = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;

// One set a device received: the request it came in (from 1), the object
// relative to the MIB root, the value.
struct Received
{
    int request;
    QString oid;
    QString value;
    bool operator==(const Received &) const = default;
};

void PrintTo(const Received &r, std::ostream *os)
{
    *os << "#" << r.request << " " << r.oid.toStdString() << "=" << r.value.toStdString();
}

class Trv6840ConfigFile : public DeviceTest
{
protected:
    Trv6840ConfigFile() : DeviceTest(2) {}
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    QString File(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Applies the file at `path` to the first device; the code it throws.
    int ApplyFile(const QString &path, int groups)
    {
        EXPECT_TRUE(sim->ClearSets(Ip(0)));
        return CodeOf([&] { Plugin().setConfigFile("127.1.0.1", Path(path).constData(), groups); });
    }

    // The sets since the last ClearSets, their requests counted from 1.
    QList<Received> ReceivedSets()
    {
        const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
        QList<Received> received;
        for (const apsim::SetRecord &set : sets)
            received.append({set.request - sets.first().request + 1, set.oid.mid(MibRoot().size() + 1), set.value});
        return received;
    }

    QTemporaryDir dir;
};

using L = QPair<QString, QString>;

TEST_F(Trv6840ConfigFile, WhatTheDeviceReceivesFromEachFile)
{
    // The radio's channel list on the simulated device: "1 2 3 4 5 6 7 8 9 10 11".
    struct Case
    {
        const char *name;
        Lines lines;
        int groups;
        QList<Received> sets;
        int code;
    };
    const QList<Case> cases = {
        {"telnet on: ssh off first, in a request of its own",
         {L{"telnet_option", "Enable"}, L{"telnet_timeout", "5 Mins"}},
         kPlugConfigSystem,
         {{1, "4.4.2.0", "0"}, {2, "4.4.1.0", "1"}, {2, "4.4.3.0", "3"}},
         0},
        {"telnet off leaves ssh alone", {L{"telnet_option", "Disable"}}, kPlugConfigSystem, {{1, "4.4.1.0", "0"}}, 0},
        {"only the exact label turns ssh off", {L{"telnet_option", "enable"}}, kPlugConfigSystem,
         {{1, "4.4.1.0", "1"}}, 0},
        {"Auto turns the automatic scan on", {L{"80211g_channel", "Auto"}}, kPlugConfigWireless,
         {{1, "2.1.3.3.1.1.1.25.1", "1"}}, 0},
        {"a listed channel leaves the automatic scan alone", {L{"80211g_channel", "11"}}, kPlugConfigWireless,
         {{1, "2.1.3.3.1.1.1.4.1", "11"}}, 0},
        {"an unlisted channel: the rest written, then -10002",
         {L{"80211g_channel", "13"}, L{"80211g_ssid", "still=written"}, L{"mask", "255.255.0.0"}},
         kPlugConfigSystem | kPlugConfigWireless,
         {{1, "2.1.1.1.1.3.1", "255.255.0.0"}, {2, "2.1.3.3.1.1.1.2.1", "still=written"}},
         ConfigFileCode::UnknownChannel},
        {"MAC rows of the one radio up to the first gap, after the security set",
         {L{"80211g_filter_mac_acl", "Accept"}, L{"80211g_filter_mac_add1", "001122334401"},
          L{"80211g_filter_mac_add2", "001122334402"}, L{"80211g_filter_mac_add4", "001122334404"},
          L{"80211g_auth_type", "Shared Key"}},
         kPlugConfigSecurity,
         {{1, "2.1.3.3.2.1.1.2.1", "2"},
          {2, "2.1.3.3.2.3.2.1.2.1", "1"},
          {2, "2.1.3.3.2.3.3.1.3.1.1", "001122334401"},
          {2, "2.1.3.3.2.3.3.1.3.1.2", "001122334402"}},
         0},
        {"MAC rows without the access control are not read",
         {L{"80211g_filter_mac_add1", "001122334401"}}, kPlugConfigSecurity, {}, 0},
        {"the dual-band model's radio keys are not this model's",
         {L{"80211a_ssid", "other"}, L{"80211a_channel", "999"}, L{"80211a_filter_mac_acl", "Accept"},
          L{"80211a_filter_mac_add1", "001122334401"}, L{"80211a_auth_type", "no such label"}},
         kAllGroups, {}, 0},
        {"the channel list is never written", {L{"80211g_channel_list", "1 2 3"}}, kPlugConfigWireless, {}, 0},
        {"groups 0 send nothing", {L{"mask", "255.0.0.0"}, L{"80211g_ssid", "x"}}, 0, {}, 0},
        {"a key given twice refuses the file",
         {L{"80211g_ssid", "one"}, L{"80211g_ssid", "two"}}, kAllGroups, {}, ConfigFileCode::ReadFailed},
        {"a value the object cannot hold refuses the file",
         {L{"80211g_ssid", "fine"}, L{"80211g_beacon_interval", "4294967296"}}, kAllGroups, {},
         ConfigFileCode::ReadFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteLines(File("case.dcf"), c.lines);
        EXPECT_EQ(ApplyFile(File("case.dcf"), c.groups), c.code);
        EXPECT_EQ(ReceivedSets(), c.sets);
    }
}

TEST_F(Trv6840ConfigFile, FilesThatCannotBeReadSendNothing)
{
    // CR LF line ends are read; the CR is no part of the value.
    WriteLines(File("crlf.dcf"), {{QStringLiteral("username"), QStringLiteral("root")}}, "\r\n");
    EXPECT_EQ(ApplyFile(File("crlf.dcf"), kPlugConfigSystem), 0);
    EXPECT_EQ(ReceivedSets(), (QList<Received>{{1, QStringLiteral("4.1.1.1.3.1"), QStringLiteral("root")}}));

    QFile cut(File("cut.dcf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("mask=255.0.0.0\n80211g_ssid=cut");
    cut.close();
    const QString fifo = File("fifo.dcf");
    ASSERT_EQ(::mkfifo(Path(fifo).constData(), 0600), 0);
    for (const QString &path : {File("missing.dcf"), fifo, File("cut.dcf")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ApplyFile(path, kAllGroups), ConfigFileCode::ReadFailed);
        EXPECT_TRUE(sim->Sets(Ip(0)).isEmpty());
    }
}

// The one radio's keys take only what the model's pages would: a value they
// refuse names its line and key and the device gets nothing.
TEST_F(Trv6840ConfigFile, ValuesThePagesRefuseRefuseTheFileAndSendNothing)
{
    shelltest::CheckConfigValueCases(
        shelltest::PageLimitCases(QStringLiteral("80211g_"), true, 9999999),
        [](const QString &path) {
            return shelltest::FailureOf(
                [&] { Plugin().setConfigFile("127.1.0.1", Path(path).constData(), kAllGroups); });
        },
        [this] { return sim->Sets(Ip(0)).size(); }, dir.path());
}

// What the reader takes reaches the device, comes back in its file as it
// was given, and that file is taken again.
TEST_F(Trv6840ConfigFile, WhatTheReaderTakesComesBackAndIsTakenAgain)
{
    RunConfigRoundTrip(0, {QStringLiteral("80211g_")}, 6840);
}

// The security set waits the host's time-out, not the request's own (1 s,
// one retry): a device answering after 3 s still takes it.
TEST_F(Trv6840ConfigFile, TheSecuritySetWaitsTheHostsTimeOut)
{
    SetSnmp(Ip(0), 1000);
    WriteLines(File("security.dcf"), {{QStringLiteral("80211g_passphrase"), QStringLiteral("slow device")}});
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 3000));
    EXPECT_EQ(ApplyFile(File("security.dcf"), kPlugConfigSecurity), 0);
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 0));
    EXPECT_EQ(ReceivedSets(),
              (QList<Received>{{1, QStringLiteral("2.1.3.3.2.1.1.5.1"), QStringLiteral("slow device")}}));
}

// A system set the device refuses after ssh was switched off would leave
// it without a console: ssh goes back to what it was.
TEST_F(Trv6840ConfigFile, ARefusedSystemSetPutsSshBack)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("4.4.2.0")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->Refuse(Ip(0), {Trv(QStringLiteral("4.4.1.0"))}));
    WriteLines(File("telnet.dcf"), {{QStringLiteral("telnet_option"), QStringLiteral("Enable")},
                                    {QStringLiteral("80211g_ssid"), QStringLiteral("never sent")}});
    const int code = ApplyFile(File("telnet.dcf"), kAllGroups);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, ConfigFileCode::UnknownChannel);
    EXPECT_EQ(ReceivedSets(), (QList<Received>{{1, QStringLiteral("4.4.2.0"), QStringLiteral("0")},
                                               {2, QStringLiteral("4.4.2.0"), QStringLiteral("1")}}))
        << "the groups after the failing one are not set";
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("4.4.2.0"))), QStringLiteral("1"));
}

// The keys of a file of all three groups, in the order they are written.
QStringList AllKeys(int groups)
{
    QStringList keys;
    if (groups & kPlugConfigSystem)
        keys << "mask" << "gateway" << "username" << "password" << "telnet_option" << "telnet_timeout";
    if (groups & kPlugConfigWireless)
        keys << "80211g_channel_list" << "80211g_ssid" << "80211g_ssid_broadcast" << "80211g_channel" << "80211g_rate"
             << "80211g_beacon_interval" << "80211g_dtim" << "80211g_frag_threshold" << "80211g_rts_threshold"
             << "80211g_radio_wave";
    if (groups & kPlugConfigSecurity)
        keys << "80211g_auth_type" << "80211g_wep_status" << "80211g_active_key_index" << "80211g_passphrase"
             << "80211g_cipher_type" << "80211g_group_key_update_interval" << "80211g_keytype"
             << "80211g_radius_server" << "80211g_radius_port" << "80211g_radius_secret" << "80211g_key1"
             << "80211g_key2" << "80211g_key3" << "80211g_key4";
    return keys;
}

class Trv6840ConfigRoundTrip : public Trv6840ConfigFile, public ::testing::WithParamInterface<int> {};

TEST_P(Trv6840ConfigRoundTrip, ExportImportIntoASecondDeviceAndExportAgain)
{
    const int groups = GetParam();
    // The first device differs from the second in each group.
    struct Value
    {
        const char *oid;
        char16_t type;
        const char *value;
        const char *key;     // and the file's text of it
        const char *text;
        int group;
    };
    const Value values[] = {
        {"4.1.1.1.4.1", u's', "pa=ss word", "password", "pa=ss word", kPlugConfigSystem},
        {"4.4.1.0", u'i', "0", "telnet_option", "Disable", kPlugConfigSystem},
        {"2.1.3.3.1.1.1.2.1", u's', "single band", "80211g_ssid", "single band", kPlugConfigWireless},
        {"2.1.3.3.1.1.1.4.1", u's', "11", "80211g_channel", "11", kPlugConfigWireless},
        {"2.1.3.3.2.1.1.6.1", u'i', "4", "80211g_cipher_type", "WEP", kPlugConfigSecurity},
    };
    for (const Value &v : values)
        ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QLatin1String(v.oid)), QChar(v.type), QLatin1String(v.value)));
    ASSERT_TRUE(sim->ClearGets(Ip(0)));
    ASSERT_TRUE(sim->ClearSets(Ip(1)));

    const auto exportOf = [&](int device, const char *name) {
        const QString path = File(name);
        EXPECT_EQ(Plugin().getConfigFile(Ip(device).toLatin1().constData(), Path(path).constData(), groups), 0);
        return path;
    };
    const QString first = exportOf(0, "first.dcf");
    bool crlf = true;
    const Lines lines = ReadLines(first, &crlf);
    EXPECT_FALSE(crlf) << "lines end with LF alone";
    EXPECT_EQ(Keys(lines), AllKeys(groups));
    const QHash<QString, QString> written(lines.cbegin(), lines.cend());
    for (const Value &v : values) {
        if (groups & v.group) {
            EXPECT_EQ(written.value(QLatin1String(v.key)), QLatin1String(v.text)) << "labels as values";
        }
    }
    for (const apsim::ObjectReadRecord &read : sim->Gets(Ip(0)))
        EXPECT_FALSE(AddressesSecondRadio(read.oid)) << read.oid.toStdString() << ": nothing of a second radio is read";

    ASSERT_EQ(Plugin().setConfigFile("127.1.0.2", Path(first).constData(), groups), 0);
    EXPECT_EQ(ReadLines(exportOf(1, "second.dcf")), lines);
    for (const apsim::SetRecord &set : sim->Sets(Ip(1)))
        EXPECT_FALSE(AddressesSecondRadio(set.oid)) << set.oid.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groups, Trv6840ConfigRoundTrip,
                         ::testing::Values(kPlugConfigSystem, kPlugConfigWireless, kPlugConfigSecurity, kAllGroups));

TEST_F(Trv6840ConfigFile, AnExportIntoAFolderThatCannotBeWrittenWritesNothing)
{
    WriteLines(File("plain"), {{QStringLiteral("mask"), QStringLiteral("x")}});
    const QString inside = File("plain") + QStringLiteral("/x.dcf");
    EXPECT_EQ(CodeOf([&] { Plugin().getConfigFile("127.1.0.1", Path(inside).constData(), kAllGroups); }),
              ConfigFileCode::WriteFailed);
    // A value that would add a line is refused with its key, no file left.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u's', QStringLiteral("a\nmask=0.0.0.0")));
    const shelltest::Failure failure = shelltest::FailureOf(
        [&] { Plugin().getConfigFile("127.1.0.1", Path(File("new.dcf")).constData(), kAllGroups); });
    EXPECT_EQ(failure.code, ConfigFileCode::WriteFailed);
    EXPECT_TRUE(failure.text.contains(QLatin1String("80211g_ssid"))) << failure.text.toStdString();
    EXPECT_FALSE(QFile::exists(File("new.dcf")));
}

// A file holds UTF-8 text: an 8-bit SSID is named, and no file is written.
TEST_F(Trv6840ConfigFile, AnEightBitDeviceTextIsRefusedAndNoFileWritten)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u'x',
                              QLatin1String(shelltest::kEightBitSsidHex)));
    shelltest::ExpectExportRefusesEightBitText(QStringLiteral("80211g_ssid"), [&](const QByteArray &path) {
        Plugin().getConfigFile("127.1.0.1", path.constData(), kAllGroups);
    });
}

} // namespace
} // namespace trvtest
