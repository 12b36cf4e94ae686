// The TRV-4610 plug-in's exports as a bare host uses them (dlopen and the
// contract header) and as the main program's loader binds them, against
// simulated TRV-4610 devices.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "common/nv_exception.h"
#include "platform/profile.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace trvtest {
namespace {

// Calls the plug-in's exported functions the way a host does and checks return codes, thrown error
// codes, callback results and the values the simulated devices end up with. Reads such as the
// client table, the counters and the rogue survey return at once and deliver through a callback
// into a Results object, so those tests pump events until results arrive or until a callback could
// no longer come. System commands, config files and station disconnects finish inside the call and
// report failure by a thrown CNVException, whose code CodeOf extracts. The tests of simultaneous
// walks depend on the order in which communities are set, walks are started and the device is
// changed.
int CodeOf(const std::function<void()> &call)
{
    try {
        // The call's own return value is dropped; an exception of another type is not caught here
        // and reaches the test framework.
        call();
    } catch (const CNVException &e) {
        return e.GetCode();
    }
    // Nothing was thrown. An exception that carried the code 0 would look the same, so the tests
    // compare with specific negative codes.
    return 0;
}

TEST(Trv4610Module, FillsTheCapabilitiesRecordByteForByte)
{
    const PluginApi &plugin = Plugin();
    ASSERT_NE(plugin.getModuleCaps, nullptr);
    // The record inside a larger block: nothing may be written past it.
    std::vector<unsigned char> block(sizeof(PlugModuleCaps) + 64, 0);
    // The block starts out as zeros, so a byte that is not zero afterwards was written by the
    // plug-in.
    ASSERT_EQ(plugin.getModuleCaps(reinterpret_cast<PlugModuleCaps *>(block.data())), 1);
    // Reads up to the first zero byte. The record begins with four text fields of 256 bytes, at 0,
    // 256, 512 and 768, followed by 32-bit numbers from 1024.
    const auto text = [&](int offset) { return QString::fromLatin1(reinterpret_cast<const char *>(&block[offset])); };
    EXPECT_EQ(text(0), QStringLiteral("TRV-9150"));
    EXPECT_EQ(text(256), QStringLiteral("Airwarden Module v3.20r10 (2008-07-21)"));
    EXPECT_EQ(text(512), QStringLiteral("11a,11b/g"));
    EXPECT_EQ(text(768), QStringLiteral("1.3.6.1.4.1.38517.10.37.25"));
    const auto word = [&](int offset) {
        int32_t value;
        // Copied bytewise, because the block is an array of bytes and must not be read through an
        // integer pointer.
        std::memcpy(&value, &block[offset], sizeof value);
        return value;
    };
    EXPECT_EQ(word(1024), 3);
    EXPECT_EQ(word(1028), 21);
    EXPECT_EQ(word(1032), 2);
    EXPECT_EQ(word(1036), 0);
    // The rest of each field must be zeros as well: "TRV-9150" takes bytes 0 to 7, so 8 to 255 are
    // checked.
    for (int offset : {0, 256, 512, 768}) {
        const int length = int(text(offset).size());
        for (int i = offset + length; i < offset + 256; ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i;
    }
    // These 64 bytes lie behind the record and catch a write that runs over its end.
    for (size_t i = sizeof(PlugModuleCaps); i < block.size(); ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i << " past the record";
}

TEST(Trv4610Module, ExportsTheEighteenNamesAndNothingElse)
{
    ASSERT_NE(Plugin().module, nullptr);
    // Compared as sets, so the order does not matter, but a missing name and a surplus one both
    // fail.
    const QSet<QString> names = shelltest::DynamicSymbols(PluginPath());
    const QStringList expected = ExportNames();
    EXPECT_EQ(names, QSet<QString>(expected.cbegin(), expected.cend()));
}

TEST(Trv4610Module, TheMainProgramsLoaderAcceptsIt)
{
    ASSERT_NE(Plugin().module, nullptr);
    awtest::TempHome home;
    AppOptions options;
    options.publicString = QStringLiteral("public");
    options.privateString = QStringLiteral("private");
    CPluginRegistry registry;
    QStringList failures;
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [&](const QString &file) { failures << file; };
    // The loader is given the folder and not the file, so it tries whatever plug-ins lie there;
    // one failure of any of them fails the next check.
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), options, Profile(home.FilePath(QStringLiteral("options.ini"))),
                         reporter);
    EXPECT_TRUE(failures.isEmpty());
    // The folder holds the other model plug-ins too.
    const auto found = std::find_if(registry.Records().cbegin(), registry.Records().cend(),
                                    [](const PluginRecord &r) { return r.model == QLatin1String("TRV-9150"); });
    // Fatal, because the iterator is dereferenced right after.
    ASSERT_NE(found, registry.Records().cend());
    const PluginRecord &record = *found;
    EXPECT_EQ(record.model, QStringLiteral("TRV-9150"));
    EXPECT_EQ(record.bands, (QStringList{QStringLiteral("11a"), QStringLiteral("11b/g")}));
    EXPECT_EQ(record.sysObjectId, QStringLiteral("1.3.6.1.4.1.38517.10.37.25"));
    EXPECT_EQ(record.capability3 & kPlugCapsAnswersPoll, 0);
    EXPECT_NE(record.setSnmpParameter, nullptr);
    EXPECT_NE(record.cmdApi, nullptr);
    // Records and module handles run in parallel, so the record's distance from the beginning is
    // also the index of its handle.
    EXPECT_EQ(registry.FindModuleForModel(QStringLiteral("TRV-9150")),
              registry.ModuleHandles().at(int(found - registry.Records().cbegin())));
    // The poll command is not the plug-in's: it answers 0 and calls nothing.
    Results results;
    // A callback and a Results object are passed all the same, so that a wrongly sent answer would
    // be noticed below.
    EXPECT_EQ(record.cmdApi(kPlugCmdPollDevice, "127.1.0.1", "024E56000001", &results, &CommandCallback), 0);
    // A request to the simulator on loopback would be answered within this.
    awtest::PumpForAbsenceCheck(100);
    EXPECT_TRUE(results.received.isEmpty());
}

class Trv4610Device : public DeviceTest
{
protected:
    Trv4610Device() : DeviceTest(2) {}

