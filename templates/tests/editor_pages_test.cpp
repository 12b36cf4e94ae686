// The editor's pages, each as a table: first values, the lines written for
// each choice, the lines read back, the checks with their messages.

#include "common/controls/notify_ip_address_ctrl.h"
#include "platform/ado_recordset.h"
#include "templates/moldwork_state.h"
#include "templates/template_editor.h"
#include "templates/template_pages.h"
#include "templates/template_text.h"
#include "templates/tests/moldwork_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace moldworktest;
namespace Order = TemplatePageOrder;

// A sheet in update mode whose System page is part of it, with `lines` as
// the loaded template's lines.
struct LoadedSheet
{
    explicit LoadedSheet(const QStringList &lines)
    {
        sheet.LoadTemplate(QStringLiteral("none"));   // no row: only the update flag
        // The lines go in after LoadTemplate, so the sheet holds exactly these whatever the load
        // left behind. A test that sets them first would depend on what loading does to the list.
        sheet.Lines() = lines;
        // The page has to be part of the sheet before it reads: ReadFromSheet returns false for a
        // page that is not in it, as ReadsNothingWhenNewOrNotInTheSheet checks.
        sheet.ShowContentPage(Order::System, true);
    }
    COptionSheet sheet;
};

// Returns what one page writes, alone. The sheet's lines are cleared first, because the page adds
// to a list that all pages share; the clearing also drops any loaded lines, so a test that reads
// has to call ReadFromSheet before this. Two calls on the same sheet do not mix, which lets a test
// ask first one band's page and then the other's.
QStringList Written(CProPageTemplet *page, COptionSheet &sheet)
{
    sheet.Lines().clear();
    page->WriteToSheet(&sheet);
    return sheet.Lines();
}

TEST(SystemPage, StartsWithItsFirstValuesAndWritesNothingUnticked)
{
    // Declared before the sheet, so it is destroyed after it and the sheet has its surroundings
    // for as long as it lives. The other tests keep the same order.
    TemplateHome home;
    COptionSheet sheet;
    CProSystemPage *page = sheet.System();
    EXPECT_FALSE(page->Lan()->isChecked());
    EXPECT_FALSE(page->Admin()->isChecked());
    EXPECT_FALSE(page->Misc()->isChecked());
    EXPECT_EQ(page->Mask()->Address(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(page->Gateway()->IsBlank());
    EXPECT_EQ(page->UserName()->text(), QStringLiteral("admin"));
    // maxLength counts UTF-16 units, not octets. A name of 64 accented letters therefore fits the
    // field although it takes 128 octets in UTF-8; that limit is checked when the page is left, in
    // RefusesALoginLongerInOctetsThanADeviceTakes.
    EXPECT_EQ(page->UserName()->maxLength(), 64);
    EXPECT_EQ(page->Password()->maxLength(), 12);
    EXPECT_TRUE(page->Password()->text().isEmpty());
    EXPECT_TRUE(page->Telnet()->isChecked());
    EXPECT_EQ(page->Timeout()->currentText(), QStringLiteral("5 Mins"));
    // The mask, the user name and the Telnet choice already hold values here, yet no line results:
    // the section boxes decide what is written, not the content of the fields.
    EXPECT_EQ(Written(page, sheet), QStringList());
}

TEST(SystemPage, WritesTheTickedSectionsInOrder)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        bool lan, admin, misc, telnet;
        const char *gateway;
        // Index into the timeout list. As the tests here show, 0 is "1 Min", 2 is "5 Mins" and the
        // first value, 3 is "10 Mins", 4 is "15 Mins" and 5 is "Never".
        int timeout;
        QStringList lines;
    };
    // Each case fills in the login "root" and "s=cret", so a missing username line proves that the
    // unticked section was skipped. The sections come out in a fixed order: mask and gateway, then
    // user name and password, then telnet. With None chosen, the telnet section is a single line
    // without a timeout. The '=' inside the password is written as it is, since the reader splits
    // a line at its first '='.
    const Case cases[] = {
        {"only misc with none", false, false, true, false, "", 2, {"telnet_option=Disable"}},
        {"only misc with telnet", false, false, true, true, "", 5, {"telnet_option=Enable", "telnet_timeout=Never"}},
        {"lan with a blank gateway", true, false, false, true, "", 2, {"mask=255.255.255.0", "gateway="}},
        {"all three", true, true, true, true, "10.0.0.1", 0,
         {"mask=255.255.255.0", "gateway=10.0.0.1", "username=root", "password=s=cret", "telnet_option=Enable",
          "telnet_timeout=1 Min"}},
        {"admin alone", false, true, false, false, "", 2, {"username=root", "password=s=cret"}},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        CProSystemPage *page = sheet.System();
        page->Lan()->setChecked(c.lan);
        page->Admin()->setChecked(c.admin);
        page->Misc()->setChecked(c.misc);
        (c.telnet ? page->Telnet() : page->None())->setChecked(true);
        // An empty text leaves the gateway blank, and a blank gateway is written as "gateway="
        // with nothing after it instead of being left out.
        page->Gateway()->SetAddress(QString::fromLatin1(c.gateway));
        page->UserName()->setText(QStringLiteral("root"));
        page->Password()->setText(QStringLiteral("s=cret"));
        // The index is set even where None has disabled the list; setCurrentIndex works on a
        // disabled combo box too, and the expected lines show that the value then stays out of the
        // template.
        page->Timeout()->setCurrentIndex(c.timeout);
        EXPECT_EQ(Written(page, sheet), c.lines) << c.what;
    }
}

TEST(SystemPage, ReadsItsLinesAsWritten)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QStringList lines;
        // A section is expected to be ticked as soon as one of its keys occurs in the lines.
        // Telnet is true in the cases without a telnet_option line because that is the button's
        // first state.
        bool lan, admin, misc, telnet;
        // Fields without a line of their own keep their first values: "username=boss" alone leaves
        // the password empty and the mask at 255.255.255.0.
        QString mask, gateway, user, password;
        int timeout;   // -1: nothing selected
    };
    const QString defMask = QStringLiteral("255.255.255.0");
    const Case cases[] = {
        {"blanks around the equals sign", {" mask = 255.255.0.0 ", "gateway =10.1.1.1"}, true, false, false, true,
         QStringLiteral("255.255.0.0"), QStringLiteral("10.1.1.1"), QStringLiteral("admin"), QString(), 2},
        {"user without password", {"username=boss"}, false, true, false, true, defMask, QString(),
         QStringLiteral("boss"), QString(), 2},
        {"the later line wins", {"username=a", "username=b", "telnet_timeout=1 Min", "telnet_timeout=15 Mins"}, false,
         true, true, true, defMask, QString(), QStringLiteral("b"), QString(), 4},
        {"list texts without regard to case", {"telnet_timeout=10 MINS"}, false, false, true, true, defMask, QString(),
         QStringLiteral("admin"), QString(), 3},
        {"a text the list lacks selects nothing", {"telnet_timeout=7 Mins"}, false, false, true, true, defMask,
         QString(), QStringLiteral("admin"), QString(), -1},
        {"only exactly Disable chooses none", {"telnet_option=Disable"}, false, false, true, false, defMask,
         QString(), QStringLiteral("admin"), QString(), 2},
        {"other option texts choose telnet", {"telnet_option=disable"}, false, false, true, true, defMask, QString(),
         QStringLiteral("admin"), QString(), 2},
        {"keys are matched with their case, others skipped", {"Mask=255.0.0.0", "ssid=x", "no equals sign", "=5"},
         false, false, false, true, defMask, QString(), QStringLiteral("admin"), QString(), 2},
        {"a password holding '='", {"password==a=b"}, false, true, false, true, defMask, QString(),
         QStringLiteral("admin"), QStringLiteral("=a=b"), 2},
    };
    for (const Case &c : cases) {
        LoadedSheet loaded(c.lines);
        CProSystemPage *page = loaded.sheet.System();
        // The first argument says whether the template is new; false makes the page read. With a
        // null second argument the page still finds the lines of the sheet it belongs to. The
        // assertion ends the whole test, as the checks after it mean nothing when the read failed.
        ASSERT_TRUE(page->ReadFromSheet(false, nullptr)) << c.what;
        EXPECT_EQ(page->Lan()->isChecked(), c.lan) << c.what;
        EXPECT_EQ(page->Admin()->isChecked(), c.admin) << c.what;
        EXPECT_EQ(page->Misc()->isChecked(), c.misc) << c.what;
        EXPECT_EQ(page->Telnet()->isChecked(), c.telnet) << c.what;
        // The timeout list has to follow the telnet choice after a read as well, when nobody has
        // clicked a button.
        EXPECT_EQ(page->Timeout()->isEnabled(), c.telnet) << c.what;
        EXPECT_EQ(page->Mask()->Address(), c.mask) << c.what;
        // A blank gateway is turned into an empty string first, so the comparison does not depend
        // on what Address returns for a blank field.
        EXPECT_EQ(page->Gateway()->IsBlank() ? QString() : page->Gateway()->Address(), c.gateway) << c.what;
        EXPECT_EQ(page->UserName()->text(), c.user) << c.what;
        EXPECT_EQ(page->Password()->text(), c.password) << c.what;
        EXPECT_EQ(page->Timeout()->currentIndex(), c.timeout) << c.what;
    }
}

// The same line, "username=boss", is kept out for two different reasons. First the page is not in
// the sheet and the call returns false; then the page is in it but the template is new, which
// returns true and leaves the first values alone. A caller can thus tell "could not read" from
// "had nothing to read".
TEST(SystemPage, ReadsNothingWhenNewOrNotInTheSheet)
{
    TemplateHome home;
    COptionSheet sheet;
    sheet.LoadTemplate(QStringLiteral("none"));
    sheet.Lines() = {QStringLiteral("username=boss")};
    EXPECT_FALSE(sheet.System()->ReadFromSheet(false, nullptr));
    EXPECT_FALSE(sheet.System()->Admin()->isChecked());
    sheet.ShowContentPage(Order::System, true);
    EXPECT_TRUE(sheet.System()->ReadFromSheet(true, nullptr));
    EXPECT_FALSE(sheet.System()->Admin()->isChecked());
    EXPECT_EQ(sheet.System()->UserName()->text(), QStringLiteral("admin"));
}

