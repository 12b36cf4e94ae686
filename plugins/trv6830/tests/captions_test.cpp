// The words of the family's window: the menu items' prompts in the status
// pane, the captions of the pages as each build shows them, and the numbered
// texts a language catalogue gives. Run for the TRV-6830 and the TRV-6840
// build (the window's title says which).

#include "plugins/shell/tests/page_texts.h"
#include "plugins/trv6830/tests/page_fixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace trvtest {
namespace {

class Trv6830Captions : public Trv6830Pages
{
protected:
    bool SingleBand() const { return frame->windowTitle() == QLatin1String("TRV-6840"); }

    QMenu *Menu(const char *title) const
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            if (menu->text() == QLatin1String(title))
                return menu->menu();
        }
        return nullptr;
    }

    // Opens the menu from the menu bar, as the user does.
    void OpenMenu(QMenu *menu) const
    {
        frame->menuBar()->setActiveAction(menu->menuAction());
        EXPECT_TRUE(menu->isVisible());
    }

    // The texts of the page shown through its bar item.
    QStringList ShownTexts(const char *page)
    {
        EXPECT_TRUE(ClickBar(QLatin1String(page)));
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return shelltest::PageTexts(Page(QLatin1String(page)));
    }
};

// Menu 128's items and the prompts their strings give (none: the item has
// no string of its own).
struct PromptCase
{
    const char *menu;
    const char *item;
    const char *prompt;
};
const PromptCase kPrompts[] = {
    {"&Home", "&Information", ""},
    {"&Home", "&Close", ""},
    {"&Basic", "&Wireless", "Wireless page"},
    {"&Basic", "&LAN", "Lan page"},
    {"&Advanced", "&Performance", "Performance page"},
    {"&Advanced", "&DHCP Server", "DHCP Server settings"},
    {"&Advanced", "&Filter", "Filter page settings"},
    {"&Advanced", "&Grouping", "Grouping page settings"},
    {"&Advanced", "&Multi-SSID", "Multi-SSID page settings"},
    {"&Advanced", "&Rogue AP", "Rogue AP page settings"},
    {"&Tools", "&Admin", "Administrator settings"},
    {"&Tools", "&Firmware and SSL", ""},
    {"&Tools", "&Configuration File", ""},
    {"&Tools", "&SNTP", ""},
    {"&Status", "&Device Information", "Device information"},
    {"&Status", "&Client Information", "Client information"},
    {"&Status", "&WDS Information", ""},
    {"&Status", "&Stats", "Stats information"},
    {"&Status", "&Log", "Log settings"},
    {"&System", "&System", ""},
    {"H&elp", "&About", "Display program information, version number and copyright"},
};

// While the menu highlights an item its prompt stands in the status pane;
// an item without one leaves the pages' text there, and when the menu lets
// go the pane shows the pages' text again, the latest one.
TEST_F(Trv6830Captions, MenuItemsShowTheirPromptsWhileHighlighted)
{
    ASSERT_TRUE(Open());
    frame->statusBar()->showMessage(QStringLiteral("Get OK."));
    for (const PromptCase &c : kPrompts) {
        SCOPED_TRACE(c.item);
        QMenu *menu = Menu(c.menu);
        ASSERT_NE(menu, nullptr);
        QAction *action = MenuItem(QLatin1String(c.menu), QLatin1String(c.item));
        if (SingleBand() && QLatin1String(c.item) == QLatin1String("&WDS Information")) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->statusTip(), QLatin1String(c.prompt));
        // An inactive item cannot be highlighted: its prompt is all there is.
        if (!action->isEnabled())
            continue;
        OpenMenu(menu);
        menu->setActiveAction(action);
        EXPECT_EQ(Status(), *c.prompt ? QLatin1String(c.prompt) : QLatin1String("Get OK."));
        menu->hide();
        EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    }
    // A line the pages write while a prompt stands is what comes back.
    QMenu *basic = Menu("&Basic");
    OpenMenu(basic);
    basic->setActiveAction(MenuItem(QStringLiteral("&Basic"), QStringLiteral("&LAN")));
    EXPECT_EQ(Status(), QStringLiteral("Lan page"));
    Grab(QStringLiteral("%1_menu_prompt.png").arg(frame->windowTitle().toLower()));
    frame->statusBar()->showMessage(QStringLiteral("Set OK."));
    basic->setActiveAction(MenuItem(QStringLiteral("&Basic"), QStringLiteral("&Wireless")));
    EXPECT_EQ(Status(), QStringLiteral("Wireless page"));
    basic->hide();
    EXPECT_EQ(Status(), QStringLiteral("Set OK."));
}

