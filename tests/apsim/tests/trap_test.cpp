// Traps of the simulated devices as net-snmp's snmptrapd receives them.

#include "tests/apsim/tests/apsim_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both snmptrapd's listening address and the manager address given to SendTrap are built from this
// port, so the two cannot drift apart. It lies above 1023, so the daemon needs no root rights to
// bind it.
constexpr int kTrapPort = 16262;

// snmptrapd in the foreground, printing one line per trap:
// "TRAP <transport>~<agent address>~<enterprise>~<generic>~<specific>~<bindings>".
class TrapReceiver
{
public:
    bool Start()
    {
        QFile config(m_dir.filePath("snmptrapd.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // Without an access rule snmptrapd discards the traps it receives; this line accepts them
        // whatever their community.
        config.write("disableAuthorization yes\n");
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no MIB modules loaded, values print in plain form, "INTEGER: 2" rather than a
        // label, so the expected text does not depend on the MIBs installed on the machine.
        environment.insert("MIBS", "");
        environment.insert("MIBDIRS", "/nonexistent");
        environment.insert("SNMP_PERSISTENT_DIR", m_dir.filePath("state"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("snmptrapd", {"-f", "-Lo", "-n", "-On", "-C", "-c", config.fileName(),
                                      "-F", "TRAP %V|%b~%a~%N~%w~%q~%v\n",
                                      QStringLiteral("udp:127.0.0.1:%1").arg(kTrapPort)});
        // Waits up to 10 seconds for the banner before a trap is sent, since UDP would not repeat
        // one that came too early.
        return apsimtest::PumpUntil([this] { return Read().contains("NET-SNMP version"); }, 10000);
    }

    ~TrapReceiver()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }

    QStringList Traps()
    {
        QStringList traps;
        for (const QString &line : Read().split('\n')) {
            if (line.startsWith("TRAP "))
                traps << line.mid(5);
        }
        return traps;
    }

private:
    // readAll() drains the process, so the text is gathered in m_output; otherwise one poll would
    // lose the lines that an earlier poll had read.
    QString Read()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

    // Declared before m_process and so destroyed after it: the directory outlives the daemon that
    // keeps its configuration and state there.
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
};

TEST(ApsimTraps, StandardAndEnterpriseTrapsInBothVersionsLeaveFromTheDevice)
{
    apsimtest::EnsureApp();
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(2, {"TRV-4610", "TRV-6830"}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    TrapReceiver receiver;
    ASSERT_TRUE(receiver.Start());
    const QString manager = QStringLiteral("127.0.0.1:%1").arg(kTrapPort);

    struct Case
    {
        QString ip;
        QString version;
        QString kind;
        QStringList args;
        QStringList expected;  // parts of the received line
    };
    // The v2c rows show the mapping of trap numbers: linkDown is generic trap 2, so its trap OID
    // ends in 2 + 1 = 3, while specific:3 of enterprise ...37.32 becomes ...37.32.0.3.
    const Case cases[] = {
        {"127.1.0.1", "v1", "coldStart", {},
         {"~127.1.0.1~.1.3.6.1.4.1.38517.10.37.25~0~0~"}},
        {"127.1.0.1", "v1", "specific:7", {"1.3.6.1.2.1.1.5.0", "s", "lobby"},
         {"~.1.3.6.1.4.1.38517.10.37.25~6~.7~", ".1.3.6.1.2.1.1.5.0 = STRING: \"lobby\""}},
        {"127.1.0.2", "v2c", "linkDown", {"1.3.6.1.2.1.2.2.1.1.2", "i", "2"},
         {".1.3.6.1.6.3.1.1.4.1.0 = OID: .1.3.6.1.6.3.1.1.5.3",
          ".1.3.6.1.2.1.2.2.1.1.2 = INTEGER: 2"}},
        {"127.1.0.2", "v2c", "specific:3", {"enterprise=1.3.6.1.4.1.38517.10.37.32"},
         {".1.3.6.1.6.3.1.1.4.1.0 = OID: .1.3.6.1.4.1.38517.10.37.32.0.3",
          ".1.3.6.1.6.3.1.1.4.3.0 = OID: .1.3.6.1.4.1.38517.10.37.32"}},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(sim.SendTrap(c.ip, c.version, manager, c.kind, c.args)) << sim.LastError().toStdString();
    ASSERT_TRUE(apsimtest::PumpUntil([&] { return receiver.Traps().size() == 4; }, 5000))
        << receiver.Traps().join('\n').toStdString();

    const QStringList traps = receiver.Traps();
    // Line i is held against case i, so the check relies on the traps arriving in the order they
    // were sent.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(traps[i].toStdString());
        EXPECT_TRUE(traps[i].startsWith(QStringLiteral("UDP: [%1]:%2->").arg(cases[i].ip).arg(sim.SnmpPort())))
            << "sent from the device's address and agent port";
        for (const QString &part : cases[i].expected)
            EXPECT_TRUE(traps[i].contains(part)) << part.toStdString();
    }
    EXPECT_EQ(sim.Counters().value("traps"), 4u);
    // Two of the four cases are sent from this device, so its own counter is half of the total.
    EXPECT_EQ(sim.Counters("127.1.0.2").value("traps"), 2u);
}

} // namespace
