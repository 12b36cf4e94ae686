// The TRV-6830's device-command pages through the plug-in's window, against a
// simulated device in the test's device network (10.77.1.1, the workstation
// 10.77.0.1): the System page's restart, factory default and discard (the
// simulator's set record), firmware, certificate and key uploads and the
// configuration file's send and download through the workstation's FTP
// server (one-shot logins and staging folders), the remote FTP settings, the
// name rules, and the wait dialog. The plug-in's long waits are cut short by
// its test profile (short_waits_profile.cpp).

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/settings_page.h"
#include "platform/ftp_server.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMovie>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QRadioButton>

namespace trvtest {
namespace {

constexpr char kDevice[] = "10.77.1.1";
constexpr char kStandingUser[] = "device";
constexpr char kStandingPassword[] = "standing-pw";

// Listening on port 0 lets the system pick an unused port. The probe socket closes when the
// function returns, so the FTP server started later in SetUp can bind the number.
quint16 FreeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A file that cannot be opened gives an empty array, just as an empty file does, so one isEmpty()
// check on the result also covers a file that was not written.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Answers = shelltest::AnsweredDialogs;

// The fixture joins one simulated device, the plug-in's window and a workstation FTP server. A
// test calls Open, presses buttons through Button and RunToEnd, then reads the outcome from three
// places: the simulator's set record (SetLines, LastSet), the dialogs that were answered (answers)
// and the window itself. Calls to ClearSets mark where the part of the record under test begins.
class Trv6830Transfers : public DeviceTest
{
protected:
    Trv6830Transfers() : DeviceTest(1) {}

    void ConfigureSimulator() override
    {
        options.firstAddress = QLatin1String(kDevice);
        options.rebootSeconds = 1;
        options.flashSeconds = 0.1;
        // The same port goes to the simulator here and to the server in SetUp. If the two
        // differed, the device would look for the file where nothing serves it. The port has to be
        // chosen before SetUp reaches server.SetPort.
        ftpPort = FreeTcpPort();
        options.ftpPort = ftpPort;
    }

    void SetUp() override
    {
        // The temporary folder becomes the server's home directory further down, so it is checked
        // before anything is built on it.
        ASSERT_TRUE(files.isValid());
        DeviceTest::SetUp();
        SetSnmp(QLatin1String(kDevice));
        server.SetPort(ftpPort);
        server.SetHomeDir(files.path());
        // A permanent account that the uploads must not hand to the device. The firmware test
        // compares the user name the device received with this one to show that a separate login
        // was made.
        server.AddUser(QLatin1String(kStandingUser), QLatin1String(kStandingPassword));
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
    }

    void TearDown() override
    {
        // googletest runs TearDown even after a fatal failure in SetUp, and then frame is still
        // null. The wait lets running page requests finish; its result is ignored, so a page that
        // stays busy delays the teardown by 5 seconds at most.
        if (frame)
            WaitFor([this] { return !AnyBusy(); }, 5000);
        // The plug-in exits and the pending events are run while the server and the base fixture's
        // part are still there, so late plug-in work does not meet objects that have already been
        // torn down.
        Plugin().exit();
        awtest::DrainEvents();
        server.Stop();
        DeviceTest::TearDown();
    }

    // Opens the window, with the workstation's FTP server lent or not, and
    // waits for its first reads.
    bool Open(bool lend = true)
    {
        // Passing nullptr is how a test asks for a window without a lent server. The result is
        // false both when no window came and when its pages stayed busy, so tests assert on it
        // before they touch a page.
        frame = trv6830test::OpenWindow(lend ? &server : nullptr);
        return frame && WaitFor([this] { return !AnyBusy(); });
    }

    bool AnyBusy() const { return trv6830test::AnyPageBusy(frame); }