    // Waits for n results; false after the time-out.
    bool WaitForResults(const Results &results, int n, int ms = 10000)
    {
        // At least n, so surplus results do not keep the wait from ending. Tests for which a
        // second callback would be an error check the exact size themselves.
        return WaitFor([&] { return results.received.size() >= n; }, ms);
    }
};

TEST_F(Trv4610Device, SystemInfoGivesFirmwareMacAndTheSubnetMask)
{
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.2", firmware, mac, &mask), 0);
    EXPECT_STREQ(firmware, "v3.20r0010");
    EXPECT_STREQ(mac, "024E56000002");
    const auto *bytes = reinterpret_cast<const unsigned char *>(&mask);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(bytes), 4), QByteArray("\xFF\x00\x00\x00", 4));

    sim->Down(Ip(1));
    // With the device silent the call throws instead of returning a code, and the exception has to
    // cross the plug-in's boundary with its code intact.
    EXPECT_EQ(CodeOf([&] { Plugin().getSystemInfo("127.1.0.2", firmware, mac, &mask); }), -405);
}

TEST_F(Trv4610Device, SystemCommandsRestartAndResetTheDevice)
{
    const QString timeout = Trv(QStringLiteral("4.4.3.0"));
    // The factory value is 2. A 5 that survives the restart and turns into 2 after the reset tells
    // the two commands apart.
    ASSERT_TRUE(sim->SetValue(Ip(0), timeout, u'i', QStringLiteral("5")));
    const quint64 setsBefore = sim->Counters(Ip(0)).value(QStringLiteral("snmp-sets"));
    EXPECT_EQ(Plugin().systemCmd("127.1.0.1", 0), 0);
    EXPECT_EQ(Plugin().systemCmd("127.1.0.1", 4), 0);
    // Commands 0 and 4 are accepted with a return of 0, yet the unchanged counter shows that
    // nothing was written to the device.
    EXPECT_EQ(sim->Counters(Ip(0)).value(QStringLiteral("snmp-sets")), setsBefore);

    ASSERT_EQ(Plugin().systemCmd("127.1.0.1", kPlugSystemRestart), 0);
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    EXPECT_EQ(CodeOf([&] { Plugin().getSystemInfo("127.1.0.1", firmware, mac, &mask); }), -405)
        << "a restarting device is silent";
    // These values come from the simulator itself, so they can be read while the device does not
    // answer SNMP.
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("4.2.1.0"))), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(Ip(0), timeout), QStringLiteral("5")) << "a restart keeps the settings";

    // Back from the restart (three seconds of silence) once it answers again.
    const auto answers = [this] {
        QProcess get;
        // One try of 0.3 seconds without retries keeps each probe short, and the empty MIB folder
        // avoids loading any MIB files. The object asked for is the standard sysUpTime. Exit code
        // 0 means that the device answered.
        get.start(QStringLiteral("snmpget"),
                  {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-t"),
                   QStringLiteral("0.3"), QStringLiteral("-r"), QStringLiteral("0"), QStringLiteral("-M"),
                   QStringLiteral("/dev/null"), QStringLiteral("%1:%2").arg(Ip(0)).arg(sim->SnmpPort()),
                   QStringLiteral("1.3.6.1.2.1.1.3.0")});
        return get.waitForFinished(5000) && get.exitStatus() == QProcess::NormalExit && get.exitCode() == 0;
    };
    // The reset must wait for this, since a device still restarting would not take the command.
    ASSERT_TRUE(WaitFor(answers, 20000));
    ASSERT_EQ(Plugin().systemCmd("127.1.0.1", kPlugSystemFactoryReset), 0);
    EXPECT_EQ(DeviceValue(Ip(0), timeout), QStringLiteral("2")) << "a factory reset forgets them";

    sim->Down(Ip(1));
    EXPECT_EQ(CodeOf([&] { Plugin().systemCmd("127.1.0.2", kPlugSystemRestartToo); }), -405);
}

// Config files -----------------------------------------------------------

