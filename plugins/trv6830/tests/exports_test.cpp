// The TRV-6830 plug-in as the hosts use it: a bare host (dlopen and the
// contract header) and the main program's loader, beside the first plug-in,
// against simulated TRV-6830 devices; values cross-checked with net-snmp's
// snmpget.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "platform/profile.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <cstring>

namespace trvtest {
namespace {

using trv6830test::CodeOf;
using trv6830test::SnmpGet;

// Calls the plug-in's exports directly, or through the main program's loader, and checks what
// comes back: return codes, caller-owned buffers, callback rows and the sets the simulator
// recorded. The Trv6830Module tests look at the module itself and need no simulated device, while
// the Trv6830Device tests run against two. Device state carries on within a test: one taken down
// or restarted stays silent, so later steps pick their device with that in mind.
TEST(Trv6830Module, FillsTheCapabilitiesRecordByteForByte)
{
    const PluginApi &plugin = Plugin();
    ASSERT_NE(plugin.getModuleCaps, nullptr);
    // The record inside a larger block, the word at 1036 and the bytes
    // after the record marked: the plug-in writes none of them.
    std::vector<unsigned char> block(sizeof(PlugModuleCaps) + 64, 0);
    std::memset(&block[1036], 0x5A, 4);
    std::memset(&block[sizeof(PlugModuleCaps)], 0xA5, 64);
    ASSERT_EQ(plugin.getModuleCaps(reinterpret_cast<PlugModuleCaps *>(block.data())), 1);
    // Reads a field up to its first zero byte. The four texts start at 0, 256, 512 and 768, each
    // in a field of 256 bytes.
    const auto text = [&](int offset) { return QString::fromLatin1(reinterpret_cast<const char *>(&block[offset])); };
    EXPECT_EQ(text(0), QStringLiteral("TRV-6830"));
    EXPECT_EQ(text(256), QStringLiteral("Airwarden Module for TRV-6830 v2.10r09 (2008-07-21)"));
    EXPECT_EQ(text(512), QStringLiteral("11a,11b/g"));
    EXPECT_EQ(text(768), QStringLiteral("1.3.6.1.4.1.38517.10.37.21"));
    // Copied out with memcpy, since the block is plain bytes and not an array of words.
    const auto word = [&](int offset) {
        uint32_t value;
        std::memcpy(&value, &block[offset], sizeof value);
        return value;
    };
    EXPECT_EQ(word(1024), 2u);
    EXPECT_EQ(word(1028), 4u);
    EXPECT_EQ(word(1032), 2u);
    // The four marker bytes are equal, so the expected word is the same in either byte order.
    EXPECT_EQ(word(1036), 0x5A5A5A5Au) << "the last word is not the plug-in's";
    // Behind each text the field must still be zero up to its end: "TRV-6830" has 8 characters, so
    // bytes 8 to 255 are checked. The block started out zeroed, so a byte that differs was written
    // by the plug-in.
    for (int offset : {0, 256, 512, 768}) {
        const int length = int(text(offset).size());
        for (int i = offset + length; i < offset + 256; ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i;
    }
    for (size_t i = sizeof(PlugModuleCaps); i < block.size(); ++i)
        ASSERT_EQ(block[i], 0xA5) << "byte " << i << " past the record";
}

TEST(Trv6830Module, ExportsTheWholeContract)
{
    ASSERT_NE(Plugin().module, nullptr);
    // Compared as sets, so an export too many fails the test just as a missing one does.
    const QSet<QString> names = shelltest::DynamicSymbols(PluginPath());
    const QSet<QString> expected(ExportNames().cbegin(), ExportNames().cend());
    EXPECT_EQ(names, expected);
}

TEST(Trv6830Module, TheMainProgramLoadsItBesideTheFirstPlugIn)
{
    ASSERT_NE(Plugin().module, nullptr);
    // The options file lies in a temporary home, so the user's own settings neither affect the
    // test nor get changed.
    awtest::TempHome home;
    AppOptions options;
    options.publicString = QStringLiteral("public");
    options.privateString = QStringLiteral("private");
    CPluginRegistry registry;
    QStringList failures;
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [&](const QString &file) { failures << file; };
    // The loader is given the whole folder of the plug-in under test, so its neighbours load too;
    // the TRV-9150 is looked for among the records below, and a failure of any file there fails
    // the test.
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), options,
                         Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char(' ')).toStdString();
    QStringList models;
    const PluginRecord *trv6830 = nullptr;
    for (const PluginRecord &record : registry.Records()) {
        models << record.model;
        if (record.model == QLatin1String("TRV-6830"))
            trv6830 = &record;
    }
    EXPECT_TRUE(models.contains(QStringLiteral("TRV-9150"))) << models.join(QLatin1Char(',')).toStdString();
    ASSERT_NE(trv6830, nullptr) << models.join(QLatin1Char(',')).toStdString();
    // The record's single text "11a,11b/g" arrives split at the comma only; "11b/g" stays one
    // band.
    EXPECT_EQ(trv6830->bands, (QStringList{QStringLiteral("11a"), QStringLiteral("11b/g")}));
    EXPECT_EQ(trv6830->sysObjectId, QStringLiteral("1.3.6.1.4.1.38517.10.37.21"));
    EXPECT_TRUE(trv6830->exports.missing.isEmpty()) << trv6830->exports.missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(trv6830->exports.upgradeFirmware, nullptr);
    EXPECT_NE(trv6830->exports.upFirCallBack, nullptr);
    EXPECT_NE(trv6830->exports.getClientInfor, nullptr);
    EXPECT_NE(trv6830->exports.getBasicConfigInfor, nullptr);
    EXPECT_NE(trv6830->exports.setConfigFile, nullptr);
    // Command 2 (the host's device poll) is not the plug-in's: 0 and no call.
    Results results;
    EXPECT_EQ(trv6830->cmdApi(kPlugCmdPollDevice, "127.1.0.1", "024E56000001", &results, &CommandCallback), 0);
    // A request to the simulator on loopback would be answered within this.
    awtest::PumpForAbsenceCheck(100);
    EXPECT_TRUE(results.received.isEmpty());
}

class Trv6830Device : public DeviceTest
{
protected:
    Trv6830Device() : DeviceTest(2) {}

