#include "plugins/trv6830/wireless/grouping_page.h"

#include "common/controls/notify_combo_box.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QPointer>

namespace Trv6830 {

namespace {

GroupingModel GroupingPageModel()
{
    GroupingModel model;
    model.table = Trv6830Mib::RootedTable({
        {"3.2.1.1.2.1", "dot11LoadBalance", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Grouping::Dot11LoadBalance},
        {"3.2.1.1.3.1", "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    });
    model.linkIntegrate = false;
    model.appliedText = QT_TRANSLATE_NOOP("CGroupingSettingsPage", "OK.");
    return model;
}

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CGroupingSettingsPage(GroupingPageModel(), parent) {}

void CGroupingPage::SetWirelessPage(CWirelessPage *wireless)
{
    QPointer<CWirelessPage> page(wireless);
    SetBalanceSource([page] {
        if (!page)
            return false;
        page->LoadApMode();
        const bool first = page->ApModeSelector(0)->currentIndex() == kAccessPoint;
        return first && (!page->BandSelector()->isEnabled() || page->ApModeSelector(1)->currentIndex() == kAccessPoint);
    });
}

} // namespace Trv6830