QList<QPair<QString, QString>> ReadLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QPair<QString, QString>> lines;
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.isEmpty() || content.endsWith("\r\n"));
    for (QByteArray line : content.split('\n')) {
        // The line feed at the end of the file leaves one empty piece after the split.
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        line.chop(1);
        // The first equals sign divides the line, so a value may contain more of them:
        // "80211a_ssid=Lab=A" gives the value "Lab=A".
        const qsizetype equals = line.indexOf('=');
        lines.append({QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1))});
    }
    return lines;
}

// Writes the format that ReadLines checks, UTF-8 text with CR LF after each line, so a file can be
// read, altered and written back.
void WriteLines(const QString &path, const QList<QPair<QString, QString>> &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto &[key, value] : lines)
        file.write((key + QLatin1Char('=') + value + QStringLiteral("\r\n")).toUtf8());
}

// Keeps the order of the lines, so comparing with ExpectedKeys also checks the order in which the
// plug-in writes them.
QStringList Keys(const QList<QPair<QString, QString>> &lines)
{
    QStringList keys;
    for (const auto &line : lines)
        keys << line.first;
    return keys;
}

// Puts the radio's prefix before each name: "80211a_" and "ssid" give "80211a_ssid".
QStringList RadioKeys(const char *prefix, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        keys << QLatin1String(prefix) + name;
    return keys;
}

// The order in this list and the two below is the order in the file, and the round trip compares
// it exactly.
const QStringList kSystemKeys = {QStringLiteral("mask"), QStringLiteral("gateway"), QStringLiteral("username"),
                                 QStringLiteral("password"), QStringLiteral("telnet_option"),
                                 QStringLiteral("telnet_timeout")};
const QStringList kRadioNames = {QStringLiteral("ssid"), QStringLiteral("ssid_broadcast"), QStringLiteral("channel"),
                                 QStringLiteral("rate"), QStringLiteral("beacon_interval"), QStringLiteral("dtim"),
                                 QStringLiteral("frag_threshold"), QStringLiteral("rts_threshold"),
                                 QStringLiteral("radio_wave")};
const QStringList kSecurityNames = {
    QStringLiteral("auth_type"), QStringLiteral("wep_status"), QStringLiteral("active_key_index"),
    QStringLiteral("passphrase"), QStringLiteral("cipher_type"), QStringLiteral("group_key_update_interval"),
    QStringLiteral("keytype"), QStringLiteral("radius_server"), QStringLiteral("radius_port"),
    QStringLiteral("radius_secret"), QStringLiteral("key1"), QStringLiteral("key2"), QStringLiteral("key3"),
    QStringLiteral("key4")};

// Builds the keys a file must have for a mask of groups. The groups come as system, wireless,
// security, whatever bits are set, and the wireless group opens with both channel lists before the
// keys of either radio.
QStringList ExpectedKeys(int groups)
{
    QStringList keys;
    if (groups & kPlugConfigSystem)
        keys << kSystemKeys;
    if (groups & kPlugConfigWireless)
        keys << QStringLiteral("80211a_channel_list") << QStringLiteral("80211g_channel_list")
             << RadioKeys("80211a_", kRadioNames) << RadioKeys("80211g_", kRadioNames);
    if (groups & kPlugConfigSecurity)
        keys << RadioKeys("80211a_", kSecurityNames) << RadioKeys("80211g_", kSecurityNames);
    return keys;
}

// New values for some keys of each group, as a file carries them.
const QHash<QString, QString> kChanges = {
    {QStringLiteral("password"), QStringLiteral("n3w-Secret")},
    {QStringLiteral("telnet_option"), QStringLiteral("Disable")},
    {QStringLiteral("telnet_timeout"), QStringLiteral("15 Mins")},
    {QStringLiteral("80211a_ssid"), QStringLiteral("Lab=A")},
    {QStringLiteral("80211g_dtim"), QStringLiteral("3")},
    {QStringLiteral("80211g_radio_wave"), QStringLiteral("Off")},
    {QStringLiteral("80211a_channel"), QStringLiteral("44")},
    {QStringLiteral("80211a_auth_type"), QStringLiteral("WPA-Auto-Personal")},
    {QStringLiteral("80211g_auth_type"), QStringLiteral("dot1X")},
    {QStringLiteral("80211a_passphrase"), QStringLiteral("a much longer phrase")},
    {QStringLiteral("80211g_key2"), QStringLiteral("0102030405")},
    {QStringLiteral("80211a_cipher_type"), QStringLiteral("TKIP")},
};

// The parameter is the mask of groups, so the same round trip runs for each group alone and for
// all three together.
class ConfigFileGroups : public Trv4610Device, public ::testing::WithParamInterface<int> {};

