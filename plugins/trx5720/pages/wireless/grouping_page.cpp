#include "plugins/trx5720/pages/wireless/grouping_page.h"

#include "common/controls/page_binder.h"
#include "plugins/trx5720/core/value_maps.h"

#include <QLineEdit>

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

// The Ethernet link status, read-only, beside them in the same table.
const SnmpVarEntry kLinkTable[] = {
    {"1.3.6.1.4.1.38517.10.37.36.3.2.1.1.5.1", "dot11EthernetLinkStatus", SyntaxInteger, AccessReadOnly,
     &TrxMaps::dot11EthernetLinkStatusOptions},
    {},
};

constexpr PageField kLinkFields[] = {
    {QT_TRANSLATE_NOOP("Trx5720::CGroupingPage", "Ethernet Link Status"), "linkStatus", FieldKind::Edit, 0},
};
constexpr auto kGroupingLinkStatus = FieldHandle<QLineEdit>::Of(kLinkFields, "linkStatus");

GroupingModel TrxGroupingModel()
{
    GroupingModel model;
    model.table = kGroupingTable;
    model.linkIntegrate = false;
    return model;
}

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CGroupingSettingsPage(TrxGroupingModel(), parent)
{
    // Not one of the page's binders: neither its refresh nor its apply
    // reaches the link status.
    m_link = new CPageBinder(this);
    m_link->SetTable(kLinkTable, SVT_SV);
    m_link->SetMode(CPageBinderBase::Synchronous);
    AddFields(kLinkFields, m_link);
    Field(kGroupingLinkStatus)->setEnabled(false);
}

} // namespace Trx5720
