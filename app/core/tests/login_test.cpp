/*
 * Checks who may log in and with which level, first through CheckLogin alone and then through the
 * two dialogs that call it. Each case starts with an open embedded database whose UserTable it
 * fills itself, while the administrator's password comes in as an argument and not from the table.
 * The dialog cases type into the real widgets and press the real buttons; ModalRecorder collects
 * the message boxes and stands in for the user when a dialog is executed. What a login leaves
 * behind is then read back from the user's row, the history table and the log file.
 */
#include "common/login_check.h"

#include "app/core/action_log.h"
#include "app/core/auto_log_dlg.h"
#include "app/core/login_dlg.h"
#include "app/core/user_texts.h"
#include "app_test_support.h"
#include "common/password_hash.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/support/layout_settle.h"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Holds a capital letter on purpose: "adm1n-pw" serves as a wrong password that differs only in
// case.
const QString kAdminPassword = QStringLiteral("Adm1n-pw");

class LoginTest : public ::testing::Test
{
protected:
    // The tables can only be made once the database is open. No users are added here, so a case
    // knows every row it finds.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
    }

    // Writes the password column exactly as given. Passing HashPassword's result makes a current
    // row, passing plain text makes a row of an older database.
    void AddUser(const QString &name, const QString &stored, int level)
    {
        db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege) VALUES (?, ?, ?)"),
                   {name, stored, level});
    }
    QString StoredPassword(const QString &name)
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT Password FROM UserTable WHERE UserName=?"), {name});
        // A name without a row gives a null string; with several rows of one name the first is
        // read.
        return rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString();
    }
    LoginResult Check(const QString &name, const QString &password)
    {
        // The administrator's password is fixed here; a case that needs another one calls
        // CheckLogin directly.
        return CheckLogin(&db, name, password, kAdminPassword);
    }

    awtest::TempHome home;
    CADODatabase db;
};

// Fills the login dialog, presses OK and reports whether it closed accepted.
int TypeAndPressOk(QDialog *dialog, const QString &name, const QString &password)
{
    // The widgets are found by object name and used without a null check, so renaming one in a
    // dialog crashes these tests and does not merely fail them.
    dialog->findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(name);
    dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
    // click() runs the connected slots before it returns, so the check is complete when the result
    // is read. A refused pair does not set Accepted, and the dialog can be used for another try.
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    return dialog->result();
}

} // namespace

TEST_F(LoginTest, TheAdministratorIsCheckedAgainstTheOptionsPassword)
{
    AddUser(QStringLiteral("admin"), QStringLiteral("other"), 2);   // never looked at
    const LoginResult right = Check(QStringLiteral("admin"), kAdminPassword);
    EXPECT_EQ(right.outcome, LoginResult::Accepted);
    // The level is the administrator's although the table's row for the same name says 2, which
    // shows that the row gives neither password nor level.
    EXPECT_EQ(right.level, kLevelAdministrator);
    // Tried in turn: the password of the table row, the right one in the wrong letter case, and
    // none at all.
    for (const QString &wrong : {QStringLiteral("other"), QStringLiteral("adm1n-pw"), QString()})
        EXPECT_EQ(Check(QStringLiteral("admin"), wrong).outcome, LoginResult::Refused);
}

// The stored administrator password could not be deciphered: the
// administrator cannot log in until it is set again, not even with an empty
// password.
TEST_F(LoginTest, ALostAdministratorPasswordMatchesNothing)
{
    // The last argument is a null string, which stands for a password that is not known.
    // CheckLogin must tell it from the empty but non-null one used below; comparing the two with
    // == would let an empty input through here.
    for (const QString &typed : {QString(), QStringLiteral(""), QStringLiteral("x")})
        EXPECT_EQ(CheckLogin(&db, QStringLiteral("admin"), typed, QString()).outcome, LoginResult::Refused);
    // An empty one that was stored empty is a password like any other.
    EXPECT_EQ(CheckLogin(&db, QStringLiteral("admin"), QString(), QStringLiteral("")).outcome, LoginResult::Accepted);
}