TEST_P(ConfigFileGroups, RoundTripThroughTheDevice)
{
    const int groups = GetParam();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.dcf"));
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.1", QFile::encodeName(first).constData(), groups), 0);
    const auto original = ReadLines(first);
    // Compares names and order before anything is changed, so a later mismatch is down to values.
    EXPECT_EQ(Keys(original), ExpectedKeys(groups));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &info), 0);
    // The mask keeps the permission bits only: the owner may read and write, and nobody else has
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file carries passwords and keys";

    // Every group's changes are in the file; only the selected groups reach the device.
    auto changed = original;
    QList<QPair<QString, QString>> file;
    // The elements are references, so changing value alters the list itself and the keys stay
    // where they are.
    for (auto &[key, value] : changed) {
        if (kChanges.contains(key))
            value = kChanges.value(key);
    }
    file = changed;
    // Adds the changes whose group was not read. With the system mask alone, the file gets the
    // wireless and security changes at its end, and the plug-in must pass over them.
    for (auto it = kChanges.cbegin(); it != kChanges.cend(); ++it) {
        if (!Keys(file).contains(it.key()))
            file.append({it.key(), it.value()});
    }
    WriteLines(dir.filePath(QStringLiteral("changed.dcf")), file);
    ASSERT_EQ(Plugin().setConfigFile("127.1.0.1", QFile::encodeName(dir.filePath(QStringLiteral("changed.dcf"))).constData(),
                                     groups), 0);

    const QString second = dir.filePath(QStringLiteral("second.dcf"));
    // Reads back all three groups whatever the mask under test, since a change that slipped
    // through into an unselected group would not show otherwise.
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.1", QFile::encodeName(second).constData(), kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity), 0);
    const auto after = ReadLines(second);
    QHash<QString, QString> afterValues;
    for (const auto &[key, value] : after)
        afterValues.insert(key, value);
    for (auto it = kChanges.cbegin(); it != kChanges.cend(); ++it) {
        // A change counts as selected when its key belongs to the groups written. For the others
        // the device's value must still differ, so the values in kChanges must not match what the
        // device starts with.
        const bool selected = ExpectedKeys(groups).contains(it.key());
        if (selected)
            EXPECT_EQ(afterValues.value(it.key()), it.value()) << it.key().toStdString();
        else
            EXPECT_NE(afterValues.value(it.key()), it.value()) << it.key().toStdString() << " was not selected";
    }
    if (groups & kPlugConfigWireless) {
        // The last number of the object is the radio: 1 for 802.11a, which is the radio whose
        // channel the file changes to 44.
        EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.25.1"))), QStringLiteral("0"))
            << "a channel from the list turns the automatic scan off";
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, ConfigFileGroups,
                         ::testing::Values(kPlugConfigSystem, kPlugConfigWireless, kPlugConfigSecurity,
                                           kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity));

TEST_F(Trv4610Device, ConfigFileChannelRules)
{
    QTemporaryDir dir;
    // "Auto" for radio 1 turns on the automatic scan and leaves channel 36 as it is, while 11 goes
    // to radio 2 as a number. The file's channel list differs from the device's so that a write of
    // it would show.
    const QString autoFile = awtest::WriteFile(dir, QStringLiteral("auto.dcf"),
        "80211a_channel=Auto\r\n80211g_channel=11\r\n80211a_channel_list=1 2 3\r\n");
    ASSERT_EQ(Plugin().setConfigFile("127.1.0.1", QFile::encodeName(autoFile).constData(), kPlugConfigWireless), 0);
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.25.1"))), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.4.1"))), QStringLiteral("36")) << "no channel sent";
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.4.2"))), QStringLiteral("11"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.5.1"))), QStringLiteral("36 40 44 48 52 56 60 64"))
        << "the channel list is never written";

    // Channel 99 is not in the device's list of 36 to 64, while the other two lines are valid.
    const QString bad = awtest::WriteFile(dir, QStringLiteral("bad.dcf"),
        "80211a_channel=99\r\n80211a_dtim=4\r\nusername=operator\r\n");
    // The error is thrown although the rest of the file was written: the checks below find the new
    // dtim and user name on the device and the channel unchanged. A caller must not take this code
    // to mean that nothing was sent.
    EXPECT_EQ(CodeOf([&] {
        Plugin().setConfigFile("127.1.0.1", QFile::encodeName(bad).constData(), kPlugConfigSystem | kPlugConfigWireless);
    }), -10002);
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.19.1"))), QStringLiteral("4"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("4.1.1.1.3.1"))), QStringLiteral("operator"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.4.1"))), QStringLiteral("36"));
}

TEST_F(Trv4610Device, ConfigFileMacFiltersStopAtTheFirstGap)
{
    QTemporaryDir dir;
    // The file names addresses 1 and 3 but no 2. Reading stops at the missing 2, so address 3 is
    // ignored although it is present.
    const QString path = awtest::WriteFile(dir, QStringLiteral("acl.dcf"),
        "80211g_filter_mac_acl=Reject\r\n80211g_filter_mac_add1=00AABB000001\r\n80211g_filter_mac_add3=00AABB000003\r\n");
    ASSERT_EQ(Plugin().setConfigFile("127.1.0.1", QFile::encodeName(path).constData(), kPlugConfigSecurity), 0);
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.2"))), QStringLiteral("2"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.2.1"))), QStringLiteral("00AABB000001"));
    // The third slot of radio 2 is still empty, which shows that the address after the gap was
    // neither written there nor moved up.
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.2.3"))), QStringLiteral("000000000000"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.1"))), QStringLiteral("3")) << "radio 1 untouched";
}

