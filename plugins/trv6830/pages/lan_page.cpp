#include "plugins/trv6830/pages/lan_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/page_rules.h"

#include <QFormLayout>
#include <QPushButton>

namespace Trv6830 {

namespace {

enum Entry { GetIpFrom, Address, Mask, Gateway };

const SnmpVarEntry *LanTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.1.1.1.1.1", "lanIfGetIpAddressFrom", SyntaxInteger, AccessReadWrite,
         &Trv6830Lists::Lan::LanIfGetIpAddressFrom},
        {"2.1.1.1.1.2.1", "lanIfIpAddress", SyntaxIpAddress, AccessReadWrite},
        {"2.1.1.1.1.3.1", "lanIfSubnetMask", SyntaxIpAddress, AccessReadWrite},
        {"2.1.1.1.1.4.1", "lanIfDefaultGateway", SyntaxIpAddress, AccessReadWrite},
    });
    return table;
}

// Only the restart is ever written; the factory default stays off.
const SnmpVarEntry *CommandTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite},
        {"4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessInvalid},
    });
    return table;
}

constexpr PageField kLanFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "Get IP From"), "addressSource", FieldKind::Combo, GetIpFrom},
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "IP address"), "ipAddress", FieldKind::IpAddress, Address},
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "Subnet Mask"), "subnetMask", FieldKind::IpAddress, Mask},
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "Default Gateway"), "gateway", FieldKind::IpAddress, Gateway},
};

// Shown only while the device answers for it (later firmware).
const SnmpVarEntry *PortTypeTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.1.1.1.8.1", "lanIfEthPortType", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Lan::LanIfEthPortType},
    });
    return table;
}

constexpr PageField kPortTypeFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "Ethernet Port Type"), "portType", FieldKind::Combo, 0},
};

constexpr PageField kLanApplyFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CLanPage", "Apply"), "lanApply", FieldKind::Button},
};

constexpr auto kLanSource = FieldHandle<CNotifyComboBox>::Of(kLanFields, "addressSource");
constexpr auto kLanAddress = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "ipAddress");
constexpr auto kLanMask = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "subnetMask");
constexpr auto kLanGateway = FieldHandle<CNotifyIPAddressCtrl>::Of(kLanFields, "gateway");
constexpr auto kLanPortType = FieldHandle<CNotifyComboBox>::Of(kPortTypeFields, "portType");
constexpr auto kLanApply = FieldHandle<QPushButton>::Of(kLanApplyFields, "lanApply");

// Rows the static choice shows.
constexpr FieldHandle<CNotifyIPAddressCtrl> kLanAddressRows[] = {kLanAddress, kLanMask, kLanGateway};

// Item 0 of "Get IP From".
constexpr int kStaticAddress = 0;
constexpr int kRestartNow = 1;

} // namespace

CLanPage::CLanPage(QWidget *parent) : CPluginPage(QStringLiteral("LAN"), parent)
{
    m_lan = AddBinder(LanTable(), MVT_SV, 0, QStringLiteral("LAN"));
    AddFields(kLanFields, m_lan);
    if (ThisModelIdentity().lanPortType) {
        m_portType = new CPageBinder(this);
        m_portType->SetTable(PortTypeTable(), MVT_SV);
        m_portType->SetMode(CPageBinderBase::Synchronous);
        AddFields(kPortTypeFields, m_portType);
        Form()->setRowVisible(Field(kLanPortType), false);
    }
    AddFields(kLanApplyFields);
    SetStatusTexts({QString(), tr("Set OK."), tr("Set Error.")});
    // Written on its own after a change to DHCP, never by the page's apply.
    m_restart = new CPageBinder(this);
    m_restart->SetTable(CommandTable(), SVT_SV);
    connect(m_restart, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    connect(Field(kLanSource), &CNotifyComboBox::SelectionChanged, this, &CLanPage::ShowAddressRows);
    connect(Field(kLanApply), &QPushButton::clicked, this, &CLanPage::OnApplyClicked);
}

QString CLanPage::Address() const
{
    return Field(kLanAddress)->Address();
}

bool CLanPage::IsStatic() const
{
    return Field(kLanSource)->currentIndex() == kStaticAddress;
}

bool CLanPage::OwnRequestsBusy() const
{
    return (m_restart && m_restart->IsBusy()) || (m_portType && m_portType->IsBusy());
}

void CLanPage::ShowAddressRows()
{
    const bool show = IsStatic();
    for (const auto &row : kLanAddressRows)
        Form()->setRowVisible(Field(row), show);
}

void CLanPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    // A read asks for every entry; a change to DHCP sends only the choice.
    CSnmpVarList &list = m_lan->VarList();
    for (int i = GetIpFrom; i <= Gateway; ++i)
        list.GetAt(i)->access = m_applying && !m_sentStatic && i != GetIpFrom ? AccessInvalid : AccessReadWrite;
    if (m_applying)
        return;
    ReadPortType();
    ShowStatus(tr("Refresh..."));
}