TEST(SystemPage, ChecksMaskAndGatewayOnlyWithLanTicked)
{
    TemplateHome home;
    struct Case
    {
        bool lan;
        const char *mask;
        const char *gateway;
        const char *message;   // "" when the page may be left
    };
    const Case cases[] = {
        {false, "255.0.255.0", "127.0.0.1", ""},
        {true, "255.255.255.0", "", ""},
        {true, "255.255.255.0", "192.168.1.254", ""},
        {true, "128.0.0.0", "10.0.0.1", ""},
        {true, "255.0.255.0", "", "Please input valid Subnet Mask."},
        {true, "255.255.255.255", "", "Please input valid Subnet Mask."},
        {true, "", "", "Please input valid Subnet Mask."},
        {true, "255.255.255.0", "127.0.0.1", "Please input valid Gateway."},
        {true, "255.255.255.0", "10.0.0.255", "Please input valid Gateway."},
        {true, "255.255.255.0", "224.0.0.1", "Please input valid Gateway."},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        CProSystemPage *page = sheet.System();
        page->Lan()->setChecked(c.lan);
        page->Mask()->SetAddress(QString::fromLatin1(c.mask));
        if (!*c.mask)
            page->Mask()->ClearAddress();
        page->Gateway()->SetAddress(QString::fromLatin1(c.gateway));
        // Collects the texts of the message boxes and has to exist before OnKillActive can show
        // one. Each case makes its own, so the list starts empty and can be compared as a whole.
        Answers answers;
        const bool left = page->OnKillActive();
        EXPECT_EQ(left, !*c.message) << c.mask << " " << c.gateway;
        EXPECT_EQ(answers.Texts(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.mask << " " << c.gateway;
        // With the page-check switch off every page may be left.
        sheet.SetValidating(false);
        EXPECT_TRUE(page->OnKillActive());
    }
}

// The login as every model's reader of the template takes it, in octets:
// a user name of at most 64, a password of at most 12; unticked, the
// section is not looked at.
TEST(SystemPage, RefusesALoginLongerInOctetsThanADeviceTakes)
{
    TemplateHome home;
    // One UTF-16 unit but two octets in UTF-8, which puts the two ways of counting apart: 32 of
    // them are exactly 64 octets and 33 are 66; for the password, 6 are 12 octets and 7 are 14.
    // All of these lengths still fit the fields' own maxLength.
    const QString e = QString::fromUtf8("é");
    const QString name = QStringLiteral("The User Name can not be longer than 64 bytes in System Template.");
    const QString password = QStringLiteral("The Password can not be longer than 12 bytes in System Template.");
    const struct
    {
        QString user, password;
        bool ticked;
        QString message;   // empty: the page may be left
    } cases[] = {
        {e.repeated(32), e.repeated(6), true, QString()},
        {e.repeated(33), QStringLiteral("pw"), true, name},
        {QStringLiteral("admin"), e.repeated(7), true, password},
        {e.repeated(33), e.repeated(7), false, QString()},
    };
    for (const auto &c : cases) {
        COptionSheet sheet;
        CProSystemPage *page = sheet.System();
        page->Admin()->setChecked(c.ticked);
        page->UserName()->setText(c.user);
        page->Password()->setText(c.password);
        Answers answers;
        EXPECT_EQ(page->OnKillActive(), c.message.isEmpty()) << c.user.size() << " " << c.password.size();
        EXPECT_EQ(answers.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.user.size() << " " << c.password.size();
    }
}

TEST(SystemPage, CheckAllAndClearAllSwitchTheThreeSections)
{
    TemplateHome home;
    COptionSheet sheet;
    CProSystemPage *page = sheet.System();
    page->CheckAll()->click();
    EXPECT_TRUE(page->Lan()->isChecked() && page->Admin()->isChecked() && page->Misc()->isChecked());
    page->ClearAll()->click();
    EXPECT_FALSE(page->Lan()->isChecked() || page->Admin()->isChecked() || page->Misc()->isChecked());
    // The three sections are all unticked by now, and the timeout list still follows the two
    // buttons: its state depends on Telnet or None, not on the Misc box.
    page->None()->click();
    EXPECT_FALSE(page->Timeout()->isEnabled());
    page->Telnet()->click();
    EXPECT_TRUE(page->Timeout()->isEnabled());
}

// General: the boxes, the pages they add in order and the content bits.
TEST(GeneralPage, BoxesAddAndRemovePagesAndKeepOneBandTicked)
{
    TemplateHome home;
    using G = CProDlgGeneral;
    struct Case
    {
        const char *what;
        QList<int> clicks;
        QList<int> pages;
        // The ticks as a sum of bits: 1 for the system page, 2 for the wireless row with 4 for 11a
        // and 8 for 11g, 16 for the security row with 32 and 64 for its bands. The filter row with
        // both of its bands adds 128, 256 and 512.
        int contentSel;
        QList<int> disabledBoxes;
    };
    // The clicks run in the order given and each works on the result of the last. In "wireless 11a
    // alone", the row ticks 11G and locks it, ticking 11a frees it, and unticking 11G leaves 11a
    // as the last band, now locked: 2 | 4. Pages take their fixed places however the boxes were
    // clicked. In the last case the row is off again but its 11G box is still locked, and still
    // the stored value is 0: bands count only under a ticked row.
    const Case cases[] = {
        {"nothing ticked", {}, {Order::General, Order::Device, Order::Schedule}, 0, {}},
        {"system", {G::System}, {Order::General, Order::System, Order::Device, Order::Schedule}, 1, {}},
        {"system twice", {G::System, G::System}, {Order::General, Order::Device, Order::Schedule}, 0, {}},
        // A row ticked with no band ticks 11G, which cannot then be unticked.
        {"wireless alone", {G::Wireless}, {Order::General, Order::Wireless11g, Order::Device, Order::Schedule}, 2 | 8,
         {G::Wireless11g}},
        {"wireless with both bands", {G::Wireless, G::Wireless11a},
         {Order::General, Order::Wireless11a, Order::Wireless11g, Order::Device, Order::Schedule}, 2 | 4 | 8, {}},
        {"wireless 11a alone", {G::Wireless, G::Wireless11a, G::Wireless11g},
         {Order::General, Order::Wireless11a, Order::Device, Order::Schedule}, 2 | 4, {G::Wireless11a}},
        {"every page in order", {G::Filter, G::Filter11a, G::Security, G::System, G::Wireless},
         {Order::General, Order::System, Order::Wireless11g, Order::Security11g, Order::Filter11a, Order::Filter11g,
          Order::Device, Order::Schedule},
         1 | 2 | 8 | 16 | 64 | 128 | 256 | 512, {G::Wireless11g, G::Security11g}},
        {"a filter row unticked removes both pages", {G::Filter, G::Filter11a, G::Filter},
         {Order::General, Order::Device, Order::Schedule}, 0, {}},
        {"the last band stays", {G::Security, G::Security11a, G::Security11g},
         {Order::General, Order::Security11a, Order::Device, Order::Schedule}, 16 | 32, {G::Security11a}},
        {"both security bands in order", {G::System, G::Security, G::Security11a},
         {Order::General, Order::System, Order::Security11a, Order::Security11g, Order::Device, Order::Schedule},
         1 | 16 | 32 | 64, {}},
        {"a security row unticked removes both pages", {G::Security, G::Security11a, G::Security},
         {Order::General, Order::Device, Order::Schedule}, 0, {}},
        {"a row unticked keeps its bands out of the bits", {G::Filter, G::Filter},
         {Order::General, Order::Device, Order::Schedule}, 0, {G::Filter11g}},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        CProDlgGeneral *page = sheet.General();
        for (int box : c.clicks) {
            // A locked box is passed over, as a user could not click it either.
            if (page->ContentBox(box)->isEnabled())
                page->ContentBox(box)->click();
        }
        EXPECT_EQ(sheet.PagesInSheet(), c.pages) << c.what;
        // The pages follow the clicks at once, but the content bits are compared after this call,
        // which stores the boxes in the template.
        page->WriteToSheet(&sheet);
        EXPECT_EQ(sheet.Template().contentSel, c.contentSel) << c.what;
        // Goes through every box, so a case also proves that the boxes it does not list stay
        // enabled.
        for (int box = 0; box < G::BoxCount; ++box)
            EXPECT_EQ(page->ContentBox(box)->isEnabled(), !c.disabledBoxes.contains(box)) << c.what << " box " << box;
    }
}

TEST(GeneralPage, TheNameCheckSaysWhatIsWrongAndFindsQuotedNames)
{
    TemplateHome home;
    // The apostrophes end a string in SQL, so a lookup that put the name into its statement
    // unquoted would fail or miss the row.
    const QString quoted = QStringLiteral("O'Brien's radios");
    AddTemplate(&home.db, quoted, {});
    struct Case
    {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("The Template Name can't be NULL, Please input Template Name.")},
        {quoted, QStringLiteral("The Template Name already exists!")},
        // Names compare without regard to case on both back ends.
        {QStringLiteral("o'brien's RADIOS"), QStringLiteral("The Template Name already exists!")},
        {QStringLiteral("fresh"), QString()},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        sheet.SetMode(COptionSheet::CreateMode);
        Answers answers;
        // Exec returns at once because the Answers object made above answers the dialog.
        ASSERT_NE(sheet.Exec(), QDialog::Rejected);   // the answer: shown and closed
        CProDlgGeneral *page = sheet.General();
        // Shown again so that the keyboard focus moved by the name check can be read from the
        // dialog.
        sheet.Dialog()->show();
        page->NameEdit()->setText(c.name);
        EXPECT_EQ(page->OnKillActive(), c.message.isEmpty()) << c.name.toStdString();
        // The first text belongs to the dialog that Exec ran; what the name check said starts at
        // index 1.
        EXPECT_EQ(answers.Texts().mid(1), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.name.toStdString();
        if (!c.message.isEmpty()) {
            // A refused name puts the user back into the field to be corrected. For an accepted
            // name nothing is said about the focus.
            EXPECT_EQ(sheet.Dialog()->focusWidget(), page->NameEdit());
        }
        sheet.Dialog()->hide();
    }
}

TEST(GeneralPage, TheDefaultTemplateKeepsItsName)
{
    TemplateHome home;
    // Content bit 1 stands for the system page, so loading this template has to bring that page
    // into the sheet, and its one line has to tick the Admin section. The test never calls
    // ReadFromSheet itself: loading and running the sheet must do it.
    AddTemplate(&home.db, QStringLiteral("Default Template"), {QStringLiteral("username=x")},
                [](TemplateRecord &r) { r.contentSel = 1; });
    COptionSheet sheet;
    sheet.LoadTemplate(QStringLiteral("Default Template"));
    Answers answers;
    sheet.Exec();
    EXPECT_FALSE(sheet.General()->NameEdit()->isEnabled());
    EXPECT_TRUE(sheet.General()->ContentBox(CProDlgGeneral::System)->isChecked());
    EXPECT_EQ(sheet.PagesInSheet(), QList<int>({Order::General, Order::System, Order::Device, Order::Schedule}));
    EXPECT_TRUE(sheet.System()->Admin()->isChecked());
}

// Schedule: what is stored for each choice, with and without targets.
TEST(SchedulePage, StoresTheRunFieldsOfEachMode)
{
    TemplateHome home;
    AddDevice(&home.db, QStringLiteral("10.0.0.5"), QStringLiteral("TRV-6830"));
    const QDate june5(2026, 6, 5);
    struct Case
    {
        const char *what;
        bool target;
        int mode;
        QList<int> days;
        int interval;
        int runStatus;
        // One bit per day, the day's index being the bit: days 0, 2 and 6 give 1 + 4 + 64 = 69. It
        // is 0 in the modes that do not use days.
        int weekDay;
        // Whether the stored date is the one from the date field. It is true for both cases that
        // choose "once", also for the one stored as disabled: the date follows the chosen mode,
        // not the run status that results.
        bool dateFromPicker;
    };
    // Without a target there is nothing to run on, so the choice "once" is stored as kRunDisabled
    // while the time, the date and the interval are still kept.
    const Case cases[] = {
        {"weekdays", true, kRunWeekdays, {0, 2, 6}, 1, kRunWeekdays, 1 | 4 | 64, false},
        {"interval", true, kRunInterval, {}, 30, kRunInterval, 0, false},
        {"once", true, kRunOnce, {}, 1, kRunOnce, 0, true},
        {"no target gives disable", false, kRunOnce, {}, 1, kRunDisabled, 0, true},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        Answers answers;
        sheet.Exec();
        if (c.target) {
            // Choosing by IP first enables the device list; ticking its one row then gives the
            // template a target.
            sheet.Device()->ByIp()->click();
            sheet.Device()->DeviceList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        }
        CProSchdulePage *page = sheet.Schedule();
        // Called by hand as for a page that comes to the front. The page then looks at the targets
        // chosen on the device page and enables or disables its modes, so it has to run after the
        // ticks above.
        page->OnSetActive();
        EXPECT_EQ(page->Mode(kRunOnce)->isEnabled(), c.target) << c.what;
        // setChecked works on a disabled button too, which is how the case without a target can
        // have "once" chosen. It does not emit the clicked signal, so UpdateControls is called
        // directly afterwards.
        page->Mode(c.mode)->setChecked(true);
        page->UpdateControls();
        for (int day : c.days)
            page->Day(day)->setChecked(true);
        page->Interval()->setValue(c.interval);
        page->DateEdit()->setDate(june5);
        page->TimeEdit()->setTime(QTime(14, 30, 0));
        page->WriteToSheet(&sheet);
        const TemplateRecord &r = sheet.Template();
        EXPECT_EQ(r.runStatus, c.runStatus) << c.what;
        EXPECT_EQ(r.weekDay, c.weekDay) << c.what;
        EXPECT_EQ(r.intervalDays, c.interval) << c.what;
        EXPECT_EQ(r.runTime.time(), QTime(14, 30, 0)) << c.what;
        EXPECT_EQ(r.runTime.date() == june5, c.dateFromPicker) << c.what;
    }
}

// A stored interval outside 1 to 30 days shows as it is, with a note that
// it is out of range, and a save keeps it until the user chooses another.
TEST(SchedulePage, AStoredIntervalOutOfRangeIsShownAndKeptUntilTheUserChangesIt)
{
    TemplateHome home;
    struct Case
    {
        int stored;
        bool noted;
    };
    for (const Case &c : {Case{45, true}, Case{0, true}, Case{7, false}, Case{30, false}}) {
        SCOPED_TRACE(c.stored);
        COptionSheet sheet;
        // Put straight into the template record, since the page's own field would not let a user
        // enter 45 or 0.
        sheet.Template().intervalDays = c.stored;
        CProSchdulePage *page = sheet.Schedule();
        ASSERT_TRUE(page->ReadFromSheet(false, &sheet));
        // A spin box clamps its value to its range, so the page has to widen the range for 45 or 0
        // to appear. A clamped display would show 30 or 1, and the next save would change the
        // template without anyone asking for it.
        EXPECT_EQ(page->Interval()->text(), QString::number(c.stored));
        EXPECT_EQ(page->IntervalNote()->isHidden(), !c.noted);
        if (c.noted) {
            EXPECT_TRUE(page->IntervalNote()->text().contains(QString::number(c.stored)))
                << page->IntervalNote()->text().toStdString();
        }
        // With the interval mode on, the page may still be left at a stored 45 or 0. A typed 0 is
        // refused in the test after next, so the check tells a stored value from an entered one.
        page->Mode(kRunInterval)->click();
        // One case also saves a picture of the page with its note. The result of the save is not
        // checked, so a picture that cannot be written does not fail the test.
        if (c.stored == 45) {
            page->resize(520, 260);
            page->grab().save(QDir(QStringLiteral(AW_MOLDWORK_TEST_PLUGIN_DIR))
                                  .filePath(QStringLiteral("template-schedule-stored-interval.png")));
        }
        Answers answers;
        EXPECT_TRUE(page->OnKillActive());
        EXPECT_TRUE(answers.Texts().isEmpty());
        page->WriteToSheet(&sheet);
        EXPECT_EQ(sheet.Template().intervalDays, c.stored) << "saved as stored, never as 30";

        // The user's choice replaces it.
        page->Interval()->setValue(12);
        // Once the user has chosen a value the note goes and the lower end of the range is 1
        // again, so the stored exception cannot be brought back through the field.
        EXPECT_TRUE(page->IntervalNote()->isHidden());
        EXPECT_EQ(page->Interval()->minimum(), 1);
        page->WriteToSheet(&sheet);
        EXPECT_EQ(sheet.Template().intervalDays, 12);
    }
}

// Each row is a mode and each column one control. The first row disables all four; the run time
// belongs to the other three modes, while the weekdays, the interval and the date belong to one
// mode each. No target is chosen and OnSetActive is not called, so the mode buttons can still be
// clicked here.
TEST(SchedulePage, ControlsFollowTheMode)
{
    TemplateHome home;
    COptionSheet sheet;
    CProSchdulePage *page = sheet.Schedule();
    // weekdays, interval, run time, date
    const bool expected[4][4] = {{false, false, false, false}, {true, false, true, false},
                                 {false, true, true, false}, {false, false, true, true}};
    for (int mode = 0; mode < 4; ++mode) {
        page->Mode(mode)->click();
        EXPECT_EQ(page->Day(3)->isEnabled(), expected[mode][0]) << mode;
        EXPECT_EQ(page->Interval()->isEnabled(), expected[mode][1]) << mode;
        EXPECT_EQ(page->TimeEdit()->isEnabled(), expected[mode][2]) << mode;
        EXPECT_EQ(page->DateEdit()->isEnabled(), expected[mode][3]) << mode;
    }
}

TEST(SchedulePage, RefusesATypedIntervalOutsideOneToThirtyAndAWeekdayScheduleWithoutDays)
{
    TemplateHome home;
    struct Case
    {
        const char *typed;
        bool taken;
        int value;
    };
    // A digit that would leave the range is not taken at all.
    const Case cases[] = {{"0", false, 0}, {"", false, 0}, {"00", false, 0}, {"31", true, 3}, {"99", true, 9},
                          {"1", true, 1}, {"30", true, 30}};
    for (const Case &c : cases) {
        COptionSheet sheet;
        CProSchdulePage *page = sheet.Schedule();
        page->Mode(kRunInterval)->click();
        // The field already shows a number, so it is emptied before typing; otherwise the digits
        // would be added to that number.
        page->Interval()->selectAll();
        page->Interval()->clear();
        // Real key events pass through the field's validation, which setValue and its clamping
        // would avoid.
        QTest::keyClicks(page->Interval(), QString::fromLatin1(c.typed));
        Answers answers;
        EXPECT_EQ(page->OnKillActive(), c.taken) << c.typed;
        EXPECT_EQ(answers.Texts(), c.taken ? QStringList() : QStringList{QStringLiteral("Please input an interval of 1 to 30 days.")})
            << c.typed;
        if (c.taken) {
            page->WriteToSheet(&sheet);
            EXPECT_EQ(sheet.Template().intervalDays, c.value) << c.typed;
        }
    }
    COptionSheet sheet;
    CProSchdulePage *page = sheet.Schedule();
    page->Mode(kRunWeekdays)->click();
    Answers answers;
    // The finish of the wizard has to make the same demand as leaving the page: the weekday mode
    // with no day ticked would never run. One ticked day is enough.
    EXPECT_FALSE(page->OnWizardFinish());
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Please select date from Mondy to Sunday ")});
    page->Day(4)->setChecked(true);
    EXPECT_TRUE(page->OnWizardFinish());
}

// Device: the lists, the models before the groups, one row per IP and model.
TEST(DevicePage, BuildsItsListsAndRemovesOrphanedSelections)
{
    TemplateHome home;
    AddGroup(&home.db, QStringLiteral("Building"), QStringLiteral("North"));
    // Three device rows make two list rows: the first two agree in IP and model and are merged,
    // while the third has the same IP with another model and stays separate.
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-4610"));
    AddTemplate(&home.db, QStringLiteral("t"), {}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        // The first selection names an IP that no device row has, so it is an orphan; the second
        // matches a known device and has to survive.
        r.devices = {{QStringLiteral("10.9.9.9"), QStringLiteral("TRV-6830"), 1, 0},
                     {QStringLiteral("10.0.0.1"), QStringLiteral("TRV-4610"), 1, 0}};
    });
    COptionSheet sheet;
    Answers answers;
    sheet.Exec();   // a new template: nothing ticked, the orphan gone all the same
    QTreeWidget *devices = sheet.Device()->DeviceList();
    // An assertion rather than an expectation, because the lines below use items 0 and 1, and
    // topLevelItem returns null for a missing row.
    ASSERT_EQ(devices->topLevelItemCount(), 2);
    EXPECT_EQ(devices->topLevelItem(0)->text(1), QStringLiteral("TRV-6830"));
    EXPECT_EQ(devices->topLevelItem(1)->text(1), QStringLiteral("TRV-4610"));
    EXPECT_EQ(devices->topLevelItem(1)->checkState(0), Qt::Unchecked);
    const QList<GroupSelection> &groups = sheet.Template().groups;
    // Calling last on an empty list is invalid, so the test stops here if no group was built. The
    // group from the database is looked for at the end, as the models come before it.
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups.last().groupName, QStringLiteral("North"));
    EXPECT_EQ(groups.last().sort, QStringLiteral("Building"));
    // Reads the table itself, since a list on the screen that leaves the orphan out would not
    // prove that its row was deleted.
    CADORecordset rows(&home.db);
    rows.Open(QStringLiteral("SELECT DeviceIP FROM TempletDeviceSelTable"));
    QStringList left;
    for (; !rows.IsEOF(); rows.MoveNext())
        left << rows.GetFieldValue(0).toString();
    EXPECT_EQ(left, QStringList{QStringLiteral("10.0.0.1")});
    EXPECT_EQ(answers.Texts().mid(1), QStringList());   // the dialog alone
}

TEST(DevicePage, TheChangedTickMarkFollowsTicksByIpOnly)
{
    TemplateHome home;
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    struct Case
    {
        const char *what;
        bool byIp;
        QList<Qt::CheckState> ticks;
        // Set when the tick at the end differs from the one at the start, not each time it is
        // touched: ticked and unticked again gives 0, and a third change gives 1.
        int changed;
        int selected;
    };
    const Case cases[] = {
        {"ticked", true, {Qt::Checked}, 1, 1},
        {"ticked and unticked", true, {Qt::Checked, Qt::Unchecked}, 0, 0},
        {"ticked three times", true, {Qt::Checked, Qt::Unchecked, Qt::Checked}, 1, 1},
        {"by group the list is off", false, {Qt::Checked}, 0, 0},
    };
    for (const Case &c : cases) {
        COptionSheet sheet;
        Answers answers;
        sheet.Exec();
        CProDlgDeviceSel *page = sheet.Device();
        (c.byIp ? page->ByIp() : page->ByGroup())->click();
        EXPECT_EQ(page->DeviceList()->isEnabled(), c.byIp);
        EXPECT_EQ(page->GroupList()->isEnabled(), !c.byIp);
        for (Qt::CheckState tick : c.ticks) {
            // setCheckState works on an item even when its list is disabled, so the test itself
            // has to hold back the tick that a user could not make.
            if (page->DeviceList()->isEnabled())
                page->DeviceList()->topLevelItem(0)->setCheckState(0, tick);
        }
        page->OnKillActive();
        EXPECT_EQ(sheet.Template().devices.first().changed, c.changed) << c.what;
        EXPECT_EQ(sheet.Template().devices.first().selected, c.selected) << c.what;
    }
}

} // namespace

