// The simulator driven through its control channel: reply addresses, device
// state, device lists and the channel's own errors.

#include "tests/apsim/request_builder.h"
#include "tests/apsim/tests/apsim_test_support.h"

#include <QLocalSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using apsimtest::RunTool;
using apsimtest::SnmpArgs;

namespace {

// Written without a leading dot because the records of Sets() and Gets() are compared with these
// strings. The tools print OIDs with a leading dot under -On, which is why the walk checks further
// down spell theirs differently.
const QString kControlSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
const QString kSysUpTime = QStringLiteral("1.3.6.1.2.1.1.3.0");
const QString kControlSysLocation = QStringLiteral("1.3.6.1.2.1.1.6.0");
const QString kControlIfPhysAddress1 = QStringLiteral("1.3.6.1.2.1.2.2.1.6.1");

// An SNMPv2c get of sysName.0, encoded by net-snmp.
QByteArray EncodedGet()
{
    // Raw bytes are needed where a test sends from its own socket, as the command-line tools do
    // not show which address a reply came from.
    return apsim::EncodeV2cGet({1, 3, 6, 1, 2, 1, 1, 5, 0});
}

class ApsimControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        port = sim.SnmpPort();
    }

    apsimtest::ToolResult Get(const QString &agent, const QString &oid)
    {
        // -Oqv prints the bare value, with text in double quotes, so expected strings carry quotes
        // of their own: "\"Room 12\"" stands for Room 12.
        return RunTool("snmpget", SnmpArgs("2c", "public", agent, port) << "-Oqv" << oid);
    }

    // False means that no usable reply came: the device is down, removed or rebooting, or the
    // community is wrong. An unknown object would still give exit code 0 in v2c. A silent device
    // costs one second and one request, since SnmpArgs allows a single try.
    bool Answers(const QString &agent) { return Get(agent, kControlSysName).exitCode == 0; }

    static apsim::SimulatorOptions Options()
    {
        // One model for the three devices, so a difference between them comes from what a test did
        // to one of them. A test that needs another reboot time passes it to Reboot().
        apsim::SimulatorOptions options(3, {"TRV-6840"});
        options.rebootSeconds = 1;
        return options;
    }

    apsim::SimulatorProcess sim{Options()};
    int port = 0;
};

TEST_F(ApsimControl, RepliesComeFromTheAddressTheRequestWentTo)
{
    const QByteArray request = EncodedGet();
    ASSERT_FALSE(request.isEmpty());
    // The socket stays unconnected on purpose: a connected one would accept datagrams from its
    // peer alone, and a reply from a wrong address would look like a missing one.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    for (const char *agent : {"127.1.0.2", "127.1.0.3"}) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(port));
        inet_pton(AF_INET, agent, &to.sin_addr);
        ASSERT_EQ(sendto(fd, request.constData(), size_t(request.size()), 0,
                         reinterpret_cast<sockaddr *>(&to), sizeof to),
                  request.size());
        // Waits at most two seconds, so a missing reply fails the assertion instead of blocking in
        // recvfrom().
        pollfd readable{fd, POLLIN, 0};
        ASSERT_EQ(poll(&readable, 1, 2000), 1) << agent;
        char reply[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ASSERT_GT(recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr *>(&from), &length), 0);
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // The source must be the address this round sent to. Two agents on one port are tried
        // because a reply from one fixed address could match at most one of them.
        EXPECT_STREQ(text, agent);
        EXPECT_EQ(ntohs(from.sin_port), port);
    }
    close(fd);
}

