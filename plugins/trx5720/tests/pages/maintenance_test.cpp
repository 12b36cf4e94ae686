// The TRX-5720 window's maintenance pages against a simulated device in the
// test's device network (10.77.1.1, the workstation 10.77.0.1), through the
// build whose reboot waits are cut short: firmware, certificate and key
// uploads through the workstation's FTP server (one-shot logins) and through
// a remote one, the configuration file's download (a set with no variable,
// then the put) and update, the System page's restart and factory reset, the
// name rules, and the wait dialog.

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include "common/controls/modal_seam.h"
#include "common/message_table.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/log_page.h"
#include "plugins/shell/tests/remote_ftp_peer.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "common/text_cipher.h"
#include "tests/apsim/line_syntax.h"
#include "platform/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSet>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace trxtest {
namespace {

// The login in force depends on who serves the files. SetUp gives this pair to the program's own
// server, and UseRemoteServer gives it to the remote one and to the profile. When the device is
// told this name, the profile's login was used. The lent server's test expects a different name.
constexpr char kMaintenanceRemoteUser[] = "remote";
constexpr char kMaintenanceRemotePassword[] = "remote-pw";
constexpr char kMaintenanceWorkstation[] = "10.77.0.1";

// The result is lower-case hex, and it is compared as plain text with the digests the simulator
// prints, so a change of letter case would make equal contents look different.
QByteArray MaintenanceSha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

using MaintenanceAnswers = shelltest::AnsweredDialogs;

// The fixture puts three things around the window: a temporary folder, the program's FTP server
// serving that folder, and scripted answers for the modal dialogs. A test picks its server by how
// it starts. OpenLent lends the program's own, UseRemoteServer before Open uses the remote one,
// and plain Open alone leaves none.
class Trx5720Maintenance : public Trx5720Pages
{
protected:
    Trx5720Maintenance() : Trx5720Pages(Build::ShortWaits) {}

    // The port is picked here and kept in ftpPort, because device and server must use the same
    // one. SetUp reads it right after the base SetUp, so this hook has to have run by then.
    void ConfigureSimulator() override
    {
        Trx5720Pages::ConfigureSimulator();
        // A reboot still takes a real second, so a test that needs the device afterwards polls it
        // with DeviceValue until a value comes back instead of counting on it being there.
        options.rebootSeconds = 1;
        options.flashSeconds = 0.1;
        ftpPort = shelltest::FreeTcpPort();
        options.ftpPort = ftpPort;
    }
    void SetUp() override
    {
        // The folder is checked first, since its path becomes the server's home below. A fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(files.isValid());
        Trx5720Pages::SetUp();
        server.SetPort(ftpPort);
        server.SetHomeDir(files.path());
        server.AddUser(QLatin1String(kMaintenanceRemoteUser), QLatin1String(kMaintenanceRemotePassword));
        // Start reports a failure with 0, hence the comparison with 0 and the server's own error
        // text in the message.
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
    }
    void TearDown() override
    {
        // The window and the device go first, while the server they may still be talking to is
        // running. After UseRemoteServer the server has been stopped already, so Stop is then
        // called a second time.
        Trx5720Pages::TearDown();
        server.Stop();
    }
    bool OpenLent() { return Open(true, &server); }

    // Gives null when the page has no such field. The lent download test relies on this to show
    // that the name field does not exist there, so other callers must name a field the page really
    // has.
    QLineEdit *Edit(const QString &page, const char *name) const { return Field<QLineEdit>(page, name); }
    QPushButton *Button(const QString &page, const char *name) const { return Field<QPushButton>(page, name); }

    // The device's sets, "OID=VALUE" under the private root, one list per
    // request ("-=-" for a request that carried no variable).
    QList<QStringList> Requests()
    {
        QList<QStringList> requests = SetRequests();
        const QString root = Trx(QString());
        for (QStringList &request : requests) {
            for (QString &line : request)
                line.remove(root);
        }
        return requests;
    }
    // The last write wins when an object was set more than once since ClearSets. An empty result
    // means either that it was not set or that it was set to an empty value. Use Sent or
    // RequestWith where that difference matters.
    QString LastSet(const QString &object)
    {
        QString value;
        for (const QStringList &request : Requests()) {
            for (const QString &line : request) {
                // The "=" is part of the match so that a longer object identifier with the same
                // beginning is not taken. For "4.3.3.6.0=7" the object is 9 characters long, and
                // the value "7" starts at position 10.
                if (line.startsWith(object + u'='))
                    value = line.mid(object.size() + 1);
            }
        }
        return value;
    }
    QString Show()
    {
        QString reply;
        sim->Command(QStringLiteral("files %1 show").arg(Device()), &reply);
        return reply;
    }

    // Creates the folders in `name` too, so "ssl/cert.pem" works, and overwrites an earlier file
    // of that name. The file is closed on return, so its bytes are on disk before the path is
    // used. Lent tests use the full path returned; remote tests ignore it and type the name
    // relative to this same folder.
    QString MakeFile(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Clicks `button` and runs the transfer or wait to its end: the window
    // disabled under the wait dialog, then enabled with the dialog gone.
    bool RunToEnd(QPushButton *button)
    {
        // Both results are reset first. A click that is refused or cancelled opens no wait dialog,
        // so it leaves false and an empty text instead of those of the run before.
        disabledWhileRunning = false;
        waitText.clear();
        button->click();
        // The dialog is looked for directly after the click, before WaitFor lets the transfer go
        // on. If the work has already ended there is no dialog, which is not an error: the wait
        // below then succeeds as soon as the window is idle.
        if (QDialog *wait = WaitDialog()) {
            disabledWhileRunning = !frame->isEnabled();
            waitText = wait->findChild<QLabel *>(QStringLiteral("waitText"))->text();
        }
        // The closed dialog alone is not the end: the page may still be reading its values back,
        // so the window must be enabled and no page busy as well. The limit is 20 seconds.
        return WaitFor([this] { return !WaitDialog() && frame->isEnabled() && !AnyBusy(); }, 20000);
    }

    // The profile's remote FTP server: pyftpdlib on the workstation's
    // address and the port the device fetches from, serving the test's
    // folder to one login (the program's own server makes way).
    void UseRemoteServer()
    {
        // The program's server must let go of the port first, since the remote one is started on
        // the same number.
        server.Stop();
        remote = std::make_unique<shelltest::RemoteFtpPeer>(files.path(), QLatin1String(kMaintenanceRemoteUser),
                                                             QLatin1String(kMaintenanceRemotePassword),
                                                             QLatin1String(kMaintenanceWorkstation));
        remote->SetPort(ftpPort);
        // A failed ASSERT in here leaves this function only. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(remote->Start()) << remote->LastError().toStdString();
        Profile &profile = Profile::Application();
        const QString section = QStringLiteral("AdvanceSystem");
        // The profile has to be complete before the window opens, so the tests call this function
        // ahead of Open.
        ASSERT_TRUE(profile.WriteProfileInt(section, QStringLiteral("FtpMethod"), 1));
        ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("RemoteFtpIpAddress"),
                                               QLatin1String(kMaintenanceWorkstation)));
        ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("FtpUserName"), QLatin1String(kMaintenanceRemoteUser)));
        // Unlike the user name, the password is stored encrypted with the suite's key table.
        // Written plainly, it would not be in the form this profile entry is given here.
        ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("FtpPassword"),
                                               EncryptString(QLatin1String(kMaintenanceRemotePassword), SuiteCipherKeyTable())));
    }
    // The SHA-256 the device's `files IP show` gives for `what`.
    QString ShownHash(const QString &what)
    {
        // The reply is a row of "name=value" words. The "=" keeps a longer name from matching, and
        // trimmed() drops a line end that clings to the last word. An empty result means the
        // device shows no such entry.
        for (const QString &word : Show().split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(what + u'='))
                return word.mid(what.size() + 1).trimmed();
        }
        return QString();
    }

    // Home folder of both servers and the place of the local files. It is declared before the
    // servers, so it is destroyed after them and is not removed while one still serves it.
    QTemporaryDir files;
    quint16 ftpPort = 0;
    CFTPServer server;
    std::unique_ptr<shelltest::RemoteFtpPeer> remote;
    // Stands in for the user at modal dialogs: `chosen` is the path a file dialog returns,
    // `answer` the button pressed in a message box, and `texts` the messages shown. The texts pile
    // up until a test clears them, so clear them before comparing the whole list.
    MaintenanceAnswers answers;
    // This flag and waitText describe the last RunToEnd only. A direct click() does not touch
    // them.
    bool disabledWhileRunning = false;
    QString waitText;
};

const QString kFirmwarePage = QStringLiteral("Firmware and SSL");
const QString kConfigPage = QStringLiteral("Configuration File");
const QString kSystemPage = QStringLiteral("System");
constexpr int kMaintenanceFolder = 3;
constexpr int kSystemFolder = 5;

// ---------------------------------------------------------------------------
// Firmware and SSL

