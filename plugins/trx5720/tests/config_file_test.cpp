// PlugGetConfigFile and PlugSetConfigFile of the TRX-5720 against simulated
// devices: the written bytes for each group mask, the reader's rules (band
// prefix, channel list and "Auto", clamps, refused rate, MAC list, key
// types) with what the device took and in which order, round trips.

#include "common/nv_exception.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace trxtest {
namespace {

constexpr int kSystem = kPlugConfigSystem;
constexpr int kWireless = kPlugConfigWireless;
constexpr int kSecurity = kPlugConfigSecurity;
// The plug-in takes its groups as a bit mask, so these combine with |. With a mask of 0 the writer
// leaves an empty file and the reader sends nothing.
constexpr int kAll = kSystem | kWireless | kSecurity;

// Code 0 with an empty text means that the call returned without throwing; the plug-in reports its
// failures by exception, not by a return value.
struct Outcome
{
    int code = 0;
    QString text;
};

// Only CNVException becomes an Outcome. Another exception type passes through and fails the test,
// so it cannot be mistaken for a code the plug-in meant to give.
Outcome OutcomeOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CNVException &e) {
        return {e.GetCode(), e.GetErrorText()};
    }
    return {};
}

// Returned by value: callers take constData() of the temporary within the call expression itself,
// which keeps the bytes alive until the plug-in returns. Don't store that pointer.
QByteArray Path(const QString &path)
{
    return QFile::encodeName(path);
}

// The marker text tells an absent file from an empty one. The writer case with mask 0 needs this,
// since it expects a file that exists and holds no bytes.
QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test runs on after
// a failed open. The QFile destructor closes the file, so the bytes are written out before the
// plug-in opens it.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The lines a device set up by SetUpDevice gives, group by group, in the
// file's order (keys and value forms as the format prescribes them).
const QByteArray kSystemLines = "mask=255.255.0.0\r\n"
                                "gateway=127.1.0.254\r\n"
                                "username=root\r\n"
                                "password=pa ss=word\r\n"
                                "telnet_option=Enable\r\n"
                                "telnet_timeout=5 Mins\r\n";
// SetUpDevice sets no channel list, rate or radio wave, so those three lines show values the
// simulated model starts with. The SSID keeps its two leading blanks and its own "=": only the
// first "=" of a line parts key from value.
const QByteArray kWirelessLines = "80211g_channel_list=36 40 44 48 149 153 157 161\r\n"
                                  "80211g_ssid=  lab=net\r\n"
                                  "80211g_ssid_broadcast=Disable\r\n"
                                  "80211g_channel=11\r\n"
                                  "80211g_rate=Best(Up to 300)\r\n"
                                  "80211g_beacon_interval=200\r\n"
                                  "80211g_dtim=3\r\n"
                                  "80211g_frag_threshold=2000\r\n"
                                  "80211g_rts_threshold=2100\r\n"
                                  "80211g_radio_wave=On\r\n";
// Numbers with a label are written as the label (key index 3 as Third, cipher 2 as AES), while
// authentication 11 stays a number. Keys 2 and 4 are empty but still get their lines, so an unset
// value does not drop its key from the file.
const QByteArray kSecurityLines = "80211g_auth_type=11\r\n"
                                  "80211g_wep_status=Enable\r\n"
                                  "80211g_active_key_index=Third\r\n"
                                  "80211g_passphrase=secret phrase\r\n"
                                  "80211g_cipher_type=AES\r\n"
                                  "80211g_group_key_update_interval=1800\r\n"
                                  "80211g_keytype=\r\n"
                                  "80211g_radius_server=10.9.8.7\r\n"
                                  "80211g_radius_port=1645\r\n"
                                  "80211g_radius_secret=rad-secret\r\n"
                                  "80211g_key1=1234567890\r\n"
                                  "80211g_key2=\r\n"
                                  "80211g_key3=abcde\r\n"
                                  "80211g_key4=\r\n";

// Starts two simulated devices. Most tests work on device 0; device 1 is the target when a file is
// carried from one device to another. Each test has its own fixture object and thus its own
// folder.
class Trx5720ConfigFile : public DeviceTest
{
protected:
    Trx5720ConfigFile() : DeviceTest(2) {}

