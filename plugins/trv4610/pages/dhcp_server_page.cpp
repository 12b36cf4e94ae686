#include "plugins/trv4610/pages/dhcp_server_page.h"

#include "plugins/trv4610/option_lists.h"

#include <QComboBox>

namespace {

// Item 1 of "DHCP Server:".
constexpr int kServerEnabled = 1;

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "DHCP Server:"), "state", FieldKind::Combo, -1,
     &TrvLists::Page::DynamicIpFunction},
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "From IP:"), "poolStart", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "Subnet Mask:"), "poolMask", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "Gateway:"), "poolGateway", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "WINS:"), "poolWins", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("CDhcpServerPage", "DNS:"), "poolDns", FieldKind::IpAddress},
};

} // namespace

CDhcpServerPage::CDhcpServerPage(QWidget *parent) : CPluginPage(QStringLiteral("DHCP Server"), parent)
{
    AddFields(kFields);
}

bool CDhcpServerPage::IsEnabled() const
{
    return FieldAs<QComboBox>("state")->currentIndex() == kServerEnabled;
}

PageCheck CDhcpServerPage::Check()
{
    if (!IsEnabled())
        return PageCheck::Pass();
    static const AddressCheck checks[] = {
        {"poolStart", false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid IP address.")},
        {"poolMask", true, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid SubMask.")},
        {"poolGateway", false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid Gateway.")},
        {"poolWins", false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid Wins.")},
        {"poolDns", false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid DNS.")},
    };
    PageCheck refusal = CheckAddresses(checks);
    // The page in front stays in front.
    refusal.bringToFront = false;
    return refusal;
}

QStringList CDhcpServerPage::ConfigKeys() const
{
    QStringList keys{QStringLiteral("config/dhcps_status")};
    if (!IsEnabled())
        return keys;
    // The pool's gateway is listed twice, as the device's own file has it.
    for (const char *key : {"from_ip", "range", "submask", "gateway", "wins", "gateway", "domain", "lease_time",
                            "status"})
        keys << QStringLiteral("config/dhcps_dynamic/dhcp_dynamic_entry/%1").arg(QLatin1String(key));
    return keys;
}