TEST_F(Trx5720Maintenance, AFirmwareImageGoesThroughTheLentServerInItsOrderAndTheDeviceRunsIt)
{
    ASSERT_TRUE(OpenLent());
    ASSERT_TRUE(Choose(kMaintenanceFolder, kFirmwarePage));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_EQ(Text(kFirmwarePage, "firmwareVersion"), QStringLiteral("v1.00r0011")) << "read from the device";

    // The simulated device takes its version from the image's first line, which is how the last
    // check knows that the new image runs. With the filler the file has 11 + 49152 = 49163 bytes.
    const QByteArray image = "v1.20r0002\n" + QByteArray(48 * 1024, 'F');
    // The answer must be in place before the click, because the file dialog is opened and answered
    // inside it.
    answers.chosen = MakeFile(QStringLiteral("images/trx-5720.bin"), image);
    Button(kFirmwarePage, "firmwareBrowse")->click();
    ASSERT_EQ(Edit(kFirmwarePage, "firmwarePath")->text(), answers.chosen);
    // Forgets earlier writes, so that the four requests counted below are those of the upload
    // alone.
    sim->ClearSets(Device());
    // The wait dialog while the device fetches the image.
    Button(kFirmwarePage, "firmwareUpload")->click();
    // The click is not made through RunToEnd here, because the dialog has to be inspected and
    // grabbed while the transfer is still open.
    ASSERT_NE(WaitDialog(), nullptr);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(WaitDialog()->findChild<QLabel *>(QStringLiteral("waitText"))->text(),
              QStringLiteral("Connect to Server, please wait..."));
    Grab(WaitDialog(), QStringLiteral("trx5720_wait_upload.png"));
    ASSERT_TRUE(WaitFor([this] { return !WaitDialog() && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();

    const QList<QStringList> requests = Requests();
    // Each step is a request of its own: where to fetch from, the fetch (4.3.3.5.0=2), what to do
    // with the file (4.3.3.6.0=1) and the restart. The restart must come last, or the device would
    // go down before it has taken the image. The fatal check also guards the indexing below.
    ASSERT_EQ(requests.size(), 4) << requests.size();
    EXPECT_EQ(requests[0].size(), 4);
    EXPECT_EQ(requests[0][0], QStringLiteral("4.3.3.1.0=") + QLatin1String(kMaintenanceWorkstation));
    // The lent server is told the bare file name: "images/trx-5720.bin" loses its folder. Through
    // the remote server the path stays as typed.
    EXPECT_EQ(requests[0][3], QStringLiteral("4.3.3.4.0=trx-5720.bin"));
    EXPECT_NE(LastSet(QStringLiteral("4.3.3.2.0")), QLatin1String(kMaintenanceRemoteUser)) << "a one-shot login";
    EXPECT_EQ(requests[1], QStringList{QStringLiteral("4.3.3.5.0=2")});
    EXPECT_EQ(requests[2], QStringList{QStringLiteral("4.3.3.6.0=1")});
    EXPECT_EQ(requests[3], QStringList{QStringLiteral("4.2.1.0=1")});
    // A finished upload clears the path, and the staging area is empty again, so nothing of this
    // transfer is left for the next one.
    EXPECT_TRUE(Edit(kFirmwarePage, "firmwarePath")->text().isEmpty());
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
    // Back from its reboot, the device runs the new image.
    ASSERT_TRUE(WaitFor([this] { return DeviceValue(Device(), Trx(QStringLiteral("4.3.1.0"))) == "v1.20r0002"; },
                        15000));
}

TEST_F(Trx5720Maintenance, TheKeyFollowsACertificateAndTheDeviceHoldsTheirExactBytes)
{
    ASSERT_TRUE(OpenLent());
    ASSERT_TRUE(Choose(kMaintenanceFolder, kFirmwarePage));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Button(kFirmwarePage, "certificateUpload")->isEnabled());
    // The two uploads form a pair: the key button stays off until a certificate has gone through.
    EXPECT_FALSE(Button(kFirmwarePage, "keyUpload")->isEnabled());
    const QByteArray certificate = "-----BEGIN CERTIFICATE-----\nMIIBtrx5720\n-----END CERTIFICATE-----\n";
    // The length is given because these are raw bytes and not text. The fourth is 0x0a, a line
    // feed, so a transfer that converted line ends would change the content and the digest
    // compared below.
    const QByteArray key = QByteArray("\x30\x82\x01\x0a", 4) + QByteArray(64, 'k');
    Edit(kFirmwarePage, "certificatePath")->setText(MakeFile(QStringLiteral("ssl/cert.pem"), certificate));
    sim->ClearSets(Device());
    ASSERT_TRUE(RunToEnd(Button(kFirmwarePage, "certificateUpload")));
    EXPECT_EQ(waitText, QStringLiteral("Connect to Server, please wait..."));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL certificate success.Please update key now!")});
    EXPECT_EQ(Status(), QStringLiteral("Update SSL certificate success."));
    // The same object chooses what becomes of the fetched file: 1 for firmware, 3 for a
    // configuration file, 7 for a certificate and 8 for a key. The transfer steps before it are
    // the same.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.6.0")), QStringLiteral("7"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QString()) << "no reboot after a certificate";
    // The buttons swap after the certificate and swap back after the key, so a second certificate
    // cannot be sent before the first has its key.
    EXPECT_FALSE(Button(kFirmwarePage, "certificateUpload")->isEnabled());
    EXPECT_TRUE(Button(kFirmwarePage, "keyUpload")->isEnabled());

    answers.texts.clear();
    Edit(kFirmwarePage, "keyPath")->setText(MakeFile(QStringLiteral("ssl/key.der"), key));
    ASSERT_TRUE(RunToEnd(Button(kFirmwarePage, "keyUpload")));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL key success. You use new SSL Certificate now!")});
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.6.0")), QStringLiteral("8"));
    EXPECT_TRUE(Button(kFirmwarePage, "certificateUpload")->isEnabled());
    EXPECT_FALSE(Button(kFirmwarePage, "keyUpload")->isEnabled());
    // Both digests are checked at the end, so a key that overwrote the certificate would be
    // noticed too. Only the exact bytes give the same digest, which rules out a cut or converted
    // transfer.
    const QString shown = Show();
    EXPECT_TRUE(shown.contains(QStringLiteral("certificate=") + QLatin1String(MaintenanceSha256Hex(certificate))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("key=") + QLatin1String(MaintenanceSha256Hex(key)))) << shown.toStdString();
    Grab(frame, QStringLiteral("trx5720_page_firmware.png"));
}

// One refused upload: the field to fill, the button to press and the exact text expected. For rows
// with a name the file is really created, so the refusal comes from its name and not from a
// missing file.
struct TrxRefusedUpload
{
    const char *pathField;
    const char *button;
    const char *name;  // null: the path left empty
    const char *message;
};

// The extension must end the name (a name that merely holds it is refused);
// the letter case is the extension's own.
TEST_F(Trx5720Maintenance, RefusedFileNamesSayWhyAndSendNothing)
{
    ASSERT_TRUE(OpenLent());
    // "image.bin.old" contains ".bin" but does not end with it. "IMAGE.BIN" ends with it in the
    // wrong letter case, and case counts on this page. The configuration page differs: it takes
    // ".DCF" as well as ".dcf".
    const TrxRefusedUpload cases[] = {
        {"firmwarePath", "firmwareUpload", nullptr, "Empty file is not accepted"},
        {"firmwarePath", "firmwareUpload", "image.bin.old",
         "File format error! Please try again!\nThe file name must end with \".tfp\", \".had\" or \".bin\"."},
        {"firmwarePath", "firmwareUpload", "IMAGE.BIN",
         "File format error! Please try again!\nThe file name must end with \".tfp\", \".had\" or \".bin\"."},
        {"certificatePath", "certificateUpload", "cert.PEM",
         "File format error! Please try again!\nThe file name must end with \".der\" or \".pem\"."},
        {"certificatePath", "certificateUpload", "cert.pem.txt",
         "File format error! Please try again!\nThe file name must end with \".der\" or \".pem\"."},
    };
    for (const TrxRefusedUpload &c : cases) {
        // The trace needs a text, so the row with the null name gets a label of its own.
        SCOPED_TRACE(c.name ? c.name : "(empty)");
        sim->ClearSets(Device());
        answers.texts.clear();
        Edit(kFirmwarePage, c.pathField)->setText(c.name ? MakeFile(QLatin1String(c.name), "x") : QString());
        Button(kFirmwarePage, c.button)->click();
        // No waiting is needed, as the message box is shown and answered inside click(). The list
        // is compared as a whole, so a second box would fail as well.
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(Requests().isEmpty());
        EXPECT_EQ(WaitDialog(), nullptr);
        EXPECT_TRUE(frame->isEnabled());
    }
}

TEST_F(Trx5720Maintenance, WithoutAnyServerTheTransfersEndWithTheFtpSettingError)
{
    ASSERT_TRUE(Open());
    // The page is not the one shown, so plain isVisible would be false in any case. isVisibleTo
    // asks whether the widget would show once its page does. Without a lent server the path is
    // typed and there is nothing local to browse.
    EXPECT_FALSE(Button(kFirmwarePage, "firmwareBrowse")->isVisibleTo(Page(kFirmwarePage)));
    EXPECT_TRUE(Edit(kConfigPage, "downloadName")->isVisibleTo(Page(kConfigPage)));
    sim->ClearSets(Device());
    // "image.bin" passes the rule for names, so the message that follows can only be about the
    // server setting. The same two clicks with a server available would start transfers.
    Edit(kFirmwarePage, "firmwarePath")->setText(QStringLiteral("image.bin"));
    Button(kFirmwarePage, "firmwareUpload")->click();
    Edit(kConfigPage, "downloadName")->setText(QStringLiteral("backup"));
    Button(kConfigPage, "downloadOk")->click();
    EXPECT_EQ(answers.texts, (QStringList{QStringLiteral("Ftp setting error!"), QStringLiteral("Ftp setting error!")}));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
}

// The remote server is a real one (pyftpdlib): the device fetches the
// path as typed, and the bytes it holds are the server's.
TEST_F(Trx5720Maintenance, ThroughTheRemoteServerTheDeviceFetchesThePathAsTyped)
{
    // Comes before Open, so that the window starts with the remote server in its profile.
    UseRemoteServer();
    // The returned local path is not needed: the device is given "fw/trx.bin", relative to the
    // folder the server serves. As with the lent server, the first line is the version the device
    // will report.
    MakeFile(QStringLiteral("fw/trx.bin"), "v1.30r0003\nremote image\n");
    const QByteArray certificate = "-----BEGIN CERTIFICATE-----\nMIIBremote\n-----END CERTIFICATE-----\n";
    MakeFile(QStringLiteral("ssl/remote.pem"), certificate);
    ASSERT_TRUE(Open());
    sim->ClearSets(Device());
    Edit(kFirmwarePage, "firmwarePath")->setText(QStringLiteral("fw/trx.bin"));
    ASSERT_TRUE(RunToEnd(Button(kFirmwarePage, "firmwareUpload")));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.1.0")), QLatin1String(kMaintenanceWorkstation));
    // Here the profile's own login goes to the device, where the lent server hands out a one-shot
    // one.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.2.0")), QLatin1String(kMaintenanceRemoteUser));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.4.0")), QStringLiteral("fw/trx.bin"));
    // The firmware upload ends with a reboot. The certificate part below talks to the device
    // again, so it must first be back and running the new version.
    ASSERT_TRUE(WaitFor([this] { return DeviceValue(Device(), Trx(QStringLiteral("4.3.1.0"))) == "v1.30r0003"; },
                        15000));

    ASSERT_TRUE(Choose(kMaintenanceFolder, kFirmwarePage));
    ASSERT_TRUE(Settle());
    answers.texts.clear();
    Edit(kFirmwarePage, "certificatePath")->setText(QStringLiteral("ssl/remote.pem"));
    ASSERT_TRUE(RunToEnd(Button(kFirmwarePage, "certificateUpload")));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL certificate success.Please update key now!")});
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.4.0")), QStringLiteral("ssl/remote.pem"));
    // The digest is the device's own view of what it holds, compared with the bytes placed in the
    // server's folder, so it covers the whole way through the remote server.
    EXPECT_EQ(ShownHash(QStringLiteral("certificate")), QLatin1String(MaintenanceSha256Hex(certificate)));
}

TEST_F(Trx5720Maintenance, ASilentDeviceEndsTheWaitWithItsTextAndLeavesNothingBehind)
{
    ASSERT_TRUE(OpenLent());
    Edit(kFirmwarePage, "firmwarePath")->setText(MakeFile(QStringLiteral("image.tfp"), "v9.00r0001\n"));
    // The device goes silent only after the window has opened, so it is the upload that meets the
    // silence.
    ASSERT_TRUE(sim->Down(Device()));
    // With the status line emptied, any text found below must come from this upload.
    frame->statusBar()->clearMessage();
    // The first (synchronous) write fails: the wait closes at once.
    ASSERT_TRUE(RunToEnd(Button(kFirmwarePage, "firmwareUpload")));
    // The exact wording is left open: something must be said, and it must not be the success text.
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_NE(Status(), QStringLiteral("Upgrade firmware success."));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
    // The path is cleared after a failure just as after a success, so a retry needs the file to be
    // chosen again.
    EXPECT_TRUE(Edit(kFirmwarePage, "firmwarePath")->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Configuration File

struct TrxDownloadCase
{
    const char *typed;   // the name chosen or typed
    const char *told;    // the file name the device is told
};
// "backup" has no extension and gets ".dcf". "SETTINGS.DCF" already has one in capitals and is
// left alone, so it becomes neither "SETTINGS.DCF.dcf" nor lower case.
const TrxDownloadCase kMaintenanceDownloads[] = {
    {"backup", "backup.dcf"},
    {"SETTINGS.DCF", "SETTINGS.DCF"},
    {"keep.dcf", "keep.dcf"},
};

TEST_F(Trx5720Maintenance, ADownloadSavesByASetWithNoVariableThenPutsTheFileForItsOwnerOnly)
{
    ASSERT_TRUE(OpenLent());
    EXPECT_FALSE(Edit(kConfigPage, "downloadName")) << "the file dialog names the file";
    for (const TrxDownloadCase &c : kMaintenanceDownloads) {
        SCOPED_TRACE(c.typed);
        // The chosen file does not exist yet. Only its folder is made, as a save dialog would
        // return a new name in an existing folder.
        const QString chosen = files.filePath(QStringLiteral("saved/") + QLatin1String(c.typed));
        QDir().mkpath(QFileInfo(chosen).path());
        answers.chosen = chosen;
        answers.texts.clear();
        sim->ClearSets(Device());
        ASSERT_TRUE(RunToEnd(Button(kConfigPage, "downloadOk")));
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
        EXPECT_EQ(Status(), QStringLiteral("Save Configuration file Success."));
        const QList<QStringList> requests = Requests();
        ASSERT_EQ(requests.size(), 3);
        EXPECT_EQ(requests[0][3], QStringLiteral("4.3.3.4.0=") + QLatin1String(c.told));
        EXPECT_EQ(requests[1], QStringList{QStringLiteral("-=-")}) << "the save carries no variable";
        EXPECT_EQ(requests[2], QStringList{QStringLiteral("4.3.3.5.0=3")});
        // The file lands in the chosen folder under the name the device was told: for
        // "saved/backup" that is "saved/backup.dcf".
        const QString saved = QFileInfo(chosen).path() + u'/' + QLatin1String(c.told);
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.toStdString();
        EXPECT_TRUE(file.readAll().contains("model="));
        // The mask has the read and write bits of the group and of all others. None may be set in
        // the saved file. Execute bits are not part of this check.
        const QFileDevice::Permissions others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        EXPECT_EQ(QFile::permissions(saved) & others, QFileDevice::Permissions()) << "mode 0600";
        EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
    }
}

// The remote server receives the file under the name the device is told,
// with the bytes the device saved.
TEST_F(Trx5720Maintenance, ARemoteDownloadIsToldTheTypedNameWithTheExtensionAddedOnlyWhenMissing)
{
    UseRemoteServer();
    ASSERT_TRUE(Open());
    for (const TrxDownloadCase &c : kMaintenanceDownloads) {
        SCOPED_TRACE(c.typed);
        sim->ClearSets(Device());
        answers.texts.clear();
        Edit(kConfigPage, "downloadName")->setText(QLatin1String(c.typed));
        ASSERT_TRUE(RunToEnd(Button(kConfigPage, "downloadOk")));
        EXPECT_EQ(LastSet(QStringLiteral("4.3.3.4.0")), QLatin1String(c.told));
        EXPECT_EQ(LastSet(QStringLiteral("4.3.3.2.0")), QLatin1String(kMaintenanceRemoteUser));
        EXPECT_EQ(Edit(kConfigPage, "downloadName")->text(), QLatin1String(c.typed)) << "the typed name stays";
        // The server writes into the test's folder, so the upload can be read back from disk. Each
        // row has a different name, and so a file from an earlier row cannot pass for this one.
        QFile received(files.filePath(QLatin1String(c.told)));
        ASSERT_TRUE(received.open(QIODevice::ReadOnly)) << "the remote server has no " << c.told;
        const QByteArray bytes = received.readAll();
        EXPECT_TRUE(bytes.contains("model="));
        // The digest the device shows for its own save must equal that of the received bytes, so a
        // file cut off on the way fails even though it contains "model=".
        EXPECT_EQ(QLatin1String(MaintenanceSha256Hex(bytes)), ShownHash(QStringLiteral("saved")));
    }
}

TEST_F(Trx5720Maintenance, AnUpdateLoadsTheFileByConfigSaveAndRebootsAnyLetterCaseOfItsExtension)
{
    ASSERT_TRUE(OpenLent());
    const QByteArray config = "ssid=maintenance\nchannel=6\n";
    for (const char *name : {"settings.DCF", "other.dcf"}) {
        SCOPED_TRACE(name);
        answers.texts.clear();
        sim->ClearSets(Device());
        // The name is added to the content, so the two files differ. Otherwise the digest checked
        // in the second round could still be the one from the first.
        Edit(kConfigPage, "updatePath")->setText(MakeFile(QLatin1String(name), config + name));
        ASSERT_TRUE(RunToEnd(Button(kConfigPage, "updateOk")));
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Load settings from file ?")});
        EXPECT_TRUE(disabledWhileRunning);
        const QList<QStringList> requests = Requests();
        // The same four steps as for firmware: source, fetch, use, restart. Only the value of the
        // third request differs.
        ASSERT_EQ(requests.size(), 4);
        EXPECT_EQ(requests[1], QStringList{QStringLiteral("4.3.3.5.0=2")});
        EXPECT_EQ(requests[2], QStringList{QStringLiteral("4.3.3.6.0=3")}) << "configSave loads the file";
        EXPECT_EQ(requests[3], QStringList{QStringLiteral("4.2.1.0=1")});
        EXPECT_EQ(Status(), QStringLiteral("Upgrade configuration file success."));
        EXPECT_TRUE(Show().contains(QStringLiteral("config=") + QLatin1String(MaintenanceSha256Hex(config + name))));
        EXPECT_TRUE(Edit(kConfigPage, "updatePath")->text().isEmpty());
        // The update ended with a reboot. The next round must not start until the device answers
        // again, which shows as a value that is no longer empty.
        ASSERT_TRUE(WaitFor([this] { return !DeviceValue(Device(), Trx(QStringLiteral("4.2.1.0"))).isEmpty(); }));
    }
    // Until here the page was worked without being the one shown, so it has to be selected for the
    // picture.
    ASSERT_TRUE(Choose(kMaintenanceFolder, kConfigPage));
    Grab(frame, QStringLiteral("trx5720_page_config_file.png"));
}

TEST_F(Trx5720Maintenance, AFailedGetOrARefusedNameEndsTheUpdateWithItsText)
{
    ASSERT_TRUE(OpenLent());
    // The name is refused before the question is asked, so the message about the format is the
    // only text. The list of requests is empty without a ClearSets, which also shows that opening
    // the window writes nothing.
    Edit(kConfigPage, "updatePath")->setText(MakeFile(QStringLiteral("settings.txt"), "a=b\n"));
    Button(kConfigPage, "updateOk")->click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("File format error! Please try again!")});
    EXPECT_TRUE(Requests().isEmpty());

    // Cancelled at the question: nothing is sent.
    answers.texts.clear();
    // Answers the question with Cancel. The path stays in the field afterwards, and the failing
    // transfer below uses it without entering it again.
    answers.answer = QMessageBox::Cancel;
    Edit(kConfigPage, "updatePath")->setText(MakeFile(QStringLiteral("settings.dcf"), "a=b\n"));
    Button(kConfigPage, "updateOk")->click();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);

    answers.answer = QMessageBox::Ok;
    answers.texts.clear();
    // From here on the device acts as if the server did not have the file, so the fetch fails
    // although the name and the server are in order.
    ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob missing-file on").arg(Device())));
    ASSERT_TRUE(RunToEnd(Button(kConfigPage, "updateOk")));
    // At least two texts: the question, which must come first, and the failure, which may stand
    // anywhere after it. The size is checked fatally because texts[0] is read next.
    ASSERT_GE(answers.texts.size(), 2);
    EXPECT_EQ(answers.texts[0], QStringLiteral("Load settings from file ?"));
    EXPECT_TRUE(answers.texts.contains(QStringLiteral("Write file fail!Please try again!")))
        << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Connect Server Fail! Please check FTP server and file name."));
    // The fetch failed, so the step that loads the file must not follow. An empty LastSet stands
    // for "not written" here.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.6.0")), QString());
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
}

// ---------------------------------------------------------------------------
// System

struct TrxSystemCase
{
    const char *button;
    QMessageBox::StandardButton answer;
    const char *question;
    QList<QStringList> requests;
    bool waits;
};

TEST_F(Trx5720Maintenance, RestartAndRestoreReachTheDeviceInTheirOrderAndCancelSendsNothing)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(kSystemFolder, kSystemPage));
    auto *discard = Button(kSystemPage, "discard");
    ASSERT_NE(discard, nullptr);
    // The button exists as an object but is hidden, so a lookup by name finds it. That is why both
    // the pointer and the visibility are checked.
    EXPECT_FALSE(discard->isVisibleTo(Page(kSystemPage))) << "this model has no discard";
    // A restore sends two separate requests, the reset and then the restart. In the other order
    // the device would be rebooting when the reset arrived. Cancel must leave the list empty for
    // both buttons.
    const TrxSystemCase cases[] = {
        {"restart", QMessageBox::Cancel, "Device will reboot, continue?", {}, false},
        {"restore", QMessageBox::Cancel, "Device will reboot and module will be disconnected, continue?", {}, false},
        {"restart", QMessageBox::Ok, "Device will reboot, continue?", {{"4.2.1.0=1"}}, true},
        {"restore", QMessageBox::Ok, "Device will reboot and module will be disconnected, continue?",
         {{"4.2.2.0=1"}, {"4.2.1.0=1"}}, true},
    };
    for (const TrxSystemCase &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == QMessageBox::Ok ? " ok" : " cancel"));
        // An earlier row may have rebooted the device, so the round starts only when it answers
        // again.
        ASSERT_TRUE(WaitFor([this] { return !DeviceValue(Device(), Trx(QStringLiteral("4.2.1.0"))).isEmpty(); }));
        sim->ClearSets(Device());
        answers.texts.clear();
        answers.answer = c.answer;
        ASSERT_TRUE(RunToEnd(Button(kSystemPage, c.button)));
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.question)});
        EXPECT_EQ(Requests(), c.requests);
        // For a cancelled row RunToEnd finds no dialog, returns true and leaves the flag false, so
        // a single comparison covers both kinds of row.
        EXPECT_EQ(disabledWhileRunning, c.waits);
        if (c.waits) {
            EXPECT_EQ(waitText, QStringLiteral("Device is rebooting, please wait..."));
        }
    }
    Grab(frame, QStringLiteral("trx5720_page_system.png"));
}

