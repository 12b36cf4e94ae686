// The TRV-6830's Rogue AP and Grouping pages through the plug-in's window,
// against a simulated device in the test's own device network: the survey
// filters read and written as a table of cases, a detection whose list the
// device fills a moment after the survey's start (with the window running
// meanwhile), moving a found access point into the AP list up to its limit,
// both deletes, the radio states, a device that stops answering, and load
// balancing by the radios' AP modes with its user limit.

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace trvtest {
namespace {

using trv6830test::SnmpGet;

const char *const kSecurityBoxes[] = {"secOff", "secWep", "secWpaEnterprise", "secWpaPersonal",
                                      "secWpa2Enterprise", "secWpa2Personal", "secWpaAutoEnterprise",
                                      "secWpaAutoPersonal"};
const char *const kWpaBoxes[] = {"secWpaEnterprise", "secWpaPersonal", "secWpa2Enterprise", "secWpa2Personal",
                                 "secWpaAutoEnterprise", "secWpaAutoPersonal"};

class Trv6830RogueGrouping : public Trv6830Pages
{
protected:
    CSettingsPage *ShowRogueAp()
    {
        QAction *item = MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Rogue AP"));
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        item->trigger();
        EXPECT_TRUE(Idle());
        return Page(QStringLiteral("Rogue AP"));
    }
    CSettingsPage *ShowGrouping()
    {
        // Its menu item is inactive: the bar shows it.
        EXPECT_TRUE(ClickBar(QStringLiteral("Grouping")));
        EXPECT_TRUE(Idle());
        return Page(QStringLiteral("Grouping"));
    }
    bool Idle() { return WaitFor([this] { return !AnyBusy(); }); }
    bool Reread(CSettingsPage *page) { return page->Refresh() && Idle(); }

    QString Get(const QString &relative) { return SnmpGet(sim->SnmpPort(), Device(), Trv(relative)); }
    void Put(const QString &relative, const QString &value)
    {
        ASSERT_TRUE(sim->SetValue(Device(), Trv(relative), u'i', value)) << relative.toStdString();
    }
    // What the device took since the record was cleared, without request numbers.
    QStringList Sent()
    {
        QStringList sent;
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            sent << QStringLiteral("%1=%2").arg(set.oid, set.value);
        return sent;
    }
    static CNotifyListCtrl *List(CSettingsPage *page, const char *name)
    {
        return page->FieldAs<CNotifyListCtrl>(name);
    }
    static int Column(CNotifyListCtrl *list, const char *title)
    {
        for (int column = 0; column < list->ColumnCount(); ++column) {
            if (list->ColumnTitle(column) == QLatin1String(title))
                return column;
        }
        return -1;
    }
    static QStringList Checked(CSettingsPage *page, std::initializer_list<const char *> names)
    {
        QStringList checked;
        for (const char *name : names) {
            if (auto *box = page->FieldAs<QAbstractButton>(name); box && box->isChecked())
                checked << QLatin1String(name);
        }
        return checked;
    }
    static QStringList AllChecked(CSettingsPage *page)
    {
        QStringList checked = Checked(page, {"bssAp", "bssAdHoc", "bssBoth", "band11a", "band11b", "band11g"});
        for (const char *name : kSecurityBoxes)
            checked << Checked(page, {name});
        return checked;
    }
    static bool Enabled(CSettingsPage *page, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            if (!page->Field(name)->isEnabled())
                return false;
        }
        return true;
    }
    // The page's five buttons.
    static bool ButtonsEnabled(CSettingsPage *page)
    {
        return Enabled(page, {"detect", "add", "deleteDetected", "deleteRecord", "rogueApply"});
    }
};

// ---- Rogue AP ---------------------------------------------------------------

struct FilterCase
{
    const char *name;
    const char *bss;
    const char *bands;
    const char *security;
    QStringList checked;     // the boxes and the BSS button the page shows
    bool wpaEnabled;
    const char *writtenBss;  // what Apply writes back, unchanged
};

TEST_F(Trv6830RogueGrouping, RogueApShowsTheFilterEncodingsAndWritesThemBack)
{
    const FilterCase cases[] = {
        {"all", "3", "13", "255", {"bssBoth", "band11a", "band11b", "band11g", "secOff", "secWep", "secWpaEnterprise",
                                   "secWpaPersonal", "secWpa2Enterprise", "secWpa2Personal", "secWpaAutoEnterprise",
                                   "secWpaAutoPersonal"}, true, "3"},
        // No BSS type (0) shows "AP BSS", written as 1; band 12 is 11b and 11g.
        {"none", "0", "12", "1", {"bssAp", "band11b", "band11g", "secOff"}, true, "1"},
        {"one bit each", "1", "1", "8", {"bssAp", "band11a", "secWpaPersonal"}, true, "1"},
        // "Ad Hoc": the WPA kinds are disabled but keep their state, and are written as they stand.
        {"ad hoc", "2", "8", "146", {"bssAdHoc", "band11g", "secWep", "secWpa2Enterprise", "secWpaAutoPersonal"},
         false, "2"},
        {"upper bits", "3", "4", "96", {"bssBoth", "band11b", "secWpa2Personal", "secWpaAutoEnterprise"}, true, "3"},
    };
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogueAp();
    ASSERT_NE(page, nullptr);
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        Put(QStringLiteral("3.4.1.0"), QLatin1String(c.bss));
        Put(QStringLiteral("3.4.2.0"), QLatin1String(c.bands));
        Put(QStringLiteral("3.4.3.0"), QLatin1String(c.security));
        ASSERT_TRUE(Reread(page));
        EXPECT_EQ(AllChecked(page), c.checked);
        for (const char *wpa : kWpaBoxes)
            EXPECT_EQ(page->Field(wpa)->isEnabled(), c.wpaEnabled) << wpa;
        EXPECT_TRUE(Enabled(page, {"secOff", "secWep"}));

        sim->ClearSets(Device());
        page->FieldAs<QPushButton>("rogueApply")->click();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(SetLines().size(), 3) << SetLines().join(u'|').toStdString();
        EXPECT_EQ(Get(QStringLiteral("3.4.1.0")), QLatin1String(c.writtenBss));
        EXPECT_EQ(Get(QStringLiteral("3.4.2.0")), QLatin1String(c.bands));
        EXPECT_EQ(Get(QStringLiteral("3.4.3.0")), QLatin1String(c.security));
    }

    // Changed on the page: "Both", 11a only, OFF and WPA2-Personal.
    page->FieldAs<QRadioButton>("bssBoth")->click();
    for (const char *name : {"band11a", "band11b", "band11g"})
        page->FieldAs<QCheckBox>(name)->setChecked(QLatin1String(name) == QLatin1String("band11a"));
    for (const char *name : kSecurityBoxes)
        page->FieldAs<QCheckBox>(name)->setChecked(QLatin1String(name) == QLatin1String("secOff")
                                                   || QLatin1String(name) == QLatin1String("secWpa2Personal"));
    page->FieldAs<QPushButton>("rogueApply")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Get(QStringLiteral("3.4.1.0")), QStringLiteral("3"));
    EXPECT_EQ(Get(QStringLiteral("3.4.2.0")), QStringLiteral("1"));
    EXPECT_EQ(Get(QStringLiteral("3.4.3.0")), QStringLiteral("33"));
}

