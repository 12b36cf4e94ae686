#include "plugins/trx5720/pages/wireless/grouping_page.h"

#include "plugins/trx5720/core/value_maps.h"

namespace Trx5720 {

namespace {

// One OID per object: dot11LoadBalance is the performance table's
// (P.3.2.1.1.1.1), the user limit the one beside it.
const SnmpVarEntry kGroupingTable[] = {
    {"1.3.6.1.4.1.38517.10.37.36.3.2.1.1.1.1", "dot11LoadBalance", SyntaxInteger, AccessReadWrite,
     &TrxMaps::dot11LoadBalanceOptions},
    {"1.3.6.1.4.1.38517.10.37.36.3.2.1.1.2.1", "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    {},
};

GroupingModel TrxGroupingModel()
{
    GroupingModel model;
    model.table = kGroupingTable;
    model.linkIntegrate = false;
    return model;
}

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CGroupingSettingsPage(TrxGroupingModel(), parent) {}

} // namespace Trx5720