namespace {

// Security: both bands as one table where they agree, and their differences.
struct SecuritySheet
{
    explicit SecuritySheet(const QStringList &lines = {})
    {
        sheet.LoadTemplate(QStringLiteral("none"));
        sheet.Lines() = lines;
        // Both bands are in the sheet at once, so a page that took the other band's lines would
        // show it.
        sheet.ShowContentPage(Order::Security11a, true);
        sheet.ShowContentPage(Order::Security11g, true);
    }
    CSecurityTemplatePage *Band(char band)
    {
        // The cast is not checked at run time: it holds as long as these two places contain
        // security pages. Any character other than 'a' gives the 11g page.
        return static_cast<CSecurityTemplatePage *>(sheet.Page(band == 'a' ? Order::Security11a : Order::Security11g));
    }
    COptionSheet sheet;
};

// Turns the shared table lines into those of one band: "80211x_ssid" becomes "80211a_ssid" or
// "80211g_ssid". The list is taken by value, so the table itself stays as it is for the other
// band. The replacement minds letter case, so a line beginning with "80211X_" passes through
// unchanged, which the tests on the case of keys rely on.
QStringList WithBand(QStringList lines, char band)
{
    for (QString &line : lines)
        line.replace(QStringLiteral("80211x_"), QStringLiteral("80211%1_").arg(QLatin1Char(band)));
    return lines;
}

TEST(SecurityPages, StartWithWepOffAndTheWpaControlsDisabled)
{
    TemplateHome home;
    for (char band : {'a', 'g'}) {
        SecuritySheet s;
        CSecurityTemplatePage *page = s.Band(band);
        EXPECT_EQ(page->Authentication()->currentText(), QStringLiteral("Open System"));
        EXPECT_EQ(page->Encryption()->currentText(), QStringLiteral("Disable"));
        EXPECT_EQ(page->KeySize()->currentText(), QStringLiteral("64 Bits"));
        EXPECT_EQ(page->KeyType()->currentText(), QStringLiteral("HEX"));
        EXPECT_EQ(page->ValidKey()->currentText(), QStringLiteral("First"));
        EXPECT_EQ(page->Cipher()->currentText(), QStringLiteral("AUTO"));
        EXPECT_EQ(page->Interval()->text(), QStringLiteral("1800"));
        EXPECT_EQ(page->Port()->text(), QStringLiteral("1812"));
        // The element type is written out because the controls are of different classes and a
        // braced list of them has no common type to deduce.
        for (QWidget *w : std::initializer_list<QWidget *>{page->KeySize(), page->KeyValue(), page->Cipher(), page->Interval(),
                                                           page->PassPhrase(), page->RadiusServer(), page->Port(), page->Secret()})
            EXPECT_FALSE(w->isEnabled()) << band;
        EXPECT_TRUE(page->Encryption()->isEnabled());
    }
}

TEST(SecurityPages, WriteTheLinesOfEachAuthentication)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        // Positions in the page's lists. For the authentication, 0 is Open System, 1 Shared Key, 4
        // WPA-Enterprise, 5 WPA2-Personal and 8 WPA-Auto-Enterprise. The key index counts from 0
        // while the keys count from 1, so 1 is "Second" and is written as key2.
        int auth, encryption, size, type, index;
        const char *key;
        const char *phrase;
        const char *server;
        QStringList lines;
    };
    // An ASCII key is written as two hexadecimal digits per character: "ab1=Z" becomes 61 62 31 3d
    // 5a, joined together. The key type line comes before the key line, which the reader needs in
    // order to decode the key. The personal and enterprise cases end with wep_status=Enable
    // although the encryption list was set to its first entry: with WPA that line does not follow
    // the list.
    const Case cases[] = {
        {"open without encryption", 0, 0, 0, 0, 0, "", "", "", {"80211x_auth_type=Open System", "80211x_wep_status=Disable"}},
        {"an ASCII key goes as hexadecimal", 0, 1, 0, 1, 1, "ab1=Z", "", "",
         {"80211x_auth_type=Open System", "80211x_wep_status=Enable", "80211x_keysize=64 Bits", "80211x_keytype=ASCII",
          "80211x_active_key_index=Second", "80211x_key2=6162313d5a"}},
        {"a HEX key as typed", 1, 1, 1, 0, 3, "0123456789abcdef0123456789", "", "",
         {"80211x_auth_type=Shared Key", "80211x_wep_status=Enable", "80211x_keysize=128 Bits", "80211x_keytype=HEX",
          "80211x_active_key_index=Fourth", "80211x_key4=0123456789abcdef0123456789"}},
        {"personal", 5, 0, 0, 0, 0, "", "a phrase!", "",
         {"80211x_auth_type=WPA2-Personal", "80211x_cipher_type=AUTO", "80211x_group_key_update_interval=1800",
          "80211x_passphrase=a phrase!", "80211x_wep_status=Enable"}},
        {"enterprise", 8, 0, 0, 0, 0, "", "", "10.1.1.9",
         {"80211x_auth_type=WPA-Auto-Enterprise", "80211x_cipher_type=AUTO", "80211x_group_key_update_interval=1800",
          "80211x_radius_server=10.1.1.9", "80211x_radius_port=1812", "80211x_radius_secret=s", "80211x_wep_status=Enable"}},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            SecuritySheet s;
            CSecurityTemplatePage *page = s.Band(band);
            page->Authentication()->setCurrentIndex(c.auth);
            // The update is called by hand because setCurrentIndex does not emit the activated
            // signal that a user's choice does. The authentication goes first since it can set and
            // lock the encryption, as Shared Key does; setting it later could undo the encryption
            // chosen below.
            page->UpdateAuthControls();
            page->Encryption()->setCurrentIndex(c.encryption);
            page->UpdateKeyControls();
            page->KeySize()->setCurrentIndex(c.size);
            page->KeyType()->setCurrentIndex(c.type);
            // The key limit depends on size and type, so it is renewed before the key goes in.
            // Otherwise a key of 26 digits would meet the limit of the size chosen before.
            page->UpdateKeyLimit();
            page->ValidKey()->setCurrentIndex(c.index);
            page->KeyValue()->setText(QString::fromLatin1(c.key));
            page->PassPhrase()->setText(QString::fromLatin1(c.phrase));
            page->RadiusServer()->SetAddress(QString::fromLatin1(c.server));
            // Filled in for every case, so the tables also show that the secret is written for the
            // enterprise kind and left out for the others.
            page->Secret()->setText(QStringLiteral("s"));
            EXPECT_EQ(Written(page, s.sheet), WithBand(c.lines, band)) << c.what << " " << band;
        }
    }
}