    void SetUp() override
    {
        // The base sets up first, because the tests' helpers rely on its simulator and plug-in.
        DeviceTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    QString File(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Takes the part of the object identifier below the device's root, which Trx puts in front.
    // The type letter is a for an address, s for text and i for a number; the value is given as
    // text in each case. A failure names the object but does not stop the calling test.
    void Set(int device, const char *rest, QChar type, const QString &value)
    {
        ASSERT_TRUE(sim->SetValue(Ip(device), Trx(QLatin1String(rest)), type, value)) << rest;
    }

    // Values that differ from the model's, with "=" and blanks in texts and
    // an authentication number that has no label.
    void SetUpDevice(int d)
    {
        // The values from here on must stay in step with the three line constants above, which
        // spell out the file they give.
        Set(d, "2.1.1.1.1.3.1", u'a', QStringLiteral("255.255.0.0"));
        Set(d, "2.1.1.1.1.4.1", u'a', QStringLiteral("127.1.0.254"));
        Set(d, "4.1.1.1.2.1", u's', QStringLiteral("root"));
        Set(d, "4.1.1.1.3.1", u's', QStringLiteral("pa ss=word"));
        Set(d, "4.4.1.0", u'i', QStringLiteral("1"));
        // The time-out is stored as a choice, not as minutes: 3 is written as "5 Mins".
        Set(d, "4.4.3.0", u'i', QStringLiteral("3"));
        Set(d, "2.1.3.3.1.1.1.1.1", u's', QStringLiteral("  lab=net"));
        Set(d, "2.1.3.3.1.1.1.2.1", u'i', QStringLiteral("0"));
        Set(d, "2.1.3.3.1.1.1.3.1", u'i', QStringLiteral("11"));
        Set(d, "2.1.3.3.1.1.1.10.1", u'i', QStringLiteral("200"));
        Set(d, "2.1.3.3.1.1.1.11.1", u'i', QStringLiteral("3"));
        Set(d, "2.1.3.3.1.1.1.12.1", u'i', QStringLiteral("2000"));
        Set(d, "2.1.3.3.1.1.1.13.1", u'i', QStringLiteral("2100"));
        Set(d, "2.1.3.3.2.1.1.1.1", u'i', QStringLiteral("11"));
        Set(d, "2.1.3.3.2.1.1.2.1", u'i', QStringLiteral("1"));
        Set(d, "2.1.3.3.2.1.1.3.1", u'i', QStringLiteral("3"));
        Set(d, "2.1.3.3.2.1.1.4.1", u's', QStringLiteral("secret phrase"));
        Set(d, "2.1.3.3.2.1.1.5.1", u'i', QStringLiteral("2"));
        Set(d, "2.1.3.3.2.1.1.6.1", u'i', QStringLiteral("1800"));
        Set(d, "2.1.3.3.2.1.1.7.1", u's', QStringLiteral("10.9.8.7"));
        Set(d, "2.1.3.3.2.1.1.8.1", u'i', QStringLiteral("1645"));
        Set(d, "2.1.3.3.2.1.1.9.1", u's', QStringLiteral("rad-secret"));
        // Only keys 1 and 3 are set, and no entry method is, which is why the expected key type
        // line is empty.
        Set(d, "2.1.3.3.2.2.1.3.1", u's', QStringLiteral("1234567890"));
        Set(d, "2.1.3.3.2.2.1.3.3", u's', QStringLiteral("abcde"));
    }

    // Copies from the device to the file.
    Outcome Write(const QString &agent, const QString &path, int groups)
    {
        return OutcomeOf([&] { Plugin().getConfigFile(agent.toLatin1().constData(), Path(path).constData(), groups); });
    }

    // Copies from the file to the device. It does not clear the set record, so a test that calls
    // it directly and then looks at the sets must call ClearSets itself.
    Outcome Apply(const QString &agent, const QString &path, int groups)
    {
        return OutcomeOf([&] { Plugin().setConfigFile(agent.toLatin1().constData(), Path(path).constData(), groups); });
    }

    // Applies the bytes to the first device, its set record cleared first.
    Outcome ApplyBytes(const QByteArray &bytes, int groups = kAll)
    {
        WriteBytes(File("apply.dcf"), bytes);
        // Clearing just before the apply keeps sets of an earlier apply in the same test out of
        // what SetLines returns.
        EXPECT_TRUE(sim->ClearSets(Ip(0)));
        return Apply(Ip(0), File("apply.dcf"), groups);
    }

    // The first device's sets as "request oid-below-the-root=value".
    QStringList SetLines()
    {
        // Lines with the same leading number travelled in one SNMP request, so a comparison checks
        // the grouping into requests as well as the order.
        QStringList lines;
        const QString root = Trx(QString());
        // Object and value are filled in by one two-argument arg() call, so a "%" in a device's
        // text is not taken for a place marker.
        for (const apsim::SetRecord &set : sim->Sets(Ip(0)))
            lines << QStringLiteral("%1 %2=%3").arg(set.request).arg(set.oid.mid(root.size()), set.value);
        return lines;
    }

    // Deletes the folder and the files in it when the fixture goes, which also removes the
    // passwords written there.
    QTemporaryDir dir;
};

// Writer -----------------------------------------------------------------------

struct MaskCase
{
    int groups;
    // The whole file, byte for byte, CR LF line ends included.
    QByteArray expected;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages, in place of
// a dump of the struct's bytes.
void PrintTo(const MaskCase &c, std::ostream *os)
{
    *os << "groups " << c.groups;
}

class WriterMasks : public Trx5720ConfigFile, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(WriterMasks, WritesTheGroupsLinesInOrderWithCrLfAndOwnerOnly)
{
    SetUpDevice(0);
    const QString path = File("out.dcf");
    ASSERT_EQ(Write(Ip(0), path, GetParam().groups).code, 0);
    EXPECT_EQ(Content(path), GetParam().expected);
    // The word struct is needed here because the function stat has the same name and would hide
    // the type.
    struct stat info{};
    ASSERT_EQ(::stat(Path(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file carries passwords and keys";
}

// The last case adds the bits 8 and 64, which belong to no group that writes lines: they must
// neither add output nor make the call fail.
INSTANTIATE_TEST_SUITE_P(
    Groups, WriterMasks,
    ::testing::Values(MaskCase{0, QByteArray()}, MaskCase{kSystem, kSystemLines},
                      MaskCase{kWireless, kWirelessLines}, MaskCase{kSecurity, kSecurityLines},
                      MaskCase{kAll, kSystemLines + kWirelessLines + kSecurityLines},
                      MaskCase{kWireless | 8 | 64, kWirelessLines}));

TEST_F(Trx5720ConfigFile, AValueWithALineBreakIsRefusedAndNoFileWritten)
{
    // A value holding CR LF would add a line of its own to the file.
    QProcess snmpset;
    // Type x makes snmpset send the hex digits as raw bytes, so the line break reaches the device
    // unchanged. The test needs the snmpset program on the search path; without it the wait below
    // returns false and the test ends there.
    snmpset.start(QStringLiteral("snmpset"),
                  {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("private"),
                   QStringLiteral("%1:%2").arg(Ip(0)).arg(sim->SnmpPort()),
                   Trx(QStringLiteral("2.1.3.3.1.1.1.1.1")), QStringLiteral("x"), QStringLiteral("610D0A6D61736B3D31")});
    ASSERT_TRUE(snmpset.waitForFinished(10000));
    ASSERT_EQ(snmpset.exitCode(), 0) << snmpset.readAllStandardError().toStdString();

    const QString path = File("broken.dcf");
    // An old file is put in place first, so the last check can tell a refusal before writing from
    // one that has already emptied the file.
    WriteBytes(path, "mask=255.0.0.0\r\n");
    const Outcome outcome = Write(Ip(0), path, kWireless);
    EXPECT_EQ(outcome.code, -10000);
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("80211g_ssid"))) << outcome.text.toStdString();
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("line break"))) << outcome.text.toStdString();
    EXPECT_EQ(Content(path), QByteArray("mask=255.0.0.0\r\n")) << "the old file stays";
}

// A file holds UTF-8 text: an 8-bit SSID is named, and no file is written.
TEST_F(Trx5720ConfigFile, AnEightBitDeviceTextIsRefusedAndNoFileWritten)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trx(QStringLiteral("2.1.3.3.1.1.1.1.1")), u'x',
                              QLatin1String(shelltest::kEightBitSsidHex)));
    // The call inside goes straight to the plug-in and not through OutcomeOf, so the exception
    // reaches the shared helper, which does the checking.
    shelltest::ExpectExportRefusesEightBitText(QStringLiteral("80211g_ssid"), [&](const QByteArray &path) {
        Plugin().getConfigFile(Ip(0).toLatin1().constData(), path.constData(), kAll);
    });
}

