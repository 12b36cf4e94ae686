/*
 * Drives the user management dialog through its own widgets and slots and checks what each action
 * leaves behind: the list, the stored password, the login check, the action log and the messages
 * shown. A test fills the fields and calls OnAdd, or clicks a row first and then calls OnUpdate or
 * OnDelete, which refuse to work without a selection. The built-in administrator is a case apart:
 * it is listed first, has no row in UserTable, and its password is kept in the application
 * profile. The dialog lists the users when it is built, so tests that write users straight to the
 * database and want to see them listed build a second dialog afterwards.
 */
#include "admin_test_support.h"

#include "app/admin/admin_texts.h"
#include "app/admin/user_manage_dlg.h"
#include "common/login_check.h"
#include "common/password_hash.h"
#include "common/text_cipher.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Holds one dialog on a fresh fixture for each test. Widgets are found by object name, so renaming
// one in the dialog makes the finders below return null and the tests crash on it.
class UserManageTest : public ::testing::Test
{
protected:
    UserManageTest() : dialog(f.Context()) {}

    QTableWidget *List() { return dialog.findChild<QTableWidget *>(QStringLiteral("userList")); }
    QLineEdit *Field(const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *Privilege() { return dialog.findChild<QComboBox *>(QStringLiteral("privilegeCombo")); }

    // Compares the whole name with letter case and gives -1 when no row has it, which the delete
    // test uses to show that the user has left the list.
    int RowOf(const QString &name)
    {
        for (int row = 0; row < List()->rowCount(); ++row) {
            if (List()->item(row, 0)->text() == name)
                return row;
        }
        return -1;
    }
    // A click on the user's row, as the mouse gives it.
    void ClickRow(const QString &name)
    {
        const int row = RowOf(name);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on with no row
        // clicked.
        ASSERT_GE(row, 0) << name.toStdString();
        // selectRow moves the selection but emits no click signal, so the slot that a real click
        // would reach is called by hand.
        List()->selectRow(row);
        dialog.OnRowClicked(row);
    }
    // The level is used directly as the combo box index, so the box has to list the privileges in
    // the order of the level values.
    void Fill(const QString &name, const QString &password, int level, const QString &resume = QString())
    {
        Field("nameEdit")->setText(name);
        Field("passwordEdit")->setText(password);
        Privilege()->setCurrentIndex(level);
        Field("resumeEdit")->setText(resume);
    }
    QStringList ListTexts()
    {
        QStringList rows;
        for (int row = 0; row < List()->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < List()->columnCount(); ++c)
                cells << List()->item(row, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Gives a null string when the user has no row, so isNull() in the tests below stands for "not
    // in UserTable".
    QString StoredPassword(const QString &name)
    {
        CADORecordset rs(&f.db);
        rs.Open(QStringLiteral("SELECT Password FROM UserTable WHERE UserName=?"), {name});
        return rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString();
    }
    // The administrator's password is read from the profile at every call, so a change made by the
    // dialog during a test counts at the next login.
    LoginResult::Outcome Login(const QString &name, const QString &password)
    {
        return CheckLogin(&f.db, name, password, ReadOptions(Profile::Application()).loginPassword).outcome;
    }

    // The order of these members matters. The dialog is built from f.Context(), so f has to come
    // first, and the recorder stands before the dialog so that it exists during the dialog's
    // construction and outlives it.
    admintest::AdminFixture f;
    apptest::ModalRecorder modal;
    CUserManageDlg dialog;
};

TEST_F(UserManageTest, AnAddedUserLogsInWithAHashedPasswordThatIsNeverShown)
{
    // The quotes in the remark would break an SQL statement put together from plain text; the
    // remark has to come back unchanged in the list below.
    Fill(QStringLiteral("bob"), QStringLiteral("Pa55word"), kLevelGuest, QStringLiteral("from 'lab 3'"));
    dialog.OnAdd();
    ASSERT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    const QString stored = StoredPassword(QStringLiteral("bob"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Pa55word")));
    const LoginResult login = CheckLogin(&f.db, QStringLiteral("bob"), QStringLiteral("Pa55word"), QString());
    EXPECT_EQ(login.outcome, LoginResult::Accepted);
    EXPECT_EQ(login.level, kLevelGuest);
    // Only the first letter differs from the real password: letter case counts.
    EXPECT_EQ(Login(QStringLiteral("bob"), QStringLiteral("pa55word")), LoginResult::Refused);

    ASSERT_EQ(List()->columnCount(), 4);
    const QStringList rows = ListTexts();
    ASSERT_EQ(rows.size(), 2);
    // The administrator's time and remark cells are empty.
    EXPECT_EQ(rows[0], QStringLiteral("admin|Administrator||"));
    // Only the date is compared, since the time of day at which the user was added is not known to
    // the test.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("bob|Guest|") + QDate::currentDate().toString(Qt::ISODate)))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|from 'lab 3'")));
    for (const QString &row : rows)
        EXPECT_FALSE(row.contains(QStringLiteral("Pa55word")));
    // The new user's row is selected after the add. value(0) gives an empty range when nothing is
    // selected, so that case fails the check instead of reading past the end of the list.
    EXPECT_EQ(List()->selectedRanges().value(0).topRow(), 1);
    // The space after the name is part of the logged text.
    EXPECT_EQ(apptest::HistoryRows(f.db), QStringList{QStringLiteral("UserManager|admin|Add User:bob ")});
}

TEST_F(UserManageTest, NamesThatCannotBeAddedAreRefused)
{
    // Carol is written to the database after the dialog was built, so her name can only be refused
    // by looking at the current table, not at the list loaded on opening.
    f.AddUser(QStringLiteral("Carol"), QStringLiteral("c"), 1);
    const struct
    {
        QString name;
        int text;
    } cases[] = {
        {QString(), AdminTextId::NameEmpty},
        {QStringLiteral("admin"), AdminTextId::UserExists},
        {QStringLiteral("Carol"), AdminTextId::UserExists},
        {QStringLiteral("carol"), AdminTextId::UserExists},   // names match as the login matches them
    };
    for (const auto &c : cases) {
        // A recorder for each case starts empty, so the comparison also proves that exactly one
        // message came up.
        apptest::ModalRecorder messages;
        Fill(c.name, QStringLiteral("x"), kLevelManager);
        dialog.OnAdd();
        EXPECT_EQ(messages.Messages(), QStringList{AdminText(c.text)}) << c.name.toStdString();
    }
    CADORecordset rs(&f.db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM UserTable"));
    // The one row is Carol's. "admin" was refused as existing although UserTable has no row for
    // it.
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), 1);
    EXPECT_TRUE(apptest::HistoryRows(f.db).isEmpty());
}

TEST_F(UserManageTest, OpeningListsEveryUserAfterTheAdministrator)
{
    f.AddUser(QStringLiteral("dave"), QStringLiteral("pw"), kLevelGuest, QStringLiteral("temp"));
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("pw"), kLevelManager);
    // The fixture's own dialog was built before these two users were written, so a new one is
    // needed to list them.
    CUserManageDlg opened(f.Context());
    auto *list = opened.findChild<QTableWidget *>(QStringLiteral("userList"));
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->item(row, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("admin|Administrator||"),
                                 QStringLiteral("dave|Guest|2024-05-06 07:08:09|temp"),
                                 QStringLiteral("mgr|Manager|2024-05-06 07:08:09|")}));
    // A newly opened dialog offers Manager as the privilege, without any row clicked.
    EXPECT_EQ(opened.findChild<QComboBox *>(QStringLiteral("privilegeCombo"))->currentText(),
              QStringLiteral("Manager"));
}

TEST_F(UserManageTest, UpdateWithANewPasswordAndWithoutOne)
{
    // The user is added through the dialog, so the password to be replaced is stored the way the
    // program stores it.
    Fill(QStringLiteral("dave"), QStringLiteral("old-pw"), kLevelGuest);
    dialog.OnAdd();
    ClickRow(QStringLiteral("dave"));
    EXPECT_EQ(Field("nameEdit")->text(), QStringLiteral("dave"));
    EXPECT_EQ(Field("passwordEdit")->text(), QString());   // never shown
    EXPECT_EQ(Privilege()->currentIndex(), kLevelGuest);

    Field("passwordEdit")->setText(QStringLiteral("new-pw"));
    Privilege()->setCurrentIndex(kLevelManager);
    Field("resumeEdit")->setText(QStringLiteral("promoted"));
    dialog.OnUpdate();
    // The old password has to stop working, not just the new one start.
    EXPECT_EQ(Login(QStringLiteral("dave"), QStringLiteral("old-pw")), LoginResult::Refused);
    const LoginResult login = CheckLogin(&f.db, QStringLiteral("dave"), QStringLiteral("new-pw"), QString());
    EXPECT_EQ(login.outcome, LoginResult::Accepted);
    EXPECT_EQ(login.level, kLevelManager);
    // Row 0 is the administrator, so the only other user is in row 1.
    EXPECT_TRUE(ListTexts()[1].startsWith(QStringLiteral("dave|Manager|")));
    EXPECT_TRUE(ListTexts()[1].endsWith(QStringLiteral("|promoted")));

    // An empty password field keeps the password.
    ClickRow(QStringLiteral("dave"));
    // The click has left the password field blank, as checked above, so only the level changes
    // here and "new-pw" must still be accepted.
    Privilege()->setCurrentIndex(kLevelAdministrator);
    dialog.OnUpdate();
    const LoginResult again = CheckLogin(&f.db, QStringLiteral("dave"), QStringLiteral("new-pw"), QString());
    EXPECT_EQ(again.outcome, LoginResult::Accepted);
    EXPECT_EQ(again.level, kLevelAdministrator);
    // mid(1) skips the entry of the add. Both updates are logged alike, whether or not the
    // password changed.
    EXPECT_EQ(apptest::HistoryRows(f.db).mid(1),
              (QStringList{QStringLiteral("UserManager|admin|Edit User:dave "),
                           QStringLiteral("UserManager|admin|Edit User:dave ")}));
    EXPECT_TRUE(modal.Messages().isEmpty());
}

TEST_F(UserManageTest, TheAdministratorsPasswordGoesToTheProfileEnciphered)
{
    // Counts the calls, so a notification sent twice would fail as well as a missing one. It is
    // declared before the dialog because the callback holds a reference to it.
    int changed = 0;
    AdminContext context = f.Context();
    // The callback has to be set before the dialog is built from this context.
    context.adminPasswordChanged = [&changed] { ++changed; };
    CUserManageDlg admin(context);
    auto *list = admin.findChild<QTableWidget *>(QStringLiteral("userList"));
    list->selectRow(0);
    admin.OnRowClicked(0);
    admin.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("N3w-admin"));
    admin.OnUpdate();
    EXPECT_EQ(changed, 1);
    const QString stored = Profile::Application().GetProfileString(QStringLiteral("Database"),
                                                                   QStringLiteral("LoginPassword"));
    EXPECT_FALSE(stored.contains(QStringLiteral("N3w")));
    // Unlike a user's password, which is stored as a hash, the administrator's is enciphered and
    // can be turned back into the plain text with the same key table.
    EXPECT_EQ(DecryptString(stored, SuiteCipherKeyTable()), QStringLiteral("N3w-admin"));
    EXPECT_EQ(Login(QStringLiteral("admin"), QStringLiteral("N3w-admin")), LoginResult::Accepted);
    // Once a password is stored in the profile, the default one no longer opens the account.
    EXPECT_EQ(Login(QStringLiteral("admin"), DefaultSecret::LoginPassword()), LoginResult::Refused);
    // Nothing of it in the action log, and no UserTable row.
    EXPECT_TRUE(apptest::HistoryRows(f.db).isEmpty());
    EXPECT_TRUE(StoredPassword(QStringLiteral("admin")).isNull());
}