TEST_F(Trv6830RogueGrouping, RogueApDetectReadsTheListTheDeviceFillsAMomentLaterWhileTheWindowRuns)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogueAp();
    ASSERT_NE(page, nullptr);
    CNotifyListCtrl *detected = List(page, "detectedList");
    ASSERT_EQ(detected->RowCount(), 2);
    const int ssid = Column(detected, "SSID");
    ASSERT_GE(ssid, 0);
    EXPECT_EQ(detected->ItemText(0, ssid), QStringLiteral("CoffeeShop"));
    EXPECT_EQ(detected->ItemText(0, Column(detected, "Type")), QStringLiteral("AP"));
    EXPECT_EQ(detected->ItemText(0, Column(detected, "Security")), QStringLiteral("WPA2-Personal"));
    EXPECT_EQ(detected->ItemText(0, Column(detected, "Mode")), QStringLiteral("802.11g"));
    EXPECT_TRUE(ButtonsEnabled(page));
    Grab(QStringLiteral("trv6830_page_rogue_ap.png"));

    // The first row deleted: the device's list holds the second only.
    sim->ClearSets(Device());
    detected->SelectItem(0);
    page->FieldAs<QPushButton>("deleteDetected")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Sent(), QStringList{Trv(QStringLiteral("3.4.4.3.0=1"))});
    ASSERT_EQ(detected->RowCount(), 1);
    EXPECT_EQ(detected->ItemText(0, ssid), QStringLiteral("lab-test"));

    // Detect: the filters first, then the survey; the device brings the
    // deleted row back a moment after its reply, and the page reads the
    // list only after its pause, during which the test's timer runs on.
    CPageBinder *survey = nullptr;
    for (CPageBinder *binder : page->findChildren<CPageBinder *>()) {
        const QByteArray oid = binder->VarList().GetCount() == 1 ? QByteArray(binder->VarList().GetAt(0)->oid) : "";
        if (oid.contains(".3.4.4.1") && !oid.contains(".3.4.4.4"))
            survey = binder;
    }
    ASSERT_NE(survey, nullptr);
    int ticks = 0;
    int ticksAtReply = -1;
    int ticksAtRead = -1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(survey, &CPageBinderBase::Applied, [&](const SnmpResult &) { ticksAtReply = ticks; });
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, [&](const QString &text) {
        if (text == QLatin1String("Refresh...") && ticksAtRead < 0)
            ticksAtRead = ticks;
    });
    ticker.start(5);
    sim->ClearSets(Device());
    page->FieldAs<QPushButton>("detect")->click();
    EXPECT_EQ(Status(), QStringLiteral("Detecting..."));
    for (const char *button : {"detect", "add", "deleteDetected", "deleteRecord", "rogueApply"})
        EXPECT_FALSE(page->Field(button)->isEnabled()) << button;
    ASSERT_TRUE(Idle());
    ticker.stop();
    ASSERT_GE(ticksAtReply, 0);
    EXPECT_GT(ticksAtRead, ticksAtReply) << "the window waits for the device's list without blocking";
    // The filters as the page showed them, then the survey.
    EXPECT_EQ(Sent(), (QStringList{Trv(QStringLiteral("3.4.1.0=3")), Trv(QStringLiteral("3.4.2.0=12")),
                                   Trv(QStringLiteral("3.4.3.0=255")), Trv(QStringLiteral("3.4.4.1.0=1"))}));
    ASSERT_EQ(detected->RowCount(), 2);
    EXPECT_EQ(detected->ItemText(0, ssid), QStringLiteral("CoffeeShop"));
    EXPECT_TRUE(ButtonsEnabled(page));
}