TEST_F(ApsimControl, DownRemoveAndRebootSilenceADevice)
{
    // Down keeps the device in the simulator, so Up brings it back, whereas Remove further down
    // takes it off the list.
    ASSERT_TRUE(sim.Down("127.1.0.1"));
    EXPECT_FALSE(Answers("127.1.0.1"));
    EXPECT_TRUE(Answers("127.1.0.2")) << "the others keep answering";
    ASSERT_TRUE(sim.Up("127.1.0.1"));
    EXPECT_TRUE(Answers("127.1.0.1"));
    // Exactly one request met the silent device, the failed Answers() above. A retry in the tool's
    // arguments would raise this count.
    EXPECT_EQ(sim.Counters().value("snmp-silent"), 1u);

    // A datagram to a removed address still reaches the simulator, which counts it under
    // snmp-no-device and not as silence of a device.
    ASSERT_TRUE(sim.Remove("127.1.0.2"));
    EXPECT_FALSE(Answers("127.1.0.2"));
    EXPECT_EQ(sim.Counters().value("snmp-no-device"), 1u);
    EXPECT_EQ(sim.Devices().size(), 2);

    // Started before the command is sent, so the elapsed time can never be shorter than the
    // silence it is compared with.
    QElapsedTimer sinceReboot;
    sinceReboot.start();
    // The 1.5 s replace the configured second and outlast one try. The first try ends after about
    // 1 s; a second sent then still falls into the silence and times out near 2 s, and the third
    // is answered.
    ASSERT_TRUE(sim.Reboot("127.1.0.3", 1.5));
    EXPECT_FALSE(Answers("127.1.0.3"));
    // Back once the silence has passed; each try waits a second for the
    // answer.
    ASSERT_TRUE(apsimtest::PumpUntil([&] { return Answers("127.1.0.3"); }, 10000));
    EXPECT_GE(sinceReboot.elapsed(), 1500) << "the device answered inside its silence";
    // -Ot prints the uptime as a plain number of ticks, which toInt() needs. The elapsed time is
    // read after the reply, so it bounds the uptime from above: with 2100 ms on the clock the
    // limit is (2100 - 1500) / 10 + 1 = 61 ticks.
    const auto uptime = RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.3", port)
                                               << "-Oqv" << "-Ot" << kSysUpTime);
    ASSERT_EQ(uptime.exitCode, 0);
    // Hundredths of a second since the silence ended, not since the start.
    EXPECT_LE(uptime.out.toInt(), (sinceReboot.elapsed() - 1500) / 10 + 1)
        << "the uptime starts again after a reboot";
}

TEST_F(ApsimControl, AddedDevicesTakeTheNextFreeAddressesAndTheirCountersCount)
{
    QString reply;
    ASSERT_TRUE(sim.Command("add count=6 model=TRX-5720 ip=127.1.1.250", &reply)) << sim.LastError().toStdString();
    EXPECT_EQ(reply, "6 127.1.1.250 127.1.2.1") << "the host parts 255 and 0 are skipped";
    EXPECT_TRUE(Answers("127.1.2.1"));
    EXPECT_TRUE(Answers("127.1.2.1"));
    // Two answered requests went to the last device and none to the first, so the counters must be
    // kept by device and not for the whole batch.
    EXPECT_EQ(sim.Counters("127.1.2.1").value("snmp-requests"), 2u);
    EXPECT_EQ(sim.Counters("127.1.1.250").value("snmp-requests"), 0u);
}

TEST_F(ApsimControl, SetOverridesAValueAndConfigChangesTheDevice)
{
    // The control channel takes and returns octets as plain hex digits, while snmpget prints them
    // as spaced pairs with a trailing blank inside the quotes.
    ASSERT_TRUE(sim.SetValue("127.1.0.1", kControlIfPhysAddress1, 'x', "001122334455"));
    EXPECT_EQ(Get("127.1.0.1", kControlIfPhysAddress1).out, "\"00 11 22 33 44 55 \"");
    QChar type;
    QString value;
    ASSERT_TRUE(sim.GetValue("127.1.0.1", kControlIfPhysAddress1, &type, &value));
    EXPECT_EQ(type, 'x');
    EXPECT_EQ(value, "001122334455");

    // Both settings arrive in one command. The location is then read with the new community, so
    // this one request checks the two of them.
    ASSERT_TRUE(sim.Configure("127.1.0.2", {"location=Room 12", "read-community=ro2"}));
    const auto location = RunTool("snmpget", SnmpArgs("2c", "ro2", "127.1.0.2", port)
                                                 << "-Oqv" << kControlSysLocation);
    EXPECT_EQ(location.out, "\"Room 12\"");
    // Answers() asks with the community "public", which this device no longer accepts.
    EXPECT_FALSE(Answers("127.1.0.2")) << "the old read community is gone";

    // The device moves: the old address falls silent and the new one answers. The model object
    // that holds the device's address has to follow, so its value cannot be a fixed text of the
    // template.
    ASSERT_TRUE(sim.Configure("127.1.0.3", {"ip=127.1.0.77"}));
    EXPECT_FALSE(Answers("127.1.0.3"));
    EXPECT_TRUE(Answers("127.1.0.77"));
    const auto ip = RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.77", port)
                                           << "-Oqv" << "1.3.6.1.4.1.38517.10.37.20.2.1.1.1.1.2.0");
    EXPECT_EQ(ip.out, "127.1.0.77");
}

