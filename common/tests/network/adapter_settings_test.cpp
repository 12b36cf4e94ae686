// An adapter's static address stored for its next start, against a real
// NetworkManager. Each case runs in a network namespace of its own
// (OWN_NETNS) with a system bus of its own (dbus-daemon on a socket in a
// temporary folder, announced in DBUS_SYSTEM_BUS_ADDRESS); NetworkManager
// runs in a mount namespace of its own besides, where /run, /var/lib (its
// state folder) and a read-only /sys of the test's network namespace are its
// own, its profiles live in the test's folder and it leaves DNS and the host
// name alone. It sees only the test's interfaces; nothing of the machine's.
// The program is the one scripts/setup unpacks into the user's cache, never a
// NetworkManager installed on the machine.
#include "common/network_helpers.h"
#include "common/tests/network/own_namespace.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

int RunCommand(const QString &program, const QStringList &arguments)
{
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(10000))
        return -1;
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

// Files of the machine's NetworkManager state folder that name `text` in
// their name or contents.
QStringList MachineStateFilesNaming(const QByteArray &text)
{
    QStringList found;
    QDirIterator files(QStringLiteral("/var/lib/NetworkManager"), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (path.contains(QLatin1String(text)) || (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)))
            found << path;
    }
    return found;
}

// Sets an environment variable for the object's lifetime.
class SystemBusAddress
{
public:
    explicit SystemBusAddress(const QByteArray &address)
        : m_had(qEnvironmentVariableIsSet(kName)), m_before(qgetenv(kName))
    {
        qputenv(kName, address);
    }
    ~SystemBusAddress()
    {
        if (m_had)
            qputenv(kName, m_before);
        else
            qunsetenv(kName);
    }

private:
    static constexpr char kName[] = "DBUS_SYSTEM_BUS_ADDRESS";
    bool m_had;
    QByteArray m_before;
};

// A message bus of the test's own that lets anyone own any name and call
// anything; it starts no services.
class PrivateBus
{
public:
    explicit PrivateBus(const QString &folder)
    {
        const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <listen>unix:path=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(QDir(folder).filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                       QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                       QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return;
        // Blocking waits: the bus comes before anything is asked of it.
        QElapsedTimer clock;
        clock.start();
        while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running && clock.elapsed() < 10000)
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString Address() const { return m_address; }
    QString Errors() { return QString::fromLocal8Bit(m_daemon.readAllStandardError()); }

private:
    QProcess m_daemon;
    QString m_address;
};

TEST(AdapterSettingsWithoutNetworkManager, NothingIsStoredWhenNoManagerAnswers)
{
    awtest::EnsureApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon does not start (scripts/setup installs it): "
                                          << bus.Errors().toStdString();
    QString error;
    {
        SystemBusAddress onBus(bus.Address().toUtf8());
        EXPECT_EQ(SetAdapterAddresses("eth0", "10.0.0.2", "255.255.255.0", "10.0.0.1", &error), 0);
        EXPECT_TRUE(error.contains("NetworkManager does not answer")) << error.toStdString();
    }
    {
        SystemBusAddress nowhere(("unix:path=" + folder.filePath("no-bus")).toUtf8());
        EXPECT_EQ(SetAdapterAddresses("eth0", "10.0.0.2", "255.255.255.0", "10.0.0.1", &error), 0);
        EXPECT_TRUE(error.contains("system bus cannot be reached")) << error.toStdString();
    }
}

// NetworkManager over a pair of virtual Ethernet interfaces: aw0 with a
// profile (10.1.1.1/24, gateway 10.1.1.254, MTU 1400) that it starts, aw1
// with none.
class AdapterSettings : public ::testing::Test
{
protected:
    static constexpr char kProfileName[] = "aw0.nmconnection";
    static constexpr char kProfileUuid[] = "8b1a3c2e-1111-4222-8333-944455556666";