// The restart is written only after its delay, inside the wait.
TEST_F(Trx5720Maintenance, TheRestartComesAfterItsDelayWhileTheWindowWaits)
{
    ASSERT_TRUE(Open());
    sim->ClearSets(Device());
    Button(kSystemPage, "restart")->click();
    // These checks have to stand before the first WaitFor, which lets time pass and the delay run
    // out. RunToEnd would return only after the whole wait.
    ASSERT_NE(WaitDialog(), nullptr);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(Requests().isEmpty()) << "nothing before the delay";
    ASSERT_TRUE(WaitFor([this] { return !Requests().isEmpty(); }));
    EXPECT_EQ(Requests(), QList<QStringList>{{QStringLiteral("4.2.1.0=1")}});
    ASSERT_TRUE(WaitFor([this] { return frame->isEnabled() && !WaitDialog(); }));
}

// ---------------------------------------------------------------------------
// Date and Time

const QString kDateTimePage = QStringLiteral("Date and Time");

class Trx5720DateTime : public Trx5720Maintenance
{
protected:
    bool ShowDateTime()
    {
        // The status line is emptied first, so the text waited for at the end belongs to this
        // reading of the page and not to an earlier one.
        frame->statusBar()->clearMessage();
        return Choose(kMaintenanceFolder, kDateTimePage) && Settle()
               && WaitFor([this] { return !Status().isEmpty(); });
    }
    bool ApplyDateTime()
    {
        // Forgets earlier writes, so Sent and LastSet speak of this apply alone. It waits like
        // RunToEnd but keeps no dialog text.
        sim->ClearSets(Device());
        Button(kDateTimePage, "dateTimeApply")->click();
        return WaitFor([this] { return !WaitDialog() && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    // Tells whether an object was written at all, also when the value was empty. LastSet gives the
    // same empty text for both cases.
    bool Sent(const QString &object)
    {
        for (const QStringList &request : Requests()) {
            for (const QString &line : request) {
                if (line.startsWith(object + u'='))
                    return true;
            }
        }
        return false;
    }
    // The file lies in the test build's plugin folder, under another model's name, and outlives
    // the test. A test that changes it must put it back.
    static QString DaylightFile() { return QStringLiteral(TRX5720_TEST_PLUGIN_DIR "/TRX-4873/SNTPFile.RD"); }
};

TEST_F(Trx5720DateTime, ByHandTheDeviceGetsTheTimeTextAndNeitherServerNorInterval)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ShowDateTime());
    auto *date = Field<QDateEdit>(kDateTimePage, "manualDate");
    // Today can be sent: the range runs to the end of 2037.
    EXPECT_EQ(date->minimumDate(), QDate(2002, 1, 1));
    EXPECT_EQ(date->maximumDate(), QDate(2037, 12, 31));
    EXPECT_EQ(date->date(), QDate::currentDate());
    Field<QCheckBox>(kDateTimePage, "ntpEnable")->setChecked(false);
    // The last day the range allows, so the upper limit is really sent. The device gets it as
    // month-day-year followed by the time: "12-31-2037 23:59:58".
    date->setDate(QDate(2037, 12, 31));
    Field<QTimeEdit>(kDateTimePage, "manualClock")->setTime(QTime(23, 59, 58));
    ASSERT_TRUE(ApplyDateTime());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(LastSet(QStringLiteral("4.8.7.0")), QStringLiteral("12-31-2037 23:59:58"));
    EXPECT_EQ(LastSet(QStringLiteral("4.8.5.0")), QStringLiteral("0"));
    EXPECT_EQ(LastSet(QStringLiteral("4.8.2.0")), QStringLiteral("5")) << "the zone goes either way";
    EXPECT_FALSE(Sent(QStringLiteral("4.8.1.0"))) << "no server by hand";
    EXPECT_FALSE(Sent(QStringLiteral("4.8.6.0"))) << "no interval by hand";
    EXPECT_FALSE(Sent(QStringLiteral("4.8.16.0"))) << "the offset is the device's";
    for (int i = 8; i <= 15; ++i)
        EXPECT_TRUE(Sent(QStringLiteral("4.8.%1.0").arg(i))) << i;
    EXPECT_EQ(LastSet(QStringLiteral("4.2.3.0")), QStringLiteral("1")) << "the device applies";
    // The pickers show this computer's time again.
    EXPECT_EQ(date->date(), QDate::currentDate());
    Grab(frame, QStringLiteral("trx5720_page_date_time.png"));
}

TEST_F(Trx5720DateTime, AutomaticallyAnEmptyServerIsSentAsNoAddressAndNoTimeText)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ShowDateTime());
    EXPECT_TRUE(Field<CNotifyIPAddressCtrl>(kDateTimePage, "ntpServer")->IsBlank()) << "0.0.0.0 shows blank";
    Field<QCheckBox>(kDateTimePage, "ntpEnable")->setChecked(true);
    ASSERT_TRUE(ApplyDateTime());
    EXPECT_EQ(LastSet(QStringLiteral("4.8.1.0")), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(LastSet(QStringLiteral("4.8.5.0")), QStringLiteral("1"));
    EXPECT_TRUE(Sent(QStringLiteral("4.8.6.0")));
    EXPECT_FALSE(Sent(QStringLiteral("4.8.7.0")));

    // A server that is no host address is refused before anything goes.
    Field<CNotifyIPAddressCtrl>(kDateTimePage, "ntpServer")->SetAddress(QStringLiteral("127.0.0.1"));
    answers.texts.clear();
    sim->ClearSets(Device());
    // A plain click is enough, since the refusal comes inside it and no wait dialog opens. A
    // loopback address is well formed, so this tests the rule for host addresses and not the
    // spelling.
    Button(kDateTimePage, "dateTimeApply")->click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Please input valid IP address")});
    EXPECT_TRUE(Requests().isEmpty());
}

