// The captions of the family's pages as each build's dialogs word them: run
// for the TRV-4610 and the TRV-9150 build (the program's plug-in says
// which); pictures of the pages go to build/test-output.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/settings_page.h"
#include "plugins/shell/tests/page_texts.h"
#include "plugins/trv4610/tests/window_test_support.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>

namespace trvtest {
namespace {

class FamilyCaptions : public FamilyWindowTest
{
protected:
    static QString Build() { return QFileInfo(PluginPath()).baseName(); }

    // The page shown through its bar item, its reads ended; a page no item
    // leads to as it was made.
    QWidget *Show(QMainWindow *frame, int folder, const char *item)
    {
        if (folder < 0)
            return Page(frame, QLatin1String(item));
        ClickItem(frame, folder, QLatin1String(item));
        EXPECT_TRUE(WaitFor([frame] {
            const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
            return std::none_of(pages.begin(), pages.end(), [](CSettingsPage *p) { return p->IsBusy(); });
        }));
        return Page(frame, QLatin1String(item));
    }
};

// The bar's folders; NoItem: a page the window makes but no item shows.
enum Folder { NoItem = -1, Home, Basic, Advanced };

// A caption, where it stands and which build shows it (null: both). Shown:
// on the page as it opens; otherwise a caption of a view the page takes
// for another choice.
struct CaptionCase
{
    const char *build;
    Folder folder;
    const char *page;
    const char *text;
    bool shown;
};
const CaptionCase kCaptions[] = {
    {nullptr, Home, "Information", "Administrator Settings", true},
    {nullptr, Basic, "Wireless", "Wireless Band", true},
    {nullptr, Basic, "Wireless", "AP Mode", true},
    {nullptr, Basic, "Wireless", "Wireless Network Name (SSID)", true},
    {nullptr, Basic, "Wireless", "SSID Broadcast", true},
    {nullptr, Basic, "Wireless", "Authentication", true},
    {nullptr, Basic, "Wireless", "Radius Server Settings", false},
    {nullptr, Basic, "Wireless", "802.1x Settings", false},
    {nullptr, Advanced, "Performance", "Advance Wireless Settings", true},
    {nullptr, Advanced, "Performance", "Wireless Band", true},
    {nullptr, Advanced, "Multi-SSID", "Enable Multi-SSID", true},
    {nullptr, Advanced, "Multi-SSID", "MSSID Index", true},
    {nullptr, Advanced, "Multi-SSID", "Wireless Network Name (SSID)", true},
    {nullptr, Advanced, "Multi-SSID", "VLAN ID", true},
    {nullptr, Advanced, "Multi-SSID", "Enable SSID Broadcast", true},
    {nullptr, Advanced, "Multi-SSID", "Security", true},
    {nullptr, Advanced, "Multi-SSID", "Key Settings", true},
    {"trv4610", Advanced, "Multi-SSID", "Group Key Update Interval (300-18000)", false},
    {"trv9150", Advanced, "Multi-SSID", "Group Key Update Interval        (300-18000)", false},
    {"trv9150", Advanced, "Multi-SSID", "Mulit-SSID", true},
    {"trv9150", NoItem, "DHCP Server", "DHCP Server Settings", false},
};

TEST_F(FamilyCaptions, PagesShowTheirCaptions)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    for (const CaptionCase &c : kCaptions) {
        if (c.build && Build() != QLatin1String(c.build))
            continue;
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(c.page), QLatin1String(c.text)).toStdString());
        QWidget *page = Show(frame, c.folder, c.page);
        ASSERT_NE(page, nullptr);
        const QStringList texts = shelltest::PageTexts(page, c.shown);
        EXPECT_TRUE(texts.contains(QLatin1String(c.text))) << texts.join(u'|').toStdString();
        const QString picture = QStringLiteral("%1/%2_captions_%3.png")
                                    .arg(WindowPictureFolder(), Build(),
                                         QString::fromLatin1(c.page).toLower().replace(u' ', u'_'));
        // A page no item shows is pictured on its own.
        EXPECT_TRUE((c.folder == NoItem ? page->grab() : frame->grab()).save(picture));
    }
    // The kit's own words are gone where the dialogs have theirs.
    const QStringList mssid = shelltest::PageTexts(Show(frame, Advanced, "Multi-SSID"), false);
    for (const char *kit : {"SSID Index", "SSID"})
        EXPECT_FALSE(mssid.contains(QLatin1String(kit))) << kit;
}

// The Performance page's title: the TRV-4610's in a font of its own, 8
// pixels high with wide letters; the TRV-9150's in the page's font, as the
// captions beside it.
TEST_F(FamilyCaptions, ThePerformanceTitleStandsInTheBuildsFont)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    QWidget *page = Show(frame, Advanced, "Performance");
    ASSERT_NE(page, nullptr);
    auto *title = page->findChild<QLabel *>(QStringLiteral("performanceTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Advance Wireless Settings"));
    QLabel *band = nullptr;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Wireless Band"))
            band = label;
    }
    ASSERT_NE(band, nullptr);
    if (Build() == QLatin1String("trv9150")) {
        EXPECT_EQ(title->font(), band->font());
    } else {
        EXPECT_EQ(title->font().pixelSize(), 8);
        EXPECT_NE(title->font(), band->font());
    }
    const QRect top = title->geometry().united(band->geometry()).adjusted(-4, -4, 4, 4);
    EXPECT_TRUE(title->parentWidget()->grab(top).save(
        QStringLiteral("%1/%2_performance_title.png").arg(WindowPictureFolder(), Build())));
}

// The earlier revision heads the survey's signal column in its own spelling
// and stands the servers of both security sections in plain rows; the
// later one frames each server in a titled group.
TEST_F(FamilyCaptions, SurveyAndServerGroupsAsEachBuildWordsThem)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    QWidget *radio = Show(frame, Basic, "Wireless")->findChild<QWidget *>(QStringLiteral("802.11a"));
    ASSERT_NE(radio, nullptr);
    const bool revision = Build() == QLatin1String("trv9150");
    auto *survey = radio->findChild<CNotifyListCtrl *>(QStringLiteral("1121"));
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->ColumnTitle(3), revision ? QStringLiteral("Single (%)") : QStringLiteral("Signal (%)"));
    const struct
    {
        const char *wpa;
        const char *dot1x;
        const char *title;
    } groups[] = {
        {"1599", "1605", "Primary radius server settings"},
        {"1601", "1603", "Primary accounting server settings"},
    };
    for (const auto &g : groups) {
        SCOPED_TRACE(g.title);
        for (const char *id : {g.wpa, g.dot1x}) {
            auto *group = radio->findChild<QGroupBox *>(QLatin1String(id));
            ASSERT_NE(group, nullptr) << id;
            EXPECT_EQ(group->title(), revision ? QString() : QLatin1String(g.title)) << id;
            EXPECT_EQ(group->isFlat(), revision) << id;
        }
    }
    // The servers as an enterprise kind shows them.
    auto *authentication = radio->findChild<CNotifyComboBox *>(QStringLiteral("1127"));
    ASSERT_NE(authentication, nullptr);
    authentication->setCurrentIndex(authentication->findText(QStringLiteral("WPA-Enterprise")));
    emit authentication->SelectionChanged(authentication->currentIndex());
    const QStringList shown = shelltest::PageTexts(radio);
    EXPECT_TRUE(shown.contains(QStringLiteral("Radius Server Settings"))) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.contains(QStringLiteral("Primary radius server settings")), !revision);
    Grab(frame, QStringLiteral("%1_captions_wireless_enterprise.png").arg(Build()));
}

} // namespace
} // namespace trvtest
