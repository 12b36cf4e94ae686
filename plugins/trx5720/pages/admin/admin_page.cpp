/*
 * Fills in one record that fits the shared settings page to this model, and hands it to the page's
 * constructor. The class adds no behaviour here: the tables, switches and messages are all in the
 * record.
 */
#include "plugins/trx5720/pages/admin/admin_page.h"

#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/pages/apply_step.h"

namespace Trx5720 {

const AdminPageModel &CAdminPage::ModelRecord()
{
    // Built on the first call and shared by later ones. Being static, it outlives the pages made
    // from it.
    static const AdminPageModel model = [] {
        AdminPageModel m;
        m.users = TrxMib::kAdminUsers;
        m.console = TrxMib::kAdminConsole;
        m.limit = TrxMib::kAdminLimit;
        m.singles = TrxMib::kAdminSingles;
        m.ping = TrxMib::kAdminPing;
        m.wlan = TrxMib::kAdminWlan;
        m.vlan = TrxMib::kAdminVlan;
        m.ranges = TrxMib::kAdminRanges;
        m.rangeRow = TrxMib::kAdminRangeRow;
        m.vlanState = TrxMib::kAdminVlanStatus;
        m.hideUnanswered = true;
        m.vlanStateStops = true;
        // The macro only marks the text for extraction, so the field holds the untranslated
        // literal and a lookup has to use the same context.
        m.rangeEmptyText = QT_TRANSLATE_NOOP("CAdminSettingsPage",
                                             "The IP Range List is empty.\nThe Limit Administrator IP function will be disabled!");
        m.rangeFullText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Maximum number of IP Range List is 4!");
        m.vlanStateText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Please enable Multi-SSID and VLAN first.");
        m.limitHoldsVid = true;
        m.rangeDelete = TrxMib::kAdminRangeDelete;
        m.systemName = TrxMib::kAdminSystemName;
        return m;
    }();
    return model;
}

CAdminPage::CAdminPage(QWidget *parent) : CSteppedPage(ModelRecord(), parent)
{
}

} // namespace Trx5720
