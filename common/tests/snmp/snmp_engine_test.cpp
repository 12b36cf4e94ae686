// The sessions' engine: one socket for every SNMPv1/v2c call of a session,
// replies taken only from the agent asked, time-outs on their deadlines,
// thousands of calls in flight at once.
#include "common/nv_exception.h"
#include "common/nv_option_list.h"
#include "common/snmp/plugin_snmp_session.h"
#include "common/snmp/snmp_async_request.h"
#include "common/snmp/snmp_request.h"
#include "fake_agents.h"
#include "snmp_test_support.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace snmptest;

namespace {

const QString kSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
constexpr int kTimeoutCode = -405;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What one call heard.
struct Slot
{
    std::atomic<bool> ended{false};
    int code = 1;
    QString value;
    QString secondValue;   // of entry 1, when the list has one
    QString instance;
    QString agentAddress;
    QString agentTag;
    quint16 agentPort = 0;
    int arrival = -1;       // the order in which the calls ended
    double sentMs = 0;      // GetAsync called, since the test's start
    double endedMs = 0;
    std::thread::id thread;
};

struct Calls
{
    explicit Calls(size_t count) : ends(count) {}
    std::vector<Slot> ends;
    std::atomic<int> ended{0};
    Clock::time_point start = Clock::now();

    bool AllEnded(int timeoutMs)
    {
        return SpinUntil([this] { return ended.load() == int(ends.size()); }, timeoutMs);
    }
};

struct Token
{
    Calls *calls;
    size_t index;
};

void Record(SnmpResult *result, CSnmpVarList *list, void *user)
{
    auto *token = static_cast<Token *>(user);
    Slot &slot = token->calls->ends[token->index];
    slot.code = result->code;
    slot.agentAddress = result->agentAddress;
    slot.agentTag = result->agentTag;
    slot.agentPort = result->agentPort;
    if (list->GetCount() > 0) {
        slot.value = list->GetAt(0)->value;
        slot.instance = list->GetAt(0)->instance;
    }
    if (list->GetCount() > 1)
        slot.secondValue = list->GetAt(1)->value;
    slot.endedMs = MsSince(token->calls->start);
    slot.thread = std::this_thread::get_id();
    slot.arrival = token->calls->ended.fetch_add(1);
    slot.ended = true;
}

// A v2c get of sysName.0 (an SVT_SV list asks "1.3.6.1.2.1.1.5" + ".0").
void Aim(CSnmpRequestBase &request, quint16 port, int timeout, int retries,
         const QString &oid = QStringLiteral("1.3.6.1.2.1.1.5"))
{
    request.agentAddress = QStringLiteral("127.0.0.1");
    request.port = port;
    request.version = 1;
    request.readCommunity = QStringLiteral("wrenly");
    request.timeout = timeout;
    request.retries = retries;
    request.varList.RemoveAll();
    request.varList.Add(oid, QStringLiteral("n"), SyntaxDisplayString, AccessReadOnly);
}

QByteArray SysName(const QString &value)
{
    return BerVarBind(kSysName, Tlv(0x04, value.toLatin1()));
}

// The request id TLV of `message` plus one.
QByteArray OtherRequestId(const QByteArray &message)
{
    const QByteArray id = RequestId(message);
    qint64 value = qint8(id[2]);
    for (qsizetype i = 3; i < id.size(); ++i)
        value = value * 256 + quint8(id[i]);
    return BerInteger(value + 1);
}

// The request's bindings sent back, each with the value "echo".
QByteArray EchoedBindings(const QByteArray &message)
{
    qsizetype pos = 0;
    const QByteArray sequence = ReadTlv(message, &pos);
    qsizetype inner = 0;
    ReadTlv(sequence, &inner);
    ReadTlv(sequence, &inner);
    const QByteArray pdu = ReadTlv(sequence, &inner);
    qsizetype p = 0;
    for (int i = 0; i < 3; ++i)
        ReadTlv(pdu, &p);   // request id, error status, error index
    const QByteArray list = ReadTlv(pdu, &p);
    QByteArray out;
    for (qsizetype at = 0; at < list.size();) {
        const QByteArray binding = ReadTlv(list, &at);
        qsizetype b = 0;
        out += Tlv(0x30, Tlv(0x06, ReadTlv(binding, &b)) + Tlv(0x04, "echo"));
    }
    return out;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(InitSnmpSession(home.Path(), QString())); }
    void TearDown() override { ExitSnmpSession(); }
    awtest::TempHome home;
};

