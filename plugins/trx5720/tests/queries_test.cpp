// The TRX-5720 plug-in's system commands and the host's reads against
// simulated TRX-5720 devices: what goes out (the devices' record of the sets
// they took) and what the host's callbacks get.

#include "common/nv_exception.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QHash>

namespace trxtest {
namespace {

using Entry = QHash<QString, QString>;

class Trx5720Device : public DeviceTest
{
protected:
    Trx5720Device() : DeviceTest(3) {}

    // Turns a set record into one line of request, object, type and value, such as "1 <oid> i 1",
    // so a whole record compares as a string list and a mismatch prints readably.
    static QStringList SetLines(const QList<apsim::SetRecord> &sets)
    {
        QStringList lines;
        for (const apsim::SetRecord &s : sets)
            lines << QStringLiteral("%1 %2 %3 %4").arg(s.request).arg(s.oid).arg(s.type).arg(s.value);
        return lines;
    }

    // Client walk of a device; the result the host's callback got.
    Results Clients(const QString &ip, int expected = 1, int ms = 10000)
    {
        // The address of results goes to the read as the callback's user pointer, which is how the
        // answer finds its way back here. The outcome of the wait is not checked, so a case that
        // expects silence gets an empty Results after the full ms instead of a failed test.
        Results results;
        const QByteArray agent = ip.toUtf8();
        Plugin().getClientInfor(agent.constData(), &plughost::ClientCallback, nullptr, &results);
        WaitForResults(results, expected, ms);
        return results;
    }
};

TEST_F(Trx5720Device, SystemCommandsSetExactlyTheirObject)
{
    struct Case
    {
        int command;
        int device;
        QStringList sets;   // what the device records
    };
    // The restart and the reset reboot their device: each has its own.
    const Case cases[] = {
        {0, 0, {}},
        {4, 0, {}},
        {-1, 0, {}},
        {3, 0, {QStringLiteral("1 %1 i 1").arg(Trx(QStringLiteral("4.2.3.0")))}},
        {2, 1, {QStringLiteral("1 %1 i 1").arg(Trx(QStringLiteral("4.2.2.0")))}},
        {1, 2, {QStringLiteral("1 %1 i 1").arg(Trx(QStringLiteral("4.2.1.0")))}},
    };
    for (const Case &c : cases) {
        // Records pile up on the devices, so they are emptied before the command; otherwise the
        // sets of an earlier case would be counted against this one.
        for (int d = 0; d < m_devices; ++d)
            ASSERT_TRUE(sim->ClearSets(Ip(d)));
        const QByteArray agent = Ip(c.device).toUtf8();
        EXPECT_EQ(Plugin().systemCmd(agent.constData(), c.command), 0) << c.command;
        // The other two devices are compared with an empty list, so a command that reaches the
        // wrong device, or more than one, fails here too.
        for (int d = 0; d < m_devices; ++d)
            EXPECT_EQ(SetLines(sim->Sets(Ip(d))), d == c.device ? c.sets : QStringList()) << "command " << c.command;
    }
}

TEST_F(Trx5720Device, ASilentDeviceFailsTheSystemCommandToTheCaller)
{
    // The module is aimed at Ip(0) while the silent device is Ip(2): the address given in the call
    // decides where the command goes, and the settings supply the short timeout.
    SetSnmp(Ip(0), 30);
    ASSERT_TRUE(sim->Down(Ip(2)));
    const shelltest::Failure failure = shelltest::FailureOf([] { Plugin().systemCmd("127.1.0.3", 1); });
    EXPECT_EQ(failure.code, -405);
    EXPECT_FALSE(failure.text.isEmpty());
}

TEST_F(Trx5720Device, SystemInfoGivesFirmwareMacAndTheSubnetMask)
{
    // Values unlike the other case's are put on the second device, so the answer has to come from
    // the device named in the call.
    ASSERT_TRUE(sim->Command(QStringLiteral("config %1 firmware=v1.00r0042 mask=255.255.240.0").arg(Ip(1))));
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.2", firmware, mac, &mask), 0);
    EXPECT_STREQ(firmware, "v1.00r0042");
    EXPECT_STREQ(mac, "024E56000002");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&mask), 4), QByteArray("\xFF\xFF\xF0\x00", 4));
}