TEST_F(Trv6830RogueGrouping, RogueApAddsUpToThirtyAndDeletesFromTheApList)
{
    QList<QHash<QString, QString>> entries;
    for (int i = 0; i < 28; ++i)
        entries.append({{QStringLiteral("ssid"), QStringLiteral("known-%1").arg(i)}, {QStringLiteral("channel"), QStringLiteral("6")}});
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("aplist"), entries));
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogueAp();
    ASSERT_NE(page, nullptr);
    CNotifyListCtrl *detected = List(page, "detectedList");
    CNotifyListCtrl *apList = List(page, "apList");
    const int ssid = Column(apList, "SSID");
    ASSERT_EQ(detected->RowCount(), 2);

    // Nothing selected: nothing happens.
    sim->ClearSets(Device());
    detected->clearSelection();
    page->FieldAs<QPushButton>("add")->click();
    EXPECT_TRUE(ButtonsEnabled(page));
    ASSERT_TRUE(Idle());   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty());

    // The device shows its list from its next change on: 28, then 29 and 30.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        sim->ClearSets(Device());
        detected->SelectItem(row);
        page->FieldAs<QPushButton>("add")->click();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Sent(), QStringList{Trv(QStringLiteral("3.4.4.2.0=%1").arg(row + 1))});
        ASSERT_EQ(apList->RowCount(), 29 + row);
        EXPECT_EQ(apList->ItemText(28 + row, ssid), detected->ItemText(row, Column(detected, "SSID")));
        EXPECT_EQ(apList->ItemText(28 + row, Column(apList, "BSSID")), detected->ItemText(row, Column(detected, "BSSID")));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Full: refused with the message, nothing sent, the buttons back.
    sim->ClearSets(Device());
    detected->SelectItem(0);
    page->FieldAs<QPushButton>("add")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Maximum number of AP list is 30!")});
    EXPECT_TRUE(SetLines().isEmpty());
    EXPECT_TRUE(ButtonsEnabled(page));

    // The AP list's Del removes the selected entry.
    apList->SelectItem(0);
    page->FieldAs<QPushButton>("deleteRecord")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Sent(), QStringList{Trv(QStringLiteral("3.4.5.1.0=1"))});
    ASSERT_EQ(apList->RowCount(), 29);
    EXPECT_EQ(apList->ItemText(0, ssid), QStringLiteral("known-1"));
    EXPECT_TRUE(ButtonsEnabled(page));
}

