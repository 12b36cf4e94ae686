/*
 * Drives the option sheet the way a user would: a test seeds stored options or database rows,
 * builds a sheet, finds widgets by object name, fills or clicks them, and then calls Apply, accept
 * or a page's own slot. Results are read back from the application profile, either raw or through
 * ReadOptions, from the test database, or from the message boxes caught by a recorder. The profile
 * and the database are the state a sheet shares with its test, so seeds come before the sheet is
 * built. A page other than the first has to be made active before OK writes its values.
 */
#include "admin_test_support.h"

#include "app/admin/admin_texts.h"
#include "app/admin/option_advance_page.h"
#include "app/admin/option_config_page.h"
#include "app/admin/option_db_page.h"
#include "app/admin/option_sheet.h"
#include "app/admin/option_sys_page.h"
#include "app/core/user_texts.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/text_cipher.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"
#include "tests/support/layout_settle.h"
#include "tests/support/list_headers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using apptest::WriteOption;

// Looks a widget up by its object name anywhere below the parent. A miss is reported with the
// name, but as an EXPECT, because the ASSERT macros cannot be used in a function that returns a
// value. The null pointer still goes back to the caller, so a renamed widget shows up as this
// failure followed by a crash in callers that use the result at once.
template <class T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Works for line edits only; a label is not a QLineEdit and would be reported as missing, which is
// why the module page tests have Info.
QString Text(QWidget *page, const char *name)
{
    return Child<QLineEdit>(page, name)->text();
}

// QLineEdit::setText emits textChanged but not textEdited, and a validator does not stop it.
// Out-of-range text therefore reaches the page's own checks, while code that waits for textEdited
// does not run.
void SetText(QWidget *page, const char *name, const QString &text)
{
    Child<QLineEdit>(page, name)->setText(text);
}

// Goes through click(), so radio buttons change their group and the connected slots run as for a
// mouse click. Qt ignores click() on a disabled button, so a control has to be enabled before this
// has any effect.
void Click(QWidget *page, const char *name)
{
    Child<QAbstractButton>(page, name)->click();
}

// Reads the profile's raw text, before ReadOptions deciphers anything. Tests use it to see what is
// really kept for a secret.
QString Stored(const char *section, const char *name)
{
    return Profile::Application().GetProfileString(QLatin1String(section), QLatin1String(name));
}

// The default for a missing key is a number that no test expects, so an option that was never
// written fails a comparison instead of passing as a plausible 0. Times come back in seconds here,
// not in the hundredths that ReadOptions gives.
int StoredInt(const char *section, const char *name, int missing = -12345)
{
    return Profile::Application().GetProfileInt(QLatin1String(section), QLatin1String(name), missing);
}

// Uses the key table that the stored secrets are read with, so a value seeded this way appears as
// plain text in the page's edit.
QString Enciphered(const QString &plain)
{
    return EncryptString(plain, SuiteCipherKeyTable());
}

// The options that the pages edit, for comparing two readings.
QStringList Edited(const AppOptions &o)
{
    // Both readings list the options in the same order, so a difference can be traced to its field
    // by position. An option missing from this list could change without the comparison noticing,
    // so a new option on a page belongs here too.
    const QVariantList values = {o.discoveryTimeout, o.discoveryRetry, o.netAdapters, o.pollingMethod, o.pollingInterval,
            o.enableLog, o.defaultUser, o.defaultUserLevel, o.snmpPort, o.publicString, o.privateString,
            o.snmpResponseTimeOut, o.eventCountNotice, o.clientInforCountNotice, o.trafficCountNotice,
            o.syslogCountNotice, o.appLogCountNotice, o.language, o.voraSetTimeout, o.rebootTime,
            o.configFlashUpdateTime, o.factoryResetTime, o.fwDownloadTime, o.fwFlashUpdateTime,
            o.timingTolerance, o.ftpMethod, o.ftpPort, o.ftpUserName, o.ftpPassword, o.remoteFtpIpAddress};
    // Text gives options of different types one comparable form, and a failing comparison prints
    // readable values.
    QStringList texts;
    for (const QVariant &value : values)
        texts << value.toString();
    return texts;
}

// Answers every message box with `answer` and records its text.
class AnswerMessages
{
public:
    // The responder captures this, so the object has to live for as long as the responder is
    // installed. The destructor puts the previous responder back, which is why the tests keep
    // these objects in small blocks of their own: the recorder that was active before takes over
    // again at the closing brace.
    explicit AnswerMessages(QMessageBox::StandardButton answer)
    {
        // A request that carries a dialog is not a message box: it is turned down and not
        // recorded, so messages holds only the texts of real questions and notices, in the order
        // they appeared.
        m_previous = ModalSeam::SetResponder([this, answer](const ModalSeam::Request &request) {
            if (request.dialog)
                return int(QDialog::Rejected);
            messages << request.text;
            return int(answer);
        });
    }
    ~AnswerMessages() { ModalSeam::SetResponder(m_previous); }
    QStringList messages;

private:
    // The responder that was in force before this object, normally that of the fixture's recorder.
    ModalSeam::Responder m_previous;
};

// GoogleTest builds a new fixture object for each test. Several tests check that a key has no
// value yet, so they depend on starting without options left over from another test.
class OptionPagesTest : public ::testing::Test
{
protected:
    // Every page shown, as a user who looks at each before pressing OK.
    void ShowEveryPage(COptionSheet &sheet)
    {
        // A page that was never active writes nothing at OK, so a round trip over all the options
        // proves something only after each page has been visited.
        for (COptionPage *page : sheet.Pages())
            sheet.SetActivePage(page);
        sheet.SetActivePage(sheet.Pages().constFirst());
    }
    // Returns the first field of the first row as a number, not a count of result rows. The
    // queries therefore select COUNT(*) or, in one test, MIN(ID). The values are bound to the
    // question marks in order, so a path with an apostrophe needs no quoting.
    int Rows(const QString &sql, const QVariantList &values = {})
    {
        CADORecordset rs(&f.db);
        rs.Open(sql, values);
        int n = 0;
        rs.GetFieldValue(0, n);
        return n;
    }

    // Members are destroyed in reverse order, so the recorder below goes first and the fixture
    // with the database last. A sheet made in a test body is gone before either, which matters
    // because its destructor still writes a history row.
    admintest::AdminFixture f;
    apptest::ModalRecorder modal;
};