    // Pages are found by object name. Button and Edit use the result without a null check, so a
    // mistyped title crashes the test instead of failing an expectation.
    CSettingsPage *Page(const char *title) const { return frame->findChild<CSettingsPage *>(QLatin1String(title)); }
    QPushButton *Button(const char *page, const char *name) const
    {
        // The cast gives null when the field exists but is not a push button.
        return qobject_cast<QPushButton *>(Page(page)->Field(name));
    }
    QLineEdit *Edit(const char *page, const char *name) const
    {
        return Page(page)->findChild<QLineEdit *>(QLatin1String(name));
    }
    // The plug-in's wait dialog (its own copy of the class: found by name).
    QDialog *Wait() const { return frame->findChild<QDialog *>(QStringLiteral("waitDialog")); }
    bool WaitAnimates() const
    {
        // Wait() is dereferenced here, so this may be called only while the dialog is open. A
        // label without a movie counts as not animated.
        auto *label = Wait()->findChild<QLabel *>(QStringLiteral("waitAnimation"));
        return label && label->movie() && label->movie()->state() == QMovie::Running;
    }
    QString Status() const { return frame->statusBar()->currentMessage(); }

    // The device's set record as "OID=VALUE", the OID under the private root.
    QStringList SetLines()
    {
        QStringList lines;
        const QString root = Trv(QString());
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            lines << QString(set.oid).remove(root) + QLatin1Char('=') + set.value;
        return lines;
    }
    QString LastSet(const QString &object)
    {
        QString value;
        for (const QString &line : SetLines()) {
            if (line.startsWith(object + QLatin1Char('=')))
                value = line.mid(object.size() + 1);
        }
        return value;
    }

    QString File(const QString &name, const QByteArray &content)
    {
        // The name may hold subfolders, as in "images/trv-6830.tfp", and they are created first.
        // The file lands below the FTP server's home directory. The path is returned even when
        // opening fails; the failed expectation is what reports it.
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Clicks `button` and runs the transfer or wait to its end: the window
    // disabled under the wait dialog, then enabled again with the dialog gone.
    bool RunToEnd(QPushButton *button)
    {
        // click() runs the connected slots before it returns, so a wait dialog opened by the
        // command can be examined on the next line. A command that was cancelled or needs no wait
        // opens none, and the three recorded members then keep their old values. Tests that
        // compare them across several runs must reset them first.
        button->click();
        if (Wait()) {
            disabledWhileRunning = !frame->isEnabled();
            waitText = Wait()->findChild<QLabel *>(QStringLiteral("waitText"))->text();
            animated = WaitAnimates();
        }
        // All three conditions are needed: the dialog can be gone while a page is still reading
        // from the device. With no dialog, an enabled window and idle pages, this succeeds without
        // a real wait.
        return WaitFor([this] { return !Wait() && frame->isEnabled() && !AnyBusy(); }, 20000);
    }

    static QStringList StagingLeft() { return shelltest::StagingLeft(); }

    // curl logging in with the user and password the device was given.
    int DeviceLogin(const QString &file)
    {
        // The credentials come from the set record, so call this before ClearSets. With an emptied
        // record the login would be refused for having no user name, and a check that the login is
        // gone would prove nothing.
        return shelltest::CurlFtpFetch(LastSet(QStringLiteral("4.3.3.3.0")), LastSet(QStringLiteral("4.3.3.4.0")),
                                       ftpPort, file);
    }

    void Grab(const char *name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(QLatin1String(name))));
    }