TEST_F(Trv6830RogueGrouping, RogueApFollowsTheRadioStatesAtEveryRefresh)
{
    struct RadioCase
    {
        const char *first;
        const char *second;
        bool detect;
        QStringList enabledBands;
        bool message;
    };
    const RadioCase cases[] = {
        {"0", "0", false, {}, true},
        {"0", "1", true, {"band11b", "band11g"}, false},
        {"1", "0", true, {"band11a"}, false},
        // Both on again: detection and every band come back.
        {"1", "1", true, {"band11a", "band11b", "band11g"}, false},
    };
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogueAp();
    ASSERT_NE(page, nullptr);
    for (const RadioCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        Put(QStringLiteral("2.1.3.3.1.1.1.24.1"), QLatin1String(c.first));
        Put(QStringLiteral("2.1.3.3.1.1.1.24.2"), QLatin1String(c.second));
        boxes.texts.clear();
        ASSERT_TRUE(Reread(page));
        EXPECT_EQ(page->Field("detect")->isEnabled(), c.detect);
        QStringList enabled;
        for (const char *band : {"band11a", "band11b", "band11g"}) {
            if (page->Field(band)->isEnabled())
                enabled << QLatin1String(band);
            else
                EXPECT_FALSE(page->FieldAs<QCheckBox>(band)->isChecked()) << band;
        }
        EXPECT_EQ(enabled, c.enabledBands);
        EXPECT_EQ(boxes.texts.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Radio has been turn off,the Rogue AP Detection will be invalid!"));
        }
        if (!c.detect)
            Grab(QStringLiteral("trv6830_page_rogue_ap_radios_off.png"));
    }
}

TEST_F(Trv6830RogueGrouping, RogueApGivesTheButtonsBackWhenTheDeviceStopsAnswering)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogueAp();
    ASSERT_NE(page, nullptr);
    CNotifyListCtrl *detected = List(page, "detectedList");
    ASSERT_EQ(detected->RowCount(), 2);
    ASSERT_TRUE(sim->Down(Device()));
    for (const char *button : {"add", "deleteDetected", "detect"}) {
        SCOPED_TRACE(button);
        detected->SelectItem(0);
        frame->statusBar()->clearMessage();
        page->FieldAs<QPushButton>(button)->click();
        ASSERT_TRUE(Idle());
        EXPECT_TRUE(ButtonsEnabled(page));
        EXPECT_FALSE(Status().isEmpty());
        EXPECT_NE(Status(), QStringLiteral("Refresh..."));
    }
    ASSERT_TRUE(sim->Up(Device()));
    EXPECT_EQ(Get(QStringLiteral("3.4.4.4.1.9.1")), QStringLiteral("CoffeeShop")) << "nothing was deleted";
}

// ---- Grouping --------------------------------------------------------------

