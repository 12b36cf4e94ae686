// The FTP test of the Advanced page against the program's own FTP server.
// Each case runs in a network namespace of its own (OWN_NETNS), where the
// server listens on a free port of every address and a private address is
// added to loopback for the page, which refuses loopback addresses.

#include "admin_test_support.h"

#include "app/admin/admin_texts.h"
#include "app/admin/ftp_login_test.h"
#include "app/admin/option_advance_page.h"
#include "app/admin/option_sheet.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "platform/ftp_server.h"
#include "platform/profile.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QString kUser = QStringLiteral("fwuser");
// The space and the colon make a login prove that the password arrives unaltered.
const QString kPassword = QStringLiteral("fw pass:1");
// Added to loopback inside the test's own network namespace.
const QString kPageAddress = QStringLiteral("10.77.0.1");

quint16 FreePort()
{
    // Port 0 lets the system choose. The probe closes when the function returns, which frees the
    // number for the server.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::Any, 0));
    return probe.serverPort();
}

// Runs the program's FTP server with one user on a free port for each test.
class FtpLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        port = FreePort();
        server.SetHomeDir(root.path());
        server.SetPort(port);
        ASSERT_EQ(server.AddUser(kUser, kPassword), 1);
        ASSERT_NE(server.Start(nullptr), 0) << server.LastError().toStdString();
    }

    // The result of a login tried on a thread, as the page does it, while
    // this thread keeps the server's callbacks turning.
    FtpLoginResult TryLogin(const QString &address, quint16 toPort, const QString &password)
    {
        FtpLoginResult result;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            result = TestFtpLogin(address, toPort, kUser, password);
            done = true;
        });
        // The limit is five seconds longer than the login's own timeout, so the login should give
        // up first. `result` is read only after join(), so it needs no lock.
        awtest::PumpUntil([&done] { return done.load(); }, kFtpTestTimeoutMs + 5000);
        worker.join();
        return result;
    }

    // Declared before the server and so destroyed after it: the home folder stays while the server
    // exists.
    QTemporaryDir root;
    CFTPServer server;
    quint16 port = 0;
};

TEST_F(FtpLoginTest, TheLoginIsTriedAgainstTheServer)
{
    const FtpLoginResult ok = TryLogin(QStringLiteral("127.0.0.1"), port, kPassword);
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    const FtpLoginResult wrong = TryLogin(QStringLiteral("127.0.0.1"), port, QStringLiteral("fw pass:2"));
    EXPECT_FALSE(wrong.ok);
    // 530 is the FTP reply for "not logged in", so the refusal came from the server and not from a
    // failed connection.
    EXPECT_TRUE(wrong.error.contains(QStringLiteral("530"))) << wrong.error.toStdString();
    server.Stop();
    // The right password again, so that only the stopped server can explain the failure.
    const FtpLoginResult nobody = TryLogin(QStringLiteral("127.0.0.1"), port, kPassword);
    EXPECT_FALSE(nobody.ok);
    EXPECT_FALSE(nobody.error.isEmpty());
}

class FtpTestButtonTest : public FtpLoginTest
{
protected:
    void SetUp() override
    {
        FtpLoginTest::SetUp();
        // An ASSERT in the base SetUp returns from that function only, so its failure has to be
        // checked for here.
        if (HasFatalFailure())
            return;
        QProcess ip;
        ip.start(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"), kPageAddress + QStringLiteral("/32"),
                                        QStringLiteral("dev"), QStringLiteral("lo")});
        // Covers a command that could not be started or hung, one that crashed and one that
        // reported an error.
        const bool added = ip.waitForFinished(5000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
        if (!added) {
            // Without the address the tests are skipped, unless this variable demands them; then
            // it is a failure, so that they cannot drop out unnoticed.
            if (qEnvironmentVariableIsSet("AW_TEST_REQUIRE_PEERS"))
                FAIL() << "no address could be added to loopback: " << ip.readAllStandardError().toStdString();
            GTEST_SKIP() << "needs a network namespace of its own (run through ctest)";
        }
        sheet = std::make_unique<COptionSheet>(f.Context());
        page = sheet->AdvancePage();
        sheet->SetActivePage(page);
        page->findChild<QRadioButton *>(QStringLiteral("remoteFtpRadio"))->click();
        page->findChild<CNotifyIPAddressCtrl *>(QStringLiteral("remoteAddressEdit"))->SetAddress(kPageAddress);
        page->findChild<QLineEdit *>(QStringLiteral("ftpUserEdit"))->setText(kUser);
        page->findChild<QLineEdit *>(QStringLiteral("ftpPortEdit"))->setText(QString::number(port));
    }

    // Presses "Test" with `password` and returns what the user was told.
    QStringList PressTest(const QString &password)
    {
        // A new recorder for each press, so the list returned holds this press's messages only.
        apptest::ModalRecorder messages;
        page->findChild<QLineEdit *>(QStringLiteral("ftpPasswordEdit"))->setText(password);
        auto *button = page->findChild<QPushButton *>(QStringLiteral("testButton"));
        button->click();
        // click() returns while the login is still running; until it ends the button must stay
        // disabled, so that no second test can be started from it.
        EXPECT_TRUE(page->IsTestRunning());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(awtest::PumpUntil([this] { return !page->IsTestRunning(); }, kFtpTestTimeoutMs + 5000));
        EXPECT_TRUE(button->isEnabled());
        return messages.Messages();
    }

    // Declared before the sheet and so destroyed after it, as the sheet's context points to this
    // database and log.
    admintest::AdminFixture f;
    std::unique_ptr<COptionSheet> sheet;
    COptionAdvancePage *page = nullptr;
};

TEST_F(FtpTestButtonTest, SuccessWrongPasswordAndNobodyListening)
{
    // One message per press is expected, here the success text and nothing else.
    EXPECT_EQ(PressTest(kPassword), QStringList{AdminText(AdminTextId::TestSuccess)});

    const QStringList wrong = PressTest(QStringLiteral("nope"));
    ASSERT_EQ(wrong.size(), 1);
    EXPECT_TRUE(wrong[0].contains(QStringLiteral("530"))) << wrong[0].toStdString();

    server.Stop();
    const QStringList nobody = PressTest(kPassword);
    ASSERT_EQ(nobody.size(), 1);
    // With the server stopped the right password must not report success, and the user must still
    // be told something.
    EXPECT_NE(nobody[0], AdminText(AdminTextId::TestSuccess));
    EXPECT_FALSE(nobody[0].isEmpty());
    // Nothing of the test is written.
    EXPECT_FALSE(Profile::Application().HasValue(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPassword")));
}

TEST_F(FtpTestButtonTest, AnAddressTheDevicesCannotUseIsRefusedFirst)
{
    apptest::ModalRecorder messages;
    page->findChild<CNotifyIPAddressCtrl *>(QStringLiteral("remoteAddressEdit"))->SetAddress(QStringLiteral("127.0.0.1"));
    page->OnTest();
    // No login may have been started: the address is checked before the thread is.
    EXPECT_FALSE(page->IsTestRunning());
    EXPECT_EQ(messages.Messages(), QStringList{AdminText(AdminTextId::BadIpAddress)});
}

} // namespace
