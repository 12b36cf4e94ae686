// The simulated devices' ZEMP side against the suite's ZEMP client library.
// Each case runs in a network namespace of its own, where the broadcasts stay.

#include "tests/apsim/tests/apsim_test_support.h"

#include "zemp/al_zemp_client.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_wire.h"

#include <gtest/gtest.h>

using apsimtest::PumpUntil;
using apsimtest::RunTool;
using apsimtest::SnmpArgs;

namespace {

// Every value of a discovery reply, in the order of kDiscoveryReplies.
const ZEMResponseVar kDiscoveryReplies[] = {
    {1, "0004", "Device Description", 17, 3, nullptr, {}},
    {1, "0005", "Model Name", 17, 3, nullptr, {}},
    {1, "0006", "F/W version", 17, 3, nullptr, {}},
    {1, "0007", "System MAC Address", 14, 3, nullptr, {}},
    {1, "0008", "System IP (v4) Address", 13, 3, nullptr, {}},
    {1, "0009", "System IP (v4) Netmask", 13, 3, nullptr, {}},
    {1, "000D", "Location Description", 17, 3, nullptr, {}},
    {},
};
// Row numbers of kDiscoveryReplies, used as indexes into the values of one reply: Mac is 3, the
// row with ID 0007. A row added or moved there must be matched here, or the tests read the wrong
// value.
enum DiscoveryValue { Description, Model, Firmware, Mac, Ip, Mask, Location };

// Long enough for a discovery and a timed-out SNMP get inside the silence.
constexpr int kRebootSeconds = 3;

// Gathers what the client reports for one request. SendRequest gets its address as the user
// pointer, so it has to stay alive while callbacks can still come; Discover and Set keep it on the
// stack while they pump events.
struct Outcome
{
    QList<QStringList> replies;  // discovery: the values of each reply
    QList<int> codes;
    bool finished = false;

    static void Callback(NvZEMPError *result, basicVarList *list, void *user)
    {
        auto *self = static_cast<Outcome *>(user);
        self->codes << result->code;
        if (result->code == ZempCode::Ok && list->GetCommand() == ZempWire::kDiscover) {
            QStringList values;
            // Index 0 is the one variable that Discover appends; its response items are the rows
            // of kDiscoveryReplies.
            for (int i = 0; i < list->GetResponseItemCount(0); ++i)
                values << list->GetResponseItemValue(0, i);
            self->replies << values;
        }
        // Several devices can answer a broadcast, so a good discovery reply leaves the request
        // open and a code other than Ok ends it. For other commands the first callback is the end.
        if (result->code != ZempCode::Ok || list->GetCommand() != ZempWire::kDiscover)
            self->finished = true;
    }
};

// Each test gets its own simulator and client, so a device moved, renamed or rebooted by one test
// does not affect the next.
class ApsimZemp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apsimtest::EnsureApp();
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        client = std::make_unique<AlZEMPClient>();
        client->SetRequestMode(AlZEMPClient::Broadcast, "127.0.0.1");
    }

    // Broadcasts a discovery and pumps events until a callback ends it or 3 seconds pass, then
    // returns the replies gathered so far, in order of arrival. The list, the reply layout and the
    // outcome are locals that live through the wait.
    QList<QStringList> Discover()
    {
        ZEMPVarlist list;
        const ZEMPResponseVarList replies(kDiscoveryReplies);
        list.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &replies);
        list.SetCommand(ZempWire::kDiscover);
        Outcome outcome;
        client->SendRequest("FFFFFFFFFFFF", &list, &Outcome::Callback, 50, &outcome);
        PumpUntil([&] { return outcome.finished; }, 3000);
        return outcome.replies;
    }

    // A set at level 3 of the given (sub-id, ID, type, value) variables.
    int Set(const QString &mac, const QList<std::tuple<quint8, QString, quint8, QString>> &vars,
            const QString &password)
    {
        ZEMPVarlist list;
        for (const auto &[subId, id, type, value] : vars) {
            // Append's result is one more than the index of the variable it added, hence the
            // subtraction.
            const int index = list.Append(subId, id, id, type, ZempAccess::Writable) - 1;
            list[index].value = value;
        }
        list.SetCommand(ZempWire::kSet);
        list.SetSecurityMode(ZEMPVarlist::SecurityHmacMd5, password);
        Outcome outcome;
        client->SendRequest(mac, &list, &Outcome::Callback, 100, &outcome);
        PumpUntil([&] { return outcome.finished; }, 3000);
        // Gives the code of the first callback, or 1 when none came within the 3 seconds.
        return outcome.codes.value(0, 1);
    }

    // Reads sysName.0 with the snmpget tool, which exits with 0 when it gets an answer and with
    // another code on a timeout. A false result therefore costs the tool's whole waiting time.
    bool SnmpAnswers(const QString &agent)
    {
        return RunTool("snmpget", SnmpArgs("2c", "public", agent, sim.SnmpPort())
                                      << "1.3.6.1.2.1.1.5.0").exitCode == 0;
    }

    static apsim::SimulatorOptions Options()
    {
        apsim::SimulatorOptions options(3, {"TRV-4610", "TRV-6830", "TRX-5720"});
        options.zemp = true;
        options.rebootSeconds = kRebootSeconds;
        options.deviceFile = AW_SOURCE_DIR "/tests/apsim/tests/zemp_devices.txt";
        return options;
    }

    // Declared before client, so the client is destroyed first, while the simulator still runs.
    apsim::SimulatorProcess sim{Options()};
    std::unique_ptr<AlZEMPClient> client;
};