TEST_F(Trv6830RogueGrouping, GroupingOffersLoadBalancingOnlyWhileBothRadiosAreAccessPoints)
{
    struct ModeCase
    {
        const char *first;
        const char *second;
        bool enabled;
    };
    // 1 Access Point, 2 WDS with AP, 3 WDS.
    const ModeCase cases[] = {{"1", "1", true}, {"1", "3", false}, {"2", "1", false}, {"3", "2", false}, {"1", "1", true}};
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowGrouping();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(QStringLiteral("Grouping"), "loadBalance"), QStringLiteral("Disable"));
    EXPECT_EQ(page->FieldAs<QLineEdit>("userLimit")->text(), QStringLiteral("32"));
    EXPECT_FALSE(page->Field("userLimit")->isEnabled());
    EXPECT_EQ(page->FindField("linkIntegrate"), nullptr);
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        Put(QStringLiteral("2.1.3.3.1.1.1.29.1"), QLatin1String(c.first));
        Put(QStringLiteral("2.1.3.3.1.1.1.29.2"), QLatin1String(c.second));
        ASSERT_TRUE(Reread(page));
        EXPECT_EQ(page->Field("loadBalance")->isEnabled(), c.enabled);
    }
    // "Enable" makes the limit editable, "Disable" takes it away again.
    auto *balance = page->FieldAs<CNotifyComboBox>("loadBalance");
    for (int index : {1, 0, 1}) {
        balance->setCurrentIndex(index);
        emit balance->SelectionChanged(index);
        EXPECT_EQ(page->Field("userLimit")->isEnabled(), index == 1);
    }
    Grab(QStringLiteral("trv6830_page_grouping.png"));
}

TEST_F(Trv6830RogueGrouping, GroupingChecksTheUserLimitAndReportsAFailedSet)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowGrouping();
    ASSERT_NE(page, nullptr);
    auto *balance = page->FieldAs<CNotifyComboBox>("loadBalance");
    balance->setCurrentIndex(1);
    emit balance->SelectionChanged(1);
    auto *limit = page->FieldAs<QLineEdit>("userLimit");
    auto *apply = page->FieldAs<QPushButton>("groupingApply");

    // Empty: refused, nothing sent.
    sim->ClearSets(Device());
    limit->clear();
    apply->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input a number between 0 and 64.")});
    ASSERT_TRUE(Idle());   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty());

    // Typed limits as the field takes them: 65 becomes 64 when the field
    // loses the focus to the button.
    struct LimitCase
    {
        const char *typed;
        const char *sent;
    };
    for (const LimitCase &c : {LimitCase{"0", "0"}, LimitCase{"64", "64"}, LimitCase{"65", "64"}, LimitCase{"7", "7"}}) {
        SCOPED_TRACE(c.typed);
        boxes.texts.clear();
        limit->setText(QLatin1String(c.typed));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(limit, &leave);
        apply->click();
        ASSERT_TRUE(Idle());
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(Status(), QStringLiteral("OK."));
        EXPECT_EQ(Get(QStringLiteral("3.2.1.1.3.1")), QLatin1String(c.sent));
        EXPECT_EQ(Get(QStringLiteral("3.2.1.1.2.1")), QStringLiteral("1"));
    }

    // A device that refuses the set (it lacks the limit), and one that
    // answers the connection test and then falls silent: the failure's own
    // text stands in the status pane, and the page stays usable.
    struct FailureCase
    {
        const char *name;
        std::function<bool()> fault;
    };
    const FailureCase failures[] = {
        {"refused", [this] { return sim->Omit(Device(), {Trv(QStringLiteral("3.2.1.1.3"))}); }},
        {"silent", [this] { return sim->Omit(Device(), {QStringLiteral("clear")}) && sim->SilenceAfter(Device(), 1); }},
    };
    for (const FailureCase &c : failures) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.fault());
        frame->statusBar()->clearMessage();
        apply->click();
        ASSERT_TRUE(Idle());
        EXPECT_FALSE(Status().isEmpty());
        EXPECT_NE(Status(), QStringLiteral("OK."));
        EXPECT_TRUE(apply->isEnabled());
        EXPECT_TRUE(limit->isEnabled());
    }
}

} // namespace
} // namespace trvtest
