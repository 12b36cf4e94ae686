#include "plugins/trv4610/lan_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"

CLanPage::CLanPage(QWidget *parent)
    : CPluginPage(QStringLiteral("LAN"), parent), m_source(new CNotifyComboBox(this)),
      m_ip(new CNotifyIPAddressCtrl(this)), m_mask(new CNotifyIPAddressCtrl(this)),
      m_gateway(new CNotifyIPAddressCtrl(this))
{
    FillCombo(TrvLists::Page::LanIfGetIpAddressFrom, m_source);
    m_source->setObjectName(QStringLiteral("addressSource"));
    m_ip->setObjectName(QStringLiteral("ipAddress"));
    m_mask->setObjectName(QStringLiteral("subnetMask"));
    m_gateway->setObjectName(QStringLiteral("gateway"));
    AddRow(QStringLiteral("Get IP From:"), m_source);
    AddRow(QStringLiteral("IP Address:"), m_ip);
    AddRow(QStringLiteral("Subnet Mask:"), m_mask);
    AddRow(QStringLiteral("Default Gateway:"), m_gateway);
    CPageBinder *binder = AddBinder(TrvMib::kLanPage, MVT_SV, 0, QStringLiteral("LAN"));
    binder->Bind(0, m_ip);
    binder->Bind(1, m_mask);
    binder->Bind(2, m_gateway);
}