TEST(SecurityPages, ReadTheirLinesBack)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QStringList lines;
        int auth;
        QString key;
        int cipher;
        QString interval;
        bool serverBlank;
    };
    const Case cases[] = {
        {"an ASCII key after its type line is decoded",
         {"80211x_auth_type=open system", "80211x_keytype=ASCII", "80211x_key1=6162"}, 0, QStringLiteral("ab"), 0,
         QStringLiteral("1800"), true},
        {"a key before the type line is taken as it stands", {"80211x_key3=6162", "80211x_keytype=ASCII"}, 0,
         QStringLiteral("6162"), 0, QStringLiteral("1800"), true},
        {"list texts without regard to case; an unknown one selects nothing",
         {"80211x_auth_type=Open", "80211x_cipher_type=aes"}, -1, QString(), 1, QStringLiteral("1800"), true},
        {"numbers that do not read become 0", {"80211x_group_key_update_interval=12x", " 80211x_radius_server = 0.0.0.0 "},
         0, QString(), 0, QStringLiteral("0"), true},
        {"numbers with a base", {"80211x_group_key_update_interval=0x12c", "80211x_radius_server=10.0.0.7"}, 0, QString(), 0,
         QStringLiteral("300"), false},
        {"the later line wins", {"80211x_auth_type=WPA-Personal", "80211x_auth_type=Shared Key"}, 1, QString(), 0,
         QStringLiteral("1800"), true},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            // The other band's lines are there too and change nothing.
            SecuritySheet s(WithBand(c.lines, band) + WithBand(QStringList{QStringLiteral("80211x_auth_type=WPA-Enterprise")},
                                                               band == 'a' ? 'g' : 'a'));
            CSecurityTemplatePage *page = s.Band(band);
            ASSERT_TRUE(page->ReadFromSheet(false, nullptr));
            EXPECT_EQ(page->Authentication()->currentIndex(), c.auth) << c.what << " " << band;
            EXPECT_EQ(page->KeyValue()->text(), c.key) << c.what << " " << band;
            EXPECT_EQ(page->Cipher()->currentIndex(), c.cipher) << c.what << " " << band;
            EXPECT_EQ(page->Interval()->text(), c.interval) << c.what << " " << band;
            EXPECT_EQ(page->RadiusServer()->IsBlank(), c.serverBlank) << c.what << " " << band;
        }
    }
}