// --- the sheet -------------------------------------------------------------

TEST_F(OptionPagesTest, AdministratorsAndManagersGetFourPagesAGuestOne)
{
    // Level 0 is the administrator and 1 the manager. The comparison covers the order of the pages
    // as well as their captions.
    for (const int level : {0, 1}) {
        COptionSheet sheet(f.Context(QStringLiteral("someone"), level));
        QStringList captions;
        for (COptionPage *page : sheet.Pages())
            captions << page->Caption();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("General"), QStringLiteral("Module"),
                                         QStringLiteral("Database Maintenance"), QStringLiteral("Advanced")}));
    }
    // Level 2 is the guest. The size is asserted first because the next check indexes the list.
    COptionSheet guest(f.Context(QStringLiteral("visitor"), 2));
    ASSERT_EQ(guest.Pages().size(), 1);
    EXPECT_EQ(guest.Pages()[0], guest.SysPage());
}

TEST_F(OptionPagesTest, TheSheetLogsEntranceAndQuit)
{
    {
        // The inner block sets the lifetime of the sheet: the entrance row exists as soon as the
        // constructor returns, and the quit row appears only when the block ends and the sheet is
        // destroyed. Neither accept nor Apply is called, so the two rows do not depend on how the
        // sheet is closed.
        COptionSheet sheet(f.Context(QStringLiteral("mgr"), 1));
        EXPECT_EQ(apptest::HistoryRows(f.db),
                  QStringList{QStringLiteral("SystemSetting|mgr|Entrance System setting")});
    }
    EXPECT_EQ(apptest::HistoryRows(f.db),
              (QStringList{QStringLiteral("SystemSetting|mgr|Entrance System setting"),
                           QStringLiteral("SystemSetting|mgr|Quit System setting")}));
}

// Opening the sheet, looking at every page and pressing OK leaves every
// option as it was: the times go out in seconds and come back x100, the
// secrets go out enciphered and come back deciphered.
TEST_F(OptionPagesTest, OkWithoutChangesKeepsEveryOption)
{
    // The store holds seconds: 45 here is read by ReadOptions as 4500, shown by the page as 45 and
    // must be written as 45 again. A missed or doubled conversion on the way would change the
    // second reading.
    WriteOption(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 45);
    WriteOption(QStringLiteral("Option"), QStringLiteral("PollingMethod"), 1);
    WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 7);
    WriteOption(QStringLiteral("Option"), QStringLiteral("PublicString"), Enciphered(QStringLiteral("pub-1")));
    // The level goes with the user chosen in the list (admin here).
    WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
    WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
    WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 0);
    WriteOption(QStringLiteral("System"), QStringLiteral("DiscoveryTimeout"), 9);
    WriteOption(QStringLiteral("Database"), QStringLiteral("nSyslogCountNotice"), 777);
    // Differs from the 50 that the Default button sets for this time, so a page that wrote its
    // defaults instead of the stored value would be caught.
    WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("RebootTime"), 33);
    WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPassword"), Enciphered(QStringLiteral("ftp pw")));
    WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("RemoteFtpIpAddress"), QStringLiteral("10.1.2.3"));
    // Taken after the seeds and before the sheet exists, because accept rewrites the same profile.
    const AppOptions before = ReadOptions(Profile::Application());
    COptionSheet sheet(f.Context());
    ShowEveryPage(sheet);
    sheet.accept();
    // The recorded messages are added to the failure text, since a refused page explains itself
    // only in its message box.
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Edited(ReadOptions(Profile::Application())), Edited(before));
    // Seeded above as nSyslogCountNotice and read here with a capital L: after OK the 777 has to
    // be found under this spelling as well.
    EXPECT_EQ(StoredInt("Database", "nSysLogCountNotice"), 777);
    EXPECT_TRUE(modal.Messages().isEmpty());
}

