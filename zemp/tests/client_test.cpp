// The client on a real socket, against a scripted device port. Every test
// case runs in a network namespace of its own (loopback only), so the
// broadcasts stay there.

#include "zemp/al_zemp_client.h"
#include "zemp/tests/zemp_test_support.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_wire.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using zemptest::FakeDevice;
using zemptest::Finish;
using zemptest::Hex;
using zemptest::PumpUntil;
using zemptest::ReplyTo;

namespace {

const QByteArray kMac = Hex("001122334455");
const QByteArray kOtherMac = Hex("00AABBCCDDEE");
const QString kMacText = "001122334455";

const NvZEMPVar kGatewayTemplate[] = {
    {1, "000a", "GateWay Address", 13, 3, nullptr, nullptr, {}},
    {},
};

struct Outcome
{
    // Codes of the client are 0 or negative, so 1 cannot be taken for a result.
    int code = 1;
    QString message;
    QString mac;
    quint8 sequence = 0;
    quint8 command = 0;
    unsigned long timeout = 0;
    qint64 atMs = 0;
};

// Records every callback of the requests that point at it.
struct Recorder
{
    QList<Outcome> calls;
    QElapsedTimer clock;
    Recorder() { clock.start(); }

    // The client takes a plain function pointer, so the recorder travels in `user`. The fields are
    // copied because the result is gone after the call.
    static void Callback(NvZEMPError *result, basicVarList *, void *user)
    {
        auto *self = static_cast<Recorder *>(user);
        self->calls.append({result->code, result->message, result->mac, result->sequence,
                            result->command, result->timeout, self->clock.elapsed()});
    }
};

// Each test gets a new client, whose sequence numbers therefore start at 0, and a device that
// stays silent until the test sets `answer` or calls Send.
class ZempClient : public ::testing::Test
{
protected:
    // The client's constructor throws in a thread without an event dispatcher, so the application
    // must exist first.
    static void SetUpTestSuite() { zemptest::EnsureApp(); }

    void SetUp() override
    {
        client = std::make_unique<AlZEMPClient>();
        client->SetRequestMode(AlZEMPClient::Broadcast, "127.0.0.1");
    }

    ZEMPVarlist GatewayGet()
    {
        ZEMPVarlist list(kGatewayTemplate);
        list.SetCommand(ZempWire::kGet);
        return list;
    }

    // A reply with the gateway item to the last request, from `mac`.
    static QByteArray GatewayReply(const QByteArray &request, const QByteArray &mac, quint8 status = 0)
    {
        // The item has the ID 000A, then the length 000A and the four bytes of 10.0.0.254. The
        // length includes the item's own six header bytes: 6 + 4 = 10.
        return Finish(ReplyTo(request, status, mac) + Hex("0301000A000A 0A0000FE"));
    }