TEST_F(ApsimZemp, DiscoveryFindsEveryDeviceWithTheModelNameItsPluginClaims)
{
    const QList<QStringList> replies = Discover();
    const auto devices = sim.Devices();
    ASSERT_EQ(replies.size(), devices.size());
    QHash<QString, QStringList> byMac;
    // Replies come in no fixed order, so they are matched by MAC address. A device that answered
    // twice fills one entry, and the device missing in its place then fails the contains check
    // below.
    for (const QStringList &reply : replies)
        byMac.insert(reply.value(Mac), reply);
    // Maps the simulated model to the name it reports over ZEMP, which may differ: a TRV-4610
    // reports TRV-9150. A model without a row is compared with an empty name, so a new model in
    // the device file needs one here.
    const QHash<QString, QString> modelNames = {{"TRV-4610", "TRV-9150"},
                                                {"TRV-6830", "TRV-6830"},
                                                {"TRV-6840", "TRV-6840"},
                                                {"TRX-5720", "TRX-4873"}};
    for (const auto &device : devices) {
        SCOPED_TRACE(device.Ip().toStdString());
        ASSERT_TRUE(byMac.contains(device.Mac()));
        const QStringList &reply = byMac[device.Mac()];
        EXPECT_EQ(reply[Model], modelNames.value(device.Model()));
        EXPECT_EQ(reply[Ip], device.Ip());
        EXPECT_EQ(reply[Mask], device.Value("mask"));
        EXPECT_EQ(reply[Firmware], device.Value("firmware"));
        EXPECT_EQ(reply[Location], device.Value("location"));
        EXPECT_TRUE(reply[Description].startsWith("Norvale " + device.Model()));
    }
}

