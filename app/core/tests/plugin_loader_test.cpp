/*
 * Runs a plug-in registry against a temporary folder of small test libraries and checks which it
 * keeps, what it records of them and what it reports. The test plug-ins are put into the program
 * folder first, then LoadPlugins walks them with the options and the per-model profile, and the
 * reporter's callbacks gather its messages in lists. Since the settings are taken in while
 * loading, a test writes its profile values before it loads. The checks then read the records, the
 * module handles that run parallel to them, and the look-ups by model name. Two further tests
 * cover band splitting and network addresses, which need no plug-in.
 */
#include "app/core/plugin_loader.h"

#include "app/core/app_options.h"
#include "app_test_support.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Fixture with one registry over a fixed set of plug-ins. SetUp only fills the folder, and each
// test calls Load itself, so it can still write settings before that. Members are destroyed in
// reverse order, so the registry goes before the folder that holds its library files.
class PluginLoaderTest : public ::testing::Test
{
protected:
    // The leading letters of the names fix the load order, on which the tests rely when they index
    // ModuleHandles(): a_good comes first and the junk file last. A new plug-in that loads and
    // sorts before f_other would shift those indexes.
    void SetUp() override
    {
        folder.AddTestPlugins({QStringLiteral("a_good"), QStringLiteral("b_no_caps"),
                               QStringLiteral("c_duplicate"), QStringLiteral("d_unterminated"),
                               QStringLiteral("e_overrun"), QStringLiteral("f_other")});
        // A file with the plug-ins' ending that is no library at all.
        QFile junk(PluginFolder() + QStringLiteral("/z_junk.plx"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the junk file.
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a shared library\n");
    }

    QString PluginFolder() const { return folder.FilePath(QStringLiteral("plugins")); }

    // Loads the plug-in folder and appends what is reported to `failed` and `logLines`. The lists
    // are not cleared here, so a second call in one test would add to the first call's entries.
    void Load(const AppOptions &options)
    {
        CPluginRegistry::Reporter reporter;
        reporter.loadFailed = [this](const QString &file) { failed << file; };
        reporter.log = [this](const QString &line) { logLines << line; };
        // Two sources of settings go in: `options` holds the program-wide ones, while options.ini
        // in the temporary home holds one section per model. Without that file every model gets
        // the defaults.
        registry.LoadPlugins(PluginFolder(), options, Profile(home.FilePath(QStringLiteral("options.ini"))),
                             reporter);
    }

    // What the plug-in of `module` last got from PlugSetSnmpParameter.
    static QString SnmpParameters(void *module)
    {
        using Query = void (*)(char *, int);
        // The query is an export that the test plug-ins have for the tests alone, so it is looked
        // up by name and not through the record. The handle must belong to a registry that is
        // still loaded, because the address is gone with the library.
        auto query = reinterpret_cast<Query>(dlsym(module, "TestPluginSnmpParameters"));
        // Zero-filled, so the text is empty if the plug-in writes nothing.
        char buffer[256] = {};
        query(buffer, sizeof buffer);
        return QString::fromLatin1(buffer);
    }

    awtest::TempHome home;
    apptest::ProgramFolder folder;
    CPluginRegistry registry;
    QStringList failed;
    QStringList logLines;
};

} // namespace

TEST_F(PluginLoaderTest, OnlyWellFormedPluginsAreKeptInFileNameOrder)
{
    // Of the seven files three are kept. c_duplicate is among them although a_good already serves
    // TRV-TEST: a second plug-in for a model is logged, not refused.
    Load(ReadOptions(Profile(QString())));
    QStringList models;
    for (const PluginRecord &r : registry.Records())
        models << QFileInfo(r.filePath).fileName() + QLatin1Char(':') + r.model;
    EXPECT_EQ(models, (QStringList{QStringLiteral("a_good.plx:TRV-TEST"), QStringLiteral("c_duplicate.plx:TRV-TEST"),
                                   QStringLiteral("f_other.plx:TRV-OTHER")}));
    // Records and handles run in parallel, one handle per kept plug-in. A library that was opened
    // and then passed over must not leave a handle behind, or the indexes would no longer match.
    EXPECT_EQ(registry.ModuleHandles().size(), registry.Records().size());
    // Only a file that could not be loaded goes to loadFailed. The plug-ins passed over for their
    // capabilities are named in the log alone.
    EXPECT_EQ(failed, QStringList{QStringLiteral("z_junk.plx")});
    // Every plug-in passed over says why in the log.
    const QString log = logLines.join(QLatin1Char('\n'));
    for (const char *expected : {"b_no_caps.plx passed over: it does not export PlugGetModuleCaps",
                                 "d_unterminated.plx passed over: malformed capabilities record",
                                 "e_overrun.plx passed over: malformed capabilities record",
                                 "z_junk.plx not loaded", "c_duplicate.plx serves the model TRV-TEST"})
        EXPECT_TRUE(log.contains(QLatin1String(expected))) << expected << "\n" << log.toStdString();
}

// Stands outside the fixture because it needs its own plug-ins: one that loads and one whose
// library opens but whose start fails. The second must end up in loadFailed like a junk file, with
// its own reason in the log.
TEST(PluginLoaderStart, APluginThatCouldNotStartIsReportedAsNotLoaded)
{
    awtest::TempHome home;
    apptest::ProgramFolder folder;
    folder.AddTestPlugins({QStringLiteral("a_good"), QStringLiteral("g_not_started")});
    CPluginRegistry registry;
    QStringList failed;
    QStringList log;
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [&](const QString &file) { failed << file; };
    reporter.log = [&](const QString &line) { log << line; };
    registry.LoadPlugins(folder.FilePath(QStringLiteral("plugins")), ReadOptions(Profile(QString())),
                         Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    EXPECT_EQ(failed, QStringList{QStringLiteral("g_not_started.plx")});
    EXPECT_EQ(registry.Records().size(), 1);
    // The failed plug-in leaves no record, so its model is unknown to the look-ups.
    EXPECT_EQ(registry.FindPlugin(QStringLiteral("TRV-DEAD")), nullptr);
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("g_not_started.plx not loaded: it could not start")));
}