TEST(SecurityPages, CheckTheirSettingsWithTheirMessages)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        int auth;
        const char *key;
        const char *phrase;
        const char *server;
        const char *port;
        const char *interval;
        // There are two columns because the messages for the pass phrase and the interval name the
        // band, while the others are the same on both pages.
        QString message11a;   // empty: the page may be left
        QString message11g;
    };
    const QString passA = QStringLiteral("Please input passphrase in Security 11a Template.");
    const QString passG = QStringLiteral("Please input passphrase in Security 11g Template.");
    const QString length = QStringLiteral("Valid passphrase length is 8-63 in Security Template.");
    const QString radius = QStringLiteral("Please input valid Radius Server in Security Template.");
    const QString port = QStringLiteral("The range of Radius port is 1-65535 in Security Template.");
    const QString intA = QStringLiteral("The range of 11a Group Key Update Interval is 300-18000 in Security Template.");
    const QString intG = QStringLiteral("The range of 11g Group Key Update Interval is 300-18000 in Security Template.");
    // The limits are tried on both sides: 299 and 18001 fail where 300 and 18000 pass, and port
    // 65535 passes where 0 and 65536 fail. The HEX keys are checked for length first: at 64 Bits
    // ten digits are needed, so "12345" gets the length message and "123456789g", which is long
    // enough, the one about the digits. Modes 3, 5 and 7 ask for a pass phrase, 4 and 6 for a
    // server.
    const Case cases[] = {
        {"no pass phrase", 5, "", "", "", "1812", "1800", passA, passG},
        {"seven characters", 5, "", "1234567", "", "1812", "1800", length, length},
        {"eight characters", 5, "", "12345678", "", "1812", "1800", QString(), QString()},
        // The device counts octets: four "é" are eight, 32 are 64.
        {"eight octets", 5, "", "éééé", "", "1812", "1800", QString(), QString()},
        {"64 octets", 5, "", "éééééééééééééééééééééééééééééééé", "", "1812", "1800", length, length},
        {"interval 299", 3, "", "12345678", "", "1812", "299", intA, intG},
        {"interval 18001", 7, "", "12345678", "", "1812", "18001", intA, intG},
        {"interval 300", 7, "", "12345678", "", "1812", "300", QString(), QString()},
        {"interval 18000", 7, "", "12345678", "", "1812", "18000", QString(), QString()},
        {"server with last octet 255", 4, "", "", "10.1.1.255", "1812", "1800", radius, radius},
        {"no server", 6, "", "", "", "1812", "1800", radius, radius},
        {"port 0", 4, "", "", "10.1.1.1", "0", "1800", port, port},
        {"port 65536", 4, "", "", "10.1.1.1", "65536", "1800", port, port},
        {"port 65535", 4, "", "", "10.1.1.1", "65535", "1800", QString(), QString()},
        {"a HEX key of the wrong length", 1, "12345", "", "", "1812", "1800", QStringLiteral("The Length of  Key Value must be 10 !"),
         QStringLiteral("The Length of  Key Value must be 10 !")},
        {"a HEX key with a g", 1, "123456789g", "", "", "1812", "1800", QStringLiteral("Please input Hexadecimal digits!"),
         QStringLiteral("Please input Hexadecimal digits!")},
        {"a HEX key", 2, "123456789a", "", "", "1812", "1800", QString(), QString()},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            SecuritySheet s;
            CSecurityTemplatePage *page = s.Band(band);
            page->Authentication()->setCurrentIndex(c.auth);
            page->UpdateAuthControls();
            page->KeyValue()->setText(QString::fromLatin1(c.key));
            // The phrase holds characters outside ASCII and is decoded as UTF-8; the other columns
            // are plain ASCII, for which Latin-1 does.
            page->PassPhrase()->setText(QString::fromUtf8(c.phrase));
            page->RadiusServer()->SetAddress(QString::fromLatin1(c.server));
            page->Port()->setText(QString::fromLatin1(c.port));
            page->Interval()->setText(QString::fromLatin1(c.interval));
            const QString message = band == 'a' ? c.message11a : c.message11g;
            Answers answers;
            EXPECT_EQ(page->OnKillActive(), message.isEmpty()) << c.what << " " << band;
            // The whole list is compared, so a page that showed a second message after the first
            // would fail as well.
            EXPECT_EQ(answers.Texts(), message.isEmpty() ? QStringList() : QStringList{message}) << c.what << " " << band;
        }
    }
}

// The RADIUS secret as every model's reader of the template takes it: at
// most 64 octets, whatever the characters.
TEST(SecurityPages, RefuseASecretLongerInOctetsThanADeviceTakes)
{
    TemplateHome home;
    const QString e = QString::fromUtf8("é");
    const struct
    {
        QString secret;
        bool taken;
    } cases[] = {{e.repeated(32), true}, {e.repeated(33), false}, {QString(64, u'x'), true}};
    for (char band : {'a', 'g'}) {
        for (const auto &c : cases) {
            SecuritySheet s;
            CSecurityTemplatePage *page = s.Band(band);
            page->Authentication()->setCurrentIndex(4);   // WPA-Enterprise
            page->UpdateAuthControls();
            // The other enterprise fields get valid values, so a refusal can come from the secret
            // alone. The server in particular starts blank, which the page would refuse first or
            // instead.
            page->RadiusServer()->SetAddress(QStringLiteral("10.1.1.1"));
            page->Port()->setText(QStringLiteral("1812"));
            page->Interval()->setText(QStringLiteral("1800"));
            page->Secret()->setText(c.secret);
            Answers answers;
            EXPECT_EQ(page->OnKillActive(), c.taken) << c.secret.size() << " " << band;
            EXPECT_EQ(answers.Texts(), c.taken ? QStringList()
                                               : QStringList{QStringLiteral("The Radius Secret can not be longer than "
                                                                            "64 bytes in Security Template.")})
                << c.secret.size() << " " << band;
        }
    }
}

// An ASCII key is stored as one octet per character: a character outside
// printable ASCII is refused with its message rather than stored as "?".
TEST(SecurityPages, RefuseAsciiKeysWithCharactersADeviceCannotTake)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QString key;
        bool taken;
    };
    // Each key has five characters, the length of an ASCII key at 64 Bits, so the length check
    // cannot be what refuses it. The tab is within ASCII but not printable and is refused like the
    // letters beyond it.
    const Case cases[] = {
        {"Cyrillic", QStringLiteral("ключ1"), false},
        {"Latin-1", QStringLiteral("clé12"), false},
        {"a tab", QStringLiteral("ab\tcd"), false},
        {"printable ASCII", QStringLiteral("k3y!~"), true},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            SecuritySheet s;
            CSecurityTemplatePage *page = s.Band(band);
            page->Authentication()->setCurrentIndex(1);   // Shared Key: WEP on
            page->UpdateAuthControls();
            page->KeyType()->setCurrentIndex(1);          // ASCII
            page->UpdateKeyLimit();
            page->KeyValue()->setText(c.key);
            Answers answers;
            EXPECT_EQ(page->OnKillActive(), c.taken) << c.what << " " << band;
            EXPECT_EQ(answers.Texts(),
                      c.taken ? QStringList() : QStringList{QStringLiteral("Please input ASCII characters!")})
                << c.what << " " << band;
        }
    }
}

// Covers three habits of the page: Shared Key switches encryption on and locks it, and going back
// to Open System unlocks it without switching it off; shrinking the key size does not cut the key;
// and an emptied number comes back on the 11a page but stays empty on the 11g page.
TEST(SecurityPages, SharedKeyLocksEncryptionAndOnly11aRefillsEmptiedNumbers)
{
    TemplateHome home;
    for (char band : {'a', 'g'}) {
        SecuritySheet s;
        CSecurityTemplatePage *page = s.Band(band);
        page->Authentication()->setCurrentIndex(1);
        page->UpdateAuthControls();
        EXPECT_EQ(page->Encryption()->currentText(), QStringLiteral("Enable"));
        EXPECT_FALSE(page->Encryption()->isEnabled());
        page->Authentication()->setCurrentIndex(0);
        page->UpdateAuthControls();
        EXPECT_TRUE(page->Encryption()->isEnabled());
        EXPECT_EQ(page->Encryption()->currentText(), QStringLiteral("Enable"));
        // A longer key stays when the size shrinks; the length check refuses it.
        page->KeySize()->setCurrentIndex(1);
        page->UpdateKeyLimit();
        page->KeyValue()->setText(QString(26, QLatin1Char('a')));
        page->KeySize()->setCurrentIndex(0);
        page->UpdateKeyLimit();
        // The 26 characters fit the larger size and are too many for the smaller. Cutting them
        // silently would leave a key that looks valid but is not the one entered.
        EXPECT_EQ(page->KeyValue()->text().size(), 26);

        // The enterprise mode uses both the port and the interval, the two fields emptied below.
        page->Authentication()->setCurrentIndex(4);
        page->UpdateAuthControls();
        for (QLineEdit *field : {page->Port(), page->Interval()}) {
            const QString before = field->text();
            field->clear();
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            // The dialog is not shown, so no real change of focus would reach the field. sendEvent
            // delivers the event before it returns, and the text can be compared right after it.
            QApplication::sendEvent(field, &leave);
            EXPECT_EQ(field->text(), band == 'a' ? before : QString()) << band;
        }
    }
}

} // namespace

namespace {

// In the tabbed dialog a page that refuses keeps its tab, and OK waits for it.
TEST(UpdateSheet, ARefusingPageKeepsItsTabAndOk)
{
    TemplateHome home;
    // The content bit 1 puts the system page into the sheet, so there is a page that can refuse.
    AddTemplate(&home.db, QStringLiteral("t"), {QStringLiteral("mask=255.255.255.0")}, [](TemplateRecord &r) { r.contentSel = 1; });
    Answers answers;
    COptionSheet sheet;
    sheet.LoadTemplate(QStringLiteral("t"));
    sheet.Exec();
    ASSERT_TRUE(sheet.SwitchTo(Order::System));
    sheet.System()->Mask()->SetAddress(QStringLiteral("255.0.255.0"));
    // Running the dialog and switching tabs may have left texts already. The count marks where the
    // new ones begin.
    const qsizetype asked = answers.asked.size();
    EXPECT_FALSE(sheet.SwitchTo(Order::Device));
    EXPECT_EQ(sheet.CurrentOrder(), Order::System);
    EXPECT_FALSE(sheet.Accept());
    // Two attempts, the switch and OK, each run the page's check, so the same message is expected
    // twice. The current page must not have changed in between.
    EXPECT_EQ(answers.Texts().mid(asked), QStringList(2, QStringLiteral("Please input valid Subnet Mask.")));
    sheet.System()->Mask()->SetAddress(QStringLiteral("255.255.0.0"));
    EXPECT_TRUE(sheet.SwitchTo(Order::Device));
    EXPECT_TRUE(sheet.Accept());
    EXPECT_EQ(sheet.Dialog()->result(), QDialog::Accepted);
}

} // namespace