    void SetUp() override
    {
        if (!InOwnNetworkNamespace())
            GTEST_SKIP() << "runs only in a namespace of its own (scripts/test, OWN_NETNS)";
        awtest::EnsureApp();
        // Never a NetworkManager of the machine's: scripts/setup unpacks the
        // package into a folder of its own, whose program the test cases'
        // own environment names (common/CMakeLists.txt).
        const QString manager = qEnvironmentVariable("AW_TEST_NETWORK_MANAGER");
        ASSERT_FALSE(manager.isEmpty())
            << "AW_TEST_NETWORK_MANAGER is not set: run the test cases through ctest, which sets it, "
               "or set it to the program that scripts/setup unpacks (the CMake variable of that name)";
        ASSERT_TRUE(QFileInfo(manager).isExecutable())
            << manager.toStdString() << " is missing: run scripts/setup, which unpacks NetworkManager there";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("profiles")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("conf.d")));
        m_addedLinks = true;
        ASSERT_EQ(RunCommand("ip", {"link", "add", "aw0", "type", "veth", "peer", "name", "aw1"}), 0);
        ASSERT_EQ(RunCommand("ip", {"link", "set", "aw1", "up"}), 0);
        WriteFile(QStringLiteral("profiles/") + kProfileName,
                  "[connection]\n"
                  "id=aw0-office\n"
                  "uuid=8b1a3c2e-1111-4222-8333-944455556666\n"
                  "type=ethernet\n"
                  "interface-name=aw0\n"
                  "\n"
                  "[ethernet]\n"
                  "mtu=1400\n"
                  "\n"
                  "[ipv4]\n"
                  "method=manual\n"
                  "address1=10.1.1.1/24,10.1.1.254\n"
                  "\n"
                  "[ipv6]\n"
                  "method=disabled\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        WriteFile(QStringLiteral("NetworkManager.conf"),
                  QStringLiteral("[main]\n"
                                 "plugins=keyfile\n"
                                 "dns=none\n"
                                 "rc-manager=unmanaged\n"
                                 "hostname-mode=none\n"
                                 "auth-polkit=false\n"
                                 "no-auto-default=*\n"
                                 "[keyfile]\n"
                                 "path=%1\n"
                                 "[device-test-links]\n"
                                 "match-device=interface-name:aw0;interface-name:aw1\n"
                                 "managed=1\n"
                                 "[connectivity]\n"
                                 "enabled=false\n")
                      .arg(folder.filePath(QStringLiteral("profiles")))
                      .toUtf8());

        bus = std::make_unique<PrivateBus>(folder.path());
        ASSERT_FALSE(bus->Address().isEmpty()) << "dbus-daemon does not start (scripts/setup installs it): "
                                               << bus->Errors().toStdString();
        onBus = std::make_unique<SystemBusAddress>(bus->Address().toUtf8());