    FakeDevice device;
    Recorder recorder;
    // Declared last and so destroyed first: its destructor may still run callbacks, which write
    // into `recorder`.
    std::unique_ptr<AlZEMPClient> client;
};

TEST_F(ZempClient, GatewayGetGoesOutByteForByteAndItsReplyIsRead)
{
    ZEMPVarlist lists[8];
    for (ZEMPVarlist &list : lists) {
        list = GatewayGet();
        list.SetCommand(ZempWire::kGet);
    }
    // Each request has its own list, because a reply is written into the list given with its
    // request. The eight requests get the sequences 0 to 7.
    for (int i = 0; i < 8; ++i)
        client->SendRequest(kMacText, &lists[i], &Recorder::Callback, 100, &recorder);
    ASSERT_TRUE(PumpUntil([&] { return device.requests.size() == 8; }, 5000));
    // Command 05 is followed by sequence 07 and length 002A, which is 42: a 36-byte header and one
    // 6-byte item without a value. The MAC stands at offset 28.
    EXPECT_EQ(device.requests[7],
              Hex("092B1338 0507 002A 0000 0000 00000000000000000000000000000000"
                  "001122334455 0200 0301000A0006"));

    device.Send(GatewayReply(device.requests[7], kMac));
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    const Outcome &call = recorder.calls.first();
    EXPECT_EQ(call.code, 0);
    EXPECT_EQ(call.message, "(NvZEMP) Ok!");
    EXPECT_EQ(call.sequence, 7);
    EXPECT_EQ(call.command, ZempWire::kGet);
    EXPECT_EQ(call.mac, kMacText);
    EXPECT_EQ(call.timeout, 100u);
    EXPECT_EQ(lists[7].GetItemValue(0), "10.0.0.254");
    EXPECT_EQ(lists[6].GetItemValue(0), QString()) << "matched by sequence";
}

TEST_F(ZempClient, RepliesThatFailTheChecksAreDroppedSilently)
{
    ZEMPVarlist list = GatewayGet();
    list.SetCommand(ZempWire::kSet);
    client->SendRequest(kMacText, &list, &Recorder::Callback, 30, &recorder);
    ASSERT_TRUE(PumpUntil([&] { return device.requests.size() == 1; }, 5000));
    const QByteArray request = device.requests[0];

    QByteArray lengthOneLess = GatewayReply(request, kMac);
    // The field now says 45 while 46 bytes arrive.
    lengthOneLess[7] = char(lengthOneLess[7] - 1);
    device.Send(lengthOneLess);
    QByteArray wrongSequence = GatewayReply(request, kMac);
    // No pending request holds sequence 1, so GetReqData finds nothing.
    wrongSequence[5] = char(request[5] + 1);
    device.Send(wrongSequence);
    device.Send(GatewayReply(request, kOtherMac)) /* a set reply from another device */;
    device.Send(GatewayReply(request, kMac).left(35));
    QByteArray oversize = GatewayReply(request, kMac) + QByteArray(9000, 0);
    // The length field is set to the real size, 46 + 9000 = 9046 or 2356 in hex, so that a wrong
    // length is not what gets this datagram dropped.
    oversize[6] = char(oversize.size() >> 8);
    oversize[7] = char(oversize.size());
    device.Send(oversize);
    FakeDevice otherPort(64513);
    otherPort.socket.writeDatagram(GatewayReply(request, kMac), device.clientAddress, device.clientPort);

    // The 30 units are 300 ms. Had one of the datagrams been accepted, the first recorded code
    // would be 0 and not Timeout.
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 3000));
    EXPECT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].code, ZempCode::Timeout) << "none of the replies counted";
    EXPECT_EQ(recorder.calls[0].message, "(NvZEMP) Timeout!");
}

TEST_F(ZempClient, ReplyStatusGivesTheCodeAndErrorRepliesAreNotRead)
{
    // Status 0x10 counts as success, so it is the one case here whose item is read.
    struct Case {
        quint8 status;
        int code;
    } cases[] = {{1, ZempCode::PasswordError}, {2, ZempCode::NotDone}, {3, ZempCode::BadCommand},
                 {9, ZempCode::UnknownError}, {0x10, 0}};
    for (const Case &c : cases) {
        Recorder rec;
        ZEMPVarlist list = GatewayGet();
        list.SetCommand(ZempWire::kGet);
        // The preset value shows whether the reply's item was read; an error must leave it alone.
        list[0].value = "kept";
        const int before = int(device.requests.size());
        client->SendRequest(kMacText, &list, &Recorder::Callback, 200, &rec);
        ASSERT_TRUE(PumpUntil([&] { return device.requests.size() > before; }, 5000));
        device.Send(GatewayReply(device.requests.last(), kMac, c.status));
        ASSERT_TRUE(PumpUntil([&] { return !rec.calls.isEmpty(); }, 5000));
        EXPECT_EQ(rec.calls[0].code, c.code) << int(c.status);
        EXPECT_EQ(list.GetItemValue(0), c.code == 0 ? "10.0.0.254" : "kept") << int(c.status);
    }
}