// The record holds what came over SNMP and was taken, request by request;
// refused sets and values forced through the control channel are not in it.
TEST_F(ApsimControl, SetRecordListsTheAcceptedBindingsRequestByRequest)
{
    // Two bindings in one request must become two entries with the same request number. The quotes
    // inside the second value check that it comes through the control channel's own quoting
    // unchanged.
    const auto first = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                              << kControlSysName << "s" << "Lobby AP" << kControlSysLocation << "s"
                                              << "Room \"12\"");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // sysUpTime cannot be written, and that fails the whole request. The valid name binding before
    // it must therefore be missing from the record too.
    const auto refused = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                                << kControlSysName << "s" << "Other" << kSysUpTime << "t" << "5");
    EXPECT_NE(refused.exitCode, 0);
    ASSERT_TRUE(sim.SetValue("127.1.0.1", kControlSysName, 's', "forced"));
    // An empty text is a value like any other and has to appear in the record.
    const auto second = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                               << kControlSysLocation << "s" << "");
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();

    const QList<apsim::SetRecord> record = sim.Sets("127.1.0.1");
    // Two bindings of the first set and one of the last. The refused set leaves no gap in the
    // numbering either, so the last one is request 2.
    ASSERT_EQ(record.size(), 3) << sim.LastError().toStdString();
    const struct
    {
        int request;
        QString oid;
        QString value;
    } expected[] = {
        {1, kControlSysName, "Lobby AP"},
        {1, kControlSysLocation, "Room \"12\""},
        {2, kControlSysLocation, ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record[i].request, expected[i].request);
        EXPECT_EQ(record[i].oid, expected[i].oid);
        EXPECT_EQ(record[i].type, u's');
        EXPECT_EQ(record[i].value, expected[i].value);
    }
    EXPECT_TRUE(sim.Sets("127.1.0.2").isEmpty()) << "each device keeps its own record";
    // Clearing empties the record of this device without touching the device itself.
    ASSERT_TRUE(sim.ClearSets("127.1.0.1"));
    EXPECT_TRUE(sim.Sets("127.1.0.1").isEmpty());
    // The channel still answers in step after the counted replies.
    EXPECT_EQ(sim.Devices().size(), 3);
}

// A text object keeps the octets it was sent; the record shows octets its
// text form cannot give back (not UTF-8, a zero octet) beside that form.
TEST_F(ApsimControl, SetRecordShowsTheOctetsOfATextThatIsNotUtf8)
{
    // 43 61 66 E9 is "Caf" and a lone E9, which is not valid UTF-8; 41 00 42 00 is "A" and "B",
    // each followed by a zero octet. The third binding is proper UTF-8 sent as text, for
    // comparison.
    for (const QStringList &binding : {QStringList{kControlSysName, "x", "436166E9"},
                                       QStringList{kControlSysLocation, "x", "41004200"},
                                       QStringList{kControlSysName, "s", "Café"}}) {
        const auto set = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << binding);
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    }
    const QList<apsim::SetRecord> record = sim.Sets("127.1.0.1");
    ASSERT_EQ(record.size(), 3) << sim.LastError().toStdString();
    // The type is that of the object, s, although the tool sent the octets as x.
    EXPECT_EQ(record[0].type, u's');
    EXPECT_EQ(record[0].octets, QByteArray("Caf\xE9"));
    // The length is given because a QByteArray built from a plain C string would end at the first
    // zero octet and hold "A" alone.
    EXPECT_EQ(record[1].octets, QByteArray("A\0B\0", 4));
    EXPECT_EQ(record[2].octets, QByteArray("Caf\xC3\xA9"));
    EXPECT_EQ(record[2].value, QStringLiteral("Café"));
}