void CLanPage::ReadPortType()
{
    if (!m_portType)
        return;
    // A device without the object keeps the row hidden, without a word.
    AimAtModuleAgent(m_portType);
    try {
        m_portType->Load();
        m_portTypeRead = true;
    } catch (const CNVException &) {
        m_portTypeRead = false;
    }
    Form()->setRowVisible(Field(kLanPortType), m_portTypeRead);
}

QList<PageStep> CLanPage::OrderedWrites()
{
    if (!m_portType || !m_portTypeRead)
        return {};
    // The LAN set follows only once the device has taken the port type and
    // it was read back: one request at a time, and a refusal (told in the
    // status line) stops there. Each success is told as the device answers
    // it: the port type's before the LAN set starts, the LAN set's at the end.
    return {
        PageStep::Write(m_portType)
            .Before([this] { AimAtModuleAgent(m_portType); })
            .ReportFailureToPage()
            .OnResult([this](const SnmpResult &result) {
                if (result.code == 0)
                    ShowStatus(tr("Setting Successful."));
            }),
        PageStep::Write(m_lan),
    };
}

PageCheck CLanPage::CheckStatic() const
{
    const struct
    {
        FieldHandle<CNotifyIPAddressCtrl> field;
        bool mask;
        const char *message;
    } checks[] = {
        {kLanAddress, false, QT_TR_NOOP("Please input valid IP Address.")},
        {kLanMask, true, QT_TR_NOOP("Please input valid Subnet Mask.")},
        {kLanGateway, false, QT_TR_NOOP("Please input valid Gateway.")},
    };
    for (const auto &check : checks) {
        CNotifyIPAddressCtrl *field = Field(check.field);
        const QString text = field->Address();
        if (!(check.mask ? Trv6830Rules::IsValidSubnetMask(text) : Trv6830Rules::IsValidIpAddress(text)))
            return {tr(check.message), field, false, QLatin1String(ThisModelIdentity().modelName)};
    }
    return PageCheck::Pass();
}

void CLanPage::OnApplyClicked()
{
    const int source = Field(kLanSource)->currentIndex();
    if (source < 0 || IsBusy())
        return;
    // Every check (and the user's consent to a restart) before the first
    // write, the port type's included.
    if (!PageHelpers::LanApplyMayGo(this, source == kStaticAddress, [this] { return CheckStatic(); }))
        return;
    m_sentStatic = source == kStaticAddress;
    m_applying = true;
    Apply();
    m_applying = false;
}

void CLanPage::OnLoaded(const SnmpResult &result)
{
    PageHelpers::SetDeviceSubnetMask(Field(kLanMask)->Address());
    ShowStatus(result.message);
    ShowAddressRows();
}

void CLanPage::OnApplied(const SnmpResult &result)
{
    if (result.code != 0)
        return;
    // What the device took decides, not what the selector shows by now: a
    // static address never restarts it, DHCP always does.
    if (ThisModelIdentity().lanPortType) {
        // This firmware takes any new address only after a restart.
        ModalSeam::Message(this, ModalSeam::Icon::Information,
                           tr("Set IP address is success! Device will reboot. Please close module,\n Waiting for 30 "
                              "seconds and discover again!"));
    } else if (m_sentStatic) {
        ModalSeam::Message(this, ModalSeam::Icon::Information, tr("Please connect with new IP address!."));
        return;
    }
    AimAtModuleAgent(m_restart);
    m_restart->VarList().GetAt(0)->value = QString::number(kRestartNow);
    Guard([this] { m_restart->Apply(true, false); });
}

} // namespace Trv6830
