// The notice settings dialog writes "fault.ini"; the notice library
// (CNoteCmd), mailing through an SMTP server of the test's own namespace,
// and Python's configparser read back what it wrote.

#include "app/monitoring/notice_settings_dialog.h"

#include "app/core/tests/app_test_support.h"
#include "chimer/note_cmd.h"
#include "chimer/tests/chimer_test_support.h"
#include "common/text_cipher.h"

#include "ui_notice_settings_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compared letter for letter with what the dialog shows when the password is longer than 12
// characters.
const QString kLengthMessage12 = QStringLiteral("Please enter no more than 12 characters.");

// Turns the call that sets up the GUI application into a member, so that a fixture can have it
// done before its other members are built.
struct GuiApp
{
    GuiApp() { apptest::EnsureGuiApp(); }
};

// gtest builds a new object of this class for each test, so the members below are set up and torn
// down around every test body. The tests drive the dialog through its form and then look at the
// file, the library's actions or the recorded messages.
class NoticeSettingsTest : public ::testing::Test
{
protected:
    QString FaultIni() const { return home.FilePath(QStringLiteral("fault.ini")); }

    // A file that is missing or cannot be opened gives the same empty array as an empty one, so a
    // check that some text is absent proves something only together with a check that the file has
    // content. Tests that care whether the file exists ask QFile::exists.
    QByteArray FileBytes() const
    {
        QFile file(FaultIni());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the whole file. The bytes go out as given, since the file is not opened in text
    // mode, and "\r\n" stays "\r\n". A failed ASSERT leaves only this helper; the test itself runs
    // on. The file is closed, and so flushed, on return.
    void WriteFaultIni(const QByteArray &content)
    {
        QFile file(FaultIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Types into a field as the user does (non-ASCII characters too).
    static void Type(QWidget *field, const QString &text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Replaces a line edit's text as the user does (the Apply button follows).
    static void Type(QLineEdit *edit, const QString &text)
    {
        // The first character typed replaces the selection. An empty text therefore sends no event
        // and leaves the old content in place.
        edit->selectAll();
        // The cast picks the overload for any widget; without it this function would call itself
        // without end.
        Type(static_cast<QWidget *>(edit), text);
    }

    // Saves a picture of the dialog as "<name>.png" in the tests' output folder. The dialog is
    // shown first and stays shown afterwards.
    void Grab(CNoticeSettingsDlg &dialog, const QString &name)
    {
        dialog.show();
        ASSERT_TRUE(dialog.grab().save(QDir(apptest::OutputFolder()).filePath(name + QStringLiteral(".png"))));
    }

    // Python's configparser over the file: sections in order, each with its
    // keys and raw values in order.
    QJsonArray ConfigParserView()
    {
        // Interpolation is off so that a "%" in a value stays as it is, and optionxform is
        // replaced because configparser otherwise turns keys into lower case. The result has the
        // form [["Critical", [["PlaySound", "0"], ...]], ...]. A file that cannot be opened is
        // skipped by read() and gives an empty list, while a section or key that occurs twice
        // makes the script fail, which the exit code check reports.
        const QString script = QStringLiteral(
            "import configparser, json, sys\n"
            "parser = configparser.ConfigParser(interpolation=None)\n"
            "parser.optionxform = str\n"
            "parser.read(sys.argv[1], encoding='utf-8')\n"
            "print(json.dumps([[s, [[k, v] for k, v in parser[s].items()]] for s in parser.sections()]))\n");
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3), {QStringLiteral("-c"), script, FaultIni()});
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    }

    // Members are built from top to bottom, so the application is there before the others. Keep it
    // first.
    GuiApp app;
    awtest::TempHome home;
    // Answers modal dialogs in the user's place: message texts are collected in `messages`, and a
    // test may set `onDialog` to act on a dialog and give its result.
    apptest::ModalAnswers answers;
    chimertest::PresenterScope presenter;
};

// The section is one entry of ConfigParserView: its name at index 0, its key and value pairs at
// index 1.
QStringList Keys(const QJsonArray &section)
{
    QStringList keys;
    for (const QJsonValue &pair : section[1].toArray())
        keys << pair.toArray()[0].toString();
    return keys;
}

QString Value(const QJsonArray &section, const QString &key)
{
    for (const QJsonValue &pair : section[1].toArray()) {
        if (pair.toArray()[0].toString() == key)
            return pair.toArray()[1].toString();
    }
    return QStringLiteral("<none>");
}

// The order in which a saved section must list its keys. Keys the dialog does not know come after
// these.
const QStringList kKeyOrder = {QStringLiteral("PlaySound"), QStringLiteral("SoundFile"), QStringLiteral("ShowMessage"),
                               QStringLiteral("SendMail"),  QStringLiteral("ToMail"),    QStringLiteral("FromMail"),
                               QStringLiteral("Subject"),   QStringLiteral("UserName"),  QStringLiteral("Password"),
                               QStringLiteral("SMTPServer"), QStringLiteral("Message")};

// Without "fault.ini": Critical shown, everything off and empty, Apply off;
// Apply writes the one level, keys in order, the password enciphered, the
// file its owner's alone.
TEST_F(NoticeSettingsTest, ApplyWritesTheShownLevelOnly)
{
    CNoticeSettingsDlg dialog(nullptr, 0);
    Ui::CNoticeSettingsDlg &form = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Notice Settings"));
    // An ASSERT, because the rows read next would be null pointers in a shorter list.
    ASSERT_EQ(form.levelList->count(), 4);
    EXPECT_EQ(form.levelList->item(0)->text(), QStringLiteral("Critical"));
    EXPECT_EQ(form.levelList->item(3)->text(), QStringLiteral("Notice"));
    EXPECT_EQ(form.levelList->currentRow(), 0);
    for (QCheckBox *box : {form.playSoundCheck, form.showMessageCheck, form.sendMailCheck})
        EXPECT_FALSE(box->isChecked());
    for (QLineEdit *edit : {form.soundFileEdit, form.toMailEdit, form.fromMailEdit, form.userNameEdit,
                            form.passwordEdit, form.subjectEdit})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(form.smtpServerEdit->IsBlank());
    EXPECT_FALSE(form.applyButton->isEnabled());
    Grab(dialog, QStringLiteral("notice_settings_fresh"));

    // A single change is enough to turn Apply on; applying turns it off again.
    form.showMessageCheck->click();
    EXPECT_TRUE(form.applyButton->isEnabled());
    Type(form.toMailEdit, QStringLiteral("ops@example.com"));
    Type(form.userNameEdit, QStringLiteral("mailer"));
    Type(form.passwordEdit, QStringLiteral("s3cret pass"));
    form.smtpServerEdit->SetAddress(QStringLiteral("127.0.0.1"));
    form.applyButton->click();
    EXPECT_FALSE(form.applyButton->isEnabled());
    EXPECT_TRUE(dialog.isVisible());  // Apply keeps the dialog open

    const QJsonArray sections = ConfigParserView();
    // Four levels are listed but one section is expected: the levels not shown must not be
    // written, not even with empty values.
    ASSERT_EQ(sections.size(), 1);
    const QJsonArray critical = sections[0].toArray();
    EXPECT_EQ(critical[0].toString(), QStringLiteral("Critical"));
    EXPECT_EQ(Keys(critical), kKeyOrder);
    EXPECT_EQ(Value(critical, QStringLiteral("PlaySound")), QStringLiteral("0"));
    EXPECT_EQ(Value(critical, QStringLiteral("ShowMessage")), QStringLiteral("1"));
    EXPECT_EQ(Value(critical, QStringLiteral("SendMail")), QStringLiteral("0"));
    EXPECT_EQ(Value(critical, QStringLiteral("ToMail")), QStringLiteral("ops@example.com"));
    EXPECT_EQ(Value(critical, QStringLiteral("UserName")), QStringLiteral("mailer"));
    EXPECT_EQ(Value(critical, QStringLiteral("SMTPServer")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Value(critical, QStringLiteral("Message")), QString());
    const QString password = Value(critical, QStringLiteral("Password"));
    // The raw bytes are searched, so the clear text would be found wherever it stood. Deciphering
    // the stored value with the suite's key table then shows that the password was not merely
    // dropped.
    EXPECT_FALSE(FileBytes().contains("s3cret"));
    EXPECT_EQ(DecryptString(password, SuiteCipherKeyTable()), QStringLiteral("s3cret pass"));

    // The owner's bits are left out of the mask, so only a right given to the group or to others
    // makes the comparison fail.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(FaultIni()).permissions() & others, QFileDevice::Permissions());
    Grab(dialog, QStringLiteral("notice_settings_filled"));
}

// What the dialog writes is what the next notice does: the notice library
// mails with the typed texts and logs in with the typed password.
TEST_F(NoticeSettingsTest, NextNoticeFollowsTheSavedLevel)
{
    // As long as the dialog allows, with a quote, "=", ";" and a non-ASCII letter, which an ini
    // file or its reader could take for something else.
    const QString password = QStringLiteral("p\u00e4ss'w=rd;12");  // 12 characters
    chimertest::SmtpServer::Options options;
    options.users = QStringList{QStringLiteral("ops:") + password};
    chimertest::SmtpServer server(options);
    // Stops here if the server did not start, since every later check would fail for a misleading
    // reason.
    ASSERT_EQ(server.StartError(), QString());

    // Both texts hold what is easily lost on the way through an ini file: quotes, a comma, ";" and
    // "=", backslashes, a line break, blanks at both ends and letters outside ASCII.
    const QString subject = QStringLiteral("@Alarm, \"quoted\" \u00fcber");
    const QString message = QStringLiteral(" AP O'Brien down;\nsee C:\\logs\\ap = 1 \u041f\u0440\u0438\u0432\u0435\u0442 ");
    CNoticeSettingsDlg dialog(nullptr, 1);
    Ui::CNoticeSettingsDlg &form = dialog.Form();
    EXPECT_EQ(form.levelList->currentRow(), 1);
    form.showMessageCheck->click();
    form.sendMailCheck->click();
    Type(form.toMailEdit, QStringLiteral("ops@example.com"));
    Type(form.fromMailEdit, QStringLiteral("aw@example.com"));
    form.smtpServerEdit->SetAddress(QStringLiteral("127.0.0.1"));
    Type(form.userNameEdit, QStringLiteral("ops"));
    Type(form.passwordEdit, password);
    Type(form.subjectEdit, subject);
    form.messageEdit->setPlainText(message);
    form.okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The result is a set of flags compared as a whole: the box and the mail must be reported, and
    // nothing else.
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelError), kNoticeBoxShown | kNoticeMailSent);
    const QJsonObject mail = server.WaitForMail(1);
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_EQ(mail[QLatin1String("login")].toString(), QStringLiteral("ops"));
    EXPECT_EQ(mail[QLatin1String("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("ops@example.com")});
    const QJsonObject content = mail[QLatin1String("message")].toObject();
    EXPECT_EQ(content[QLatin1String("subject")].toString(), subject);
    const QString body = content[QLatin1String("parts")].toArray()[0].toObject()[QLatin1String("text")].toString();
    QString expected = message;
    // Mail text ends its lines with CR LF, so "down;\nsee" arrives as "down;\r\nsee". Only the
    // start of the body is compared, which leaves room for a line end after the message; its last
    // blank is still checked.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_TRUE(body.startsWith(expected)) << body.toStdString();
    // The other levels stay without any action.
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelCritical), 0);

    // Opened again, the dialog shows the texts as typed.
    CNoticeSettingsDlg again(nullptr, 1);
    // Address, password and both texts have now gone through the file and back, so a mistake in
    // escaping on either side shows up here.
    EXPECT_EQ(again.Form().subjectEdit->text(), subject);
    EXPECT_EQ(again.Form().passwordEdit->text(), password);
    EXPECT_EQ(again.Form().messageEdit->toPlainText(), message);
    EXPECT_EQ(again.Form().smtpServerEdit->Address(), QStringLiteral("127.0.0.1"));
}

// A file of an older program: a password in the clear is used and shown;
// saving a level enciphers it and keeps every other line as it was.
TEST_F(NoticeSettingsTest, OlderFileWithAPlainPasswordKeepsWorking)
{
    chimertest::SmtpServer::Options options;
    options.users = QStringList{QStringLiteral("old:plain-pw")};
    chimertest::SmtpServer server(options);
    ASSERT_EQ(server.StartError(), QString());
    // The comment line, the CR LF ends and the blank line are there to be preserved: the saved
    // file must start with exactly these bytes.
    const QByteArray critical = "; written by hand\r\n[Critical]\r\nPlaySound=1\r\nSoundFile=/usr/share/alarm.wav\r\n\r\n";
    WriteFaultIni(critical +
                  "[Error]\r\nSendMail=1\r\nToMail=ops@example.com\r\nFromMail=aw@example.com\r\n"
                  "Subject=old\r\nUserName=old\r\nPassword=plain-pw\r\nSMTPServer=127.0.0.1\r\nMessage=m\r\n"
                  "Extra=kept\r\n");
    // Gives the group and others the right to read, so that the check at the end can show that
    // saving takes it away.
    QFile::setPermissions(FaultIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);

    // Run before the dialog touches the file: the library must accept the clear password by
    // itself. The section has neither PlaySound nor ShowMessage, so the mail is the only action.
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelError), kNoticeMailSent);
    ASSERT_FALSE(server.WaitForMail(1).isEmpty());

