// The TRV-4610 pages that move files through the device's own FTP and TFTP
// clients, over a simulated device in a device network: firmware,
// certificate and key uploads, the configuration file's download and update
// through the workstation's FTP server (one-shot logins) or a remote one
// (pyftpdlib), the log sent by TFTP, and the log and e-mail settings. The
// reboot wait is shortened by the identity the program builds the pages for
// (test_identity.cpp); the TRV-9150 program runs these tests under its own
// (trv9150_test_identity.cpp), which also says what its pages do otherwise.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "platform/ftp_server.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/tests/remote_ftp_peer.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/shell/config_file_page.h"
#include "plugins/shell/firmware_page.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/shell/log_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the firmware, configuration file and log pages against a simulated device and judges them
// by what the device was told, what it then holds and what the user was shown. The fixture starts
// the simulator and an FTP server on one port, lends that server to the plug-in and puts a page
// into a main window. A test fills in fields, clicks, pumps events until the page is idle and
// compares the recorded sets with the expected values. Status and message texts pile up meanwhile,
// so a test clears them before the part it judges.
constexpr char kDevice[] = "10.77.1.1";
// Ends in a dot so that the rest of an object's numbers can be appended directly, and so that
// SetLines can cut it off and leave short names such as 4.3.3.5.0.
constexpr char kTrv[] = "1.3.6.1.4.1.38517.10.37.25.";
// The login the lent server holds for the whole test. A transfer must send the device a different
// one, and this one must be the server's current user again afterwards.
constexpr char kStandingUser[] = "device";
constexpr char kStandingPassword[] = "standing-pw";

QString Trv(const char *rest)
{
    return QLatin1String(kTrv) + QLatin1String(rest);
}

// mkpath creates missing parents and also succeeds when the folder is already there, so the tests
// can call this in any order.
QString OutputFolder()
{
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

// Listening on port 0 makes the system pick an unused port. The probe gives it up when it goes out
// of scope on return, so that an FTP server can then bind the same number.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Gives lower-case hexadecimal digits, the form in which the simulator reports its digests, so the
// two can be compared as text.
QByteArray Sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A file that cannot be opened and an empty file both give an empty array. A caller that needs to
// know the file is there has to check for content first, as the configuration test does.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Answers = shelltest::AnsweredDialogs;

class TransferPageTest : public ::testing::Test
{
protected:
    // The port is chosen first because the simulated device's FTP client and the server here have
    // to agree on it. If an assertion fails in here, googletest skips the test body but still runs
    // TearDown, which therefore has to cope with a simulator that was never created.
    void SetUp() override
    {
        trvtest::PreparePageModule();
        ASSERT_TRUE(files.isValid());
        ftpPort = FreePort();
        apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
        options.firstAddress = QLatin1String(kDevice);
        options.rebootSeconds = 1;
        options.ftpPort = ftpPort;
        options.flashSeconds = 0.1;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        // toIPv4Address returns the address in the host's byte order, while the settings are given
        // it in network order, hence the conversion.
        CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QLatin1String(kDevice)).toIPv4Address()),
                                          QStringLiteral("public"), QStringLiteral("private"), sim->SnmpPort(), 100);
        PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.0.0"));
        server.SetPort(ftpPort);
        server.SetHomeDir(files.path());
        server.AddUser(QLatin1String(kStandingUser), QLatin1String(kStandingPassword));
        // Every local address: the page finds the one that faces the device.
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
        CPluginSettings::Module().SetFtpServer(&server);
        // The settings belong to the module and outlast a test, so each test starts from default
        // values instead of those an earlier one left.
        CPluginSettings::Module().SetFtp(FtpSettings());
        host.resize(760, 560);
    }

    // The page goes first, while the server and the simulator it works with still exist, and the
    // drained events let its deferred work finish. The module's pointer to the server is cleared
    // here because the server object is destroyed with the fixture, while the module stays.
    void TearDown() override
    {
        page.reset();
        awtest::DrainEvents();
        server.Stop();
        CPluginSettings::Module().SetFtpServer(nullptr);
        sim.reset();
    }

    // Puts the page into the window while the fixture keeps the right to delete it. Qt detaches a
    // child that is deleted before its parent, so page.reset() is enough to close a page, and a
    // second call replaces the page of the first.
    template <class Page> Page *Make()
    {
        auto *made = trvtest::NewPage<Page>();
        page.reset(made);
        made->SetStatusBar(host.statusBar());
        // The texts are appended in the order they are emitted and stay until a test clears them.
        // With the host as context, the connection ends when either the page or the host is
        // destroyed.
        QObject::connect(made, &CSettingsPage::StatusText, &host, [this](const QString &text) { statusTexts << text; });
        host.setCentralWidget(made);
        // release has to come before reset: a reset to the pointer that is already held would
        // delete the page and keep a pointer to freed memory.
        page.release();
        page.reset(made);
        host.show();
        return made;
    }

    // The name may contain folders, which are created below the temporary folder. The file is
    // closed when the function returns, so its content is on disk before a page opens the returned
    // path.
    QString File(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The device's set record as "OID=VALUE" (the OID without the private prefix).
    QStringList SetLines()
    {
        // The records are const and QString::remove edits in place, so each OID is copied before
        // the prefix is cut off. The lines keep the order of the records, which the log settings
        // test uses to see which write came first.
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            lines << QString(set.oid).remove(QLatin1String(kTrv)) + QLatin1Char('=') + set.value;
        return lines;
    }
    // Later lines overwrite earlier ones, so the last write counts. The equals sign is part of the
    // match, which keeps 4.3.3.1.0 from matching an OID that merely begins with it. An object that
    // was not set gives a null string; as Qt compares null and empty strings as equal, one set to
    // an empty text looks the same.
    QString LastSet(const QString &object)
    {
        QString value;
        for (const QString &line : SetLines()) {
            if (line.startsWith(object + QLatin1Char('=')))
                value = line.mid(object.size() + 1);
        }
        return value;
    }

    // The reply is a row of words of the form field=value, and the first word with the wanted
    // field wins. A field that is not there gives an empty string, so a comparison with a digest
    // fails instead of passing by accident.
    QString Files(const QString &field)
    {
        QString reply;
        EXPECT_TRUE(sim->Command(QStringLiteral("files %1 show").arg(QLatin1String(kDevice)), &reply));
        for (const QString &word : reply.split(QLatin1Char(' '))) {
            if (word.startsWith(field + QLatin1Char('=')))
                return word.mid(field.size() + 1);
        }
        return QString();
    }
    // Switches a behaviour of the simulated device by name, mostly a failure it should act out. A
    // test that goes on to another case has to switch it off again itself.
    bool Knob(const char *name, bool on = true)
    {
        return sim->Command(QStringLiteral("files %1 knob %2 %3")
                                .arg(QLatin1String(kDevice), QLatin1String(name), QLatin1String(on ? "on" : "off")));
    }

    // Reads the value from the device itself, whereas LastSet only tells what was written to it. A
    // failed read gives an empty string, so this can be polled while the device restarts. It takes
    // the full OID, not the shortened one.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QString();
    }

    // Runs a transfer to its end, noting whether the window was disabled
    // while it ran and the wait dialog's first words.
    bool RunTransfer(CFileTransferPage *p, QPushButton *button)
    {
        // The state is looked at straight after the click, before events are pumped, so the window
        // and the wait dialog are seen as the transfer begins. A click that is refused at once
        // leaves disabledWhileRunning as it was.
        button->click();
        if (p->Transferring())
            disabledWhileRunning = !host.isEnabled();
        if (auto *wait = host.findChild<QDialog *>(QStringLiteral("waitDialog")))
            waitText = wait->findChild<QLabel *>(QStringLiteral("waitText"))->text();
        // Succeeds only if the transfer ends within 20 seconds and the window can be used again.
        // Whether the transfer itself went well is for the caller to judge from the texts and the
        // sets.
        const bool ended = awtest::PumpUntil([p] { return !p->Transferring(); }, 20000);
        return ended && host.isEnabled();
    }

    static QStringList StagingLeft() { return shelltest::StagingLeft(); }

    // curl logging in as the device did (the user and password it was sent).
    int DeviceLogin(const QString &file)
    {
        // curl reports success with 0, so after a transfer the tests want any other value: the
        // login the device was sent must no longer open the server.
        return shelltest::CurlFtpFetch(LastSet(QStringLiteral("4.3.3.3.0")), LastSet(QStringLiteral("4.3.3.4.0")),
                                       ftpPort, file);
    }

    // The picture of the page, named after the build it was made for.
    void Grab(const QString &name)
    {
        const QString path = QDir(OutputFolder()).filePath(trvtest::BuildName() + QLatin1Char('_') + name);
        EXPECT_TRUE(host.grab().save(path)) << path.toStdString();
    }

    // Declared first and therefore destroyed last, because the server has its home folder in here
    // and the tests keep their files here.
    QTemporaryDir files;
    quint16 ftpPort = 0;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    CFTPServer server;
    QMainWindow host;
    // Declared after the host, so that even without TearDown the page would be destroyed before
    // the window that is its parent. The other order would delete the page twice.
    std::unique_ptr<CPluginPage> page;
    QStringList statusTexts;
    // Takes the user's place at message boxes and file dialogs. It collects the texts and the
    // offered filters and answers a file dialog with the path in chosen; an empty path counts as a
    // cancelled dialog.
    Answers answers;
    bool disabledWhileRunning = false;
    QString waitText;
};

