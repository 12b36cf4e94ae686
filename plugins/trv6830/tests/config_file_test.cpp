// PlugGetConfigFile and PlugSetConfigFile of the TRV-6830 against simulated
// devices: group masks and round trips between devices, template-written
// files, the channel rule, MAC rows, the file's failures; what a device took
// is read from the simulator's record of its sets.

#include "plugins/shell/config_file.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace trvtest {
namespace {

using namespace trv6830test;

// The three group bits together; a mask of 0 is valid too and exports an empty file.
constexpr int kAllGroups = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;

class Trv6830ConfigFile : public DeviceTest
{
protected:
    Trv6830ConfigFile() : DeviceTest(2) {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        // A temporary folder can fail to be created; the fatal check here keeps the test body from
        // running without one.
        ASSERT_TRUE(dir.isValid());
    }

    QString File(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Applies the lines to the first device; the code it throws.
    int Apply(const Lines &lines, int groups = kAllGroups, const char *lineEnd = "\n")
    {
        // Each call writes the same apply.dcf anew, so nothing from an earlier call's lines is
        // left in it.
        WriteLines(File("apply.dcf"), lines, lineEnd);
        // Forgets earlier sets first, so that Taken() afterwards shows what this one file caused.
        EXPECT_TRUE(sim->ClearSets(Ip(0)));
        return CodeOf([&] { Plugin().setConfigFile("127.1.0.1", Path(File("apply.dcf")).constData(), groups); });
    }

    // Keyed by OID, so the order of the sets is lost; a test that checks order reads sim->Sets
    // itself.
    QHash<QString, QString> Taken() { return SetValues(sim->Sets(Ip(0))); }

    // Deleted with its contents when the fixture goes, and each test has its own fixture, so file
    // names may repeat between tests.
    QTemporaryDir dir;
};

// The parameter is the mask of groups. It sits in a subclass so that the plain TEST_F cases need
// none.
class ConfigFileMasks : public Trv6830ConfigFile, public ::testing::WithParamInterface<int> {};

// Exports the first device, imports that file into the second and exports the second: the two
// files must match byte for byte. The values set first matter, because two devices alike from the
// start would give equal files even if the import did nothing.
TEST_P(ConfigFileMasks, ExportImportIntoASecondDeviceAndExportAgainGivesTheSameFile)
{
    const int groups = GetParam();
    // The first device differs from the second in each group.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("4.1.1.1.4.1")), u's', QStringLiteral("pa=ss word")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("4.4.3.0")), u'i', QStringLiteral("5")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.2")), u's', QStringLiteral("Other G")));
    // The channel has to be one the second device lists as well, or the import would end in
    // UnknownChannel.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.4.1")), u's', QStringLiteral("44")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.1.1.6.1")), u'i', QStringLiteral("4")));
    // The last two parts of a key's OID are the radio and the key number: here the third key of
    // the second radio.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.2.1.2.2.3")), u's', QStringLiteral("A1B2C3D4E5")));

    ASSERT_EQ(Plugin().getConfigFile("127.1.0.1", Path(File("first.dcf")).constData(), groups), 0);
    // Starts as true, so the check below passes only if ReadLines really cleared it.
    bool crlf = true;
    const Lines first = ReadLines(File("first.dcf"), &crlf);
    EXPECT_FALSE(crlf) << "lines end with LF alone";
    EXPECT_EQ(Keys(first), ExpectedKeys(groups));
    struct stat info{};
    ASSERT_EQ(::stat(Path(File("first.dcf")).constData(), &info), 0);
    // st_mode also holds the file type; the mask 0777 leaves the permission bits, and 0600 is read
    // and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file carries passwords and keys";
    // With no group chosen the file is still created, but empty, and there is nothing to carry to
    // the second device.
    if (groups == 0) {
        EXPECT_EQ(info.st_size, 0);
        return;
    }

    ASSERT_EQ(Plugin().setConfigFile("127.1.0.2", Path(File("first.dcf")).constData(), groups), 0);
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.2", Path(File("second.dcf")).constData(), groups), 0);
    QFile a(File("first.dcf"));
    QFile b(File("second.dcf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // Only the selected groups reached the second device.
    const QHash<QString, QString> taken = SetValues(sim->Sets(Ip(1)));
    // One OID stands for each group. With the system mask alone the first must be present and the
    // next two absent. The bool() is needed because the masked value is the group's bit, which
    // need not be 1.
    EXPECT_EQ(taken.contains(Trv(QStringLiteral("4.1.1.1.4.1"))), bool(groups & kPlugConfigSystem));
    EXPECT_EQ(taken.contains(Trv(QStringLiteral("2.1.3.3.1.1.1.2.2"))), bool(groups & kPlugConfigWireless));
    EXPECT_EQ(taken.contains(Trv(QStringLiteral("2.1.3.3.2.1.1.6.1"))), bool(groups & kPlugConfigSecurity));
    EXPECT_FALSE(taken.contains(Trv(QStringLiteral("2.1.3.3.1.1.1.5.1")))) << "the channel lists are never written";
}

// No group, each group alone, and all together.
INSTANTIATE_TEST_SUITE_P(Masks, ConfigFileMasks,
                         ::testing::Values(0, kPlugConfigSystem, kPlugConfigWireless, kPlugConfigSecurity, kAllGroups));

// Under key type ASCII, keys of 10, 26 or 32 hexadecimal digits are turned into their 5, 13 or 16
// characters, while other lengths go out as written. Under type hex nothing is converted.
TEST_F(Trv6830ConfigFile, ATemplateFileWithCrLfABlankGatewayAndHexadecimalAsciiKeys)
{
    const Lines lines = {
        {QStringLiteral("mask"), QStringLiteral("255.0.0.0")},
        {QStringLiteral("gateway"), QString()},
        {QStringLiteral("username"), QStringLiteral("root")},
        {QStringLiteral("80211a_keytype"), QStringLiteral("ASCII")},
        {QStringLiteral("80211a_key1"), QStringLiteral("48656C6C6F")},                        // 10 digits: "Hello"
        {QStringLiteral("80211a_key2"), QStringLiteral("4142434445464748494A4B4C4D")},        // 26: 13 characters
        {QStringLiteral("80211a_key3"), QStringLiteral("30313233343536373839616263646566")},  // 32: 16 characters
        {QStringLiteral("80211a_key4"), QStringLiteral("12345")},                             // a device's own ASCII key
        {QStringLiteral("80211g_keytype"), QStringLiteral("hex")},
        {QStringLiteral("80211g_key1"), QStringLiteral("48656C6C6F")},
        {QStringLiteral("80211g_key2"), QStringLiteral("48656C6C6G")},
    };
    // The CR of each line end must be dropped before the values are used; the username check below
    // would show one left behind.
    ASSERT_EQ(Apply(lines, kAllGroups, "\r\n"), 0);
    const QHash<QString, QString> taken = Taken();
    EXPECT_EQ(taken.value(Trv(QStringLiteral("2.1.1.1.1.3.1"))), QStringLiteral("255.0.0.0"));
    EXPECT_FALSE(taken.contains(Trv(QStringLiteral("2.1.1.1.1.4.1")))) << "a blank gateway is left out";
    EXPECT_EQ(taken.value(Trv(QStringLiteral("4.1.1.1.3.1"))), QStringLiteral("root")) << "no CR in the value";
    struct Key
    {
        const char *oid;
        const char *value;
    };
    // The same text 48656C6C6F arrives as "Hello" for the first radio and unchanged for the
    // second, since only their key types differ. "12345" has none of the converted lengths and
    // stays as it is.
    for (const Key &k : {Key{"2.1.3.3.2.2.1.2.1.1", "Hello"}, Key{"2.1.3.3.2.2.1.2.1.2", "ABCDEFGHIJKLM"},
                         Key{"2.1.3.3.2.2.1.2.1.3", "0123456789abcdef"}, Key{"2.1.3.3.2.2.1.2.1.4", "12345"},
                         Key{"2.1.3.3.2.2.1.2.2.1", "48656C6C6F"}, Key{"2.1.3.3.2.2.1.2.2.2", "48656C6C6G"}})
        EXPECT_EQ(taken.value(Trv(QLatin1String(k.oid))), QLatin1String(k.value)) << k.oid;
    EXPECT_EQ(taken.value(Trv(QStringLiteral("2.1.3.3.2.1.1.8.2"))), QStringLiteral("2")) << "labels in any case";
}

// One channel key in the file governs two columns, the channel and the automatic scan. The cases
// run in sequence on one device, each judged by the sets of its own Apply.
TEST_F(Trv6830ConfigFile, TheChannelRule)
{
    const QString channelA = Trv(QStringLiteral("2.1.3.3.1.1.1.4.1"));
    const QString scanA = Trv(QStringLiteral("2.1.3.3.1.1.1.25.1"));
    const QString ssidA = Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"));
    // A listed channel: the channel and the automatic scan off.
    ASSERT_EQ(Apply({{QStringLiteral("80211a_channel"), QStringLiteral("44")}}), 0);
    QHash<QString, QString> taken = Taken();
    EXPECT_EQ(taken.value(channelA), QStringLiteral("44"));
    EXPECT_EQ(taken.value(scanA), QStringLiteral("0"));
    // "Auto": the automatic scan on, the channel as it was.
    ASSERT_EQ(Apply({{QStringLiteral("80211a_channel"), QStringLiteral("Auto")}}), 0);
    taken = Taken();
    // A missing OID means that no set was sent for it, so the device keeps the channel it had.
    EXPECT_FALSE(taken.contains(channelA));
    EXPECT_EQ(taken.value(scanA), QStringLiteral("1"));
    // Not listed: the other settings first, then -10002.
    ASSERT_EQ(Apply({{QStringLiteral("80211a_channel"), QStringLiteral("13")},
                     {QStringLiteral("80211a_ssid"), QStringLiteral("still=written")}}),
              ConfigFileCode::UnknownChannel);
    // This failure does not undo or hold back the rest: the SSID of the same file has reached the
    // device although the call reports an error.
    taken = Taken();
    // The line is split at its first "=" only, so the value keeps the second one.
    EXPECT_EQ(taken.value(ssidA), QStringLiteral("still=written")) << "\"=\" inside a value";
    EXPECT_FALSE(taken.contains(channelA));
    EXPECT_FALSE(taken.contains(scanA));
    // A channel list with doubled blanks still lists each channel.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.5.2")), u's', QStringLiteral(" 1  6   11 ")));
    // Splitting " 1  6   11 " at single blanks gives empty pieces between the numbers; 11 must be
    // found all the same.
    ASSERT_EQ(Apply({{QStringLiteral("80211g_channel"), QStringLiteral("11")}}), 0);
    EXPECT_EQ(Taken().value(Trv(QStringLiteral("2.1.3.3.1.1.1.4.2"))), QStringLiteral("11"));
}

// Row 3 is missing, so row 4 is not sent although the file has it. The second radio has an address
// but no access control line, so nothing is sent for it.
TEST_F(Trv6830ConfigFile, MacRowsUpToTheFirstGapAndOnlyWithTheirAccessControl)
{
    ASSERT_EQ(Apply({{QStringLiteral("80211a_filter_mac_acl"), QStringLiteral("accept")},
                     {QStringLiteral("80211a_filter_mac_add1"), QStringLiteral("001122334401")},
                     {QStringLiteral("80211a_filter_mac_add2"), QStringLiteral("001122334402")},
                     {QStringLiteral("80211a_filter_mac_add4"), QStringLiteral("001122334404")},
                     {QStringLiteral("80211g_filter_mac_add1"), QStringLiteral("001122334411")}},
                    kPlugConfigSecurity),
              0);
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    QStringList oids;
    for (const apsim::SetRecord &set : sets)
        oids << set.oid;
    // Comparing whole lists checks the order as well: access control first, then rows 1 and 2. It
    // also proves that row 4 and the second radio sent nothing.
    EXPECT_EQ(oids, (QStringList{Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.1.1")),
                                 Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.1.2"))}));
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.1"))), QStringLiteral("1"));
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.1.2"))), QStringLiteral("001122334402"));
}

TEST_F(Trv6830ConfigFile, FilesThatCannotBeReadSendNothing)
{
    // A key given twice is a damaged file, as is a last line cut short.
    EXPECT_EQ(Apply({{QStringLiteral("80211a_ssid"), QStringLiteral("one")},
                     {QStringLiteral("80211a_ssid"), QStringLiteral("two")}}),
              ConfigFileCode::ReadFailed);
    EXPECT_TRUE(sim->Sets(Ip(0)).isEmpty());
    QFile oversized(File("big.dcf"));
    ASSERT_TRUE(oversized.open(QIODevice::WriteOnly));
    // Twelve bytes of key and "=", 4194304 of value and the line end: a well-formed line that is
    // refused for its size alone.
    oversized.write("80211a_ssid=" + QByteArray(4 * 1024 * 1024, 'x') + "\n");
    oversized.close();
    // Four different ways to fail: no file, too large a file, a device that never reaches an end,
    // and a folder. Reading /dev/zero without a bound would never return.
    for (const QString &path : {File("missing.dcf"), File("big.dcf"), QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const shelltest::Failure failure = shelltest::FailureOf(
            [&] { Plugin().setConfigFile("127.1.0.1", Path(path).constData(), kAllGroups); });
        EXPECT_EQ(failure.code, ConfigFileCode::ReadFailed);
        EXPECT_TRUE(failure.text.startsWith(path)) << "the reason names the file";
    }
    // The record is not cleared inside the loop, so this one check covers all four paths.
    EXPECT_TRUE(sim->Sets(Ip(0)).isEmpty());
}

// A file takes only what the model's pages would, for either radio: a
// value they refuse names its line and key and the device gets nothing.
TEST_F(Trv6830ConfigFile, ValuesThePagesRefuseRefuseTheFileAndSendNothing)
{
    for (const char *prefix : {"80211a_", "80211g_"}) {
        SCOPED_TRACE(prefix);
        shelltest::CheckConfigValueCases(
            shelltest::PageLimitCases(QLatin1String(prefix), true, 9999999),
            [](const QString &path) {
                // Returns the failure's text along with its code, because a refusal has to name
                // the line and key.
                return shelltest::FailureOf(
                    [&] { Plugin().setConfigFile("127.1.0.1", Path(path).constData(), kAllGroups); });
            },
            [this] { return sim->Sets(Ip(0)).size(); }, dir.path());
    }
}

// What the reader takes reaches the device, comes back in its file as it
// was given, and that file is taken again.
TEST_F(Trv6830ConfigFile, WhatTheReaderTakesComesBackAndIsTakenAgain)
{
    RunConfigRoundTrip(0, {QStringLiteral("80211a_"), QStringLiteral("80211g_")}, 6830);
}

TEST_F(Trv6830ConfigFile, AFailedExportLeavesTheOldFileAsItWas)
{
    // Not an export, just recognisable content that a failed export must not touch.
    WriteLines(File("old.dcf"), {{QStringLiteral("mask"), QStringLiteral("old")}});
    QFile old(File("old.dcf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // A value with a line break cannot be written; a silent device writes nothing.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u's', QStringLiteral("a\npassword=x")));
    // Written as it stands, this SSID would break into two lines, and the second would read back
    // as a password setting.
    EXPECT_EQ(CodeOf([&] { Plugin().getConfigFile("127.1.0.1", Path(File("old.dcf")).constData(), kAllGroups); }),
              ConfigFileCode::WriteFailed);
    // Only the second device goes silent; the first must still answer for the checks that follow.
    sim->Down(Ip(1));
    // The code is the failed request's own, not one of the file codes.
    EXPECT_EQ(CodeOf([&] { Plugin().getConfigFile("127.1.0.2", Path(File("old.dcf")).constData(), kAllGroups); }), -405);
    // Opens the path again instead of keeping the earlier handle, so it reads whatever file now
    // has that name, even if an export had replaced it.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // A path that cannot be written.
    EXPECT_EQ(CodeOf([&] {
                  // old.dcf is a plain file, so no path can lead through it. The mask is the
                  // system group alone because the first device still has the SSID with the line
                  // break, which would give the same code for another reason.
                  Plugin().getConfigFile("127.1.0.1", Path(File("old.dcf") + QStringLiteral("/x.dcf")).constData(),
                                         kPlugConfigSystem);
              }),
              ConfigFileCode::WriteFailed);
    // A bad address: the request's own error.
    EXPECT_NE(CodeOf([&] { Plugin().getConfigFile("not-an-address", Path(File("x.dcf")).constData(), kPlugConfigSystem); }),
              0);
    EXPECT_FALSE(QFile::exists(File("x.dcf")));
}

// A file holds UTF-8 text: an 8-bit SSID is named, and no file is written.
TEST_F(Trv6830ConfigFile, AnEightBitDeviceTextIsRefusedAndNoFileWritten)
{
    // The SSID is given as hexadecimal bytes, since the text has to reach the device as bytes that
    // are not UTF-8.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u'x',
                              QLatin1String(shelltest::kEightBitSsidHex)));
    shelltest::ExpectExportRefusesEightBitText(QStringLiteral("80211a_ssid"), [&](const QByteArray &path) {
        Plugin().getConfigFile("127.1.0.1", path.constData(), kAllGroups);
    });
}

} // namespace
} // namespace trvtest