TEST_F(PluginLoaderTest, RecordsCarryTheCapabilitiesAndTheExports)
{
    Load(ReadOptions(Profile(QString())));
    // c_duplicate serves the same model, so the path is checked as well to show that the record is
    // a_good's.
    const PluginRecord *good = registry.FindPlugin(QStringLiteral("TRV-TEST"));
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->filePath.endsWith(QStringLiteral("a_good.plx")));
    EXPECT_EQ(good->moduleText, QStringLiteral("Test Module v1.0 (TRV-TEST)"));
    EXPECT_EQ(good->sysObjectId, QStringLiteral("1.3.6.1.4.1.38517.99"));
    EXPECT_EQ(good->bands, (QStringList{QStringLiteral("11a"), QStringLiteral("11b/g")}));
    EXPECT_EQ(good->bandCount, 2);
    EXPECT_EQ(good->capability1, 3);
    EXPECT_EQ(good->capability2, 21);
    // Masked before comparing, so other bits in the word do not matter to this check.
    EXPECT_EQ(good->capability3 & kPlugCapsAnswersPoll, kPlugCapsAnswersPoll);
    EXPECT_NE(good->setSnmpParameter, nullptr);
    EXPECT_NE(good->cmdApi, nullptr);
    const PluginRecord *other = registry.FindPlugin(QStringLiteral("TRV-OTHER"));
    ASSERT_NE(other, nullptr);
    // f_other lacks these two exports and is still kept. Its entries are null, so a caller has to
    // test them before the call.
    EXPECT_EQ(other->setSnmpParameter, nullptr);
    EXPECT_EQ(other->cmdApi, nullptr);
    // An empty band text gives a list with one empty string, not an empty list, which agrees with
    // what SplitBands returns for it.
    EXPECT_EQ(other->bands, QStringList{QString()});
    // Model names are matched with their case.
    EXPECT_EQ(registry.FindPlugin(QStringLiteral("trv-test")), nullptr);
}