    CNoticeSettingsDlg dialog(nullptr, 1);
    EXPECT_EQ(dialog.Form().passwordEdit->text(), QStringLiteral("plain-pw"));
    EXPECT_TRUE(dialog.Form().sendMailCheck->isChecked());
    // Only the subject is edited. The password must come out enciphered although nobody typed in
    // its field.
    Type(dialog.Form().subjectEdit, QStringLiteral("new"));
    dialog.Form().okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const QByteArray written = FileBytes();
    EXPECT_FALSE(written.contains("plain-pw"));
    EXPECT_TRUE(written.startsWith(critical)) << written.toStdString();
    const QJsonArray sections = ConfigParserView();
    ASSERT_EQ(sections.size(), 2);
    const QJsonArray error = sections[1].toArray();
    // The section had no PlaySound, SoundFile or ShowMessage. They are expected in their places,
    // ahead of SendMail and not after Extra.
    EXPECT_EQ(Keys(error), kKeyOrder + QStringList{QStringLiteral("Extra")});
    EXPECT_EQ(Value(error, QStringLiteral("Subject")), QStringLiteral("new"));
    EXPECT_EQ(DecryptString(Value(error, QStringLiteral("Password")), SuiteCipherKeyTable()), QStringLiteral("plain-pw"));
    const QFileDevice::Permissions readable = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFileInfo(FaultIni()).permissions() & readable, QFileDevice::Permissions());

    // The server still knows only the old password, so a second login shows that the library
    // deciphers what the dialog stored. WaitForMail(2) asks for the second mail, as the first is
    // already counted.
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelError), kNoticeMailSent);
    const QJsonObject second = server.WaitForMail(2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second[QLatin1String("login")].toString(), QStringLiteral("old"));
    EXPECT_EQ(second[QLatin1String("message")].toObject()[QLatin1String("subject")].toString(), QStringLiteral("new"));
}

