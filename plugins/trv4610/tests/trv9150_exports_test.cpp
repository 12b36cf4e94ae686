// The TRV-9150 build (the family's library under the earlier revision's
// record) as a bare host loads it, and beside the TRV-4610 build in the main
// program's plug-in folder, against simulated devices of the family.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "common/nv_exception.h"
#include "platform/profile.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <dlfcn.h>

namespace trvtest {

// What this program's build is: the support file asks these.
QString PluginPath()
{
    return QStringLiteral(AW_DIST_DIR "/plugins/trv9150.plx");
}

QString AbsentExports()
{
    // Bind() accepts null for these two names only, so a test must not call systemCmd or cmdApi in
    // this program.
    return QStringLiteral("PlugSystemCmd PlugCmdAPI");
}

bool QueueWritesFirmwareColumn()
{
    return false;
}

bool QueueKeepsItsStartSettings()
{
    return true;
}

// The devices report "TRV-9150" under the family's subtree; the model data
// is the TRV-4610's.
QString SimModel()
{
    return QStringLiteral("TRV-4610");
}

QString MibRoot()
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25");
}

namespace {

QString LaterRevisionPath()
{
    // The other build, which the loader tests install beside this one.
    return QStringLiteral(AW_DIST_DIR "/plugins/trv4610.plx");
}

int32_t WordAt(const std::vector<unsigned char> &block, int offset)
{
    // Copying the bytes avoids reading an int32_t through a pointer into a byte array. The offset
    // is not checked: offset + 4 must lie within the block.
    int32_t value;
    std::memcpy(&value, &block[offset], sizeof value);
    return value;
}

void PutWord(std::vector<unsigned char> &block, int offset, int32_t value)
{
    std::memcpy(&block[offset], &value, sizeof value);
}

TEST(Trv9150Module, FillsItsCapabilitiesAndLeavesTheFlagsAsTheHostHadThem)
{
    const PluginApi &plugin = Plugin();
    ASSERT_NE(plugin.getModuleCaps, nullptr);
    // Two fillings are needed to show that the flags are left alone: with 0 only, a plug-in that
    // writes 0 there would pass as well.
    for (const int32_t filled : {0, 0x5A5A5A5A}) {
        SCOPED_TRACE(filled);
        // The 64 zero bytes after the record are a guard area; the last loop finds any write past
        // its end.
        std::vector<unsigned char> block(sizeof(PlugModuleCaps) + 64, 0);
        // The record starts with four texts of 256 bytes, which end at 1024. Four words follow at
        // 1024, 1028, 1032 and 1036, and the last two are the flags under test.
        PutWord(block, 1032, filled);
        PutWord(block, 1036, filled);
        ASSERT_EQ(plugin.getModuleCaps(reinterpret_cast<PlugModuleCaps *>(block.data())), 1);
        const auto text = [&](int offset) {
            return QString::fromLatin1(reinterpret_cast<const char *>(&block[offset]));
        };
        EXPECT_EQ(text(0), QStringLiteral("TRV-9150"));
        EXPECT_EQ(text(256), QStringLiteral("Airwarden Module v1.00r11 (2007-4-25)"));
        EXPECT_EQ(text(512), QStringLiteral("11a,11b/g"));
        EXPECT_EQ(text(768), QStringLiteral("1.3.6.1.4.1.38517.10.37.25"));
        EXPECT_EQ(WordAt(block, 1024), 1);
        EXPECT_EQ(WordAt(block, 1028), 0);
        // The first two words are written by the plug-in, while these two must still hold what was
        // put there before the call.
        EXPECT_EQ(WordAt(block, 1032), filled);
        EXPECT_EQ(WordAt(block, 1036), filled);
        // Each text must leave the rest of its field zero. "TRV-9150" has 8 characters, so bytes 8
        // to 255 are checked for the first field.
        for (const int offset : {0, 256, 512, 768}) {
            for (int i = offset + int(text(offset).size()); i < offset + 256; ++i)
                ASSERT_EQ(block[i], 0) << "byte " << i;
        }
        for (size_t i = sizeof(PlugModuleCaps); i < block.size(); ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i << " past the record";
    }
}

TEST(Trv9150Module, ExportsSixteenNamesWithoutTheSystemAndCommandEntries)
{
    ASSERT_NE(Plugin().module, nullptr);
    QStringList expected = ExportNames();
    expected.removeAll(QStringLiteral("PlugSystemCmd"));
    expected.removeAll(QStringLiteral("PlugCmdAPI"));
    // 18 names less 2 gives 16. The count also proves that both names were in the list, as
    // removeAll() is silent about a name it does not find.
    ASSERT_EQ(expected.size(), 16);
    // Compared as sets, so the order does not matter, but an extra export fails the test just as a
    // lacking one does.
    EXPECT_EQ(shelltest::DynamicSymbols(PluginPath()), QSet<QString>(expected.cbegin(), expected.cend()));
    EXPECT_EQ(dlsym(Plugin().module, kPlugSystemCmdName), nullptr);
    EXPECT_EQ(dlsym(Plugin().module, kPlugCmdAPIName), nullptr);
    // One empty body may serve both; each answers 0 and changes nothing.
    EXPECT_EQ(Plugin().setAsIndividual(), 0);
    EXPECT_EQ(Plugin().setAsMultiple(), 0);
}

class Trv9150Device : public DeviceTest
{
protected:
    Trv9150Device() : DeviceTest(1) {}
};

// The host calls with five arguments; the first four are kept, and the
// fifth, a time-out far shorter than the device's answer, is not read.
TEST_F(Trv9150Device, SnmpParametersKeepFourArgumentsAndIgnoreTheTimeOut)
{
    // The delay is in milliseconds and the host's time-out in hundredths of a second. A time-out
    // of 1 is 10 ms, so the first round could not succeed against a 300 ms answer if the value
    // were used.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 300));
    for (const int hostTimeout : {1, 100000}) {
        SCOPED_TRACE(hostTimeout);
        ASSERT_EQ(Plugin().setSnmpParameter(NetworkAddress(Ip(0)), "public", "private", sim->SnmpPort(),
                                            hostTimeout),
                  0);
        char firmware[kPlugFirmwareBufferSize] = {};
        char mac[kPlugMacBufferSize] = {};
        uint32_t mask = 0;
        ASSERT_EQ(Plugin().getSystemInfo("127.1.0.1", firmware, mac, &mask), 0);
        EXPECT_STREQ(mac, "024E56000001");
    }
    // The port is the host's: another port reaches no device.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 0));
    // The answer delay is off again, so the wrong port is the one reason left for a failure. The
    // plug-in keeps this port until the next SetUp() gives it a new one.
    Plugin().setSnmpParameter(NetworkAddress(Ip(0)), "public", "private", sim->SnmpPort() + 1, 100);
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    // A device that does not answer is reported by an exception and not by the return value; the
    // slow security set further down ends in the same code.
    EXPECT_EQ(ThrownCode([&] { Plugin().getSystemInfo("127.1.0.1", firmware, mac, &mask); }), -405);
}

// Configuration files -----------------------------------------------------

const QString kWireless = QStringLiteral("2.1.3.3.1.1.1.");
// These prefixes are relative to the model's root and end in a dot. A column and the radio's index
// follow: the wireless prefix with "2.1" is the SSID of the 80211a_ keys, with "2.2" that of the
// 80211g_ keys.
const QString kSecurity = QStringLiteral("2.1.3.3.2.1.1.");
const QString kMacLists = QStringLiteral("2.1.3.3.2.3.");
const QString kSystemUser = QStringLiteral("4.1.1.1.3.1");

class Trv9150ConfigFile : public DeviceTest
{
protected:
    Trv9150ConfigFile() : DeviceTest(1) {}

    // Writes the file and hands it to the reader; the code it throws (0: none).
    int Apply(const QByteArray &content, int groups)
    {
        const QString path = awtest::WriteFile(dir, QStringLiteral("case.dcf"), content);
        // Both records are emptied before the call, so SetObjects() and ReadChannelLists() show
        // only what this one file caused. Read them before the next Apply().
        EXPECT_TRUE(sim->ClearSets(Ip(0)));
        EXPECT_TRUE(sim->ClearGets(Ip(0)));
        return ThrownCode([&] { Plugin().setConfigFile("127.1.0.1", QFile::encodeName(path).constData(), groups); });
    }
    // The objects set, relative to the model's root, with the set request
    // that carried each.
    QHash<QString, int> SetObjects()
    {
        // An object set twice keeps the request of its last set, because insert() replaces the
        // entry.
        QHash<QString, int> objects;
        const QString root = Trv(QString());
        // An object outside the root keeps its full name, so a stray set still shows up in the
        // result and is not lost.
        for (const apsim::SetRecord &set : sim->Sets(Ip(0)))
            objects.insert(set.oid.startsWith(root) ? set.oid.mid(root.size()) : set.oid, set.request);
        return objects;
    }
    bool ReadChannelLists()
    {
        // Column 5 of the wireless table holds the channel lists. One read below it is enough to
        // show that the reader consulted the device about a channel.
        for (const apsim::ObjectReadRecord &read : sim->Gets(Ip(0))) {
            if (read.oid.startsWith(Trv(kWireless + QStringLiteral("5."))))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
};

// A file holds UTF-8 text: an 8-bit SSID is named, and no file is written.
TEST_F(Trv9150ConfigFile, AnEightBitDeviceTextIsRefusedAndNoFileWritten)
{
    // This is the object that 80211a_ssid stands for, which is why the refusal is expected to name
    // that key.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u'x',
                              QLatin1String(shelltest::kEightBitSsidHex)));
    shelltest::ExpectExportRefusesEightBitText(QStringLiteral("80211a_ssid"), [&](const QByteArray &path) {
        Plugin().getConfigFile("127.1.0.1", path.constData(),
                               kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity);
    });
}

TEST_F(Trv9150ConfigFile, KeysOfBothRadiosWithoutTheAutomaticScanOrTheMacLists)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        int groups;
        int code;
        QStringList set;        // objects set, all in one request
        QStringList notSet;     // prefixes of objects never set
        bool channelListsRead;
    };
    // Two kinds of failure are told apart. With -10002 the Auto channel is not set, yet the other
    // keys of the group are sent: the file with Auto and dtim 4 still sets column 19. With -10001
    // the whole file is refused, and the empty prefix in notSet, which every object name starts
    // with, demands that nothing at all was set.
    const QList<Case> cases = {
        {"both prefixes in one set", "80211a_ssid=LabA\r\n80211g_ssid=LabG\r\n80211g_dtim=3\r\n", kPlugConfigWireless, 0,
         {kWireless + "2.1", kWireless + "2.2", kWireless + "19.2"}, {kWireless + "25."}, false},
        {"a listed channel, no scan object", "80211a_channel=44\r\n", kPlugConfigWireless, 0,
         {kWireless + "4.1"}, {kWireless + "25."}, true},
        {"Auto on the first band", "80211a_channel=Auto\r\n80211a_dtim=4\r\n", kPlugConfigWireless, -10002,
         {kWireless + "19.1"}, {kWireless + "25.", kWireless + "4."}, true},
        {"Auto on the second band", "80211g_channel=Auto\r\n80211g_ssid=G\r\n", kPlugConfigWireless, -10002,
         {kWireless + "2.2"}, {kWireless + "25.", kWireless + "4."}, true},
        {"MAC list keys set nothing", "80211g_filter_mac_acl=Reject\r\n80211g_filter_mac_add1=00AABB000001\r\n"
         "80211a_wep_status=Enable\r\n", kPlugConfigSecurity, 0, {kSecurity + "3.1"}, {kMacLists}, false},
        {"a malformed MAC still refuses the file", "80211g_filter_mac_add1=00AABB00000Z\r\n80211a_wep_status=Enable\r\n",
         kPlugConfigSecurity, -10001, {}, {QString()}, false},
        {"a key given twice refuses the file", "80211a_ssid=A\r\n80211a_ssid=B\r\n", kPlugConfigWireless, -10001,
         {}, {QString()}, false},
        {"a last line without its end is damaged", "username=op\r\n80211a_ssid=A", kPlugConfigSystem | kPlugConfigWireless,
         -10001, {}, {QString()}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Apply(c.file, c.groups), c.code);
        const QHash<QString, int> set = SetObjects();
        QSet<int> requests;
        for (const QString &object : c.set) {
            EXPECT_TRUE(set.contains(object)) << object.toStdString();
            // For an object that was not set, value() gives 0, but the check above has already
            // failed by then.
            requests.insert(set.value(object));
        }
        // At most one and not exactly one, since the refused files expect no objects and so
        // collect no request.
        EXPECT_LE(requests.size(), 1) << "one set for the group";
        for (auto it = set.cbegin(); it != set.cend(); ++it) {
            for (const QString &prefix : c.notSet)
                EXPECT_FALSE(it.key().startsWith(prefix)) << it.key().toStdString();
        }
        EXPECT_EQ(ReadChannelLists(), c.channelListsRead);
    }
}