// Each plug-in gets the deciphered communities, the agent port and the
// reply time-out in hundredths, with no device yet (address 0).
TEST_F(PluginLoaderTest, PluginsGetTheSnmpSettings)
{
    // The values must be in the profile before ReadOptions, which turns it into the options that
    // the loader passes on.
    Profile profile{QString()};
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPPort"), 1161);
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 4);
    Load(ReadOptions(profile));
    // After the address 0 come the two communities, the port 1161 and the time-out: 4 from the
    // profile arrives as 4 * 100 = 400.
    EXPECT_EQ(SnmpParameters(registry.ModuleHandles()[0]), QStringLiteral("1 0 public private 1161 400"));
}

TEST_F(PluginLoaderTest, ModelSettingsComeFromOptionsIni)
{
    // The section is named after the model, so these values reach TRV-TEST and leave TRV-OTHER at
    // its defaults.
    Profile modelFile(home.FilePath(QStringLiteral("options.ini")));
    modelFile.WriteProfileString(QStringLiteral("TRV-TEST"), QStringLiteral("ZEMPAuthentication"), QStringLiteral("MD5"));
    modelFile.WriteProfileString(QStringLiteral("TRV-TEST"), QStringLiteral("AuthMethod"), QStringLiteral("Both"));
    modelFile.WriteProfileInt(QStringLiteral("TRV-TEST"), QStringLiteral("ZempSetTimeOut"), 120);
    modelFile.WriteProfileInt(QStringLiteral("TRV-TEST"), QStringLiteral("SnmpCheckActiveTime"), 3);
    Load(ReadOptions(Profile(QString())));
    const PluginRecord *good = registry.FindPlugin(QStringLiteral("TRV-TEST"));
    ASSERT_NE(good, nullptr);
    // "MD5" switches the HMAC variant off, and "Both" becomes method 1. The two kinds of times
    // differ in scale: ZempSetTimeOut is kept as written, 120, while SnmpCheckActiveTime 3 becomes
    // 300.
    EXPECT_FALSE(good->zempHmacMd5);
    EXPECT_EQ(good->zempMethod, 1);
    EXPECT_EQ(good->zempSetTimeOut, 120);
    // These two keys are not in the section, so the defaults 500 and 5000 show that a section may
    // be partial.
    EXPECT_EQ(good->zempGetTimeOut, 500);
    EXPECT_EQ(good->zempRebootTime, 5000);
    EXPECT_EQ(good->snmpCheckActiveTime, 300);
    // A model without a section: HMAC-MD5, method 0, the profile's times.
    const PluginRecord *other = registry.FindPlugin(QStringLiteral("TRV-OTHER"));
    EXPECT_TRUE(other->zempHmacMd5);
    EXPECT_EQ(other->zempMethod, 0);
    EXPECT_EQ(other->snmpCheckActiveTime, 500);
}

// Of two plug-ins for one model the first loaded serves every look-up.
TEST_F(PluginLoaderTest, LookupsTakeTheFirstPluginOfAModel)
{
    Profile modelFile(home.FilePath(QStringLiteral("options.ini")));
    // Only the reboot time is set. The times read below are therefore 500, 7000 and 500, which
    // would show it if set, reboot and get were mixed up.
    modelFile.WriteProfileInt(QStringLiteral("TRV-TEST"), QStringLiteral("ZempRebootTime"), 7000);
    Load(ReadOptions(Profile(QString())));
    EXPECT_EQ(registry.GetPluginBandCount(QStringLiteral("TRV-TEST")), 2);
    EXPECT_EQ(registry.GetPluginBandName(QStringLiteral("TRV-TEST"), 0), QStringLiteral("11a"));
    EXPECT_EQ(registry.GetPluginBandName(QStringLiteral("TRV-TEST"), 1), QStringLiteral("11b/g"));
    // An index past the end or below zero gives an empty name, so a caller need not check the
    // range first.
    EXPECT_EQ(registry.GetPluginBandName(QStringLiteral("TRV-TEST"), 2), QString());
    EXPECT_EQ(registry.GetPluginBandName(QStringLiteral("TRV-TEST"), -1), QString());
    EXPECT_EQ(registry.GetPluginBandCount(QStringLiteral("TRV-NONE")), 0);
    EXPECT_EQ(registry.GetPluginAuthFlag(QStringLiteral("TRV-TEST")), 1);
    // For an unknown model the flag is -1, but the method falls back to 1, not to the 0 that
    // TRV-TEST has.
    EXPECT_EQ(registry.GetPluginAuthFlag(QStringLiteral("TRV-NONE")), -1);
    EXPECT_EQ(registry.GetPluginAuthMethod(QStringLiteral("TRV-TEST")), 0);
    EXPECT_EQ(registry.GetPluginAuthMethod(QStringLiteral("TRV-NONE")), 1);
    // The value -7 cannot come from the settings used here, so it shows whether an output was
    // written. An unknown model leaves the variables as they were, which means a caller must give
    // them sensible values beforehand.
    int set = -7, reboot = -7, get = -7;
    registry.GetPluginZempTimes(QStringLiteral("TRV-NONE"), set, reboot, get);
    EXPECT_EQ(set, -7);
    registry.GetPluginZempTimes(QStringLiteral("TRV-TEST"), set, reboot, get);
    EXPECT_EQ(set, 500);
    EXPECT_EQ(reboot, 7000);
    EXPECT_EQ(get, 500);
    EXPECT_EQ(registry.FindModuleForModel(QStringLiteral("TRV-TEST")), registry.ModuleHandles()[0]);
    // f_other has index 2 because only kept plug-ins count: a_good is 0 and c_duplicate is 1,
    // while b, d and e take no place.
    EXPECT_EQ(registry.FindModuleForModel(QStringLiteral("TRV-OTHER")), registry.ModuleHandles()[2]);
    EXPECT_EQ(registry.FindModuleForModel(QStringLiteral("TRV-NONE")), nullptr);
}