    bool WaitForResults(const Results &results, int n, int ms = 10000)
    {
        return WaitFor([&] { return results.received.size() >= n; }, ms);
    }
};

TEST_F(Trv6830Device, SystemInfoAgreesWithSnmpgetAndStaysInsideItsBuffers)
{
    // Sentinels after each buffer: the plug-in must not write past 40 and 13 bytes.
    struct Buffers
    {
        // All members are char arrays, so each guard follows its buffer directly and the first
        // byte written too far lands in it.
        char firmware[kPlugFirmwareBufferSize];
        char firmwareGuard[8];
        char mac[kPlugMacBufferSize];
        char macGuard[8];
    } b;
    std::memset(&b, 0x7E, sizeof b);
    uint32_t mask = 0;
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.2", b.firmware, b.mac, &mask), 0);
    EXPECT_STREQ(b.firmware, SnmpGet(sim->SnmpPort(), Ip(1), Trv(QStringLiteral("1.9.0"))).toLatin1().constData());
    EXPECT_STREQ(b.firmware, "v2.10r0009");
    EXPECT_STREQ(b.mac, "024E56000002");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&mask), 4), QByteArray("\xFF\x00\x00\x00", 4))
        << "the subnet mask, in network order";

    // A firmware text of 60 characters is cut inside the 40-byte buffer and ended there.
    const QString longFirmware = QStringLiteral("v2.10r0009-").leftJustified(60, QLatin1Char('x'));
    ASSERT_TRUE(sim->Configure(Ip(1), {QStringLiteral("firmware=") + longFirmware}));
    // Marked afresh, so that neither the first call's texts nor its zeros can pass for the
    // second's.
    std::memset(&b, 0x7E, sizeof b);
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.2", b.firmware, b.mac, &mask), 0);
    EXPECT_EQ(QByteArray(b.firmware), longFirmware.left(kPlugFirmwareBufferSize - 1).toLatin1());
    EXPECT_EQ(QByteArray(b.firmwareGuard, 8), QByteArray(8, 0x7E));
    EXPECT_EQ(QByteArray(b.macGuard, 8), QByteArray(8, 0x7E));

    sim->Down(Ip(1));
    // The lambda drops the return value, so -405 does not come back the way the 0 of a good call
    // does; CodeOf picks it up.
    EXPECT_EQ(CodeOf([&] { Plugin().getSystemInfo("127.1.0.2", b.firmware, b.mac, &mask); }), -405);
}