// The time refresh table's binder is made with the page on the hidden
// manual time and goes with it; neither a refresh nor an apply sends it:
// the object it shares with the manual time (4.8.7.0) is read and written
// only with the time mode table (the interval and the NTP switch beside
// it). Its busy state is the page's.
TEST_F(Trx5720DateTime, TheTimeRefreshBinderIsMadeWithThePageAndNeverSent)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = Page(kDateTimePage);
    ASSERT_NE(page, nullptr);
    // A QPointer turns null by itself when its object is deleted. The last check of the test
    // depends on that.
    QPointer<CPageBinder> refresh;
    // The binder is a child of the page but is missing from Binders(), so it has to be searched
    // for among the children. It is known by its first variable, and the count is tested before
    // that variable is read.
    for (CPageBinder *binder : page->findChildren<CPageBinder *>()) {
        if (binder->VarList().GetCount() > 0
            && QLatin1String(binder->VarList().GetAt(0)->name) == QLatin1String("sntptimerefresh"))
            refresh = binder;
    }
    ASSERT_FALSE(refresh.isNull());
    ASSERT_EQ(refresh->VarList().GetCount(), 1);
    EXPECT_EQ(QLatin1String(refresh->VarList().GetAt(0)->oid), Trx(QStringLiteral("4.8.7")));
    EXPECT_EQ(refresh->VarList().GetAt(0)->syntax, int(SyntaxDisplayString));
    EXPECT_FALSE(page->Binders().contains(refresh.data()));
    // The spy is in place before the page is shown, so a load in any of the following steps would
    // be counted.
    QSignalSpy busy(refresh.data(), &CPageBinderBase::BusyChanged);
    ASSERT_TRUE(sim->ClearGets(Device()));

    ASSERT_TRUE(ShowDateTime());
    Field<QCheckBox>(kDateTimePage, "ntpEnable")->setChecked(false);
    ASSERT_TRUE(ApplyDateTime());
    ASSERT_TRUE(Page(kDateTimePage)->Refresh() && Settle());
    EXPECT_EQ(busy.count(), 0);
    const QString manual = Trx(QStringLiteral("4.8.7.0"));
    QMap<int, QStringList> reads;
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        reads[read.request] << read.oid;
    int manualReads = 0;
    for (const QStringList &objects : std::as_const(reads)) {
        if (!objects.contains(manual))
            continue;
        ++manualReads;
        EXPECT_TRUE(objects.contains(Trx(QStringLiteral("4.8.6.0"))) && objects.contains(Trx(QStringLiteral("4.8.5.0"))))
            << objects.join(u' ').toStdString();
    }
    // Guards the loop above, which would pass without checking anything if the object had never
    // been read.
    EXPECT_GE(manualReads, 2) << "the time mode table's reads";
    int manualSets = 0;
    for (const QStringList &request : Requests()) {
        // The pattern is anchored and its dots are escaped, so it matches the object at the start
        // of a line and not the same characters inside a value.
        if (!request.filter(QRegularExpression(QStringLiteral("^4\\.8\\.7\\.0="))).isEmpty()) {
            ++manualSets;
            EXPECT_FALSE(request.filter(QRegularExpression(QStringLiteral("^4\\.8\\.5\\.0="))).isEmpty())
                << request.join(u' ').toStdString();
        }
    }
    EXPECT_EQ(manualSets, 1) << "the manual time, once";

    // Busy, the page is.
    for (CPageBinder *aimed : page->Binders()) {
        // The hidden binder takes its target from the page's first listed binder, so that the load
        // below goes to the same device. The loop stops after that one.
        refresh->request.agentAddress = aimed->request.agentAddress;
        refresh->request.port = aimed->request.port;
        refresh->request.version = aimed->request.version;
        refresh->request.readCommunity = aimed->request.readCommunity;
        break;
    }
    ASSERT_FALSE(page->IsBusy());
    // The delayed reply keeps the load open long enough to see both the binder and the page busy.
    // It is set back to 0 before the window closes.
    ASSERT_TRUE(sim->SetReplyDelay(Device(), 300));
    refresh->Load();
    EXPECT_TRUE(refresh->IsBusy());
    EXPECT_TRUE(page->IsBusy());
    ASSERT_TRUE(WaitFor([&] { return !refresh->IsBusy(); }, 10000));
    EXPECT_FALSE(page->IsBusy());
    ASSERT_TRUE(sim->SetReplyDelay(Device(), 0));

    Api().exit();
    // The page may be deleted later from the event loop, so events are processed until the pointer
    // is null, for at most five seconds.
    EXPECT_TRUE(awtest::PumpUntil([&] { return refresh.isNull(); }, 5000)) << "deleted with the page";
}