// A box is ticked exactly when the library carries the action out.
TEST_F(NoticeSettingsTest, BoxesShowWhatTheLibraryDoes)
{
    // The test does not say which values count as on. It takes the library's action as the
    // measure, so the dialog and the library must read odd values such as "2", "yes" or " 1 "
    // alike.
    for (const char *value : {"1", "0", "2", "yes", " 1 ", ""}) {
        // Each round replaces the file; for "2" it holds "[Warning]\nShowMessage=2\n".
        WriteFaultIni(QByteArray("[Warning]\nShowMessage=") + value + "\n");
        const bool acts = CNoteCmd().Notice(NoticeLevelWarning) & kNoticeBoxShown;
        CNoticeSettingsDlg dialog(nullptr, 2);
        EXPECT_EQ(dialog.Form().showMessageCheck->isChecked(), acts) << "ShowMessage=" << value;
    }
}

// Switching the level drops what was not applied; Ok writes only the level
// shown at that moment.
TEST_F(NoticeSettingsTest, SwitchingTheLevelDropsUnappliedChanges)
{
    CNoticeSettingsDlg dialog;
    Ui::CNoticeSettingsDlg &form = dialog.Form();
    form.playSoundCheck->click();
    Type(form.subjectEdit, QStringLiteral("lost"));
    // Loads level 2, for which there is no file yet, so the tick and the subject must give way to
    // empty fields. The switch itself must not save anything either.
    form.levelList->setCurrentRow(2);
    EXPECT_FALSE(form.applyButton->isEnabled());
    EXPECT_FALSE(form.playSoundCheck->isChecked());
    EXPECT_TRUE(form.subjectEdit->text().isEmpty());
    EXPECT_FALSE(QFile::exists(FaultIni()));

    Type(form.subjectEdit, QStringLiteral("warning kept"));
    form.okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only "Warning" may appear, and its PlaySound must be 0: the tick made at the earlier level
    // must not carry over.
    const QJsonArray sections = ConfigParserView();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].toArray()[0].toString(), QStringLiteral("Warning"));
    EXPECT_EQ(Value(sections[0].toArray(), QStringLiteral("Subject")), QStringLiteral("warning kept"));
    EXPECT_EQ(Value(sections[0].toArray(), QStringLiteral("PlaySound")), QStringLiteral("0"));
}

