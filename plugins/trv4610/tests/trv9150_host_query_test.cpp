// What the host asks a TRV-9150 without opening its window, through the
// build's exports: the client table of both radios, counters, basic
// settings and the system information, against simulated devices whose
// client table the test sets through the simulator's control channel.

#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <cstring>

namespace trvtest {
namespace {

// The client table's MAC column, row `row` ("1.1", "2.1", "2.2").
QString Trv9150ClientMacOid(const char *row)
{
    return Trv(QStringLiteral("2.1.3.3.4.2.1.3.") + QLatin1String(row));
}

class Trv9150HostQuery : public DeviceTest
{
protected:
    Trv9150HostQuery() : DeviceTest(1) {}

    bool Clients(const QString &words) { return sim->Command(QStringLiteral("clients %1 %2").arg(Ip(0), words)); }

    // One client read, to its callback; the result, or none after `ms`.
    QList<Result> ReadClients(int ms = 10000)
    {
        Results results;
        Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results);
        WaitFor([&] { return !results.received.isEmpty(); }, ms);
        return results.received;
    }

    static QStringList Macs(const Result &result)
    {
        QStringList macs;
        for (const QStringList &row : result.rows)
            macs << row.value(1);
        return macs;
    }
};

TEST_F(Trv9150HostQuery, ClientsOfAnEmptyAOneRowAndAFullTable)
{
    ASSERT_TRUE(Clients(QStringLiteral("clear")));
    QList<Result> read = ReadClients();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].count, 0);
    EXPECT_EQ(read[0].agent, QStringLiteral("127.1.0.1"));

    ASSERT_TRUE(Clients(QStringLiteral("add mac=00A0C9112233 band=802.11a auth=6 rssi=-61 psm=1 ssid=2")));
    read = ReadClients();
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read[0].count, 1);
    EXPECT_EQ(read[0].rows[0], (QStringList{QStringLiteral("802.11a"), QStringLiteral("00A0C9112233"),
                                            QStringLiteral("WPA2-Personal"), QStringLiteral("-61"),
                                            QStringLiteral("On"), QStringLiteral("2")}));

    ASSERT_TRUE(Clients(QStringLiteral("add mac=00A0C9112234 band=802.11b")));
    ASSERT_TRUE(Clients(QStringLiteral("add mac=00A0C9112235 band=802.11n auth=10")));
    read = ReadClients();
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read[0].count, 3);
    EXPECT_EQ(Macs(read[0]),
              (QStringList{QStringLiteral("00A0C9112233"), QStringLiteral("00A0C9112234"), QStringLiteral("00A0C9112235")}));
    EXPECT_EQ(read[0].rows[1][0], QStringLiteral("802.11b"));
    EXPECT_EQ(read[0].rows[2][0], QStringLiteral("802.11n"));
    EXPECT_EQ(read[0].rows[2][2], QStringLiteral("802.1X"));
    // Both radios were told to refresh their lists, in one set.
    for (const char *radio : {"1", "2"})
        EXPECT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.4.1.1.2.") + QLatin1String(radio))),
                  QStringLiteral("1"))
            << radio;
}

// A row whose MAC is empty or all zeros between two real ones: left out,
// and the walk goes on to the last row.
TEST_F(Trv9150HostQuery, ARowWithoutAMacIsNotCounted)
{
    for (const char *middle : {"", "000000000000"}) {
        SCOPED_TRACE(middle);
        ASSERT_TRUE(sim->SetValue(Ip(0), Trv9150ClientMacOid("1.1"), u'x', QStringLiteral("00A0C9000001")));
        ASSERT_TRUE(sim->SetValue(Ip(0), Trv9150ClientMacOid("2.1"), u'x', QLatin1String(middle)));
        ASSERT_TRUE(sim->SetValue(Ip(0), Trv9150ClientMacOid("2.2"), u'x', QStringLiteral("00A0C9000003")));
        const QList<Result> read = ReadClients();
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].count, 2);
        EXPECT_EQ(Macs(read[0]), (QStringList{QStringLiteral("00A0C9000001"), QStringLiteral("00A0C9000003")}));
    }
}

