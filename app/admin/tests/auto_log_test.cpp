// Automatic login chosen on the options' General page, in the running
// program: who may be stored as the user the next start logs in, and what
// the next start does with it.

#include "admin_test_support.h"
#include "app/admin/admin_area.h"
#include "app/admin/option_sheet.h"
#include "app/admin/option_sys_page.h"
#include "app/core/airwarden_app.h"
#include "app/core/auto_log_dlg.h"
#include "app/core/login_dlg.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/view_registry.h"
#include "common/text_cipher.h"
#include "platform/profile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-pw");

// Types into a field as a person does: everything in it selected, then the
// keys. A field that takes no typing keeps its text.
void Type(QDialog *dialog, const char *field, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(field));
    EXPECT_NE(edit, nullptr) << field;
    if (!edit)
        return;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

int TypeAndPressOk(QDialog *dialog, const QString &name, const QString &password)
{
    Type(dialog, "userNameEdit", name);
    Type(dialog, "passwordEdit", password);
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    return dialog->result();
}

// Automatic login chosen for the list's row named `row`, then OK.
int ChooseAutomaticLogin(COptionSheet *sheet, const QString &row)
{
    QWidget *page = sheet->SysPage();
    page->findChild<QRadioButton *>(QStringLiteral("autoLoginRadio"))->click();
    auto *list = page->findChild<QTableWidget *>(QStringLiteral("userList"));
    const QList<QTableWidgetItem *> found = list->findItems(row, Qt::MatchExactly);
    EXPECT_FALSE(found.isEmpty()) << row.toStdString();
    if (!found.isEmpty())
        list->selectRow(found.constFirst()->row());
    sheet->accept();
    return sheet->result();
}

QString StoredAutoLogValue(const char *name)
{
    return Profile::Application().GetProfileString(QStringLiteral("Option"), QLatin1String(name));
}

struct Attempt
{
    const char *user;
    const char *password;
    int level;
    const char *storedBefore;   // DefaultUser as the profile holds it, automatic login off
};

class AutoLogInProgramTest : public ::testing::TestWithParam<Attempt>
{
protected:
    void SetUp() override
    {
        RegisterCoreViews(CViewRegistry::Instance());
        RegisterAdminArea();
        apptest::UseFreeFtpPort();
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("LoginPassword"),
                             EncryptString(kAdminPassword, SuiteCipherKeyTable()));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 0);
        f.AddUser(QStringLiteral("visitor"), QStringLiteral("v1sit"), 2);
        f.AddUser(QStringLiteral("mgr"), QStringLiteral("m4nage"), 1);
    }
    void TearDown() override
    {
        CMainFrame::RegisterDialog(Cmd::Options, {});
        RegisterCoreViews(CViewRegistry::Instance());
    }

    // Starts the program, answering a login dialog as `user`; counts the
    // login dialogs shown.
    bool Start(CAirwardenApp *app, const QString &user, const QString &password)
    {
        logins = 0;
        modal.SetDialogAnswer([this, user, password](QDialog *dialog) {
            if (!qobject_cast<CLoginDlg *>(dialog))
                return int(QDialog::Rejected);
            ++logins;
            return TypeAndPressOk(dialog, user, password);
        });
        return app->InitInstance();
    }

    admintest::AdminFixture f;
    apptest::ProgramFolder program;
    apptest::ModalRecorder modal;
    int logins = 0;
};

// Logged in with their own name and password, a guest or a manager selects
// "admin" for automatic login and answers the Auto-Log dialog with what they
// know: their own name and password. The administrator is not stored, and
// the next start asks who logs in.
TEST_P(AutoLogInProgramTest, NoUserIsStoredWithoutThatUsersPassword)
{
    const Attempt attempt = GetParam();
    const QString user = QLatin1String(attempt.user);
    const QString password = QLatin1String(attempt.password);
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QLatin1String(attempt.storedBefore));
    {
        CAirwardenApp app;
        ASSERT_TRUE(Start(&app, user, password)) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(app.UserName(), user);
        ASSERT_EQ(app.UserLevel(), attempt.level);
        int sheets = 0;
        modal.SetDialogAnswer([&](QDialog *dialog) {
            if (auto *sheet = qobject_cast<COptionSheet *>(dialog)) {
                ++sheets;
                return ChooseAutomaticLogin(sheet, QStringLiteral("admin"));
            }
            if (qobject_cast<CAutoLogDlg *>(dialog))
                return TypeAndPressOk(dialog, user, password);
            return int(QDialog::Rejected);
        });
        app.MainFrame()->Action(Cmd::Options)->trigger();
        EXPECT_EQ(sheets, 1);
        app.ExitInstance();
    }
    // The profile is as it was: automatic login off.
    EXPECT_EQ(StoredAutoLogValue("DefaultUser"), QLatin1String(attempt.storedBefore));
    EXPECT_EQ(StoredAutoLogValue("EnableLog"), QStringLiteral("0"));

    CAirwardenApp next;
    ASSERT_TRUE(Start(&next, user, password));
    EXPECT_EQ(logins, 1) << "the next start asks who logs in";
    EXPECT_EQ(next.UserName(), user);
    EXPECT_EQ(next.UserLevel(), attempt.level);
    next.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Users, AutoLogInProgramTest,
                         ::testing::Values(Attempt{"visitor", "v1sit", 2, ""}, Attempt{"mgr", "m4nage", 1, ""},
                                           Attempt{"visitor", "v1sit", 2, "admin"},
                                           Attempt{"mgr", "m4nage", 1, "admin"}),
                         [](const ::testing::TestParamInfo<Attempt> &info) {
                             return std::string(info.param.user)
                                    + (*info.param.storedBefore ? "_admin_kept" : "_nothing_kept");
                         });

// A guest stores himself with his own password; the next start logs him in
// without asking.
TEST_F(AutoLogInProgramTest, AGuestStoresHimself)
{
    {
        CAirwardenApp app;
        ASSERT_TRUE(Start(&app, QStringLiteral("visitor"), QStringLiteral("v1sit")));
        int autoLogs = 0;
        modal.SetDialogAnswer([&](QDialog *dialog) {
            if (auto *sheet = qobject_cast<COptionSheet *>(dialog))
                return ChooseAutomaticLogin(sheet, QStringLiteral("visitor"));
            if (qobject_cast<CAutoLogDlg *>(dialog)) {
                ++autoLogs;
                return TypeAndPressOk(dialog, QStringLiteral("visitor"), QStringLiteral("v1sit"));
            }
            return int(QDialog::Rejected);
        });
        app.MainFrame()->Action(Cmd::Options)->trigger();
        EXPECT_EQ(autoLogs, 1);
        app.ExitInstance();
    }
    EXPECT_EQ(StoredAutoLogValue("DefaultUser"), QStringLiteral("visitor"));
    EXPECT_EQ(StoredAutoLogValue("DefaultUserLevel"), QStringLiteral("2"));
    EXPECT_EQ(StoredAutoLogValue("EnableLog"), QStringLiteral("1"));

    CAirwardenApp next;
    ASSERT_TRUE(Start(&next, QString(), QString()));
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(next.UserName(), QStringLiteral("visitor"));
    EXPECT_EQ(next.UserLevel(), 2);
    next.ExitInstance();
}

} // namespace