TEST_F(EngineTest, OnlyTheAgentAskedMayAnswer)
{
    using Answer = ScriptedAgent::Answer;
    struct Case
    {
        const char *name;
        Answer answer;
        int code;
        QString value;
    };
    const Case cases[] = {
        {"the agent itself",
         [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), SysName("real"))); },
         0, "real"},
        {"another address, same request id",
         [](const auto &r, auto &a) {
             a.ReplyFrom("127.0.0.2", r, Response(RequestId(r.bytes), SysName("spoofed")));
         },
         kTimeoutCode, ""},
        {"the agent's address, another port",
         [](const auto &r, auto &a) {
             a.ReplyFrom("127.0.0.1", r, Response(RequestId(r.bytes), SysName("spoofed")));
         },
         kTimeoutCode, ""},
        {"another request id",
         [](const auto &r, auto &a) { a.Reply(r, Response(OtherRequestId(r.bytes), SysName("stale"))); },
         kTimeoutCode, ""},
        {"another version",
         [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), SysName("v1"), 0)); },
         kTimeoutCode, ""},
        {"a spoofed reply first, then the agent's",
         [](const auto &r, auto &a) {
             a.ReplyFrom("127.0.0.2", r, Response(RequestId(r.bytes), SysName("spoofed")));
             a.Reply(r, Response(RequestId(r.bytes), SysName("real")));
         },
         0, "real"},
        {"the agent answering twice",
         [](const auto &r, auto &a) {
             a.Reply(r, Response(RequestId(r.bytes), SysName("first")));
             a.Reply(r, Response(RequestId(r.bytes), SysName("second")));
         },
         0, "first"},
    };
    for (const Case &c : cases) {
        ScriptedAgent agent(c.answer);
        Calls calls(1);
        Token token{&calls, 0};
        {
            CSnmpRequest request;
            Aim(request, agent.Port(), 30, 0);
            request.GetAsync(&Record, true, &token);
        }   // waits for the call's end
        SpinUntil([] { return false; }, 100);   // a second callback would come now
        EXPECT_EQ(calls.ended.load(), 1) << c.name;
        EXPECT_EQ(calls.ends[0].code, c.code) << c.name;
        EXPECT_EQ(calls.ends[0].value, c.value) << c.name;
    }
}

TEST_F(EngineTest, TimeOutsComeInDeadlineOrderNeverEarly)
{
    SilentAgent silent;
    constexpr size_t kCount = 240;
    Calls calls(kCount);
    std::vector<Token> tokens(kCount);
    std::vector<int> timeouts(kCount);
    std::vector<double> arrivedMs(kCount);   // the datagram reached the agent
    CSnmpRequest request;
    Aim(request, silent.Port(), 10, 0);
    for (size_t i = 0; i < kCount; ++i) {
        // Time-outs of 100 to 2,400 ms in a scrambled order, 100 ms apart:
        // more than sending them all takes, even under a sanitizer.
        timeouts[i] = 10 + int(i * 37 % 24) * 10;
        request.timeout = timeouts[i];
        tokens[i] = {&calls, i};
        calls.ends[i].sentMs = MsSince(calls.start);
        request.GetAsync(&Record, true, &tokens[i]);
        // The time-out runs from when the datagram leaves, which may be on
        // the dispatching thread after GetAsync returned.
        ASSERT_TRUE(silent.WaitForDatagrams(int(i) + 1, 5000)) << "call " << i << " never sent";
        arrivedMs[i] = MsSince(calls.start);
    }
    ASSERT_TRUE(calls.AllEnded(15000));
    std::vector<const Slot *> byArrival(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        const Slot &slot = calls.ends[i];
        EXPECT_EQ(slot.code, kTimeoutCode);
        const double waited = slot.endedMs - slot.sentMs;
        EXPECT_GE(waited, timeouts[i] * 10 - 1) << "call " << i << " ended early";
        EXPECT_LT(waited, timeouts[i] * 10 + 1000) << "call " << i << " ended late";
        byArrival[size_t(slot.arrival)] = &slot;
    }
    // The calls end in the order of their deadlines (sending time plus
    // time-out). The time-outs lie 100 ms apart, but a busy machine can stall
    // the sending loop for longer, so the deadlines, not the time-outs, are
    // compared: each lies between the call and the datagram's arrival, plus
    // the time-out, and a few milliseconds are left for the timer's grain.
    for (size_t k = 1; k < kCount; ++k) {
        const size_t previous = size_t(byArrival[k - 1] - calls.ends.data());
        const size_t current = size_t(byArrival[k] - calls.ends.data());
        EXPECT_LE(calls.ends[previous].sentMs + timeouts[previous] * 10.0,
                  arrivedMs[current] + timeouts[current] * 10.0 + 5.0)
            << "arrival " << k << ", sent at " << calls.ends[previous].sentMs << " and "
            << calls.ends[current].sentMs << " ms";
    }
}

