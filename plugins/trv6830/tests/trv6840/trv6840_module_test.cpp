// The TRV-6840 build as the hosts use it: a bare host (dlopen and the
// contract header) holding it and the TRV-6830 build in one process, the
// main program's loader, and its exports against simulated TRV-6840 devices,
// whose read and set records show that nothing of a second radio is asked.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "platform/profile.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QSet>

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace trvtest {

// trv6840_config_file_test.cpp
bool AddressesSecondRadio(const QString &oid);

namespace {

using trv6830test::CodeOf;
using trv6830test::SetValues;

// The capability record a build fills into a block the host did not zero:
// the four texts, the three integers, and the marks it must leave.
struct CapsCase
{
    // Held as a function pointer so that one set of checks serves exports bound from two
    // separately loaded libraries.
    PlugGetModuleCapsFn fill;
    const char *model;
    const char *moduleText;
    const char *bands;
    const char *sysObjectId;
    uint32_t capability2;
};

// Reads the filled block at fixed byte offsets instead of through the struct's members, so a
// change of the binary layout fails here even when the header and the build change together.
void ExpectRecord(const CapsCase &c)
{
    SCOPED_TRACE(c.model);
    // The 16 bytes beyond the struct catch a write past its end. Filling with 0xA5 instead of zero
    // also makes the export write its own terminators: "TRV-6840" needs a zero at offset 8, or the
    // text read back runs on into the fill.
    std::vector<unsigned char> block(sizeof(PlugModuleCaps) + 16, 0xA5);
    ASSERT_EQ(c.fill(reinterpret_cast<PlugModuleCaps *>(block.data())), 1);
    const auto text = [&](int offset) { return QByteArray(reinterpret_cast<const char *>(&block[offset])); };
    // memcpy instead of a cast pointer keeps the read free of alignment and aliasing rules on a
    // plain byte buffer.
    const auto word = [&](int offset) {
        uint32_t value;
        std::memcpy(&value, &block[offset], sizeof value);
        return value;
    };
    // The texts stand 256 bytes apart, so the fourth starts at 768 and the integers follow at 4 *
    // 256 = 1024.
    EXPECT_EQ(text(0), QByteArray(c.model));
    EXPECT_EQ(text(256), QByteArray(c.moduleText));
    EXPECT_EQ(text(512), QByteArray(c.bands));
    EXPECT_EQ(text(768), QByteArray(c.sysObjectId));
    EXPECT_EQ(word(1024), 2u);
    EXPECT_EQ(word(1028), c.capability2);
    EXPECT_EQ(word(1032), 2u);
    // All four bytes carry the same fill, so the expected value holds in either byte order.
    EXPECT_EQ(word(1036), 0xA5A5A5A5u) << "the fourth integer is not written";
    // 1040 is 1024 plus four integers of four bytes; from there to the end of the block, every
    // byte must still be the fill.
    for (size_t i = 1040; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0xA5) << "byte " << i << " past the record";
}

TEST(Trv6840Module, BesideTheTrv6830BuildEachFillsItsOwnRecord)
{
    ASSERT_NE(Plugin().getModuleCaps, nullptr);
    // RTLD_LOCAL keeps this library's symbols out of the global lookup, so that exports of the
    // same name in the two builds do not bind to each other. RTLD_NOW makes an unresolved symbol
    // fail here, where dlerror() can name it.
    void *beside = dlopen(TRV6840TEST_BESIDE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(beside, nullptr) << dlerror();
    auto besideCaps = reinterpret_cast<PlugGetModuleCapsFn>(dlsym(beside, kPlugGetModuleCapsName));
    ASSERT_NE(besideCaps, nullptr);
    // Twice in turn: neither build's record leaks into the other's.
    for (int pass = 0; pass < 2; ++pass) {
        ExpectRecord({Plugin().getModuleCaps, "TRV-6840", "Airwarden Module v2.50r05(2008-08-20)", "11b/g",
                      "1.3.6.1.4.1.38517.10.37.20", 45});
        ExpectRecord({besideCaps, "TRV-6830", "Airwarden Module for TRV-6830 v2.10r09 (2008-07-21)", "11a,11b/g",
                      "1.3.6.1.4.1.38517.10.37.21", 4});
    }
}

TEST(Trv6840Module, ExportsExactlyTheEighteen)
{
    ASSERT_NE(Plugin().module, nullptr);
    const QSet<QString> names = shelltest::DynamicSymbols(PluginPath());
    // The count is checked apart from the names: the set comparison alone would still pass if an
    // export and its entry in ExportNames() went away together.
    EXPECT_EQ(names.size(), 18);
    EXPECT_EQ(names, QSet<QString>(ExportNames().cbegin(), ExportNames().cend()));
}

class Trv6840Device : public DeviceTest
{
protected:
    Trv6840Device() : DeviceTest(3) {}
    void SetUp() override
    {
        // The base set-up comes first because ClearGets needs the simulator. A failed ASSERT in
        // SetUp makes the test framework skip the test body.
        DeviceTest::SetUp();
        for (int i = 0; i < m_devices; ++i)
            ASSERT_TRUE(sim->ClearGets(Ip(i)));
    }

    bool WaitForResults(const Results &results, int n) { return WaitFor([&] { return results.received.size() >= n; }); }

    // The objects of a second radio the device was asked or set for.
    QStringList SecondRadioObjects(const QString &ip)
    {
        // Collects the OIDs instead of answering yes or no: the tests compare the result with an
        // empty list, so a failure prints which objects were touched.
        QStringList second;
        for (const apsim::ObjectReadRecord &read : sim->Gets(ip)) {
            if (AddressesSecondRadio(read.oid))
                second << read.oid;
        }
        for (const apsim::SetRecord &set : sim->Sets(ip)) {
            if (AddressesSecondRadio(set.oid))
                second << set.oid;
        }
        return second;
    }
};

// Commands 0, 3 and 2 in turn to one device, 1 to another (it restarts):
// the sets hold one request for each of commands 1 and 2, each of its one
// object.
TEST_F(Trv6840Device, SystemCommandsSendOnlyRestartAndFactoryReset)
{
    struct Sent
    {
        int device;
        QList<int> commands;
        QStringList sets;   // "object=value", relative to the root
    };
    for (const Sent &c : {Sent{2, {0, 3, kPlugSystemFactoryReset}, {QStringLiteral("4.2.2.0=1")}},
                          Sent{1, {kPlugSystemRestart}, {QStringLiteral("4.2.1.0=1")}}}) {
        ASSERT_TRUE(sim->ClearSets(Ip(c.device)));
        // Commands 0 and 3 return 0 like the others although they send nothing, so the return
        // value cannot tell them apart; the device's set log below does.
        for (const int command : c.commands)
            EXPECT_EQ(Plugin().systemCmd(Ip(c.device).toLatin1().constData(), command), 0) << command;
        QStringList received;
        QSet<int> requests;
        for (const apsim::SetRecord &set : sim->Sets(Ip(c.device))) {
            received << set.oid.mid(MibRoot().size() + 1) + u'=' + set.value;
            // Objects set in one request share its number and collapse to one element in this set,
            // so two objects packed together would count as one request.
            requests << set.request;
        }
        EXPECT_EQ(received, c.sets);
        EXPECT_EQ(requests.size(), c.sets.size()) << "one request per command sent";
    }
}

// Both counter reads of one device: a single row each, the radio's
// instance-.1 counters under the 802.11g name.
TEST_F(Trv6840Device, CountersHoldOneRowNamed80211g)
{
    using Read = PlugGetCountersFn;
    struct Case
    {
        Read read;
        QStringList values;
    };
    const QList<Case> cases = {
        {Plugin().getTraffic, {QStringLiteral("120345"), QStringLiteral("97"), QStringLiteral("3")}},
        {Plugin().getWepErr, {QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("1")}},
    };
    for (const Case &c : cases) {
        // A fresh collection for each read, so first() below belongs to this case. Its address
        // goes to the callback, which is why the wait follows before it leaves scope.
        Results results;
        ASSERT_EQ(c.read("127.1.0.2", &CounterCallback, 0, &results), 0);
        ASSERT_TRUE(WaitForResults(results, 1));
        const Result &r = results.received.first();
        EXPECT_EQ(r.status, 0);
        // Fatal, because rows[0] below needs a row to exist.
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.rows[0][0], QStringLiteral("802.11g"));
        EXPECT_EQ(r.rows[0][2], QStringLiteral("127.1.0.2"));
        // The counters start at the fifth column. Comparing everything from there also fixes the
        // row's length at 4 + 3 = 7 columns.
        EXPECT_EQ(r.rows[0].mid(4), c.values);
    }
    EXPECT_EQ(SecondRadioObjects(Ip(1)), QStringList());
}

TEST_F(Trv6840Device, ClientsOfTheOneRadioUnderTheModelsName)
{
    Results results;
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &r = results.received[0];
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.agent, QStringLiteral("127.1.0.1"));
    EXPECT_EQ(r.model, QStringLiteral("TRV-6840"));
    EXPECT_EQ(r.count, r.rows.size());
    EXPECT_GT(r.count, 0);
    // Asking for clients also writes: the device is told to refresh its list. The final .1 of the
    // object below is the radio's instance.
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    ASSERT_EQ(sets.size(), 1) << "one refresh, of the one radio";
    EXPECT_EQ(sets[0].oid, Trv(QStringLiteral("2.1.3.3.4.1.1.2.1")));
    EXPECT_EQ(SecondRadioObjects(Ip(0)), QStringList());
}

TEST_F(Trv6840Device, BasicConfigurationHoldsOneEntryAndAFailedStartSaysSo)
{
    // The radio's wireless mode names the entry.
    ASSERT_TRUE(sim->SetValue(Ip(2), Trv(QStringLiteral("2.1.3.3.1.1.1.17.1")), u'i', QStringLiteral("6")));
    Results results;
    // The third argument is handed back in the result's text, which lets a host match an answer to
    // its request.
    ASSERT_EQ(Plugin().getBasicConfig("127.1.0.3", &BasicCallback, "024E56000003", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &r = results.received[0];
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.text, QStringLiteral("024E56000003"));
    EXPECT_EQ(r.model, QStringLiteral("TRV-6840"));
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("802.11b/g"), QStringLiteral("1"), QStringLiteral("Open System"),
                                      QStringLiteral("1"), QStringLiteral("Access Point"),
                                      QStringLiteral("Norvale-6840"), QStringLiteral("6")}));
    EXPECT_EQ(SecondRadioObjects(Ip(2)), QStringList());

    // No rows and status 0 would read as a device without settings.
    results.received.clear();
    ASSERT_EQ(Plugin().getBasicConfig("no such host.invalid", &BasicCallback, "MAC", &results), 0);
    // There is no wait here: the callback must have run before the call returned. The call itself
    // still returns 0, so the failure shows in the result's status alone.
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received[0].count, 0);
    EXPECT_NE(results.received[0].status, 0);
    EXPECT_EQ(results.received[0].text, QStringLiteral("MAC"));
}