// The captions of the pages, as each build's dialogs word them.
struct CaptionCase
{
    const char *build;   // "TRV-6830", "TRV-6840", or null: both
    const char *page;
    const char *text;
};
const CaptionCase kCaptions[] = {
    {nullptr, "Information", "System Information"},
    {nullptr, "Performance", "Advanced Wireless Settings"},
    {nullptr, "Multi-SSID", "Enable Multi-SSID"},
    {nullptr, "Multi-SSID", "MSSID Index"},
    {nullptr, "Multi-SSID", "SSID"},
    {nullptr, "Multi-SSID", "Security"},
    {nullptr, "Multi-SSID", "Enable SSID Broadcast"},
    {nullptr, "Multi-SSID", "Key Settings"},
    {nullptr, "Multi-SSID", "Multi-SSID"},
    // The single-band build shows its one band, fixed.
    {"TRV-6840", "Multi-SSID", "Band"},
    {nullptr, "Wireless", "Wireless Band"},
    {nullptr, "Wireless", "AP Mode"},
    {nullptr, "Wireless", "SSID"},
    {nullptr, "Wireless", "SSID Broadcast"},
    {nullptr, "Wireless", "Authentication"},
    {nullptr, "Wireless", "Key Settings"},
    {nullptr, "Grouping", "AP Grouping Settings"},
};

TEST_F(Trv6830Captions, PagesShowTheirCaptions)
{
    ASSERT_TRUE(Open());
    const QString build = frame->windowTitle();
    QString lastPage;
    QStringList texts;
    for (const CaptionCase &c : kCaptions) {
        if (c.build && build != QLatin1String(c.build))
            continue;
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.page), QLatin1String(c.text)).toStdString());
        if (lastPage != QLatin1String(c.page)) {
            lastPage = QLatin1String(c.page);
            texts = ShownTexts(c.page);
            Grab(QStringLiteral("%1_captions_%2.png").arg(build.toLower(), lastPage.toLower()));
        }
        EXPECT_TRUE(texts.contains(QLatin1String(c.text))) << texts.join(u'|').toStdString();
    }
    // The kit's own words are gone where the dialogs have theirs.
    const QStringList mssid = ShownTexts("Multi-SSID");
    for (const char *kit : {"Wireless Band", "SSID Index"})
        EXPECT_FALSE(mssid.contains(QLatin1String(kit))) << kit;
}

// The single-band build's 802.1x section stands its servers in plain rows;
// its WPA section and the dual-band model's sections frame each server.
TEST_F(Trv6830Captions, ServerGroupsAsEachBuildFramesThem)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ClickBar(QStringLiteral("Wireless")));
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    QWidget *panel = Page(QStringLiteral("Wireless"))->findChild<QWidget *>(QStringLiteral("band11a"));
    ASSERT_NE(panel, nullptr);
    const struct
    {
        const char *group;
        const char *title;
    } groups[] = {
        {"primaryRadius", "Primary radius server settings"},
        {"secondaryRadius", "Secondary radius server settings"},
        {"primaryAccounting", "Primary accounting server settings"},
        {"secondaryAccounting", "Secondary accounting server settings"},
    };
    for (const auto &g : groups) {
        SCOPED_TRACE(g.group);
        auto *wpa = panel->findChild<QGroupBox *>(QLatin1String(g.group));
        auto *dot1x = panel->findChild<QGroupBox *>(QLatin1Char('x') + QLatin1String(g.group));
        ASSERT_TRUE(wpa && dot1x);
        EXPECT_EQ(wpa->title(), QLatin1String(g.title));
        EXPECT_EQ(dot1x->title(), SingleBand() ? QString() : QLatin1String(g.title));
        EXPECT_EQ(dot1x->isFlat(), SingleBand());
    }
}

// The Grouping page's result is the plug-in's text 61205: a catalogue
// gives it under its number. A failed write tells its own text.
TEST_F(Trv6830Captions, GroupingResultIsANumberedText)
{
    const awtest::TestCatalogue catalogue({{"PluginText", "OK.", "61205", QStringLiteral("61205 in the catalogue")}});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ClickBar(QStringLiteral("Grouping")));
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    CSettingsPage *grouping = Page(QStringLiteral("Grouping"));
    auto *balance = grouping->FieldAs<CNotifyComboBox>("loadBalance");
    balance->setCurrentIndex(1);
    emit balance->SelectionChanged(1);
    grouping->FieldAs<QLineEdit>("userLimit")->setText(QStringLiteral("12"));
    auto *apply = grouping->FieldAs<QPushButton>("groupingApply");
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Status(), QStringLiteral("61205 in the catalogue"));
    ASSERT_TRUE(sim->Refuse(Device(), {Trv(QStringLiteral("3.2.1.1.3.1"))}));
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_NE(Status(), QStringLiteral("61205 in the catalogue"));
    EXPECT_FALSE(Status().isEmpty());
}

} // namespace
} // namespace trvtest