TEST_F(OptionPagesTest, APageNeverShownWritesNothing)
{
    // No page is selected by hand, so only the General page, the first one, counts as shown.
    COptionSheet sheet(f.Context());
    sheet.accept();
    // FtpMethod belongs to the Advanced page and DelMothod to the database page, so neither key
    // may appear. PollingMethod comes from the General page and shows that OK did write something;
    // without it the test would also pass if accept did nothing.
    EXPECT_FALSE(Profile::Application().HasValue(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpMethod")));
    EXPECT_FALSE(Profile::Application().HasValue(QStringLiteral("Database"), QStringLiteral("DelMothod")));
    EXPECT_TRUE(Profile::Application().HasValue(QStringLiteral("Option"), QStringLiteral("PollingMethod")));
}

// --- General ---------------------------------------------------------------

TEST_F(OptionPagesTest, GeneralPageShowsSecondsAndWritesHundredthsBack)
{
    // Seeded before the sheet is built: the General page is already filled when the constructor
    // returns, without being shown or activated.
    WriteOption(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 45);
    WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 7);
    WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPPort"), 1161);
    WriteOption(QStringLiteral("System"), QStringLiteral("DiscoveryTimeout"), 9);
    WriteOption(QStringLiteral("System"), QStringLiteral("DiscoveryRetry"), 3);
    WriteOption(QStringLiteral("Option"), QStringLiteral("PublicString"), Enciphered(QStringLiteral("pub-1")));
    WriteOption(QStringLiteral("Option"), QStringLiteral("PrivateString"), Enciphered(QStringLiteral("priv-2")));
    COptionSheet sheet(f.Context());
    QWidget *page = sheet.SysPage();
    EXPECT_EQ(Text(page, "intervalEdit"), QStringLiteral("45"));
    EXPECT_EQ(Text(page, "responseTimeoutEdit"), QStringLiteral("7"));
    EXPECT_EQ(Text(page, "portEdit"), QStringLiteral("1161"));
    EXPECT_EQ(Text(page, "discoveryTimeoutEdit"), QStringLiteral("9"));
    EXPECT_EQ(Text(page, "retryEdit"), QStringLiteral("3"));
    EXPECT_EQ(Text(page, "publicEdit"), QStringLiteral("pub-1"));
    // Password mode changes only what is drawn. text() still returns the plain string, which is
    // why the comparison of publicEdit above works.
    EXPECT_EQ(Child<QLineEdit>(page, "publicEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Child<QLineEdit>(page, "privateEdit")->echoMode(), QLineEdit::Password);

    // Several of the new values sit on the edge of what is accepted: 60 is the highest response
    // timeout, 65535 the highest port and 5 the lowest discovery timeout. The refusals one step
    // further are tested in GeneralValuesOutOfRangeAreRefused.
    SetText(page, "intervalEdit", QStringLiteral("20"));
    SetText(page, "responseTimeoutEdit", QStringLiteral("60"));
    SetText(page, "portEdit", QStringLiteral("65535"));
    SetText(page, "discoveryTimeoutEdit", QStringLiteral("5"));
    SetText(page, "retryEdit", QStringLiteral("0"));
    SetText(page, "publicEdit", QStringLiteral("new public"));
    // The quotes and the space have to survive enciphering, storing and reading back unchanged.
    SetText(page, "privateEdit", QStringLiteral("new 'private'"));
    Click(page, "pollingEnableRadio");
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);

    const AppOptions o = ReadOptions(Profile::Application());
    // The 20 seconds typed are held as 20 * 100 = 2000; in the same way 60 becomes 6000 and 5
    // becomes 500. The retry count and the port are plain numbers and are not scaled.
    EXPECT_EQ(o.pollingInterval, 2000);
    EXPECT_EQ(o.snmpResponseTimeOut, 6000);
    EXPECT_EQ(o.discoveryTimeout, 500);
    EXPECT_EQ(o.discoveryRetry, 0);
    EXPECT_EQ(o.snmpPort, 65535);
    EXPECT_EQ(o.pollingMethod, 1);
    EXPECT_EQ(o.publicString, QStringLiteral("new public"));
    EXPECT_EQ(o.privateString, QStringLiteral("new 'private'"));
    // The raw value is still 20: the factor of 100 is applied when the options are read, not when
    // they are stored.
    EXPECT_EQ(StoredInt("Option", "PollingInterval"), 20);
    // The plus sign also makes an empty value fail, so a secret that was not written at all does
    // not pass as enciphered.
    static const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]+$"));
    for (const char *secret : {"PublicString", "PrivateString"}) {
        EXPECT_TRUE(upperHex.match(Stored("Option", secret)).hasMatch()) << secret;
        // Both secrets typed above contain the word "new", so it would show up if plain text had
        // been stored.
        EXPECT_FALSE(Stored("Option", secret).contains(QStringLiteral("new"))) << secret;
    }
}

TEST_F(OptionPagesTest, GeneralValuesOutOfRangeAreRefused)
{
    struct Case
    {
        const char *field;
        const char *text;
    };
    // Mostly the first value outside a range: the interval runs from 10 to 60, the two timeouts
    // from 5 to 60, the retry count ends at 5 and the port at 65535. The last case is an empty
    // field, which has to be refused too.
    const Case cases[] = {
        {"intervalEdit", "9"}, {"intervalEdit", "61"}, {"responseTimeoutEdit", "4"},
        {"responseTimeoutEdit", "61"}, {"discoveryTimeoutEdit", "4"}, {"discoveryTimeoutEdit", "61"},
        {"retryEdit", "6"}, {"portEdit", "65536"}, {"portEdit", ""},
    };
    for (const Case &c : cases) {
        // A recorder and a sheet for each case, so the count of one message belongs to this case
        // alone and a bad value cannot carry over to the next.
        apptest::ModalRecorder messages;
        COptionSheet sheet(f.Context());
        sheet.show();
        // QApplication::focusWidget gives a widget only while its window is active, so the sheet
        // has to be shown and activated before the focus check below can mean anything.
        QApplication::setActiveWindow(&sheet);
        QWidget *page = sheet.SysPage();
        // The interval can be edited only while polling is on, and a disabled edit can take no
        // focus. The click also makes a change that must not be saved, which the last check of the
        // loop relies on.
        Click(page, "pollingEnableRadio");
        SetText(page, c.field, QLatin1String(c.text));
        sheet.accept();
        EXPECT_NE(sheet.result(), QDialog::Accepted) << c.field << "=" << c.text;
        EXPECT_EQ(messages.Messages().size(), 1) << c.field << "=" << c.text;
        EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(page, c.field)) << c.field;
        // The radio button was clicked, yet its option is not stored: one bad field stops the
        // writing of the whole page. This also keeps the profile free of the key for the next
        // case.
        EXPECT_FALSE(Profile::Application().HasValue(QStringLiteral("Option"), QStringLiteral("PollingMethod")));
    }
    // The bounds themselves are accepted.
    COptionSheet sheet(f.Context());
    // 10 is one above the refused 9, and 5 one below the refused 6.
    SetText(sheet.SysPage(), "intervalEdit", QStringLiteral("10"));
    SetText(sheet.SysPage(), "retryEdit", QStringLiteral("5"));
    EXPECT_TRUE(sheet.Apply());
}

TEST_F(OptionPagesTest, TheUserListShowsTheUsersAndAdminFirst)
{
    // The third argument is the level, shown by the list as text: 1 becomes "Manager" and 2
    // "guest". The admin row is there without being added here.
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("m"), 1, QStringLiteral("night shift"));
    f.AddUser(QStringLiteral("visitor"), QStringLiteral("v"), 2);
    COptionSheet sheet(f.Context());
    auto *list = Child<QTableWidget>(sheet.SysPage(), "userList");
    ASSERT_EQ(list->rowCount(), 3);
    // A cell without an item counts as empty text, so the number of bars stays the same in each
    // row. The admin row, with its last two columns empty, reads "admin|Administrator||".
    const auto row = [list](int r) {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << (list->item(r, c) ? list->item(r, c)->text() : QString());
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_EQ(row(0), QStringLiteral("admin|Administrator||"));
    EXPECT_EQ(row(1), QStringLiteral("mgr|Manager|2024-05-06 07:08:09|night shift"));
    EXPECT_EQ(row(2), QStringLiteral("visitor|guest|2024-05-06 07:08:09|"));
    // Name-and-password login: the list is off.
    EXPECT_FALSE(list->isEnabled());
    // Only automatic login needs a user to be picked, so the list becomes usable with this choice.
    Click(sheet.SysPage(), "autoLoginRadio");
    EXPECT_TRUE(list->isEnabled());
}

