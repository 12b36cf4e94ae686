/*
 * Gives page tests the process-wide session they run in and a device to talk to, which is either a
 * real snmpd child process answering through an extension agent or a simulator process.
 * StartAsModuleAgent and StartModuleDevice finish by writing the device's address and port into
 * the shared module settings, so the device set up last is the one those settings name. The
 * remaining helpers turn recorded sets and reads into text lines to compare, or adjust timeouts
 * and waits.
 */
#include "plugins/trv4610/tests/page_test_support.h"

#include "plugins/shell/model_identity.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv4610/pages/info_page.h"
#include "tests/apsim/simulator_process.h"

#include "plugins/shell/plugin_settings.h"

#include <QFile>
#include <QHostAddress>
#include <QtEndian>

#include <gtest/gtest.h>
#include <QProcessEnvironment>
#include <QThread>

namespace trvtest {

void PreparePageModule()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    shelltest::App();
    // Static, so the temporary home outlives this call and serves every later test in the process.
    static awtest::TempHome home;
    // Set before StartSession, so whatever the session takes from the environment already points
    // at the temporary home.
    qputenv("AIRWARDEN_HOME", home.Path().toUtf8());
    QString error;
    ASSERT_TRUE(PluginModule::StartSession(&error)) << error.toStdString();
    // As the window sets it: the build's pages may read without one.
    if (ThisModelIdentity().pagesTestConnection)
        CPluginPage::SetModelConnectionTest(CInfoPage::ProbeDevice);
}

bool SnmpdPeer::Start(QString *error)
{
    const QString conf = m_dir.FilePath(QStringLiteral("snmpd.conf"));
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The two communities must match those StartAsModuleAgent hands to the module: public may only
    // read, private may also write.
    file.write(QStringLiteral("agentAddress udp:127.0.0.1:%1\n"
                              "rocommunity public 127.0.0.1\n"
                              "rwcommunity private 127.0.0.1\n"
                              "sysDescr Norvale TRV-4610 under snmpd\n"
                              "pass_persist .1.3.6.1.4.1.38517.10.37.25 %2\n")
                   .arg(m_port)
                   .arg(QStringLiteral(AW_TRV4610_AGENT))
                   .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIBS"), QString());
    env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_dir.Path());
    // The same path SetLog reads back.
    env.insert(QStringLiteral("AW_AGENT_SET_LOG"), m_dir.FilePath(QStringLiteral("sets.log")));
    m_snmpd.setProcessEnvironment(env);
    m_snmpd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f snmpd stays in the foreground, so the child process is the daemon itself and the
    // destructor can stop it. -C with -c keeps the machine's own configuration out, and -Lo sends
    // the log to standard output, where a failed start picks it up as the error text.
    m_snmpd.start(QStringLiteral("snmpd"), {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), conf,
                                            QStringLiteral("-Lo"), QStringLiteral("-r"), QStringLiteral("-M"),
                                            QStringLiteral("/dev/null")});
    if (!m_snmpd.waitForStarted(5000)) {
        *error = m_snmpd.errorString();
        return false;
    }
    // Up once the extension answers.
    for (int i = 0; i < 100; ++i) {
        // A started process may not answer yet, so poll a real object. The pauses alone allow
        // about 10 seconds (100 times 100 ms), plus the time each Get takes.
        if (!Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.1.8.0")).isEmpty())
            return true;
        QThread::msleep(100);
    }
    *error = QString::fromLocal8Bit(m_snmpd.readAll());
    return false;
}

bool SnmpdPeer::StartAsModuleAgent(QString *error)
{
    if (!Start(error))
        return false;
    // The address goes in network byte order, and the last argument is in hundredths of a second:
    // 100 is one second.
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QStringLiteral("127.0.0.1")).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), m_port, 100);
    return true;
}

SnmpdPeer::~SnmpdPeer()
{
    if (m_snmpd.state() != QProcess::NotRunning) {
        m_snmpd.terminate();
        if (!m_snmpd.waitForFinished(3000))
            m_snmpd.kill();
        // After a kill this waits for the process to end; after a normal exit it returns at once.
        m_snmpd.waitForFinished(1000);
    }
}

// Asks once, with a one-second timeout and no retries. An empty result means a failure, a missing
// object or a value that is itself empty.
QString SnmpdPeer::Get(const QString &oidText) const
{
    QProcess get;
    get.start(QStringLiteral("snmpget"), {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                          QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-r"),
                                          QStringLiteral("0"), QStringLiteral("-Oqv"), QStringLiteral("-M"),
                                          QStringLiteral("/dev/null"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                                          oidText});
    if (!get.waitForFinished(5000) || get.exitCode() != 0)
        return QString();
    const QString value = QString::fromLocal8Bit(get.readAllStandardOutput()).trimmed();
    // Under v2c snmpget can exit with 0 for a missing object and print "No Such ..." as its value,
    // so the exit code alone is not enough.
    return value.startsWith(QLatin1String("No Such")) ? QString() : value;
}

QStringList SnmpdPeer::SetLog() const
{
    QFile file(m_dir.FilePath(QStringLiteral("sets.log")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One "OID=value" line per recorded set, without the request grouping. The two-argument arg()
// fills both places in one pass, so a value containing "%1" stays as it is.
QStringList DeviceSetLines(apsim::SimulatorProcess &sim, const char *address)
{
    QStringList lines;
    for (const apsim::SetRecord &set : sim.Sets(QLatin1String(address)))
        lines << QStringLiteral("%1=%2").arg(set.oid, set.value);
    return lines;
}

QStringList DeviceReadOids(apsim::SimulatorProcess &sim, const char *address)
{
    QStringList oids;
    for (const apsim::ObjectReadRecord &read : sim.Gets(QLatin1String(address)))
        oids << read.oid;
    return oids;
}

// SetSnmp takes all the settings together, so the address, communities and port are passed again
// just to change the timeout; 250 would mean 2.5 seconds.
void SetModuleTimeout(const apsim::SimulatorProcess &sim, const char *address, int hundredths)
{
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QLatin1String(address)).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), sim.SnmpPort(), hundredths);
}

// Works on its own copy, so the caller's identity keeps its waits.
ModelIdentity ShortenedWaits(ModelIdentity identity)
{
    identity.restartWaitMs = 600;
    identity.restartWriteDelayMs = 200;
    identity.updateRebootWaitMs = 600;
    identity.logWaitMs = 4000;
    return identity;
}

std::unique_ptr<apsim::SimulatorProcess> StartModuleDevice(const char *address, QString *error)
{
    apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
    options.firstAddress = QLatin1String(address);
    auto sim = std::make_unique<apsim::SimulatorProcess>(options);
    if (!sim->Start()) {
        *error = sim->LastError();
        return nullptr;
    }
    // Reached only once the simulator runs, so a failed start leaves the module's earlier settings
    // in place.
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QLatin1String(address)).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), sim->SnmpPort(), 300);
    return sim;
}

} // namespace trvtest