    QTemporaryDir files;
    quint16 ftpPort = 0;
    CFTPServer server;
    // Null until Open has run. The fixture does not delete the window; TearDown only asks the
    // plug-in to exit.
    QMainWindow *frame = nullptr;
    // Stands in for the user at modal dialogs: answer is the button given to questions, chosen the
    // path given to file dialogs, and texts collects the messages shown, in order. Tests compare
    // the whole list, so it has to be cleared between steps.
    Answers answers;
    // RunToEnd fills this and the two members below while the wait dialog is open.
    bool disabledWhileRunning = false;
    bool animated = false;
    QString waitText;
};

// ---------------------------------------------------------------------------
// System page

struct SystemCase
{
    const char *button;
    QMessageBox::StandardButton answer;
    const char *question;
    // The device's sets in order, "OID=VALUE" under the private root.
    QStringList sets;
    // Whether the command opens the wait dialog and disables the window until it ends.
    bool waits;
    // Null where the status bar is not checked.
    const char *status;
};

TEST_F(Trv6830Transfers, SystemPageCommandsReachTheDeviceInTheirOrderAndCancelSendsNothing)
{
    ASSERT_TRUE(Open());
    const SystemCase cases[] = {
        {"restart", QMessageBox::Cancel, "Device will reboot, continue?", {}, false, nullptr},
        {"restore", QMessageBox::Cancel, "Device will reboot and module will be disconnected, continue?", {}, false,
         nullptr},
        {"discard", QMessageBox::Cancel, "All of your changes will be discarded, continue?", {}, false, nullptr},
        {"discard", QMessageBox::Ok, "All of your changes will be discarded, continue?", {"4.3.4.0=1"}, false,
         "Discard changes success."},
        {"restart", QMessageBox::Ok, "Device will reboot, continue?", {"4.2.1.0=1"}, true, nullptr},
        {"restore", QMessageBox::Ok, "Device will reboot and module will be disconnected, continue?",
         {"4.2.2.0=1", "4.2.1.0=1"}, true, nullptr},
    };
    for (const SystemCase &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == QMessageBox::Ok ? " ok" : " cancel"));
        // The device back from an earlier restart.
        ASSERT_TRUE(WaitFor([this] { return !DeviceValue(QLatin1String(kDevice), Trv("4.2.1.0")).isEmpty(); }));
        // Cleared only once the device answers again, so the record compared below holds this
        // row's writes and nothing else.
        sim->ClearSets(QLatin1String(kDevice));
        answers.texts.clear();
        answers.answer = c.answer;
        // RunToEnd leaves these untouched when no dialog opens, so without the reset a row that
        // does not wait could inherit true from an earlier one.
        disabledWhileRunning = false;
        waitText.clear();
        ASSERT_TRUE(RunToEnd(Button("System", c.button)));
        // Comparing the whole list also proves that the question was asked exactly once and that
        // no error box followed.
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.question)});
        EXPECT_EQ(SetLines(), c.sets);
        EXPECT_EQ(disabledWhileRunning, c.waits);
        if (c.waits) {
            EXPECT_EQ(waitText, QStringLiteral("Device is rebooting,Please Wait..."));
            EXPECT_TRUE(animated) << "the shipped animation plays";
        }
        if (c.status) {
            EXPECT_EQ(Status(), QLatin1String(c.status));
        }
    }
}

TEST_F(Trv6830Transfers, TheWindowTakesNoInputUntilTheRestartWaitIsOverAndTheRestartComesAfterItsDelay)
{
    ASSERT_TRUE(Open());
    sim->ClearSets(QLatin1String(kDevice));
    // A plain click instead of RunToEnd, because the checks below look at the middle of the wait.
    Button("System", "restart")->click();
    ASSERT_NE(Wait(), nullptr);
    EXPECT_FALSE(frame->isEnabled());
    // Nothing is written before the delay.
    EXPECT_TRUE(SetLines().isEmpty());
    Grab("trv6830_system_wait.png");
    ASSERT_TRUE(WaitFor([this] { return !SetLines().isEmpty(); }));
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("4.2.1.0=1")});
    // The test profile delays the write by 300 ms and sets the restart wait to 1500 ms, so the
    // window must still be disabled when the write first shows up in the record.
    EXPECT_FALSE(frame->isEnabled()) << "still waiting for the device";
    ASSERT_TRUE(WaitFor([this] { return frame->isEnabled(); }));
    EXPECT_EQ(Wait(), nullptr);
}

TEST_F(Trv6830Transfers, AFailedFactoryDefaultStartsNoWaitAndSchedulesNoRestart)
{
    ASSERT_TRUE(Open());
    // The device lacks the factory default object: the write fails.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv("4.2.2.0")}));
    sim->ClearSets(QLatin1String(kDevice));
    Button("System", "restore")->click();
    EXPECT_EQ(Wait(), nullptr);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(Status().isEmpty());
    // A wait that had begun would write the restart after 300 ms (this
    // program's short waits); none may come.
    awtest::PumpForAbsenceCheck(800);
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QString());
}