// Every zone's daylight saving from the shipped file, the 75th zone
// included; without the file no zone keeps it.
TEST_F(Trx5720DateTime, DaylightSavingFollowsTheShippedFileForEveryZone)
{
    QFile shipped(DaylightFile());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    shipped.close();
    // Runs on every way out of the test, a failed ASSERT included, so the shipped file gets its
    // content back. Opening it for writing creates it again after the removal further down.
    const auto restore = qScopeGuard([&] {
        QFile file(DaylightFile());
        if (file.open(QIODevice::WriteOnly))
            file.write(original);
    });
    const auto write = [&](const QByteArray &content) {
        QFile file(DaylightFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // Zone k keeps daylight saving when k is odd; the 75th line says 1.
    QByteArray odd;
    // One line per zone: "1" for zone 1, "0" for zone 2, and so on to "1" for zone 75, which makes
    // 150 bytes.
    for (int zone = 1; zone <= 75; ++zone)
        odd += zone % 2 ? "1\n" : "0\n";
    write(odd);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ShowDateTime());
    auto *zones = Field<QComboBox>(kDateTimePage, "timeZone");
    auto *daylight = Field<QCheckBox>(kDateTimePage, "daylightSaving");
    ASSERT_EQ(zones->count(), 75);
    // The list counts from 0 and the zones from 1: index 74 is zone 75, which is odd and keeps
    // daylight saving, while index 73 is zone 74 and does not. Both ends of the list are covered.
    for (int index : {0, 1, 4, 73, 74}) {
        zones->setCurrentIndex(index);
        EXPECT_EQ(daylight->isEnabled(), (index + 1) % 2 == 1) << "zone " << index + 1;
    }
    // No file: no zone keeps it, and the page says so.
    QFile::remove(DaylightFile());
    frame->statusBar()->clearMessage();
    // A refresh reads the file again, so its removal takes effect in the open window.
    ASSERT_TRUE(Page(kDateTimePage)->Refresh());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Status().contains(QStringLiteral("SNTPFile.RD"))) << Status().toStdString();
    for (int index : {0, 74}) {
        zones->setCurrentIndex(index);
        EXPECT_FALSE(daylight->isEnabled()) << index;
        EXPECT_FALSE(daylight->isChecked()) << index;
    }
}