// The device falls silent after the refresh and the first row: that walk
// calls nobody, and the next full walk hands over its own rows only.
TEST_F(Trv9150HostQuery, AWalkCutOffMidTableThenAFullOne)
{
    ASSERT_TRUE(sim->Command(QStringLiteral("down %1 after 2").arg(Ip(0))));
    EXPECT_TRUE(ReadClients(3000).isEmpty());
    ASSERT_TRUE(sim->Up(Ip(0)));
    const QList<Result> read = ReadClients();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].count, 3);
}

// A silent device: no callback of any read, and the calls return at once.
TEST_F(Trv9150HostQuery, ASilentDeviceCallsNobody)
{
    ASSERT_TRUE(sim->Down(Ip(0)));
    Results results;
    Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results);
    Plugin().getTraffic("127.1.0.1", &CounterCallback, 0, &results);
    Plugin().getWepErr("127.1.0.1", &CounterCallback, 0, &results);
    Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "024E56000001", &results);
    // Each read's tries (a second, and one retry) run out within this span;
    // a callback could only come before.
    awtest::PumpForAbsenceCheck(3000);
    EXPECT_TRUE(results.received.isEmpty());
}

// Two calls before the replies: each reply carries its own call's text
// (the stored text is the request's, not one module-wide value).
TEST_F(Trv9150HostQuery, TwoBasicSettingsCallsBeforeTheReplies)
{
    Results results;
    Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "first", &results);
    Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "second", &results);
    ASSERT_TRUE(WaitFor([&] { return results.received.size() == 2; }));
    QStringList texts = {results.received[0].text, results.received[1].text};
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    for (const Result &r : std::as_const(results.received)) {
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.rows[0][0], QStringLiteral("802.11a"));
        EXPECT_EQ(r.rows[1][0], QStringLiteral("802.11b/g"));
    }
}

// An AP mode or authentication the conversion lists have no label for
// keeps its number (the device's value as it came), never 0; the known ones
// keep their list numbers.
TEST_F(Trv9150HostQuery, BasicSettingsKeepTheNumberOfAValueWithoutALabel)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.2.1.1.2.1")), u'i', QStringLiteral("12")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.29.2")), u'i', QStringLiteral("7")));
    Results results;
    Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "kept", &results);
    ASSERT_TRUE(WaitFor([&] { return !results.received.isEmpty(); }));
    const Result &r = results.received[0];
    ASSERT_EQ(r.count, 2);
    // band, authentication number and label, AP mode number and text, SSID, channel
    EXPECT_EQ(r.rows[0].mid(1, 4), (QStringList{QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("1"),
                                                 QStringLiteral("Access Point")}));
    EXPECT_EQ(r.rows[1].mid(1, 4), (QStringList{QStringLiteral("6"), QStringLiteral("WPA2-Personal"),
                                                 QStringLiteral("7"), QStringLiteral("7")}));
}

// Zero-filled buffers of the contract's sizes: the texts end within them,
// a firmware text longer than the buffer is cut to its last byte but one.
TEST_F(Trv9150HostQuery, SystemInformationIntoZeroFilledBuffers)
{
    const QString longFirmware = QStringLiteral("v1.00r0011-") + QString(50, u'x');
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("1.9.0")), u's', longFirmware));
    char firmware[kPlugFirmwareBufferSize + 8];
    char mac[kPlugMacBufferSize + 8];
    std::memset(firmware, 0, sizeof firmware);
    std::memset(mac, 0, sizeof mac);
    // Guard bytes past each buffer show a write beyond it.
    std::memset(firmware + kPlugFirmwareBufferSize, '#', 8);
    std::memset(mac + kPlugMacBufferSize, '#', 8);
    uint32_t mask = 0;
    ASSERT_EQ(Plugin().getSystemInfo("127.1.0.1", firmware, mac, &mask), 0);
    EXPECT_EQ(QLatin1String(firmware), longFirmware.left(kPlugFirmwareBufferSize - 1));
    EXPECT_EQ(QLatin1String(mac), QStringLiteral("024E56000001"));
    EXPECT_EQ(QByteArray(firmware + kPlugFirmwareBufferSize, 8), QByteArray(8, '#'));
    EXPECT_EQ(QByteArray(mac + kPlugMacBufferSize, 8), QByteArray(8, '#'));
    EXPECT_NE(mask, 0u);
}

} // namespace
} // namespace trvtest