// ---------------------------------------------------------------------------
// Firmware and SSL

TEST_F(TransferPageTest, AFirmwareUploadThroughTheLentServerChangesTheVersionAfterTheReboot)
{
    auto *firmware = Make<CFirmwarePage>();
    ASSERT_TRUE(firmware->Refresh());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !firmware->IsBusy(); }, 10000));
    EXPECT_EQ(firmware->FieldAs<QLabel>("firmwareVersion")->text(), QStringLiteral("v3.20r0010"));
    EXPECT_TRUE(firmware->Field("firmwareBrowse")->isVisibleTo(firmware));

    // The simulated device takes its new version from the first line of the image. The second
    // image in the same folder carries another version, so sending the wrong file would show in
    // the version read at the end.
    const QString image = File(QStringLiteral("images/trv-400.tfp"), "v4.00r0001\n" + QByteArray(64 * 1024, '\x5a'));
    File(QStringLiteral("images/other.tfp"), "v9.99r9999\n");
    answers.chosen = image;
    firmware->FieldAs<QPushButton>("firmwareBrowse")->click();
    EXPECT_EQ(firmware->FieldAs<QLineEdit>("firmwarePath")->text(), image);
    // The dialog offers the firmware's extensions first.
    EXPECT_EQ(answers.filters.value(0), QStringLiteral("Firmware files (*.tfp *.had)"));
    // From here on the record holds only what the upload writes, which lets an empty LastSet prove
    // that an object was left alone.
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>("firmwareUpload")));
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_EQ(waitText, trvtest::ConnectingWaitText());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Server connected, upgrade firmware.")));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Upgrade firmware success.")));
    // The device was given an address it reaches, a one-shot login and the bare name.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.1.0")), QStringLiteral("10.77.0.1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("trv-400.tfp"));
    EXPECT_NE(LastSet(QStringLiteral("4.3.3.3.0")), QLatin1String(kStandingUser));
    // This object is 2 in the tests where the device fetches a file and 3 where it stores one. The
    // next one tells the kinds of file apart: 1 for firmware, 2 for a configuration update, 3 for
    // a configuration download, 7 for a certificate and 8 for a key.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("1"));
    // Writing 1 here restarts the device. The firmware upload and the configuration update do so,
    // while certificates, keys, downloads and failed transfers must leave the object unwritten.
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.2.0")), QString()) << "never the factory default";
    // The paths are emptied; the login and its folder are gone.
    EXPECT_TRUE(firmware->FieldAs<QLineEdit>("firmwarePath")->text().isEmpty());
    EXPECT_TRUE(StagingLeft().isEmpty());
    // Tries the very login the device was sent while the server is still running, so a failure
    // means that the login is gone and not the server.
    EXPECT_NE(DeviceLogin(QStringLiteral("trv-400.tfp")), 0);
    QString user, password;
    server.GetCurrentUser(user, password);
    EXPECT_EQ(user, QLatin1String(kStandingUser));
    // The device runs the new firmware once it is back, and the page reads
    // and shows it by itself.
    EXPECT_TRUE(awtest::PumpUntil([&] { return DeviceValue(Trv("4.3.1.0")) == QLatin1String("v4.00r0001"); }, 10000));
    // The device is polled first and the page second, since the page can show the new version only
    // after its own reboot wait and another read. That is why its limit is the longer one.
    EXPECT_TRUE(awtest::PumpUntil(
        [&] { return firmware->FieldAs<QLabel>("firmwareVersion")->text() == QLatin1String("v4.00r0001"); }, 15000))
        << firmware->FieldAs<QLabel>("firmwareVersion")->text().toStdString();
    EXPECT_TRUE(awtest::PumpUntil([&] { return !firmware->IsBusy(); }, 5000));
    Grab(QStringLiteral("page_firmware.png"));
}