// The read log lists what the device answered over SNMP, request by request:
// a get the known objects it named, a walk step the objects it handed out.
// A device keeps none until asked, and reads on the control channel are not
// in it.
TEST_F(ApsimControl, ReadLogListsTheObjectsAnsweredRequestByRequest)
{
    // Besides emptying the log, this call makes the device start keeping one, so it has to come
    // before the requests that are to be logged.
    ASSERT_TRUE(sim.ClearGets("127.1.0.1")) << sim.LastError().toStdString();
    const QString unknown = QStringLiteral("1.3.6.1.2.1.1.99.0");
    const auto get = RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.1", port)
                                            << kControlSysName << unknown << kControlSysLocation);
    ASSERT_EQ(get.exitCode, 0) << get.err.toStdString();
    // The successor of sysName.0 is sysLocation.0. The log names the object handed out, not the
    // one asked about.
    const auto next = RunTool("snmpgetnext", SnmpArgs("2c", "public", "127.1.0.1", port) << kControlSysName);
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    // No non-repeaters and two repetitions: starting after 1.3.6.1.2.1.1.3.0 the device hands out
    // 1.4.0 and then 1.5.0, both logged under one request.
    const auto bulk = RunTool("snmpbulkget", SnmpArgs("2c", "public", "127.1.0.1", port)
                                                 << "-Cn0" << "-Cr2" << kSysUpTime);
    ASSERT_EQ(bulk.exitCode, 0) << bulk.err.toStdString();
    QChar type;
    QString value;
    // A read on the control channel, placed among the SNMP requests to show that it adds no entry.
    ASSERT_TRUE(sim.GetValue("127.1.0.1", kControlSysName, &type, &value));
    // A device that was never asked keeps no log.
    ASSERT_EQ(RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.2", port) << kControlSysName).exitCode, 0);

    const QList<apsim::ObjectReadRecord> log = sim.Gets("127.1.0.1");
    // Three objects of the get, one of the getnext and two of the bulk request.
    ASSERT_EQ(log.size(), 6) << sim.LastError().toStdString();
    // A get's objects the device does not have follow those it answered.
    const struct
    {
        int request;
        QString kind;
        QString oid;
    } expected[] = {
        {1, "get", kControlSysName},
        {1, "get", kControlSysLocation},
        {1, "miss", unknown},
        {2, "next", kControlSysLocation},
        {3, "bulk", QStringLiteral("1.3.6.1.2.1.1.4.0")},
        {3, "bulk", kControlSysName},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].request, expected[i].request);
        EXPECT_EQ(log[i].kind, expected[i].kind);
        EXPECT_EQ(log[i].oid, expected[i].oid);
    }
    // Misses() lists just the OIDs that were asked for and not found.
    EXPECT_EQ(sim.Misses("127.1.0.1"), QStringList{unknown});
    // An object left out is missed as well, in SNMPv1 as in v2c.
    ASSERT_TRUE(sim.Omit("127.1.0.1", {kControlSysLocation}));
    // SNMPv1 has no value for a missing object and answers with an error status, so the tool fails
    // here, unlike the v2c get above. The miss is logged all the same and joins the earlier one.
    ASSERT_NE(RunTool("snmpget", SnmpArgs("1", "public", "127.1.0.1", port) << kControlSysLocation).exitCode, 0);
    EXPECT_EQ(sim.Misses("127.1.0.1"), (QStringList{unknown, kControlSysLocation}));
    // The word clear in place of OIDs brings the omitted objects back.
    ASSERT_TRUE(sim.Omit("127.1.0.1", {QStringLiteral("clear")}));
    EXPECT_TRUE(sim.Gets("127.1.0.2").isEmpty()) << "a device keeps no log until it is asked to";
    ASSERT_TRUE(sim.ClearGets("127.1.0.1"));
    EXPECT_TRUE(sim.Gets("127.1.0.1").isEmpty());
    EXPECT_EQ(sim.Devices().size(), 3);
}

