/*
 * Sends real SNMP reads to a test agent and checks how CSnmpAdapter turns their replies into
 * ReplyReceived signals. The fixture starts an SNMP session around each test, and a helper builds
 * the request. A request is tied to an adapter by passing the adapter's Callback() and UserData()
 * to GetAsync; the test then pumps events until the signal has come. The tests differ in what is
 * destroyed between sending and pumping: nothing, a receiver, or the adapter itself.
 */
#include "app/core/snmp_adapter.h"

#include "app_test_support.h"
#include "common/snmp/snmp_session.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SnmpAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown, so
        // ExitSnmpSession is called even after a failed start.
        ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
    }
    void TearDown() override { ExitSnmpSession(); }

    // A read of sysDescr.0 from the test agent (a scalar list asks for .0).
    static std::unique_ptr<CSnmpRequest> SysDescrRequest(const QString &address, const QString &port)
    {
        auto request = std::make_unique<CSnmpRequest>();
        request->agentAddress = address;
        // Text that is not a number gives port 0.
        request->port = quint16(port.toUInt());
        request->version = 1;
        request->readCommunity = qEnvironmentVariable("AW_TEST_SNMPD_READ_COMMUNITY");
        request->timeout = 100;
        request->varList.Add(QStringLiteral("1.3.6.1.2.1.1.1"), QStringLiteral("sysDescr"),
                             SyntaxDisplayString, AccessReadOnly);
        return request;
    }

    // Built before SetUp and destroyed after TearDown, so the folder outlasts the session that was
    // given its path.
    awtest::TempHome home;
};

} // namespace

TEST_F(SnmpAdapterTest, RepliesArriveAsSignalsOnTheGuiThread)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CSnmpAdapter adapter;
    QList<SnmpResult> results;
    QStringList values;
    QThread *thread = nullptr;
    QObject::connect(&adapter, &CSnmpAdapter::ReplyReceived,
                     [&](const SnmpResult &result, const CSnmpVarList &variables) {
                         results << result;
                         // Index 0 exists because the request asks for exactly one variable.
                         values << variables.GetAt(0)->value;
                         thread = QThread::currentThread();
                     });
    auto request = SysDescrRequest(address, port);
    request->agentTag = QStringLiteral("ap-7");
    request->GetAsync(CSnmpAdapter::Callback(), true, adapter.UserData());
    // Must be fatal: the checks below index element 0 of lists that stay empty on a timeout.
    ASSERT_TRUE(awtest::PumpUntil([&] { return !results.isEmpty(); }, 10000));
    EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(results[0].code, 0);
    EXPECT_EQ(results[0].agentTag, QStringLiteral("ap-7"));
    EXPECT_FALSE(values[0].isEmpty());
}

// The window that waited for the reply has closed: it receives nothing.
TEST_F(SnmpAdapterTest, AReceiverDeletedMeanwhileReceivesNothing)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CSnmpAdapter adapter;
    int delivered = 0;
    int received = 0;
    // Has no receiver object, so it survives the deletion below and proves that the signal was
    // emitted; without it, a lost reply would also leave received at 0.
    QObject::connect(&adapter, &CSnmpAdapter::ReplyReceived, [&] { ++delivered; });
    auto *dialog = new QObject;
    QObject::connect(&adapter, &CSnmpAdapter::ReplyReceived, dialog, [&] { ++received; });
    auto request = SysDescrRequest(address, port);
    request->GetAsync(CSnmpAdapter::Callback(), true, adapter.UserData());
    // Deleting the context object disconnects its lambda before any events are pumped.
    delete dialog;
    ASSERT_TRUE(awtest::PumpUntil([&] { return delivered == 1; }, 10000));
    EXPECT_EQ(received, 0);
}

// The adapter itself is gone before the reply: the reply is dropped, and an
// adapter made afterwards does not get it either.
TEST_F(SnmpAdapterTest, AnAdapterDeletedMeanwhileDropsTheReply)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    auto adapter = std::make_unique<CSnmpAdapter>();
    auto request = SysDescrRequest(address, port);
    request->GetAsync(CSnmpAdapter::Callback(), true, adapter->UserData());
    adapter.reset();
    // Connected before the old reply is flushed out, so a misdirected one would be counted.
    CSnmpAdapter later;
    int received = 0;
    QObject::connect(&later, &CSnmpAdapter::ReplyReceived, [&] { ++received; });
    request.reset();   // returns once the reply has been handed over
    awtest::DrainEvents();   // what it posted
    EXPECT_EQ(received, 0);
    // The later adapter works for its own requests.
    request = SysDescrRequest(address, port);
    // Now received goes from 0 to 1, which also shows that the zero above was not due to a dead
    // connection.
    request->GetAsync(CSnmpAdapter::Callback(), true, later.UserData());
    EXPECT_TRUE(awtest::PumpUntil([&] { return received == 1; }, 10000));
}