TEST_F(Trv4610Device, ConfigFileFailuresLeaveNoFileAndReportTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("silent.dcf"));
    sim->Down(Ip(0));
    // The device is silent from the start, so the read fails, and the next check makes sure that
    // no empty or partial file stays behind.
    EXPECT_EQ(CodeOf([&] { Plugin().getConfigFile("127.1.0.1", QFile::encodeName(path).constData(), kPlugConfigSystem); }),
              -405);
    EXPECT_FALSE(QFile::exists(path));
    // The path does not exist, since the read above left nothing there. The second device is used
    // because the first is still down.
    EXPECT_EQ(CodeOf([&] { Plugin().setConfigFile("127.1.0.2", QFile::encodeName(path).constData(), 0); }), -10001);
    // The folder "none" does not exist, so the file cannot be created, and this has a code of its
    // own.
    EXPECT_EQ(CodeOf([&] { Plugin().getConfigFile("127.1.0.2", QFile::encodeName(dir.filePath(QStringLiteral("none/x.dcf"))).constData(), 0); }),
              -10000);
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.2", QFile::encodeName(path).constData(), 0), 0);
    EXPECT_EQ(QFileInfo(path).size(), 0) << "a mask of 0 writes an empty file";
}

// Information reads ------------------------------------------------------

TEST_F(Trv4610Device, ClientTablesOfTwoDevicesComeApart)
{
    Results results;
    // The second walk starts before the first has delivered, and both fill the same Results
    // object, so rows mixed between the devices would show in the counts.
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, "ignored", &results), 0);
    ASSERT_EQ(Plugin().getClients("127.1.0.2", &ClientCallback, "ignored", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 2));
    for (const Result &r : std::as_const(results.received)) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.model, QStringLiteral("TRV-9150"));
        // The text passed in is not handed back by this read, unlike the one of getBasicConfig.
        EXPECT_TRUE(r.textNull);
        ASSERT_EQ(r.count, 3) << r.agent.toStdString();
        EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("802.11a"), QStringLiteral("00115A000001"),
                                          QStringLiteral("OpenSystem"), QStringLiteral("-45"), QStringLiteral("Off"),
                                          QStringLiteral("1")}));
        EXPECT_EQ(r.rows[1][0], QStringLiteral("802.11g"));
        EXPECT_EQ(r.rows[1][2], QStringLiteral("WPA2-Personal"));
        EXPECT_EQ(r.rows[1][4], QStringLiteral("On"));
        EXPECT_EQ(r.rows[2][2], QStringLiteral("SharedKey"));
    }
    QStringList agents = {results.received[0].agent, results.received[1].agent};
    // Either device may finish first, so the names are sorted before they are compared.
    agents.sort();
    EXPECT_EQ(agents, (QStringList{QStringLiteral("127.1.0.1"), QStringLiteral("127.1.0.2")}));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.4.1.1.2.2"))), QStringLiteral("1")) << "refresh written";
}

TEST_F(Trv4610Device, ADeviceWithoutStationsGivesNoRows)
{
    // Overwrites the MAC of each of the device's three station rows. A row with an all-zero MAC
    // counts as unused and must not be delivered.
    for (const char *row : {"1.1", "2.1", "2.2"})
        ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.4.2.1.3.%1").arg(QLatin1String(row))), u'x',
                                  QStringLiteral("000000000000")));
    Results results;
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    // An empty table still calls back once, so the caller learns that the read has ended.
    EXPECT_EQ(results.received[0].count, 0);
    EXPECT_EQ(results.received[0].agent, QStringLiteral("127.1.0.1"));
}

TEST_F(Trv4610Device, AWalkThatBreaksOffDeliversNothingAndLeavesNothingForTheNext)
{
    // The device goes silent after the refresh and the first row: that walk
    // ends without a callback, and the next walk delivers its own three rows.
    Results results;
    bool broken = false;
    // Tries of 0.2 s: the broken walk has long run out when the device is back.
    SetSnmp(Ip(0), 20);
    // The walk may be over before the device can be silenced. Such an attempt proves nothing and
    // is repeated, up to five times.
    for (int attempt = 0; attempt < 5 && !broken; ++attempt) {
        results.received.clear();
        const quint64 before = sim->Counters(Ip(0)).value(QStringLiteral("snmp-requests"));
        ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
        // Two requests are the refresh and the first row. The second condition ends the loop if
        // the whole walk was quicker than this poll.
        while (sim->Counters(Ip(0)).value(QStringLiteral("snmp-requests")) < before + 2
               && results.received.isEmpty()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        sim->Down(Ip(0));
        // Settled at the moment of silence: with no result so far the walk was caught halfway, and
        // a result that still comes later is an error.
        broken = results.received.isEmpty();
        // The next row's request runs out (0.2 s, one retry) within a
        // fraction of this span; a callback of the broken walk could only
        // come before its end.
        awtest::PumpForAbsenceCheck(2500);
        sim->Up(Ip(0));
        if (broken) {
            EXPECT_TRUE(results.received.isEmpty()) << "a broken walk calls nobody";
        }
    }
    ASSERT_TRUE(broken) << "the walk could not be interrupted";
    // Back to the usual time-out, so that the last walk is not cut short by tries of 0.2 seconds.
    SetSnmp(Ip(0));
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    EXPECT_EQ(results.received[0].count, 3);
}

// Two reads of one device at once: each walk keeps its own rows, and
// its result goes to the callback of its own call. The second caller's
// callbacks mark what they receive, so a result handed to the wrong caller
// shows.
constexpr int kOtherCaller = 1000;

// ClientCallback appends the result first; only then is there a last element to mark. The mark
// overwrites the command, which is what the tests look at to tell the callers apart.
void OtherCallerClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    ClientCallback(header, count, rows, user);
    static_cast<Results *>(user)->received.last().command = kOtherCaller;
}