// ---------------------------------------------------------------------------
// Log

class Trx5720Log : public Trx5720Maintenance
{
protected:
    bool LogFiles(const QString &what)
    {
        return sim->Command(QStringLiteral("files %1 %2").arg(Device(), what));
    }
    // Each row of the list as time, type and message, in the order shown. Comparing whole rows
    // also catches an extra or a missing line.
    QList<QStringList> LogRows() const
    {
        QList<QStringList> rows;
        auto *list = Page(QStringLiteral("View Log"))->findChild<QTreeWidget *>(QStringLiteral("logList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            rows << QStringList{item->text(0), item->text(1), item->text(2)};
        }
        return rows;
    }
    // Shows the Log page (on its view) and waits for `status`.
    bool FetchLog(const char *status)
    {
        const QString expected = QLatin1String(status);
        // From another page, so that showing the Log page fetches again.
        if (!Choose(kSystemFolder, kSystemPage))
            return false;
        // Cleared between the two choices, so that an equal text from an earlier fetch, such as
        // "Get OK.", cannot end the wait below too early.
        frame->statusBar()->clearMessage();
        // Shown on its view, the page fetches the log.
        if (!Choose(kStatusFolder, QStringLiteral("Log")))
            return false;
        return WaitFor([&] { return Status() == expected; }, 20000);
    }
};

// A raw log line and the three columns it must give. An empty column is an expected result and not
// a gap in the table.
struct TrxLogLineCase
{
    const char *line;
    const char *time;
    const char *type;
    const char *message;
};

// The device's lines: the time before " | ", the type in the first
// brackets after it, the message after them as it is.
TEST_F(Trx5720Log, TheDevicesLogComesByTftpAndIsParsedLineByLine)
{
    ASSERT_TRUE(Open());
    // In the second line the time is trimmed, while the message keeps its leading space and its
    // later "[x]". Without " | " there is no time, and the text before the bracket is dropped.
    // Without brackets the type is empty and the message keeps the bar: "| no brackets".
    const TrxLogLineCase cases[] = {
        {"Jan  2 10:00:01 | [SYSTEM]System start", "Jan  2 10:00:01", "SYSTEM", "System start"},
        {"  Jan  2 10:00:05   |  [WIRELESS] joined [x]", "Jan  2 10:00:05", "WIRELESS", " joined [x]"},
        {"no separator [NOTICE]rest", "", "NOTICE", "rest"},
        {"Jan  3 | no brackets", "Jan  3", "", "| no brackets"},
        {"tab\tis no separator [SYSTEM]here", "", "SYSTEM", "here"},
    };
    ASSERT_TRUE(LogFiles(QStringLiteral("log-clear")));
    for (const TrxLogLineCase &c : cases) {
        // The line contains spaces, so it is quoted to reach the simulator as one word.
        ASSERT_TRUE(LogFiles(QStringLiteral("log-line ") + apsim::QuoteWord(QLatin1String(c.line))));
        // Empty lines are skipped.
        ASSERT_TRUE(LogFiles(QStringLiteral("log-line \"\"")));
    }
    sim->ClearSets(Device());
    ASSERT_TRUE(FetchLog("Get OK.")) << Status().toStdString();
    QList<QStringList> expected;
    for (const TrxLogLineCase &c : cases)
        expected << QStringList{QLatin1String(c.time), QLatin1String(c.type), QLatin1String(c.message)};
    // Ten lines went into the log, five of them empty, and exactly the five with text are listed.
    // The count label must agree.
    EXPECT_EQ(LogRows(), expected);
    EXPECT_EQ(Page(QStringLiteral("View Log"))->findChild<QLabel *>(QStringLiteral("logCount"))->text(),
              QString::number(std::size(cases)));
    // The device is told where to send its log and under which name, and sends the file itself.
    // The log comes by TFTP and needs no login.
    EXPECT_EQ(LastSet(QStringLiteral("5.4.4.0")), QLatin1String(kMaintenanceWorkstation));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.5.0")), QStringLiteral("LogFile.RD"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.6.0")), QStringLiteral("1"));
    Grab(frame, QStringLiteral("trx5720_page_log_view.png"));

    // Clear empties the device's log and the list.
    Page(QStringLiteral("View Log"))->findChild<QPushButton *>(QStringLiteral("logClear"))->click();
    ASSERT_TRUE(WaitFor([this] { return LogRows().isEmpty(); }));
    // The list alone could be emptied locally, so the write to the device is checked as well.
    EXPECT_EQ(LastSet(QStringLiteral("5.4.10.0")), QStringLiteral("1"));
}

// The log a device starts with, as the simulator sends it for this model:
// every row has its time, type and message.
TEST_F(Trx5720Log, TheDevicesOwnLogListsTheTimeOfEachLine)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(FetchLog("Get OK.")) << Status().toStdString();
    // These rows are the simulator's starting log for this model, so a change there has to be
    // followed here.
    const QList<QStringList> expected{
        {QStringLiteral("Jan  1 00:00:01"), QStringLiteral("SYSTEM"), QStringLiteral("System start")},
        {QStringLiteral("Jan  1 00:00:04"), QStringLiteral("WIRELESS"), QStringLiteral("802.11g radio on")},
        {QStringLiteral("Jan  1 00:01:10"), QStringLiteral("NOTICE"),
         QStringLiteral("Administrator login from the web")},
    };
    EXPECT_EQ(LogRows(), expected);
    Grab(frame, QStringLiteral("trx5720_page_log_device.png"));
}

TEST_F(Trx5720Log, AFetchThatNeverComesShowsNoEarlierRows)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(FetchLog("Get OK."));
    // There must be rows first. Otherwise the empty list after the failed fetch would prove
    // nothing.
    ASSERT_FALSE(LogRows().isEmpty());
    // The device goes on answering requests but no longer sends the file, so the fetch can end
    // only by its time limit.
    ASSERT_TRUE(LogFiles(QStringLiteral("knob silent-tftp on")));
    ASSERT_TRUE(FetchLog("Get file fail!")) << Status().toStdString();
    EXPECT_TRUE(LogRows().isEmpty());
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
}

// Showing the page and clicking its checked "Log View" fetches twice; the
// second fetch supersedes the first. Here the device answers the first
// request (and sends its log) but never the second: the first one's answer
// must not pass for the second's, so the fetch fails and lists nothing.
TEST_F(Trx5720Log, ASecondFetchSupersedesTheFirstWhoseLateAnswerIsIgnored)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(FetchLog("Get OK."));
    CSettingsPage *view = Page(QStringLiteral("View Log"));
    // All status texts are recorded, since a "Get OK." from the wrong fetch could be overwritten
    // before the test looks at the status line.
    QStringList texts;
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                     [&texts](const QString &text) { texts << text; });
    // Every answer to a fetch request, whichever binder carries it.
    int fetchAnswers = 0;
    // Remembers which binders are already connected. hearFetches runs several times, and a second
    // connection would count one answer twice.
    QSet<QObject *> heard;
    const auto hearFetches = [&] {
        for (CPageBinder *binder : view->findChildren<CPageBinder *>()) {
            if (!heard.contains(binder)) {
                heard.insert(binder);
                QObject::connect(binder, &CPageBinderBase::Applied, frame, [&fetchAnswers] { ++fetchAnswers; });
            }
        }
    };
    hearFetches();
    auto *radio = Page(QStringLiteral("Log"))->findChild<QRadioButton *>(QStringLiteral("logViewRadio"));
    ASSERT_TRUE(radio->isChecked());
    // The device answers one more request and then goes silent, so the first click gets its answer
    // and the second does not.
    ASSERT_TRUE(sim->Command(QStringLiteral("down %1 after 1").arg(Device())));
    frame->statusBar()->clearMessage();
    texts.clear();
    // A checked radio button still reports a click, which is what starts the fetch. The binders
    // are looked up again after each click, because a fetch may have made a new one.
    radio->click();
    hearFetches();
    radio->click();
    hearFetches();
    // Both requests have had their answer (the second its time-out).
    ASSERT_TRUE(WaitFor([&] { return fetchAnswers == 2 && texts.contains(QStringLiteral("Get file fail!")); }, 20000))
        << fetchAnswers << " answers, " << texts.join(u'|').toStdString();
    // With the first request answered, "Get OK." at any moment would mean that its result was
    // taken for the second fetch.
    EXPECT_FALSE(texts.contains(QStringLiteral("Get OK."))) << texts.join(u'|').toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Get file fail!"));
    EXPECT_TRUE(LogRows().isEmpty());
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
}