TEST_F(Trv9150ConfigFile, EachGroupOfTheMaskAndNoOther)
{
    // The file has one key for each group, so one object per group tells whether it was sent: the
    // user name, the second radio's SSID and the first radio's passphrase.
    const QByteArray file = "username=operator\r\n80211g_ssid=Lab\r\n80211a_passphrase=a long phrase\r\n";
    for (int groups = 0; groups <= 7; ++groups) {
        SCOPED_TRACE(groups);
        // A group outside the mask is no error: even with mask 0, where nothing is sent, the call
        // succeeds.
        EXPECT_EQ(Apply(file, groups), 0);
        const QHash<QString, int> set = SetObjects();
        EXPECT_EQ(set.contains(kSystemUser), bool(groups & kPlugConfigSystem));
        EXPECT_EQ(set.contains(kWireless + "2.2"), bool(groups & kPlugConfigWireless));
        EXPECT_EQ(set.contains(kSecurity + "5.1"), bool(groups & kPlugConfigSecurity));
        // No channel key is in the file, so the reader has no cause to fetch the lists.
        EXPECT_FALSE(ReadChannelLists());
    }
}

// The TRV-9150's files take only what its pages would, for either radio:
// a refused value names its line and key and the device gets nothing.
TEST_F(Trv9150ConfigFile, ValuesThePagesRefuseRefuseTheFileAndSendNothing)
{
    for (const char *prefix : {"80211a_", "80211g_"}) {
        SCOPED_TRACE(prefix);
        QList<shelltest::ConfigValueCase> refusals;
        // The shared table holds accepted values too; only the refused ones belong in this test.
        for (const shelltest::ConfigValueCase &c :
             shelltest::PageLimitCases(QLatin1String(prefix), true, 18000)) {
            if (c.refused)
                refusals << c;
        }
        shelltest::CheckConfigValueCases(
            refusals,
            [this](const QString &path) {
                // All three groups are asked for, so a value cannot escape the check because its
                // group was left out of the mask.
                return shelltest::FailureOf([&] {
                    Plugin().setConfigFile("127.1.0.1", QFile::encodeName(path).constData(),
                                           kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity);
                });
            },
            [this] { return sim->Sets(Ip(0)).size(); }, dir.path());
    }
}