TEST_F(EngineTest, SilentAgentsDoNotHoldUpAnsweringOnes)
{
    SilentAgent silent;
    ScriptedAgent agent(
        [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), SysName("up"))); });
    constexpr size_t kSilent = 2000;
    constexpr size_t kAnswering = 200;
    Calls silentCalls(kSilent);
    Calls answeringCalls(kAnswering);
    std::vector<Token> silentTokens(kSilent);
    std::vector<Token> answeringTokens(kAnswering);
    CSnmpRequest toSilent;
    Aim(toSilent, silent.Port(), 500, 1);   // 10 s in all
    CSnmpRequest toAgent;
    Aim(toAgent, agent.Port(), 500, 1);
    for (size_t i = 0; i < kSilent; ++i) {
        silentTokens[i] = {&silentCalls, i};
        toSilent.GetAsync(&Record, true, &silentTokens[i]);
        if (i % (kSilent / kAnswering) == 0) {
            const size_t k = i / (kSilent / kAnswering);
            answeringTokens[k] = {&answeringCalls, k};
            toAgent.GetAsync(&Record, true, &answeringTokens[k]);
        }
    }
    ASSERT_TRUE(answeringCalls.AllEnded(8000)) << answeringCalls.ended.load() << " answered";
    for (const Slot &slot : answeringCalls.ends) {
        EXPECT_EQ(slot.code, 0);
        EXPECT_EQ(slot.value, QStringLiteral("up"));
    }
    EXPECT_EQ(silentCalls.ended.load(), 0);
    ExitSnmpSession();   // the silent calls end unheard
    EXPECT_EQ(silentCalls.ended.load(), 0);
}

TEST_F(EngineTest, ThousandsOfAgentsInFlightEachGetTheirOwnReply)
{
    // Every 127.4.x.y address is an agent whose name is its address; those
    // ending in 7 are silent.
    ScriptedAgent agents(
        [](const auto &r, auto &a) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &r.to, text, sizeof text);
            if (QByteArray(text).endsWith('7'))
                return;
            a.Reply(r, Response(RequestId(r.bytes), SysName(QStringLiteral("dev-") + text)));
        },
        "0.0.0.0");
    constexpr size_t kCount = 5000;
    Calls calls(kCount);
    std::vector<Token> tokens(kCount);
    QStringList addresses;
    CSnmpRequest request;
    // Retries: a burst of 5,000 may overrun the agent's socket where the
    // system keeps its buffers small.
    Aim(request, agents.Port(), 100, 2);
    for (size_t i = 0; i < kCount; ++i) {
        addresses << QStringLiteral("127.4.%1.%2").arg(i / 250).arg(i % 250 + 1);
        request.agentAddress = addresses.last();
        request.agentTag = QStringLiteral("tag-") + addresses.last();
        tokens[i] = {&calls, i};
        request.GetAsync(&Record, true, &tokens[i]);
    }
    ASSERT_TRUE(calls.AllEnded(40000)) << calls.ended.load() << " ended";
    int answered = 0;
    for (size_t i = 0; i < kCount; ++i) {
        const Slot &slot = calls.ends[i];
        EXPECT_EQ(slot.agentAddress, addresses[qsizetype(i)]);
        EXPECT_EQ(slot.agentTag, QStringLiteral("tag-") + addresses[qsizetype(i)]);
        EXPECT_EQ(slot.agentPort, agents.Port());
        if (addresses[qsizetype(i)].endsWith(QLatin1Char('7'))) {
            EXPECT_EQ(slot.code, kTimeoutCode) << addresses[qsizetype(i)].toStdString();
            continue;
        }
        ++answered;
        EXPECT_EQ(slot.code, 0) << addresses[qsizetype(i)].toStdString();
        EXPECT_EQ(slot.value, QStringLiteral("dev-") + addresses[qsizetype(i)]);
    }
    EXPECT_EQ(answered, 4500);
}

