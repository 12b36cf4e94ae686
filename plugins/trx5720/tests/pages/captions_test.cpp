// The captions of the TRX-5720's pages as its dialogs word them, and the
// statistics labels a language catalogue gives; pictures of the pages go to
// build/test-output/trx5720_captions_*.png.

#include "plugins/shell/tests/page_texts.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolBox>
#include <QRadioButton>

namespace trxtest {
namespace {

// Opens the model's settings window on a simulated device, goes from page to page through the bar
// and compares the texts the pages hold with the wording expected of them. Show is the common
// step: it picks a bar item, waits until the page's reads have ended and hands back the page. The
// tests then collect the texts with PageTexts, either only those shown or also those in hidden
// views, and look for whole captions. One test measures fonts and room instead, and one puts a
// translation catalogue in place before the window opens.
class Trx5720Captions : public Trx5720Pages
{
protected:
    // The page chosen from its bar item, its reads ended.
    CSettingsPage *Show(int folder, const char *item, const char *title)
    {
        // The ASSERT macros work only in functions that return nothing, so a failure is recorded
        // here and the function goes on; a caller that uses the page should check it for null.
        EXPECT_TRUE(Choose(folder, QLatin1String(item)));
        EXPECT_TRUE(Settle());
        return Page(QLatin1String(title));
    }
};

// The folder's position in the bar, counted from 0, as the typeface test counts the folders too.
constexpr int kAdvancedFolder = 2;

// A caption, the page it stands on and whether the page shows it as it
// opens (else it belongs to a view the page takes for another choice).
struct CaptionCase
{
    int folder;
    // The text of the bar item to choose; the page is then looked up by its title, the next field.
    const char *item;
    const char *page;
    const char *text;
    // False asks only that the text exists somewhere on the page, so such a row does not prove
    // that it is hidden.
    bool shown;
};
// Captions are compared as whole texts, with case and inner blanks: the three blanks before
// "(300-9999999 seconds)" count.
const CaptionCase kCaptions[] = {
    {kHomeFolder, "Information", "Information", "System Information", true},
    {kBasicFolder, "Wireless", "Wireless", "Mode", true},
    {kBasicFolder, "Wireless", "Wireless", "Network Name (SSID)", true},
    {kBasicFolder, "Wireless", "Wireless", "SSID Visibility", true},
    {kBasicFolder, "Wireless", "Wireless", "Channel Width", true},
    {kBasicFolder, "Wireless", "Wireless", "Auto Channel Selection", true},
    {kBasicFolder, "Wireless", "Wireless", "Group Key Update Interval   (300-9999999 seconds)", false},
    {kBasicFolder, "Wireless", "Wireless", "Primary radius server settings", false},
    {kBasicFolder, "Wireless", "Wireless", "Backup RADIUS Server Setting (Optional)", false},
    {kBasicFolder, "Wireless", "Wireless", "Primary accounting server settings", false},
    {kBasicFolder, "Wireless", "Wireless", "Backup Accounting Server Setting (Optional)", false},
    {kAdvancedFolder, "Performance", "Performance", "Performance Settings", true},
    {kAdvancedFolder, "Filters", "Filters", "Wireless MAC ACL Settings", true},
    {kAdvancedFolder, "Filters", "Filters", "MAC Address List", true},
    {kAdvancedFolder, "DHCP Server", "DHCP Server", "DHCP Server Settings", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Multi-SSID Settings", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Band", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "MSSID Index", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "SSID", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Security", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Multi-SSID", true},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Primary Radius Server Setting", false},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Backup Radius Server Settings", false},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Primary Accounting Server Setting", false},
    {kAdvancedFolder, "Multi-SSID", "Multi-SSID", "Backup Accounting Server Setting", false},
    {kStatusFolder, "Stats", "Stats", "WLAN Traffic Statistics", true},
    {kStatusFolder, "Stats", "Stats", "Transmitted Count", true},
    {kStatusFolder, "Stats", "Stats", "Received Count", true},
};

TEST_F(Trx5720Captions, PagesShowTheirCaptions)
{
    ASSERT_TRUE(Open());
    // Each row chooses its page anew, so no row depends on the one before it.
    for (const CaptionCase &c : kCaptions) {
        // Rows share pages, so the trace names the caption as well as the page.
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.page), QLatin1String(c.text)).toStdString());
        CSettingsPage *page = Show(c.folder, c.item, c.page);
        ASSERT_NE(page, nullptr);
        const QStringList texts = shelltest::PageTexts(page, c.shown);
        EXPECT_TRUE(texts.contains(QLatin1String(c.text))) << texts.join(u'|').toStdString();
        // The name comes from the page title, "DHCP Server" giving
        // trx5720_captions_dhcp_server.png; rows of the same page write the same picture again.
        Grab(frame, QStringLiteral("trx5720_captions_%1.png").arg(QString::fromLatin1(c.page).toLower().replace(u' ', u'_')));
    }
    // The kit's own words are gone where the dialogs have theirs, and the
    // channel line shows no frequency.
    CSettingsPage *wirelessPage = Show(kBasicFolder, "Wireless", "Wireless");
    // Hidden texts are included, so that one of the kit's words left in a view not now open is
    // found too.
    const QStringList wireless = shelltest::PageTexts(wirelessPage, false);
    for (const char *kit : {"AP Mode", "SSID Broadcast", "Auto Channel Scan ", "Secondary radius server settings",
                            "Secondary accounting server settings"})
        EXPECT_FALSE(wireless.contains(QLatin1String(kit))) << kit;
    // Only texts shown are searched here, and only a text that is exactly "GHz " with its blank
    // would match.
    EXPECT_FALSE(shelltest::PageTexts(wirelessPage).contains(QStringLiteral("GHz ")));
    const QStringList mssid = shelltest::PageTexts(Show(kAdvancedFolder, "Multi-SSID", "Multi-SSID"), false);
    for (const char *kit : {"Wireless Band", "SSID Index", "Backup Radius Server", "Backup Accounting Server"})
        EXPECT_FALSE(mssid.contains(QLatin1String(kit))) << kit;
}