// Single-shot timers waiting with the event dispatcher: QTimer::singleShot
// with a time leaves one there until it fires, whatever became of its
// receiver, and with it the plug-in's code it calls.
int SingleShotsWaiting()
{
    int count = 0;
    // The class of these timers is private to Qt, so they can be recognised only by the class name
    // in their meta-object. They are direct children of the dispatcher, which makes a search of
    // deeper levels unnecessary.
    for (const QObject *child : QAbstractEventDispatcher::instance()->children())
        count += child->inherits("QSingleShotTimer") ? 1 : 0;
    return count;
}

// After the reboot wait the version is asked for again while the device
// stays silent. The retry is the page's own: while it is due nothing of the
// page waits with the event dispatcher, and a page closed then leaves
// nothing behind there (the plug-in may be unloaded at once).
TEST_F(TransferPageTest, AVersionRetryDueWhenThePageGoesLeavesNothingBehind)
{
    auto *firmware = Make<CFirmwarePage>();
    ASSERT_TRUE(firmware->Refresh());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !firmware->IsBusy(); }, 10000));
    // Taken once the first read has ended and used as the base for comparison, as other code in
    // the process may have timers of its own waiting there.
    const int waitingBefore = SingleShotsWaiting();
    // Keeps the device silent after its restart, so that the page's read of the version gets no
    // answer and a retry becomes due.
    ASSERT_TRUE(Knob("stay-down"));
    firmware->FieldAs<QLineEdit>("firmwarePath")
        ->setText(File(QStringLiteral("trv-400.tfp"), "v4.00r0001\n" + QByteArray(1024, '\x5a')));
    // The simulator counts the requests it leaves unanswered. A rise above this value, together
    // with an idle page, shows that the first read has been tried and given up.
    const quint64 silentBefore = sim->Counters().value(QStringLiteral("snmp-silent"));
    ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>("firmwareUpload")));
    // The first read after the wait went unanswered: a retry is due.
    ASSERT_TRUE(awtest::PumpUntil(
        [&] { return sim->Counters().value(QStringLiteral("snmp-silent")) > silentBefore && !firmware->IsBusy(); },
        15000));
    EXPECT_EQ(firmware->FieldAs<QLabel>("firmwareVersion")->text(), QStringLiteral("v3.20r0010"));
    // Checked once while the retry is due and once after the page is gone. The first shows that
    // the retry does not wait with the dispatcher, the second that closing the page puts nothing
    // there either.
    EXPECT_EQ(SingleShotsWaiting(), waitingBefore);
    page.reset();
    EXPECT_EQ(SingleShotsWaiting(), waitingBefore);
}

TEST_F(TransferPageTest, ACertificateThenAKey)
{
    auto *firmware = Make<CFirmwarePage>();
    ASSERT_TRUE(firmware->Refresh());
    // The two uploads take turns. The key button opens only once a certificate has gone through,
    // and a successful key upload brings back the first state, so a key cannot be sent without its
    // certificate before it.
    EXPECT_TRUE(firmware->Field("certificateUpload")->isEnabled());
    EXPECT_FALSE(firmware->Field("keyUpload")->isEnabled());
    const QByteArray certificate("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    firmware->FieldAs<QLineEdit>("certificatePath")->setText(File(QStringLiteral("ap.pem"), certificate));
    ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>("certificateUpload")));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Update SSL certificate success.Please update key now!")});
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("7"));
    EXPECT_EQ(Files(QStringLiteral("certificate")), QString::fromLatin1(Sha256(certificate)));
    EXPECT_FALSE(firmware->Field("certificateUpload")->isEnabled());
    EXPECT_TRUE(firmware->Field("keyUpload")->isEnabled());

    const QByteArray key("\x30\x82\x01\x0a\x02\x82\x01\x01", 8);
    firmware->FieldAs<QLineEdit>("keyPath")->setText(File(QStringLiteral("ap-key.der"), key));
    ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>("keyUpload")));
    // The texts were not cleared between the uploads, so index 0 is still the certificate's
    // message and index 1 is the key's.
    EXPECT_EQ(answers.texts.value(1), QStringLiteral("Update SSL key success. You use new SSL Certificate now!"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("8"));
    EXPECT_EQ(Files(QStringLiteral("key")), QString::fromLatin1(Sha256(key)));
    EXPECT_TRUE(firmware->Field("certificateUpload")->isEnabled());
    EXPECT_FALSE(firmware->Field("keyUpload")->isEnabled());
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Update SSL key success!")));
    // The record was not cleared between the uploads either, so this holds for the certificate and
    // the key together.
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QString()) << "only a firmware image reboots the device";
}

// The refusal of a name without the firmware's extensions says which it needs.
constexpr char kFirmwareFormatError[] =
    "File format error! Please try again!\nThe file name must contain \".tfp\" or \".had\".";