TEST_F(Trx5720Device, SystemInfoCutsAnOverLongFirmwareTextInsideItsBuffer)
{
    // 11 characters and 60 more make 71. The text is cut only while kPlugFirmwareBufferSize is 71
    // or less; with a larger buffer the case would pass without testing a cut.
    const QString longText = QStringLiteral("v1.00r0011-").append(QString(60, u'x'));
    ASSERT_TRUE(sim->Command(QStringLiteral("config %1 firmware=%2").arg(Ip(0), longText)));
    // Guard bytes on both sides of the caller's buffers.
    char block[kPlugFirmwareBufferSize + 8];
    // The caller's buffer starts at block + 4, which leaves four guard bytes before it and four
    // behind. The buffer itself is zeroed, so a 0x5A found outside it afterwards is an untouched
    // guard.
    std::memset(block, 0x5A, sizeof block);
    std::memset(block + 4, 0, kPlugFirmwareBufferSize);
    char mac[kPlugMacBufferSize + 4];
    std::memset(mac, 0x5A, sizeof mac);
    std::memset(mac, 0, kPlugMacBufferSize);
    uint32_t mask = 0;
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.1", block + 4, mac, &mask), 0);
    // One byte of the buffer belongs to the terminating zero, hence size - 1 characters. Without
    // that zero this read would run on into the guard bytes and the comparison would fail.
    EXPECT_EQ(QByteArray(block + 4), longText.left(kPlugFirmwareBufferSize - 1).toUtf8());
    for (int i : {0, 1, 2, 3, kPlugFirmwareBufferSize + 4, kPlugFirmwareBufferSize + 7})
        EXPECT_EQ(block[i], 0x5A) << i;
    EXPECT_EQ(QByteArray(mac), QByteArray("024E56000001"));
    EXPECT_EQ(mac[kPlugMacBufferSize], 0x5A);
}

TEST_F(Trx5720Device, SystemInfoOfASilentDeviceIsAnErrorAndWritesNothing)
{
    SetSnmp(Ip(0), 30);
    ASSERT_TRUE(sim->Down(Ip(2)));
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    // A start value other than zero shows a write of zero as well as a write of a real mask.
    uint32_t mask = 7;
    EXPECT_EQ(shelltest::FailureOf([&] { Plugin().getSystemInfo("127.1.0.3", firmware, mac, &mask); }).code, -405);
    EXPECT_STREQ(firmware, "");
    EXPECT_EQ(mask, 7u);
}

TEST_F(Trx5720Device, AClientWalkOfADeviceWithoutStationsDeliversNoRows)
{
    // An empty table is a complete answer: the callback still comes once, with status 0, no rows
    // and a null row pointer. A host must therefore look at the count before it touches the rows.
    const Results results = Clients(Ip(0));
    ASSERT_EQ(results.received.size(), 1);
    const Result &r = results.received.first();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.rowsNull);
    EXPECT_EQ(r.agent, Ip(0));
    EXPECT_EQ(r.model, QStringLiteral("TRX-4873"));
    EXPECT_EQ(r.nullTexts, (QStringList{QStringLiteral("message"), QStringLiteral("text")}));
    // The refresh went out first.
    EXPECT_EQ(sim->Sets(Ip(0)).size(), 1);
    // This is the object ARefreshThatFailsDeliversNothing takes away from the device to make the
    // refresh fail.
    EXPECT_EQ(sim->Sets(Ip(0)).first().oid, Trx(QStringLiteral("2.1.3.3.3.1.1.1.1")));
}

