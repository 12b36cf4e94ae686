/*
 * Reads and writes the device's address settings over SNMP, with one binder for the settings and a
 * second one for the restart. The Apply button runs the page's own checks, then starts the write
 * with m_applying set, and PrepareRequests uses that flag to decide which entries go out. A
 * successful write of a static address ends in a message, and one of DHCP ends in a restart
 * command. Each reply to a read tidies the DNS fields, keeps the subnet mask for other code and
 * fits the visible rows to the address source.
 */
#include "plugins/trv4610/pages/lan_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/page_helpers.h"

#include <QFormLayout>
#include <QPushButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

// These values index kLan and are also the entry numbers in kLanFields, so the order here must
// match the rows of kLan. PrepareRequests walks from GetIpFrom to Dns2 and relies on these being
// the first and the last.
enum Entry { GetIpFrom, Address, Mask, Gateway, Dns1, Dns2 };

const SnmpVarEntry kLan[] = {
    {TRV "2.1.1.1.1.1.1", "lanIfGetIpAddressFrom", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::LanIfGetIpAddressFrom},
    {TRV "2.1.1.1.1.2.1", "lanIfIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.1.1.1.3.1", "lanIfSubnetMask", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.1.1.1.4.1", "lanIfDefaultGateway", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.1.1.1.6.1", "lanIfPrimaryDNS", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.1.1.1.7.1", "lanIfSecondaryDNS", SyntaxIpAddress, AccessReadWrite},
    {},
};

// Only entry 0 is ever given a value here. AccessInvalid leaves the factory default out of the
// request, so a restart cannot reset the device as well.
const SnmpVarEntry kRestart[] = {
    {TRV "4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite},
    {TRV "4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessInvalid},
    {},
};

constexpr PageField kLanFields[] = {
    {QT_TRANSLATE_NOOP("CLanPage", "Get IP From"), "addressSource", FieldKind::Combo, GetIpFrom},
    {QT_TRANSLATE_NOOP("CLanPage", "IP address"), "ipAddress", FieldKind::IpAddress, Address},
    {QT_TRANSLATE_NOOP("CLanPage", "Subnet Mask"), "subnetMask", FieldKind::IpAddress, Mask},
    {QT_TRANSLATE_NOOP("CLanPage", "Default Gateway"), "gateway", FieldKind::IpAddress, Gateway},
    {QT_TRANSLATE_NOOP("CLanPage", "DNS 1"), "dns1", FieldKind::IpAddress, Dns1},
    {QT_TRANSLATE_NOOP("CLanPage", "DNS 2"), "dns2", FieldKind::IpAddress, Dns2},
    {QT_TRANSLATE_NOOP("CLanPage", "Apply"), "lanApply", FieldKind::Button},
};

// The handles find their fields by the second column of kLanFields; a name changed there must be
// changed here too.
constexpr auto kLanSource = FieldHandle<CNotifyComboBox>::Of(kLanFields, "addressSource");
constexpr auto kLanAddress = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "ipAddress");
constexpr auto kLanMask = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "subnetMask");
constexpr auto kLanGateway = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "gateway");
constexpr auto kLanDns1 = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "dns1");
constexpr auto kLanDns2 = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "dns2");
constexpr auto kLanApply = FieldHandle<QPushButton>::Of(kLanFields, "lanApply");

// Rows the static choice shows (in their order on the form).
constexpr FieldHandle<CNotifyIPAddressCtrl> kLanAddressRows[] = {kLanAddress, kLanMask, kLanGateway, kLanDns1,
                                                                 kLanDns2};
constexpr FieldHandle<CNotifyIPAddressCtrl> kLanDnsRows[] = {kLanDns1, kLanDns2};

// Item 0 of "Get IP From".
constexpr int kStaticAddress = 0;
constexpr int kRestartNow = 1;
using PluginPages::kNoAddress;

} // namespace

CLanPage::CLanPage(QWidget *parent) : CPluginPage(QStringLiteral("LAN"), parent)
{
    // The binder comes first because AddFields ties the fields to its entries.
    m_lan = AddBinder(kLan, MVT_SV, 0, QStringLiteral("LAN"));
    AddFields(kLanFields, m_lan);
    SetStatusTexts({QString(), tr("Set OK."), tr("Set Error.")});
    // Written on its own after a change to DHCP, never by the page's apply.
    m_restart = new CPageBinder(this);
    m_restart->SetTable(kRestart, SVT_SV);
    connect(Field(kLanSource), &CNotifyComboBox::SelectionChanged, this, &CLanPage::ShowAddressRows);
    connect(Field(kLanApply), &QPushButton::clicked, this, &CLanPage::OnApplyClicked);
}

bool CLanPage::IsStatic() const
{
    // With nothing chosen the index is -1, which counts as not static.
    return Field(kLanSource)->currentIndex() == kStaticAddress;
}