namespace {

// Wireless and Filter: one sheet holding both bands of a page kind, with
// `lines` as the loaded template's lines.
struct BandSheet
{
    // Takes the place of the 11a page; the 11g page is expected in the place right after it.
    // Adding a page between the two in the page order would break this struct.
    BandSheet(int kind11a, const QStringList &lines = {}) : kind(kind11a)
    {
        sheet.LoadTemplate(QStringLiteral("none"));
        sheet.Lines() = lines;
        sheet.ShowContentPage(kind, true);
        sheet.ShowContentPage(kind + 1, true);
    }
    // The sheet's dialog shown with both pages in it (and a name the
    // General page lets go); message boxes go to the caller's Answers.
    void Show()
    {
        // The caller must have made its Answers before calling Show, or Exec would wait for a user
        // to close the dialog.
        sheet.Exec();
        // Both pages are asked for again, so that they are in the sheet whatever Exec made of the
        // list of pages.
        sheet.ShowContentPage(kind, true);
        sheet.ShowContentPage(kind + 1, true);
        sheet.General()->NameEdit()->setText(QStringLiteral("bands"));
        sheet.Dialog()->show();
    }
    template <class Page>
    Page *Band(char band)
    {
        // The cast is not checked, so Page has to be the class that belongs to the kind given to
        // the constructor: W for the wireless pages, F for the filter pages.
        return static_cast<Page *>(sheet.Page(band == 'a' ? kind : kind + 1));
    }
    int kind;
    COptionSheet sheet;
};

using W = CWirelessTemplatePage;

TEST(WirelessPages, StartWithTheirFirstValuesAndWriteNothingUnticked)
{
    TemplateHome home;
    for (char band : {'a', 'g'}) {
        BandSheet s(Order::Wireless11a);
        auto *page = s.Band<W>(band);
        for (int i = 0; i < W::SettingCount; ++i)
            EXPECT_FALSE(page->Box(i)->isChecked()) << band << i;
        EXPECT_EQ(page->SsidEdit()->text(), QStringLiteral("norvale"));
        EXPECT_EQ(page->SsidEdit()->maxLength(), 32);
        EXPECT_EQ(page->ChannelList()->currentText(), QStringLiteral("Auto"));
        EXPECT_TRUE(page->BroadcastEnable()->isChecked());
        EXPECT_EQ(page->RateList()->currentText(), QStringLiteral("Auto"));
        EXPECT_EQ(page->Number(W::Rts)->text(), QStringLiteral("2346"));
        EXPECT_EQ(page->Number(W::Beacon)->text(), QStringLiteral("100"));
        EXPECT_EQ(page->Number(W::Fragment)->text(), QStringLiteral("2346"));
        EXPECT_EQ(page->Number(W::Dtim)->text(), QStringLiteral("1"));
        EXPECT_EQ(page->Number(W::Dtim)->maxLength(), 3);
        EXPECT_EQ(page->Number(W::Rts)->maxLength(), 4);
        EXPECT_EQ(page->RadioList()->currentText(), QStringLiteral("On"));
        EXPECT_EQ(Written(page, s.sheet), QStringList()) << band;
    }
    BandSheet s(Order::Wireless11a);
    // Entry 0 is "Auto" on both bands, but the other entries differ: position 9 holds channel 149
    // on 11a, while on 11g position 13 holds channel 13. An index means something only together
    // with its band.
    EXPECT_EQ(s.Band<W>('a')->ChannelList()->count(), 14);
    EXPECT_EQ(s.Band<W>('a')->ChannelList()->itemText(9), QStringLiteral("149"));
    EXPECT_EQ(s.Band<W>('g')->ChannelList()->itemText(13), QStringLiteral("13"));
}

TEST(WirelessPages, WriteTheTickedSettingsInOrder)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QList<int> ticked;   // empty: Check All
        // Runs after the boxes have been ticked, so a case can change values or, as the last one
        // does, undo the ticks with Clear All.
        std::function<void(W *)> change;
        QStringList lines;
    };
    // The lines come in the page's order, not in that of the ticks: Ssid, Dtim, Beacon are written
    // as SSID, beacon, DTIM. Numbers are written by value, so "0020" becomes 20, while the SSID
    // keeps its outer blanks. The rate loses its unit, "54 Mb" giving 54. A ticked list without a
    // selection still writes its key, with nothing after the '='.
    const Case cases[] = {
        {"check all on the first values", {}, [](W *) {},
         {"80211x_ssid=norvale", "80211x_channel=Auto", "80211x_ssid_broadcast=Enable", "80211x_rate=Auto",
          "80211x_rts_threshold=2346", "80211x_beacon_interval=100", "80211x_frag_threshold=2346", "80211x_dtim=1",
          "80211x_radio_wave=On"}},
        {"rate 54 Mb goes as 54, broadcast off, radio off", {W::SsidBroadcast, W::Rate, W::Radio},
         [](W *p) {
             p->RateList()->setCurrentIndex(8);
             p->BroadcastEnable()->setChecked(false);
             p->RadioList()->setCurrentIndex(0);
         },
         {"80211x_ssid_broadcast=Disable", "80211x_rate=54", "80211x_radio_wave=Off"}},
        {"values as they stand, numbers as typed", {W::Ssid, W::Dtim, W::Beacon},
         [](W *p) {
             p->SsidEdit()->setText(QStringLiteral(" a=b "));
             p->Number(W::Beacon)->setText(QStringLiteral("0020"));
             p->Number(W::Dtim)->setText(QStringLiteral("255"));
         },
         {"80211x_ssid= a=b ", "80211x_beacon_interval=20", "80211x_dtim=255"}},
        {"a list without a selection writes an empty value", {W::Channel, W::Rate},
         [](W *p) {
             p->ChannelList()->setCurrentIndex(-1);
             p->RateList()->setCurrentIndex(-1);
         },
         {"80211x_channel=", "80211x_rate="}},
        {"clear all after check all", {}, [](W *p) { p->ClearAll()->click(); }, {}},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            BandSheet s(Order::Wireless11a);
            W *page = s.Band<W>(band);
            if (c.ticked.isEmpty())
                page->CheckAll()->click();
            for (int box : c.ticked)
                page->Box(box)->setChecked(true);
            c.change(page);
            EXPECT_EQ(Written(page, s.sheet), WithBand(c.lines, band)) << c.what << " " << band;
            // Check All and the single boxes belong to one page: the other band's page in the same
            // sheet must still have nothing to write.
            EXPECT_EQ(Written(s.Band<W>(band == 'a' ? 'g' : 'a'), s.sheet), QStringList()) << c.what;
        }
    }
    // The broadcast box stays as it is through Check All and Clear All.
    BandSheet s(Order::Wireless11a);
    s.Band<W>('a')->BroadcastEnable()->setChecked(false);
    s.Band<W>('a')->CheckAll()->click();
    EXPECT_FALSE(s.Band<W>('a')->BroadcastEnable()->isChecked());
}

TEST(WirelessPages, ReadTheirLinesBack)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QStringList lines;
        QList<int> ticked;
        QString ssid;
        // Two columns, as the same channel has different places in the two lists: 149 is entry 9
        // on 11a and not in the 11g list, which then has no selection (-1).
        int channel11a, channel11g;
        bool broadcast;
        int rate;
        QString rts;
        int radio;
    };
    const QString def = QStringLiteral("norvale");
    // Finding a key ticks its setting even if the value means nothing to the page: rate "auto"
    // selects no entry and still ticks Rate. How values are compared varies: channel and radio
    // texts ignore letter case, whereas the rate and the broadcast value "Enable" do not, so
    // "enable" clears the broadcast box. Outer blanks of an SSID are lost in reading, so "  Lobby
    // " comes back as "Lobby".
    const Case cases[] = {
        {"blanks around the equals sign", {" 80211x_ssid =  Lobby ", "80211x_rts_threshold= 300"},
         {W::Ssid, W::Rts}, QStringLiteral("Lobby"), 0, 0, true, 0, QStringLiteral("300"), 1},
        {"rate 54 reads as 54 Mb", {"80211x_rate=54"}, {W::Rate}, def, 0, 0, true, 8,
         QStringLiteral("2346"), 1},
        {"auto in small letters finds no rate", {"80211x_rate=auto"}, {W::Rate}, def, 0, 0, true, -1, QStringLiteral("2346"), 1},
        {"channel 149 only on 11a; list texts without regard to case", {"80211x_channel=149", "80211x_radio_wave=oFF"},
         {W::Channel, W::Radio}, def, 9, -1, true, 0, QStringLiteral("2346"), 0},
        {"channel auto", {"80211x_channel=AUTO"}, {W::Channel}, def, 0, 0, true, 0, QStringLiteral("2346"), 1},
        {"enable in small letters clears the box but ticks the setting", {"80211x_ssid_broadcast=enable"},
         {W::SsidBroadcast}, def, 0, 0, false, 0, QStringLiteral("2346"), 1},
        {"numbers that do not read become 0, bases are read",
         {"80211x_rts_threshold=12x", "80211x_dtim=0x10", "80211x_beacon_interval="}, {W::Rts, W::Dtim, W::Beacon}, def, 0,
         0, true, 0, QStringLiteral("0"), 1},
        {"the later line wins", {"80211x_ssid=one", "80211x_ssid=two"}, {W::Ssid}, QStringLiteral("two"), 0, 0, true, 0,
         QStringLiteral("2346"), 1},
        {"keys compare with their letter case; unknown keys are passed over",
         {"80211X_ssid=upper", "80211x_SSID=upper", "80211x_ssidx=no", "ssid=no"}, {}, def, 0, 0, true, 0,
         QStringLiteral("2346"), 1},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            // The other band's lines are there too and change nothing.
            BandSheet s(Order::Wireless11a,
                        WithBand(c.lines, band)
                            + WithBand(QStringList{QStringLiteral("80211x_ssid=other"), QStringLiteral("80211x_dtim=7")},
                                       band == 'a' ? 'g' : 'a'));
            W *page = s.Band<W>(band);
            ASSERT_TRUE(page->ReadFromSheet(false, nullptr));
            // Checks every box, so a line that ticked a neighbouring setting by mistake would be
            // noticed too.
            for (int i = 0; i < W::SettingCount; ++i)
                EXPECT_EQ(page->Box(i)->isChecked(), c.ticked.contains(i)) << c.what << " " << band << " box " << i;
            EXPECT_EQ(page->SsidEdit()->text(), c.ssid) << c.what << " " << band;
            EXPECT_EQ(page->ChannelList()->currentIndex(), band == 'a' ? c.channel11a : c.channel11g) << c.what << " " << band;
            EXPECT_EQ(page->BroadcastEnable()->isChecked(), c.broadcast) << c.what << " " << band;
            EXPECT_EQ(page->RateList()->currentIndex(), c.rate) << c.what << " " << band;
            EXPECT_EQ(page->Number(W::Rts)->text(), c.rts) << c.what << " " << band;
            EXPECT_EQ(page->RadioList()->currentIndex(), c.radio) << c.what << " " << band;
        }
    }
    // Bases and blanks: DTIM 0x10 is 16, an empty beacon 0.
    BandSheet s(Order::Wireless11a, {QStringLiteral("80211g_dtim=0x10"), QStringLiteral("80211g_beacon_interval=")});
    ASSERT_TRUE(s.Band<W>('g')->ReadFromSheet(false, nullptr));
    EXPECT_EQ(s.Band<W>('g')->Number(W::Dtim)->text(), QStringLiteral("16"));
    EXPECT_EQ(s.Band<W>('g')->Number(W::Beacon)->text(), QStringLiteral("0"));
    // A new template reads nothing; a page not in the sheet cannot read.
    BandSheet fresh(Order::Wireless11a, {QStringLiteral("80211a_ssid=x")});
    EXPECT_TRUE(fresh.Band<W>('a')->ReadFromSheet(true, nullptr));
    EXPECT_EQ(fresh.Band<W>('a')->SsidEdit()->text(), def);
    // The page object lives on after it has been taken out of the sheet and can still be fetched,
    // but it refuses to read. A caller has to look at the result and not just at the pointer.
    fresh.sheet.ShowContentPage(Order::Wireless11a, false);
    EXPECT_FALSE(fresh.Band<W>('a')->ReadFromSheet(false, nullptr));
}