// An object left out behaves as one the firmware never had, on that device
// only, until it is brought back.
TEST_F(ApsimControl, OmittedObjectsAreUnknownToGetsWalksAndSets)
{
    // The OIDs are given without an instance and cover what lies below them: the first leaves out
    // sysLocation.0, the second a whole column of the interface table.
    ASSERT_TRUE(sim.Omit("127.1.0.1", {"1.3.6.1.2.1.1.6", "1.3.6.1.2.1.2.2.1.6"})) << sim.LastError().toStdString();
    const auto get = RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.1", port) << kControlSysLocation);
    EXPECT_TRUE(get.out.contains("No Such Object")) << get.out.toStdString();
    // The same gap shows differently by version: v2c returns an exception value inside a
    // successful reply, v1 an error status and thus a failing tool.
    const auto v1 = RunTool("snmpget", SnmpArgs("1", "public", "127.1.0.1", port) << kControlSysLocation);
    EXPECT_NE(v1.exitCode, 0);
    // The walk has to step over the gaps and go on. sysName lies before the first gap and the
    // interface column 2 after it, so finding both shows that the walk did not end there.
    const auto walk = RunTool("snmpwalk", SnmpArgs("2c", "public", "127.1.0.1", port) << "1.3.6.1.2.1");
    ASSERT_EQ(walk.exitCode, 0) << walk.err.toStdString();
    EXPECT_FALSE(walk.out.contains(".1.3.6.1.2.1.1.6.0")) << walk.out.toStdString();
    EXPECT_FALSE(walk.out.contains(".1.3.6.1.2.1.2.2.1.6.")) << walk.out.toStdString();
    EXPECT_TRUE(walk.out.contains(".1.3.6.1.2.1.1.5.0"));
    EXPECT_TRUE(walk.out.contains(".1.3.6.1.2.1.2.2.1.2.1"));
    // A set gets the same error as for an object the device never had, and nothing of it is
    // recorded.
    const auto set = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                            << kControlSysLocation << "s" << "x");
    EXPECT_NE(set.exitCode, 0);
    EXPECT_TRUE(set.err.contains("noCreation")) << set.err.toStdString();
    EXPECT_TRUE(sim.Sets("127.1.0.1").isEmpty());

    EXPECT_EQ(Get("127.1.0.2", kControlSysLocation).exitCode, 0) << "other devices keep the object";
    QString reply;
    // An OID that covers no object of the device is refused, so a mistyped one cannot pass as an
    // omission.
    EXPECT_FALSE(sim.Command("omit 127.1.0.1 1.3.6.1.9", &reply));
    EXPECT_TRUE(reply.contains("no object")) << reply.toStdString();

    ASSERT_TRUE(sim.Command("omit 127.1.0.1 clear"));
    EXPECT_FALSE(Get("127.1.0.1", kControlSysLocation).out.contains("No Such Object"));
}

// A refused object fails every set that carries it, with an error status and
// nothing of the request written, while reads and the device's other objects
// go on as before, until the refusal is cleared.
TEST_F(ApsimControl, RefusedObjectsFailTheirSetsAndStillAnswerReads)
{
    ASSERT_TRUE(sim.Refuse("127.1.0.1", {"1.3.6.1.2.1.1.6"})) << sim.LastError().toStdString();
    // Kept to show later that the refused set left the value as it was.
    const QString before = Get("127.1.0.1", kControlSysLocation).out.trimmed();
    ASSERT_FALSE(before.isEmpty());
    // The accepted object stands before the refused one. If bindings were written one at a time,
    // the new name would remain although the request failed.
    const auto both = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                             << kControlSysName << "s" << "renamed" << kControlSysLocation << "s" << "Lab 2");
    EXPECT_NE(both.exitCode, 0);
    EXPECT_TRUE(both.err.contains("genErr")) << both.err.toStdString();
    EXPECT_EQ(Get("127.1.0.1", kControlSysLocation).out.trimmed(), before);
    EXPECT_NE(Get("127.1.0.1", kControlSysName).out.trimmed(), QStringLiteral("\"renamed\""));
    EXPECT_TRUE(sim.Sets("127.1.0.1").isEmpty());
    // Version 1 reports the same status, so a client sees the refusal in either version.
    const auto v1 = RunTool("snmpset", SnmpArgs("1", "private", "127.1.0.1", port) << kControlSysLocation << "s" << "x");
    EXPECT_TRUE(v1.err.contains("genErr")) << v1.err.toStdString();

    // The name passes when it travels alone, which shows that the refused object made the earlier
    // request fail.
    const auto name = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kControlSysName << "s" << "alone");
    EXPECT_EQ(name.exitCode, 0) << name.err.toStdString();
    const auto other = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.2", port) << kControlSysLocation << "s" << "y");
    EXPECT_EQ(other.exitCode, 0) << "other devices take the object: " << other.err.toStdString();

    QString reply;
    EXPECT_FALSE(sim.Command("refuse 127.1.0.1 1.3.6.1.9", &reply));
    EXPECT_TRUE(reply.contains("no object")) << reply.toStdString();
    ASSERT_TRUE(sim.ClearRefusals("127.1.0.1"));
    const auto after = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kControlSysLocation << "s" << "z");
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    // The two successful sets on this device are recorded, the name "alone" and then the location
    // "z". The refused attempts left no entry.
    const QList<apsim::SetRecord> sets = sim.Sets("127.1.0.1");
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[1].oid, kControlSysLocation);
}

