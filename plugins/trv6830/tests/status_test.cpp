// The host's status queries against simulated TRV-6830 devices: the client
// walk (two devices at once, free entries, none at all, a walk that breaks
// off, a silent device), two client walks and two surveys of one device at
// once, the counters and the basic configuration.

#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QThread>

namespace trvtest {
namespace {

class Trv6830Status : public DeviceTest
{
protected:
    Trv6830Status() : DeviceTest(2) {}

    bool WaitForResults(const Results &results, int n, int ms = 10000)
    {
        return WaitFor([&] { return results.received.size() >= n; }, ms);
    }

    const QList<QStringList> kStations = {
        {QStringLiteral("802.11a"), QStringLiteral("00125B000001"), QStringLiteral("OpenSystem"), QStringLiteral("-41"),
         QStringLiteral("Off"), QStringLiteral("1")},
        {QStringLiteral("802.11g"), QStringLiteral("00125B000003"), QStringLiteral("WPA2-Personal"),
         QStringLiteral("-63"), QStringLiteral("On"), QStringLiteral("2")},
        {QStringLiteral("802.11n"), QStringLiteral("00125B000004"), QStringLiteral("802.1X"), QStringLiteral("-77"),
         QStringLiteral("Off"), QStringLiteral("1")},
    };
};

TEST_F(Trv6830Status, ClientTablesOfTwoDevicesAtOnceSkipFreeEntries)
{
    Results results;
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, "ignored", &results), 0);
    ASSERT_EQ(Plugin().getClients("127.1.0.2", &ClientCallback, "ignored", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 2));
    // A walk that went on past its end would call again after its next
    // answer from the simulator on loopback, well within this span.
    awtest::PumpForAbsenceCheck(200);
    ASSERT_EQ(results.received.size(), 2) << "one result per device and walk";
    QStringList agents;
    for (const Result &r : std::as_const(results.received)) {
        agents << r.agent;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.model, QStringLiteral("TRV-6830"));
        EXPECT_TRUE(r.textNull);
        EXPECT_EQ(r.rows, kStations) << "the free entry (000000000000) is no station";
    }
    agents.sort();
    EXPECT_EQ(agents, (QStringList{QStringLiteral("127.1.0.1"), QStringLiteral("127.1.0.2")}));
    const QHash<QString, QString> refresh = trv6830test::SetValues(sim->Sets(Ip(1)));
    EXPECT_EQ(refresh.value(Trv(QStringLiteral("2.1.3.3.4.1.1.2.1"))), QStringLiteral("1"));
    EXPECT_EQ(refresh.value(Trv(QStringLiteral("2.1.3.3.4.1.1.2.2"))), QStringLiteral("1"));
}

TEST_F(Trv6830Status, ADeviceWithoutClientsAnswersOnceWithNoRows)
{
    ASSERT_TRUE(sim->Omit(Ip(0), {Trv(QStringLiteral("2.1.3.3.4.2"))}));
    Results results;
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    awtest::PumpForAbsenceCheck(200);   // as above: no second call
    ASSERT_EQ(results.received.size(), 1);
    EXPECT_EQ(results.received[0].count, 0);
    EXPECT_TRUE(results.received[0].rows.isEmpty());
    EXPECT_EQ(results.received[0].agent, QStringLiteral("127.1.0.1"));
    EXPECT_EQ(results.received[0].model, QStringLiteral("TRV-6830"));
}

TEST_F(Trv6830Status, AWalkThatBreaksOffLeavesNothingForTheNextPoll)
{
    // The device goes silent after the refresh and the first row: that walk
    // ends without a callback; the next poll gets the three stations once.
    Results results;
    bool broken = false;
    // Tries of 0.2 s: the broken walk has long run out when the device is back.
    SetSnmp(Ip(0), 20);
    for (int attempt = 0; attempt < 5 && !broken; ++attempt) {
        results.received.clear();
        const quint64 before = sim->Counters(Ip(0)).value(QStringLiteral("snmp-requests"));
        ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
        while (sim->Counters(Ip(0)).value(QStringLiteral("snmp-requests")) < before + 2 && results.received.isEmpty()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        sim->Down(Ip(0));
        broken = results.received.isEmpty();
        // The silent device's tries run out within a fraction of this span;
        // a callback of the broken walk could only come before its end.
        awtest::PumpForAbsenceCheck(2500);
        sim->Up(Ip(0));
        if (broken) {
            EXPECT_TRUE(results.received.isEmpty()) << "a broken walk calls nobody";
        }
    }
    ASSERT_TRUE(broken) << "the walk could not be interrupted";
    SetSnmp(Ip(0));
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    EXPECT_EQ(results.received[0].rows, kStations) << "no rows of the broken walk";
}

// A second caller's callbacks, which mark what they receive: a result handed
// to the wrong caller shows.
constexpr int kSecondCaller = 1000;

void SecondCallerClients(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    ClientCallback(header, count, rows, user);
    static_cast<Results *>(user)->received.last().command = kSecondCaller;
}

void SecondCallerCommand(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    CommandCallback(command, header, count, rows, user);
    static_cast<Results *>(user)->received.last().command = kSecondCaller;
}

TEST_F(Trv6830Status, TwoReadsOfOneDeviceAtOnceEachGetTheDevicesRowsOnce)
{
    // The client walk and the rogue survey, each started twice for one
    // device before either has answered; slow replies keep them side by side.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 100));
    Results clients;
    Results otherClients;
    Results surveys;
    Results otherSurveys;
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &ClientCallback, nullptr, &clients), 0);
    ASSERT_EQ(Plugin().getClients("127.1.0.1", &SecondCallerClients, nullptr, &otherClients), 0);
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.1", nullptr, &surveys, &CommandCallback), 0);
    ASSERT_EQ(Plugin().cmdApi(kPlugCmdRogueSurvey, "127.1.0.1", nullptr, &otherSurveys, &SecondCallerCommand), 0);
    ASSERT_TRUE(WaitFor([&] {
        return !clients.received.isEmpty() && !otherClients.received.isEmpty() && !surveys.received.isEmpty()
               && !otherSurveys.received.isEmpty();
    }, 15000));
    for (const Results *r : {&clients, &otherClients}) {
        ASSERT_EQ(r->received.size(), 1);
        EXPECT_EQ(r->received[0].rows, kStations);
    }
    for (const Results *r : {&surveys, &otherSurveys}) {
        ASSERT_EQ(r->received.size(), 1);
        ASSERT_EQ(r->received[0].count, 2);
        EXPECT_EQ(r->received[0].rows[0][2], QStringLiteral("00AA11BB22CC"));
        EXPECT_EQ(r->received[0].rows[1][4], QStringLiteral("802.11a"));
    }
    EXPECT_EQ(clients.received[0].command, -1);
    EXPECT_EQ(otherClients.received[0].command, kSecondCaller) << "each result to the callback of its own call";
    EXPECT_EQ(surveys.received[0].command, kPlugCmdRogueSurvey);
    EXPECT_EQ(otherSurveys.received[0].command, kSecondCaller);
}

