// Configuration files between simulated TRV-4610 devices: a device's values
// never become lines of their own in a saved file, and a file that is
// damaged, or no file at all, reaches no device.

#include "common/nv_exception.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trvtest {
namespace {

constexpr int kAllGroups = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;
const QString kUserName = QStringLiteral("4.1.1.1.3.1");
const QString kPassword = QStringLiteral("4.1.1.1.4.1");

using shelltest::Failure;
using shelltest::FailureOf;

class ConfigFileValues : public DeviceTest
{
protected:
    ConfigFileValues() : DeviceTest(2) {}

    // The device's settings that a file could change, and what it was asked.
    struct DeviceState
    {
        QString userName;
        QString password;
        quint64 requests = 0;
    };
    DeviceState State(int device)
    {
        return {DeviceValue(Ip(device), Trv(kUserName)), DeviceValue(Ip(device), Trv(kPassword)),
                sim->Counters(Ip(device)).value(QStringLiteral("snmp-requests"))};
    }

    // Applies `path` to the second device; its failure.
    Failure Apply(const QString &path)
    {
        return FailureOf([&] { Plugin().setConfigFile("127.1.0.2", QFile::encodeName(path).constData(), kAllGroups); });
    }

    void ExpectUntouched(const DeviceState &before, const char *what)
    {
        const DeviceState after = State(1);
        EXPECT_EQ(after.userName, before.userName) << what;
        EXPECT_EQ(after.password, before.password) << what;
        EXPECT_EQ(after.requests, before.requests) << what << ": nothing is sent";
    }
};

// Anyone with a device's write community can set its SSID; a CR LF in it
// must not turn into lines of a saved file that set another device's login.
TEST_F(ConfigFileValues, ADeviceValueCannotAddLinesToTheFile)
{
    const QString ssid = QStringLiteral("Lobby\r\npassword=pwned\r\nusername=intruder");
    QProcess snmpset;
    snmpset.start(QStringLiteral("snmpset"),
                  {QStringLiteral("-v2c"), QStringLiteral("-cprivate"), QStringLiteral("-t2"), QStringLiteral("-r1"),
                   QStringLiteral("127.1.0.1:%1").arg(sim->SnmpPort()), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")),
                   QStringLiteral("s"), ssid});
    ASSERT_TRUE(snmpset.waitForFinished(10000));
    ASSERT_EQ(snmpset.exitCode(), 0) << snmpset.readAllStandardError().toStdString();
    ASSERT_EQ(DeviceValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"))), ssid);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lobby.dcf"));
    const Failure saved = FailureOf(
        [&] { Plugin().getConfigFile("127.1.0.1", QFile::encodeName(path).constData(), kAllGroups); });
    EXPECT_EQ(saved.code, -10000);
    EXPECT_TRUE(saved.text.contains(QStringLiteral("80211a_ssid"))) << saved.text.toStdString();

    const DeviceState before = State(1);
    ASSERT_NE(before.userName, QStringLiteral("intruder"));
    const Failure applied = Apply(path);
    EXPECT_EQ(applied.code, -10001);
    ExpectUntouched(before, "the saved file");
}

// A file holds UTF-8 text: an 8-bit SSID is named, and no file is written.
TEST_F(ConfigFileValues, AnEightBitDeviceTextIsRefusedAndNoFileWritten)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u'x',
                              QLatin1String(shelltest::kEightBitSsidHex)));
    shelltest::ExpectExportRefusesEightBitText(QStringLiteral("80211a_ssid"), [&](const QByteArray &path) {
        Plugin().getConfigFile("127.1.0.1", path.constData(), kAllGroups);
    });
}

// A file that names a key twice, or ends inside a line, is refused whole.
TEST_F(ConfigFileValues, ADamagedFileReachesNoDevice)
{
    struct Case
    {
        const char *content;
        const char *what;
    };
    const Case cases[] = {
        {"username=operator\r\npassword=sec", "cut inside the password"},
        {"username=operator\r\npassword=secret\r", "cut before the last LF"},
        {"80211a_dtim=3\r\nusername=operator\r\n", "(control) a complete file"},
        {"password=secret\r\n80211a_ssid=Lobby\r\npassword=pwned\r\n", "a key given twice"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = awtest::WriteFile(dir, QStringLiteral("damaged.dcf"), c.content);
        const DeviceState before = State(1);
        const Failure failure = Apply(path);
        if (QByteArray(c.what).startsWith("(control)")) {
            EXPECT_EQ(failure.code, 0) << failure.text.toStdString();
            EXPECT_EQ(DeviceValue(Ip(1), Trv(kUserName)), QStringLiteral("operator"));
            continue;
        }
        EXPECT_EQ(failure.code, -10001) << c.what;
        ExpectUntouched(before, c.what);
    }
}

// A file takes only what the model's pages would: a value they refuse (a
// control character, a length or number beyond the page's) refuses the
// file with its line and key, and the device gets nothing.
TEST_F(ConfigFileValues, ValuesThePagesRefuseRefuseTheFileAndSendNothing)
{
    QTemporaryDir dir;
    // The TRV-4610's group key interval goes up to 18000 seconds.
    shelltest::CheckConfigValueCases(
        shelltest::PageLimitCases(QStringLiteral("80211a_"), true, 18000), [this](const QString &path) { return Apply(path); },
        [this] { return sim->Sets(Ip(1)).size(); }, dir.path());
}

// What the reader takes reaches the device, comes back in its file as it
// was given, and that file is taken again.
TEST_F(ConfigFileValues, WhatTheReaderTakesComesBackAndIsTakenAgain)
{
    RunConfigRoundTrip(1, {QStringLiteral("80211a_")}, 4610);
}

// Devices and pipes are no configuration files: refused without reading
// from them or waiting for a writer.
TEST_F(ConfigFileValues, SpecialFilesAreRefused)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.dcf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {QStringLiteral("/dev/zero"), pipe}) {
        const DeviceState before = State(1);
        // Read on a thread of its own, so that a reader waiting for the
        // pipe's writer fails the test instead of hanging it.
        auto applied = std::async(std::launch::async, [this, path] {
            try {
                return Apply(path);
            } catch (const std::exception &e) {
                return Failure{1, QString::fromLocal8Bit(e.what())};
            }
        });
        if (applied.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << path.toStdString() << ": the read does not end";
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        const Failure failure = applied.get();
        EXPECT_EQ(failure.code, -10001) << path.toStdString() << ": " << failure.text.toStdString();
        ExpectUntouched(before, qPrintable(path));
    }
}

} // namespace
} // namespace trvtest
