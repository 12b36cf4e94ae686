#include "plugins/trx5720/pages/settings/lan_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/ipv4_address.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QPushButton>

namespace Trx5720 {

namespace {

using namespace TrxMib;

// Hundredths of a second.
constexpr int kLanTimeout = 500;
// Items of "Get IP From".
constexpr int kStaticAddress = 0;
constexpr unsigned kShownWhenStatic = 1u << kStaticAddress;

// The page's field declaration: the mode selector and the three address
// fields, which only a static address shows; the Apply button.
constexpr PageField kLanFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CLanPage", "Get IP From"), "addressSource", FieldKind::Combo, LanGetIpFrom}
        .In(QT_TRANSLATE_NOOP("Trx5720::CLanPage", "LAN Settings")),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CLanPage", "IP address"), "ipAddress", FieldKind::IpAddress, LanIpAddress}
        .In(QT_TRANSLATE_NOOP("Trx5720::CLanPage", "LAN Settings"))
        .ShownWhen("addressSource", kShownWhenStatic),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CLanPage", "Subnet Mask"), "subnetMask", FieldKind::IpAddress, LanSubnetMask}
        .In(QT_TRANSLATE_NOOP("Trx5720::CLanPage", "LAN Settings"))
        .ShownWhen("addressSource", kShownWhenStatic),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CLanPage", "Default Gateway"), "gateway", FieldKind::IpAddress, LanGateway}
        .In(QT_TRANSLATE_NOOP("Trx5720::CLanPage", "LAN Settings"))
        .ShownWhen("addressSource", kShownWhenStatic),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CLanPage", "Apply"), "lanApply", FieldKind::Button},
};
constexpr auto kSource = FieldHandle<CNotifyComboBox>::Of(kLanFields, "addressSource");
constexpr auto kAddress = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "ipAddress");
constexpr auto kMask = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "subnetMask");
constexpr auto kGateway = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "gateway");
constexpr auto kLanApply = FieldHandle<QPushButton>::Of(kLanFields, "lanApply");

// This model reads the dotted parts as atoi reads them.
bool IsLanHostAddress(const QString &text)
{
    return IsIpv4HostAddress(text, Ipv4Syntax::AtoiField);
}

bool IsLanSubnetMask(const QString &text)
{
    return IsIpv4SubnetMask(text, Ipv4Syntax::AtoiField, Ipv4MaskRule::TopTwoBitsSet);
}

} // namespace

CLanPage::CLanPage(QWidget *parent) : CTrxPage(QStringLiteral("LAN"), parent)
{
    m_lan = AddTimedBinder(kLanPage, MVT_SV, 0, kLanTimeout, QStringLiteral("LAN"));
    AddFields(kLanFields, m_lan);
    connect(Field(kLanApply), &QPushButton::clicked, this, &CLanPage::OnApplyClicked);
}

QString CLanPage::Address() const
{
    // Nothing read yet: no address (a blank field would read 0.0.0.0).
    CNotifyIPAddressCtrl *address = Field(kAddress);
    return address->IsBlank() ? QString() : address->Address();
}

bool CLanPage::IsStatic() const
{
    return Field(kSource)->currentIndex() == kStaticAddress;
}

void CLanPage::PrepareRequests()
{
    CTrxPage::PrepareRequests();
    // A read says it has started; the reply's text (or the binder's line)
    // follows.
    if (!Writing())
        SendText(tr("Reading LAN settings..."));
}

void CLanPage::MarkEntries(Request request)
{
    // A read asks for every entry; a dynamic address sends the mode alone.
    const bool modeOnly = request == Request::Write && !IsStatic();
    CSnmpVarList &list = m_lan->VarList();
    for (int entry = LanGetIpFrom; entry <= LanGateway; ++entry)
        list.GetAt(entry)->access = modeOnly && entry != LanGetIpFrom ? AccessInvalid : AccessReadWrite;
}

PageCheck CLanPage::Check()
{
    if (!IsStatic())
        return PageCheck::Pass();
    const struct
    {
        CNotifyIPAddressCtrl *field;
        bool (*valid)(const QString &);
        const char *message;
    } checks[] = {
        {Field(kAddress), IsLanHostAddress, QT_TR_NOOP("Please input valid IP Address.")},
        {Field(kMask), IsLanSubnetMask, QT_TR_NOOP("Please input valid Subnet Mask.")},
        {Field(kGateway), IsLanHostAddress, QT_TR_NOOP("Please input valid Gateway.")},
    };
    for (const auto &check : checks) {
        if (!check.valid(check.field->Address())) {
            // Typed afresh: the field is emptied, the caret in its first part.
            check.field->ClearAddress();
            return {tr(check.message), check.field};
        }
    }
    return PageCheck::Pass();
}

void CLanPage::OnApplyClicked()
{
    // No mode chosen: nothing to send, nothing to say.
    if (Field(kSource)->currentIndex() < 0)
        return;
    RunApply();
}

void CLanPage::OnLoaded(const SnmpResult &result)
{
    // Whatever the reply, the mask the field shows is the device's mask from
    // now on (hidden or not).
    PageHelpers::SetDeviceSubnetMask(Field(kMask)->Address());
    // A success carries no text of its own: the binder's line stays.
    if (!result.message.isEmpty())
        SendText(result.message);
}

} // namespace Trx5720