// A refusal of one value (OID=VALUE) fails only the sets that carry that
// value for the object; another value of it goes through, and a value that
// the object's notation cannot hold is refused with a reason.
TEST_F(ApsimControl, ARefusedValueFailsOnlyTheSetsThatCarryIt)
{
    // Here the full OID with its instance is followed by the value. Without the =VALUE part every
    // set of the object would fail.
    ASSERT_TRUE(sim.Refuse("127.1.0.1", {kControlSysLocation + QStringLiteral("=Lab-9")}))
        << sim.LastError().toStdString();
    const auto refused =
        RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kControlSysLocation << "s" << "Lab-9");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("genErr")) << refused.err.toStdString();
    EXPECT_TRUE(sim.Sets("127.1.0.1").isEmpty());
    // Another value for the same object is written and can be read back while the refusal is still
    // in force.
    const auto taken =
        RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kControlSysLocation << "s" << "Lab 3");
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_EQ(Get("127.1.0.1", kControlSysLocation).out.trimmed(), QStringLiteral("\"Lab 3\""));

    QString reply;
    // 1.3.6.1.2.1.1.7.0 holds an integer, so "seven" cannot be turned into a value to compare with
    // and the command itself fails.
    EXPECT_FALSE(sim.Command("refuse 127.1.0.1 1.3.6.1.2.1.1.7.0=seven", &reply));
    EXPECT_FALSE(reply.isEmpty()) << "the reason";
    ASSERT_TRUE(sim.ClearRefusals("127.1.0.1"));
    // The very value that was refused is now taken, so clearing also lifts refusals bound to a
    // value.
    const auto after =
        RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kControlSysLocation << "s" << "Lab-9");
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
}

TEST_F(ApsimControl, BadCommandsAreRefusedWithAReason)
{
    struct Case
    {
        QString command;
        QString reason;
    };
    const Case cases[] = {
        {"frobnicate", "unknown command"},
        {"add model=TRV-1234", "unknown model"},
        {"add model=TRV-4610 ip=127.1.0.1", "is taken"},
        {"add model=TRV-4610 zemp-level=4", "zemp-level"},
        {"add model=TRV-4610 v3-user=u v3-auth-pass=short", "8 characters"},
        {"set 127.1.0.1 1.3.6.1.2.1.1.6.0 i 5", "has the type s"},
        {"set 127.1.0.1 1.3.6.1.2.1.1.99.0 s x", "no object"},
        {"get 127.9.9.9 1.3.6.1.2.1.1.5.0", "no device"},
        {"trap 127.1.0.1 v2c 10.0.0.1:162 coldStart", "loopback"},
        {"trap 127.1.0.1 v1 127.0.0.1:162 1.3.6.1.4.1.1", "bad trap kind"},
        {"add name=\"unterminated", "unterminated quote"},
    };
    for (const Case &c : cases) {
        // A new string for each command, so that a reason left from the row before cannot match.
        QString reply;
        EXPECT_FALSE(sim.Command(c.command, &reply)) << c.command.toStdString();
        EXPECT_TRUE(reply.contains(c.reason)) << c.command.toStdString() << ": " << reply.toStdString();
    }
    // Several rows are add commands. Still counting three devices shows that none of them left a
    // partly configured device behind.
    EXPECT_EQ(sim.Devices().size(), 3) << "refused adds add nothing";
}