TEST_F(Trx5720Device, AClientWalkListsEveryStationWithItsLabelsAndSkipsFreeRows)
{
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"),
                                {Entry{{"mac", "00A0C9112233"}, {"band", "3"}, {"authentication", "6"},
                                       {"rssi", "-61"}, {"psm", "1"}, {"ssid-index", "2"}},
                                 Entry{{"mac", "000000000000"}},
                                 Entry{{"mac", ""}},
                                 Entry{{"mac", "00A0C9445566"}, {"band", "0"}, {"authentication", "10"},
                                       {"rssi", "-40"}, {"psm", "0"}, {"ssid-index", "1"}},
                                 Entry{{"mac", "00a0c9778899"}, {"band", "1"}, {"authentication", "3"}}}));
    // Five table rows went in. The all-zero and the empty MAC mark free rows, so three stations
    // come out, in table order and without gaps.
    const Results results = Clients(Ip(0));
    ASSERT_EQ(results.received.size(), 1);
    const Result &r = results.received.first();
    EXPECT_EQ(r.count, 3);
    // unused, band, MAC, unused, authentication, RSSI, power save, SSID index.
    const QString null = QStringLiteral("<null>");
    EXPECT_EQ(r.rows.value(0), (QStringList{null, "802.11n", "00A0C9112233", null, "WPA2-Personal", "-61", "On", "2"}));
    EXPECT_EQ(r.rows.value(1), (QStringList{null, "802.11a", "00A0C9445566", null, "802.1X", "-40", "Off", "1"}));
    // The MAC was set in lower case and arrives in upper case. RSSI, power save and SSID index
    // were not given for this station, and the row still has its eight columns.
    EXPECT_EQ(r.rows.value(2), (QStringList{null, "802.11b", "00A0C9778899", null, "OpenSystem-Sharedkey", "0", "Off", "1"}));
}

TEST_F(Trx5720Device, AWalkBrokenOffDropsItsRowsAndTheNextWalkDeliversOnlyItsOwn)
{
    // The MACs end in 01 to 06, padded to two digits, so a row found in a result tells which
    // station and which walk it came from.
    QList<Entry> stations;
    for (int i = 1; i <= 6; ++i)
        stations << Entry{{"mac", QStringLiteral("00A0C90000%1").arg(i, 2, 10, QLatin1Char('0'))}};
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"), stations));
    SetSnmp(Ip(0), 20);
    // The refresh and three rows, then silence.
    ASSERT_TRUE(sim->SilenceAfter(Ip(0), 4));
    Results broken = Clients(Ip(0), 1, 3000);
    EXPECT_TRUE(broken.received.isEmpty());

    ASSERT_TRUE(sim->Up(Ip(0)));
    // mid(4) leaves stations 05 and 06. Had the rows 01 to 03 of the broken walk been kept, they
    // would turn up in front of these.
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"), stations.mid(4)));
    const Results complete = Clients(Ip(0));
    ASSERT_EQ(complete.received.size(), 1);
    QStringList macs;
    for (const QStringList &row : complete.received.first().rows)
        macs << row.value(2);
    EXPECT_EQ(macs, (QStringList{"00A0C9000005", "00A0C9000006"}));
    EXPECT_TRUE(broken.received.isEmpty());
}

TEST_F(Trx5720Device, WalksOfTwoDevicesAtOnceKeepTheirRowsApart)
{
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"),
                                {Entry{{"mac", "00A0C9000001"}}, Entry{{"mac", "00A0C9000002"}}}));
    ASSERT_TRUE(sim->SetEntries(Ip(1), QStringLiteral("clients"),
                                {Entry{{"mac", "00B0C9000001"}}, Entry{{"mac", "00B0C9000002"}},
                                 Entry{{"mac", "00B0C9000003"}}}));
    // Both walks start before either is waited for, each with its own Results. The tables differ
    // in length (two and three) and in MAC prefix, so a row in the wrong result is seen at once.
    Results first;
    Results second;
    Plugin().getClientInfor("127.1.0.1", &plughost::ClientCallback, nullptr, &first);
    Plugin().getClientInfor("127.1.0.2", &plughost::ClientCallback, nullptr, &second);
    ASSERT_TRUE(WaitFor([&] { return first.received.size() == 1 && second.received.size() == 1; }));
    const auto macs = [](const Result &r) {
        QStringList list;
        for (const QStringList &row : r.rows)
            list << row.value(2);
        return list;
    };
    EXPECT_EQ(first.received.first().agent, Ip(0));
    EXPECT_EQ(macs(first.received.first()), (QStringList{"00A0C9000001", "00A0C9000002"}));
    EXPECT_EQ(second.received.first().agent, Ip(1));
    EXPECT_EQ(macs(second.received.first()), (QStringList{"00B0C9000001", "00B0C9000002", "00B0C9000003"}));
}