// ---------------------------------------------------------------------------
// Firmware and SSL

TEST_F(Trv6830Transfers, AFirmwareUploadThroughTheLentServerChangesTheVersionAndLeavesNoLogin)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = Page("Firmware and SSL");
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(WaitFor([page] { return !page->IsBusy(); }));
    const QString before = qobject_cast<QLabel *>(page->Field("firmwareVersion"))->text();
    EXPECT_FALSE(before.isEmpty());
    EXPECT_NE(before, QStringLiteral("v3.00r0001")) << "read from the device";

    // The first line is the version that the test expects the device to report after its reboot;
    // the 32 KiB behind it are filler that gives the transfer something to carry.
    const QString image = File(QStringLiteral("images/trv-6830.tfp"), "v2.20r0001\n" + QByteArray(32 * 1024, 'Z'));
    answers.chosen = image;
    Button("Firmware and SSL", "firmwareBrowse")->click();
    ASSERT_EQ(Edit("Firmware and SSL", "firmwarePath")->text(), image);
    // Cleared after the page's refresh and the browse, so the checks below see the upload's writes
    // only.
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(RunToEnd(Button("Firmware and SSL", "firmwareUpload")));
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_EQ(waitText, QStringLiteral("Connect to Server,Please Wait..."));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.1.0")), QStringLiteral("10.77.0.1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("trv-6830.tfp"));
    EXPECT_NE(LastSet(QStringLiteral("4.3.3.3.0")), QLatin1String(kStandingUser));
    // In these tests 4.3.3.7.0 ends as 2 when the device takes a file and as 3 when it delivers
    // one. 4.3.3.8.0 differs by kind: 1 after firmware, 8 after a key, 2 after a configuration
    // that is sent and 3 for one that is saved.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.2.0")), QString()) << "never the factory default";
    EXPECT_TRUE(Edit("Firmware and SSL", "firmwarePath")->text().isEmpty());
    // The one-shot login and its folder are gone.
    EXPECT_TRUE(StagingLeft().isEmpty());
    // Replays the login that the record still holds. It must fail now, since the login was meant
    // for this one transfer.
    EXPECT_NE(DeviceLogin(QStringLiteral("trv-6830.tfp")), 0);
    // Back from its reboot, the device runs the new image.
    ASSERT_TRUE(WaitFor(
        [this] { return DeviceValue(QLatin1String(kDevice), Trv("4.3.1.0")) == QLatin1String("v2.20r0001"); },
        15000));
}

TEST_F(Trv6830Transfers, TheKeyFollowsOnlyACertificate)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = Page("Firmware and SSL");
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(WaitFor([page] { return !page->IsBusy(); }));
    // The two upload buttons take turns. The page starts with the certificate enabled and the key
    // disabled, a successful certificate upload swaps them, and a successful key upload swaps them
    // back.
    EXPECT_TRUE(Button("Firmware and SSL", "certificateUpload")->isEnabled());
    EXPECT_FALSE(Button("Firmware and SSL", "keyUpload")->isEnabled());
    Edit("Firmware and SSL", "certificatePath")
        ->setText(File(QStringLiteral("ssl/cert.pem"), "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n"));
    ASSERT_TRUE(RunToEnd(Button("Firmware and SSL", "certificateUpload")));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL certificate success.Please update key now!")});
    EXPECT_FALSE(Button("Firmware and SSL", "certificateUpload")->isEnabled());
    EXPECT_TRUE(Button("Firmware and SSL", "keyUpload")->isEnabled());
    // The next check compares the whole list, so the certificate's message has to go first.
    answers.texts.clear();
    Edit("Firmware and SSL", "keyPath")
        ->setText(File(QStringLiteral("ssl/key.der"), QByteArray("\x30\x82\x01\x0a", 4) + QByteArray(64, 'k')));
    ASSERT_TRUE(RunToEnd(Button("Firmware and SSL", "keyUpload")));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL key success. You use new SSL Certificate now!")});
    // The record was not cleared between the two uploads; LastSet returns the later write, which
    // is the key's.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("8"));
    EXPECT_TRUE(Button("Firmware and SSL", "certificateUpload")->isEnabled());
    EXPECT_FALSE(Button("Firmware and SSL", "keyUpload")->isEnabled());
}