// The failure comes at the fourth request, when system and wireless values have already arrived. A
// writer that opened its file early, or filled it group by group, would damage the old file here.
TEST_F(Trx5720ConfigFile, ADeviceFallingSilentLeavesAnExistingFileUntouched)
{
    SetSnmp(Ip(0), 50);
    const QString path = File("old.dcf");
    WriteBytes(path, "old\n");
    // The system get, the channel list and the wireless get are answered;
    // the security get is not.
    ASSERT_TRUE(sim->SilenceAfter(Ip(0), 3));
    const Outcome outcome = Write(Ip(0), path, kAll);
    EXPECT_NE(outcome.code, 0);
    // -10000 is the code for a refused text or a file that cannot be written; a device that stops
    // answering must be told apart from those.
    EXPECT_NE(outcome.code, -10000);
    EXPECT_EQ(Content(path), QByteArray("old\n"));
}

// The writer does not create a missing folder.
TEST_F(Trx5720ConfigFile, AFolderThatCannotBeWrittenGivesTheFileErrorWithItsPath)
{
    const QString path = File("no-such-folder/out.dcf");
    const Outcome outcome = Write(Ip(0), path, kSystem);
    EXPECT_EQ(outcome.code, -10000);
    EXPECT_TRUE(outcome.text.contains(path)) << outcome.text.toStdString();
}