// The main window's poll and the dashboard's read one device at once: each
// walk delivers the device's stations once.
TEST_F(Trx5720Device, TwoWalksOfOneDeviceAtOnceEachDeliverItsStations)
{
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"),
                                {Entry{{"mac", "00A0C9000001"}}, Entry{{"mac", "00A0C9000002"}},
                                 Entry{{"mac", "00A0C9000003"}}}));
    // Slow replies keep the two walks side by side.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 100));
    Results first;
    Results second;
    Plugin().getClientInfor("127.1.0.1", &plughost::ClientCallback, nullptr, &first);
    Plugin().getClientInfor("127.1.0.1", &plughost::ClientCallback, nullptr, &second);
    // Waiting for "not empty" and then asserting a size of one makes a double delivery fail with
    // its count, where waiting for exactly one would just time out.
    ASSERT_TRUE(WaitFor([&] { return !first.received.isEmpty() && !second.received.isEmpty(); }));
    for (const Results *results : {&first, &second}) {
        ASSERT_EQ(results->received.size(), 1);
        QStringList macs;
        for (const QStringList &row : results->received.first().rows)
            macs << row.value(2);
        EXPECT_EQ(macs, (QStringList{"00A0C9000001", "00A0C9000002", "00A0C9000003"}));
    }
}

// A walk goes on with the agent settings it started with, though the
// module's settings are aimed elsewhere meanwhile (another window, a poll).
TEST_F(Trx5720Device, AWalkKeepsItsAgentSettingsWhenTheModuleIsReAimed)
{
    // Twenty rows keep the walk busy long enough for the settings to change under it. The full
    // count at the end means that the later requests still went to the first device.
    QList<Entry> stations;
    for (int i = 1; i <= 20; ++i)
        stations << Entry{{"mac", QStringLiteral("00C0C90000%1").arg(i, 2, 10, QLatin1Char('0'))}};
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"), stations));
    Results results;
    Plugin().getClientInfor("127.1.0.1", &plughost::ClientCallback, nullptr, &results);
    // A port nobody answers on, with other communities.
    Plugin().setSnmpParameter(plughost::NetworkAddress(Ip(2)), "nobody", "nobody", 9, 20);
    ASSERT_TRUE(WaitForResults(results, 1));
    EXPECT_EQ(results.received.first().count, 20);
}

TEST_F(Trx5720Device, ARefreshThatFailsDeliversNothing)
{
    // The device answers but lacks the refresh object. Nothing is delivered then, not even the
    // empty result that a device without stations gives.
    ASSERT_TRUE(sim->Omit(Ip(0), {Trx(QStringLiteral("2.1.3.3.3.1.1.1.1"))}));
    const Results results = Clients(Ip(0), 1, 1500);
    EXPECT_TRUE(results.received.isEmpty());
}

TEST_F(Trx5720Device, TrafficAndErrorCountersAreOneRowOfTheRadio)
{
    Results traffic;
    Results errors;
    Plugin().getTrafficInfor("127.1.0.2", &plughost::CounterCallback, 0, &traffic);
    Plugin().getWepErr("127.1.0.2", &plughost::CounterCallback, 0, &errors);
    ASSERT_TRUE(WaitFor([&] { return traffic.received.size() == 1 && errors.received.size() == 1; }));
    const QString null = QStringLiteral("<null>");
    for (const Results *results : {&traffic, &errors}) {
        const Result &r = results->received.first();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.agent, Ip(1));
        EXPECT_EQ(r.nullTexts, (QStringList{"message", "text", "model"}));
        ASSERT_EQ(r.count, 1);
        // The third column is an empty text and the first a null pointer; the "<null>" marker
        // keeps the two apart.
        EXPECT_EQ(r.rows[0].mid(0, 4), (QStringList{null, "802.11g", "", Ip(1)}));
        EXPECT_FALSE(r.rows[0][4].isEmpty());   // the up-time
    }
    // Frames, success rate, retry rate; FCS, excluded and ICV errors.
    EXPECT_EQ(traffic.received.first().rows[0].mid(5), (QStringList{"48213", "97", "3"}));
    EXPECT_EQ(errors.received.first().rows[0].mid(5), (QStringList{"48213", "12", "5"}));
}