struct RefusedUpload
{
    const char *pathField;
    const char *button;
    const char *name;  // null: the path left empty; "missing/" prefix: a file that is not there
    const char *message;
};

TEST_F(Trv6830Transfers, RefusedUploadsSayWhyAndSendNothing)
{
    ASSERT_TRUE(Open());
    // "IMAGE.TFP" is refused although the file exists, so the extension is matched with its case.
    // The file name is the reason for refusal in the second and third rows, because File() has
    // created a real file for each.
    const RefusedUpload cases[] = {
        {"firmwarePath", "firmwareUpload", nullptr, "Empty file is not accepted"},
        {"firmwarePath", "firmwareUpload", "IMAGE.TFP",
         "File format error! Please try again!\nThe file name must contain \".tfp\" or \".had\"."},
        {"certificatePath", "certificateUpload", "cert.crt",
         "File format error! Please try again!\nThe file name must contain \".der\" or \".pem\"."},
    };
    for (const RefusedUpload &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(empty)");
        sim->ClearSets(QLatin1String(kDevice));
        answers.texts.clear();
        Edit("Firmware and SSL", c.pathField)->setText(c.name ? File(QLatin1String(c.name), "x") : QString());
        // The refusal comes from within click(), so the message can be checked at once and there
        // is no transfer to wait for.
        Button("Firmware and SSL", c.button)->click();
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(SetLines().isEmpty());
        EXPECT_EQ(Wait(), nullptr);
    }
    // A name that only contains the extension is taken.
    Edit("Firmware and SSL", "firmwarePath")->setText(File(QStringLiteral("image.tfp.bak"), "v2.30r0001\n"));
    answers.texts.clear();
    ASSERT_TRUE(RunToEnd(Button("Firmware and SSL", "firmwareUpload")));
    // The name reaches the device unchanged, with the ending after ".tfp" still in place.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("image.tfp.bak"));
}

TEST_F(Trv6830Transfers, WithoutALentServerOrRemoteSettingsEveryTransferEndsWithTheFtpSettingError)
{
    ASSERT_TRUE(Open(false));
    // isVisibleTo() asks whether the button would show if its page did. isVisible() would also be
    // false merely because another page is in front.
    EXPECT_FALSE(Button("Firmware and SSL", "firmwareBrowse")->isVisibleTo(Page("Firmware and SSL")));
    sim->ClearSets(QLatin1String(kDevice));
    // No such file is created. The missing server settings have to be reported before the file
    // matters.
    Edit("Firmware and SSL", "firmwarePath")->setText(QStringLiteral("image.tfp"));
    Button("Firmware and SSL", "firmwareUpload")->click();
    Edit("Configuration File", "downloadName")->setText(QStringLiteral("backup"));
    Button("Configuration File", "downloadOk")->click();
    EXPECT_EQ(answers.texts, (QStringList{QStringLiteral("Ftp setting error!"), QStringLiteral("Ftp setting error!")}));
    EXPECT_TRUE(SetLines().isEmpty());
}

// ---------------------------------------------------------------------------
// Configuration File