TEST_F(EngineTest, RepliesOutOfOrderFromOneAgentFindTheirCalls)
{
    // The agent holds every request and answers them last first.
    constexpr size_t kCount = 300;
    std::mutex mutex;
    std::vector<ScriptedAgent::Request> held;
    ScriptedAgent agent([&](const auto &r, auto &a) {
        std::lock_guard guard(mutex);
        held.push_back(r);
        if (held.size() < kCount)
            return;
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            a.Reply(*it, Response(RequestId(it->bytes), EchoedBindings(it->bytes)));
    });
    Calls calls(kCount);
    std::vector<Token> tokens(kCount);
    CSnmpRequest request;
    for (size_t i = 0; i < kCount; ++i) {
        Aim(request, agent.Port(), 1000, 0, QStringLiteral("1.3.6.1.4.1.8072.9999.%1").arg(i));
        tokens[i] = {&calls, i};
        request.GetAsync(&Record, true, &tokens[i]);
    }
    ASSERT_TRUE(calls.AllEnded(20000));
    for (size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(calls.ends[i].code, 0);
        EXPECT_EQ(calls.ends[i].instance, QStringLiteral("1.3.6.1.4.1.8072.9999.%1.0").arg(i));
        EXPECT_EQ(calls.ends[i].value, QStringLiteral("echo"));
    }
    EXPECT_EQ(calls.ends[kCount - 1].arrival, 0);
}

// A poll sends thousands of calls with one list; a call must still see the
// list as it was when that call was sent, whatever changes after.
TEST_F(EngineTest, EachCallReadsItsReplyIntoTheListAsItWasSent)
{
    ScriptedAgent agent(
        [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), EchoedBindings(r.bytes))); });
    struct Change
    {
        const char *name;
        std::function<void(CSnmpVarList &)> apply;
        QString before;   // what the first call's callback sees of entry 0
        QString after;    // ... the second's
    };
    const Change changes[] = {
        {"syntax", [](CSnmpVarList &l) { l.GetAt(0)->syntax = SyntaxOctetString; },
         QStringLiteral("echo"), QStringLiteral("6563686F")},
        {"options",
         [](CSnmpVarList &l) {
             static NvOptionList labels = [] {
                 NvOptionList list(nullptr, NvOptionList::TextValues);
                 list.AppendItem({0, QStringLiteral("echo"), QStringLiteral("Echoed")});
                 return list;
             }();
             l.GetAt(0)->options = &labels;
         },
         QStringLiteral("echo"), QStringLiteral("Echoed")},
        {"another entry's value", [](CSnmpVarList &l) { l.GetAt(1)->value = QStringLiteral("new"); },
         QStringLiteral("old"), QStringLiteral("new")},
    };
    for (const Change &change : changes) {
        for (bool async : {false, true}) {
            Calls calls(2);
            Token first{&calls, 0};
            Token second{&calls, 1};
            std::unique_ptr<CSnmpRequestBase> owner;
            std::function<void(Token *)> send;
            if (async) {
                auto request = std::make_unique<CSnmpAsyncRequest>(SnmpSessionKind::Program);
                send = [r = request.get()](Token *t) { r->GetAsync(&Record, true, t); };
                owner = std::move(request);
            } else {
                auto request = std::make_unique<CSnmpRequest>();
                send = [r = request.get()](Token *t) { r->GetAsync(&Record, true, t); };
                owner = std::move(request);
            }
            Aim(*owner, agent.Port(), 300, 0);
            owner->varList.Add(QStringLiteral("1.3.6.1.2.1.1.6"), QStringLiteral("w"),
                               SyntaxDisplayString, AccessWriteOnly);
            owner->varList.GetAt(1)->value = QStringLiteral("old");
            send(&first);
            change.apply(owner->varList);
            send(&second);
            ASSERT_TRUE(calls.AllEnded(5000)) << change.name;
            const bool valueChange = QByteArray(change.name).startsWith("another");
            auto seen = [&](int call) {
                return valueChange ? calls.ends[size_t(call)].secondValue
                                   : calls.ends[size_t(call)].value;
            };
            EXPECT_EQ(seen(0), change.before) << change.name << (async ? " async" : "");
            EXPECT_EQ(seen(1), change.after) << change.name << (async ? " async" : "");
            owner.reset();
        }
    }
}