TEST_F(Trx5720Device, CountersOfASilentDeviceReachNoCallback)
{
    // One try and one retry of 0.2 s end after about 0.4 s, which the 600 ms below must outlast.
    // If this timeout grows, that span has to grow with it.
    SetSnmp(Ip(0), 20);
    ASSERT_TRUE(sim->Down(Ip(1)));
    Results traffic;
    Plugin().getTrafficInfor("127.1.0.2", &plughost::CounterCallback, 0, &traffic);
    // Tries of 0.2 s and one retry: over within this span; a callback
    // could only come before.
    awtest::PumpForAbsenceCheck(600);
    EXPECT_TRUE(traffic.received.isEmpty());
}

TEST_F(Trx5720Device, BasicConfigurationCarriesLabelsNumbersAndTheHostsText)
{
    // Under this prefix 18.1 feeds the AP mode, 9.1 the wireless mode (5 reads "802.11g/n", 9
    // reads "802.11a/n") and 3.1 the channel. The second device is not given a channel or AP mode
    // here and shows 6 and 1.
    const QString base = QStringLiteral("2.1.3.3.1.1.1.");
    ASSERT_TRUE(sim->SetValue(Ip(0), Trx(base + QStringLiteral("18.1")), u'i', QStringLiteral("2")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trx(base + QStringLiteral("9.1")), u'i', QStringLiteral("5")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trx(base + QStringLiteral("3.1")), u'i', QStringLiteral("11")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trx(QStringLiteral("2.1.3.3.2.1.1.1.1")), u'i', QStringLiteral("8")));
    ASSERT_TRUE(sim->SetValue(Ip(1), Trx(QStringLiteral("2.1.3.3.2.1.1.1.1")), u'i', QStringLiteral("3")));
    ASSERT_TRUE(sim->SetValue(Ip(1), Trx(base + QStringLiteral("9.1")), u'i', QStringLiteral("9")));
    Results results;
    Plugin().getBasicConfigInfor("127.1.0.1", &plughost::BasicCallback, "024E56000001", &results);
    Plugin().getBasicConfigInfor("127.1.0.2", &plughost::BasicCallback, "024e56000002", &results);
    ASSERT_TRUE(WaitForResults(results, 2));
    const QString null = QStringLiteral("<null>");
    // Both reads fill one Results and may finish in either order, so the answers are looked up by
    // agent and not by position.
    QHash<QString, Result> byAgent;
    for (const Result &r : std::as_const(results.received))
        byAgent.insert(r.agent, r);
    const Result &a = byAgent.value(Ip(0));
    EXPECT_EQ(a.text, QStringLiteral("024E56000001"));
    EXPECT_EQ(a.nullTexts, (QStringList{"message", "model"}));
    ASSERT_EQ(a.count, 1);
    // unused, wireless mode, authentication number and label, AP mode number and text, SSID, channel.
    EXPECT_EQ(a.rows[0], (QStringList{null, "802.11g/n", "8", "WPA-AUTO-Personal", "2", "2", "Norvale-TRX", "11"}));
    const Result &b = byAgent.value(Ip(1));
    // The host's text comes back as it was given, still in lower case, unlike the MACs of a client
    // walk.
    EXPECT_EQ(b.text, QStringLiteral("024e56000002"));
    EXPECT_EQ(b.rows.value(0), (QStringList{null, "802.11a/n", "3", "Open System/Shared key", "1", "1", "Norvale-TRX", "6"}));
}

TEST_F(Trx5720Device, BasicConfigurationThatCannotBeSentStillAnswersWithTheHostsText)
{
    // Unlike a counter read of a silent device, this read calls back even when it fails, with
    // status 0 and no rows. The count and not the status tells the host that nothing was read.
    Results results;
    // No such host: the request cannot be aimed.
    Plugin().getBasicConfigInfor("no.such.host.invalid", &plughost::BasicCallback, "024E56000009", &results);
    ASSERT_TRUE(WaitForResults(results, 1, 3000));
    const Result &r = results.received.first();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.text, QStringLiteral("024E56000009"));
    EXPECT_EQ(r.agent, QStringLiteral("no.such.host.invalid"));
}

} // namespace
} // namespace trxtest