// Reader -------------------------------------------------------------------------

struct ReadCase
{
    // Also becomes the last part of the test's name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char *name;
    QByteArray file;
    int groups;
    int code;
    QString text;               // checked when the code is not 0
    QStringList sets;           // "request oid=value", in order (request numbers from 1)
};

// These texts are compared character by character, so their spelling and spacing are part of what
// is tested. For a clamped value the message is a CR LF, the setting's name and then this text.
const QString kMin = QStringLiteral("Out of Range,It will auto configed to Min Value!");
const QString kMax = QStringLiteral("Out of Range,It will auto configed to Max Value!");
// Appears only together with another failure, in front of its text. A file whose sole oddity is a
// rate line ends with 0 and no message, though the rate is not sent.
const QString kRate = QStringLiteral("TRX-4873 Data Rate cann't be modified!");

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReaderCases : public Trx5720ConfigFile, public ::testing::WithParamInterface<ReadCase> {};

// The sets are compared whatever the code is, because a code other than 0 does not mean that
// nothing was sent: a clamped value goes out as its limit, and an unlisted channel is dropped
// while the rest of the file is still applied. Only ReadFailed cases expect no sets.
TEST_P(ReaderCases, SendsWhatTheRulesLetThroughAndEndsWithItsCode)
{
    const ReadCase &c = GetParam();
    const Outcome outcome = ApplyBytes(c.file, c.groups);
    EXPECT_EQ(outcome.code, c.code) << outcome.text.toStdString();
    // A refused file's text starts with the file's path.
    if (c.code == ConfigFileCode::ReadFailed) {
        // Only the end is compared, since the path in front lies in a temporary folder whose name
        // changes from run to run.
        EXPECT_TRUE(outcome.text.endsWith(c.text)) << outcome.text.toStdString();
    } else if (c.code != 0) {
        EXPECT_EQ(outcome.text, c.text);
    }
    EXPECT_EQ(SetLines(), c.sets);
}

