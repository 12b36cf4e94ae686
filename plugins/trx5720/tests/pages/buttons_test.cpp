// The push buttons of the TRX-5720's pages are the model's own button class
// (CImageButton), on its own pages and on the pages it takes from the shell
// and the radio kit alike.

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <vector>

namespace trxtest {
namespace {

class Trx5720Buttons : public Trx5720Pages
{
};

// A page and the captions of its push buttons.
struct ButtonCase
{
    const char *page;
    std::vector<const char *> captions;
};

TEST_F(Trx5720Buttons, ThePagesPushButtonsAreTheModelsButtons)
{
    const ButtonCase cases[] = {
        {"Wireless", {"Apply", "Scan"}},
        {"Performance", {"Apply"}},
        {"Intrusion", {"Detect", "Apply"}},
        // The wireless MAC access list and the WLAN partition.
        {"Filters", {"Add", "Del", "Apply"}},
        {"Schedule", {"Add", "Clear", "Edit", "Del", "Apply"}},
        {"LAN", {"Apply"}},
        // The dynamic pool, the current pools and the static pool.
        {"DHCP Server", {"Apply", "Refresh", "Add", "Edit", "Del"}},
        {"VLAN", {"ALL", "Add", "Apply"}},
        {"QoS", {"Add", "Clear", "Apply"}},
        {"Stats", {"Refresh", "Clear"}},
        {"WDS Information", {"Refresh"}},
        {"Configuration File", {"Browse", "OK"}},
        {"Firmware and SSL", {"Browse..", "UpLoad"}},
        {"Date and Time", {"Apply"}},
        {"Log", {"Clear", "Apply"}},
    };
    ASSERT_TRUE(Open(false));
    for (const ButtonCase &c : cases) {
        CSettingsPage *page = Page(QLatin1String(c.page));
        ASSERT_NE(page, nullptr) << c.page;
        for (const char *text : c.captions) {
            const QString caption = QLatin1String(text);
            int found = 0;
            for (const QPushButton *button : page->findChildren<QPushButton *>()) {
                if (button->text().remove(u'&') != caption)
                    continue;
                ++found;
                EXPECT_TRUE(button->inherits("CImageButton"))
                    << c.page << " \"" << caption.toStdString() << "\" is a " << button->metaObject()->className();
            }
            EXPECT_GT(found, 0) << c.page << " has no \"" << caption.toStdString() << '"';
        }
    }
    ASSERT_TRUE(Settle());
}

} // namespace
} // namespace trxtest