TEST_F(Trv6830Device, SystemCommandsSendOneSetOfOneObject)
{
    struct Case
    {
        int command;
        const char *oid;   // null: nothing is sent
    };
    // Commands 3, 0 and 7 are answered with 0 like the others but send nothing, so the return
    // value alone does not tell whether a command exists.
    for (const Case &c : {Case{3, nullptr}, Case{0, nullptr}, Case{7, nullptr}, Case{kPlugSystemRestart, "4.2.1.0"},
                          Case{kPlugSystemFactoryReset, "4.2.2.0"}}) {
        SCOPED_TRACE(c.command);
        // The factory reset goes to the second device, because the restart just before it has left
        // the first one silent.
        const QString ip = c.command == kPlugSystemFactoryReset ? Ip(1) : Ip(0);
        ASSERT_TRUE(sim->ClearSets(ip));
        ASSERT_EQ(Plugin().systemCmd(ip.toLatin1().constData(), c.command), 0);
        const QList<apsim::SetRecord> sets = sim->Sets(ip);
        if (!c.oid) {
            EXPECT_TRUE(sets.isEmpty());
            continue;
        }
        ASSERT_EQ(sets.size(), 1);
        EXPECT_EQ(sets[0].oid, Trv(QLatin1String(c.oid)));
        EXPECT_EQ(sets[0].value, QStringLiteral("1"));
    }
    // The simulator went silent as it answered the restart's set.
    EXPECT_EQ(CodeOf([&] { Plugin().systemCmd("127.1.0.1", kPlugSystemRestart); }), -405)
        << "the restarting device is silent";
}

TEST_F(Trv6830Device, RogueSurveyAndKickOff)
{
    Results results;
    // The 0 only says that the survey was taken on; the rows come through the callback, which gets
    // the results object handed in here, hence the wait.
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.1", nullptr, &results, &CommandCallback), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &survey = results.received[0];
    EXPECT_EQ(survey.command, kPlugCmdRogueSurvey);
    EXPECT_EQ(survey.agent, QStringLiteral("127.1.0.1"));
    EXPECT_EQ(survey.model, QStringLiteral("TRV-6830"));
    // An assertion, not an expectation, since the checks below index both rows.
    ASSERT_EQ(survey.count, 2);
    EXPECT_EQ(survey.rows[0], (QStringList{QStringLiteral("AP"), QStringLiteral("6"), QStringLiteral("00AA11BB22CC"),
                                           QStringLiteral("WPA2-Personal"), QStringLiteral("802.11g"),
                                           QStringLiteral("CoffeeShop"), QStringLiteral("-58")}));
    EXPECT_EQ(survey.rows[1][3], QStringLiteral("OFF"));
    EXPECT_EQ(survey.rows[1][4], QStringLiteral("802.11a"));
    // The survey begins with sets of its own; they are looked up by OID, so their order does not
    // matter here.
    const QHash<QString, QString> started = trv6830test::SetValues(sim->Sets(Ip(0)));
    EXPECT_EQ(started.value(Trv(QStringLiteral("3.4.2.0"))), QStringLiteral("12"));
    EXPECT_EQ(started.value(Trv(QStringLiteral("3.4.4.1.0"))), QStringLiteral("1"));

    // A survey of a silent device calls nobody.
    results.received.clear();
    sim->Down(Ip(1));
    // Still 0 although the device is down: a survey's failure shows only as a callback that never
    // comes, while the kick-off at the end reports the same silence as -405.
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.2", nullptr, &results, &CommandCallback), 0);
    // The survey's tries (a second, and one retry) run out within this span;
    // a callback could only come before.
    awtest::PumpForAbsenceCheck(2500);
    EXPECT_TRUE(results.received.isEmpty());

    ASSERT_TRUE(sim->ClearSets(Ip(0)));
    // The station list ends with a null pointer. It goes in the argument where the survey passes
    // its results object, and no callback is given.
    const char *station[] = {"00125B000003", nullptr};
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdDisconnectStation, "127.1.0.1", nullptr, station, nullptr), 0);
    // Read without a wait: the set has already reached the device when the call returns.
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    ASSERT_EQ(sets.size(), 2) << "one set of both objects";
    // Equal request numbers show that both objects went in one set, the station's MAC ahead of the
    // second object.
    EXPECT_EQ(sets[0].request, sets[1].request);
    EXPECT_EQ(sets[0].oid, Trv(QStringLiteral("2.1.3.3.4.3.1.0")));
    EXPECT_EQ(sets[0].value, QStringLiteral("00125B000003"));
    EXPECT_EQ(sets[1].oid, Trv(QStringLiteral("2.1.3.3.4.3.2.0")));
    // The second device is still down from the survey above.
    EXPECT_EQ(CodeOf([&] { Plugin().cmdApi(kPlugCmdDisconnectStation, "127.1.0.2", nullptr, station, nullptr); }), -405);
}

} // namespace
} // namespace trvtest