// The sheet at the size it opens with shows each privilege whole,
// "Administrator" too, under a header that spans the list.
TEST_F(OptionPagesTest, TheUserListShowsEachPrivilegeWholeAtTheSheetsSize)
{
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("m"), 1, QStringLiteral("night shift"));
    COptionSheet sheet(f.Context());
    sheet.show();
    // Column widths and cell rectangles are final only once the layouts have settled; measured
    // earlier they could belong to an interim size.
    ASSERT_TRUE(awtest::SettleLayouts(&sheet));
    auto *list = Child<QTableWidget>(sheet.SysPage(), "userList");
    ASSERT_EQ(list->rowCount(), 2);
    // What the list's cells draw: the text in the cell less its margins.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QModelIndex privilege = list->model()->index(row, 1);
        const QString text = privilege.data().toString();
        const QRect cell = list->visualRect(privilege);
        // elidedText returns its input unchanged when the text fits and a version with an ellipsis
        // when it does not, so equality means the privilege is readable in full.
        EXPECT_EQ(list->fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 2 * margin), text)
            << text.toStdString() << " in " << cell.width();
        // visualRect is in viewport coordinates, so a right edge beyond the viewport's width would
        // mean the column is reached only by scrolling sideways.
        EXPECT_LE(cell.right(), list->viewport()->width()) << "in view without scrolling";
    }
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(awtest::ShortListHeaders(&sheet), QStringList());
    EXPECT_TRUE(sheet.grab().save(QDir(apptest::OutputFolder()).filePath(QStringLiteral("options_user_list.png"))));
}

TEST_F(OptionPagesTest, TheDefaultUserIsFoundByTheStartOfItsName)
{
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("m"), 1);
    // "adm" finds admin in row 0 and "MG" finds mgr in row 1, so the stored text may be just the
    // start of a name and its case is ignored.
    for (const auto &[stored, row] : {std::pair{QStringLiteral("adm"), 0}, std::pair{QStringLiteral("MG"), 1}}) {
        WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), stored);
        COptionSheet sheet(f.Context());
        auto *list = Child<QTableWidget>(sheet.SysPage(), "userList");
        // Stops the test before the index below is used on an empty list, which is what a name
        // that was not found would leave.
        ASSERT_FALSE(list->selectedRanges().isEmpty()) << stored.toStdString();
        EXPECT_EQ(list->selectedRanges()[0].topRow(), row) << stored.toStdString();
    }
}

// Choosing automatic login for a user asks for that user's password first.
TEST_F(OptionPagesTest, AutomaticLoginNeedsTheUsersPassword)
{
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("right"), 1);
    // Declared before the recorder because its callback holds a reference to it. Changing the
    // string between two calls of Apply changes the password that the next dialog is given.
    QString typed;
    // Stands in for the user at the password dialog: it types the current text, presses OK and
    // hands back whatever result the dialog set itself, so accepting or refusing the password
    // stays with the code under test.
    apptest::ModalRecorder answers([&typed](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        return dialog->result();
    });
    COptionSheet sheet(f.Context());
    QWidget *page = sheet.SysPage();
    Click(page, "autoLoginRadio");
    auto *list = Child<QTableWidget>(page, "userList");
    // With no row selected, Apply stops at the missing user. The exact comparison of the messages
    // also shows that no complaint about a password came along.
    list->clearSelection();
    EXPECT_FALSE(sheet.Apply());
    EXPECT_EQ(answers.Messages(), QStringList{AdminText(AdminTextId::ChooseDefaultUser)});

    // Row 0 is admin, so row 1 is mgr, the user whose password is "right".
    list->selectRow(1);
    typed = QStringLiteral("wrong");
    EXPECT_FALSE(sheet.Apply());
    EXPECT_EQ(answers.Count(UserText(UserTextId::WrongLogin)), 1);
    // After two refusals nothing about automatic login may be stored, or the program could log in
    // as a user whose password was never given.
    EXPECT_FALSE(Profile::Application().HasValue(QStringLiteral("Option"), QStringLiteral("EnableLog")));

    typed = QStringLiteral("right");
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(Stored("Option", "DefaultUser"), QStringLiteral("mgr"));
    // The level was not typed anywhere: it follows from the chosen user, who was added with level
    // 1.
    EXPECT_EQ(StoredInt("Option", "DefaultUserLevel"), 1);
    EXPECT_EQ(StoredInt("Option", "EnableLog"), 1);

    // A later change is written too, without asking for the password again.
    typed = QStringLiteral("wrong");
    // The wrong password is in place again, so if the page asked a second time the count of
    // WrongLogin would rise to 2. It stays at 1, the refusal from before, because this user has
    // already been confirmed on the open sheet.
    SetText(page, "intervalEdit", QStringLiteral("50"));
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(StoredInt("Option", "PollingInterval"), 50);
    EXPECT_EQ(answers.Count(UserText(UserTextId::WrongLogin)), 1);
}

TEST_F(OptionPagesTest, AutomaticLoginAsTheSameUserAsksNothing)
{
    // admin is already the stored default user, so switching to automatic login names nobody new
    // and needs no password.
    WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
    // A dialog is a failure in itself. The rejected result only lets the page finish its work, so
    // the test ends normally instead of waiting.
    apptest::ModalRecorder answers([](QDialog *) {
        ADD_FAILURE() << "no dialog expected";
        return int(QDialog::Rejected);
    });
    COptionSheet sheet(f.Context());
    Click(sheet.SysPage(), "autoLoginRadio");
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(StoredInt("Option", "DefaultUserLevel"), 0);
    EXPECT_EQ(StoredInt("Option", "EnableLog"), 1);
}

TEST_F(OptionPagesTest, BackToNameAndPasswordClearsTheDefaultUser)
{
    f.AddUser(QStringLiteral("visitor"), QStringLiteral("v"), 2);
    // Starts from automatic login as visitor. The level is deliberately not seeded, so the value
    // read at the end can only have come from Apply.
    WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
    WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("visitor"));
    COptionSheet sheet(f.Context());
    Click(sheet.SysPage(), "askLoginRadio");
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(Stored("Option", "DefaultUser"), QString());
    // A level is written even though the user's name is emptied: 2, which is the guest level. A
    // missing key would read as -12345 and fail.
    EXPECT_EQ(StoredInt("Option", "DefaultUserLevel"), 2);
    EXPECT_EQ(StoredInt("Option", "EnableLog"), 0);
}