TEST(WirelessPages, CheckTheirSettingsWithTheirMessagesAndFocus)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        int box;   // -1: all ticked
        // Fields to fill before the check, by setting; the others keep their first values, which
        // are valid. The fields are typed whether or not they are ticked, so a case can put a bad
        // value under an unticked box and expect it to pass.
        QList<QPair<int, const char *>> typed;
        QString message11a;   // empty: the page may be left
        QString message11g;
        bool focusOnSsid;
    };
    const QString rtsA = QStringLiteral("Valid value of 11a RTS Length is 256-2346 in Wireless Template.");
    const QString rtsG = QStringLiteral("Valid value of 11g RTS Length is 256-2346 in Wireless Template.");
    const QString beaconA = QStringLiteral("Valid value of 11a Beacon Interval is 20-1000 in Wireless Template.");
    const QString beaconG = QStringLiteral("Valid value of 11g Beacon Interval is 20-1000 in Wireless Template.");
    const QString fragA = QStringLiteral("Valid value of 11a Fragment Length is 256-2346 in Wireless Template.");
    const QString fragG = QStringLiteral("Valid value of 11g Fragment Length is 256-2346 in Wireless Template.");
    const QString dtimA = QStringLiteral("Valid value of 11a DTIM is 1-255 in Wireless Template.");
    const QString dtimG = QStringLiteral("Valid value of 11g DTIM is 1-255 in Wireless Template.");
    // Ticked settings are checked in a fixed order, SSID, RTS, beacon, fragment, DTIM, and the
    // first bad one ends the check with its message: with DTIM 0, fragment 1 and beacon 5 only the
    // beacon is reported. Each range includes its ends, so 256 and 2346 pass while 255 and 2347
    // fail. A bad SSID takes the focus to its field; a bad number leaves the focus where it was.
    const Case cases[] = {
        {"empty SSID", W::Ssid, {{W::Ssid, ""}}, QStringLiteral("Please input SSID in Wireless 11a Template."),
         QStringLiteral("Please input SSID in Wireless 11g Template."), true},
        {"SSID of one space", W::Ssid, {{W::Ssid, " "}},
         QStringLiteral("First character of SSID can't be blank in Wireless 11a Template."),
         QStringLiteral("First character of SSID can't be blank in Wireless 11g Template."), true},
        {"SSID starting with a space, unticked", W::Channel, {{W::Ssid, " lobby"}}, QString(), QString(), false},
        {"SSID with an inner space", W::Ssid, {{W::Ssid, "lo bby"}}, QString(), QString(), false},
        // The device counts octets: 32 times "é" is 64 of them, 16 times 32.
        {"SSID of 64 octets", W::Ssid, {{W::Ssid, "éééééééééééééééééééééééééééééééé"}}, QStringLiteral("Please enter no more than 32 characters."),
         QStringLiteral("Please enter no more than 32 characters."), true},
        {"SSID of 32 octets", W::Ssid, {{W::Ssid, "éééééééééééééééé"}}, QString(), QString(), false},
        {"the SSID comes before the numbers", -1, {{W::Ssid, ""}, {W::Rts, "1"}},
         QStringLiteral("Please input SSID in Wireless 11a Template."),
         QStringLiteral("Please input SSID in Wireless 11g Template."), true},
        {"RTS 255", W::Rts, {{W::Rts, "255"}}, rtsA, rtsG, false},
        {"RTS 256", W::Rts, {{W::Rts, "256"}}, QString(), QString(), false},
        {"RTS 2346", W::Rts, {{W::Rts, "2346"}}, QString(), QString(), false},
        {"RTS 2347", W::Rts, {{W::Rts, "2347"}}, rtsA, rtsG, false},
        {"RTS 100 unticked", W::Dtim, {{W::Rts, "100"}}, QString(), QString(), false},
        {"beacon 19", W::Beacon, {{W::Beacon, "19"}}, beaconA, beaconG, false},
        {"beacon 20", W::Beacon, {{W::Beacon, "20"}}, QString(), QString(), false},
        {"beacon 1000", W::Beacon, {{W::Beacon, "1000"}}, QString(), QString(), false},
        {"beacon 1001", W::Beacon, {{W::Beacon, "1001"}}, beaconA, beaconG, false},
        {"fragment 255", W::Fragment, {{W::Fragment, "255"}}, fragA, fragG, false},
        {"fragment 2347", W::Fragment, {{W::Fragment, "2347"}}, fragA, fragG, false},
        {"DTIM 0", W::Dtim, {{W::Dtim, "0"}}, dtimA, dtimG, false},
        {"DTIM 256", W::Dtim, {{W::Dtim, "256"}}, dtimA, dtimG, false},
        {"DTIM 255", W::Dtim, {{W::Dtim, "255"}}, QString(), QString(), false},
        {"RTS, beacon, fragment, DTIM in turn", -1, {{W::Dtim, "0"}, {W::Fragment, "1"}, {W::Beacon, "5"}},
         beaconA, beaconG, false},
        {"fragment before DTIM", -1, {{W::Dtim, "0"}, {W::Fragment, "1"}}, fragA, fragG, false},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            BandSheet s(Order::Wireless11a);
            Answers answers;
            s.Show();
            W *page = s.Band<W>(band);
            // The texts collected so far are joined into the failure message, since a page that
            // refused to be left is the likely reason for a failed switch.
            ASSERT_TRUE(s.sheet.SwitchTo(page->GetPageOrder())) << answers.Texts().join(';').toStdString();
            const qsizetype asked = answers.asked.size();
            if (c.box < 0)
                page->CheckAll()->click();
            else
                page->Box(c.box)->setChecked(true);
            for (const auto &[field, text] : c.typed)
                (field == W::Ssid ? page->SsidEdit() : page->Number(field))->setText(QString::fromUtf8(text));
            // Puts the focus in a known place away from the SSID, so the check below can tell a
            // focus that was moved from one that was left alone.
            page->ChannelList()->setFocus();
            const QString message = band == 'a' ? c.message11a : c.message11g;
            EXPECT_EQ(page->OnKillActive(), message.isEmpty()) << c.what << " " << band;
            EXPECT_EQ(answers.Texts().mid(asked), message.isEmpty() ? QStringList() : QStringList{message})
                << c.what << " " << band;
            EXPECT_EQ(s.sheet.Dialog()->focusWidget(),
                      c.focusOnSsid ? static_cast<QWidget *>(page->SsidEdit()) : static_cast<QWidget *>(page->ChannelList()))
                << c.what << " " << band;
            s.sheet.Dialog()->hide();
        }
    }
}

TEST(WirelessPages, AnEmptiedNumberGetsItsLastValueBack)
{
    TemplateHome home;
    for (char band : {'a', 'g'}) {
        BandSheet s(Order::Wireless11a);
        Answers answers;
        W *page = s.Band<W>(band);
        page->CheckAll()->click();
        // First the value the page started with.
        page->Number(W::Rts)->clear();
        EXPECT_TRUE(page->OnKillActive()) << band;
        EXPECT_EQ(page->Number(W::Rts)->text(), QStringLiteral("2346"));
        EXPECT_TRUE(answers.asked.isEmpty());
        // Then the value of the last check, even one that was refused.
        page->Number(W::Dtim)->setText(QStringLiteral("300"));
        EXPECT_FALSE(page->OnKillActive());
        page->Number(W::Dtim)->clear();
        // The emptied field gets its last checked value back before the ranges are tested. That
        // value is 300, which is above 255, so the page refuses once more. Restoring a number
        // therefore does not make it valid.
        EXPECT_FALSE(page->OnKillActive());
        EXPECT_EQ(page->Number(W::Dtim)->text(), QStringLiteral("300"));
        page->Number(W::Dtim)->setText(QStringLiteral("3"));
        EXPECT_TRUE(page->OnKillActive());
        page->Number(W::Dtim)->clear();
        EXPECT_TRUE(page->OnKillActive());
        // Only the DTIM line is kept from the written ones. It holds 3, the value restored last,
        // which proves that the restored number reaches the template and not just the screen.
        EXPECT_EQ(Written(page, s.sheet).filter(QStringLiteral("dtim")),
                  QStringList{QStringLiteral("80211%1_dtim=3").arg(QLatin1Char(band))});
    }
}

} // namespace