TEST_F(UserManageTest, DeleteRemovesTheUserButNotTheGroupsItSaw)
{
    Fill(QStringLiteral("erin"), QStringLiteral("pw"), kLevelManager);
    dialog.OnAdd();
    // The SELECT takes the UserID that the database gave to erin, so the test need not know it;
    // group 7 is then linked to a real user.
    f.db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) "
                                "SELECT 7, UserID FROM UserTable WHERE UserName=?"),
                 {QStringLiteral("erin")});
    ClickRow(QStringLiteral("erin"));
    dialog.OnDelete();
    EXPECT_EQ(RowOf(QStringLiteral("erin")), -1);
    EXPECT_TRUE(StoredPassword(QStringLiteral("erin")).isNull());
    EXPECT_EQ(Login(QStringLiteral("erin"), QStringLiteral("pw")), LoginResult::Refused);
    CADORecordset rs(&f.db);
    // Deleting the user leaves its link to group 7 in place, so the count stays at one.
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM UserToGroupTable WHERE GroupID=7"));
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), 1);
    // last() is used because the add has already written an entry before this one.
    EXPECT_EQ(apptest::HistoryRows(f.db).last(), QStringLiteral("UserManager|admin|Delete User:erin "));
}

TEST_F(UserManageTest, TheBuiltInAdministratorAndMissingSelectionsAreRefused)
{
    // No row has been clicked yet, so the update and the first delete both ask for a selection.
    // The third call has one, but it is the administrator, which gets a message of its own.
    dialog.OnUpdate();
    dialog.OnDelete();
    ClickRow(QStringLiteral("admin"));
    dialog.OnDelete();
    EXPECT_EQ(modal.Messages(), (QStringList{AdminText(AdminTextId::SelectUser), AdminText(AdminTextId::SelectUser),
                                            AdminText(AdminTextId::DefaultAccount)}));
    EXPECT_EQ(RowOf(QStringLiteral("admin")), 0);
}