TEST_F(Trv6830Transfers, ADownloadedConfigurationLandsAtTheChosenPathForItsOwnerOnly)
{
    ASSERT_TRUE(Open());
    // The chosen path has no extension; the page adds ".dcf", so the file is looked for at
    // "saved/backup.dcf". The folder is created here because the answered dialog only returns a
    // path.
    const QString chosen = files.filePath(QStringLiteral("saved/backup"));
    QDir().mkpath(QFileInfo(chosen).path());
    answers.chosen = chosen;
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(RunToEnd(Button("Configuration File", "downloadOk")));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Save Configuration file Success."));
    // configSave, then the put of the name with ".dcf" added.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("3"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("3"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("backup.dcf"));
    const QString saved = chosen + QStringLiteral(".dcf");
    EXPECT_FALSE(ReadAll(saved).isEmpty());
    // Masks out the read and write bits of group and others, which must all be clear. Mode 0600
    // leaves nothing and passes; 0644 would leave ReadGroup and ReadOther and fail. The owner's
    // bits are not examined.
    EXPECT_EQ(QFile::permissions(saved) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(StagingLeft().isEmpty());

    // The saved file goes back to the device, which loads it and reboots.
    Edit("Configuration File", "updatePath")->setText(saved);
    // Without this, the values 3 and 3 from the download would still be in the record, and a send
    // that wrote nothing would be harder to tell apart.
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(RunToEnd(Button("Configuration File", "updateOk")));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QStringLiteral("1"));
    EXPECT_TRUE(Edit("Configuration File", "updatePath")->text().isEmpty());
}

TEST_F(Trv6830Transfers, AConfigurationToSendNeedsTheLowerCaseExtension)
{
    ASSERT_TRUE(Open());
    // "config.DCF" differs from an accepted name only in case, "config.txt" in the extension
    // itself. Both files are really created, so neither is refused for being absent.
    const char *refused[] = {"config.DCF", "config.txt"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        answers.texts.clear();
        sim->ClearSets(QLatin1String(kDevice));
        Edit("Configuration File", "updatePath")->setText(File(QLatin1String(name), "a=b\n"));
        Button("Configuration File", "updateOk")->click();
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("File format error! Please try again!")});
        EXPECT_TRUE(SetLines().isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Log

class Trv6830Log : public Trv6830Transfers
{
protected:
    // Sends the simulator a "files" command for this device. The tests use it to empty and fill
    // the device's log and to switch its faults on.
    bool Files(const QString &what)
    {
        return sim->Command(QStringLiteral("files %1 %2").arg(QLatin1String(kDevice), what));
    }
    QList<QStringList> Rows() const
    {
        // One list per row with the columns time, category and message, in the order shown, so
        // that a test can compare the whole table at once.
        QList<QStringList> rows;
        auto *list = Page("View Log")->findChild<QTreeWidget *>(QStringLiteral("logList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            rows << QStringList{item->text(0), item->text(1), item->text(2)};
        }
        return rows;
    }
    QString Count() const { return Page("View Log")->findChild<QLabel *>(QStringLiteral("logCount"))->text(); }
    // Shows the Log page (its View Log refreshes) and waits for `status`.
    bool Fetch(const char *status)
    {
        const QString expected = QLatin1String(status);
        // Cleared first, because a message left by an earlier fetch would satisfy the wait before
        // the new fetch had done anything.
        frame->statusBar()->clearMessage();
        auto *view = Page("Log")->findChild<QRadioButton *>(QStringLiteral("logViewRadio"));
        view->click();
        return WaitFor([&] { return Status() == expected; }, 20000);
    }
};

TEST_F(Trv6830Log, TheDevicesLogComesByTftpWithEitherLineEndAndIsListedAndCounted)
{
    ASSERT_TRUE(Open());
    // The device ends its lines with LF; a line that carries its own CR ends
    // in CR LF.
    ASSERT_TRUE(Files(QStringLiteral("log-clear")));
    // Each line tries one parsing rule. The first has a space before its tab, which is trimmed
    // from the time, while the double space inside "Jan  2" stays. The second loses its closing CR
    // but keeps the space after "[WIRELESS]" in the message. The third has no tab, so its time is
    // empty and the text before the bracket is dropped.
    const char *lines[] = {
        "Jan  2 10:00:01 \t[SYSTEM]System start",
        "Jan  2 10:00:05\t[WIRELESS] Station 02:4e:56:00:00:07 joined\r",
        "no tab [NOTICE]rest",
    };
    for (const char *line : lines)
        ASSERT_TRUE(Files(QStringLiteral("log-line ") + apsim::QuoteWord(QLatin1String(line))));
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(Fetch("Get OK.")) << Status().toStdString();
    const QList<QStringList> expected = {
        {QStringLiteral("Jan  2 10:00:01"), QStringLiteral("SYSTEM"), QStringLiteral("System start")},
        {QStringLiteral("Jan  2 10:00:05"), QStringLiteral("WIRELESS"),
         QStringLiteral(" Station 02:4e:56:00:00:07 joined")},
        {QString(), QStringLiteral("NOTICE"), QStringLiteral("rest")},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Count(), QStringLiteral("3"));
    // The request tells the device where to send its log: the workstation's address and the file
    // name.
    EXPECT_EQ(LastSet(QStringLiteral("5.4.4.0")), QStringLiteral("10.77.0.1"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.5.0")), QStringLiteral("LogFile.RD"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.6.0")), QStringLiteral("1"));
    EXPECT_TRUE(StagingLeft().isEmpty());
    // Shown through its menu item, the page fetches the log again.
    frame->statusBar()->clearMessage();
    // The menu entry is found by its text, with the "&" that marks its shortcut letter.
    QAction *item = nullptr;
    for (QAction *action : frame->findChildren<QAction *>()) {
        if (action->text() == QLatin1String("&Log"))
            item = action;
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(WaitFor([this] { return Status() == QLatin1String("Get OK."); }, 20000));
    EXPECT_EQ(Rows(), expected);
    Grab("trv6830_page_log_view.png");

    // Clear empties the device's log and the list; the count stays.
    Page("View Log")->findChild<QPushButton *>(QStringLiteral("logClear"))->click();
    // The list empties only some time after the click, so the test waits for that before it looks
    // for the write and the unchanged count.
    ASSERT_TRUE(WaitFor([this] { return Rows().isEmpty(); }));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.10.0")), QStringLiteral("1"));
    EXPECT_EQ(Count(), QStringLiteral("3"));
}

TEST_F(Trv6830Log, AFileThatNeverComesFailsAndNoEarlierLogIsShown)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Fetch("Get OK."));
    // The list must hold rows now, or finding it empty after the failed fetch would prove nothing.
    ASSERT_FALSE(Rows().isEmpty());
    // The device acknowledges the request but sends nothing.
    ASSERT_TRUE(Files(QStringLiteral("knob silent-tftp on")));
    ASSERT_TRUE(Fetch("Get file fail!")) << Status().toStdString();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(StagingLeft().isEmpty());
    // Nothing listens once the fetch has ended.
    QUdpSocket probe;
    // Port 69 is the standard TFTP port. Binding it again shows that the fetch has given it up; on
    // Linux a port this low normally needs extra privileges, which the test has to run with.
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 69));
}