TEST_F(PluginLoaderTest, UnloadForgetsEverything)
{
    // Checks first that something was loaded, since an empty registry would pass the checks after
    // Unload without proving anything.
    Load(ReadOptions(Profile(QString())));
    ASSERT_FALSE(registry.Records().isEmpty());
    registry.Unload();
    EXPECT_TRUE(registry.Records().isEmpty());
    EXPECT_TRUE(registry.ModuleHandles().isEmpty());
    EXPECT_EQ(registry.FindPlugin(QStringLiteral("TRV-TEST")), nullptr);
}

TEST(PluginBands, SplitAtCommas)
{
    // A comma separates only when text stands before it. "11a,,11g" is cut at the first comma, the
    // rest ",11g" then starts with a comma and is kept whole. "11a," leaves an empty rest, which
    // still counts as a band.
    const QList<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("11a,11b/g"), {QStringLiteral("11a"), QStringLiteral("11b/g")}},
        {QStringLiteral("11a"), {QStringLiteral("11a")}},
        {QString(), {QString()}},
        {QStringLiteral("a,b,c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("11a,"), {QStringLiteral("11a"), QString()}},
        // A comma at the very start ends the splitting.
        {QStringLiteral(",11a"), {QStringLiteral(",11a")}},
        {QStringLiteral("11a,,11g"), {QStringLiteral("11a"), QStringLiteral(",11g")}},
    };
    for (const auto &[text, bands] : cases)
        EXPECT_EQ(SplitBands(text), bands) << text.toStdString();
}