TEST_F(Trv6840Device, SystemInformationFitsTheCallersBuffers)
{
    // Arrays of char need no padding between them, so a write one byte past a buffer lands in the
    // guard behind it.
    struct Buffers
    {
        char firmware[kPlugFirmwareBufferSize];
        char firmwareGuard[8];
        char mac[kPlugMacBufferSize];
        char macGuard[8];
    } b;
    std::memset(&b, 0x7E, sizeof b);
    uint32_t mask = 0;
    // Twice the buffer's size, so the text must be cut. What is kept is the size less one, which
    // leaves room for the terminator.
    const QString longFirmware = QStringLiteral("v2.50r0005-").leftJustified(2 * kPlugFirmwareBufferSize, u'x');
    ASSERT_TRUE(sim->Configure(Ip(1), {QStringLiteral("firmware=") + longFirmware}));
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.2", b.firmware, b.mac, &mask), 0);
    EXPECT_EQ(QByteArray(b.firmware), longFirmware.left(kPlugFirmwareBufferSize - 1).toLatin1());
    EXPECT_EQ(QByteArray(b.mac).size(), 12);
    EXPECT_EQ(QByteArray(b.firmwareGuard, 8), QByteArray(8, 0x7E));
    EXPECT_EQ(QByteArray(b.macGuard, 8), QByteArray(8, 0x7E));
    // The mask is compared as bytes in memory, lowest address first. The explicit length 4 is
    // needed because the literal contains zeros.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&mask), 4), QByteArray("\xFF\x00\x00\x00", 4));
    sim->Down(Ip(1));
    EXPECT_EQ(CodeOf([&] { Plugin().getSystemInfo("127.1.0.2", b.firmware, b.mac, &mask); }), -405);
}

