// The editor's pages, each as a table: first values, the lines written for
// each choice, the lines read back, the checks with their messages.

#include "common/controls/notify_ip_address_ctrl.h"
#include "platform/ado_recordset.h"
#include "templates/moldwork_state.h"
#include "templates/template_editor.h"
#include "templates/template_pages.h"
#include "templates/tests/moldwork_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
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
        sheet.Lines() = lines;
        sheet.ShowContentPage(Order::System, true);
    }
    COptionSheet sheet;
};

QStringList Written(CProPageTemplet *page, COptionSheet &sheet)
{
    sheet.Lines().clear();
    page->WriteToSheet(&sheet);
    return sheet.Lines();
}

TEST(SystemPage, StartsWithItsFirstValuesAndWritesNothingUnticked)
{
    TemplateHome home;
    COptionSheet sheet;
    CProSystemPage *page = sheet.System();
    EXPECT_FALSE(page->Lan()->isChecked());
    EXPECT_FALSE(page->Admin()->isChecked());
    EXPECT_FALSE(page->Misc()->isChecked());
    EXPECT_EQ(page->Mask()->Address(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(page->Gateway()->IsBlank());
    EXPECT_EQ(page->UserName()->text(), QStringLiteral("admin"));
    EXPECT_EQ(page->UserName()->maxLength(), 64);
    EXPECT_EQ(page->Password()->maxLength(), 12);
    EXPECT_TRUE(page->Password()->text().isEmpty());
    EXPECT_TRUE(page->Telnet()->isChecked());
    EXPECT_EQ(page->Timeout()->currentText(), QStringLiteral("5 Mins"));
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
        int timeout;
        QStringList lines;
    };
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
        page->Gateway()->SetAddress(QString::fromLatin1(c.gateway));
        page->UserName()->setText(QStringLiteral("root"));
        page->Password()->setText(QStringLiteral("s=cret"));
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
        bool lan, admin, misc, telnet;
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
        ASSERT_TRUE(page->ReadFromSheet(false, nullptr)) << c.what;
        EXPECT_EQ(page->Lan()->isChecked(), c.lan) << c.what;
        EXPECT_EQ(page->Admin()->isChecked(), c.admin) << c.what;
        EXPECT_EQ(page->Misc()->isChecked(), c.misc) << c.what;
        EXPECT_EQ(page->Telnet()->isChecked(), c.telnet) << c.what;
        EXPECT_EQ(page->Timeout()->isEnabled(), c.telnet) << c.what;
        EXPECT_EQ(page->Mask()->Address(), c.mask) << c.what;
        EXPECT_EQ(page->Gateway()->IsBlank() ? QString() : page->Gateway()->Address(), c.gateway) << c.what;
        EXPECT_EQ(page->UserName()->text(), c.user) << c.what;
        EXPECT_EQ(page->Password()->text(), c.password) << c.what;
        EXPECT_EQ(page->Timeout()->currentIndex(), c.timeout) << c.what;
    }
}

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

TEST(SystemPage, CheckAllAndClearAllSwitchTheThreeSections)
{
    TemplateHome home;
    COptionSheet sheet;
    CProSystemPage *page = sheet.System();
    page->CheckAll()->click();
    EXPECT_TRUE(page->Lan()->isChecked() && page->Admin()->isChecked() && page->Misc()->isChecked());
    page->ClearAll()->click();
    EXPECT_FALSE(page->Lan()->isChecked() || page->Admin()->isChecked() || page->Misc()->isChecked());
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
        int contentSel;
        QList<int> disabledBoxes;
    };
    const Case cases[] = {
        {"nothing ticked", {}, {Order::General, Order::Device, Order::Schedule}, 0, {}},
        {"system", {G::System}, {Order::General, Order::System, Order::Device, Order::Schedule}, 1, {}},
        {"system twice", {G::System, G::System}, {Order::General, Order::Device, Order::Schedule}, 0, {}},
        // A row ticked with no band ticks 11G, which cannot then be unticked.
        {"wireless alone", {G::Wireless}, {Order::General, Order::Device, Order::Schedule}, 2 | 8, {G::Wireless11g}},
        {"wireless with both bands", {G::Wireless, G::Wireless11a}, {Order::General, Order::Device, Order::Schedule},
         2 | 4 | 8, {}},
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
            if (page->ContentBox(box)->isEnabled())
                page->ContentBox(box)->click();
        }
        EXPECT_EQ(sheet.PagesInSheet(), c.pages) << c.what;
        page->WriteToSheet(&sheet);
        EXPECT_EQ(sheet.Template().contentSel, c.contentSel) << c.what;
        for (int box = 0; box < G::BoxCount; ++box)
            EXPECT_EQ(page->ContentBox(box)->isEnabled(), !c.disabledBoxes.contains(box)) << c.what << " box " << box;
    }
}

TEST(GeneralPage, TheNameCheckSaysWhatIsWrongAndFindsQuotedNames)
{
    TemplateHome home;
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
        ASSERT_NE(sheet.Exec(), QDialog::Rejected);   // the answer: shown and closed
        CProDlgGeneral *page = sheet.General();
        sheet.Dialog()->show();
        page->NameEdit()->setText(c.name);
        EXPECT_EQ(page->OnKillActive(), c.message.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(answers.Texts().mid(1), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.name.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(sheet.Dialog()->focusWidget(), page->NameEdit());
        }
        sheet.Dialog()->hide();
    }
}