// Every caption a page of the bar shows as it opens is in the page's
// typeface and shown whole: its letters as high as that typeface's, inside
// the room it has. (The Performance page's title once had a font of its
// own, a few pixels high.)
TEST_F(Trx5720Captions, CaptionsShowWholeInThePagesTypeface)
{
    ASSERT_TRUE(Open());
    auto *bar = frame->findChild<QToolBox *>();
    // Looked up by name, since pages may hold stacks of their own for their views.
    auto *stack = frame->findChild<QStackedWidget *>(QStringLiteral("pageStack"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(stack, nullptr);
    // The items visited, checked at the end: with an empty bar the loops would check nothing and
    // the test would pass.
    QStringList seen;
    for (int folder = 0; folder < bar->count(); ++folder) {
        auto *items = qobject_cast<QListWidget *>(bar->widget(folder));
        ASSERT_NE(items, nullptr);
        for (int row = 0; row < items->count(); ++row) {
            const QString item = items->item(row)->text();
            SCOPED_TRACE(item.toStdString());
            ASSERT_TRUE(Choose(folder, item));
            ASSERT_TRUE(Settle());
            // Read only after the choice has settled; before that the stack could still show the
            // page of the previous item.
            QWidget *page = stack->currentWidget();
            ASSERT_NE(page, nullptr);
            seen << item;
            Grab(frame, QStringLiteral("trx5720_captions_font_%1.png").arg(item.toLower().replace(u' ', u'_')));
            // QFontInfo tells the font really used, not the one asked for, so a family replaced by
            // the system is compared as it appears on the screen.
            const QFontInfo pageFont(page->font());
            for (QWidget *widget : page->findChildren<QWidget *>()) {
                auto *label = qobject_cast<QLabel *>(widget);
                auto *group = qobject_cast<QGroupBox *>(widget);
                // Labels and group boxes are the two kinds checked; any other widget gets an empty
                // text and is skipped below.
                const QString text = label ? label->text() : group ? group->title() : QString();
                // isVisibleTo asks whether the widget would show if the page did, so captions in
                // hidden views are passed over without the window itself having to be on screen.
                if (text.trimmed().isEmpty() || !widget->isVisibleTo(page))
                    continue;
                SCOPED_TRACE(text.toStdString());
                const QFontInfo font(widget->font());
                EXPECT_EQ(font.family(), pageFont.family());
                EXPECT_EQ(font.pixelSize(), pageFont.pixelSize());
                // The stretch is compared on the fonts as set, since a narrowed font can have the
                // same family and pixel size as the page's.
                EXPECT_EQ(widget->font().stretch(), page->font().stretch());
                if (label) {
                    // contentsRect leaves out the label's frame and margins, so this is the room
                    // the letters have. A group's title is checked for its font only.
                    EXPECT_GE(label->contentsRect().height(), QFontMetrics(label->font()).height());
                    // A label that wraps may be narrower than its text on one line. Any other must
                    // have the full width: a text 120 pixels long needs at least 120 inside the
                    // margins.
                    if (!label->wordWrap()) {
                        EXPECT_GE(label->contentsRect().width(),
                                  QFontMetrics(label->font()).horizontalAdvance(text));
                    }
                }
            }
        }
    }
    // Performance is the page whose title once had its own font, so the walk must have reached it.
    EXPECT_TRUE(seen.contains(QStringLiteral("Performance"))) << seen.join(u'|').toStdString();
}

// A server of an SSID's own stands in its group, its rows worded as the
// primary's.
TEST_F(Trx5720Captions, EachServerOfAnSsidInItsGroup)
{
    ASSERT_TRUE(Open());
    CSettingsPage *mssid = Show(kAdvancedFolder, "Multi-SSID", "Multi-SSID");
    ASSERT_NE(mssid, nullptr);
    const struct
    {
        // The object name of the group box, by which it is found whatever its title says.
        const char *group;
        const char *title;
        // The rows the group must hold; more are allowed. Of the two accounting groups only the
        // primary is expected to have a mode.
        QStringList rows;
    } groups[] = {
        {"primaryRadiusGroup", "Primary Radius Server Setting", {"Radius Server", "Radius Port", "Radius Secret"}},
        {"backupRadiusGroup", "Backup Radius Server Settings", {"Radius Server", "Radius Port", "Radius Secret"}},
        {"primaryAccountingGroup", "Primary Accounting Server Setting",
         {"Accounting Mode", "Accounting Server", "Accounting Port", "Accounting Secret"}},
        {"backupAccountingGroup", "Backup Accounting Server Setting",
         {"Accounting Server", "Accounting Port", "Accounting Secret"}},
    };
    for (const auto &g : groups) {
        SCOPED_TRACE(g.group);
        auto *group = mssid->findChild<QGroupBox *>(QLatin1String(g.group));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QLatin1String(g.title));
        // The groups are not shown while the page stands as it opened, so hidden texts have to be
        // included.
        const QStringList texts = shelltest::PageTexts(group, false);
        for (const QString &row : g.rows)
            EXPECT_TRUE(texts.contains(row)) << row.toStdString() << ": " << texts.join(u'|').toStdString();
        // A backup server's rows must read like the primary's. The titles of the backup groups do
        // begin with that word, so this relies on PageTexts giving what is inside the group and
        // not the title of the group itself.
        for (const QString &text : texts)
            EXPECT_FALSE(text.startsWith(QStringLiteral("Backup"))) << text.toStdString();
    }
}

// An enterprise kind shows the radio's servers in their groups, the
// secondary ones as the optional backups.
TEST_F(Trx5720Captions, EnterpriseServersInTheirGroups)
{
    ASSERT_TRUE(Open());
    struct
    {
        int folder;
        const char *page;
        // The object name of the security box, which differs between the two pages.
        const char *selector;
        QStringList groups;
    } const views[] = {
        {kBasicFolder, "Wireless", "securityChoice",
         {"Primary radius server settings", "Backup RADIUS Server Setting (Optional)",
          "Primary accounting server settings", "Backup Accounting Server Setting (Optional)"}},
        {kAdvancedFolder, "Multi-SSID", "security",
         {"Primary Radius Server Setting", "Backup Radius Server Settings", "Primary Accounting Server Setting",
          "Backup Accounting Server Setting"}},
    };
    for (const auto &v : views) {
        SCOPED_TRACE(v.page);
        CSettingsPage *page = Show(v.folder, v.page, v.page);
        ASSERT_NE(page, nullptr);
        if (QLatin1String(v.page) == QLatin1String("Multi-SSID")) {
            // A Multi-SSID's security is the user's (the primary SSID's is
            // the Wireless page's).
            auto *index = page->findChild<CNotifyComboBox *>(QStringLiteral("ssidIndex"));
            // Moves to the second entry. This has to come before the security is chosen, which
            // then applies to that SSID.
            index->setCurrentIndex(1);
            // The test emits the signal itself once the box has moved, so whatever listens finds
            // the new index already current.
            emit index->SelectionChanged(1);
        }
        auto *selector = page->findChild<CNotifyComboBox *>(QLatin1String(v.selector));
        ASSERT_NE(selector, nullptr);
        selector->setCurrentIndex(selector->findText(QStringLiteral("WPA-Enterprise")));
        // findText gives -1 for a text that is not there, and setCurrentIndex then clears the box.
        // Stopping here keeps -1 from being sent on as a selection.
        ASSERT_GE(selector->currentIndex(), 0);
        emit selector->SelectionChanged(selector->currentIndex());
        // Only shown texts count this time: the groups, hidden when the page opens, must have come
        // into view with the choice.
        const QStringList shown = shelltest::PageTexts(page);
        for (const QString &group : v.groups)
            EXPECT_TRUE(shown.contains(group)) << group.toStdString() << ": " << shown.join(u'|').toStdString();
        Grab(frame, QStringLiteral("trx5720_captions_%1_enterprise.png").arg(QString::fromLatin1(v.page).toLower()));
    }
}

// The statistics labels are marked for the translation tools: a catalogue
// gives them in the page's context.
TEST_F(Trx5720Captions, StatisticsLabelsComeFromTheCatalogue)
{
    // Made before Open so that the pages find it when they fetch their texts, and kept until the
    // test ends. An entry applies only if context and source text match exactly, so the spelling
    // "Trasmitted" and the blanks at the end belong to the key.
    const awtest::TestCatalogue catalogue({
        {"Trx5720::CTrafficStatsPage", "Trasmitted Bytes Count ", "", QStringLiteral("Bytes sent")},
        {"Trx5720::CTrafficStatsPage", "Len 64 Packet Count ", "", QStringLiteral("Packets of 64 bytes")},
        {"Trx5720::CTrafficStatsPage", "Transmitted Count", "", QStringLiteral("Sent")},
    });
    ASSERT_TRUE(Open());
    CSettingsPage *stats = Show(kStatusFolder, "Stats", "Stats");
    ASSERT_NE(stats, nullptr);
    QStringList texts = shelltest::PageTexts(stats);
    EXPECT_TRUE(texts.contains(QStringLiteral("Bytes sent"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Sent")));
    // The labels of packet lengths are looked for in the Ethernet view, so that view is chosen
    // first.
    Field<QRadioButton>(QStringLiteral("Stats"), "ethernetChoice")->click();
    ASSERT_TRUE(Settle());
    // The earlier list is a copy from before the click, so the texts are collected again once the
    // page has settled.
    texts = shelltest::PageTexts(stats);
    EXPECT_TRUE(texts.contains(QStringLiteral("Packets of 64 bytes"))) << texts.join(u'|').toStdString();
}

} // namespace
} // namespace trxtest