TEST_F(OptionPagesTest, AGuestChangesOnlyTheLogonAndThePollingType)
{
    // Out of range, but the guest cannot change it: it is kept, not refused.
    WriteOption(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 5);
    COptionSheet sheet(f.Context(QStringLiteral("visitor"), 2));
    QWidget *page = sheet.SysPage();
    // Looked up as plain QWidget, since the list mixes a combo box with line edits and only the
    // enabled state matters.
    for (const char *off : {"adapterCombo", "publicEdit", "privateEdit", "portEdit", "retryEdit",
                            "discoveryTimeoutEdit", "responseTimeoutEdit", "intervalEdit"})
        EXPECT_FALSE(Child<QWidget>(page, off)->isEnabled()) << off;
    for (const char *on : {"askLoginRadio", "autoLoginRadio", "pollingDisableRadio", "pollingEnableRadio"})
        EXPECT_TRUE(Child<QWidget>(page, on)->isEnabled()) << on;
    // For an administrator this click enables the interval, as
    // ThePollingIntervalFollowsThePollingType shows. For a guest the level has to win and the edit
    // stays off.
    Click(page, "pollingEnableRadio");
    EXPECT_FALSE(Child<QWidget>(page, "intervalEdit")->isEnabled());
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(StoredInt("Option", "PollingMethod"), 1);
    // The 5 survives as it was, neither refused nor pulled up to the minimum, while the polling
    // type next to it was saved.
    EXPECT_EQ(StoredInt("Option", "PollingInterval"), 5);
    EXPECT_TRUE(modal.Messages().isEmpty());
}

TEST_F(OptionPagesTest, ThePollingIntervalFollowsThePollingType)
{
    COptionSheet sheet(f.Context());
    QWidget *page = sheet.SysPage();
    // Both directions are clicked, so the result does not depend on which type the sheet starts
    // with.
    Click(page, "pollingDisableRadio");
    EXPECT_FALSE(Child<QWidget>(page, "intervalEdit")->isEnabled());
    Click(page, "pollingEnableRadio");
    EXPECT_TRUE(Child<QWidget>(page, "intervalEdit")->isEnabled());
}

TEST(NetworkAdapters, TheStoredAdapterIsFoundByTheStartOfItsName)
{
    // With no stored name the first adapter, index 0, is taken. "WLP" matches wlp3s0 whatever the
    // case, and "eth1" has to pass over eth0 to reach index 2. A name that matches nothing gives
    // -1, and so does an empty list, even without a stored name.
    const QStringList names = {QStringLiteral("eth0"), QStringLiteral("wlp3s0"), QStringLiteral("eth1")};
    EXPECT_EQ(FindAdapter(names, QString()), 0);
    EXPECT_EQ(FindAdapter(names, QStringLiteral("WLP")), 1);
    EXPECT_EQ(FindAdapter(names, QStringLiteral("eth1")), 2);
    EXPECT_EQ(FindAdapter(names, QStringLiteral("enp0s1")), -1);
    EXPECT_EQ(FindAdapter({}, QString()), -1);
    // Loopback is never offered.
    for (const NetworkAdapter &adapter : LocalNetworkAdapters())
        EXPECT_NE(adapter.name, QStringLiteral("lo"));
}

// --- Module ----------------------------------------------------------------

class ModulePageTest : public OptionPagesTest
{
protected:
    // A context with two plug-ins, loaded in the order 6830, 4610. That is the reverse of the
    // alphabetical order, so the sorting of the model list becomes visible.
    AdminContext WithPlugins()
    {
        AdminContext context = f.Context();
        PluginRecord dual;
        dual.model = QStringLiteral("TRV-6830");
        dual.moduleText = QStringLiteral("Dual-band module 2024-01-02");
        dual.bands = {QStringLiteral("11a"), QStringLiteral("11b/g")};
        // The two capability numbers make up the version, the second with at least two digits: 2
        // and 5 show as 2.05, while 1 and 10 of the other plug-in show as 1.10.
        dual.capability1 = 2;
        dual.capability2 = 5;
        PluginRecord single;
        single.model = QStringLiteral("TRV-4610");
        single.moduleText = QStringLiteral("Single-band module");
        single.bands = {QStringLiteral("11g")};
        single.capability1 = 1;
        single.capability2 = 10;
        context.plugins = {dual, single};
        return context;
    }
    QString Info(QWidget *page, const char *label) { return Child<QLabel>(page, label)->text(); }
    // value(0) gives a null item when the model is not in the list, where indexing an empty result
    // would run past its end. A misspelt model therefore fails in the checks that follow rather
    // than here.
    void Choose(QWidget *page, const QString &model)
    {
        auto *list = Child<QListWidget>(page, "modelList");
        list->setCurrentItem(list->findItems(model, Qt::MatchExactly).value(0));
    }
};