TEST(GeneralPage, TheDefaultTemplateKeepsItsName)
{
    TemplateHome home;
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
        int weekDay;
        bool dateFromPicker;
    };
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
            sheet.Device()->ByIp()->click();
            sheet.Device()->DeviceList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        }
        CProSchdulePage *page = sheet.Schedule();
        page->OnSetActive();
        EXPECT_EQ(page->Mode(kRunOnce)->isEnabled(), c.target) << c.what;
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
        page->Interval()->selectAll();
        page->Interval()->clear();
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
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    AddDevice(&home.db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-4610"));
    AddTemplate(&home.db, QStringLiteral("t"), {}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.9.9.9"), QStringLiteral("TRV-6830"), 1, 0},
                     {QStringLiteral("10.0.0.1"), QStringLiteral("TRV-4610"), 1, 0}};
    });
    COptionSheet sheet;
    Answers answers;
    sheet.Exec();   // a new template: nothing ticked, the orphan gone all the same
    QTreeWidget *devices = sheet.Device()->DeviceList();
    ASSERT_EQ(devices->topLevelItemCount(), 2);
    EXPECT_EQ(devices->topLevelItem(0)->text(1), QStringLiteral("TRV-6830"));
    EXPECT_EQ(devices->topLevelItem(1)->text(1), QStringLiteral("TRV-4610"));
    EXPECT_EQ(devices->topLevelItem(1)->checkState(0), Qt::Unchecked);
    const QList<GroupSelection> &groups = sheet.Template().groups;
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups.last().groupName, QStringLiteral("North"));
    EXPECT_EQ(groups.last().sort, QStringLiteral("Building"));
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
        sheet.ShowContentPage(Order::Security11a, true);
        sheet.ShowContentPage(Order::Security11g, true);
    }
    CSecurityTemplatePage *Band(char band)
    {
        return static_cast<CSecurityTemplatePage *>(sheet.Page(band == 'a' ? Order::Security11a : Order::Security11g));
    }
    COptionSheet sheet;
};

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
        int auth, encryption, size, type, index;
        const char *key;
        const char *phrase;
        const char *server;
        QStringList lines;
    };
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
            page->UpdateAuthControls();
            page->Encryption()->setCurrentIndex(c.encryption);
            page->UpdateKeyControls();
            page->KeySize()->setCurrentIndex(c.size);
            page->KeyType()->setCurrentIndex(c.type);
            page->UpdateKeyLimit();
            page->ValidKey()->setCurrentIndex(c.index);
            page->KeyValue()->setText(QString::fromLatin1(c.key));
            page->PassPhrase()->setText(QString::fromLatin1(c.phrase));
            page->RadiusServer()->SetAddress(QString::fromLatin1(c.server));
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
    const Case cases[] = {
        {"no pass phrase", 5, "", "", "", "1812", "1800", passA, passG},
        {"seven characters", 5, "", "1234567", "", "1812", "1800", length, length},
        {"eight characters", 5, "", "12345678", "", "1812", "1800", QString(), QString()},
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
            page->PassPhrase()->setText(QString::fromLatin1(c.phrase));
            page->RadiusServer()->SetAddress(QString::fromLatin1(c.server));
            page->Port()->setText(QString::fromLatin1(c.port));
            page->Interval()->setText(QString::fromLatin1(c.interval));
            const QString message = band == 'a' ? c.message11a : c.message11g;
            Answers answers;
            EXPECT_EQ(page->OnKillActive(), message.isEmpty()) << c.what << " " << band;
            EXPECT_EQ(answers.Texts(), message.isEmpty() ? QStringList() : QStringList{message}) << c.what << " " << band;
        }
    }
}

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
        EXPECT_EQ(page->KeyValue()->text().size(), 26);

        page->Authentication()->setCurrentIndex(4);
        page->UpdateAuthControls();
        for (QLineEdit *field : {page->Port(), page->Interval()}) {
            const QString before = field->text();
            field->clear();
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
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
    AddTemplate(&home.db, QStringLiteral("t"), {QStringLiteral("mask=255.255.255.0")}, [](TemplateRecord &r) { r.contentSel = 1; });
    Answers answers;
    COptionSheet sheet;
    sheet.LoadTemplate(QStringLiteral("t"));
    sheet.Exec();
    ASSERT_TRUE(sheet.SwitchTo(Order::System));
    sheet.System()->Mask()->SetAddress(QStringLiteral("255.0.255.0"));
    const qsizetype asked = answers.asked.size();
    EXPECT_FALSE(sheet.SwitchTo(Order::Device));
    EXPECT_EQ(sheet.CurrentOrder(), Order::System);
    EXPECT_FALSE(sheet.Accept());
    EXPECT_EQ(answers.Texts().mid(asked), QStringList(2, QStringLiteral("Please input valid Subnet Mask.")));
    sheet.System()->Mask()->SetAddress(QStringLiteral("255.255.0.0"));
    EXPECT_TRUE(sheet.SwitchTo(Order::Device));
    EXPECT_TRUE(sheet.Accept());
    EXPECT_EQ(sheet.Dialog()->result(), QDialog::Accepted);
}

} // namespace