// Refused before anything is sent: each gives its text, nothing is left
// behind and the window stays usable.
TEST_F(TransferPageTest, FilesThatAreRefusedBeforeTheDeviceIsAsked)
{
    QDir(files.path()).mkpath(QStringLiteral("folder.tfp"));
    QDir(files.path()).mkpath(QStringLiteral("dir.tfp"));
    struct Case
    {
        const char *what;
        QString path;
        const char *message;   // the whole text, or its start when it ends in "*"
    };
    // The first case fails for want of a path and the next two on the name: the extension must be
    // in lower case and in the file's own name, so dir.tfp/image.bin does not count. The last
    // three have a fitting name and fail only when the file itself is looked at. The files are
    // created as the array is built, before the first click.
    const Case cases[] = {
        {"an empty path", QString(), "Empty file is not accepted"},
        {"upper-case extension", File(QStringLiteral("IMAGE.TFP"), "v4\n"), kFirmwareFormatError},
        {"only the folder is named so", File(QStringLiteral("dir.tfp/image.bin"), "v4\n"), kFirmwareFormatError},
        {"an empty file", File(QStringLiteral("empty.tfp"), QByteArray()), "The file cannot be sent: *"},
        {"a missing file", files.filePath(QStringLiteral("missing.tfp")), "The file cannot be sent: *"},
        {"a folder", files.filePath(QStringLiteral("folder.tfp")), "The file cannot be sent: *"},
    };
    auto *firmware = Make<CFirmwarePage>();
    sim->ClearSets(QLatin1String(kDevice));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answers.texts.clear();
        firmware->FieldAs<QLineEdit>("firmwarePath")->setText(c.path);
        firmware->FieldAs<QPushButton>("firmwareUpload")->click();
        // No events are pumped after the click, so the refusal has to come from the click itself
        // and not from a transfer that started and then failed.
        EXPECT_FALSE(firmware->Transferring());
        ASSERT_EQ(answers.texts.size(), 1);
        // With the star cut off, "The file cannot be sent: *" becomes a prefix. The reason after
        // it is left open, as it differs between an empty file, a missing one and a folder.
        const QString expected = QLatin1String(c.message);
        if (expected.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(answers.texts[0].startsWith(expected.chopped(1))) << answers.texts[0].toStdString();
        else
            EXPECT_EQ(answers.texts[0], expected);
        EXPECT_TRUE(host.isEnabled());
        EXPECT_TRUE(StagingLeft().isEmpty());
    }
    // A ".tfp" followed by another extension is a firmware name all the same.
    EXPECT_TRUE(CFirmwarePage::AcceptsName(CFirmwarePage::Firmware, QStringLiteral("/x/trv.tfp.bak")));
    EXPECT_TRUE(CFirmwarePage::AcceptsName(CFirmwarePage::Key, QStringLiteral("k.pem")));
    EXPECT_TRUE(CFirmwarePage::AcceptsName(CFirmwarePage::Certificate, QStringLiteral("c.der")));
    EXPECT_FALSE(CFirmwarePage::AcceptsName(CFirmwarePage::Certificate, QStringLiteral("c.tfp")));
    // A certificate or key named wrongly is told its own extensions, and its
    // dialog offers them first.
    firmware->FieldAs<QLineEdit>("certificatePath")->setText(File(QStringLiteral("ap.crt"), "-----BEGIN"));
    answers.texts.clear();
    firmware->FieldAs<QPushButton>("certificateUpload")->click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral(
                                 "File format error! Please try again!\nThe file name must contain \".der\" or \".pem\".")});
    // An empty path makes the dialog count as cancelled, so only the filters it offered are left
    // to look at.
    answers.chosen.clear();
    firmware->FieldAs<QPushButton>("certificateBrowse")->click();
    EXPECT_EQ(answers.filters,
              (QStringList{QStringLiteral("Certificate files (*.der *.pem)"), QStringLiteral("All files (*)")}));
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(QLatin1Char('|')).toStdString();
}

TEST_F(TransferPageTest, WithoutAnyFtpServerNothingIsSent)
{
    // The server is withdrawn before the page is made, so the page is built without one and its
    // Browse buttons can be checked for that state. The default settings name no remote server to
    // fall back on.
    CPluginSettings::Module().SetFtpServer(nullptr);
    auto *firmware = Make<CFirmwarePage>();
    for (const char *browse : {"firmwareBrowse", "certificateBrowse", "keyBrowse"})
        EXPECT_EQ(firmware->Field(browse)->isVisibleTo(firmware), trvtest::BrowsesWithoutLentServer()) << browse;
    firmware->FieldAs<QLineEdit>("firmwarePath")->setText(File(QStringLiteral("a.tfp"), "v4\n"));
    sim->ClearSets(QLatin1String(kDevice));
    firmware->FieldAs<QPushButton>("firmwareUpload")->click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Ftp setting error!")});
    EXPECT_TRUE(SetLines().isEmpty());
}