TEST_F(Trv6830Status, ASilentDeviceGetsNoCallback)
{
    sim->Down(Ip(1));
    Results results;
    ASSERT_EQ(Plugin().getClients("127.1.0.2", &ClientCallback, nullptr, &results), 0);
    ASSERT_EQ(Plugin().getTraffic("127.1.0.2", &CounterCallback, 0, &results), 0);
    ASSERT_EQ(Plugin().getBasicConfig("127.1.0.2", &BasicCallback, "024E56000002", &results), 0);
    // Each query's tries (a second, and one retry) have run out by the end
    // of this span; a callback could only come before.
    awtest::PumpForAbsenceCheck(2500);
    EXPECT_TRUE(results.received.isEmpty());
}

TEST_F(Trv6830Status, TrafficAndErrorCountersOfBothRadios)
{
    Results traffic;
    Results errors;
    ASSERT_EQ(Plugin().getTraffic("127.1.0.2", &CounterCallback, 0, &traffic), 0);
    ASSERT_EQ(Plugin().getWepErr("127.1.0.2", &CounterCallback, 0, &errors), 0);
    ASSERT_TRUE(WaitForResults(traffic, 1));
    ASSERT_TRUE(WaitForResults(errors, 1));
    struct Case
    {
        Results *results;
        QStringList radioA;
        QStringList radioG;
    };
    for (const Case &c : {Case{&traffic, {QStringLiteral("120345"), QStringLiteral("97"), QStringLiteral("3")},
                               {QStringLiteral("884120"), QStringLiteral("92"), QStringLiteral("8")}},
                          Case{&errors, {QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("1")},
                               {QStringLiteral("57"), QStringLiteral("9"), QStringLiteral("3")}}}) {
        ASSERT_EQ(c.results->received.size(), 1);
        const Result &r = c.results->received[0];
        EXPECT_EQ(r.agent, QStringLiteral("127.1.0.2"));
        EXPECT_TRUE(r.model.isEmpty());
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.rows[0][0], QStringLiteral("802.11a"));
        EXPECT_EQ(r.rows[1][0], QStringLiteral("802.11g"));
        for (const QStringList &row : r.rows) {
            EXPECT_EQ(row[1], QString());
            EXPECT_EQ(row[2], QStringLiteral("127.1.0.2"));
            EXPECT_FALSE(row[3].isEmpty()) << "up-time";
        }
        EXPECT_EQ(r.rows[0].mid(4), c.radioA);
        EXPECT_EQ(r.rows[1].mid(4), c.radioG);
    }
}

TEST_F(Trv6830Status, BasicConfigurationOfBothRadiosCarriesTheTag)
{
    Results results;
    ASSERT_EQ(Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "024E56000001", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    const Result &r = results.received[0];
    EXPECT_EQ(r.text, QStringLiteral("024E56000001"));
    EXPECT_EQ(r.agent, QStringLiteral("127.1.0.1"));
    ASSERT_EQ(r.count, 2);
    // band, authentication number and label, AP mode number and label, SSID, channel
    EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("802.11a"), QStringLiteral("1"), QStringLiteral("Open System"),
                                      QStringLiteral("1"), QStringLiteral("Access Point"),
                                      QStringLiteral("Norvale-6830a"), QStringLiteral("36")}));
    EXPECT_EQ(r.rows[1], (QStringList{QStringLiteral("802.11b/g"), QStringLiteral("6"), QStringLiteral("WPA2-Personal"),
                                      QStringLiteral("1"), QStringLiteral("Access Point"),
                                      QStringLiteral("Norvale-6830g"), QStringLiteral("6")}));
    // The second radio's band follows its mode; WDS with AP turns back into 2.
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.17.2")), u'i', QStringLiteral("4")));
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.29.2")), u'i', QStringLiteral("2")));
    results.received.clear();
    ASSERT_EQ(Plugin().getBasicConfig("127.1.0.1", &BasicCallback, "tag", &results), 0);
    ASSERT_TRUE(WaitForResults(results, 1));
    EXPECT_EQ(results.received[0].rows[1][0], QStringLiteral("802.11g"));
    EXPECT_EQ(results.received[0].rows[1][3], QStringLiteral("2"));
}

} // namespace
} // namespace trvtest
