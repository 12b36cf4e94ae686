/*
 * Tests asynchronous SNMP calls against a running snmpd or an agent that never answers: which
 * thread a callback runs on, when it comes, and what becomes of calls still out when their request
 * is deleted or abandoned or the session ends. The fixtures open a session before each test and
 * end it afterwards. Callbacks of a ProgramSession come from another thread and are awaited
 * through atomics. Those of a PluginSession come on the calling thread, so a test has to wait in
 * SpinUntil for them to run.
 */
#include "common/nv_exception.h"
#include "common/snmp/plugin_snmp_session.h"
#include "common/snmp/snmp_async_request.h"
#include "common/snmp/snmp_request.h"
#include "snmp_test_support.h"

#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using snmptest::Playpen;

namespace {

// Filled by RecordAsync, possibly on another thread. The mutex guards the plain members; the
// counter is atomic so that a test can wait on it without the lock.
struct Seen
{
    std::mutex mutex;
    QList<SnmpResult> results;
    QStringList values;
    std::thread::id thread;
    std::atomic<int> calls{0};
};

void RecordAsync(SnmpResult *result, CSnmpVarList *list, void *user)
{
    auto *seen = static_cast<Seen *>(user);
    std::lock_guard guard(seen->mutex);
    seen->results.append(*result);
    // Takes the last entry's value, or an empty string for an empty list, so that values and
    // results keep matching indexes.
    seen->values.append(list->GetCount() > 0 ? list->GetAt(list->GetCount() - 1)->value : QString());
    seen->thread = std::this_thread::get_id();
    // Raised last: a test that sees the new count finds the result, value and thread already
    // stored.
    ++seen->calls;
}

class ProgramSession : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(InitSnmpSession(home.Path(), QString())); }
    void TearDown() override { ExitSnmpSession(); }
    // Outlives the session, which TearDown ends before the fixture's members are destroyed.
    awtest::TempHome home;
};

TEST_F(ProgramSession, RepliesArriveOnThePollingThread)
{
    AW_REQUIRE_SNMPD(address, port);
    Seen seen;
    {
        CSnmpRequest request;
        snmptest::AimAtAgent(request, address, port);
        request.agentTag = QStringLiteral("ap-1");
        request.varList.Add(Playpen(QStringLiteral("1.4")), QStringLiteral("c"), SyntaxCounter,
                            AccessReadOnly);
        request.GetAsync(&RecordAsync, true, &seen);
        // The call works on a copy: the caller may change its list at once.
        request.varList.GetAt(0)->value = QStringLiteral("changed");
    }   // waits for the reply
    // The request's destructor has already waited for the callback, so the members can be read
    // here without the mutex.
    ASSERT_EQ(seen.calls.load(), 1);
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(seen.results[0].code, 0);
    EXPECT_EQ(seen.results[0].message, QStringLiteral("(NvSNMP++) Ok!"));
    EXPECT_EQ(seen.results[0].agentAddress, address);
    EXPECT_EQ(seen.results[0].agentPort, port.toUInt());
    EXPECT_EQ(seen.results[0].agentTag, QStringLiteral("ap-1"));
    EXPECT_TRUE(seen.results[0].done);
    // Larger than a signed 32-bit integer holds; read as one, it would come out as -294967296.
    EXPECT_EQ(seen.values[0], QStringLiteral("4000000000"));
}

TEST_F(ProgramSession, DestructorReturnsOnlyAfterTheTimeOutCallback)
{
    snmptest::SilentAgent silent;
    Seen seen;
    QElapsedTimer timer;
    timer.start();
    {
        CSnmpRequest request;
        request.port = silent.Port();
        // In hundredths of a second: with no retries, the call ends after a single try of 300 ms.
        request.timeout = 30;
        request.retries = 0;
        request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                            SyntaxDisplayString, AccessReadOnly);
        request.GetAsync(&RecordAsync, true, &seen);
        EXPECT_EQ(request.Outstanding(), 1);
    }
    // Leaves 50 ms of slack below the 300 ms time-out. A destructor that did not wait would get
    // here almost at once.
    EXPECT_GE(timer.elapsed(), 250);
    ASSERT_EQ(seen.calls.load(), 1);
    EXPECT_EQ(seen.results[0].code, -405);
    EXPECT_TRUE(seen.results[0].done);
}

TEST_F(ProgramSession, EndingTheSessionDropsOutstandingCallbacks)
{
    snmptest::SilentAgent silent;
    Seen seen;
    CSnmpRequest request;
    request.port = silent.Port();
    // Five seconds a try, so no time-out can fall due before the session is ended below.
    request.timeout = 500;
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxDisplayString, AccessReadOnly);
    request.GetAsync(&RecordAsync, true, &seen);
    // TearDown ends the session a second time, so this call has to be repeatable.
    ExitSnmpSession();
    EXPECT_EQ(request.Outstanding(), 0);
    EXPECT_EQ(seen.calls.load(), 0);
    try {
        // With no session left the call must throw. FAIL is reached only if it returns normally.
        request.GetAsync(&RecordAsync, true, &seen);
        FAIL() << "no session";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), -506);
    }
}