// The same mark for reads that answer through the command callback, whose signature has the
// command in front.
void OtherCallerCommandCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows,
                                void *user)
{
    CommandCallback(command, header, count, rows, user);
    static_cast<Results *>(user)->received.last().command = kOtherCaller;
}

// The client read and the rogue survey through the exports, started for the
// first or the second caller.
struct WalkKind
{
    const char *name;
    // Starts the walk and returns without waiting. The results object goes along as the user
    // pointer and must outlive the walk.
    std::function<void(const char *agent, Results *results, bool otherCaller)> start;
    int command;             // what the first caller's results carry
    QString firstRow;        // the first column's first row: what a walk's first request reads
    QStringList rowNames;    // the column that names a row, of every row the device has
    // The column of a delivered row that holds the names above: 1 for the client table, 2 for the
    // survey.
    int nameColumn;
};

// Lets both concurrency tests run the same steps on two exports with different signatures. Client
// results expect -1 as their command, because that callback carries none.
QList<WalkKind> WalkKinds()
{
    return {
        {"client walk",
         [](const char *agent, Results *results, bool other) {
             // The two callers differ in the callback they register, so the mark in the result
             // shows whose callback was really used.
             ASSERT_EQ(Plugin().getClients(agent, other ? &OtherCallerClientCallback : &ClientCallback, nullptr,
                                           results),
                       0);
         },
         -1, Trv(QStringLiteral("2.1.3.3.4.2.1.3.1.1")), {QStringLiteral("00115A000001"), QStringLiteral("00115A000002"), QStringLiteral("00115A000003")}, 1},
        {"rogue survey",
         [](const char *agent, Results *results, bool other) {
             ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, agent, nullptr, results,
                                       other ? &OtherCallerCommandCallback : &CommandCallback),
                       0);
         },
         kPlugCmdRogueSurvey, Trv(QStringLiteral("3.4.4.4.1.2.1")), {QStringLiteral("00AA11BB22CC"), QStringLiteral("00DD33EE44FF")}, 2},
    };
}

// A row that is too short gives an empty name here instead of an access past its end, and the
// comparison then fails with readable output.
QStringList NamesOf(const Result &result, int column)
{
    QStringList names;
    for (const QStringList &row : result.rows)
        names << row.value(column);
    return names;
}

TEST_F(Trv4610Device, TwoReadsOfOneDeviceAtOnceEachDeliverTheDevicesRowsToTheirOwnCaller)
{
    for (const WalkKind &kind : WalkKinds()) {
        SCOPED_TRACE(kind.name);
        Results first;
        Results second;
        Results otherDevice;
        // All three walks are started before any events are pumped, so they overlap: two on one
        // device, and one on the other with the same tables.
        kind.start("127.1.0.1", &first, false);
        kind.start("127.1.0.1", &second, true);
        kind.start("127.1.0.2", &otherDevice, false);
        ASSERT_TRUE(WaitFor([&] {
            return !first.received.isEmpty() && !second.received.isEmpty() && !otherDevice.received.isEmpty();
        }));
        // One result per caller. Two in one place and none in the other would mean that a walk
        // answered through the wrong callback.
        ASSERT_EQ(first.received.size(), 1);
        ASSERT_EQ(second.received.size(), 1);
        EXPECT_EQ(first.received[0].command, kind.command);
        EXPECT_EQ(second.received[0].command, kOtherCaller) << "the second caller's callback";
        for (const Result *r : {&first.received[0], &second.received[0], &otherDevice.received[0]}) {
            EXPECT_EQ(r->status, 0);
            // Rows shared between walks would raise or lower this count; the names in the next
            // check also catch duplicates and a wrong order.
            EXPECT_EQ(r->count, int(kind.rowNames.size()));
            EXPECT_EQ(NamesOf(*r, kind.nameColumn), kind.rowNames);
        }
        EXPECT_EQ(first.received[0].agent, QStringLiteral("127.1.0.1"));
        EXPECT_EQ(second.received[0].agent, QStringLiteral("127.1.0.1"));
        EXPECT_EQ(otherDevice.received[0].agent, QStringLiteral("127.1.0.2"));
    }
}