void CLanPage::ShowAddressRows()
{
    // Hidden rows keep their text, so going back to the static choice shows the former addresses
    // again.
    const bool show = IsStatic();
    for (const auto &row : kLanAddressRows)
        Form()->setRowVisible(Field(row), show);
}

void CLanPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    // A revision whose host gives no time-out waits its own for the LAN
    // settings, which a device may answer late while it takes a new address.
    const int fixedTimeout = ThisModelIdentity().lanRequestTimeout;
    // A time-out of zero or less leaves the one the base class has set. A busy binder is left
    // alone because its request is already under way.
    if (fixedTimeout > 0 && !m_lan->IsBusy())
        m_lan->request.timeout = fixedTimeout;
    // A read asks for every entry; a change to DHCP sends only the choice.
    CSnmpVarList &list = m_lan->VarList();
    // Access is set anew on each pass, so a read after a change to DHCP asks for all six entries
    // again. When DHCP is applied, entry 0 stays read-write and entries 1 to 5 become invalid; a
    // static apply sends all six.
    for (int i = GetIpFrom; i <= Dns2; ++i)
        list.GetAt(i)->access = m_applying && !IsStatic() && i != GetIpFrom ? AccessInvalid : AccessReadWrite;
    if (!m_applying)
        ShowStatus(tr("Refresh..."));
}

void CLanPage::OnApplyClicked()
{
    const int source = Field(kLanSource)->currentIndex();
    // No choice gives -1, which would otherwise go on as a change to DHCP.
    if (source < 0)
        return;
    // The checks are handed over as a function, and a false answer ends the apply before anything
    // is sent.
    if (!PageHelpers::LanApplyMayGo(this, source == kStaticAddress, [this] { return CheckOwnApply(); }))
        return;
    // The flag is up only during the Apply() call, so PrepareRequests has to run within it to tell
    // a write from a read.
    m_applying = true;
    Apply();
    m_applying = false;
}

QString CLanPage::Address() const
{
    return Field(kLanAddress)->Address();
}

PageCheck CLanPage::Check()
{
    // The address fields do not count under DHCP, so whatever they hold passes. The DNS servers
    // are left to CheckOwnApply.
    if (!IsStatic())
        return PageCheck::Pass();
    const AddressCheck checks[] = {
        {Field(kLanAddress), false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid IP address!")},
        {Field(kLanMask), true, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Subnet Mask.")},
        {Field(kLanGateway), false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Gateway.")},
    };
    return CheckAddresses(checks);
}

PageCheck CLanPage::CheckOwnApply() const
{
    const AddressCheck checks[] = {
        {Field(kLanAddress), false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid IP Address.")},
        {Field(kLanMask), true, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Subnet Mask.")},
        {Field(kLanGateway), false, QT_TRANSLATE_NOOP("CLanPage", "Please input valid Gateway.")},
    };
    const PageCheck check = CheckAddresses(checks);
    if (!check.Passed())
        return check;
    // A blank DNS server passes, since both are optional. The first bad one is returned with its
    // field, after the address, mask and gateway have passed.
    for (const auto &dns : kLanDnsRows) {
        CNotifyIPAddressCtrl *field = Field(dns);
        if (!field->IsBlank() && !PluginPages::IsValidIpAddress(field->Address()))
            return {tr("Please input valid DNS."), field};
    }
    return PageCheck::Pass();
}

void CLanPage::OnLoaded(const SnmpResult &result)
{
    // The device's "no address" value is shown as a blank field, which CheckOwnApply accepts as no
    // server given.
    for (const auto &dns : kLanDnsRows) {
        CNotifyIPAddressCtrl *field = Field(dns);
        if (field->Address() == QLatin1String(kNoAddress))
            field->clear();
    }
    PageHelpers::SetDeviceSubnetMask(Field(kLanMask)->Address());
    ShowStatus(result.message);
    ShowAddressRows();
}

void CLanPage::OnApplied(const SnmpResult &result)
{
    // A refused write must not lead to a restart, so the page stops here.
    if (result.code != 0)
        return;
    if (IsStatic()) {
        ModalSeam::Message(this, ModalSeam::Icon::Information, tr("Please connect with new IP address!."));
        return;
    }
    // The restart binder is not one of the page's own, so it has to be aimed at the agent before
    // it is used.
    AimAtModuleAgent(m_restart);
    m_restart->VarList().GetAt(0)->value = QString::number(kRestartNow);
    m_restart->Apply(true, false);
}

QStringList CLanPage::ConfigKeys() const
{
    // The address keys are added only for a static address; under DHCP the list holds the one
    // status key.
    QStringList keys{QStringLiteral("config/dhcp_client_status")};
    if (IsStatic())
        keys << QStringLiteral("config/ip") << QStringLiteral("config/mask") << QStringLiteral("config/gateway");
    return keys;
}

// The macros above belong to this file only.
#undef TRV