// ---------------------------------------------------------------------------
// Log settings

// Never printed: a failing check says what went wrong without the value.
constexpr char kLogSmtpSecret[] = "Wz7-mail-pass";

class Trx5720LogSettings : public Trx5720Log
{
protected:
    // Shows the Log page on its settings, read from the device.
    CSettingsPage *OpenLogSettings()
    {
        if (!Choose(kStatusFolder, QStringLiteral("Log")))
            return nullptr;
        // Call this once in a test: each call adds a connection, and a second one would record
        // each status text twice.
        Page(QStringLiteral("Log"))->findChild<QRadioButton *>(QStringLiteral("logSettingsRadio"))->click();
        CSettingsPage *settings = Page(QStringLiteral("Log Settings"));
        if (!WaitFor([this] { return !AnyBusy(); }))
            return nullptr;
        // Connected only after the first read has ended, so that read's texts are not in the
        // record.
        QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                         [this](const QString &text) { statusTexts << text; });
        return settings;
    }
    template <class T> T *LogField(const char *name) const
    {
        // Gives null when the field has another type than the one asked for, as well as when there
        // is none.
        return qobject_cast<T *>(Page(QStringLiteral("Log Settings"))->Field(name));
    }
    // The log server and the whole e-mail notice, account included.
    void FillLogSettings()
    {
        LogField<CNotifyIPAddressCtrl>("logServer")->SetAddress(QStringLiteral("10.77.0.9"));
        LogField<QCheckBox>("smtpEnable")->setChecked(true);
        LogField<CNotifyIPAddressCtrl>("smtpServer")->SetAddress(QStringLiteral("10.77.0.25"));
        LogField<QLineEdit>("smtpSender")->setText(QStringLiteral("ap@example.net"));
        LogField<QLineEdit>("smtpRecipient")->setText(QStringLiteral("ops@example.net"));
        LogField<QLineEdit>("smtpUserName")->setText(QStringLiteral("mailer"));
        LogField<QLineEdit>("smtpPassword")->setText(QLatin1String(kLogSmtpSecret));
        LogField<QLineEdit>("smtpPasswordConfirm")->setText(QLatin1String(kLogSmtpSecret));
        LogField<QLineEdit>("smtpPort")->setText(QStringLiteral("587"));
        auto *schedule = LogField<QComboBox>("mailSchedule");
        // The entry is found by its text. If "1.5" were missing, findText would give -1 and the
        // box would end up without a selection.
        schedule->setCurrentIndex(schedule->findText(QStringLiteral("1.5")));
    }
    // Clicks Apply and waits until the window takes input again.
    bool ApplyLogSettings()
    {
        // The three records are emptied before the click, so the checks that follow speak of this
        // apply alone, also when a test applies several times.
        statusTexts.clear();
        answers.texts.clear();
        sim->ClearSets(Device());
        Field<QPushButton>(QStringLiteral("Log Settings"), "logApply")->click();
        return WaitFor([this] { return !WaitDialog() && frame->isEnabled() && !AnyBusy(); }, 15000);
    }
    // The first request that wrote `object`, counted from 0; -1: none.
    int RequestWith(const QString &object)
    {
        // The position in the sequence is what the tests compare to prove an order. Requests, not
        // single lines, are counted, so two objects in the same request get the same number.
        const QList<QStringList> requests = Requests();
        for (int i = 0; i < requests.size(); ++i) {
            for (const QString &line : requests[i]) {
                if (line.startsWith(object + u'='))
                    return i;
            }
        }
        return -1;
    }
    bool SecretShown() const
    {
        // Looks through the recorded status texts and message boxes. Callers only learn true or
        // false, so a failing check does not print the value.
        const QString secret = QLatin1String(kLogSmtpSecret);
        return statusTexts.join(u'\n').contains(secret) || answers.texts.join(u'\n').contains(secret);
    }
    // What the pane said of the last apply: "Set ..." as its writes start
    // (the wait open, before any reply), then `end`, the reply's own text,
    // and after it only the lines of the read that follows a success;
    // never the other models' "Set Success." or "Set Error.".
    void ExpectSetTexts(const QString &end) const
    {
        SCOPED_TRACE(statusTexts.join(u'|').toStdString());
        // A run that passes reads: "Apply Settings, Please wait...", directly followed by "Set
        // ...", then any "Set: " lines, the end text, and after it at most "Get: " lines.
        const int wait = int(statusTexts.indexOf(QStringLiteral("Apply Settings, Please wait...")));
        const int setting = int(statusTexts.indexOf(QStringLiteral("Set ...")));
        ASSERT_GE(wait, 0);
        EXPECT_EQ(setting, wait + 1);
        const auto firstReply = std::find_if(statusTexts.cbegin(), statusTexts.cend(),
                                             [](const QString &text) { return text.startsWith(u"Set: "); });
        if (firstReply != statusTexts.cend()) {
            EXPECT_LT(setting, int(firstReply - statusTexts.cbegin()));
        }
        // The last occurrence is used, since what must be shown is that nothing but reading
        // follows the end text.
        const int ended = int(statusTexts.lastIndexOf(end));
        EXPECT_GT(ended, setting);
        for (const QString &after : statusTexts.mid(ended + 1))
            EXPECT_TRUE(after.startsWith(u"Get: ")) << after.toStdString();
        for (const char *other : {"Set Success.", "Set Error."})
            EXPECT_FALSE(statusTexts.contains(QLatin1String(other))) << other;
    }
    // The text of the device's refusal (genErr) and of a success.
    static QString RefusedText() { return PduErrorMessages().Text(kGenErrStatus - 1); }
    static QString SuccessText() { return SnmpLayerMessages().Text(0); }
    // In SNMP, genErr is error status 5. The text table is asked for entry 4, so its first entry
    // belongs to status 1.
    static constexpr int kGenErrStatus = 5;

    // True only when all four rows show. False does not mean that all are hidden, so the test
    // without an account checks each field for itself.
    bool AccountRowsShown(CSettingsPage *settings) const
    {
        for (const char *name : {"smtpPort", "smtpUserName", "smtpPassword", "smtpPasswordConfirm"}) {
            if (!settings->Field(name)->isVisibleTo(settings))
                return false;
        }
        return true;
    }

    // The texts since the last ApplyLogSettings, filled by the connection that OpenLogSettings
    // makes.
    QStringList statusTexts;
};

// Each constant is one object of its table and stands for the whole table when RequestWith looks
// for its place in the sequence.
const QString kLogServerSet = QStringLiteral("5.4.9.0");
const QString kLogMailSet = QStringLiteral("5.4.11.1.1.2.1");
const QString kLogAccountSet = QStringLiteral("4.9.5.0");
const QString kLogScheduleSet = QStringLiteral("5.4.11.1.1.9.1");
const QString kLogDeviceApplySet = QStringLiteral("4.2.3.0");