TEST_F(Trv4610Device, AReadThatBreaksOffBesideAWholeOneTakesOnlyItsOwnRowsWithIt)
{
    // Each walk keeps the community it started with. The whole walk reads
    // with the write community, which the device takes for reads too; the
    // other reads with the read community, which the device stops taking
    // once both walks have their first row: that walk breaks off after one
    // row. Slow replies keep both walks under way meanwhile.
    const auto aim = [&](const char *readCommunity) {
        // Replaces the parameters kept for this device address. The time-out of 100 is one second,
        // well above the reply delay of 0.4 seconds used below, so slow replies do not run out.
        Plugin().setSnmpParameter(NetworkAddress(Ip(0)), readCommunity, "private", sim->SnmpPort(), 100);
    };
    for (const WalkKind &kind : WalkKinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind starts from the same state, and the cleared read record keeps the first rows
        // of the previous kind from being counted.
        ASSERT_TRUE(sim->Configure(Ip(0), {QStringLiteral("read-community=public")}));
        ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 400));
        ASSERT_TRUE(sim->ClearGets(Ip(0)));
        Results whole;
        Results broken;
        // The community is set right before each start because a walk takes what is set at that
        // moment. Swapping these lines would make the wrong walk break off.
        aim("private");
        kind.start("127.1.0.1", &whole, false);
        aim("public");
        kind.start("127.1.0.1", &broken, true);
        // The first row of each walk has been read.
        const auto firstRows = [&] {
            // Counts different request numbers that read the first row. Two of them mean that both
            // walks have got that far, where counting reads could take one walk for two.
            QSet<int> requests;
            for (const apsim::ObjectReadRecord &read : sim->Gets(Ip(0)))
                if (read.oid == kind.firstRow)
                    requests.insert(read.request);
            return requests.size();
        };
        ASSERT_TRUE(WaitFor([&] { return firstRows() >= 2; }));
        // Taken before the community changes, so the refusals counted later belong to the walk
        // being broken.
        const quint64 refusedBefore = sim->Counters().value(QStringLiteral("snmp-bad-community"));
        // From here on "public" is refused, while "private" still works for reads, so one walk
        // goes on and the other does not.
        ASSERT_TRUE(sim->Configure(Ip(0), {QStringLiteral("read-community=nobody")}));

        ASSERT_TRUE(WaitForResults(whole, 1));
        EXPECT_EQ(whole.received[0].count, int(kind.rowNames.size()));
        EXPECT_EQ(NamesOf(whole.received[0], kind.nameColumn), kind.rowNames);
        // The broken walk's next row is asked for twice (one retry) in vain.
        ASSERT_TRUE(WaitFor([&] {
            return sim->Counters().value(QStringLiteral("snmp-bad-community")) >= refusedBefore + 2;
        }));
        // A read of a silent device started now ends after the broken walk
        // has given up (the same time-out and retry): a survey whose start
        // goes unanswered says so with an empty result.
        ASSERT_TRUE(sim->Down(Ip(1)));
        Results marker;
        ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.2", nullptr, &marker, &CommandCallback), 0);
        ASSERT_TRUE(WaitForResults(marker, 1));
        EXPECT_EQ(marker.received[0].count, 0);
        // Checked only after the marker has come back, because until then the broken walk could
        // still have been waiting for its last try.
        EXPECT_TRUE(broken.received.isEmpty()) << "a walk that breaks off delivers nothing";
        EXPECT_EQ(whole.received.size(), 1);

        // Nothing of the broken walk is left for the next.
        ASSERT_TRUE(sim->Up(Ip(1)));
        // Delay and community are restored, so that the next walk can fail only through something
        // the broken one left behind.
        ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 0));
        ASSERT_TRUE(sim->Configure(Ip(0), {QStringLiteral("read-community=public")}));
        Results next;
        kind.start("127.1.0.1", &next, false);
        ASSERT_TRUE(WaitForResults(next, 1));
        EXPECT_EQ(NamesOf(next.received[0], kind.nameColumn), kind.rowNames);
        // Looked at once more, since a late result of the broken walk could have been delivered
        // while the next one ran.
        EXPECT_TRUE(broken.received.isEmpty());
    }
}

TEST_F(Trv4610Device, TrafficAndErrorCountersOfBothRadios)
{
    Results traffic;
    Results errors;
    // The two counter reads go to different devices and into separate Results objects, so neither
    // can pass with the other's numbers.
    ASSERT_EQ(Plugin().getTraffic("127.1.0.1", &CounterCallback, 0, &traffic), 0);
    ASSERT_EQ(Plugin().getWepErr("127.1.0.2", &CounterCallback, 0, &errors), 0);
    ASSERT_TRUE(WaitForResults(traffic, 1));
    ASSERT_TRUE(WaitForResults(errors, 1));
    const Result &t = traffic.received[0];
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.agent, QStringLiteral("127.1.0.1"));
    EXPECT_EQ(t.rows[0].mid(0, 3), (QStringList{QStringLiteral("802.11a"), QString(), QStringLiteral("127.1.0.1")}));
    // The fourth column has no fixed value to compare, so it must merely be filled; the columns
    // before and after it are compared exactly.
    EXPECT_FALSE(t.rows[0][3].isEmpty());
    EXPECT_EQ(t.rows[0].mid(4), (QStringList{QStringLiteral("120345"), QStringLiteral("97"), QStringLiteral("3")}));
    EXPECT_EQ(t.rows[1][0], QStringLiteral("802.11g"));
    EXPECT_EQ(t.rows[1].mid(4), (QStringList{QStringLiteral("884120"), QStringLiteral("92"), QStringLiteral("8")}));
    const Result &e = errors.received[0];
    ASSERT_EQ(e.count, 2);
    EXPECT_EQ(e.rows[0].mid(4), (QStringList{QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("1")}));
    EXPECT_EQ(e.rows[1].mid(4), (QStringList{QStringLiteral("57"), QStringLiteral("9"), QStringLiteral("3")}));

    // A silent device calls nobody.
    sim->Down(Ip(0));
    ASSERT_EQ(Plugin().getTraffic("127.1.0.1", &CounterCallback, 0, &traffic), 0);
    // The read's tries (a second, and one retry) run out within this span;
    // a callback could only come before.
    awtest::PumpForAbsenceCheck(2500);
    // The same Results object still holds the one result from above, so a size of 1 means that
    // nothing was added.
    EXPECT_EQ(traffic.received.size(), 1);
}