        // /run, /var/lib and /sys are the manager's own: it writes nothing of
        // the machine's, not even where the machine has no state folder of
        // NetworkManager's (it would make one in /var/lib), and a read-only
        // /sys tells it that no device manager (udev) will announce the
        // interfaces.
        const QString own = folder.path();
        const QString script = QStringLiteral(
            "mount -t tmpfs tmpfs /run && mount -t sysfs -o ro sysfs /sys && mount -t tmpfs tmpfs /var/lib && "
            "exec \"$0\" \"$@\"");
        manager_.setProcessChannelMode(QProcess::MergedChannels);
        manager_.start(QStringLiteral("unshare"),
                       {"-m", "--propagation", "private", "--", "sh", "-c", script, manager, "--no-daemon", "--debug",
                        "--config=" + own + "/NetworkManager.conf", "--config-dir=" + own + "/conf.d",
                        "--system-config-dir=" + own + "/conf.d", "--intern-config=" + own + "/intern.conf",
                        "--state-file=" + own + "/NetworkManager.state"});
        ASSERT_TRUE(manager_.waitForStarted(10000));
        m_startedManager = true;
        // Started: the manager has put the profile's address on aw0.
        ASSERT_TRUE(awtest::PumpUntil([&] { return Adapter("aw0").ipAddress == "10.1.1.1"; }, 60000))
            << "NetworkManager did not start aw0's profile:\n" << Output().toStdString();
    }

    void TearDown() override
    {
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            if (!manager_.waitForFinished(15000))
                manager_.kill();
            manager_.waitForFinished(5000);
        }
        // What the manager keeps of a profile it ran (its last use, leases)
        // stays in its own mount namespace, whether or not the machine has
        // a state folder of its own.
        if (m_startedManager)
            EXPECT_EQ(MachineStateFilesNaming(kProfileUuid), QStringList())
                << "the test's NetworkManager wrote into the machine's state folder";
        onBus.reset();
        bus.reset();
        if (m_addedLinks)
            RunCommand("ip", {"link", "del", "aw0"});
    }

    void WriteFile(const QString &name, const QByteArray &bytes,
                   QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.setPermissions(mode);
    }

    QByteArray Profile() const
    {
        QFile file(folder.filePath(QStringLiteral("profiles/") + kProfileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static EthernetAdapter Adapter(const QString &name)
    {
        QList<EthernetAdapter> adapters;
        LoadEthernetAdapters(&adapters);
        for (const EthernetAdapter &adapter : std::as_const(adapters)) {
            if (adapter.instanceId == name)
                return adapter;
        }
        return {};
    }

    QString Output() { return m_output += QString::fromLocal8Bit(manager_.readAll()); }

    QTemporaryDir folder;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<SystemBusAddress> onBus;
    QProcess manager_;

private:
    bool m_addedLinks = false;
    bool m_startedManager = false;
    QString m_output;
};

TEST_F(AdapterSettings, TheAddressIsStoredForTheNextStartAndNotAppliedNow)
{
    QString error;
    ASSERT_EQ(SetAdapterAddresses("aw0", "10.2.0.7", "255.255.0.0", "10.2.0.1", &error), 1) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    const QByteArray saved = Profile();
    // The address with its prefix and the gateway after it.
    EXPECT_TRUE(saved.contains("address1=10.2.0.7/16,10.2.0.1\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("10.1.1.")) << saved.toStdString();
    // The rest of the profile stays.
    for (const char *kept : {"id=aw0-office", "uuid=8b1a3c2e-1111-4222-8333-944455556666", "interface-name=aw0",
                             "mtu=1400", "method=disabled", "method=manual"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.toStdString();

    // Nothing applied: aw0 runs on as it was.
    const EthernetAdapter now = Adapter("aw0");
    EXPECT_EQ(now.ipAddress, "10.1.1.1");
    EXPECT_EQ(now.subnetMask, "255.255.255.0");
    EXPECT_EQ(now.defaultGateway, "10.1.1.254");

    // Its next start takes the stored settings: the link goes away and
    // comes back.
    ASSERT_EQ(RunCommand("ip", {"link", "set", "aw1", "down"}), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return Adapter("aw0").ipAddress.isEmpty(); }, 30000)) << Output().toStdString();
    ASSERT_EQ(RunCommand("ip", {"link", "set", "aw1", "up"}), 0);
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            const EthernetAdapter started = Adapter("aw0");
            return started.ipAddress == "10.2.0.7" && !started.defaultGateway.isEmpty();
        },
        60000))
        << Output().toStdString();
    const EthernetAdapter started = Adapter("aw0");
    EXPECT_EQ(started.subnetMask, "255.255.0.0");
    EXPECT_EQ(started.defaultGateway, "10.2.0.1");
    EXPECT_EQ(started.addresses.size(), 1);
}

TEST_F(AdapterSettings, AGatewayLeftEmptyIsRemoved)
{
    QString error;
    ASSERT_EQ(SetAdapterAddresses("aw0", "172.16.5.9", "255.255.255.252", "", &error), 1) << error.toStdString();
    const QByteArray saved = Profile();
    EXPECT_TRUE(saved.contains("address1=172.16.5.9/30\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("10.1.1.254")) << saved.toStdString();
}

TEST_F(AdapterSettings, NothingIsStoredWhereNoProfileBelongsOrATextIsRefused)
{
    const QByteArray before = Profile();
    ASSERT_FALSE(before.isEmpty());
    struct Case
    {
        const char *what;
        QString adapter, address, mask, gateway;
        const char *said;
    };
    const QString tooLong = QStringLiteral("1") + QString(98, QLatin1Char('0'));
    const Case cases[] = {
        {"an interface without a profile", "aw1", "10.3.0.1", "255.255.255.0", "", "No NetworkManager profile belongs to aw1"},
        {"an interface the manager does not know", "aw9", "10.3.0.1", "255.255.255.0", "", "NetworkManager refused"},
        {"a mask with a gap", "aw0", "10.3.0.1", "255.0.255.0", "", "no subnet mask"},
        {"an empty mask", "aw0", "10.3.0.1", "0.0.0.0", "", "no subnet mask"},
        {"an address of five parts", "aw0", "10.3.0.1.5", "255.255.255.0", "", "no IPv4 address"},
        {"a gateway that is no address", "aw0", "10.3.0.1", "255.255.255.0", "gateway", "no IPv4 address"},
        {"a text of 99 bytes", "aw0", "10.3.0.1", "255.255.255.0", tooLong, "longer than 98 bytes"},
        // NetworkManager takes no number with a leading zero; refused with
        // the address named, before the manager is asked.
        {"an address with a leading zero", "aw0", "010.2.0.7", "255.255.0.0", "10.2.0.1",
         "The IP address \"010.2.0.7\" has a number written with a leading zero"},
        {"an address whose last number has one", "aw0", "10.2.0.07", "255.255.0.0", "",
         "The IP address \"10.2.0.07\" has a number written with a leading zero"},
        {"a gateway with a leading zero", "aw0", "10.2.0.7", "255.255.0.0", "10.2.00.1",
         "The default gateway \"10.2.00.1\" has a number written with a leading zero"},
        {"no interface", "", "10.3.0.1", "255.255.255.0", "", "No interface"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_EQ(SetAdapterAddresses(c.adapter, c.address, c.mask, c.gateway, &error), 0);
        EXPECT_TRUE(error.contains(QLatin1String(c.said))) << error.toStdString();
    }
    EXPECT_EQ(Profile(), before);
}

// A profile NetworkManager cannot write back (its folder has become a
// file) refuses the update; the call says so.
TEST_F(AdapterSettings, AnUpdateTheManagerRefusesStoresNothing)
{
    const QString profiles = folder.filePath(QStringLiteral("profiles"));
    ASSERT_TRUE(QDir().rename(profiles, profiles + QStringLiteral(".moved")));
    WriteFile(QStringLiteral("profiles"), "not a folder");
    QString error;
    EXPECT_EQ(SetAdapterAddresses("aw0", "10.4.0.1", "255.255.255.0", "10.4.0.254", &error), 0);
    EXPECT_TRUE(error.contains("NetworkManager refused")) << error.toStdString();
    QFile moved(profiles + QStringLiteral(".moved/") + kProfileName);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(moved.readAll().contains("10.4.0.1"));
}

} // namespace
