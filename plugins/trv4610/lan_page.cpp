/*
 * Edits the device's LAN address settings and checks them before they are written. The choice in
 * the address source selector governs the rest: IsStatic decides both whether Check looks at the
 * address fields and which keys ConfigKeys names.
 */
#include "plugins/trv4610/lan_page.h"

#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"

#include <QComboBox>

namespace {

// Item 0 of "Get IP From:".
constexpr int kStaticAddress = 0;

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CLanPage", "Get IP From:"), "addressSource", FieldKind::Combo, -1,
     &TrvLists::Page::LanIfGetIpAddressFrom},
    {QT_TRANSLATE_NOOP("CLanPage", "IP Address:"), "ipAddress", FieldKind::IpAddress, 0},
    {QT_TRANSLATE_NOOP("CLanPage", "Subnet Mask:"), "subnetMask", FieldKind::IpAddress, 1},
    {QT_TRANSLATE_NOOP("CLanPage", "Default Gateway:"), "gateway", FieldKind::IpAddress, 2},
};

} // namespace

CLanPage::CLanPage(QWidget *parent) : CPluginPage(QStringLiteral("LAN"), parent)
{
    AddFields(kFields, AddBinder(TrvMib::kLanPage, MVT_SV, 0, QStringLiteral("LAN")));
    SetStatusTexts({QString(), tr("Set OK."), tr("Set Error.")});
}

bool CLanPage::IsStatic() const
{
    // This relies on the option list keeping the static choice as item 0; no selection (-1) counts
    // as not static.
    return FieldAs<QComboBox>("addressSource")->currentIndex() == kStaticAddress;
}

PageCheck CLanPage::Check()
{
    // With an address from another source the three fields are not checked, so leftover text in
    // them cannot block the page.
    if (!IsStatic())
        return PageCheck::Pass();
    // The flag is true for the mask alone, which sets it apart from the two plain addresses.
    static const AddressCheck checks[] = {
        {"ipAddress", false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid IP address!")},
        {"subnetMask", true, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Subnet Mask.")},
        {"gateway", false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Gateway.")},
    };
    return CheckAddresses(checks);
}

QStringList CLanPage::ConfigKeys() const
{
    // The address source key is always named; a static choice adds three more, making four keys.
    QStringList keys{QStringLiteral("config/dhcp_client_status")};
    if (IsStatic())
        keys << QStringLiteral("config/ip") << QStringLiteral("config/mask") << QStringLiteral("config/gateway");
    return keys;
}