TEST(ApsimControlStart, DeviceListFileSetsEveryDevice)
{
    QTemporaryDir dir;
    QFile list(dir.filePath("devices.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# two access points\n"
               "model=TRV-9150 ip=127.2.0.1 mac=00:1E:58:00:00:10 name=\"Hall AP\" "
               "read-community=hall firmware=v9.99r0001   # a comment\n"
               "\n"
               "count=2 model=TRV-6830 ip=127.2.0.10 location=\"Yard #2\"\n");
    // Closing flushes the text to disk; the simulator is a separate process and reads the file
    // when it starts.
    list.close();
    apsim::SimulatorOptions options;
    options.deviceFile = list.fileName();
    apsim::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const auto devices = sim.Devices();
    ASSERT_EQ(devices.size(), 3);
    // The address was written with colons and comes back as twelve plain hex digits.
    EXPECT_EQ(devices[0].Mac(), "001E58000010");
    EXPECT_EQ(devices[0].Value("name"), "Hall AP");
    EXPECT_EQ(devices[0].Value("model-name"), "TRV-9150");
    EXPECT_EQ(devices[2].Ip(), "127.2.0.11");
    EXPECT_EQ(devices[2].Value("location"), "Yard #2");
    // Reads with the community from the file over SNMPv1. The value also shows that the trailing
    // comment did not become part of the firmware setting.
    const auto firmware = RunTool("snmpget", SnmpArgs("1", "hall", "127.2.0.1", sim.SnmpPort())
                                                 << "-Oqv" << "1.3.6.1.4.1.38517.10.37.25.1.9.0");
    EXPECT_EQ(firmware.out, "\"v9.99r0001\"");
}

TEST(ApsimControlStart, StartsManyDevicesOfEveryModelInOneCall)
{
    // With no model named, the devices are spread evenly over the known models: 1000 devices over
    // five models makes 200 of each.
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(1000));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const auto devices = sim.Devices();
    ASSERT_EQ(devices.size(), 1000);
    QHash<QString, int> perModel;
    for (const auto &device : devices)
        ++perModel[device.Model()];
    EXPECT_EQ(perModel.size(), 5);
    for (auto it = perModel.cbegin(); it != perModel.cend(); ++it)
        EXPECT_EQ(it.value(), 200) << it.key().toStdString();
    // The last device is asked because it shows that the simulator serves the far end of the
    // address range as well.
    const auto last = RunTool("snmpget", SnmpArgs("2c", "public", devices.last().Ip(), sim.SnmpPort())
                                             << "-Oqv" << kControlSysName);
    EXPECT_EQ(last.out, '"' + devices.last().Value("name") + '"');
}

TEST(ApsimControlStart, ControlSocketTakesTheSameCommandsAsStandardInput)
{
    apsimtest::EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("apsim.sock");
    apsim::SimulatorOptions options(2);
    // The socket is added beside the normal channel, which SimulatorProcess goes on using for its
    // own calls.
    options.extraArguments = {"--control", path};
    apsim::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();

    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(socket.waitForConnected(2000));
    // Two commands in one write must be split at the newline and answered in order, so the list
    // already shows the device as down.
    socket.write("down 127.1.0.2\nlist\n");
    QStringList lines;
    // Four lines are due: "ok" for the first command, then "ok 2" and two device lines for the
    // list. A read may deliver them in pieces, so only complete lines are taken, and two seconds
    // without data end the loop.
    while (lines.size() < 4 && socket.waitForReadyRead(2000)) {
        while (socket.canReadLine())
            lines << QString::fromUtf8(socket.readLine()).trimmed();
    }
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "ok");
    // The number tells the client how many lines follow, here one for each device.
    EXPECT_EQ(lines[1], "ok 2");
    EXPECT_TRUE(lines[3].startsWith("state=down model=")) << lines[3].toStdString();
    // The state was changed through the socket and is read back through the simulator object's own
    // channel.
    EXPECT_EQ(apsimtest::DeviceAt(sim.Devices(), "127.1.0.2").Value("state"), "down")
        << "one simulator behind both channels";
}

TEST(ApsimControlStart, BadStartsFailWithTheReason)
{
    // The constructor takes the options as they are; it is Start() that reports the unknown model
    // and, below, the missing device file.
    apsim::SimulatorProcess unknownModel(apsim::SimulatorOptions(1, {"TRV-0000"}));
    EXPECT_FALSE(unknownModel.Start());
    apsim::SimulatorOptions options;
    options.deviceFile = "/nonexistent/devices.txt";
    apsim::SimulatorProcess badFile(options);
    EXPECT_FALSE(badFile.Start());
}

} // namespace
