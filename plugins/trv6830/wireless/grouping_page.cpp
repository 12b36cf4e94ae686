/*
 * Builds the shell grouping page's model from the build's identity and makes load balancing depend
 * on the Wireless page's AP modes. The model is fixed at construction. SetWirelessPage comes
 * later, links the two pages both ways and hands the base a callback that asks for the AP modes
 * each time it runs.
 */
#include "plugins/trv6830/wireless/grouping_page.h"

#include "common/controls/notify_combo_box.h"
#include "plugins/shell/plugin_texts.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QPointer>

#include <vector>

namespace Trv6830 {

namespace {

GroupingModel GroupingPageModel()
{
    using Trv6830Lists::Grouping::Dot11LoadBalance;
    const bool link = ThisModelIdentity().groupingLinkIntegrate;
    std::vector<Trv6830Mib::RelativeEntry> entries{
        {"3.2.1.1.2.1", "dot11LoadBalance", SyntaxInteger, AccessReadWrite, &Dot11LoadBalance},
        {"3.2.1.1.3.1", "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    };
    // Link integration takes the same two choices as load balancing.
    if (link)
        entries.push_back({"3.2.1.1.4.1", "dot11LinkIntegrate", SyntaxInteger, AccessReadWrite, &Dot11LoadBalance});
    GroupingModel model;
    model.table = Trv6830Mib::RootedTable(entries);
    model.linkIntegrate = link;
    model.linkFollowsBalance = link;
    model.appliedText = PluginTextId::Done;
    return model;
}

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CGroupingSettingsPage(GroupingPageModel(), parent) {}

void CGroupingPage::SetWirelessPage(CWirelessPage *wireless)
{
    // The callback can outlive the Wireless page; the guarded pointer is then null and the answer
    // is false.
    QPointer<CWirelessPage> page(wireless);
    wireless->SetGroupingPage(this);
    SetBalanceSource([page] {
        if (!page)
            return false;
        page->LoadApMode();
        const bool first = page->ApModeSelector(0)->currentIndex() == kAccessPoint;
        // With the band selector disabled, radio 1 is not consulted; with it enabled, radio 0 as
        // access point and radio 1 in another mode gives false.
        return first && (!page->BandSelector()->isEnabled() || page->ApModeSelector(1)->currentIndex() == kAccessPoint);
    });
}

} // namespace Trv6830