TEST_F(LoginTest, UsersAreCheckedAgainstTheirSaltedHash)
{
    AddUser(QStringLiteral("manager1"), HashPassword(QStringLiteral("Secret9"), 1000), kLevelManager);
    AddUser(QStringLiteral("guest1"), HashPassword(QStringLiteral("g"), 1000), kLevelGuest);
    // One attempt and what it must give. A refused attempt reports level -1, because 0 would read
    // as the administrator.
    struct Case
    {
        QString name;
        QString password;
        LoginResult::Outcome outcome;
        int level;
    };
    // After two good pairs come a password in the wrong case, an empty one, a name without a row,
    // and a name of 65 characters that has no row either.
    const QList<Case> cases = {
        {QStringLiteral("manager1"), QStringLiteral("Secret9"), LoginResult::Accepted, kLevelManager},
        {QStringLiteral("guest1"), QStringLiteral("g"), LoginResult::Accepted, kLevelGuest},
        {QStringLiteral("manager1"), QStringLiteral("secret9"), LoginResult::Refused, -1},
        {QStringLiteral("manager1"), QString(), LoginResult::Refused, -1},
        {QStringLiteral("nobody"), QStringLiteral("Secret9"), LoginResult::Refused, -1},
        {QStringLiteral("m").repeated(65), QStringLiteral("x"), LoginResult::Refused, -1},
    };
    for (const Case &c : cases) {
        const LoginResult r = Check(c.name, c.password);
        EXPECT_EQ(r.outcome, c.outcome) << c.name.toStdString() << " " << c.password.toStdString();
        EXPECT_EQ(r.level, c.level) << c.name.toStdString();
        // These rows hold hashes already, so no login may report that it rewrote one.
        EXPECT_FALSE(r.upgraded);
    }
}

// A name with an apostrophe is looked up like any other (it is a bound
// value, not part of the statement).
TEST_F(LoginTest, ANameWithAnApostropheIsLookedUp)
{
    AddUser(QStringLiteral("O'Brien"), HashPassword(QStringLiteral("pw"), 1000), kLevelManager);
    EXPECT_EQ(Check(QStringLiteral("O'Brien"), QStringLiteral("pw")).outcome, LoginResult::Accepted);
    EXPECT_EQ(Check(QStringLiteral("O'Brien"), QStringLiteral("px")).outcome, LoginResult::Refused);
    // Pasted into the statement, this text would make the condition true for other rows. As a
    // bound value it is merely a name that nobody has.
    EXPECT_EQ(Check(QStringLiteral("x' OR '1'='1"), QStringLiteral("pw")).outcome, LoginResult::Refused);
}

// An older database keeps passwords in the clear: the right one is accepted
// and the row then holds its hash.
TEST_F(LoginTest, APlainPasswordIsAcceptedOnceAndRewrittenAsAHash)
{
    AddUser(QStringLiteral("legacy"), QStringLiteral("OldPass"), kLevelManager);
    EXPECT_EQ(Check(QStringLiteral("legacy"), QStringLiteral("oldpass")).outcome, LoginResult::Refused);
    // A refused attempt leaves the row as it was; only a match may replace the plain text.
    EXPECT_EQ(StoredPassword(QStringLiteral("legacy")), QStringLiteral("OldPass"));

    const LoginResult first = Check(QStringLiteral("legacy"), QStringLiteral("OldPass"));
    EXPECT_EQ(first.outcome, LoginResult::Accepted);
    EXPECT_EQ(first.level, kLevelManager);
    EXPECT_TRUE(first.upgraded);
    const QString stored = StoredPassword(QStringLiteral("legacy"));
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    // The new hash must belong to the password just typed, or the user would be locked out from
    // the second login on.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("OldPass"), stored));

    // The same password now takes the hash path: accepted again, but with nothing left to rewrite.
    const LoginResult again = Check(QStringLiteral("legacy"), QStringLiteral("OldPass"));
    EXPECT_EQ(again.outcome, LoginResult::Accepted);
    EXPECT_FALSE(again.upgraded);
    // The hash text itself is no password.
    EXPECT_EQ(Check(QStringLiteral("legacy"), stored).outcome, LoginResult::Refused);
}

TEST_F(LoginTest, OnlyTheFirstRowOfANameCounts)
{
    // Two rows share the name. If later rows counted as well, the password "second" would give
    // this name the administrator's level.
    AddUser(QStringLiteral("twin"), HashPassword(QStringLiteral("first"), 1000), kLevelGuest);
    AddUser(QStringLiteral("twin"), HashPassword(QStringLiteral("second"), 1000), kLevelAdministrator);
    EXPECT_EQ(Check(QStringLiteral("twin"), QStringLiteral("first")).level, kLevelGuest);
    EXPECT_EQ(Check(QStringLiteral("twin"), QStringLiteral("second")).outcome, LoginResult::Refused);
}