// Abandoned calls end at once, without their callbacks, while a later call
// of the same request goes on as usual.
TEST_F(ProgramSession, AbandonedCallsEndAtOnceWithoutTheirCallbacks)
{
    snmptest::SilentAgent silent;
    Seen seen;
    CSnmpRequest request;
    request.port = silent.Port();
    request.timeout = 60000;   // hundredths: ten minutes a try
    request.retries = 2;
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxDisplayString, AccessReadOnly);
    request.GetAsync(&RecordAsync, true, &seen);
    request.GetAsync(&RecordAsync, true, &seen);
    // Waits until both requests have reached the agent, so that the calls are abandoned while
    // awaiting replies and not before they were sent.
    ASSERT_TRUE(silent.WaitForDatagrams(2, 5000));
    ASSERT_EQ(request.Outstanding(), 2);

    request.AbandonOutstanding();
    // Three tries of ten minutes would take half an hour, so finishing within ten seconds shows
    // that the calls did not simply time out.
    EXPECT_TRUE(awtest::PumpUntil([&] { return request.Outstanding() == 0; }, 10000))
        << "the calls still wait for their time-outs";
    EXPECT_EQ(seen.calls.load(), 0);

    // One try of 50 ms. The count must then reach exactly one, which also shows that the two
    // abandoned calls stayed silent.
    request.timeout = 5;
    request.retries = 0;
    request.GetAsync(&RecordAsync, true, &seen);
    EXPECT_TRUE(awtest::PumpUntil([&] { return seen.calls.load() == 1; }, 10000));
    EXPECT_EQ(seen.results.value(0).code, -405) << "a call made afterwards ends as before";
}

// A callback that deletes its own request must not wait for itself.
TEST_F(ProgramSession, CallbackMayDeleteItsRequest)
{
    snmptest::SilentAgent silent;
    // Lives on the test's stack and so outlasts the request that the callback deletes. The flag is
    // atomic because the callback runs on another thread.
    struct Owner
    {
        CSnmpRequest *request = nullptr;
        std::atomic<bool> done{false};
    } owner;
    owner.request = new CSnmpRequest;
    owner.request->port = silent.Port();
    owner.request->timeout = 5;
    owner.request->retries = 0;
    owner.request->varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                               SyntaxDisplayString, AccessReadOnly);
    owner.request->GetAsync(
        [](SnmpResult *, CSnmpVarList *, void *user) {
            auto *o = static_cast<Owner *>(user);
            delete o->request;
            // Set only once the delete has returned. If the destructor waited for the callback it
            // is running in, the flag would stay false and the wait below would give up after five
            // seconds.
            o->done = true;
        },
        true, &owner);
    ASSERT_TRUE(snmptest::SpinUntil([&] { return owner.done.load(); }, 5000));
}

// SNMPv3 calls keep a net-snmp session each: the engine discovery runs as
// part of the call, and each call's pass phrases are the ones used.
TEST_F(ProgramSession, V3CallsDiscoverTheEngineAndSpeakWithTheirOwnPassPhrases)
{
    AW_REQUIRE_SNMPD(address, port);
    const snmptest::V3User user =
        snmptest::ParseV3User(qEnvironmentVariable("AW_TEST_SNMPD_V3_SHA_AES"));
    CSnmpRequest request;
    snmptest::AimAtAgent(request, address, port);
    snmptest::UseV3User(request, user);
    request.varList.Add(Playpen(QStringLiteral("1.3")), QStringLiteral("d"), SyntaxDisplayString,
                        AccessReadOnly);
    Seen seen;
    // The wrong pass phrase sits between two right ones, to show that neither a success nor a
    // failure carries over to the next call.
    const QStringList passwords = {user.authPassword, QStringLiteral("not-the-password"),
                                   user.authPassword};
    for (int i = 0; i < passwords.size(); ++i) {
        request.authPassword = passwords[i];
        request.GetAsync(&RecordAsync, true, &seen);
        // Waiting for each call before sending the next keeps the results in the order of the pass
        // phrases, so index i stands for the same call in both.
        ASSERT_TRUE(snmptest::SpinUntil([&] { return seen.calls.load() == i + 1; }, 10000));
    }
    std::lock_guard guard(seen.mutex);
    EXPECT_EQ(seen.results[0].code, 0);
    EXPECT_EQ(seen.values[0], QStringLiteral("Airwarden test"));
    EXPECT_EQ(seen.results[1].code, -308);
    EXPECT_EQ(seen.results[2].code, 0);
    EXPECT_EQ(seen.values[2], QStringLiteral("Airwarden test"));
    EXPECT_NE(seen.thread, std::this_thread::get_id());
}

class PluginSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        snmptest::App();
        ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
    }
    void TearDown() override { ExitPluginSnmpSession(); }
    awtest::TempHome home;
};