TEST_F(EngineTest, ARefusedSendEndsItsCallAndNothingElse)
{
    ScriptedAgent agent(
        [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), SysName("up"))); });
    Calls calls(2);
    Token refused{&calls, 0};
    Token answered{&calls, 1};
    CSnmpRequest request;
    Aim(request, agent.Port(), 100, 0);
    // The system refuses a datagram to the broadcast address of a socket
    // that did not ask for broadcasts: nothing leaves this machine.
    request.agentAddress = QStringLiteral("255.255.255.255");
    request.GetAsync(&Record, true, &refused);
    request.agentAddress = QStringLiteral("127.0.0.1");
    request.GetAsync(&Record, true, &answered);
    ASSERT_TRUE(calls.AllEnded(5000));
    EXPECT_EQ(calls.ends[0].code, -422);
    EXPECT_EQ(calls.ends[1].code, 0);
    EXPECT_EQ(calls.ends[1].value, QStringLiteral("up"));
}

TEST(PluginEngine, TimeOutsAndRepliesArriveOnTheCallersThread)
{
    App();
    awtest::TempHome home;
    ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
    SilentAgent silent;
    ScriptedAgent agent(
        [](const auto &r, auto &a) { a.Reply(r, Response(RequestId(r.bytes), SysName("up"))); });
    constexpr size_t kAnswering = 500;
    Calls calls(kAnswering + 1);
    std::vector<Token> tokens(kAnswering + 1);
    CSnmpAsyncRequest request;
    Aim(request, silent.Port(), 20, 1);   // two tries of 200 ms
    tokens[kAnswering] = {&calls, kAnswering};
    calls.ends[kAnswering].sentMs = MsSince(calls.start);
    request.GetAsync(&Record, true, &tokens[kAnswering]);
    Aim(request, agent.Port(), 100, 0);
    for (size_t i = 0; i < kAnswering; ++i) {
        tokens[i] = {&calls, i};
        request.GetAsync(&Record, true, &tokens[i]);
    }
    ASSERT_TRUE(calls.AllEnded(10000));
    for (size_t i = 0; i < kAnswering; ++i) {
        EXPECT_EQ(calls.ends[i].code, 0);
        EXPECT_EQ(calls.ends[i].thread, std::this_thread::get_id());
    }
    const Slot &late = calls.ends[kAnswering];
    EXPECT_EQ(late.code, kTimeoutCode);
    EXPECT_EQ(late.thread, std::this_thread::get_id());
    EXPECT_GE(late.endedMs - late.sentMs, 400 - 1);
    ExitPluginSnmpSession();
}

// A request deleted while its call is out works the session's events off
// itself until the call ends; the session's own timer and notifier must then
// plan again, or the next call waits for a deadline planned before.
TEST(PluginEngine, ACallAfterARequestWaitedForItsOwnLeavesAtOnce)
{
    App();
    awtest::TempHome home;
    ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
    SilentAgent silent;
    ScriptedAgent agent([](const auto &r, auto &a) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a.Reply(r, Response(RequestId(r.bytes), SysName("up")));
    });
    Calls calls(3);
    std::vector<Token> tokens{{&calls, 0}, {&calls, 1}, {&calls, 2}};
    CSnmpAsyncRequest waiting;
    Aim(waiting, silent.Port(), 500, 0);   // one try of 5 s: the session's timer
    waiting.GetAsync(&Record, true, &tokens[0]);
    SpinUntil([] { return false; }, 100);   // it leaves; its deadline is planned

    auto deleted = std::make_unique<CSnmpRequest>(SnmpSessionKind::Plugin);
    Aim(*deleted, agent.Port(), 100, 0);
    deleted->GetAsync(&Record, true, &tokens[1]);
    deleted.reset();
    ASSERT_TRUE(calls.ends[1].ended.load());
    EXPECT_EQ(calls.ends[1].code, 0);

    CSnmpAsyncRequest next;
    Aim(next, agent.Port(), 100, 0);
    const Clock::time_point sent = Clock::now();
    next.GetAsync(&Record, true, &tokens[2]);
    ASSERT_TRUE(SpinUntil([&] { return calls.ends[2].ended.load(); }, 8000));
    EXPECT_EQ(calls.ends[2].code, 0);
    EXPECT_LT(MsSince(sent), 2000) << "the call waited for the silent agent's time-out";
    EXPECT_FALSE(calls.ends[0].ended.load());
    ExitPluginSnmpSession();
}

} // namespace