// Typing stops at a field's length; a longer value from the file is shown
// whole and refused when stored, with the framework's length message.
TEST_F(NoticeSettingsTest, LengthsAreCheckedWhenStored)
{
    // The password has 20 characters against a limit of 12. Cutting it on loading would quietly
    // change it, so it has to be shown whole.
    WriteFaultIni("[Notice]\nPassword=twenty-characters-pw\n");
    const QByteArray before = FileBytes();
    CNoticeSettingsDlg dialog(nullptr, 3);
    Ui::CNoticeSettingsDlg &form = dialog.Form();
    EXPECT_EQ(form.passwordEdit->text(), QStringLiteral("twenty-characters-pw"));

    // Nothing has been edited, and a disabled button ignores click(), so Apply is turned on by
    // hand to reach its length check.
    form.applyButton->setEnabled(true);
    form.applyButton->click();
    form.okButton->click();
    // One message for each button: Apply and Ok both refuse, the dialog is not accepted and the
    // file keeps its bytes.
    EXPECT_EQ(answers.messages, (QStringList{kLengthMessage12, kLengthMessage12}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(FileBytes(), before);

    // The old value is selected and replaced, then typing stops at the limit: of 16 characters the
    // last four are dropped. The subject stops at 50 of 60 and the message at 100 of 120.
    Type(form.passwordEdit, QStringLiteral("1234567890123456"));
    EXPECT_EQ(form.passwordEdit->text(), QStringLiteral("123456789012"));
    Type(form.subjectEdit, QString(60, QLatin1Char('s')));
    EXPECT_EQ(form.subjectEdit->text().size(), 50);
    form.messageEdit->setFocus();
    Type(static_cast<QWidget *>(form.messageEdit), QString(120, QLatin1Char('m')));
    EXPECT_EQ(form.messageEdit->toPlainText().size(), 100);
    form.okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadNoticeSettings(FaultIni(), 3).password, QStringLiteral("123456789012"));
}

// A file that cannot be replaced: the cause is shown, the dialog stays open
// with its changes.
TEST_F(NoticeSettingsTest, UnwritableFileIsReportedAndTheDialogStays)
{
    // A directory with the file's name stands in the way, so writing fails whatever rights the
    // user running the tests has.
    ASSERT_TRUE(QDir().mkpath(FaultIni()));
    CNoticeSettingsDlg dialog;
    dialog.Form().showMessageCheck->click();
    dialog.Form().okButton->click();
    ASSERT_EQ(answers.messages.size(), 1);
    // The cause after the colon depends on the system, so only the fixed text and the path are
    // compared.
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("The notice settings could not be saved to ") + FaultIni() +
                                               QStringLiteral(": ")))
        << answers.messages[0].toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Form().applyButton->isEnabled());
    EXPECT_TRUE(dialog.Form().showMessageCheck->isChecked());
}