struct LogSettingsCase
{
    const char *omitted;  // an object the device lacks, or null
    const char *status;
};

// "Set Success." only once both writes have been answered.
TEST_F(Trv6830Log, LogSettingsReportTheOutcomeOfTheirWrites)
{
    ASSERT_TRUE(Open());
    // The first case has both writes succeed. The others take away one object each, the log
    // server's 5.4.9 and the mail sender's 4.9.3, so a failure on either side must turn the result
    // into an error.
    const LogSettingsCase cases[] = {
        {nullptr, "Set Success."},
        {"5.4.9", "Set Error."},
        {"4.9.3", "Set Error."},
    };
    for (const LogSettingsCase &c : cases) {
        SCOPED_TRACE(c.omitted ? c.omitted : "(all there)");
        // Objects omitted by the previous case come back first, so the cases do not add up.
        ASSERT_TRUE(sim->Command(QStringLiteral("omit %1 clear").arg(QLatin1String(kDevice))));
        Page("Log")->findChild<QRadioButton *>(QStringLiteral("logSettingsRadio"))->click();
        CSettingsPage *settings = Page("Log Settings");
        // The page finishes reading before the object is removed. Omitting it earlier would make
        // the read fail as well, and the test is about the write.
        ASSERT_TRUE(WaitFor([settings] { return !settings->IsBusy(); }));
        if (c.omitted) {
            ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QLatin1String(c.omitted))}));
        }
        sim->ClearSets(QLatin1String(kDevice));
        qobject_cast<CNotifyIPAddressCtrl *>(settings->Field("logServer"))->SetAddress(QStringLiteral("10.77.0.9"));
        qobject_cast<QCheckBox *>(settings->Field("smtpEnable"))->setChecked(true);
        qobject_cast<CNotifyIPAddressCtrl *>(settings->Field("smtpServer"))->SetAddress(QStringLiteral("10.77.0.25"));
        qobject_cast<QLineEdit *>(settings->Field("smtpSender"))->setText(QStringLiteral("ap@example.net"));
        qobject_cast<QLineEdit *>(settings->Field("smtpRecipient"))->setText(QStringLiteral("ops@example.net"));
        frame->statusBar()->clearMessage();
        Button("Log Settings", "logApply")->click();
        // No events have been processed since the click, so an outcome shown here could not rest
        // on the device's answer.
        EXPECT_NE(Status(), QLatin1String(c.status)) << "said before the device answered";
        ASSERT_TRUE(WaitFor([&] { return Status() == QLatin1String(c.status); }, 10000)) << Status().toStdString();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // and nothing after it
        // Checked again once the pages are idle, because the answer to the second write could
        // still replace a message shown too early.
        EXPECT_EQ(Status(), QLatin1String(c.status));
        if (!c.omitted) {
            EXPECT_EQ(LastSet(QStringLiteral("5.4.9.0")), QStringLiteral("10.77.0.9"));
            EXPECT_EQ(LastSet(QStringLiteral("5.4.8.0")), QStringLiteral("1"));
            EXPECT_EQ(LastSet(QStringLiteral("4.9.3.0")), QStringLiteral("ap@example.net"));
            EXPECT_EQ(LastSet(QStringLiteral("4.9.4.0")), QStringLiteral("ops@example.net"));
        }
    }
}