TEST_F(ZempClient, SilentDeviceTimesOutOnceWithTheTargetMac)
{
    ZEMPVarlist list = GatewayGet();
    list.SetCommand(ZempWire::kGet);
    // Blanks in the MAC are skipped, and the callback gets the digits without them.
    client->SendRequest("00 11 22 33 44 55", &list, &Recorder::Callback, 25, &recorder);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    // The client's timer, which ended the request, turns every 20 ms.
    zemptest::PumpForAbsenceCheck(300);
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].code, ZempCode::Timeout);
    EXPECT_EQ(recorder.calls[0].mac, kMacText);
    // The 25 units are 250 ms, and a tick ends the request only after its deadline has passed, so
    // the call cannot come earlier. The upper limit leaves room for a busy machine.
    EXPECT_GE(recorder.calls[0].atMs, 250);
    EXPECT_LT(recorder.calls[0].atMs, 1000);
}

TEST_F(ZempClient, DiscoveryCollectsEveryReplyUntilItsDeadline)
{
    ZEMPVarlist list;
    const ZEMResponseVar replies[] = {{1, "0005", "Model Name", 17, 3, nullptr, {}}, {}};
    const ZEMPResponseVarList replyList(replies);
    list.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &replyList);
    list.SetCommand(ZempWire::kDiscover);
    // Each answer has a MAC of its own and a 9-byte item: 6 bytes of item header and 54 52 56, the
    // text TRV.
    device.answer = [](const QByteArray &request) {
        QList<QByteArray> answers;
        for (const char *mac : {"000000000001", "000000000002", "000000000003"})
            answers.append(Finish(ReplyTo(request, 0, Hex(mac)) + Hex("03010005 0009 545256")));
        return answers;
    };
    client->SendRequest("ffffffffffff", &list, &Recorder::Callback, 100, &recorder);
    // Three replies and the time-out that ends the discovery make four calls; the request stays
    // pending after each reply.
    ASSERT_TRUE(PumpUntil([&] { return recorder.calls.size() == 4; }, 3000));
    EXPECT_EQ(device.requests[0].mid(28, 6), Hex("FFFFFFFFFFFF"));
    EXPECT_EQ(device.requests[0].size(), 36) << "a plain discovery carries no items";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.calls[i].code, 0);
        EXPECT_EQ(recorder.calls[i].mac, "FFFFFFFFFFFF");
    }
    EXPECT_EQ(list.GetResponseItemValue(0, 0), "TRV");
    EXPECT_EQ(recorder.calls[3].code, ZempCode::Timeout);
    EXPECT_EQ(recorder.calls[3].mac, "FFFFFFFFFFFF");
    // The 100 units are 1000 ms, which the replies must not shorten.
    EXPECT_GE(recorder.calls[3].atMs, 1000);
    EXPECT_LT(recorder.calls[3].atMs, 1500);
}

TEST_F(ZempClient, TwoPendingRequestsAreMatchedBySequence)
{
    ZEMPVarlist first = GatewayGet(), second = GatewayGet();
    first.SetCommand(ZempWire::kGet);
    second.SetCommand(ZempWire::kGet);
    Recorder other;
    client->SendRequest(kMacText, &first, &Recorder::Callback, 200, &recorder);
    client->SendRequest(kMacText, &second, &Recorder::Callback, 200, &other);
    ASSERT_TRUE(PumpUntil([&] { return device.requests.size() == 2; }, 5000));
    EXPECT_EQ(device.requests[1][5], device.requests[0][5] + 1);
    // The second request is answered first, so matching by the order of sending would fill the
    // wrong list.
    device.Send(GatewayReply(device.requests[1], kMac));
    ASSERT_TRUE(PumpUntil([&] { return !other.calls.isEmpty(); }, 5000));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(second.GetItemValue(0), "10.0.0.254");
    EXPECT_EQ(first.GetItemValue(0), QString());
    device.Send(GatewayReply(device.requests[0], kMac));
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    EXPECT_EQ(other.calls.size(), 1);
}