// A database error refuses the login with the database's message; it is
// never taken for a passed check.
TEST_F(LoginTest, ADatabaseErrorRefusesTheLogin)
{
    // Without its table the look-up itself fails, which is a different outcome from finding no
    // row.
    db.Execute(QStringLiteral("DROP TABLE UserTable"));
    const LoginResult r = Check(QStringLiteral("manager1"), QStringLiteral("Secret9"));
    EXPECT_EQ(r.outcome, LoginResult::DatabaseError);
    // A caller that looks at the level alone must not find 0 here, the administrator's level.
    EXPECT_EQ(r.level, -1);
    EXPECT_FALSE(r.errorText.isEmpty());
    // The administrator needs no table.
    EXPECT_EQ(Check(QStringLiteral("admin"), kAdminPassword).outcome, LoginResult::Accepted);
}

TEST_F(LoginTest, TheDialogKeepsAskingAfterAWrongPairAndLogsTheFailure)
{
    AddUser(QStringLiteral("manager1"), HashPassword(QStringLiteral("Secret9"), 1000), kLevelManager);
    CActionLog log;
    // With a database set, the log writes to the history table as well as to its file; both are
    // compared below.
    log.SetDatabase(&db);
    apptest::ModalRecorder modal;
    CLoginDlg dialog({&db, kAdminPassword, &log});
    // Called in place of the dialog's event loop, with the open dialog. It makes both attempts on
    // the same dialog, so the wrong pair must neither close it nor spoil the next try.
    modal.SetDialogAnswer([](QDialog *d) {
        EXPECT_NE(TypeAndPressOk(d, QStringLiteral("manager1"), QStringLiteral("wrong")), QDialog::Accepted);
        return TypeAndPressOk(d, QStringLiteral("manager1"), QStringLiteral("Secret9"));
    });
    // Exec goes through the seam so that the recorder can answer; its return value is what the
    // callback returned.
    ASSERT_EQ(ModalSeam::Exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.UserName(), QStringLiteral("manager1"));
    EXPECT_EQ(dialog.UserLevel(), kLevelManager);
    EXPECT_EQ(modal.Messages(), QStringList{UserText(UserTextId::WrongLogin)});
    // Only the failure enters the history table, while the file gets every step of both attempts.
    // The first attempt ends with the failure line, the second with the closing of the user
    // database. Texts are compared character by character, including the blank at the end of
    // "succeed ".
    EXPECT_EQ(apptest::HistoryRows(db), QStringList{QStringLiteral("LogIn|manager1|Login failure")});
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              (QStringList{QStringLiteral("LogIn|Dialog initializtion complete"),
                           QStringLiteral("LogIn|user press ok button"),
                           QStringLiteral("LogIn|Open the database recordset object"),
                           QStringLiteral("LogIn|Execute the SQL:SELECT * from userTable where username=?"),
                           QStringLiteral("LogIn|Open user database succeed "),
                           QStringLiteral("LogIn|Login failure"),
                           QStringLiteral("LogIn|user press ok button"),
                           QStringLiteral("LogIn|Open the database recordset object"),
                           QStringLiteral("LogIn|Execute the SQL:SELECT * from userTable where username=?"),
                           QStringLiteral("LogIn|Open user database succeed "),
                           QStringLiteral("LogIn|Close user database")}));
}

// A row without a level would read as the administrator's level 0: the
// dialog refuses it as it refuses a wrong pair, and never hands out a level.
TEST_F(LoginTest, TheDialogRefusesAUserWhoseLevelCannotBeRead)
{
    // Written out because AddUser takes an int and cannot store NULL. The password itself is
    // right, so the missing level is the only reason for the refusal.
    db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege) VALUES (?, ?, NULL)"),
               {QStringLiteral("nolevel"), HashPassword(QStringLiteral("pw"), 1000)});
    CActionLog log;
    log.SetDatabase(&db);
    apptest::ModalRecorder modal;
    CLoginDlg dialog({&db, kAdminPassword, &log});
    EXPECT_NE(TypeAndPressOk(&dialog, QStringLiteral("nolevel"), QStringLiteral("pw")), QDialog::Accepted);
    EXPECT_EQ(dialog.UserLevel(), -1);
    EXPECT_EQ(modal.Messages(), QStringList{UserText(UserTextId::WrongLogin)});
    EXPECT_EQ(apptest::HistoryRows(db), QStringList{QStringLiteral("LogIn|nolevel|Login failure")});
}