TEST(PluginBands, NetworkAddresses)
{
    // The address is masked octet by octet. In the second case the third octet is 200 & 128 = 128,
    // so the mask does not have to end at an octet boundary.
    EXPECT_EQ(NetworkAddressText(QStringLiteral("192.168.10.77"), QStringLiteral("255.255.255.0")),
              QStringLiteral("192.168.10.0"));
    EXPECT_EQ(NetworkAddressText(QStringLiteral("10.1.200.3"), QStringLiteral("255.255.128.0")),
              QStringLiteral("10.1.128.0"));
    // An octet is read up to its first character that is no digit, so "2x" counts as 2 and the
    // address is not rejected.
    EXPECT_EQ(NetworkAddressText(QStringLiteral("10.1.2x.3"), QStringLiteral("255.255.255.255")),
              QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(IsLocalSubnet(QStringLiteral("127.0.0.0")));
    EXPECT_FALSE(IsLocalSubnet(QStringLiteral("203.0.113.0")));
}

namespace {

// A folder of test plug-ins loaded with every report kept.
struct LoadedFolder
{
    // Loads at once, unlike the fixture above. The log lines go to `passedOver` and the lines on
    // lacking exports to `lacking`, so a test can tell the two reports apart.
    explicit LoadedFolder(const QStringList &plugins)
    {
        folder.AddTestPlugins(plugins);
        CPluginRegistry::Reporter reporter;
        reporter.log = [this](const QString &line) { passedOver << line; };
        reporter.missingExports = [this](const QString &line) { lacking << line; };
        registry.LoadPlugins(folder.FilePath(QStringLiteral("plugins")), ReadOptions(Profile(QString())),
                             Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    }

    awtest::TempHome home;
    apptest::ProgramFolder folder;
    CPluginRegistry registry;
    QStringList passedOver;
    QStringList lacking;
};

using LastCallFn = const char *(*)();

} // namespace

// Every entry of the record leads to the export of its own name.
TEST(PluginExports, EachEntryCallsTheExportOfItsName)
{
    // h_complete exports every entry, so nothing may be reported as lacking.
    LoadedFolder loaded({QStringLiteral("h_complete")});
    const PluginRecord *record = loaded.registry.FindPlugin(QStringLiteral("TRV-FULL"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->exports.missing.isEmpty()) << record->exports.missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(loaded.lacking.isEmpty()) << loaded.lacking.join(QLatin1Char('\n')).toStdString();
    // A helper export of the test plug-in that tells which of its functions ran last. It is how a
    // pointer stored in the wrong entry is noticed.
    const auto lastCall = reinterpret_cast<LastCallFn>(dlsym(loaded.registry.ModuleHandles()[0], "TestPluginLastCall"));
    ASSERT_NE(lastCall, nullptr);

    const PluginExports &e = record->exports;
    PlugModuleCaps caps{};
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    // Pairs each export name with a call through the entry meant for it. The arguments only have
    // to fit the signature. If the loader had put PlugExit into `init`, that row would get
    // "PlugExit" back where it expects the name of the init export.
    const QList<std::pair<const char *, std::function<void()>>> cases = {
        {kPlugGetModuleCapsName, [&] { e.getModuleCaps(&caps); }},
        {kPlugSetSnmpParameterName, [&] { e.setSnmpParameter(0, "r", "w", 161, 100); }},
        {kPlugInitName, [&] { e.init("us", 1, 0, nullptr); }},
        {kPlugExitName, [&] { e.exit(); }},
        {kPlugShowName, [&] { e.show(); }},
        {kPlugSetAsIndividualName, [&] { e.setAsIndividual(); }},
        {kPlugSetAsMultipleName, [&] { e.setAsMultiple(); }},
        {kPlugSystemCmdName, [&] { e.systemCmd("127.0.0.1", kPlugSystemRestart); }},
        {kPlugGetConfigFileName, [&] { e.getConfigFile("127.0.0.1", "/nonexistent", kPlugConfigSystem); }},
        {kPlugSetConfigFileName, [&] { e.setConfigFile("127.0.0.1", "/nonexistent", kPlugConfigSystem); }},
        {kPlugGetClinetInforName, [&] { e.getClientInfor("127.0.0.1", nullptr, "", nullptr); }},
        {kPlugGetTrafficInforName, [&] { e.getTrafficInfor("127.0.0.1", nullptr, 0, nullptr); }},
        {kPlugGetWepErrName, [&] { e.getWepErr("127.0.0.1", nullptr, 0, nullptr); }},
        {kPlugGetBasicConfigInforName, [&] { e.getBasicConfigInfor("127.0.0.1", nullptr, "", nullptr); }},
        {kPlugGetSystemInfoName, [&] { e.getSystemInfo("127.0.0.1", firmware, mac, &mask); }},
        {kPlugUpgradeFirmwareName, [&] { e.upgradeFirmware(nullptr, nullptr, 0, "/nonexistent", 1, 1, 1, 1); }},
        {kPlugUpFirCallBackName, [&] { e.upFirCallBack(); }},
        {kPlugCmdAPIName, [&] { e.cmdApi(kPlugCmdPollDevice, "127.0.0.1", "", nullptr, nullptr); }},
    };
    // Has to be changed together with the table when an entry is added to PluginExports.
    EXPECT_EQ(cases.size(), 18);
    for (const auto &[name, call] : cases) {
        call();
        // Compares the characters, since the plug-in's string and the constant here lie in
        // different libraries and have different addresses.
        EXPECT_STREQ(lastCall(), name);
    }
    // The record's own two entries are the same pointers.
    EXPECT_EQ(record->setSnmpParameter, e.setSnmpParameter);
    EXPECT_EQ(record->cmdApi, e.cmdApi);
}

// Only PlugGetModuleCaps is required: a plug-in lacking another entry loads,
// and one log line names what it lacks.
TEST(PluginExports, APluginLackingAnEntryLoadsAndTheLogNamesIt)
{
    LoadedFolder loaded({QStringLiteral("a_good"), QStringLiteral("b_no_caps"), QStringLiteral("i_no_show")});
    QStringList files;
    for (const PluginRecord &r : loaded.registry.Records())
        files << QFileInfo(r.filePath).fileName();
    EXPECT_EQ(files, (QStringList{QStringLiteral("a_good.plx"), QStringLiteral("i_no_show.plx")}));
    EXPECT_TRUE(loaded.passedOver.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("b_no_caps.plx passed over: it does not export PlugGetModuleCaps")));

    const PluginRecord *noShow = loaded.registry.FindPlugin(QStringLiteral("TRV-NOSHOW"));
    ASSERT_NE(noShow, nullptr);
    // The lacking export is known in three ways that must agree: its name is in `missing`, its
    // pointer is null and Has() denies it.
    EXPECT_EQ(noShow->exports.missing, QStringList{QStringLiteral("PlugShow")});
    EXPECT_EQ(noShow->exports.show, nullptr);
    EXPECT_NE(noShow->exports.init, nullptr);
    EXPECT_FALSE(noShow->exports.Has(kPlugShowName));
    EXPECT_TRUE(noShow->exports.Has(kPlugInitName));

    // One line per plug-in that lacks something, in load order.
    ASSERT_EQ(loaded.lacking.size(), 2) << loaded.lacking.join(QLatin1Char('\n')).toStdString();
    // a_good loads before i_no_show, so its line has index 0 and this one index 1. b_no_caps has
    // no line here, because it was passed over and is reported in the log instead.
    const QString &noShowLine = loaded.lacking[1];
    for (const char *part : {"i_no_show.plx", "TRV-NOSHOW", "PlugShow"})
        EXPECT_TRUE(noShowLine.contains(QLatin1String(part))) << part << ": " << noShowLine.toStdString();
    // a_good has only the capabilities, the SNMP settings and the command
    // interface: the line names the others, not those.
    const QString &goodLine = loaded.lacking[0];
    for (const char *part : {"a_good.plx", "TRV-TEST", "PlugShow", "PlugInit", "PlugUpgradeFirmware"})
        EXPECT_TRUE(goodLine.contains(QLatin1String(part))) << part << ": " << goodLine.toStdString();
    for (const char *part : {"PlugGetModuleCaps", "PlugSetSnmpParameter", "PlugCmdAPI"})
        EXPECT_FALSE(goodLine.contains(QLatin1String(part))) << part << ": " << goodLine.toStdString();
}

// A caller that finds an entry missing on every pass hears of it once per
// plug-in: the copies of a record's entries share what was reported.
TEST(PluginExports, AMissingEntryIsReportedOncePerPlugin)
{
    LoadedFolder loaded({QStringLiteral("a_good"), QStringLiteral("i_no_show")});
    // Two copies of the same record's entries and one of another plug-in's. ReportOnce gives true
    // the first time a name is passed and false after that. It counts per name, so a second name
    // on the same copy is reported again.
    const PluginExports first = loaded.registry.Records()[0].exports;
    const PluginExports copy = loaded.registry.Records()[0].exports;
    const PluginExports other = loaded.registry.Records()[1].exports;
    EXPECT_TRUE(first.ReportOnce(kPlugShowName));
    EXPECT_FALSE(copy.ReportOnce(kPlugShowName));
    EXPECT_TRUE(copy.ReportOnce(kPlugGetClinetInforName));
    EXPECT_TRUE(other.ReportOnce(kPlugShowName)) << "another plug-in reports for itself";
}