// Plain members are enough here, unlike in Seen, because the callbacks run on the test's own
// thread while it waits.
struct Walk
{
    CSnmpAsyncRequest *request = nullptr;
    QStringList rows;
    bool ended = false;
    // Starts away from 0, so a walk that never had a callback cannot pass for a success.
    int code = 1;
    std::thread::id thread;
};

// One row per callback; the walk goes on from the list received.
void WalkStep(SnmpResult *result, CSnmpVarList *list, void *user)
{
    auto *w = static_cast<Walk *>(user);
    w->thread = std::this_thread::get_id();
    w->code = result->code;
    // The closing callback adds only entry 1's value and sends nothing more, which ends the chain
    // of calls.
    if (result->done) {
        w->ended = true;
        w->rows << list->GetAt(1)->value;
        return;
    }
    w->rows << list->GetAt(0)->value + QLatin1Char('=') + list->GetAt(1)->value;
    // The copied list carries the place the walk has reached. The test's first call passes true,
    // and each one sent from here passes false.
    w->request->varList.Copy(*list);
    w->request->GetAsync(&WalkStep, false, w);
}

TEST_F(PluginSession, TableReadCallsBackOncePerRowOnTheCallersThread)
{
    AW_REQUIRE_SNMPD(address, port);
    Walk walk;
    auto request = std::make_unique<CSnmpAsyncRequest>();
    snmptest::AimAtAgent(*request, address, port);
    request->varList = CSnmpVarList(nullptr, MVT_FMV, 1);
    // The order matters to WalkStep: entry 0 gives the row's number and entry 1 its label, joined
    // as "1=one".
    request->varList.Add(Playpen(QStringLiteral("4.1.1")), QStringLiteral("row"), SyntaxInteger,
                         AccessNotAccessible);
    request->varList.Add(Playpen(QStringLiteral("4.1.3")), QStringLiteral("label"),
                         SyntaxDisplayString, AccessReadOnly);
    walk.request = request.get();
    request->GetAsync(&WalkStep, true, &walk);
    ASSERT_TRUE(snmptest::SpinUntil([&] { return walk.ended; }, 10000));
    EXPECT_EQ(walk.thread, std::this_thread::get_id());
    EXPECT_EQ(walk.code, 0);
    // Three rows and then the closing callback, whose entry 1 holds "(NOTDONE)".
    EXPECT_EQ(walk.rows, QStringList({"1=one", "2=two", "3=three", "(NOTDONE)"}));
}

TEST_F(PluginSession, DeletingTheRequestRightAfterSendingStillDeliversAndRestoresSets)
{
    AW_REQUIRE_SNMPD(address, port);
    Seen seen;
    auto request = std::make_unique<CSnmpAsyncRequest>();
    snmptest::AimAtAgent(*request, address, port);
    request->varList.Add(Playpen(QStringLiteral("3.1.8")), QStringLiteral("a"), SyntaxInteger,
                         AccessReadWrite);
    request->varList.Add(Playpen(QStringLiteral("3.7.8")), QStringLiteral("b"),
                         SyntaxDisplayString, AccessReadWrite);
    request->varList.GetAt(0)->value = QStringLiteral("1");
    request->varList.GetAt(1)->value = QStringLiteral("old");
    const QStringList values = {QStringLiteral("new")};
    request->SetAsync(&RecordAsync, true, QStringLiteral("1"), &values, &seen);
    // Checked right after sending: the list has its old value and access back although "new" was
    // what the call sent.
    EXPECT_EQ(request->varList.GetAt(1)->value, QStringLiteral("old"));
    EXPECT_EQ(request->varList.GetAt(0)->access, int(AccessReadWrite));
    request->GetAsync(&RecordAsync, true, &seen);
    // Both calls are still out at this point. Their callbacks write to seen, which therefore has
    // to outlive them, and not to the request.
    request.reset();
    ASSERT_TRUE(snmptest::SpinUntil([&] { return seen.calls.load() == 2; }, 10000));
    EXPECT_EQ(seen.results[0].code, 0);
    EXPECT_EQ(seen.results[1].code, 0);
    // The agent holds "new" even though the request's list went back to "old".
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.7.8.0")), "\"new\"");
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.1.8.0")), "0");
}

TEST_F(PluginSession, AfterTheSessionEndsNoCallbackRuns)
{
    snmptest::SilentAgent silent;
    Seen seen;
    CSnmpAsyncRequest request;
    request.port = silent.Port();
    request.timeout = 5;
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxDisplayString, AccessReadOnly);
    request.GetAsync(&RecordAsync, true, &seen);
    ExitPluginSnmpSession();
    // The condition is never true, so this just keeps events running for 300 ms. That is well past
    // the first 50 ms try, giving a stray callback its chance to show up.
    snmptest::SpinUntil([] { return false; }, 300);
    EXPECT_EQ(seen.calls.load(), 0);
}

} // namespace