TEST_F(TransferPageTest, AFirmwareUploadThroughARemoteServer)
{
    // The remote peer is started on the same port, the one the simulated device's FTP client uses,
    // so the local server has to let go of it first.
    server.Stop();
    CPluginSettings::Module().SetFtpServer(nullptr);
    const QString root = QDir(files.path()).filePath(QStringLiteral("remote"));
    // A file chosen on this computer where the pages browse without the
    // host's server, else the path the user types for the remote server.
    const QString chosen = trvtest::BrowsesWithoutLentServer()
                               ? File(QStringLiteral("local/fw/trv-410.tfp"), "v0.00r0000\nlocal copy\n")
                               : QStringLiteral("fw/trv-410.tfp");
    // The name the device is to be told for the chosen path. The image is placed under that name
    // below the remote root, so the device finds it only if the page sends exactly this name.
    const QString told = trvtest::RemoteNameFor(chosen);
    const QString served = QDir(root).filePath(told);
    QDir().mkpath(QFileInfo(served).path());
    QFile image(served);
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    // A local copy, where there is one, says v0.00r0000 and the served image v4.10r0003. The
    // version read at the end therefore tells which of the two the device received.
    image.write("v4.10r0003\nremote image\n");
    image.close();
    shelltest::RemoteFtpPeer remote(root, QStringLiteral("remote"), QStringLiteral("remote-pw"));
    remote.SetPort(ftpPort);
    ASSERT_TRUE(remote.Start()) << remote.LastError().toStdString();
    FtpSettings ftp;
    ftp.method = 1;
    ftp.remote = true;
    ftp.userName = QStringLiteral("remote");
    ftp.password = QStringLiteral("remote-pw");
    ftp.remoteAddress = remote.Address();
    CPluginSettings::Module().SetFtp(ftp);

    auto *firmware = Make<CFirmwarePage>();
    if (trvtest::BrowsesWithoutLentServer()) {
        answers.chosen = chosen;
        firmware->FieldAs<QPushButton>("firmwareBrowse")->click();
        EXPECT_EQ(firmware->FieldAs<QLineEdit>("firmwarePath")->text(), chosen);
    } else {
        firmware->FieldAs<QLineEdit>("firmwarePath")->setText(chosen);
    }
    ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>("firmwareUpload")));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(waitText, trvtest::ConnectingWaitText());
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), told);
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.3.0")), QStringLiteral("remote"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.1.0")), remote.Address());
    // The device ran what the remote server holds under that name.
    EXPECT_TRUE(awtest::PumpUntil([&] { return DeviceValue(Trv("4.3.1.0")) == QLatin1String("v4.10r0003"); }, 10000));
    remote.Stop();
    EXPECT_TRUE(remote.Output().contains(QStringLiteral("RETR ") + served)) << remote.Output().toStdString();
    CPluginSettings::Module().SetFtp(FtpSettings());
}

// What the device refuses: its FTP login, a file that is not there, a file
// that is not a certificate. Each gives its texts, and the login and the
// staging folder go all the same.
TEST_F(TransferPageTest, TheDevicesRefusalsEndTheTransferCleanly)
{
    struct Case
    {
        const char *knob;
        const char *field;
        QString file;
        QString status;
        QString message;
    };
    // In the first two cases the device does not get the file from the server, which gives the
    // connection texts. In the third it fetches the file and then rejects the content, which gives
    // the upgrade texts; it needs no knob, since the plain text itself is the reason.
    const Case cases[] = {
        {"refuse-login", "firmwarePath", QStringLiteral("a.tfp"),
         QStringLiteral("Connect Server Fail! Please check FTP server and file name."),
         QStringLiteral("Write file fail!Please try again!")},
        {"missing-file", "certificatePath", QStringLiteral("b.pem"),
         QStringLiteral("Connect Server Fail! Please check FTP server and file name."),
         QStringLiteral("Write file fail!Please try again!")},
        {nullptr, "certificatePath", QStringLiteral("not-a-certificate.pem"), QStringLiteral("Upgrade file fail."),
         QStringLiteral("Upgrade file fail!Please try again!")},
    };
    auto *firmware = Make<CFirmwarePage>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.knob) {
            ASSERT_TRUE(Knob(c.knob));
        }
        answers.texts.clear();
        statusTexts.clear();
        firmware->FieldAs<QLineEdit>(c.field)->setText(File(c.file, "plain text, no image\n"));
        // Comparing c.field with the literal directly would compare two pointers. Wrapping it in a
        // QByteArray compares the characters.
        const char *button = QByteArray(c.field) == "firmwarePath" ? "firmwareUpload" : "certificateUpload";
        ASSERT_TRUE(RunTransfer(firmware, firmware->FieldAs<QPushButton>(button)));
        EXPECT_TRUE(answers.texts.contains(c.message)) << answers.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(statusTexts.contains(c.status)) << statusTexts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(StagingLeft().isEmpty());
        EXPECT_NE(DeviceLogin(c.file), 0);
        // The record is not cleared between the cases, so this covers the present case and those
        // before it.
        EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QString()) << "no reboot after a failure";
        if (c.knob) {
            // A knob left on would make the next case fail for the reason of this one.
            ASSERT_TRUE(Knob(c.knob, false));
        }
    }
    EXPECT_EQ(DeviceValue(Trv("4.3.1.0")), QStringLiteral("v3.20r0010"));
}

// ---------------------------------------------------------------------------
// Configuration file