TEST_F(LoginTest, AWrongAdministratorPasswordIsRefusedBeforeAnyLookUp)
{
    CActionLog log;
    log.SetDatabase(&db);
    apptest::ModalRecorder modal;
    CLoginDlg dialog({&db, kAdminPassword, &log});
    EXPECT_NE(TypeAndPressOk(&dialog, QStringLiteral("admin"), QStringLiteral("nope")), QDialog::Accepted);
    EXPECT_EQ(modal.Messages(), QStringList{UserText(UserTextId::WrongLogin)});
    EXPECT_EQ(apptest::HistoryRows(db), QStringList{QStringLiteral("LogIn|admin|Login failure")});
    // No line about a recordset or a statement stands between the button and the failure: the
    // administrator's pair is decided without the database.
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              (QStringList{QStringLiteral("LogIn|Dialog initializtion complete"),
                           QStringLiteral("LogIn|user press ok button"), QStringLiteral("LogIn|Login failure")}));
}

TEST_F(LoginTest, TheDialogShowsADatabaseErrorAndStaysOpen)
{
    CActionLog log;
    log.SetDatabase(&db);
    db.Execute(QStringLiteral("DROP TABLE UserTable"));
    apptest::ModalRecorder modal;
    CLoginDlg dialog({&db, kAdminPassword, &log});
    EXPECT_NE(TypeAndPressOk(&dialog, QStringLiteral("manager1"), QStringLiteral("x")), QDialog::Accepted);
    ASSERT_EQ(modal.Messages().size(), 1);
    // The user must be able to tell a broken database from a mistyped password, so the text has to
    // differ from the usual one.
    EXPECT_NE(modal.Messages()[0], UserText(UserTextId::WrongLogin));
}

TEST_F(LoginTest, CancelLeavesOnlyTheOpeningLine)
{
    CActionLog log;
    log.SetDatabase(&db);
    // Here the answer is given when the recorder is made; it presses Cancel and hands back the
    // result the dialog has set.
    apptest::ModalRecorder modal([](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        return d->result();
    });
    CLoginDlg dialog({&db, kAdminPassword, &log});
    EXPECT_EQ(ModalSeam::Exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              QStringList{QStringLiteral("LogIn|Dialog initializtion complete")});
    EXPECT_TRUE(apptest::HistoryRows(db).isEmpty());
}

TEST_F(LoginTest, TheAutoLogDialogMakesTheSameCheckWithoutLogging)
{
    AddUser(QStringLiteral("ops"), QStringLiteral("plainpw"), kLevelManager);
    apptest::ModalRecorder modal;
    // The log pointer is null, so the dialog has to work without one.
    CAutoLogDlg dialog({&db, kAdminPassword, nullptr});
    dialog.SetUserName(QStringLiteral("ops"));
    EXPECT_EQ(dialog.UserName(), QStringLiteral("ops"));
    // Typed by hand because TypeAndPressOk would overwrite the name that SetUserName put in.
    dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("wrong"));
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(modal.Messages(), QStringList{UserText(UserTextId::WrongLogin)});
    EXPECT_EQ(TypeAndPressOk(&dialog, QStringLiteral("ops"), QStringLiteral("plainpw")), QDialog::Accepted);
    EXPECT_EQ(TypeAndPressOk(&dialog, QStringLiteral("admin"), kAdminPassword), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(CActionLog::LogFilePath()));
    EXPECT_TRUE(apptest::HistoryRows(db).isEmpty());
    // The successful login through this dialog replaced the plain text "plainpw" as well, so the
    // rewriting belongs to the shared check and not to CLoginDlg.
    EXPECT_TRUE(IsPasswordHash(StoredPassword(QStringLiteral("ops"))));
}

// A picture of the login dialog for people to look at.
TEST_F(LoginTest, ThePictureOfTheLoginDialog)
{
    CLoginDlg dialog({&db, kAdminPassword, nullptr});
    dialog.show();
    // The picture is taken once the layouts have come to rest; before that, widgets may not be in
    // their final places.
    EXPECT_TRUE(awtest::SettleLayouts(&dialog));
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(apptest::OutputFolder() + QStringLiteral("/login_dialog.png")));
    // Compares a point near the top left corner with one in the middle just above the lower edge.
    // A picture of a single colour fails.
    EXPECT_NE(image.pixel(10, 10), image.pixel(image.width() / 2, image.height() - 5));
}