// What the reader takes reaches the device, comes back in its file as it
// was given, and that file is taken again.
TEST_F(Trv9150ConfigFile, WhatTheReaderTakesComesBackAndIsTakenAgain)
{
    RunConfigRoundTrip(0, {QStringLiteral("80211a_"), QStringLiteral("80211g_")}, 9150);
}

// The security set waits 3 s a try (two tries) whatever the host gave; the
// other groups keep the session's 1 s. A device slower than both tries
// fails it.
TEST_F(Trv9150ConfigFile, TheSecuritySetWaitsThreeSecondsATry)
{
    // 10 hundredths are 100 ms, far below the delays used here, so a set that succeeds shows that
    // the host's value does not govern it.
    SetSnmp(Ip(0), 10);
    // 2.5 s lies between the two limits: within the 3 s of a security try, beyond the 1 s of the
    // other groups.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 2500));
    EXPECT_EQ(Apply("80211a_wep_status=Enable\r\n", kPlugConfigSecurity), 0);
    EXPECT_NE(Apply("80211a_ssid=Slow\r\n", kPlugConfigWireless), 0) << "the wireless set keeps 1 s";
    // Two tries of 3 s end after 6 s, so an answer after 6.5 s misses both.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 6500));
    EXPECT_EQ(Apply("80211a_wep_status=Disable\r\n", kPlugConfigSecurity), -405);
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 0));
}