TEST_F(TransferPageTest, AConfigurationIsSavedToAFolderAndLoadedBack)
{
    auto *config = Make<CConfigFilePage>();
    const QString folder = QDir(files.path()).filePath(QStringLiteral("saved"));
    QDir().mkpath(folder);
    answers.chosen = QDir(folder).filePath(QStringLiteral("office-ap"));
    sim->ClearSets(QLatin1String(kDevice));
    ASSERT_TRUE(RunTransfer(config, config->FieldAs<QPushButton>("downloadOk")));
    EXPECT_EQ(answers.filters, (QStringList{QStringLiteral("(*.DCF) (*.dcf)"), QStringLiteral("(*.*) (*)")}));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Save Configuration file Success.")));
    // ".dcf" appended; the file byte for byte what the device put.
    const QString saved = answers.chosen + QStringLiteral(".dcf");
    const QByteArray content = ReadFile(saved);
    ASSERT_FALSE(content.isEmpty());
    // The digest on the right is the one the simulator keeps of the file it stored, so equal
    // digests mean that nothing was changed on the way through the server to the chosen path.
    EXPECT_EQ(QString::fromLatin1(Sha256(content)), Files(QStringLiteral("saved")));
    // Hidden files are listed as well, so that a temporary file left beside the saved one would be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("office-ap.dcf")});
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("3"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("3"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QString()) << "a download never restarts the device";
    EXPECT_TRUE(StagingLeft().isEmpty());

    sim->ClearSets(QLatin1String(kDevice));
    config->FieldAs<QLineEdit>("updatePath")->setText(saved);
    ASSERT_TRUE(RunTransfer(config, config->FieldAs<QPushButton>("updateOk")));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Upgrade configuration file success.")));
    // The file just saved is sent back, so the device must end up with the digest of the content
    // it delivered before.
    EXPECT_EQ(Files(QStringLiteral("config")), QString::fromLatin1(Sha256(content)));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.8.0")), QStringLiteral("2"));
    EXPECT_EQ(LastSet(QStringLiteral("4.2.1.0")), QStringLiteral("1"));
    EXPECT_TRUE(config->FieldAs<QLineEdit>("updatePath")->text().isEmpty());
    Grab(QStringLiteral("page_configuration_file.png"));
}

TEST_F(TransferPageTest, AFailedDownloadLeavesNothingAtTheChosenPath)
{
    auto *config = Make<CConfigFilePage>();
    ASSERT_TRUE(Knob("refuse-login"));
    // The name already has an extension that is accepted for a download, so nothing is appended
    // and the check for the file below looks at the path that would have been written.
    answers.chosen = files.filePath(QStringLiteral("never.DCF"));
    ASSERT_TRUE(RunTransfer(config, config->FieldAs<QPushButton>("downloadOk")));
    EXPECT_TRUE(answers.texts.contains(QStringLiteral("Save file fail!Please try again!")));
    EXPECT_FALSE(QFile::exists(answers.chosen));
    EXPECT_TRUE(StagingLeft().isEmpty());
    // Cancelled: nothing at all.
    answers.chosen.clear();
    // Drops the writes of the failed download; otherwise the cancelled one could not be shown to
    // have sent nothing.
    sim->ClearSets(QLatin1String(kDevice));
    config->FieldAs<QPushButton>("downloadOk")->click();
    EXPECT_FALSE(config->Transferring());
    EXPECT_TRUE(SetLines().isEmpty());
    // An update refuses any name without ".dcf".
    answers.texts.clear();
    // The update accepts the extension in lower case only, although a download may be saved as
    // .DCF.
    config->FieldAs<QLineEdit>("updatePath")->setText(File(QStringLiteral("saved.DCF"), "x=1\n"));
    config->FieldAs<QPushButton>("updateOk")->click();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("File format error! Please try again!")});
}

TEST(ConfigFileNames, ADownloadNameGetsItsExtension)
{
    // The extension is appended unless the file name already contains it, and it need not stand at
    // the end: ap.dcf.old stays as it is. Folders do not count, so /d.dcf/ap still becomes
    // /d.dcf/ap.dcf.
    const std::pair<const char *, const char *> cases[] = {
        {"/d/ap", "/d/ap.dcf"},
        {"/d/ap.DCF", "/d/ap.DCF"},
        {"/d/ap.dcf.old", "/d/ap.dcf.old"},
        {"/d.dcf/ap", "/d.dcf/ap.dcf"},
    };
    for (const auto &[chosen, saved] : cases)
        EXPECT_EQ(CConfigFilePage::DownloadPath(QLatin1String(chosen)), QLatin1String(saved)) << chosen;
}

// ---------------------------------------------------------------------------
// Log