// Some results worth tracing: "abc" counts as 0 and is raised to 25, while " 100abc" gives 100.
// The MAC list ends at entry 2 because entry 3 is absent, so entry 4 is not sent, and the list
// goes out again after the security request. ASCII keys are read as hex pairs: 414243 gives ABC,
// 41424 loses its odd last digit and gives AB, and in 4G the G counts as 0, giving the byte 0x40.
// The key type follows in a second request, for the active key only.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderCases,
    ::testing::Values(
        ReadCase{"BeaconBelowMin", "80211g_beacon_interval=20\r\n", kWireless, -10003,
                 QStringLiteral("\r\nBeacon Interval ") + kMin, {"1 2.1.3.3.1.1.1.10.1=25"}},
        ReadCase{"BeaconAboveMax", "80211g_beacon_interval=600\n", kWireless, -10003,
                 QStringLiteral("\r\nBeacon Interval ") + kMax, {"1 2.1.3.3.1.1.1.10.1=500"}},
        ReadCase{"BeaconLettersOnly", "80211g_beacon_interval=abc\n", kWireless, -10003,
                 QStringLiteral("\r\nBeacon Interval ") + kMin, {"1 2.1.3.3.1.1.1.10.1=25"}},
        ReadCase{"BeaconDigitsThenLetters", "80211g_beacon_interval= 100abc\n", kWireless, 0, {},
                 {"1 2.1.3.3.1.1.1.10.1=100"}},
        ReadCase{"RateWithBeaconBelowMin", "80211g_rate=54\n80211g_beacon_interval=20\n", kWireless, -10003,
                 kRate + QStringLiteral("\r\nBeacon Interval ") + kMin, {"1 2.1.3.3.1.1.1.10.1=25"}},
        ReadCase{"RateAloneIsNotSentButNoFailure", "80211g_rate=54\n80211g_ssid=x\n", kWireless, 0, {},
                 {"1 2.1.3.3.1.1.1.1.1=x"}},
        ReadCase{"DtimZero", "80211g_dtim=0\n", kWireless, -10003, QStringLiteral("\r\nDTIM ") + kMin,
                 {"1 2.1.3.3.1.1.1.11.1=1"}},
        ReadCase{"DtimSixteenAndRate", "80211g_rate=54\n80211g_dtim=16\n", kWireless, -10003,
                 kRate + QStringLiteral("\r\nDTIM ") + kMax, {"1 2.1.3.3.1.1.1.11.1=15"}},
        ReadCase{"ListedChannel", "80211g_channel=11\n", kWireless, 0, {}, {"1 2.1.3.3.1.1.1.3.1=11"}},
        ReadCase{"ChannelOfTheOtherBand", "80211g_channel=36\n80211g_ssid=kept\n80211g_beacon_interval=20\n",
                 kWireless, -10002, QStringLiteral("Channel doesn't exists."),
                 {"1 2.1.3.3.1.1.1.1.1=kept", "1 2.1.3.3.1.1.1.10.1=25"}},
        ReadCase{"AutoChannel", "80211g_channel=Auto\n", kWireless, 0, {}, {"1 2.1.3.3.1.1.1.16.1=1"}},
        ReadCase{"MisspeltKeysIgnored",
                 "mask=255.255.255.0\r\n mask=255.255.0.0\r\nMask=255.255.0.0\r\ngateway=\r\n",
                 kSystem, 0, {}, {"1 2.1.1.1.1.3.1=255.255.255.0"}},
        // The family's rule: a key given twice or an unended last line
        // sends nothing, as on every other model.
        ReadCase{"AMaskGivenTwiceSendsNothing", "mask=255.0.0.0\r\nmask=255.255.255.0\r\n", kSystem,
                 ConfigFileCode::ReadFailed, QStringLiteral("line 2: the key \"mask\" is given a second time (first on line 1)"),
                 {}},
        ReadCase{"AnUnendedLastLineSendsNothing", "telnet_option=Enable\ntelnet_timeout=Never\nusername=u", kSystem,
                 ConfigFileCode::ReadFailed, QStringLiteral("end the last line (press Enter after it) and try again"), {}},
        ReadCase{"TelnetOnTurnsSshOffFirst", "telnet_option=Enable\ntelnet_timeout=Never\nusername=u\n", kSystem, 0,
                 {}, {"1 4.4.2.0=0", "2 4.1.1.1.2.1=u", "2 4.4.1.0=1", "2 4.4.3.0=0"}},
        ReadCase{"MacListStopsAtTheFirstGap",
                 "80211g_filter_mac_acl=Accept\n80211g_filter_mac_add1=00A0C9000001\n"
                 "80211g_filter_mac_add2=00A0C9000002\n80211g_filter_mac_add4=00A0C9000004\n"
                 "80211g_wep_status=Enable\n",
                 kSecurity, 0, {},
                 {"1 2.1.3.3.2.3.2.1.1.1=1", "1 2.1.3.3.2.3.2.1.2.1.1.1=00A0C9000001",
                  "1 2.1.3.3.2.3.2.1.2.1.1.2=00A0C9000002", "2 2.1.3.3.2.1.1.2.1=1",
                  "3 2.1.3.3.2.3.2.1.1.1=1", "3 2.1.3.3.2.3.2.1.2.1.1.1=00A0C9000001",
                  "3 2.1.3.3.2.3.2.1.2.1.1.2=00A0C9000002"}},
        ReadCase{"AsciiKeysFromHexPairs",
                 "80211g_active_key_index=Second\n80211g_keytype=ASCII\n80211g_key1=414243\n80211g_key2=41424\n"
                 "80211g_key3=4G\n",
                 kSecurity, 0, {},
                 {"1 2.1.3.3.2.1.1.3.1=2", "1 2.1.3.3.2.2.1.3.1=ABC", "1 2.1.3.3.2.2.1.3.2=AB",
                  QStringLiteral("1 2.1.3.3.2.2.1.3.3=") + QChar(0x40), "2 2.1.3.3.2.2.1.2.2=1"}},
        ReadCase{"HexKeysAsTheyStand", "80211g_active_key_index=First\n80211g_keytype=HEX\n80211g_key1=414243\n",
                 kSecurity, 0, {}, {"1 2.1.3.3.2.1.1.3.1=1", "1 2.1.3.3.2.2.1.3.1=414243", "2 2.1.3.3.2.2.1.2.1=2"}},
        ReadCase{"EmptyKeyTypeIsLeftOut", "80211g_active_key_index=First\n80211g_keytype=\n", kSecurity, 0, {},
                 {"1 2.1.3.3.2.1.1.3.1=1"}},
        ReadCase{"NoGroupSendsNothing", "mask=255.0.0.0\n80211g_ssid=x\n80211g_wep_status=Enable\n", 0, 0, {}, {}},
        ReadCase{"FiveGigahertzKeysAreNotReadOnThisBand", "80211a_ssid=a-net\n80211a_channel=36\n", kWireless, 0,
                 {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// A file takes only what the model's pages would, on either band's keys: a
// value they refuse names its line and key and the device gets nothing. The
// beacon interval and DTIM keep their clamp (above), so they are not among
// these.
TEST_F(Trx5720ConfigFile, ValuesThePagesRefuseRefuseTheFileAndSendNothing)
{
    // The device stays on its 2.4 GHz band for both rounds, so the second one shows that values
    // are checked even under keys this band does not send.
    for (const char *prefix : {"80211g_", "80211a_"}) {
        SCOPED_TRACE(prefix);
        // The shared helper reaches the plug-in and the device only through these two callbacks:
        // one applies a file, the other counts the sets recorded so far.
        shelltest::CheckConfigValueCases(
            shelltest::PageLimitCases(QLatin1String(prefix), false, 9999999),
            [this](const QString &path) {
                const Outcome outcome = Apply(Ip(0), path, kAll);
                return shelltest::Failure{outcome.code, outcome.text};
            },
            [this] { return sim->Sets(Ip(0)).size(); }, dir.path());
    }
}

// What the reader takes reaches the device, comes back in its file as it
// was given, and that file is taken again.
TEST_F(Trx5720ConfigFile, WhatTheReaderTakesComesBackAndIsTakenAgain)
{
    // The plug-in's two entry points are handed over as they are, so the helper itself deals with
    // what they throw.
    shelltest::RunConfigRoundTrip({{QStringLiteral("80211g_")}, Ip(0), Plugin().setConfigFile,
                                   Plugin().getConfigFile, [this] { return sim->Sets(Ip(0)).size(); }},
                                  40, 5720, dir.path());
}

TEST_F(Trx5720ConfigFile, AutoChannelTurnsTheScanOffFirstWhenItIsOn)
{
    // With the object already at 1 the reader writes 0 and then 1, in two separate requests. From
    // the model's starting value a single set to 1 is enough, as the AutoChannel case shows.
    Set(0, "2.1.3.3.1.1.1.16.1", u'i', QStringLiteral("1"));
    ASSERT_EQ(ApplyBytes("80211g_channel=Auto\n", kWireless).code, 0);
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 2.1.3.3.1.1.1.16.1=0"), QStringLiteral("2 2.1.3.3.1.1.1.16.1=1")}));
}

TEST_F(Trx5720ConfigFile, OnTheFiveGigahertzBandOnlyItsKeysAndChannelsCount)
{
    // This object chooses the band: at 1 the reader takes the 80211a_ keys and checks channels
    // against the 5 GHz list.
    Set(0, "2.1.3.3.1.1.1.24.1", u'i', QStringLiteral("1"));
    ASSERT_EQ(ApplyBytes("80211g_ssid=g-net\n80211a_ssid=a-net\n80211a_channel=36\n80211a_wep_status=Enable\n"
                         "80211g_wep_status=Disable\n")
                  .code,
              0);
    // The 80211g_ lines leave no trace: neither g-net nor the Disable that comes last in the file
    // reaches the device. Wireless values share the first request and the security value follows
    // in the second.
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 2.1.3.3.1.1.1.1.1=a-net"),
                                       QStringLiteral("1 2.1.3.3.1.1.1.3.1=36"),
                                       QStringLiteral("2 2.1.3.3.2.1.1.2.1=1")}));
    // A channel of the 2.4 GHz list is no channel of this band.
    EXPECT_EQ(ApplyBytes("80211a_channel=6\n", kWireless).code, -10002);
}