TEST_F(ApsimZemp, SetIpMovesTheDevicesSnmpAgentToItsNewAddress)
{
    // The set is addressed by MAC, which stays the same when the IP address changes, so it is read
    // before the move and serves to recognise the device afterwards.
    const QString mac = apsimtest::DeviceAt(sim.Devices(), "127.1.0.2").Mac();
    const int code = Set(mac, {{1, "0008", 13, "127.1.0.99"}, {1, "0009", 13, "255.255.0.0"},
                               {1, "000a", 13, "127.1.0.254"}, {10, "0103", 2, "1"},
                               {10, "0104", 2, "1"}}, "");
    ASSERT_EQ(code, ZempCode::Ok);
    EXPECT_TRUE(SnmpAnswers("127.1.0.99"));
    // The old address has to fall silent as well, which shows that the agent moved rather than
    // gained a second address.
    EXPECT_FALSE(SnmpAnswers("127.1.0.2"));
    const auto moved = apsimtest::DeviceAt(sim.Devices(), "127.1.0.99");
    EXPECT_EQ(moved.Mac(), mac);
    EXPECT_EQ(moved.Value("mask"), "255.255.0.0");
    EXPECT_EQ(moved.Value("gateway"), "127.1.0.254");
    const auto mask = RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.99", sim.SnmpPort())
                                             << "-Oqv" << "1.3.6.1.4.1.38517.10.37.32.2.1.1.1.1.3.0");
    EXPECT_EQ(mask.out, "255.255.0.0") << "the private MIB follows";
}

TEST_F(ApsimZemp, RebootSilencesSnmpAndZempForItsTime)
{
    const QString mac = apsimtest::DeviceAt(sim.Devices(), "127.1.0.1").Mac();
    const int devices = sim.Devices().size();
    // Started before the set, so it runs slightly ahead of the silence itself. If the silence
    // began at 0.1 s it would end at 3.1 s: a reading below 3 s is still inside it, and an answer
    // after its end cannot read less than 3 s.
    QElapsedTimer sinceReboot;
    sinceReboot.start();
    ASSERT_EQ(Set(mac, {{10, "0101", 2, "1"}}, ""), ZempCode::Ok);
    EXPECT_EQ(Discover().size(), devices - 1) << "a rebooting device does not answer";
    EXPECT_FALSE(SnmpAnswers("127.1.0.1"));
    ASSERT_LT(sinceReboot.elapsed(), kRebootSeconds * 1000) << "the checks ran inside the silence";
    // Back once its time has passed (each SNMP try waits a second).
    ASSERT_TRUE(PumpUntil([&] { return SnmpAnswers("127.1.0.1"); }, kRebootSeconds * 1000 + 10000));
    EXPECT_GE(sinceReboot.elapsed(), kRebootSeconds * 1000) << "the device answered inside its silence";
    EXPECT_EQ(Discover().size(), devices);
}

TEST_F(ApsimZemp, PasswordOfTheSecurityLevelIsChecked)
{
    // The device of zemp_devices.txt: level 3 with the password "zemp-secret".
    const QString mac = "001E58AA0001";
    EXPECT_EQ(Set(mac, {{1, "0008", 13, "127.3.0.9"}}, "wrong"), ZempCode::PasswordError);
    EXPECT_TRUE(SnmpAnswers("127.3.0.1"));
    EXPECT_EQ(Set(mac, {{1, "0008", 13, "127.3.0.9"}}, "zemp-secret"), ZempCode::Ok);
    EXPECT_TRUE(SnmpAnswers("127.3.0.9"));
}

TEST_F(ApsimZemp, LocationWrittenOverSnmpIsWhatDiscoveryReports)
{
    // Written through the SNMP agent but read back through ZEMP, so this covers the step where the
    // ZEMP side picks up a value changed elsewhere.
    const auto set = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.3", sim.SnmpPort())
                                            << "1.3.6.1.2.1.1.6.0" << "s" << "Mast 4");
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QString mac = apsimtest::DeviceAt(sim.Devices(), "127.1.0.3").Mac();
    // Without this flag the test would pass when the device sent no reply, because the comparison
    // in the loop would never run.
    bool found = false;
    for (const QStringList &reply : Discover()) {
        if (reply.value(Mac) == mac) {
            found = true;
            EXPECT_EQ(reply[Location], "Mast 4");
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