namespace {

using F = CFilterTemplatePage;

// Twelve hexadecimal digits ending in the number (lower-case letters).
QString Mac(int n)
{
    // The number fills four hexadecimal digits with leading zeros: 1 gives 001122330001, 12 gives
    // 00112233000c and 256 gives 001122330100. All stay twelve digits long and ascend with the
    // number, as long as it is at most 65535.
    return QStringLiteral("00112233%1").arg(n, 4, 16, QLatin1Char('0'));
}

// Saves an address the way a user does. The button has to be enabled, so a test chooses Accept or
// Reject first; with the access control at Disable the click does nothing. setText bypasses the
// filter for typed keys, so any text can be brought to the check behind the button.
void Type(F *page, const QString &mac)
{
    page->MacEdit()->setText(mac);
    page->SaveButton()->click();
}

TEST(FilterPages, StartDisabledAndTheControlsFollowTheAccessControl)
{
    TemplateHome home;
    for (char band : {'a', 'g'}) {
        BandSheet s(Order::Filter11a);
        F *page = s.Band<F>(band);
        EXPECT_EQ(page->AccessControl()->currentText(), QStringLiteral("Disable"));
        EXPECT_EQ(page->MacEdit()->maxLength(), 12);
        // Ends at 0 again to show that the controls are disabled on the way back too, not just at
        // the start. Unlike on the security pages, setting the index is enough here and no update
        // has to be called.
        const int acl[] = {0, 1, 2, 0};
        for (int index : acl) {
            page->AccessControl()->setCurrentIndex(index);
            for (QWidget *w : std::initializer_list<QWidget *>{page->MacEdit(), page->SaveButton(), page->DeleteButton()})
                EXPECT_EQ(w->isEnabled(), index != 0) << band << index;
        }
        EXPECT_EQ(Written(page, s.sheet), QStringList{QStringLiteral("80211%1_filter_mac_acl=Disable").arg(QLatin1Char(band))});
        // The edit takes hexadecimal digits only.
        page->AccessControl()->setCurrentIndex(1);
        page->MacEdit()->clear();
        // Of these eight characters four are taken: 0, 1, A and b. The g, the separators and the Z
        // are dropped one by one without stopping the rest, and the letters keep their case.
        QTest::keyClicks(page->MacEdit(), QStringLiteral("0g:1A-bZ"));
        EXPECT_EQ(page->MacEdit()->text(), QStringLiteral("01Ab"));
    }
}

TEST(FilterPages, SaveChecksTheAddressInTheBandsOrder)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        int before;   // addresses in the list first
        const char *typed;
        QString message11a;   // empty: added
        QString message11g;
        bool focus;
    };
    const QString invalid = QStringLiteral("Please input valid MAC Address.");
    const QString fullA = QStringLiteral("11a MAC can't be exceed 256 items.");
    const QString fullG = QStringLiteral("11g MAC can't be exceed 256 items.");
    const QString twice = QStringLiteral("This MAC Address already exists!");
    // The list takes 256 addresses: with 255 in it one more is added, with 256 none. The order of
    // the checks differs by band: for an all-zero address and a full list, 11a reports the address
    // and 11g the full list. On both a wrong length comes before the full list, and the full list
    // before a double. Doubles are compared with letter case, so 00112233000A is accepted beside
    // the tenth address, 00112233000a.
    const Case cases[] = {
        {"eleven digits", 0, "00112233000", invalid, invalid, true},
        {"all zero", 0, "000000000000", invalid, invalid, true},
        {"a fresh address", 3, "00AABBCCDDEE", QString(), QString(), false},
        {"the same address", 3, "001122330001", twice, twice, true},
        {"the same in other letters is another", 12, "00112233000A", QString(), QString(), false},
        {"the 256th", 255, "00AABBCCDDEE", QString(), QString(), false},
        {"the 257th", 256, "00AABBCCDDEE", fullA, fullG, false},
        {"all zero into a full list", 256, "000000000000", invalid, fullG, false},
        {"eleven digits into a full list", 256, "00112233000", invalid, invalid, true},
        {"a double into a full list", 256, "001122330001", fullA, fullG, false},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            BandSheet s(Order::Filter11a);
            Answers answers;
            s.Show();
            F *page = s.Band<F>(band);
            ASSERT_TRUE(s.sheet.SwitchTo(page->GetPageOrder()));
            page->AccessControl()->setCurrentIndex(1);
            for (int i = 0; i < c.before; ++i)
                Type(page, Mac(i + 1));
            // Makes sure that every address of the preparation was accepted; otherwise the cases
            // at the limit of 256 would test a shorter list.
            ASSERT_EQ(page->MacList()->count(), c.before) << c.what;
            const qsizetype asked = answers.asked.size();
            // For a double the address is in the list before the attempt and stays there after the
            // refusal, so the check below has to know this.
            const bool had = page->Addresses().contains(QString::fromLatin1(c.typed));
            // The focus starts on a control that the check does not use, so it shows whether a
            // refusal moved it.
            page->AccessControl()->setFocus();
            Type(page, QString::fromLatin1(c.typed));
            const QString message = band == 'a' ? c.message11a : c.message11g;
            EXPECT_EQ(answers.Texts().mid(asked), message.isEmpty() ? QStringList() : QStringList{message}) << c.what << " " << band;
            EXPECT_EQ(page->MacList()->count(), c.before + (message.isEmpty() ? 1 : 0)) << c.what << " " << band;
            EXPECT_EQ(page->Addresses().contains(QString::fromLatin1(c.typed)), message.isEmpty() || had)
                << c.what << " " << band;
            // Only a bad or doubled address takes the focus to the edit.
            const bool focus = message == invalid || message == twice;
            EXPECT_EQ(s.sheet.Dialog()->focusWidget(),
                      focus ? static_cast<QWidget *>(page->MacEdit()) : static_cast<QWidget *>(page->AccessControl()))
                << c.what << " " << band;
            // The edit keeps its text either way.
            EXPECT_EQ(page->MacEdit()->text(), QString::fromLatin1(c.typed)) << c.what;
            s.sheet.Dialog()->hide();
        }
    }
}

TEST(FilterPages, TheListKeepsItsOrderAndDelRemovesTheSelection)
{
    TemplateHome home;
    // The two addresses beginning with 00AA and 00aa tell the ways of sorting apart. By character
    // code the capital letters would come first and 00AA00000002 would precede 00aa00000001; with
    // letter case aside, the last digit decides and the order is the reverse.
    const QStringList typed = {QStringLiteral("00bb00000001"), QStringLiteral("00AA00000002"), QStringLiteral("00aa00000001"),
                               QStringLiteral("0000000000FF")};
    struct Case
    {
        char band;
        QStringList order;
    };
    const Case cases[] = {
        {'a', typed},
        // 11g: ascending, letter case aside.
        {'g', {QStringLiteral("0000000000FF"), QStringLiteral("00aa00000001"), QStringLiteral("00AA00000002"),
               QStringLiteral("00bb00000001")}},
    };
    for (const Case &c : cases) {
        BandSheet s(Order::Filter11a);
        Answers answers;
        F *page = s.Band<F>(c.band);
        page->AccessControl()->setCurrentIndex(2);
        for (const QString &mac : typed)
            Type(page, mac);
        EXPECT_TRUE(answers.asked.isEmpty()) << answers.Texts().join(';').toStdString();
        EXPECT_EQ(page->Addresses(), c.order) << c.band;
        QStringList lines{QStringLiteral("80211x_filter_mac_acl=Reject")};
        // The keys are numbered from 1 by the place in the list, not by when an address was typed,
        // so on 11g the address typed last is written as number 1.
        for (int i = 0; i < c.order.size(); ++i)
            lines << QStringLiteral("80211x_filter_mac_add%1=%2").arg(i + 1).arg(c.order[i]);
        EXPECT_EQ(Written(page, s.sheet), WithBand(lines, c.band));
        // Del without a selection removes nothing; with one, that one.
        page->MacList()->clearSelection();
        page->DeleteButton()->click();
        EXPECT_EQ(page->MacList()->count(), 4);
        // The second row is removed, a different address on each band, so the order of the rest is
        // checked as well.
        page->MacList()->item(1)->setSelected(true);
        page->DeleteButton()->click();
        QStringList left = c.order;
        left.removeAt(1);
        EXPECT_EQ(page->Addresses(), left) << c.band;
    }
}

TEST(FilterPages, WriteAndReadTheirLines)
{
    TemplateHome home;
    struct Case
    {
        const char *what;
        QStringList lines;
        int acl;
        QStringList addresses;   // as the 11a page shows them
        QStringList written;
    };
    // Twelve addresses make keys with two digits, add10 to add12, which a reader taking just one
    // digit would lose or mix up. They ascend, so the 11g page, which sorts, shows them in the
    // same order as 11a.
    QStringList twelve{QStringLiteral("80211x_filter_mac_acl=Accept")};
    QStringList twelveMacs;
    for (int i = 1; i <= 12; ++i) {
        twelveMacs << Mac(i);
        twelve << QStringLiteral("80211x_filter_mac_add%1=%2").arg(i).arg(Mac(i));
    }
    // Reading is more lenient than the Save button: "xyz" is no address and occurs twice, yet both
    // entries are kept. The key needs a whole number after "add", so add0 and add7 are taken and
    // "add", "addx" and "add3x" are not; writing numbers them again from 1. With Disable the
    // addresses stay in the list but are not written, whereas an unknown access control writes an
    // empty value and keeps them.
    const Case cases[] = {
        {"twelve addresses come back, the two-digit keys too", twelve, 1, twelveMacs, twelve},
        {"disable drops the addresses from the file",
         {"80211x_filter_mac_acl=Disable", "80211x_filter_mac_add1=001122334401"}, 0, {"001122334401"},
         {"80211x_filter_mac_acl=Disable"}},
        {"any numbered key, no check of form or doubles; the acl text without regard to case",
         {" 80211x_filter_mac_add7 = xyz", "80211x_filter_mac_acl=reject", "80211x_filter_mac_add0=xyz",
          "80211x_filter_mac_add=no", "80211x_filter_mac_addx=no", "80211x_filter_mac_add3x=no"},
         2, {"xyz", "xyz"}, {"80211x_filter_mac_acl=Reject", "80211x_filter_mac_add1=xyz", "80211x_filter_mac_add2=xyz"}},
        {"an unknown access control selects nothing and keeps the addresses",
         {"80211x_filter_mac_acl=Allow", "80211x_filter_mac_add1=001122334401"}, -1, {"001122334401"},
         {"80211x_filter_mac_acl=", "80211x_filter_mac_add1=001122334401"}},
        {"keys compare with their letter case", {"80211X_filter_mac_acl=Accept", "80211x_FILTER_mac_add1=00"}, 0, {},
         {"80211x_filter_mac_acl=Disable"}},
    };
    for (char band : {'a', 'g'}) {
        for (const Case &c : cases) {
            BandSheet s(Order::Filter11a, WithBand(c.lines, band)
                                              + WithBand(QStringList{QStringLiteral("80211x_filter_mac_add1=0000000000AA")},
                                                         band == 'a' ? 'g' : 'a'));
            F *page = s.Band<F>(band);
            ASSERT_TRUE(page->ReadFromSheet(false, nullptr));
            EXPECT_EQ(page->AccessControl()->currentIndex(), c.acl) << c.what << " " << band;
            EXPECT_EQ(page->Addresses(), c.addresses) << c.what << " " << band;
            // An access control without a selection has index -1, which is not Disable, so the
            // controls stay enabled.
            EXPECT_EQ(page->MacEdit()->isEnabled(), c.acl != 0) << c.what << " " << band;
            // Written clears the loaded lines first, so what is compared comes from the page's own
            // state. Neither the skipped keys nor the other band's address may turn up in it.
            EXPECT_EQ(Written(page, s.sheet), WithBand(c.written, band)) << c.what << " " << band;
        }
    }
}

} // namespace
