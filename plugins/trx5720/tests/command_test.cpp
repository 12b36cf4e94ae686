// The TRX-5720 plug-in's command entry against simulated devices: the rogue
// survey (command 0) and the host's device poll (command 2).

#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QHash>

#include <vector>

namespace trxtest {
namespace {

using Entry = QHash<QString, QString>;

class Trx5720Survey : public DeviceTest
{
protected:
    Trx5720Survey() : DeviceTest(2, Build::ShortWaits) {}

    Results Survey(const QString &ip, int ms = 10000)
    {
        Results results;
        CommandUser user{&results, 7};
        const QByteArray agent = ip.toUtf8();
        EXPECT_EQ(Api().cmdApi(kPlugCmdRogueSurvey, agent.constData(), nullptr, &user,
                                  &plughost::CommandCallback), 0);
        WaitForResults(results, 1, ms);
        for (const Result &r : std::as_const(results.received))
            EXPECT_EQ(r.user, &user);
        return results;
    }
};

TEST_F(Trx5720Survey, ListsTheAccessPointsTheDeviceSees)
{
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("neighbours"),
                                {Entry{{"bssid", "00D0C9000001"}, {"channel", "1"}, {"mode", "4"},
                                       {"ssid", "Lab North"}, {"type", "Neighborhood"}},
                                 Entry{{"bssid", "00D0C9000002"}, {"channel", "11"}, {"mode", "0"},
                                       {"ssid", ""}, {"type", "Rogue"}},
                                 Entry{{"bssid", "00D0C9000003"}, {"mode", "2"}, {"ssid", "guest"}}}));
    const Results results = Survey(Ip(0));
    ASSERT_EQ(results.received.size(), 1);
    const Result &r = results.received.first();
    EXPECT_EQ(r.command, kPlugCmdRogueSurvey);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.agent, Ip(0));
    EXPECT_EQ(r.model, QStringLiteral("TRX-4873"));
    EXPECT_TRUE(r.nullTexts.contains(QStringLiteral("text")));
    ASSERT_EQ(r.count, 3);
    // type, channel, BSSID, security, mode, SSID, signal.
    EXPECT_EQ(r.rows[0], (QStringList{"Neighborhood", "1", "00D0C9000001", "Not Suport", "802.11n", "Lab North",
                                      "(Not Suport) 0"}));
    EXPECT_EQ(r.rows[1], (QStringList{"Rogue", "11", "00D0C9000002", "Not Suport", "802.11a", "", "(Not Suport) 0"}));
    EXPECT_EQ(r.rows[2], (QStringList{"New", "6", "00D0C9000003", "Not Suport", "802.11b", "guest", "(Not Suport) 0"}));
    // The start went out as the refresh object set to 1.
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].oid, Trx(QStringLiteral("3.4.1.1")));
    EXPECT_EQ(sets[0].value, QStringLiteral("1"));
}

TEST_F(Trx5720Survey, ADeviceThatSeesNoAccessPointDeliversNoRows)
{
    const Results results = Survey(Ip(1));
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received.first().status, 0);
    EXPECT_EQ(results.received.first().count, 0);
    EXPECT_TRUE(results.received.first().rowsNull);
}

TEST_F(Trx5720Survey, ARefusedStartEndsWithStatusOneAndNoRows)
{
    ASSERT_TRUE(sim->Omit(Ip(0), {Trx(QStringLiteral("3.4.1.1"))}));
    const Results results = Survey(Ip(0));
    ASSERT_EQ(results.received.size(), 1);
    const Result &r = results.received.first();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(r.agent, Ip(0));
}

TEST_F(Trx5720Survey, AFailedWalkEndsWithStatusOneAndNoRows)
{
    QList<Entry> neighbours;
    for (int i = 1; i <= 8; ++i)
        neighbours << Entry{{"bssid", QStringLiteral("00D0C90000%1").arg(i, 2, 10, QLatin1Char('0'))}};
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("neighbours"), neighbours));
    // The start and two rows, then silence. The survey's own time-out (two
    // tries; 20 s in the shipped build, 2 s in this one) ends the walk.
    ASSERT_TRUE(sim->SilenceAfter(Ip(0), 3));
    const Results results = Survey(Ip(0), 60000);
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received.first().status, 1);
    EXPECT_EQ(results.received.first().count, 0);
    EXPECT_TRUE(results.received.first().rowsNull);
}

class Trx5720Poll : public DeviceTest
{
protected:
    Trx5720Poll() : DeviceTest(100, Build::ShortWaits) {}
};

// A round over 100 devices as the host's poller sends it: each call with the
// MAC text the host stores and its own argument. One device is silent, one
// answers with another MAC address (another device took its address).
TEST_F(Trx5720Poll, ARoundGivesEachCallbackItsOwnArgumentAndStatus)
{
    ASSERT_TRUE(sim->Down(Ip(17)));
    ASSERT_TRUE(sim->Command(QStringLiteral("config %1 mac=02:4E:56:AA:BB:CC").arg(Ip(42))));
    Results results;
    std::vector<CommandUser> users(100);
    for (int d = 0; d < 100; ++d) {
        users[static_cast<size_t>(d)] = {&results, d};
        const QByteArray ip = Ip(d).toUtf8();
        // The host's MAC text, in lower case for every other device.
        const QByteArray mac = (d % 2 ? Mac(d).toLower() : Mac(d)).toUtf8();
        ASSERT_EQ(Api().cmdApi(kPlugCmdPollDevice, ip.constData(), mac.constData(), &users[static_cast<size_t>(d)],
                                  &plughost::CommandCallback), 0);
    }
    // The silent device takes its two tries of the poll's time-out (12 s in
    // the shipped build, 2 s in this one).
    ASSERT_TRUE(WaitForResults(results, 100, 60000)) << results.received.size();
    // A second answer to a poll would follow its first within this span.
    awtest::PumpForAbsenceCheck(100);
    ASSERT_EQ(results.received.size(), 100);
    QHash<int, Result> byTag;
    for (const Result &r : std::as_const(results.received)) {
        const auto *user = static_cast<const CommandUser *>(r.user);
        EXPECT_FALSE(byTag.contains(user->tag)) << user->tag;
        byTag.insert(user->tag, r);
    }
    for (int d = 0; d < 100; ++d) {
        const Result r = byTag.value(d);
        EXPECT_EQ(r.command, kPlugCmdPollDevice) << d;
        EXPECT_EQ(r.agent, Ip(d)) << d;
        EXPECT_EQ(r.count, 0) << d;
        EXPECT_EQ(r.status, d == 17 || d == 42 ? -405 : 0) << "device " << d;
    }
}

} // namespace
} // namespace trxtest