// Browse takes a wave file; what was typed meanwhile stays.
TEST_F(NoticeSettingsTest, BrowseChoosesAWaveFile)
{
    const QString wave = home.FilePath(QStringLiteral("alarm.wav"));
    {
        QFile file(wave);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    QStringList filters;
    // Plays the user in the file chooser. The filters are copied out here because the chooser is
    // only at hand during the call; any other dialog is rejected and leaves them empty, which the
    // check below would report.
    answers.onDialog = [&](QDialog *d) {
        auto *chooser = qobject_cast<QFileDialog *>(d);
        if (!chooser)
            return int(QDialog::Rejected);
        filters = chooser->nameFilters();
        chooser->selectFile(wave);
        return int(QDialog::Accepted);
    };
    CNoticeSettingsDlg dialog;
    Type(dialog.Form().toMailEdit, QStringLiteral("typed@example.com"));
    // Typing has turned Apply on. Turning it off again lets the last check show that Browse
    // enables it by itself.
    dialog.Form().applyButton->setEnabled(false);
    dialog.Form().browseButton->click();
    EXPECT_EQ(filters, QStringList{QStringLiteral("Wave File(*.wav)")});
    EXPECT_EQ(dialog.Form().soundFileEdit->text(), wave);
    EXPECT_EQ(dialog.Form().toMailEdit->text(), QStringLiteral("typed@example.com"));
    EXPECT_TRUE(dialog.Form().applyButton->isEnabled());
}

// The event view's command opens the dialog at the level it names.
TEST_F(NoticeSettingsTest, ShowNoticeSettingsDialogOpensAtTheLevel)
{
    // No level has this number, so a dialog that never opened cannot pass for one opened at level
    // 2.
    int shownLevel = -1;
    answers.onDialog = [&](QDialog *d) {
        if (auto *dialog = qobject_cast<CNoticeSettingsDlg *>(d))
            shownLevel = dialog->ShownLevel();
        return int(QDialog::Rejected);
    };
    ShowNoticeSettingsDialog(nullptr, 2);
    EXPECT_EQ(shownLevel, 2);
    EXPECT_FALSE(QFile::exists(FaultIni()));  // Cancel writes nothing
}

} // namespace