class LogPageTest : public TransferPageTest
{
protected:
    CLogViewPage *View()
    {
        auto *log = Make<CLogPage>();
        return log->ViewPage();
    }
    QList<QStringList> Rows(CLogViewPage *view)
    {
        QList<QStringList> rows;
        auto *list = view->findChild<QTreeWidget *>(QStringLiteral("logList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            rows << QStringList{item->text(0), item->text(1), item->text(2)};
        }
        return rows;
    }
    // The line contains spaces and tabs, so it is quoted to reach the simulator as a single
    // argument of the command.
    bool LogLine(const QString &line)
    {
        return sim->Command(QStringLiteral("files %1 log-line %2").arg(QLatin1String(kDevice), apsim::QuoteWord(line)));
    }
    // The texts are cleared first, or a "Get OK." of an earlier request would end the wait at
    // once. The result is returned as well as checked, so that a caller can stop its test with
    // ASSERT_TRUE before it looks at the rows.
    bool Request(CLogViewPage *view, const QString &status)
    {
        statusTexts.clear();
        view->RequestLog();
        const bool seen = awtest::PumpUntil([&] { return statusTexts.contains(status); }, 20000);
        EXPECT_TRUE(seen) << statusTexts.join(QLatin1Char('|')).toStdString();
        return seen;
    }
};

TEST_F(LogPageTest, TheDevicesLogIsListedByTimeTypeAndMessage)
{
    ASSERT_TRUE(LogLine(QStringLiteral("Mar 14 15:09:26   \t[SYSTEM] System start")));
    ASSERT_TRUE(LogLine(QStringLiteral("Mar 14 15:10:02\t[WIRELESS]Station 02:4e:56:00:00:09 joined [g]")));
    ASSERT_TRUE(LogLine(QStringLiteral("no tab [NOTICE]here")));
    auto *view = View();
    ASSERT_TRUE(Request(view, QStringLiteral("Get OK."))) << statusTexts.join(QLatin1Char('|')).toStdString();
    // The blanks before the tab are dropped from the time, while the blank after the first bracket
    // pair stays in the message. The later [g] is ordinary text. In the third line nothing is
    // taken as the time, and the words before the bracket appear in no column.
    const QList<QStringList> expected = {
        {QStringLiteral("Mar 14 15:09:26"), QStringLiteral("SYSTEM"), QStringLiteral(" System start")},
        {QStringLiteral("Mar 14 15:10:02"), QStringLiteral("WIRELESS"),
         QStringLiteral("Station 02:4e:56:00:00:09 joined [g]")},
        {QString(), QStringLiteral("NOTICE"), QStringLiteral("here")},
    };
    EXPECT_EQ(Rows(view), expected);
    EXPECT_EQ(LastSet(QStringLiteral("5.4.5.0")), QStringLiteral("LogFile.RD"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.4.0")), QStringLiteral("10.77.0.1"));
    EXPECT_TRUE(StagingLeft().isEmpty());
    Grab(QStringLiteral("page_log_view.png"));

    // A device that answers but never sends: the failure, and no old rows.
    ASSERT_TRUE(Knob("silent-tftp"));
    ASSERT_TRUE(Request(view, QStringLiteral("Get file fail!")));
    EXPECT_TRUE(Rows(view).isEmpty());
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK.")));
    EXPECT_TRUE(StagingLeft().isEmpty());
}

TEST_F(LogPageTest, ClearEmptiesTheDevicesLog)
{
    auto *view = View();
    ASSERT_TRUE(Request(view, QStringLiteral("Get OK.")));
    // Without rows at this point, the empty list after the click would prove nothing.
    ASSERT_FALSE(Rows(view).isEmpty());
    view->findChild<QPushButton *>(QStringLiteral("logClear"))->click();
    ASSERT_TRUE(awtest::PumpUntil([&] { return Rows(view).isEmpty(); }, 10000));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.10.0")), QStringLiteral("1"));
    // The list could have been emptied on the page alone. A second request shows that the device's
    // own log is empty too.
    ASSERT_TRUE(Request(view, QStringLiteral("Get OK.")));
    EXPECT_TRUE(Rows(view).isEmpty());
}

TEST_F(LogPageTest, ADeviceThatRefusesTheRequestGetsNoListener)
{
    auto *view = View();
    // Takes the object that starts the sending away from the device, so that the page's write to
    // it is refused.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv("5.4.6")}));
    ASSERT_TRUE(Request(view, QStringLiteral("Get file fail!")));
    EXPECT_TRUE(Rows(view).isEmpty());
    // Port 69 is free again: nothing listens outside a request.
    QUdpSocket probe;
    // A second socket cannot normally bind a port that another one holds, so this succeeds only if
    // the page has closed its listener or never opened one.
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 69));
}

TEST_F(LogPageTest, APortThatCannotBeBoundIsSaidAndNothingIsAsked)
{
    QUdpSocket holder;
    // Occupies the port so that the page's own bind fails. The socket lives until the end of the
    // test and so covers the whole request.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 69));
    auto *view = View();
    sim->ClearSets(QLatin1String(kDevice));
    statusTexts.clear();
    view->RequestLog();
    // The text is expected as soon as RequestLog returns, without pumping events: the bind is
    // tried before the device is asked for anything.
    ASSERT_FALSE(statusTexts.isEmpty());
    EXPECT_TRUE(statusTexts.last().contains(QStringLiteral("UDP port 69"))) << statusTexts.last().toStdString();
    EXPECT_FALSE(view->IsBusy()) << "nothing under way";
    // Gives a write that was queued despite the failure the chance to go out, so that the check
    // after it means something.
    awtest::DrainEvents();
    EXPECT_EQ(LastSet(QStringLiteral("5.4.6.0")), QString());
    EXPECT_TRUE(StagingLeft().isEmpty());
}

TEST(LogLines, TheLinesRules)
{
    struct Case
    {
        const char *line;
        const char *time;
        const char *type;
        const char *message;
    };
    // What stands before the tab is the time, with blanks trimmed. After it the first bracket pair
    // is the type and the rest the message, untrimmed: " x [A] b ]c" gives A and " b ]c", and the
    // x is lost. Without a closing bracket all that follows the opening one is the type; without
    // brackets the text is all message.
    const Case cases[] = {
        {"  Jan 1 00:00:01  \t[SYS]boot", "Jan 1 00:00:01", "SYS", "boot"},
        {"t\t x [A] b ]c", "t", "A", " b ]c"},
        {"no tab at all", "", "", "no tab at all"},
        {"t\tno brackets", "t", "", "no brackets"},
        {"t\t[open only", "t", "open only", ""},
        {"t\t[]", "t", "", ""},
    };
    for (const Case &c : cases) {
        const LogLine parsed = CLogViewPage::ParseLine(QLatin1String(c.line));
        EXPECT_EQ(parsed.time, QLatin1String(c.time)) << c.line;
        EXPECT_EQ(parsed.type, QLatin1String(c.type)) << c.line;
        EXPECT_EQ(parsed.message, QLatin1String(c.message)) << c.line;
    }
}

TEST(LogSettingsChecks, EmailAddresses)
{
    // Up to the second dot of the domain, no piece between separators may be empty: first..last,
    // ex--ample and @.com fail, as do names that begin with a hyphen or end in a dot. The domain
    // needs a dot, so admin@localhost fails, and blanks and letters outside ASCII are refused.
    const std::pair<const char *, bool> cases[] = {
        {"admin@example.com", true},
        {"first.last@mail.example.org", true},
        {"a_b-c@x-y.io", true},
        {"admin@example.com.*", true},     // after the second dot nothing is examined
        {"admin@host.", true},             // an empty last piece passes
        {"adminexample.com", false},
        {"@example.com", false},
        {"first..last@example.com", false},
        {"-admin@example.com", false},
        {"admin@localhost", false},
        {"admin@.com", false},
        {"ad min@example.com", false},
        {"admin@exa mple.com", false},
        {"admin@ex--ample.com", false},
        {"admin@example.c-", false},
        {"admin.@example.com", false},
        {"admïn@example.com", false},
    };
    // One address holds a letter outside ASCII. Read as Latin-1, its two UTF-8 bytes would become
    // two other characters, and a different address would be tested.
    for (const auto &[address, valid] : cases)
        EXPECT_EQ(CLogSettingsPage::IsValidEmailAddress(QString::fromUtf8(address)), valid) << address;
}

class LogSettingsTest : public LogPageTest
{
protected:
    // Waits until the page is idle after switching to the settings, so that values still on their
    // way from the device cannot replace what a test enters next.
    CLogSettingsPage *Settings()
    {
        auto *log = Make<CLogPage>();
        log->findChild<QRadioButton *>(QStringLiteral("logSettingsRadio"))->click();
        EXPECT_TRUE(awtest::PumpUntil([log] { return !log->SettingsPage()->IsBusy(); }, 10000));
        return log->SettingsPage();
    }
    void Apply(CLogSettingsPage *settings)
    {
        statusTexts.clear();
        settings->FieldAs<QPushButton>("logApply")->click();
    }
};

// Refused before anything is written: the text, and the field to correct.
TEST_F(LogSettingsTest, ApplyChecksTheFieldsInOrder)
{
    struct Case
    {
        const char *server;
        const char *smtpServer;
        const char *sender;
        const char *recipient;
        const char *message;
        // Where the build does not check the form, these addresses would pass and Apply would
        // start writing. The loop has to skip such cases, or the final check for an empty record
        // would fail.
        bool formCheck = false;   // only where the build checks the addresses' form
    };
    // Each row is valid up to the field it is meant to fail on, which shows the order: log server,
    // SMTP server, sender, recipient, and then the form of both addresses. A blank log server is
    // allowed, so the second row is refused for its missing SMTP server and not for the first
    // field.
    const Case cases[] = {
        {"300.1.1.1", "", "", "", "Please input valid IP Address."},
        {"", "", "", "", "Please input valid IP Address."},
        {"", "10.77.0.9", "", "x@y.z", "You must input SMTP Sender!"},
        {"", "10.77.0.9", "ap@office.example", "", "You must input SMTP Recipient!"},
        {"", "10.77.0.9", "ap@@office", "x@y.z", "Wrong SMTP Sender format!", true},
        {"", "10.77.0.9", "ap@office.example", "x..y@z.org", "Wrong SMTP Recipient format!", true},
    };
    auto *settings = Settings();
    settings->FieldAs<QCheckBox>("smtpEnable")->setChecked(true);
    sim->ClearSets(QLatin1String(kDevice));
    for (const Case &c : cases) {
        if (c.formCheck && !ThisModelIdentity().logMailFormChecked)
            continue;
        SCOPED_TRACE(c.message);
        settings->FieldAs<CNotifyIPAddressCtrl>("logServer")->SetAddress(QLatin1String(c.server));
        settings->FieldAs<CNotifyIPAddressCtrl>("smtpServer")->SetAddress(QLatin1String(c.smtpServer));
        settings->FieldAs<QLineEdit>("smtpSender")->setText(QLatin1String(c.sender));
        settings->FieldAs<QLineEdit>("smtpRecipient")->setText(QLatin1String(c.recipient));
        answers.texts.clear();
        Apply(settings);
        EXPECT_EQ(answers.texts, QStringList{QLatin1String(c.message)});
    }
    ASSERT_TRUE(awtest::PumpUntil([&] { return !settings->IsBusy(); }, 10000));   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(QLatin1Char('|')).toStdString();
}

TEST_F(LogSettingsTest, ABlankServerTurnsRemoteLoggingOffAndSmtpOffWritesOnlyItsState)
{
    auto *settings = Settings();
    settings->FieldAs<CNotifyIPAddressCtrl>("logServer")->ClearAddress();
    settings->FieldAs<QCheckBox>("notice")->setChecked(true);
    settings->FieldAs<QCheckBox>("smtpEnable")->setChecked(false);
    sim->ClearSets(QLatin1String(kDevice));
    Apply(settings);
    ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Set Success.")); }, 10000))
        << statusTexts.join(QLatin1Char('|')).toStdString();
    // A blank server field is written as two values, the state 0 and the address 0.0.0.0. With an
    // address filled in, the state is 1, as the next test shows.
    EXPECT_EQ(LastSet(QStringLiteral("5.4.8.0")), QStringLiteral("0"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.9.0")), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.3.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("4.9.1.0")), QStringLiteral("0"));
    for (const char *object : {"4.9.2.0", "4.9.3.0", "4.9.4.0"})
        EXPECT_EQ(LastSet(QLatin1String(object)), QString()) << object;
    // The e-mail settings once, after the log settings.
    const QStringList sets = SetLines();
    EXPECT_EQ(sets.filter(QStringLiteral("4.9.1.0=")).size(), 1);
    EXPECT_LT(sets.indexOf(QStringLiteral("5.4.8.0=0")), sets.indexOf(QStringLiteral("4.9.1.0=0")));
    ASSERT_TRUE(awtest::PumpUntil([&] { return !settings->IsBusy(); }, 10000));
    EXPECT_TRUE(settings->FieldAs<CNotifyIPAddressCtrl>("logServer")->IsBlank());
}

TEST_F(LogSettingsTest, AnEnabledSmtpWritesItsServerAndAddresses)
{
    auto *settings = Settings();
    settings->FieldAs<CNotifyIPAddressCtrl>("logServer")->SetAddress(QStringLiteral("10.77.0.20"));
    settings->FieldAs<QCheckBox>("smtpEnable")->setChecked(true);
    settings->FieldAs<CNotifyIPAddressCtrl>("smtpServer")->SetAddress(QStringLiteral("10.77.0.25"));
    settings->FieldAs<QLineEdit>("smtpSender")->setText(QStringLiteral("ap@office.example"));
    settings->FieldAs<QLineEdit>("smtpRecipient")->setText(QStringLiteral("admin@office.example"));
    Apply(settings);
    ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Set Success.")); }, 10000));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.8.0")), QStringLiteral("1"));
    EXPECT_EQ(LastSet(QStringLiteral("5.4.9.0")), QStringLiteral("10.77.0.20"));
    EXPECT_EQ(LastSet(QStringLiteral("4.9.2.0")), QStringLiteral("10.77.0.25"));
    EXPECT_EQ(LastSet(QStringLiteral("4.9.3.0")), QStringLiteral("ap@office.example"));
    EXPECT_EQ(LastSet(QStringLiteral("4.9.4.0")), QStringLiteral("admin@office.example"));
    Grab(QStringLiteral("page_log_settings.png"));

    // The device refuses the log settings: "Set Error." and no e-mail write.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv("5.4.1")}));
    sim->ClearSets(QLatin1String(kDevice));
    Apply(settings);
    ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Set Error.")); }, 10000));
    // Apply clears the status texts first, so the success of the earlier apply cannot show up
    // here.
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Set Success.")));
    ASSERT_TRUE(awtest::PumpUntil([&] { return !settings->IsBusy(); }, 10000));   // the apply has ended
    // SMTP is still enabled and its fields are still filled in, so the e-mail settings would have
    // been written if the apply had gone on after the refusal. The wait above matters because a
    // late write would otherwise be missed.
    EXPECT_EQ(LastSet(QStringLiteral("4.9.1.0")), QString());
}

} // namespace