TEST_F(ModulePageTest, TheModelsAndWhatTheirPlugInsSay)
{
    COptionSheet sheet(WithPlugins());
    COptionConfigPage *page = sheet.ConfigPage();
    sheet.SetActivePage(page);
    auto *list = Child<QListWidget>(page, "modelList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("TRV-4610"));   // sorted
    // The first row of the sorted list is selected when the page opens, so its details are on view
    // before any click.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Info(page, "modelNameValue"), QStringLiteral("TRV-4610"));
    EXPECT_EQ(Info(page, "versionValue"), QStringLiteral("1.10"));
    Choose(page, QStringLiteral("TRV-6830"));
    EXPECT_EQ(Info(page, "descriptionValue"), QStringLiteral("Dual-band module 2024-01-02"));
    EXPECT_EQ(Info(page, "versionValue"), QStringLiteral("2.05"));
    // A space follows each band, the last one included, so the trailing space is part of the
    // expected text.
    EXPECT_EQ(Info(page, "bandValue"), QStringLiteral("11a 11b/g "));
    // No row in ModuleFWTable exists for this model, so its path is shown empty.
    EXPECT_EQ(Text(page, "firmwareEdit"), QString());
}

TEST_F(ModulePageTest, AModelTwoPlugInsServeIsListedOnceWithTheFirstLoaded)
{
    AdminContext context = WithPlugins();
    PluginRecord later;
    later.model = QStringLiteral("TRV-9150");
    later.moduleText = QStringLiteral("Later revision");
    later.bands = {QStringLiteral("11a"), QStringLiteral("11b/g")};
    later.capability1 = 3;
    later.capability2 = 21;
    // Copied so that model and bands are the same; only the description and the version tell the
    // two records apart.
    PluginRecord earlier = later;
    earlier.moduleText = QStringLiteral("Earlier revision");
    earlier.capability1 = 1;
    earlier.capability2 = 0;
    // Load order: the later revision first, the other models between them.
    context.plugins = {later, context.plugins.at(0), earlier, context.plugins.at(1)};
    COptionSheet sheet(context);
    COptionConfigPage *page = sheet.ConfigPage();
    sheet.SetActivePage(page);
    auto *list = Child<QListWidget>(page, "modelList");
    // Four records but three models, since both TRV-9150 records share one entry.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->findItems(QStringLiteral("TRV-9150"), Qt::MatchExactly).size(), 1);
    Choose(page, QStringLiteral("TRV-9150"));
    // The text and the version have to come from the same record, the one loaded first; the second
    // record would have given "Earlier revision".
    EXPECT_EQ(Info(page, "descriptionValue"), QStringLiteral("Later revision"));
    EXPECT_EQ(Info(page, "versionValue"), QStringLiteral("3.21"));
}

TEST_F(ModulePageTest, SavingAModelsFirmwareKeepsOneRowAndDropsItsUsers)
{
    // Inserted first, so this row gets ID 1 and the OTHER row ID 2. The ModuleToUserTable rows
    // below refer to those numbers: users 5 and 6 for the first module and user 5 for the second.
    f.db.Execute(QStringLiteral("INSERT INTO ModuleFWTable (ModelName, FirmwarePath) VALUES (?, ?)"),
                 {QStringLiteral("TRV-6830"), QStringLiteral("/old/6830.tfp")});
    f.db.Execute(QStringLiteral("INSERT INTO ModuleFWTable (ModelName, FirmwarePath) VALUES (?, ?)"),
                 {QStringLiteral("OTHER"), QStringLiteral("/fw/other.tfp")});
    f.db.Execute(QStringLiteral("INSERT INTO ModuleToUserTable (ModuleID, UserID) VALUES (1, 5), (1, 6), (2, 5)"));
    COptionSheet sheet(WithPlugins());
    COptionConfigPage *page = sheet.ConfigPage();
    sheet.SetActivePage(page);
    Choose(page, QStringLiteral("TRV-6830"));
    EXPECT_EQ(Text(page, "firmwareEdit"), QStringLiteral("/old/6830.tfp"));
    // Saving twice shows that a path replaces the one before it instead of adding a row. The
    // second path contains an apostrophe, which would end a quoted string if it were pasted into
    // the SQL text.
    for (const QString &path : {QStringLiteral("/fw/6830 v2.tfp"), QStringLiteral("/fw/O'Neil.tfp")}) {
        SetText(page, "firmwareEdit", path);
        page->OnSave();
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleFWTable WHERE ModelName=?"),
                       {QStringLiteral("TRV-6830")}), 1);
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleFWTable WHERE FirmwarePath=?"), {path}), 1);
    }
    // A new path drops the links of its own module only: both rows of module 1 are gone and the
    // one of module 2 is kept.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleToUserTable WHERE ModuleID=1")), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleToUserTable WHERE ModuleID=2")), 1);

    // A model without a row gets one.
    Choose(page, QStringLiteral("TRV-4610"));
    EXPECT_EQ(Text(page, "firmwareEdit"), QString());
    SetText(page, "firmwareEdit", QStringLiteral("/fw/4610.tfp"));
    // OnSave writes to the database at once, without OK or Apply on the sheet.
    page->OnSave();
    // The rows are TRV-6830, OTHER and the new TRV-4610.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleFWTable")), 3);
    EXPECT_TRUE(modal.Messages().isEmpty());
    // The sheet's OK writes nothing for this page.
    EXPECT_TRUE(sheet.Apply());
}