TEST_F(UserManageTest, TypingANameSelectsThatUsersRow)
{
    Fill(QStringLiteral("frank"), QStringLiteral("pw"), kLevelManager);
    dialog.OnAdd();
    QLineEdit *name = Field("nameEdit");
    // "fran" is only the beginning of a name: a partial match must clear the selection that the
    // add left on frank.
    name->setText(QStringLiteral("fran"));
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand.
    emit name->textEdited(name->text());
    EXPECT_TRUE(List()->selectedRanges().isEmpty());
    name->setText(QStringLiteral("frank"));
    emit name->textEdited(name->text());
    EXPECT_EQ(List()->selectedRanges().value(0).topRow(), RowOf(QStringLiteral("frank")));
    // OnAdd is looser: it refuses "carol" when "Carol" exists, while the selection here wants the
    // exact spelling.
    name->setText(QStringLiteral("Frank"));   // letter case counts here
    emit name->textEdited(name->text());
    EXPECT_TRUE(List()->selectedRanges().isEmpty());
    EXPECT_EQ(Field("passwordEdit")->maxLength(), 12);
    EXPECT_EQ(Field("passwordEdit")->echoMode(), QLineEdit::Password);
}

TEST_F(UserManageTest, PictureOfTheDialog)
{
    // Both users have to be in the database before the dialog is built, or the picture would show
    // the administrator alone.
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("m"), 1, QStringLiteral("night shift"));
    f.AddUser(QStringLiteral("visitor"), QStringLiteral("v"), 2);
    CUserManageDlg shown(f.Context());
    admintest::SavePicture(&shown, QStringLiteral("user_management"));
}

} // namespace