// One table after the other: log, notice, account, schedule, and only then
// the device's apply; the password goes to the device and nowhere else.
TEST_F(Trx5720LogSettings, TheAccountAndScheduleFollowTheLogAndTheNoticeAndTheDeviceAppliesThemLast)
{
    ASSERT_TRUE(Open());
    CSettingsPage *settings = OpenLogSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(AccountRowsShown(settings));
    EXPECT_EQ(LogField<QLineEdit>("smtpPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(LogField<QLineEdit>("smtpPasswordConfirm")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(LogField<QComboBox>("mailSchedule")->count(), 49);
    FillLogSettings();
    ASSERT_TRUE(ApplyLogSettings());
    ExpectSetTexts(SuccessText());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.size() << " message boxes";
    const int log = RequestWith(kLogServerSet);
    const int mail = RequestWith(kLogMailSet);
    const int account = RequestWith(kLogAccountSet);
    const int schedule = RequestWith(kLogScheduleSet);
    const int deviceApply = RequestWith(kLogDeviceApplySet);
    // RequestWith gives -1 for a table that was not written. With the first number at least 0 and
    // each following one larger, the chain proves that all five went out as well as their order.
    EXPECT_GE(log, 0);
    EXPECT_LT(log, mail);
    EXPECT_LT(mail, account);
    EXPECT_LT(account, schedule);
    EXPECT_LT(schedule, deviceApply);
    EXPECT_EQ(LastSet(QStringLiteral("5.4.8.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(kLogServerSet), QStringLiteral("10.77.0.9"));
    EXPECT_EQ(LastSet(kLogMailSet), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.11.1.1.5.1")), QStringLiteral("10.77.0.25"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.11.1.1.3.1")), QStringLiteral("ap@example.net"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.11.1.1.4.1")), QStringLiteral("ops@example.net"));
    EXPECT_EQ(LastSet(kLogAccountSet), QStringLiteral("mailer"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.11.1.1.10.1")), QStringLiteral("587"));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both values when it fails.
    EXPECT_TRUE(LastSet(QStringLiteral("4.9.6.0")) == QLatin1String(kLogSmtpSecret)) << "the device got another password";
    EXPECT_EQ(LastSet(kLogScheduleSet), QStringLiteral("1.5"));
    EXPECT_EQ(LastSet(kLogDeviceApplySet), QStringLiteral("1"));
    EXPECT_FALSE(SecretShown()) << "the password was in a status text or message";
    // Read again: the device's values, the confirmation filled from the password.
    EXPECT_EQ(LogField<QComboBox>("mailSchedule")->currentText(), QStringLiteral("1.5"));
    EXPECT_TRUE(LogField<QLineEdit>("smtpPasswordConfirm")->text() == QLatin1String(kLogSmtpSecret));
    Grab(frame, QStringLiteral("trx5720_page_log_settings.png"));
}

// One refused table with its neighbours in the chain. `refused` is the object without its
// instance, as the simulator takes it after the root, while the other two are complete objects as
// they appear in requests.
struct TrxLogRefusalCase
{
    const char *refused;      // the object the device refuses to store
    const char *written;      // the last table that went through, or null
    const char *notWritten;   // the first that must not go, or null
};

// A refused table ends the chain there: no later table, no device apply,
// the refusal's text last, the window free again.
TEST_F(Trx5720LogSettings, ARefusedTableEndsTheChainAndTheStepWithoutTheDevicesApply)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(OpenLogSettings(), nullptr);
    const TrxLogRefusalCase cases[] = {
        {"5.4.1", nullptr, "5.4.11.1.1.2.1"},
        {"5.4.11.1.1.2", "5.4.9.0", "4.9.5.0"},
        {"4.9.5", "5.4.11.1.1.2.1", "5.4.11.1.1.9.1"},
        {"5.4.11.1.1.9", "4.9.5.0", nullptr},
    };
    for (const TrxLogRefusalCase &c : cases) {
        SCOPED_TRACE(c.refused);
        // Lifts the refusal of the round before. Otherwise the chain would stop at the earlier
        // table again.
        ASSERT_TRUE(sim->Command(QStringLiteral("refuse %1 clear").arg(Device())));
        ASSERT_TRUE(sim->Command(QStringLiteral("refuse %1 %2").arg(Device(), Trx(QLatin1String(c.refused)))));
        FillLogSettings();
        ASSERT_TRUE(ApplyLogSettings()) << "the step was left open";
        ExpectSetTexts(RefusedText());
        EXPECT_EQ(Status(), RefusedText());
        if (c.written) {
            EXPECT_GE(RequestWith(QLatin1String(c.written)), 0);
        }
        if (c.notWritten) {
            EXPECT_EQ(RequestWith(QLatin1String(c.notWritten)), -1);
        }
        EXPECT_EQ(RequestWith(kLogDeviceApplySet), -1);
        EXPECT_FALSE(SecretShown());
    }
    ASSERT_TRUE(sim->Command(QStringLiteral("refuse %1 clear").arg(Device())));
}

// The write is a success only once the device has answered its apply: a
// device that refuses to apply the settings leaves its refusal's text, and
// the window takes input again.
TEST_F(Trx5720LogSettings, ARefusedDeviceApplyIsNoSuccess)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(OpenLogSettings(), nullptr);
    // Only the last step is refused here, so all tables are stored before the failure.
    ASSERT_TRUE(sim->Command(QStringLiteral("refuse %1 %2").arg(Device(), Trx(kLogDeviceApplySet))));
    FillLogSettings();
    ASSERT_TRUE(ApplyLogSettings()) << "the step was left open";
    EXPECT_GE(RequestWith(kLogMailSet), 0) << "the settings went out";
    ExpectSetTexts(RefusedText());
    EXPECT_EQ(Status(), RefusedText());
    // The success text must not appear even for a moment before the refusal, so the whole record
    // is searched and not just the final status.
    EXPECT_FALSE(statusTexts.contains(SuccessText())) << statusTexts.join(u'|').toStdString();
    ASSERT_TRUE(sim->Command(QStringLiteral("refuse %1 clear").arg(Device())));
}

// One wrong entry and its message. `after` is the text the field must hold once the refusal is
// over; null leaves that unchecked, as for the password.
struct TrxLogAccountCheckCase
{
    const char *field;
    const char *text;
    const char *message;
    const char *after;  // the field's text after the refusal
};

// The account's checks refuse before anything is sent.
TEST_F(Trx5720LogSettings, AWrongAccountIsRefusedWithItsTextAndSendsNothing)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(OpenLogSettings(), nullptr);
    // The ports 0 and 65536 lie just outside the valid 1 to 65535, and a refused port goes back to
    // 25. The confirmation differs from the password only in the case of its last letter, so the
    // comparison must respect case.
    const TrxLogAccountCheckCase cases[] = {
        {"smtpUserName", "", "Please input the User Name.", ""},
        {"smtpPort", "0", "Invalid SMTP Port", "25"},
        {"smtpPort", "65536", "Invalid SMTP Port", "25"},
        {"smtpPort", "", "Invalid SMTP Port", "25"},
        {"smtpPasswordConfirm", "Wz7-mail-pasS", "The Password is not match,Please enter again.", nullptr},
    };
    for (const TrxLogAccountCheckCase &c : cases) {
        // The field and the refusal only: a password's text is never printed.
        SCOPED_TRACE(std::string(c.field) + ": " + c.message);
        // The whole form is filled with valid values first, so the one field changed next is the
        // only reason for a refusal.
        FillLogSettings();
        LogField<QLineEdit>(c.field)->setText(QLatin1String(c.text));
        ASSERT_TRUE(ApplyLogSettings());
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(Requests().isEmpty());
        if (c.after) {
            EXPECT_EQ(LogField<QLineEdit>(c.field)->text(), QLatin1String(c.after));
        }
    }
}

// Firmware without the account: its rows never show, and neither the
// account nor the schedule is written.
TEST_F(Trx5720LogSettings, ADeviceWithoutTheAccountHidesItsRowsAndWritesNoSchedule)
{
    // Set before the window opens, so that its first reading already finds the user name, the
    // password and the port missing. The schedule object stays on the device and must still not be
    // written.
    ASSERT_TRUE(sim->Omit(Device(), {Trx(QStringLiteral("4.9.5")), Trx(QStringLiteral("4.9.6")),
                                     Trx(QStringLiteral("5.4.11.1.1.10"))}));
    ASSERT_TRUE(Open());
    CSettingsPage *settings = OpenLogSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->Field("smtpPort")->isVisibleTo(settings));
    EXPECT_FALSE(settings->Field("smtpUserName")->isVisibleTo(settings));
    EXPECT_FALSE(settings->Field("smtpPassword")->isVisibleTo(settings));
    EXPECT_FALSE(settings->Field("smtpPasswordConfirm")->isVisibleTo(settings));
    // This model calls the notice an e-mail notice.
    QStringList serverCaptions;
    // The caption is found through its buddy field, not by its wording. Collecting all matches
    // lets the comparison fail for a missing caption as well as for a second one.
    for (const QLabel *label : settings->findChildren<QLabel *>()) {
        if (label->buddy() == settings->Field("smtpServer"))
            serverCaptions << label->text();
    }
    EXPECT_EQ(serverCaptions, QStringList{QStringLiteral("Email Server address")});
    Grab(frame, QStringLiteral("trx5720_page_log_settings_no_account.png"));
    // This also fills the hidden account fields, so the checks below show that their values are
    // held back although they are there.
    FillLogSettings();
    ASSERT_TRUE(ApplyLogSettings());
    ExpectSetTexts(SuccessText());
    EXPECT_GE(RequestWith(kLogMailSet), 0);
    EXPECT_EQ(RequestWith(QStringLiteral("4.9.6.0")), -1);
    EXPECT_EQ(RequestWith(kLogScheduleSet), -1);
    // The chain is shorter here but keeps its rule: the device's apply still comes after the
    // notice.
    EXPECT_GT(RequestWith(kLogDeviceApplySet), RequestWith(kLogMailSet));
}

} // namespace
} // namespace trxtest