// The main program's loader over a folder holding copies of the builds,
// made in the order given (the order a file system may list them in).
class Trv9150Loader : public ::testing::Test
{
protected:
    void Install(const QStringList &sources)
    {
        // QFile::copy() does not overwrite, so the folder must not already hold a file of the same
        // name. A failed assertion leaves only this helper; the test itself goes on.
        for (const QString &source : sources)
            ASSERT_TRUE(QFile::copy(source, folder.FilePath(QFileInfo(source).fileName()))) << source.toStdString();
    }

    void Load()
    {
        AppOptions options;
        options.publicString = QStringLiteral("public");
        options.privateString = QStringLiteral("private");
        CPluginRegistry::Reporter reporter;
        // The callbacks append to the fixture's lists, so a test that loads more than once has to
        // clear them in between.
        reporter.loadFailed = [this](const QString &file) { failed << file; };
        reporter.log = [this](const QString &line) { logLines << line; };
        reporter.missingExports = [this](const QString &line) { missing << line; };
        registry.LoadPlugins(folder.Path(), options, Profile(home.FilePath(QStringLiteral("options.ini"))),
                             reporter);
    }

    static QString FileOf(const PluginRecord *record)
    {
        // No record gives an empty name, so a comparison fails with a readable message and does
        // not follow a null pointer.
        return record ? QFileInfo(record->filePath).fileName() : QString();
    }