TEST_F(Trv4610Device, BasicConfigurationOfBothRadiosCarriesTheCallersText)
{
    Results results;
    ASSERT_EQ(Plugin().getBasicConfig("127.1.0.2", &BasicCallback, "024E56000002", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &r = results.received[0];
    // The caller's text comes back with the result, which lets a host match an answer to its
    // request.
    EXPECT_EQ(r.text, QStringLiteral("024E56000002"));
    EXPECT_EQ(r.agent, QStringLiteral("127.1.0.2"));
    EXPECT_EQ(r.model, QStringLiteral("TRV-9150"));
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("802.11a"), QStringLiteral("1"), QStringLiteral("Open System"),
                                      QStringLiteral("1"), QStringLiteral("Access Point"), QStringLiteral("Norvale-A"),
                                      QStringLiteral("36")}));
    // This read names the second radio 802.11b/g, while the client table and the counters call it
    // 802.11g.
    EXPECT_EQ(r.rows[1], (QStringList{QStringLiteral("802.11b/g"), QStringLiteral("6"), QStringLiteral("WPA2-Personal"),
                                      QStringLiteral("1"), QStringLiteral("Access Point"), QStringLiteral("Norvale-G"),
                                      QStringLiteral("6")}));

    // A read that cannot start answers at once, without rows.
    results.received.clear();
    // An agent that cannot be resolved does not make the call fail: it returns 0 and has already
    // called back, which is why the size is checked without pumping events.
    ASSERT_EQ(Plugin().getBasicConfig("no such host.invalid", &BasicCallback, "MAC", &results), 0);
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received[0].count, 0);
    EXPECT_EQ(results.received[0].text, QStringLiteral("MAC"));
}

TEST_F(Trv4610Device, RogueSurveyListsTheStationsFound)
{
    Results results;
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.1", nullptr, &results, &CommandCallback), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &r = results.received[0];
    // The callback passes on the command's number, and the survey's is 0.
    EXPECT_EQ(r.command, 0);
    EXPECT_EQ(r.model, QStringLiteral("TRV-9150"));
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("00AA11BB22CC"),
                                      QStringLiteral("WPA2-Personal"), QStringLiteral("802.11g"),
                                      QStringLiteral("CoffeeShop"), QStringLiteral("-58")}));
    EXPECT_EQ(r.rows[1][3], QStringLiteral("OFF"));
    EXPECT_EQ(r.rows[1][4], QStringLiteral("802.11a"));
    // The survey is started by a write, so this shows that the device was told to look and did not
    // just have its table read.
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("3.4.4.1.0"))), QStringLiteral("1"));

    // A survey whose start times out answers once, without rows.
    results.received.clear();
    sim->Down(Ip(1));
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.2", nullptr, &results, &CommandCallback), 0);
    ASSERT_TRUE(WaitForResults(results, 1, 6000));
    awtest::PumpForAbsenceCheck(300);   // and only once
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received[0].count, 0);
    EXPECT_EQ(results.received[0].agent, QStringLiteral("127.1.0.2"));
    // A message sets this failure apart from a survey that found no stations, which would have no
    // rows either.
    EXPECT_FALSE(results.received[0].message.isEmpty());
}

TEST_F(Trv4610Device, KickOffDisconnectsTheNamedStation)
{
    // The stations are handed over through the user pointer as an array of strings that ends with
    // a null pointer.
    const char *station[] = {"00115A000002", nullptr};
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdDisconnectStation, "127.1.0.1", nullptr, station, nullptr), 0);
    // Checked right after the call, without waiting: the command has no callback and has written
    // the MAC and then the object that triggers the disconnect by the time it returns.
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.4.3.1.0"))), QStringLiteral("00115A000002"));
    EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.4.3.2.0"))), QStringLiteral("1"));
    sim->Down(Ip(0));
    // With the device silent the same command throws, since there is no callback through which it
    // could report the failure.
    EXPECT_EQ(CodeOf([&] { Plugin().cmdApi(kPlugCmdDisconnectStation, "127.1.0.1", nullptr, station, nullptr); }), -405);
}

} // namespace
} // namespace trvtest