TEST_F(ModulePageTest, EmptyAndOverlongPathsAreRefused)
{
    COptionSheet sheet(WithPlugins());
    COptionConfigPage *page = sheet.ConfigPage();
    sheet.SetActivePage(page);
    // A model is selected from the start, so it is the empty path that is refused here.
    page->OnSave();
    // One slash and 199 letters make 200 characters, the longest path accepted. The extra letter
    // below makes 201, which is refused.
    const QString fits = QLatin1Char('/') + QString(199, QLatin1Char('a'));
    SetText(page, "firmwareEdit", fits + QLatin1Char('b'));
    page->OnSave();
    EXPECT_EQ(modal.Messages(), (QStringList{AdminText(AdminTextId::NoModelOrPath), AdminText(AdminTextId::PathTooLong)}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleFWTable")), 0);
    SetText(page, "firmwareEdit", fits);
    page->OnSave();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ModuleFWTable WHERE FirmwarePath=?"), {fits}), 1);
}

// --- Database Maintenance --------------------------------------------------

TEST_F(OptionPagesTest, WarningLimitsRoundTripForEveryKind)
{
    WriteOption(QStringLiteral("Database"), QStringLiteral("nEventCountNotice"), 10);
    WriteOption(QStringLiteral("Database"), QStringLiteral("nSyslogCountNotice"), 50);
    // In the store 2 means delete before a date and 1 delete the first records, as the radio
    // button below and the last check of this test show.
    WriteOption(QStringLiteral("Database"), QStringLiteral("DelMothod"), 2);
    COptionSheet sheet(f.Context());
    COptionDbPage *page = sheet.DbPage();
    sheet.SetActivePage(page);
    auto *kinds = Child<QComboBox>(page, "kindCombo");
    EXPECT_EQ(Text(page, "limitEdit"), QStringLiteral("10"));
    EXPECT_TRUE(Child<QRadioButton>(page, "deleteBeforeRadio")->isChecked());
    EXPECT_EQ(Text(page, "countEdit"), QStringLiteral("100"));
    EXPECT_EQ(Child<QDateEdit>(page, "dateEdit")->date(), QDate::currentDate());

    // Every kind shows its own limit (1000 when none is stored) and keeps
    // what was typed for it while another kind is shown.
    const int typed[] = {11, 22, 33, 44, 55};
    // Only events and syslog were seeded, with 10 and 50; the three kinds between them fall back
    // to 1000.
    const int shown[] = {10, 1000, 1000, 1000, 50};
    for (int kind = 0; kind < kinds->count(); ++kind) {
        // setCurrentIndex does not emit activated, the signal of a choice made by the user, and
        // emits nothing when the index stays the same, as in the first round. The slot is
        // therefore called by hand.
        kinds->setCurrentIndex(kind);
        page->OnKindChanged(kind);
        EXPECT_EQ(Text(page, "limitEdit"), QString::number(shown[kind])) << kind;
        SetText(page, "limitEdit", QString::number(typed[kind]));
    }
    // Going back has to store the 55 still in the edit for the last kind before the 11 of the
    // first is shown. The checks on the options after OK confirm both.
    kinds->setCurrentIndex(0);
    page->OnKindChanged(0);
    EXPECT_EQ(Text(page, "limitEdit"), QStringLiteral("11"));
    Click(page, "deleteTopRadio");
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    const AppOptions o = ReadOptions(Profile::Application());
    // Each typed number is different, so two kinds stored under each other's key would be noticed.
    EXPECT_EQ(o.eventCountNotice, 11);
    EXPECT_EQ(o.clientInforCountNotice, 22);
    EXPECT_EQ(o.appLogCountNotice, 33);
    EXPECT_EQ(o.trafficCountNotice, 44);
    EXPECT_EQ(o.syslogCountNotice, 55);
    EXPECT_EQ(StoredInt("Database", "DelMothod"), 1);
}

TEST_F(OptionPagesTest, ALimitOutOfRangeKeepsItsKind)
{
    COptionSheet sheet(f.Context());
    COptionDbPage *page = sheet.DbPage();
    sheet.SetActivePage(page);
    auto *kinds = Child<QComboBox>(page, "kindCombo");
    // One above the highest limit, 50000, which is accepted further down.
    SetText(page, "limitEdit", QStringLiteral("50001"));
    kinds->setCurrentIndex(1);
    // The change of kind is turned down: the combo box returns to the kind whose limit is wrong,
    // so the bad text stays next to the kind it belongs to.
    page->OnKindChanged(1);
    EXPECT_EQ(kinds->currentIndex(), 0);
    EXPECT_EQ(modal.Messages().size(), 1);
    // The bad text is still in the edit, so OK has to refuse it as well and not only the change of
    // kind.
    EXPECT_FALSE(sheet.Apply());
    SetText(page, "limitEdit", QStringLiteral("50000"));
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(StoredInt("Database", "nEventCountNotice"), 50000);
}

TEST_F(OptionPagesTest, ClearAsksFirstThenDeletesAndLogs)
{
    // Five events, one hour apart, in the order of time, so the lowest IDs are also the oldest
    // events.
    for (int i = 0; i < 5; ++i)
        f.db.Execute(QStringLiteral("INSERT INTO EventInformationTable (eventName, DateTime) VALUES (?, ?)"),
                     {QStringLiteral("e%1").arg(i), QDateTime(QDate(2024, 1, 1), QTime(i, 0))});
    COptionSheet sheet(f.Context(QStringLiteral("mgr"), 1));
    COptionDbPage *page = sheet.DbPage();
    sheet.SetActivePage(page);
    Click(page, "deleteTopRadio");
    SetText(page, "countEdit", QStringLiteral("2"));
    {
        // Ends with its block, so the answer No is withdrawn before Yes is installed.
        AnswerMessages no(QMessageBox::No);
        page->OnClear();
        EXPECT_EQ(no.messages, QStringList{AdminText(AdminTextId::AskDeleteRecords)});
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable")), 5);
    {
        AnswerMessages yes(QMessageBox::Yes);
        page->OnClear();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable")), 3);
    // Counting alone would not show which rows went. The lowest ID left is 3, so the two oldest
    // events, 1 and 2, were deleted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MIN(ID) FROM EventInformationTable")), 3);
    // Compared letter for letter, so the text can change only together with the page's. It carries
    // the count of 2 typed above.
    EXPECT_EQ(apptest::HistoryRows(f.db).last(), QStringLiteral("Option|mgr|Delete datebase:Fault type:1 records count2"));
}

// --- Advanced --------------------------------------------------------------

TEST_F(OptionPagesTest, AdvancedPageRoundTripsTimesFtpAndLanguage)
{
    // In the same order as TimeEdits, since the same index is used for both.
    const char *names[] = {"VoraSetTimeout", "RebootTime", "ConfigFlashUpdateTime", "FactoryResetTime",
                           "FWDownloadTime", "FWFlashUpdateTime", "TimingTolerance"};
    for (int i = 0; i < 7; ++i)
        WriteOption(QStringLiteral("AdvanceSystem"), QLatin1String(names[i]), 10 + i);
    COptionSheet sheet(f.Context());
    COptionAdvancePage *page = sheet.AdvancePage();
    sheet.SetActivePage(page);
    const QList<QLineEdit *> edits = page->TimeEdits();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(edits[i]->text(), QString::number(10 + i)) << names[i];
        // 90 to 96 stay within the upper limit of 100 and differ from the seeded 10 to 16, so a
        // value that was not written back is noticed.
        edits[i]->setText(QString::number(90 + i));
    }
    // Clicked before the fields below are filled, because the remote server's controls are enabled
    // only with this choice.
    Click(page, "remoteFtpRadio");
    Child<CNotifyIPAddressCtrl>(page, "remoteAddressEdit")->SetAddress(QStringLiteral("192.168.7.9"));
    SetText(page, "ftpUserEdit", QStringLiteral("fw user"));
    SetText(page, "ftpPasswordEdit", QStringLiteral("s3cret:pw"));
    SetText(page, "ftpPortEdit", QStringLiteral("2121"));
    Child<QCheckBox>(page, "englishCheck")->setChecked(true);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted) << modal.Messages().join(QLatin1Char('\n')).toStdString();

    const AppOptions o = ReadOptions(Profile::Application());
    // Listed in the order of names, so that index i means the same time in both arrays.
    const int held[] = {o.voraSetTimeout, o.rebootTime, o.configFlashUpdateTime, o.factoryResetTime,
                        o.fwDownloadTime, o.fwFlashUpdateTime, o.timingTolerance};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(held[i], (90 + i) * 100) << names[i];
    // The reboot time, index 1 and so 90 + 1, is also kept under this second key.
    EXPECT_EQ(StoredInt("AdvanceSystem", "DefRebootTime"), 91);
    EXPECT_EQ(o.ftpMethod, 1);
    EXPECT_EQ(o.remoteFtpIpAddress, QStringLiteral("192.168.7.9"));
    EXPECT_EQ(o.ftpUserName, QStringLiteral("fw user"));
    EXPECT_EQ(o.ftpPassword, QStringLiteral("s3cret:pw"));
    // The password went through ReadOptions correctly above; here the raw value must not contain
    // its readable part.
    EXPECT_FALSE(Stored("AdvanceSystem", "FtpPassword").contains(QStringLiteral("s3cret")));
    EXPECT_EQ(o.ftpPort, 2121);
    EXPECT_EQ(o.language, 1);
}

TEST_F(OptionPagesTest, DefaultRestoresTheTimesAndGreysItself)
{
    COptionSheet sheet(f.Context());
    COptionAdvancePage *page = sheet.AdvancePage();
    sheet.SetActivePage(page);
    // 99 is none of the default values, so each edit has to be changed by the button.
    for (QLineEdit *edit : page->TimeEdits())
        edit->setText(QStringLiteral("99"));
    Click(page, "defaultButton");
    QStringList shown;
    for (QLineEdit *edit : page->TimeEdits())
        shown << edit->text();
    // In the order of TimeEdits: the reboot time returns to 50 and the firmware flash time to 80.
    EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("5,50,60,60,60,80,5"));
    EXPECT_FALSE(Child<QPushButton>(page, "defaultButton")->isEnabled());
    // The next edit enables it again.
    QLineEdit *edit = page->TimeEdits().constFirst();
    edit->setFocus();
    // Setting the text from code does not emit textEdited, so the signal of a typed change is sent
    // by hand. The text itself stays the same: the edit alone enables the button.
    emit edit->textEdited(edit->text());
    EXPECT_TRUE(Child<QPushButton>(page, "defaultButton")->isEnabled());
}

TEST_F(OptionPagesTest, AdvancedRangesAndTheRemoteAddressAreChecked)
{
    struct Case
    {
        // An index into TimeEdits, in the order used by the round trip test: 0 is VoraSetTimeout,
        // 4 FWDownloadTime and 6 TimingTolerance.
        int field;
        const char *text;
        bool accepted;
    };
    // The lower bound depends on the field: the firmware download time needs at least 1, while
    // fields 0 and 6 accept 0. At the top 100 passes and 101 does not.
    const Case cases[] = {
        {4, "0", false}, {4, "1", true}, {0, "0", true}, {6, "0", true}, {1, "101", false}, {5, "100", true},
    };
    for (const Case &c : cases) {
        apptest::ModalRecorder messages;
        COptionSheet sheet(f.Context());
        sheet.SetActivePage(sheet.AdvancePage());
        sheet.AdvancePage()->TimeEdits()[c.field]->setText(QLatin1String(c.text));
        EXPECT_EQ(sheet.Apply(), c.accepted) << c.field << "=" << c.text;
        // A message must appear exactly when Apply refuses; a silent refusal or a warning on
        // success would both fail.
        EXPECT_EQ(messages.Messages().isEmpty(), c.accepted) << c.field << "=" << c.text;
    }

    // An address the devices cannot use is refused for the remote server
    // only; with the local one it is written as it stands.
    for (const bool remote : {true, false}) {
        apptest::ModalRecorder messages;
        COptionSheet sheet(f.Context());
        COptionAdvancePage *page = sheet.AdvancePage();
        sheet.SetActivePage(page);
        Click(page, remote ? "remoteFtpRadio" : "localFtpRadio");
        Child<CNotifyIPAddressCtrl>(page, "remoteAddressEdit")->SetAddress(QStringLiteral("127.0.0.1"));
        EXPECT_EQ(sheet.Apply(), !remote);
        EXPECT_EQ(messages.Messages(), remote ? QStringList{AdminText(AdminTextId::BadIpAddress)} : QStringList{});
    }
    EXPECT_EQ(Stored("AdvanceSystem", "RemoteFtpIpAddress"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(StoredInt("AdvanceSystem", "FtpMethod"), 0);
}

TEST_F(OptionPagesTest, TheRemoteServerControlsFollowTheFtpChoice)
{
    COptionSheet sheet(f.Context());
    COptionAdvancePage *page = sheet.AdvancePage();
    sheet.SetActivePage(page);
    const char *remoteControls[] = {"remoteAddressEdit", "testButton", "ftpUserEdit", "ftpPasswordEdit", "ftpPortEdit"};
    // Remote is chosen twice, so the controls are seen going off and coming back on.
    for (const bool remote : {true, false, true}) {
        Click(page, remote ? "remoteFtpRadio" : "localFtpRadio");
        for (const char *name : remoteControls)
            EXPECT_EQ(Child<QWidget>(page, name)->isEnabled(), remote) << name;
        // The times apply to both kinds of server and must not be greyed along with the remote
        // controls.
        for (QLineEdit *edit : page->TimeEdits())
            EXPECT_TRUE(edit->isEnabled());
    }
}

// --- pictures ----------------------------------------------------------------

TEST_F(OptionPagesTest, PicturesOfThePages)
{
    f.AddUser(QStringLiteral("mgr"), QStringLiteral("m"), 1, QStringLiteral("night shift"));
    f.AddUser(QStringLiteral("visitor"), QStringLiteral("v"), 2);
    AdminContext context = f.Context();
    PluginRecord record;
    record.model = QStringLiteral("TRV-4610");
    record.moduleText = QStringLiteral("TRV-4610 module, 2024-01-02");
    record.bands = {QStringLiteral("11a"), QStringLiteral("11b/g")};
    record.capability1 = 3;
    record.capability2 = 20;
    context.plugins = {record};
    COptionSheet sheet(context);
    // One name for each page, in the order of Pages(). The loop indexes this array by page, so a
    // further page needs a further name.
    const char *names[] = {"option_general", "option_module", "option_database", "option_advanced"};
    for (int i = 0; i < sheet.Pages().size(); ++i) {
        // The picture is taken of the whole sheet, so the page has to be the active one at that
        // moment.
        sheet.SetActivePage(sheet.Pages()[i]);
        admintest::SavePicture(&sheet, QLatin1String(names[i]));
    }
}

} // namespace