// ---------------------------------------------------------------------------
// Wait dialog

TEST(Trv6830WaitDialog, ElapsedTimeReadsHoursOfTheDayMinutesAndSeconds)
{
    // The hours wrap at a day. 3725 seconds are 1 hour, 2 minutes and 5 seconds, so 01:02:05;
    // 86400 + 61 seconds drop the full day and leave 00:01:01.
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[] = {
        {0, "Elapsed Time\t\t00:00:00"},
        {59, "Elapsed Time\t\t00:00:59"},
        {3725, "Elapsed Time\t\t01:02:05"},
        {86399, "Elapsed Time\t\t23:59:59"},
        {86400 + 61, "Elapsed Time\t\t00:01:01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CWaitDlg::ElapsedText(c.seconds), QLatin1String(c.text)) << c.seconds;
}

TEST(Trv6830WaitDialog, TheShippedAnimationPlaysAndAMissingOneLeavesTheDrawing)
{
    // Widgets need a running application object, and this test does not use the fixture that would
    // otherwise bring one.
    shelltest::App();
    const QString shipped =
        QFileInfo(PluginPath()).absoluteDir().filePath(QStringLiteral("TRV-6830/res/download.gif"));
    // The file is first loaded on its own, so a damaged or missing animation is told apart from a
    // fault in the dialog. More than one frame is required because a single picture would not
    // move.
    QMovie movie(shipped);
    ASSERT_TRUE(movie.isValid()) << shipped.toStdString();
    EXPECT_GT(movie.frameCount(), 1);
    QWidget page;
    CWaitDlg *played = CWaitDlg::OpenOver(&page, QStringLiteral("Device reboot..."), shipped);
    EXPECT_TRUE(played->PlaysAnimation());
    EXPECT_FALSE(page.isEnabled());
    delete played;
    // With a path that cannot be loaded the dialog still opens, but draws its own picture instead
    // of playing a movie.
    CWaitDlg *drawn = CWaitDlg::OpenOver(&page, QStringLiteral("Device reboot..."), QStringLiteral("/nonexistent/x.gif"));
    EXPECT_FALSE(drawn->PlaysAnimation());
    EXPECT_TRUE(drawn->isVisible());
    EXPECT_EQ(drawn->windowTitle(), QStringLiteral("Please wait..."));
    delete drawn;
}

} // namespace
} // namespace trvtest
