/*
 * Describes this model's DHCP server to the shared settings page through one record: the tables it
 * works on, the switches for how pools and static rows behave, and the address checks. ModelRecord
 * builds the record and the constructor passes it on, so a difference of this model belongs in the
 * record, not in the class.
 */
#include "plugins/trx5720/pages/admin/dhcp_page.h"

#include "plugins/shell/address_checks.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/pages/apply_step.h"

namespace Trx5720 {

const DhcpServerModel &CDhcpPage::ModelRecord()
{
    // Built on the first call; later pages get the same record.
    static const DhcpServerModel model = [] {
        DhcpServerModel m;
        m.serverState = TrxMib::kDhcpServerState;
        m.dynamicPool = TrxMib::kDhcpDynamicPool;
        m.currentDynamic = TrxMib::kDhcpCurrentDynamic;
        m.currentStatic = TrxMib::kDhcpCurrentStatic;
        m.staticPool = TrxMib::kDhcpStaticPool;
        m.staticDelete = TrxMib::kDhcpStaticDelete;
        m.staticDeleteTakesIndex = true;
        m.staticDeleteAsks = true;
        m.staticDeleteText = QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Delete...");
        m.staticDeleteToldAfterReload = true;
        m.isValidIpAddress = PluginPages::IsValidIpAddress;
        m.isValidSubnetMask = PluginPages::IsValidSubnetMask;
        m.staticTakesEmptyWinsDns = true;
        m.staticTakesEmptyGateway = true;
        m.staticIpCheckedFirst = true;
        m.poolKeptAsLastAddress = true;
        m.currentTriggers = TrxMib::kDhcpLeaseTriggers;
        m.settingsTitle = QT_TRANSLATE_NOOP("CDhcpServerSettingsPage", "DHCP Server Settings");
        return m;
    }();
    return model;
}

CDhcpPage::CDhcpPage(QWidget *parent) : CSteppedPage(ModelRecord(), parent)
{
}

} // namespace Trx5720