// The main program's loader takes both builds from the plug-in folder and
// polls a simulated TRV-6840 through what it bound.
TEST_F(Trv6840Device, TheMainProgramLoadsItBesideTheTrv6830AndPollsIt)
{
    // The loader's profile lies in a temporary home, which keeps the user's own settings out of
    // the test.
    awtest::TempHome home;
    AppOptions appOptions;
    appOptions.publicString = QStringLiteral("public");
    appOptions.privateString = QStringLiteral("private");
    CPluginRegistry registry;
    QStringList failures;
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [&](const QString &file) { failures << file; };
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), appOptions,
                         Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u' ').toStdString();
    const PluginRecord *trv6840 = nullptr;
    QStringList models;
    // The record is kept by address, so the registry must stay alive and unchanged until the test
    // ends.
    for (const PluginRecord &record : registry.Records()) {
        models << record.model;
        if (record.model == QLatin1String("TRV-6840"))
            trv6840 = &record;
    }
    EXPECT_TRUE(models.contains(QStringLiteral("TRV-6830"))) << models.join(u',').toStdString();
    ASSERT_NE(trv6840, nullptr) << models.join(u',').toStdString();
    EXPECT_EQ(trv6840->bands, QStringList{QStringLiteral("11b/g")});
    EXPECT_EQ(trv6840->bandCount, 1);
    EXPECT_EQ(trv6840->sysObjectId, QStringLiteral("1.3.6.1.4.1.38517.10.37.20"));
    EXPECT_TRUE(trv6840->exports.missing.isEmpty()) << trv6840->exports.missing.join(u' ').toStdString();

    ASSERT_NE(trv6840->exports.getTrafficInfor, nullptr);
    Results polled;
    for (int i = 0; i < m_devices; ++i) {
        // The parameters are set for each address before its poll, because the simulator answers
        // on a port of its own.
        trv6840->exports.setSnmpParameter(NetworkAddress(Ip(i)), "public", "private", sim->SnmpPort(), 100);
        trv6840->exports.getTrafficInfor(Ip(i).toLatin1().constData(), &CounterCallback, 0, &polled);
    }
    ASSERT_TRUE(WaitForResults(polled, m_devices));
    QStringList agents;
    for (const Result &r : std::as_const(polled.received)) {
        agents << r.agent;
        EXPECT_EQ(r.count, 1);
    }
    // The three polls share one collection and may answer in any order, so the addresses are
    // sorted before the comparison.
    agents.sort();
    EXPECT_EQ(agents, (QStringList{Ip(0), Ip(1), Ip(2)}));
}

} // namespace
} // namespace trvtest