TEST_F(Trx5720ConfigFile, AFileThatCannotBeReadSendsNothing)
{
    // Apply is called directly here, without ApplyBytes, so the record is cleared by hand.
    ASSERT_TRUE(sim->ClearSets(Ip(0)));
    const QString path = File("missing.dcf");
    const Outcome outcome = Apply(Ip(0), path, kAll);
    EXPECT_EQ(outcome.code, -10001);
    EXPECT_TRUE(outcome.text.contains(path)) << outcome.text.toStdString();
    EXPECT_TRUE(SetLines().isEmpty());
}

TEST_F(Trx5720ConfigFile, AFileWrittenFromOneDeviceAppliesToAnotherAndChangesNothingOnItself)
{
    // Only the first device gets the special values; the second still holds the model's own, so
    // equal files at the end must come from the apply.
    SetUpDevice(0);
    const QString first = File("first.dcf");
    ASSERT_EQ(Write(Ip(0), first, kAll).code, 0);
    // The rate line is refused quietly: the whole file applies with 0.
    const Outcome applied = Apply(Ip(1), first, kAll);
    ASSERT_EQ(applied.code, 0) << applied.text.toStdString();
    const QString second = File("second.dcf");
    ASSERT_EQ(Write(Ip(1), second, kAll).code, 0);
    const QByteArray expected = Content(first);
    // The second device keeps its own rate.
    EXPECT_EQ(Content(second), expected);

    // Applying a device's own file must change nothing that the writer can see, including the
    // authentication number without a label, the blanks in texts and the empty keys.
    ASSERT_EQ(Apply(Ip(0), first, kAll).code, 0);
    const QString again = File("again.dcf");
    ASSERT_EQ(Write(Ip(0), again, kAll).code, 0);
    EXPECT_EQ(Content(again), expected);
}

} // namespace
} // namespace trxtest
