/*
 * Builds the form rows for the address pool and does no reading or writing of its own. No binder
 * is made here, so values pass through the controls that the header's getters hand out.
 */
#include "plugins/trv4610/dhcp_server_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/trv4610/option_lists.h"

CDhcpServerPage::CDhcpServerPage(QWidget *parent)
    : CPluginPage(QStringLiteral("DHCP Server"), parent), m_state(new CNotifyComboBox(this)),
      m_start(new CNotifyIPAddressCtrl(this)), m_mask(new CNotifyIPAddressCtrl(this)),
      m_gateway(new CNotifyIPAddressCtrl(this)), m_wins(new CNotifyIPAddressCtrl(this)),
      m_dns(new CNotifyIPAddressCtrl(this))
{
    FillCombo(TrvLists::Page::DynamicIpFunction, m_state);
    const struct
    {
        const char *label;
        const char *name;
        QWidget *field;
    } rows[] = {
        {"DHCP Server:", "state", m_state},     {"From IP:", "poolStart", m_start},
        {"Subnet Mask:", "poolMask", m_mask},   {"Gateway:", "poolGateway", m_gateway},
        {"WINS:", "poolWins", m_wins},          {"DNS:", "poolDns", m_dns},
    };
    // The table's order is the order of the rows on the page. The object names let a control be
    // found by name, so they should stay unique within the page.
    for (const auto &row : rows) {
        row.field->setObjectName(QLatin1String(row.name));
        AddRow(QLatin1String(row.label), row.field);
    }
}