TEST_F(ZempClient, AfterTwoHundredFiftySixRequestsTheOldestHolderOfASequenceIsMatched)
{
    // Sized once and not resized afterwards, since the client keeps pointers to the elements.
    std::vector<ZEMPVarlist> lists(257, GatewayGet());
    std::vector<Recorder> recorders(257);
    for (int i = 0; i < 257; ++i) {
        lists[size_t(i)].SetCommand(ZempWire::kGet);
        // The 300 units are 3000 ms. The first request must still be pending when the last has
        // been sent, or the reply would go to the other holder of sequence 0.
        client->SendRequest(kMacText, &lists[size_t(i)], &Recorder::Callback, 300, &recorders[size_t(i)]);
        // One at a time, so the device port's receive buffer never overflows.
        ASSERT_TRUE(PumpUntil([&] { return device.requests.size() == i + 1; }, 5000));
    }
    EXPECT_EQ(device.requests[256][5], device.requests[0][5]) << "the counter wrapped";
    device.Send(GatewayReply(device.requests[256], kMac));
    ASSERT_TRUE(PumpUntil([&] { return !recorders[0].calls.isEmpty(); }, 5000));
    // Requests 0 and 256 share both sequence 0 and the MAC, so only their order in the pending
    // list decides between them.
    EXPECT_EQ(recorders[0].calls[0].code, 0);
    EXPECT_TRUE(recorders[256].calls.isEmpty());
}

TEST_F(ZempClient, SendRefusalsThrowAndRecordNothing)
{
    ZEMPVarlist list = GatewayGet();
    // Ten digits make five bytes, not six; colons are not skipped as blanks are; command 4 fails
    // after its MAC was accepted but before anything is sent.
    struct Case {
        QString mac;
        quint8 command;
        int code;
    } cases[] = {{"0011223344", ZempWire::kGet, ZempCode::BadMac},
                 {"00:11:22:33:44:55", ZempWire::kGet, ZempCode::BadMac},
                 {kMacText, 4, ZempCode::BadCommand}};
    for (const Case &c : cases) {
        list.SetCommand(c.command);
        try {
            client->SendRequest(c.mac, &list, &Recorder::Callback, 10, &recorder);
            ADD_FAILURE() << "no exception for " << c.code;
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), c.code);
            EXPECT_EQ(e.GetErrorText(), ZempCodeText(c.code));
        }
    }
    list.SetCommand(ZempWire::kGet);
    client->SendRequest(kMacText, &list, &Recorder::Callback, 10, &recorder);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    EXPECT_EQ(device.requests.size(), 1);
    EXPECT_EQ(device.requests[0][5], 0) << "refused sends took no sequence number";
    EXPECT_EQ(recorder.calls.size(), 1);
}

TEST_F(ZempClient, SocketSetUpFailuresThrow)
{
    // SetRequestMode has not been called on this client, so it has no socket.
    AlZEMPClient fresh;
    ZEMPVarlist list = GatewayGet();
    list.SetCommand(ZempWire::kGet);
    try {
        fresh.SendRequest(kMacText, &list, nullptr, 10, nullptr);
        ADD_FAILURE();
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), ZempCode::SocketNotReady);
    }
    // The first address is well formed but belongs to no interface of the test's namespace, so
    // bind refuses it; the second text already fails in inet_pton.
    for (const char *address : {"10.9.8.7", "no address"}) {
        try {
            fresh.SetRequestMode(AlZEMPClient::Broadcast, address);
            ADD_FAILURE() << address;
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), ZempCode::SocketFailed);
            EXPECT_EQ(e.GetErrorText(), "(NvZEMP) Failed to create winsock.!");
        }
    }
}

TEST_F(ZempClient, DestructionWaitsForAPendingReplyAndReturnsAtOnceWithoutOne)
{
    QElapsedTimer clock;
    clock.start();
    // With nothing pending, WaitForPending returns before it starts its event loop.
    client.reset();
    EXPECT_LT(clock.elapsed(), 100);

    client = std::make_unique<AlZEMPClient>();
    client->SetRequestMode(AlZEMPClient::Broadcast, "127.0.0.1");
    ZEMPVarlist list = GatewayGet();
    list.SetCommand(ZempWire::kGet);
    device.answer = [](const QByteArray &request) {
        return QList<QByteArray>{GatewayReply(request, kMac)};
    };
    // The 10000 units are 100 s, so a time-out cannot be what ends the wait.
    client->SendRequest(kMacText, &list, &Recorder::Callback, 10000, &recorder);
    clock.restart();
    // No events run between the send and this call, so the reply is read and its callback made
    // inside the destructor's own loop. The 2000 ms allowed lie well under the 6000 ms limit.
    client.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].code, 0);
}

} // namespace