    awtest::TempHome home;
    awtest::TempHome folder;
    // Declared after the two folders and therefore destroyed before them, so the registry never
    // outlives the files it loaded.
    CPluginRegistry registry;
    QStringList failed;
    QStringList logLines;
    QStringList missing;
};

TEST_F(Trv9150Loader, TheLaterRevisionServesTheModelWhateverTheListingOrder)
{
    // Plugin() also creates the widget application, which this fixture does not do itself.
    ASSERT_NE(Plugin().module, nullptr);
    const QList<QStringList> orders = {{PluginPath(), LaterRevisionPath()}, {LaterRevisionPath(), PluginPath()}};
    for (const QStringList &order : orders) {
        SCOPED_TRACE(QFileInfo(order.first()).fileName().toStdString() + " made first");
        // The registry lets go of the plug-ins of the previous round before their files are
        // removed and copied anew.
        registry.Unload();
        failed.clear();
        logLines.clear();
        missing.clear();
        for (const QString &name : QDir(folder.Path()).entryList(QDir::Files))
            QFile::remove(folder.FilePath(name));
        Install(order);
        Load();
        EXPECT_TRUE(failed.isEmpty());
        // Both builds stay on record; the lookups by model decide which one serves.
        ASSERT_EQ(registry.Records().size(), 2);
        const PluginRecord *serving = registry.FindLoadedForModel(QStringLiteral("TRV-9150"));
        EXPECT_EQ(FileOf(serving), QStringLiteral("trv4610.plx"));
        EXPECT_EQ(FileOf(registry.FindPlugin(QStringLiteral("TRV-9150"))), QStringLiteral("trv4610.plx"));
        ASSERT_NE(serving, nullptr);
        EXPECT_EQ(serving->moduleText, QStringLiteral("Airwarden Module v3.20r10 (2008-07-21)"));
        EXPECT_NE(serving->cmdApi, nullptr);
        // The serving module holds the first handle in both rounds, so its place does not depend
        // on which file was made first.
        EXPECT_EQ(registry.FindModuleForModel(QStringLiteral("TRV-9150")), registry.ModuleHandles().at(0));
        // "Earlier" in this message means taken before and not an older revision: the one used is
        // trv4610.plx, whose module text has the higher version.
        EXPECT_TRUE(logLines.contains(
            QStringLiteral("Plug-in trv9150.plx serves the model TRV-9150 of an earlier plug-in; the earlier one is used")))
            << logLines.join(u'\n').toStdString();
        // One line covers both lacking names of trv9150.plx, and trv4610.plx adds none of its own.
        ASSERT_EQ(missing.size(), 1);
        EXPECT_TRUE(missing.first().contains(QStringLiteral("trv9150.plx")));
        EXPECT_TRUE(missing.first().contains(QStringLiteral("PlugSystemCmd")));
        EXPECT_TRUE(missing.first().contains(QStringLiteral("PlugCmdAPI")));
    }
}

TEST_F(Trv9150Loader, AloneItServesTheModelWithoutTheTwoEntries)
{
    ASSERT_NE(Plugin().module, nullptr);
    Install({PluginPath()});
    Load();
    EXPECT_TRUE(failed.isEmpty());
    const PluginRecord *serving = registry.FindLoadedForModel(QStringLiteral("TRV-9150"));
    ASSERT_NE(serving, nullptr);
    EXPECT_EQ(serving->moduleText, QStringLiteral("Airwarden Module v1.00r11 (2007-4-25)"));
    EXPECT_EQ(serving->capability1, 1);
    EXPECT_EQ(serving->capability2, 0);
    EXPECT_EQ(serving->capability3, 0);
    // The two lacking entries are null while the others are bound: an incomplete set of exports
    // does not keep the plug-in from loading, so callers have to test these pointers.
    EXPECT_EQ(serving->cmdApi, nullptr);
    EXPECT_EQ(serving->exports.systemCmd, nullptr);
    EXPECT_NE(serving->exports.setConfigFile, nullptr);
    EXPECT_NE(serving->exports.upgradeFirmware, nullptr);
    // With a single build there is no rival for the model, so the message about an earlier plug-in
    // must not appear.
    EXPECT_FALSE(logLines.join(u'\n').contains(QStringLiteral("earlier plug-in")));
}

} // namespace
} // namespace trvtest
