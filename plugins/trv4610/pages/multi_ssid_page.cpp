#include "plugins/trv4610/pages/multi_ssid_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/multi_ssid_list.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv4610/mssid_record.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_tables.h"

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

const PageField kMultiSsidFields[] = {
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "802.11a Multi-SSID:"), "stateA", FieldKind::Combo, -1,
     &TrvLists::Page::Dot11MssidState},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "802.11g Multi-SSID:"), "stateG", FieldKind::Combo, -1,
     &TrvLists::Page::Dot11MssidState},
    {"", "ssids", FieldKind::List},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Band:"), "band", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Enable Multi-SSID"), "enableMssid", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Enable VLAN State"), "enableVlan", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Enable Priority"), "enablePriority", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Network:"), "network", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Wireless Network Name (SSID)"), "ssid", FieldKind::Edit, -1, nullptr, 32},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Enable SSID Broadcast"), "broadcast", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Security"), "security", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "VLAN Tag Mode"), "vlanTagMode", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "WMM"), "wmm", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Priority"), "ssidPriority", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Ethernet Without Tag"), "ethNoTag", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "VLAN ID"), "vlanId", FieldKind::Edit, -1, nullptr, 4},
    {"", "networks", FieldKind::List},
};

// The fields of the security group; each class shows some of them.
const PageField kSecurityFields[] = {
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Key Size"), "keySize", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Key Type"), "keyType", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Key Index"), "keyIndex", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Key Value"), "key", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Cipher Type"), "cipher", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Cipher Type"), "cipherBound", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Group Key Update Interval (300-18000)"), "groupKeyA", FieldKind::Edit, -1,
     nullptr, 7},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Group Key Update Interval (300-18000)"), "groupKeyG", FieldKind::Edit, -1,
     nullptr, 7},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "PassPhrase"), "passPhrase", FieldKind::Edit, -1, nullptr, 63},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Show PassPhrase"), "showPassPhrase", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Radius Server"), "radiusServer", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Radius Port"), "radiusPort", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Radius Secret"), "radiusSecret", FieldKind::Edit, -1, nullptr, 64},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Show Radius Secret"), "showRadiusSecret", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Accounting Mode"), "accountingMode", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Accounting Server"), "accountingServer", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Accounting Port"), "accountingPort", FieldKind::Edit},
};

const PageField kButtons[] = {
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Del"), "mssidDelete", FieldKind::Button},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "Apply"), "mssidApply", FieldKind::Button},
};

// Each radio's Multi-SSID, VLAN and priority state, with the radio's instance
// (.1, .2) in the OID: listed as they stand, without ".0".
const SnmpVarEntry kState[] = {
    {TRV "3.3.1.1.2.1", "dot11MssidState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidState},
    {TRV "3.3.1.1.2.2", "dot11MssidState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidState},
    {},
};
const SnmpVarEntry kMultiSsidVlan[] = {
    {TRV "3.3.2.1.1.1", "dot11VlanState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11VlanState},
    {TRV "3.3.2.1.1.2", "dot11VlanState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11VlanState},
    {},
};
const SnmpVarEntry kPriority[] = {
    {TRV "3.3.4.1.1.1", "dot11PrioritySsidState", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11PrioritySsidState},
    {TRV "3.3.4.1.1.2", "dot11PrioritySsidState", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11PrioritySsidState},
    {},
};

// The Multi-SSID table, keyed by radio and network index, its entries in
// the order of the list's columns (MultiSsidList::Column).
using enum MultiSsidList::Column;
constexpr MultiSsidList::Column ColRadio = ColInterface;
#define MSSID TRV "3.3.3.1."
const SnmpVarEntry kTable[] = {
    {MSSID "1", "ifIndex", SyntaxInteger, AccessNotAccessible},
    {MSSID "2", "dot11MssidIndex", SyntaxInteger, AccessNotAccessible},
    {MSSID "3", "dot11MssIndividualState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidState},
    {MSSID "4", "dot11MssidSsid", SyntaxDisplayString, AccessReadWrite},
    {MSSID "6", "dot11MssidAuthentication", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidAuthentication},
    {MSSID "7", "dot11MssidEncryption", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidEncryption},
    {MSSID "8", "dot11MssidWepKeyIndex", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidWepKeyIndex},
    {MSSID "9", "dot11MssidWepKey", SyntaxDisplayString, AccessReadWrite},
    {MSSID "10", "dot11MssidVlanTagID", SyntaxInteger, AccessReadWrite},
    {MSSID "11", "dot11MssidCipherType", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidCipherType},
    {MSSID "12", "dot11MssidPassPhrase", SyntaxDisplayString, AccessReadWrite},
    {MSSID "13", "dot11MssidKeyType", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidKeyType},
    {MSSID "5", "dot11MssidSuppress", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidSuppress},
    {MSSID "19", "dot11MssidEthernetSelect", SyntaxInteger, AccessReadWrite},
    {MSSID "20", "dot11MssidWMM", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidWMM},
    {MSSID "14", "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11MssidAccountingStatus},
    {MSSID "21", "dot11MssidDynamicVlan", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidDynamicVlan},
    {MSSID "22", "dot11MssidEthNoTag", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidEthNoTag},
    {MSSID "23", "dot11MssidPriorityBySsid", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11MssidPriorityBySsid},
    {},
};
#undef MSSID

// The radios' security table: the page reads and writes each radio's group
// key interval only (entry 5 the first radio's, 16 the second's); every
// entry is left out until marked.
#define SEC(column, radio, name, syntax, options) \
    {TRV "2.1.3.3.2.1.1." #column "." #radio, name, syntax, AccessInvalid, options}
#define SEC_RADIO(r)                                                                                    \
    SEC(2, r, "dot11Authentication", SyntaxInteger, &TrvLists::Page::Dot11Authentication),               \
    SEC(3, r, "dot11Encryption", SyntaxInteger, &TrvLists::Page::Dot11Encryption),                       \
    SEC(4, r, "dot11KeyIndex", SyntaxInteger, &TrvLists::Page::Dot11KeyIndex),                           \
    SEC(5, r, "dot11PassPhrase", SyntaxDisplayString, nullptr),                                         \
    SEC(6, r, "dot11CipherType", SyntaxInteger, &TrvLists::Page::Dot11CipherType),                       \
    SEC(7, r, "dot11GroupKeyUpdateInterval", SyntaxInteger, nullptr),                                   \
    SEC(8, r, "dot11KeyEntryMethod", SyntaxInteger, &TrvLists::Page::Dot11KeyEntryMethod),               \
    SEC(9, r, "dot11RadiusServer", SyntaxDisplayString, nullptr),                                       \
    SEC(10, r, "dot11RadiusPort", SyntaxInteger, nullptr),                                              \
    SEC(11, r, "dot11RadiusSecret", SyntaxDisplayString, nullptr),                                      \
    SEC(12, r, "dot11KeyWepType", SyntaxInteger, &TrvLists::Page::Dot11KeyWepType)
const SnmpVarEntry kRadioSecurity[] = {SEC_RADIO(1), SEC_RADIO(2), {}};
#undef SEC_RADIO
#undef SEC
constexpr int kGroupKeyEntry[] = {5, 16};

// The first radio's RADIUS server, shown for the enterprise modes (read only).
const SnmpVarEntry kRadius[] = {
    {TRV "2.1.3.3.2.1.1.9.1", "dot11RadiusServer", SyntaxDisplayString, AccessReadOnly},
    {TRV "2.1.3.3.2.1.1.10.1", "dot11RadiusPort", SyntaxInteger, AccessReadOnly},
    {TRV "2.1.3.3.2.1.1.11.1", "dot11RadiusSecret", SyntaxDisplayString, AccessReadOnly},
    {},
};

constexpr int kDisabled = 0;
constexpr int kNetworksPerRadio = 8;
const char *const kMultiSsidRadioLetter[] = {"a", "g"};
const char *const kBandTag[] = {"11a", "11g"};

bool SsidTextHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// Dynamic VLAN needs a security that asks a RADIUS server.
bool IsRadiusText(const QString &security)
{
    return SsidTextHas(security, "802.1x") || SsidTextHas(security, "EAP") || SsidTextHas(security, "Enterprise");
}

bool IsWepAuthentication(const QString &authentication)
{
    return authentication == QLatin1String("Open System") || authentication == QLatin1String("Shared Key")
           || authentication == QLatin1String("Open System / Shared Key");
}

bool AsterisksOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('*'); });
}

// The fields of each security class, with the group's caption.
const char *const kKeyFields[] = {"keySize", "keyType", "keyIndex", "key"};
const char *const kAllSecurityFields[] = {"keySize", "keyType", "keyIndex", "key", "cipher", "cipherBound",
                                          "groupKeyA", "groupKeyG", "passPhrase", "showPassPhrase",
                                          "radiusServer", "radiusPort", "radiusSecret", "showRadiusSecret",
                                          "accountingMode", "accountingServer", "accountingPort"};

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Multi-SSID"), parent), m_mssid(Trv4610Radio::MultiSsidRecord().multiSsid)
{
    AddFields(kMultiSsidFields);
    CNotifyListCtrl *list = SsidList();
    list->InsertColumn(0, tr("No."), 40);
    list->InsertColumn(1, tr("Index"), 60);
    list->InsertColumn(2, tr("State"), 80);
    list->InsertColumn(3, tr("SSID"), 200);

    m_securityGroup = new QGroupBox(tr("Key Settings"), this);
    m_securityGroup->setObjectName(QStringLiteral("securityGroup"));
    m_securityForm = new QFormLayout(m_securityGroup);
    Form()->addRow(m_securityGroup);
    AddFields(kSecurityFields, nullptr, m_securityForm, m_securityGroup);
    AddFields(kButtons);
    Combo("keySize")->addItems({tr("64 Bits"), tr("128 Bits"), tr("152 Bits")});
    Combo("cipher")->addItems({tr("Auto"), tr("AES"), tr("TKIP")});
    Combo("accountingMode")->addItems({tr("Disable"), tr("Enable")});
    // Secrets stay masked unless the user asks to see them.
    for (const auto &[edit, box] : {std::pair{"passPhrase", "showPassPhrase"}, {"radiusSecret", "showRadiusSecret"}}) {
        QLineEdit *field = Edit(edit);
        field->setEchoMode(QLineEdit::Password);
        connect(FieldAs<QCheckBox>(box), &QCheckBox::toggled, field, [field](bool show) {
            field->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
        });
    }
    Edit("radiusSecret")->setReadOnly(true);

    BandSelector()->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    BandSelector()->setCurrentIndex(0);
    CNotifyListCtrl *networks = NetworkList();
    QComboBox *network = FieldAs<QComboBox>("network");
    network->addItem(tr("Primary SSID"));
    for (int index = 1; index < kNetworksPerRadio; ++index)
        network->addItem(tr("Multi-SSID %1").arg(index));
    networks->InsertColumn(0, tr("Index"), 80);
    networks->InsertColumn(1, tr("SSID"), 200, Qt::AlignCenter);
    networks->InsertColumn(2, tr("Band"), 50, Qt::AlignCenter);
    networks->InsertColumn(3, tr("Encryption"), 100, Qt::AlignCenter);
    networks->InsertColumn(4, tr("VLAN ID"), 60, Qt::AlignCenter);

    // Value holders between the binders and the switches.
    auto *table = new CNotifyListCtrl(this);
    table->setObjectName(QStringLiteral("mssidTable"));
    table->hide();
    // Columns of width 0 are hidden, and a row of hidden cells cannot be
    // selected: every column keeps a width although the list is never shown.
    for (int column = 0; kTable[column].oid; ++column)
        table->InsertColumn(column, QLatin1String(kTable[column].name), 60);
    for (const char *holder : {"vlanA", "vlanG", "priorityA", "priorityG", "individualState", "authentication",
                               "encryption", "keyIndexValue"}) {
        auto *box = new CNotifyComboBox(this);
        box->setObjectName(QLatin1String(holder));
        box->hide();
    }
    auto *ethernet = new QLineEdit(this);
    ethernet->setObjectName(QStringLiteral("ethernet"));
    ethernet->hide();

    m_ready = Guard([&] {
        m_priorityBinder = AddBinder(kPriority, MVT_SV, 0, QStringLiteral("Priority State"));
        m_priorityBinder->SetMode(CPageBinderBase::Synchronous);
        m_groupKey = AddBinder(kRadioSecurity, MVT_SV, 0, QStringLiteral("Group Key"));
        m_groupKey->SetMode(CPageBinderBase::Synchronous);
        m_radius = AddBinder(kRadius, MVT_SV, 0, QStringLiteral("Radius"));
        m_radius->SetMode(CPageBinderBase::Synchronous);
        m_stateBinder = AddBinder(kState, MVT_SV, 0, QStringLiteral("Multi-SSID State"));
        m_vlanBinder = AddBinder(kMultiSsidVlan, MVT_SV, 0, QStringLiteral("VLAN State"));
        m_table = AddBinder(kTable, MVT_UMV, 2, QStringLiteral("Multi-SSID"));
        m_priorityBinder->Bind(0, Field("priorityA"));
        m_priorityBinder->Bind(1, Field("priorityG"));
        m_groupKey->Bind(kGroupKeyEntry[0], Field("groupKeyA"));
        m_groupKey->Bind(kGroupKeyEntry[1], Field("groupKeyG"));
        m_radius->Bind(0, Field("radiusServer"));
        m_radius->Bind(1, Field("radiusPort"));
        m_radius->Bind(2, Field("radiusSecret"));
        m_stateBinder->Bind(0, State(0));
        m_stateBinder->Bind(1, State(1));
        m_vlanBinder->Bind(0, Field("vlanA"));
        m_vlanBinder->Bind(1, Field("vlanG"));
        m_table->SetListCtrl(table, true);
        const std::pair<int, const char *> bound[] = {
            {ColState, "individualState"}, {ColSsid, "ssid"},         {ColAuthentication, "authentication"},
            {ColEncryption, "encryption"}, {ColKeyIndex, "keyIndexValue"}, {ColKey, "key"},
            {ColVlanId, "vlanId"},         {ColCipher, "cipherBound"}, {ColPassPhrase, "passPhrase"},
            {ColKeyType, "keyType"},       {ColSuppress, "broadcast"}, {ColEthernet, "ethernet"},
            {ColWmm, "wmm"},               {ColDynamicVlan, "vlanTagMode"}, {ColEthNoTag, "ethNoTag"},
            {ColPriority, "ssidPriority"},
        };
        for (const auto &[entry, name] : bound)
            m_table->Bind(entry, Field(name));
    });
    if (!m_ready) {
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        return;
    }
    ShowSecurityFields(WepKeys);
    ShowVlanPriorityControls(false);
    SetShown("wmm", false);
    connect(m_stateBinder, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnStateLoaded);
    connect(m_table, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnSsidTableLoaded);
    connect(m_table, &CPageBinderBase::Applied, this, &CMultiSsidPage::OnSsidTableWritten);
    connect(BandSelector(), &CNotifyComboBox::SelectionChanged, this, [this] { UpdateFromState(); });
    connect(FieldAs<CNotifyComboBox>("network"), &CNotifyComboBox::SelectionChanged, this,
            [this] { ShowSelectedSsid(); });
    connect(networks, &CNotifyListCtrl::Clicked, this, &CMultiSsidPage::OnClickSsidList);
    connect(MultiSsidBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnableMultiSsid);
    connect(VlanBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnableVlan);
    connect(PriorityBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnablePriority);
    connect(FieldAs<CNotifyComboBox>("security"), &CNotifyComboBox::SelectionChanged, this,
            [this] { Guard([this] { OnSelchangeSecurity(); }); });
    connect(FieldAs<CNotifyComboBox>("keyType"), &CNotifyComboBox::SelectionChanged, this,
            &CMultiSsidPage::OnSelchangeKeyType);
    connect(FieldAs<CNotifyComboBox>("keySize"), &CNotifyComboBox::SelectionChanged, this,
            &CMultiSsidPage::SetKeyLimit);
    connect(FieldAs<CNotifyComboBox>("vlanTagMode"), &CNotifyComboBox::SelectionChanged, this,
            &CMultiSsidPage::UpdateEnabling);
    connect(FieldAs<CNotifyComboBox>("cipher"), &CNotifyComboBox::SelectionChanged, this,
            &CMultiSsidPage::OnSelchangeCipher);
    connect(FieldAs<CNotifyComboBox>("keyIndex"), &CNotifyComboBox::SelectionChanged, this,
            &CMultiSsidPage::OnSelchangeKeyIndex);
    connect(FieldAs<QPushButton>("mssidApply"), &QPushButton::clicked, this, [this] { Guard([this] { OnSave(); }); });
    connect(FieldAs<QPushButton>("mssidDelete"), &QPushButton::clicked, this,
            [this] { Guard([this] { OnDelete(); }); });
}

CMultiSsidPage::~CMultiSsidPage() = default;

CNotifyComboBox *CMultiSsidPage::State(int radio) const
{
    return FieldAs<CNotifyComboBox>(radio == 0 ? "stateA" : "stateG");
}

CNotifyListCtrl *CMultiSsidPage::SsidList() const
{
    return FieldAs<CNotifyListCtrl>("ssids");
}

CNotifyComboBox *CMultiSsidPage::BandSelector() const
{
    return FieldAs<CNotifyComboBox>("band");
}

CNotifyListCtrl *CMultiSsidPage::TableList() const
{
    return findChild<CNotifyListCtrl *>(QStringLiteral("mssidTable"));
}

CNotifyListCtrl *CMultiSsidPage::NetworkList() const
{
    return FieldAs<CNotifyListCtrl>("networks");
}

QCheckBox *CMultiSsidPage::MultiSsidBox() const
{
    return FieldAs<QCheckBox>("enableMssid");
}

QCheckBox *CMultiSsidPage::VlanBox() const
{
    return FieldAs<QCheckBox>("enableVlan");
}

QCheckBox *CMultiSsidPage::PriorityBox() const
{
    return FieldAs<QCheckBox>("enablePriority");
}

QComboBox *CMultiSsidPage::Combo(const char *name) const
{
    return findChild<QComboBox *>(QLatin1String(name));
}

QLineEdit *CMultiSsidPage::Edit(const char *name) const
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

int CMultiSsidPage::Band() const
{
    return BandSelector()->currentIndex() == 1 ? 1 : 0;
}

CNotifyComboBox *CMultiSsidPage::BandBox(const char *first, const char *second) const
{
    return findChild<CNotifyComboBox *>(QLatin1String(Band() == 1 ? second : first));
}

// ------------------------------------------------------------------ reads

void CMultiSsidPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    if (!m_ready)
        return;
    const int radios = Trv4610::IsDualBand() ? 2 : 1;
    for (int radio = 0; radio < 2; ++radio) {
        const int access = radio < radios ? AccessReadWrite : AccessInvalid;
        m_groupKey->VarList().GetAt(kGroupKeyEntry[radio])->access = access;
        m_priorityBinder->VarList().GetAt(radio)->access = access;
        m_stateBinder->VarList().GetAt(radio)->access = access;
    }
}

bool CMultiSsidPage::OwnRequestsBusy() const
{
    return m_saving;
}

int CMultiSsidPage::LoadMssidState()
{
    if (!m_ready)
        return 0;
    PrepareRequests();
    AimAtModuleAgent(m_priorityBinder);
    try {
        m_priorityBinder->Load();
        m_priority = true;
    } catch (const CNVException &) {
        m_priority = false;
    }
    return m_priority ? 1 : 0;
}

int CMultiSsidPage::LoadForWirelessPage()
{
    if (!m_ready)
        return 0;
    PrepareRequests();
    AimAtModuleAgent(m_stateBinder);
    AimAtModuleAgent(m_table);
    m_forWirelessState = true;
    m_forWirelessTable = true;
    const bool started = Guard([&] {
        m_stateBinder->Load();
        m_table->Load();
    });
    if (!started) {
        m_forWirelessState = m_stateBinder->IsBusy();
        m_forWirelessTable = false;
    }
    return started ? 1 : 0;
}

void CMultiSsidPage::OnStateLoaded(const SnmpResult &result)
{
    if (result.code != 0) {
        m_forWirelessState = false;
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    m_warningPending = true;
    if (m_wireless) {
        for (int radio = 0; radio < 2; ++radio)
            m_wireless->SetMssidFlag(radio, State(radio)->currentIndex() == 1);
    }
    // The state is read by a refresh, whose completion rebuilds the page
    // once, or for the Wireless page, which leaves the page as it is.
    m_forWirelessState = false;
}

void CMultiSsidPage::OnSsidTableLoaded(const SnmpResult &result)
{
    if (m_forWirelessTable) {
        m_forWirelessTable = false;
        emit TableReadForWirelessPage(result);
        return;
    }
    if (result.code != 0) {
        m_rereading = false;
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    // A refresh rebuilds the page once all its reads are in; the read after
    // a write rebuilds it here.
    if (m_rereading) {
        m_rereading = false;
        UpdateFromState();
    }
}

// The neighbours' values the page shows and checks against, each read on
// its own: a failure leaves the value as it was.
void CMultiSsidPage::LoadNeighbours()
{
    const auto quietly = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const CNVException &) {
        }
    };
    if (m_wireless) {
        quietly([this] { m_wireless->LoadApMode(); });
        quietly([this] { m_wireless->LoadAccounting(); });
    }
    if (m_info)
        quietly([this] { m_info->LoadMssidWdsSupport(); });
    if (m_performance)
        quietly([this] { m_performance->LoadSuperMode(); });
}

void CMultiSsidPage::OnLoaded(const SnmpResult &result)
{
    // The priority objects are left out by older firmware: without them the
    // page works as before priorities.
    m_priority = m_priorityBinder && m_priorityBinder->VarList().GetCount() > 0
                 && !findChild<CNotifyComboBox *>(QStringLiteral("priorityA"))->currentText().isEmpty();
    m_priorityCapability = m_priority;
    ShowVlanPriorityControls(m_priority);
    SetShown("wmm", m_priorityCapability);
    LoadNeighbours();
    if (result.code == 0) {
        m_savedGroupKey = {Edit("groupKeyA")->text(), Edit("groupKeyG")->text()};
    }
    CopyAccountingSettings();
    UpdateFromState();
}

void CMultiSsidPage::CopyAccountingSettings()
{
    if (!m_wireless)
        return;
    const QWidget *server = m_wireless->AccountingServerField();
    const QLineEdit *port = m_wireless->AccountingPortField();
    const QComboBox *status = m_wireless->AccountingStatusBox();
    if (server)
        Edit("accountingServer")->setText(server->property("text").toString());
    if (port)
        Edit("accountingPort")->setText(port->text());
    m_accountingStatus = status ? status->currentIndex() : 0;
    Combo("accountingMode")->setCurrentIndex(m_accountingStatus == 0 ? 0 : 1);
}

// ------------------------------------------------------------- the list

void CMultiSsidPage::UpdateFromState()
{
    const int band = Band();
    CNotifyComboBox *state = State(band);
    MultiSsidBox()->setChecked(state->currentIndex() != kDisabled);
    const bool on = MultiSsidBox()->isChecked();
    CNotifyComboBox *priority = BandBox("priorityA", "priorityG");
    PriorityBox()->setEnabled(on);
    PriorityBox()->setChecked(on && priority->currentIndex() == 1);
    Field("ssidPriority")->setEnabled(PriorityBox()->isChecked());
    BandSelector()->setEnabled(true);
    m_warningPending = true;
    ShowSelectedSsid();
    if (on) {
        FillSsidList();
        WarnMultiSsidEffects();
    } else {
        NetworkList()->DeleteAllItems();
    }
    const bool vlan = BandBox("vlanA", "vlanG")->currentIndex() == 1;
    VlanBox()->setChecked(vlan);
    if (vlan) {
        const bool radiusBased = RadiusBased();
        if (!radiusBased)
            Combo("vlanTagMode")->setCurrentIndex(0);
        Field("vlanTagMode")->setEnabled(radiusBased);
        const bool dynamic = m_priority && Combo("vlanTagMode")->currentIndex() == 1;
        Enable({"ethNoTag", "vlanId"}, !dynamic);
        // Multi-SSID cannot be switched off while VLAN is on.
        MultiSsidBox()->setChecked(true);
    } else {
        Enable({"vlanId", "ethNoTag", "vlanTagMode"}, false);
    }
    MultiSsidBox()->setEnabled(!vlan);
    UpdateAccountingMode();
}

void CMultiSsidPage::FillSsidList()
{
    CNotifyListCtrl *networks = NetworkList();
    networks->DeleteAllItems();
    MultiSsidList::ListView view;
    for (int radio = 0; radio < 2; ++radio)
        view.radioOn << (State(radio)->currentIndex() == 1);
    view.band = Band();
    view.vlanOn = VlanBox()->isChecked();
    view.prioritySupported = m_priority;
    view.slotsPerRadio = kNetworksPerRadio;
    const MultiSsidList::Rows table = TableRows();
    for (const MultiSsidList::ListEntry &entry : MultiSsidList::Entries(m_mssid, table, view)) {
        if (entry.cells.value(0) == QLatin1String("Primary"))
            m_primaryWmm[entry.radio] = table[entry.tableRow].value(ColWmm) == QLatin1String("Enable") ? 1 : 0;
        networks->AppendRow(entry.cells);
    }
}

MultiSsidList::Rows CMultiSsidPage::TableRows() const
{
    const CNotifyListCtrl *table = TableList();
    MultiSsidList::Rows rows;
    for (int row = 0; row < table->RowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < kColumns; ++column)
            texts << table->ItemText(row, column);
        rows << texts;
    }
    return rows;
}

int CMultiSsidPage::CurrentNetwork() const
{
    return FieldAs<QComboBox>("network")->currentIndex();
}

void CMultiSsidPage::ShowSelectedSsid()
{
    // The table row of the chosen radio and network, by its keys: a row the
    // walk left out shifts no other network onto the choice.
    if (const int row = MultiSsidList::RowOfSlot(m_mssid, TableRows(), Band(), CurrentNetwork()); row >= 0)
        TableList()->SelectItem(row);
    const int cipher = Combo("cipher")->findText(Combo("cipherBound")->currentText());
    Combo("cipher")->setCurrentIndex(cipher >= 0 ? cipher : 0);
    FillSecurityChoices();
    OnSelchangeSecurity();
    SyncKeySize();
    SetKeyLimit();
    FillKeyIndexChoices();
    UpdateAccountingMode();
    const bool primary = CurrentNetwork() == 0;
    if (primary) {
        Field("wmm")->setEnabled(false);
    } else {
        Field("wmm")->setEnabled(!PriorityBox()->isChecked());
        Field("ssidPriority")->setEnabled(PriorityBox()->isChecked());
    }
    if (!RadiusBased()) {
        Enable({"cipher", "vlanTagMode"}, false);
    } else {
        Field("cipher")->setEnabled(MultiSsidBox()->isChecked() && !primary);
        Field("vlanTagMode")->setEnabled(VlanBox()->isChecked());
    }
    Field("vlanId")->setEnabled(VlanBox()->isChecked());
}

void CMultiSsidPage::OnClickSsidList()
{
    const CNotifyListCtrl *networks = NetworkList();
    const int row = networks->SelectedRow();
    Field("mssidDelete")->setEnabled(row >= 0);
    if (row < 0)
        return;
    const int network = MultiSsidList::SlotOfLabel(networks->ItemText(row, 0));
    const int band = networks->ItemText(row, 2) == QLatin1String("11g") ? 1 : 0;
    BandSelector()->setCurrentIndex(band);
    FieldAs<QComboBox>("network")->setCurrentIndex(network);
    ShowSelectedSsid();
}

void CMultiSsidPage::OnEnableMultiSsid()
{
    const bool on = MultiSsidBox()->isChecked();
    PriorityBox()->setEnabled(on);
    if (!on) {
        PriorityBox()->setChecked(false);
        m_warningPending = true;
    }
    State(Band())->setCurrentIndex(on ? 1 : 0);
    if (!on) {
        BandBox("priorityA", "priorityG")->setCurrentIndex(0);
        FieldAs<QComboBox>("network")->setCurrentIndex(0);
    }
    UpdateFromState();
}

void CMultiSsidPage::OnEnableVlan()
{
    const bool on = VlanBox()->isChecked();
    BandBox("vlanA", "vlanG")->setCurrentIndex(on ? 1 : 0);
    if (on) {
        MultiSsidBox()->setChecked(true);
        OnEnableMultiSsid();
    }
    UpdateFromState();
}

void CMultiSsidPage::OnEnablePriority()
{
    const int band = Band();
    const bool on = PriorityBox()->isChecked();
    if (on) {
        Combo("wmm")->setCurrentIndex(1);
        Field("wmm")->setEnabled(false);
        if (m_primaryWmm[band] == 0)
            ModalSeam::Information(this, tr("If you enable Priority, WMM will be enabled."));
    } else {
        Field("wmm")->setEnabled(CurrentNetwork() != 0);
    }
    Field("ssidPriority")->setEnabled(on);
    BandBox("priorityA", "priorityG")->setCurrentIndex(on ? 1 : 0);
    UpdateEnabling();
}

// What switching Multi-SSID on does to the radios' AP mode and super mode:
// told once after each read while Multi-SSID is on.
void CMultiSsidPage::WarnMultiSsidEffects()
{
    if (!MultiSsidBox()->isChecked() || !m_warningPending)
        return;
    m_warningPending = false;
    const int a1 = m_wireless ? m_wireless->ApModeSelector(0)->currentIndex() : 0;
    const int a2 = m_wireless && Trv4610::IsDualBand() ? m_wireless->ApModeSelector(1)->currentIndex() : 0;
    const int support = m_info ? m_info->MssidWdsSupport() : 0;
    bool superMode = false;
    if (m_performance) {
        for (int radio = 0; radio < 2; ++radio) {
            const auto *box = m_performance->findChild<QComboBox *>(QStringLiteral("superMode%1").arg(radio + 1));
            superMode = superMode
                        || (m_performance->SuperModeFlag(radio) && box && !SsidTextHas(box->currentText(), "Disable"));
        }
    }
    const bool wds = a1 > 0 || a2 > 0;
    if (wds && (support == 0 || a1 == 2 || a2 == 2)) {
        ModalSeam::Information(this, superMode ? tr("If you enable Multi-SSID,AP Mode will be Access Point and Super "
                                                    "Mode will be disabled!")
                                               : tr("If you enable Multi-SSID,AP Mode will be Access Point!"));
    } else if (superMode) {
        ModalSeam::Information(this, tr("If you enable Multi-SSID,Super Mode will be disabled!"));
    }
}

void CMultiSsidPage::ShowVlanPriorityControls(bool shown)
{
    for (const char *name : {"ethNoTag", "vlanTagMode", "ssidPriority"})
        SetShown(name, shown);
    if (shown)
        Field("vlanTagMode")->setEnabled(false);
}

void CMultiSsidPage::UpdateAccountingMode()
{
    if (CurrentNetwork() != 0)
        return;
    Field("accountingMode")->setEnabled(m_accountingStatus == 1
                                        || Edit("accountingServer")->text() != QLatin1String("0.0.0.0"));
}

// ------------------------------------------------------- security fields

void CMultiSsidPage::SetShown(const char *name, bool shown)
{
    QWidget *field = FindField(name);
    if (!field)
        return;
    for (QFormLayout *form : {Form(), m_securityForm}) {
        if (form && form->indexOf(field) >= 0) {
            form->setRowVisible(field, shown);
            return;
        }
    }
    field->setVisible(shown);
}

bool CMultiSsidPage::Shown(const char *name) const
{
    const QWidget *field = FindField(name);
    return field && !field->isHidden() && (!m_securityGroup->isAncestorOf(field) || !m_securityGroup->isHidden());
}

bool CMultiSsidPage::Usable(const char *name) const
{
    return Shown(name) && Field(name)->isEnabled();
}

void CMultiSsidPage::Enable(std::initializer_list<const char *> names, bool enable)
{
    for (const char *name : names) {
        if (QWidget *field = FindField(name))
            field->setEnabled(enable);
    }
}

bool CMultiSsidPage::RadiusBased() const
{
    return IsRadiusText(Combo("security")->currentText());
}

int CMultiSsidPage::KeyWepType() const
{
    return m_wireless ? m_wireless->KeyWepTypeBox(Band())->currentIndex() : 0;
}

CMultiSsidPage::SecurityClass CMultiSsidPage::ClassOf(const QString &security, bool notFoundAsKeys) const
{
    const int position = security.isEmpty() ? -1 : Combo("authentication")->findText(security, Qt::MatchStartsWith);
    switch (position) {
    case 0: case 1: case 2: return WepKeys;
    case 3: case 5: case 7: return PassPhraseClass;
    case 4: case 6: case 8: return RadiusClass;
    case 9: return Dot1xClass;
    default: return notFoundAsKeys ? WepKeys : NoClass;
    }
}

void CMultiSsidPage::ShowSecurityFields(SecurityClass kind)
{
    static const char *const kCaption[] = {QT_TR_NOOP("Key Settings"), QT_TR_NOOP("PassPhrase Settings"),
                                           QT_TR_NOOP("Radius Server Settings"), QT_TR_NOOP("802.1x Settings")};
    m_securityGroup->setTitle(tr(kCaption[kind == NoClass ? WepKeys : kind]));
    const QString groupKey = Band() == 0 ? QStringLiteral("groupKeyA") : QStringLiteral("groupKeyG");
    QStringList shown;
    switch (kind) {
    case WepKeys:
    case NoClass:
        shown = {"keySize", "keyType", "keyIndex", "key"};
        break;
    case PassPhraseClass:
        shown = {"cipher", groupKey, "passPhrase", "showPassPhrase"};
        break;
    case RadiusClass:
        shown = {"cipher", groupKey, "radiusServer", "radiusPort", "radiusSecret", "showRadiusSecret"};
        if (m_priorityCapability)
            shown << "accountingMode" << "accountingServer" << "accountingPort";
        break;
    case Dot1xClass:
        shown = {"keySize", "keyType", "keyIndex", "key", "cipherBound", "radiusServer", "radiusPort", "radiusSecret",
                 "showRadiusSecret"};
        if (m_priorityCapability)
            shown << "accountingMode" << "accountingServer" << "accountingPort";
        break;
    }
    for (const char *name : kAllSecurityFields)
        SetShown(name, shown.contains(QLatin1String(name)));
}

void CMultiSsidPage::FillSecurityChoices()
{
    PageHelpers::MultiSsidSecurity entry;
    entry.authentication = Combo("authentication")->currentText();
    entry.authenticationIndex = Combo("authentication")->currentIndex();
    entry.primary = CurrentNetwork() == 0;
    entry.encrypted = Combo("encryption")->currentIndex() == 1;
    // The primary network of the radio decides whether enterprise modes may
    // be offered: they need its RADIUS server.
    const CNotifyListCtrl *table = TableList();
    const QString radio = QString::number(Band() + 1);
    for (int row = 0; row < table->RowCount(); ++row) {
        if (table->ItemText(row, ColRadio) != radio || table->ItemText(row, ColIndex) != QLatin1String("1"))
            continue;
        entry.enterprise = PageHelpers::PrimaryHasRadius(table->ItemText(row, ColAuthentication), KeyWepType() == 1,
                                                         table->ItemText(row, ColEncryption),
                                                         table->ItemText(row, ColKeyIndex));
        break;
    }
    PageHelpers::FillMultiSsidSecurity(Combo("security"), entry);
}

void CMultiSsidPage::OnSelchangeSecurity()
{
    QComboBox *security = Combo("security");
    const QString text = security->currentText();
    Combo("encryption")->setCurrentIndex(security->currentIndex() > 0 ? 1 : 0);
    const int authentication = text.isEmpty() ? -1 : Combo("authentication")->findText(text, Qt::MatchStartsWith);
    Combo("authentication")->setCurrentIndex(authentication >= 0 ? authentication : 0);
    ShowSecurityFields(ClassOf(text, true));
    UpdateEnabling();
    if (VlanBox()->isChecked()) {
        if (!IsRadiusText(text))
            Combo("vlanTagMode")->setCurrentIndex(0);
        Field("vlanTagMode")->setEnabled(IsRadiusText(text));
    }
}

void CMultiSsidPage::UpdateEnabling()
{
    if (MultiSsidBox()->isChecked()) {
        Enable({"network", "networks"}, true);
        UpdateSecurityEnabling();
        return;
    }
    Enable({"vlanId", "vlanTagMode", "ethNoTag", "network", "security", "ssid", "broadcast", "wmm", "networks",
            "mssidDelete"},
           false);
    for (const char *name : kAllSecurityFields)
        Enable({name}, false);
    Enable({"showPassPhrase", "showRadiusSecret"}, true);
}

void CMultiSsidPage::UpdateSecurityEnabling()
{
    if (CurrentNetwork() == 0) {
        // The primary network's security is set on the Wireless page.
        Enable({"security", "ssid", "broadcast", "wmm"}, false);
        for (const char *name : kAllSecurityFields)
            Enable({name}, false);
        Enable({"showPassPhrase", "showRadiusSecret"}, true);
        Field("ssidPriority")->setEnabled(PriorityBox()->isChecked());
        return;
    }
    Enable({"security", "ssid", "broadcast"}, true);
    m_priority = false;
    Field("wmm")->setEnabled(!PriorityBox()->isChecked());
    EnableSecurityFields();
}

void CMultiSsidPage::EnableSecurityFields()
{
    const bool box = Field("security")->isEnabled();
    for (const char *name : kAllSecurityFields)
        Enable({name}, false);
    Enable({"showPassPhrase", "showRadiusSecret"}, true);
    switch (ClassOf(Combo("security")->currentText(), false)) {
    case WepKeys:
        for (const char *name : kKeyFields)
            Enable({name}, box);
        break;
    case PassPhraseClass:
        Enable({"cipher", "groupKeyA", "groupKeyG", "passPhrase"}, box);
        break;
    case RadiusClass:
        Enable({"cipher"}, box);
        Field("accountingMode")->setEnabled(m_accountingStatus == 1
                                            || Edit("accountingServer")->text() != QLatin1String("0.0.0.0"));
        Edit("ethernet")->setText(QStringLiteral("1"));
        break;
    case Dot1xClass:
        Enable({"cipherBound", "radiusServer", "radiusPort", "radiusSecret", "accountingServer", "accountingPort",
                "accountingMode"},
               box);
        break;
    case NoClass:
        break;
    }
}

void CMultiSsidPage::FillKeyIndexChoices()
{
    const CNotifyListCtrl *table = TableList();
    const int current = table->SelectedRow();
    if (current < 0)
        return;
    const QString radio = QString::number(Band() + 1);
    bool wpa = false;
    bool dynamicWep = false;
    for (int row = 0; row < table->RowCount(); ++row) {
        if (row == current || table->ItemText(row, ColRadio) != radio || !SsidTextHas(table->ItemText(row, ColState), "Enable")
            || SsidTextHas(table->ItemText(row, ColEncryption), "Disable") || IsWepAuthentication(table->ItemText(row, ColAuthentication)))
            continue;
        if (table->ItemText(row, ColAuthentication) != QLatin1String("802.1x"))
            wpa = true;
        else if (KeyWepType() == 1)
            dynamicWep = true;
    }
    const QStringList items = PageHelpers::FreeWepKeySlots(wpa, dynamicWep);
    QComboBox *keyIndex = Combo("keyIndex");
    keyIndex->clear();
    keyIndex->addItems(items);
    const QString stored = Combo("keyIndexValue")->currentText();
    const int chosen = stored.isEmpty() ? -1 : keyIndex->findText(stored, Qt::MatchStartsWith);
    keyIndex->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

void CMultiSsidPage::SetKeyLimit()
{
    PageHelpers::LimitMultiSsidKey(Edit("key"), Combo("keySize"), Combo("keyType"));
}

void CMultiSsidPage::OnSelchangeKeyType()
{
    if (Combo("keyType")->currentText() == QLatin1String("ASCII"))
        Edit("key")->clear();
    SetKeyLimit();
}

void CMultiSsidPage::SyncKeySize()
{
    QLineEdit *key = Edit("key");
    const qsizetype length = key->text().size();
    Combo("keySize")->setCurrentIndex(PageHelpers::WepKeySize(length));
    // The device keeps keys as hexadecimal text; a masked key stays as shown.
    if (Combo("keyType")->currentText() == QLatin1String("ASCII") && !AsterisksOnly(key->text()))
        PageHelpers::HexToTextInWnd(key);
}

void CMultiSsidPage::OnSelchangeCipher()
{
    const int item = Combo("cipherBound")->findText(Combo("cipher")->currentText(), Qt::MatchStartsWith);
    Combo("cipherBound")->setCurrentIndex(item >= 0 ? item : 0);
}

void CMultiSsidPage::OnSelchangeKeyIndex()
{
    const int item = Combo("keyIndexValue")->findText(Combo("keyIndex")->currentText(), Qt::MatchStartsWith);
    Combo("keyIndexValue")->setCurrentIndex(item >= 0 ? item : 0);
}

// ------------------------------------------------------------------ apply

// Entries the table's next write leaves out are read-only, never left out of
// the list: the hidden list's columns follow the entries that are shown, and
// a write takes the chosen row's values (its keys among them) by column.
void CMultiSsidPage::MarkTable(int from, int access)
{
    CSnmpVarList &list = m_table->VarList();
    for (int entry = from; entry < list.GetCount(); ++entry)
        list.GetAt(entry)->access = access;
}

void CMultiSsidPage::OnSave()
{
    if (!m_ready || IsBusy())
        return;
    Edit("ethernet")->setText(QString::number(Edit("ethernet")->text().toInt() > 1 ? 2 : 1));
    ShowStatus(tr("Save Multi-SSID...!"));
    MarkTable(ColState, AccessReadOnly);
    if (!PassesConnectionTest())
        return;
    PrepareRequests();
    for (CPageBinder *binder : {m_stateBinder, m_vlanBinder, m_priorityBinder, m_table, m_groupKey})
        AimAtModuleAgent(binder);
    // The switches first, each after the one before it was acknowledged;
    // "Save OK!" once they all were.
    QList<CPageBinder *> chain{m_stateBinder, m_vlanBinder};
    if (m_priority) {
        const int band = Band();
        m_priorityBinder->VarList().GetAt(band)->access = AccessReadWrite;
        m_priorityBinder->VarList().GetAt(1 - band)->access = AccessReadOnly;
    }
    WriteStates(chain);
}

void CMultiSsidPage::WriteStates(QList<CPageBinder *> chain)
{
    const auto statesWritten = [this] {
        if (m_priority) {
            try {
                m_priorityBinder->Apply(true, true);
            } catch (const CNVException &error) {
                ShowStatus(error.GetErrorText());
                return;
            }
        }
        ShowStatus(tr("Save OK!"));
        if (MultiSsidBox()->isChecked())
            Guard([this] { SaveNetwork(); });
    };
    QList<PageStep> steps;
    for (CPageBinder *binder : std::as_const(chain))
        steps << PageStep::Write(binder);
    RunInOrder(steps, [this, statesWritten](const SnmpResult &result) {
        if (result.code != 0)
            ShowStatus(result.message);
        else
            statesWritten();
    });
}

// The checks of the chosen network and its write: the SSID and VLAN tag
// mode first, the rest once the device took them.
void CMultiSsidPage::SaveNetwork()
{
    CSnmpVarList &list = m_table->VarList();
    const auto mark = [&](int entry, int access) { list.GetAt(entry)->access = access; };
    if (VlanBox()->isChecked()) {
        if (Edit("vlanId")->text().isEmpty()) {
            Refuse({tr("Please input VLAN ID!"), Field("vlanId"), true});
            return;
        }
        mark(ColVlanId, AccessReadWrite);
    }
    ApplyMarks(MultiSsidList::PriorityMarks(PrioritySave()));
    if (CurrentNetwork() != 0) {
        QComboBox *security = Combo("security");
        Combo("encryption")->setCurrentIndex(security->currentIndex() > 0 ? 1 : 0);
        const int authentication = Combo("authentication")->findText(security->currentText(), Qt::MatchStartsWith);
        Combo("authentication")->setCurrentIndex(authentication >= 0 ? authentication : 0);
        Combo("individualState")->setCurrentIndex(1);
        const PageCheck refusal = CheckNetwork();
        if (!refusal.Passed()) {
            Refuse(refusal);
            return;
        }
        if (!ValidateSsidUnique() || !ValidateKeyAndMark())
            return;
        if (Usable("key"))
            WarnKeyInUse();
        if (Shown("groupKeyA") || Shown("groupKeyG")) {
            if (!WriteGroupKey())
                return;
            WarnGroupKeyInUse();
            WarnWpaKeySlots();
        }
    }
    // Phase 1: the SSID and the VLAN tag mode alone; the completion sends
    // the rest.
    m_savedAccess.clear();
    for (int entry = 0; entry < list.GetCount(); ++entry)
        m_savedAccess << list.GetAt(entry)->access;
    MarkTable(ColState, AccessReadOnly);
    for (int entry : MultiSsidList::FirstWriteColumns(m_mssid))
        mark(entry, AccessReadWrite);
    m_twoPhase = true;
    m_saving = true;
    try {
        m_table->Apply(false, true);
    } catch (const CNVException &error) {
        m_twoPhase = false;
        m_saving = false;
        ShowStatus(error.GetErrorText());
    }
}

PageCheck CMultiSsidPage::CheckNetwork()
{
    QLineEdit *ssid = Edit("ssid");
    if (ssid->text().isEmpty())
        return {tr("Please input SSID!"), ssid, true};
    if (ssid->text().startsWith(QLatin1Char(' ')))
        return {tr("The first character can't be blank!"), ssid, true};
    if (ssid->text().size() > 32)
        return {tr("The Max Length of SSID is 32!"), ssid, true};
    for (const char *name : {"groupKeyA", "groupKeyG"}) {
        if (!Usable(name))
            continue;
        const RadioVerdict verdict =
            RadioRules::CheckGroupKeyInterval(TrvWirelessMib::Radio().Model(), Edit(name)->text());
        if (!verdict.Passed())
            return {verdict.message, Field(name), true, QLatin1String(Trv4610::ModelName())};
    }
    if (Usable("passPhrase")) {
        const RadioVerdict verdict = RadioRules::CheckPassPhrase(Edit("passPhrase")->text());
        if (!verdict.Passed())
            return {verdict.message, Field("passPhrase"), true};
    }
    if (Usable("radiusServer") && !PluginPages::IsValidIpAddress(Edit("radiusServer")->text()))
        return {tr("The Radius server's IP is illegal."), Field("radiusServer")};
    if (Usable("radiusPort")) {
        const RadioVerdict verdict = RadioRules::CheckPort(Edit("radiusPort")->text());
        if (!verdict.Passed())
            return {verdict.message, Field("radiusPort"), true};
    }
    return PageCheck::Pass();
}

bool CMultiSsidPage::ValidateSsidUnique()
{
    const CNotifyListCtrl *table = TableList();
    if (table->RowCount() == 0)
        return false;
    const int current = table->SelectedRow();
    const QString radio = QString::number(Band() + 1);
    const QString ssid = Edit("ssid")->text();
    for (int row = 0; row < table->RowCount(); ++row) {
        if (row == current || table->ItemText(row, ColRadio) != radio || table->ItemText(row, ColSsid) != ssid
            || !SsidTextHas(table->ItemText(row, ColState), "Enable"))
            continue;
        const int index = table->ItemText(row, ColIndex).toInt();
        const QString prefix = Band() == 1 || !Trv4610::IsDualBand() ? tr("The 11g Multi-SSID ") : tr("The 11a Multi-SSID ");
        const QString other = index == 1 ? tr("'s SSID is same as Primary SSID")
                                         : tr("'s SSID is same as Multi-SSID ") + QString::number(index - 1);
        Refuse({prefix + QString::number(CurrentNetwork()) + other, Field("ssid"), true});
        return false;
    }
    return true;
}

bool CMultiSsidPage::ValidateKeyAndMark()
{
    if (!MultiSsidBox()->isChecked())
        return true;
    MultiSsidList::SlotSave save = PrioritySave();
    save.multiSsidOn = true;
    save.slotOn = Combo("individualState")->currentIndex() == 1;
    save.encrypted = Combo("encryption")->currentIndex() == 1;
    save.security = Combo("security")->currentText();
    save.keyRows = Shown("key") && (SsidTextHas(save.security, "Open") || SsidTextHas(save.security, "Shared"));
    save.cipherShown = Shown("cipher");
    QLineEdit *key = Edit("key");
    save.keyEditable = key->isEnabled();
    // A key left as the device showed it (asterisks) is not the key: it is
    // never written back.
    if (save.slotOn && save.encrypted && save.keyRows && save.keyEditable && !AsterisksOnly(key->text())) {
        if (key->text().size() != key->maxLength()) {
            Refuse({tr("The Lengh of key value must be %1").arg(key->maxLength()), key, true});
            return false;
        }
        if (Combo("keyType")->currentText() == QLatin1String("ASCII"))
            PageHelpers::TextToHexInWnd(key);
        if (PageHelpers::CheckHexKeyText(key) == 1)
            return false;
        save.keyHex = true;
    }
    ApplyMarks(MultiSsidList::SlotMarks(m_mssid, save));
    return true;
}

MultiSsidList::SlotSave CMultiSsidPage::PrioritySave() const
{
    MultiSsidList::SlotSave save;
    save.prioritySupported = m_priority;
    save.priorityCapability = m_priorityCapability;
    save.tagModeEnabled = Field("vlanTagMode")->isEnabled();
    save.ethNoTagEnabled = Field("ethNoTag")->isEnabled();
    save.priorityEnabled = Field("ssidPriority")->isEnabled();
    save.wmmEnabled = Field("wmm")->isEnabled();
    return save;
}

void CMultiSsidPage::ApplyMarks(const QMap<int, int> &marks)
{
    CSnmpVarList &list = m_table->VarList();
    for (auto mark = marks.cbegin(); mark != marks.cend(); ++mark)
        list.GetAt(mark.key())->access = mark.value();
}

// The hidden-list row a network of the visible list stands for.
int CMultiSsidPage::HiddenRowOf(const QString &indexLabel) const
{
    return MultiSsidList::RowOfSlot(m_mssid, TableRows(), Band(), MultiSsidList::SlotOfLabel(indexLabel));
}

void CMultiSsidPage::WarnKeyInUse()
{
    OnSelchangeKeyIndex();
    const CNotifyListCtrl *networks = NetworkList();
    const CNotifyListCtrl *table = TableList();
    const int current = table->SelectedRow();
    const QString keyIndex = Combo("keyIndexValue")->currentText();
    for (int row = 0; row < networks->RowCount(); ++row) {
        if (networks->ItemText(row, 2) != QLatin1String(kBandTag[Band()]))
            continue;
        const int k = HiddenRowOf(networks->ItemText(row, 0));
        const QString encryption = networks->ItemText(row, 3);
        const bool wep = MultiSsidList::IsWepLabel(encryption)
                         || (encryption == QLatin1String("802.1x") && k >= 0
                             && SsidTextHas(table->ItemText(k, ColEncryption), "Enable"));
        if (wep && k >= 0 && k != current && table->ItemText(k, ColKeyIndex) == keyIndex) {
            ModalSeam::Information(this, tr("Key value is used by SSID! \nTo change Key value affects other SSID "
                                            "settings."));
            return;
        }
    }
}

bool CMultiSsidPage::WriteGroupKey()
{
    CSnmpVarList &list = m_groupKey->VarList();
    const int band = Trv4610::IsDualBand() ? Band() : 0;
    list.GetAt(kGroupKeyEntry[0])->access = band == 0 ? AccessReadWrite : AccessInvalid;
    list.GetAt(kGroupKeyEntry[1])->access = band == 1 ? AccessReadWrite : AccessInvalid;
    try {
        m_groupKey->Apply(true, true);
    } catch (const CNVException &error) {
        // A refused interval ends the apply with its text.
        ShowStatus(error.GetErrorText());
        return false;
    }
    return true;
}

void CMultiSsidPage::WarnGroupKeyInUse()
{
    const int band = Band();
    QLineEdit *field = Edit(band == 0 ? "groupKeyA" : "groupKeyG");
    QString &saved = m_savedGroupKey[band];
    if (!Shown(band == 0 ? "groupKeyA" : "groupKeyG") || field->text() == saved || saved.isEmpty())
        return;
    const CNotifyListCtrl *networks = NetworkList();
    const QString digit = QString::number(CurrentNetwork());
    for (int row = 0; row < networks->RowCount(); ++row) {
        const QString label = networks->ItemText(row, 0);
        if (networks->ItemText(row, 2) != QLatin1String(kBandTag[band]) || label.endsWith(digit))
            continue;
        const QString encryption = networks->ItemText(row, 3);
        if (MultiSsidList::IsWepLabel(encryption) || encryption == QLatin1String("OFF"))
            continue;
        ModalSeam::Information(this, tr("Group Key Update Interval is used by SSID!\nTo change Group Key Update "
                                        "Interval affects other SSID settings."));
        saved = field->text();
        return;
    }
}

void CMultiSsidPage::WarnWpaKeySlots()
{
    const CNotifyListCtrl *networks = NetworkList();
    const CNotifyListCtrl *table = TableList();
    const QString digit = QString::number(CurrentNetwork());
    for (int row = 0; row < networks->RowCount(); ++row) {
        const QString label = networks->ItemText(row, 0);
        if (networks->ItemText(row, 2) != QLatin1String(kBandTag[Band()]) || label.endsWith(digit))
            continue;
        const int k = HiddenRowOf(label);
        if (k < 0 || !SsidTextHas(table->ItemText(k, ColEncryption), "Enable"))
            continue;
        const QString encryption = networks->ItemText(row, 3);
        const bool wep = MultiSsidList::IsWepLabel(encryption) || (encryption == QLatin1String("802.1x") && KeyWepType() == 0);
        const QString slot = table->ItemText(k, ColKeyIndex);
        if (wep && slot != QLatin1String("First") && slot != QLatin1String("Fourth")) {
            ModalSeam::Information(this, tr("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP "
                                            "key 2 and 3 will be set to no security."));
            return;
        }
    }
}

void CMultiSsidPage::OnSsidTableWritten(const SnmpResult &result)
{
    if (result.code != 0) {
        // A failed step ends the write: the next one starts afresh, never
        // as the second step of this one.
        m_twoPhase = false;
        m_saving = false;
        ShowStatus(tr("Multi-SSID set:") + result.message);
        return;
    }
    if (m_twoPhase) {
        CSnmpVarList &list = m_table->VarList();
        for (int entry = 0; entry < list.GetCount() && entry < m_savedAccess.size(); ++entry)
            list.GetAt(entry)->access = m_savedAccess[entry];
        m_twoPhase = false;
        Guard([&] {
            // A second step that cannot start leaves nothing pending.
            try {
                m_table->Apply(false, true);
            } catch (const CNVException &) {
                m_saving = false;
                throw;
            }
        });
        return;
    }
    // The network is written: the AP modes and the first radio's accounting
    // follow through the Wireless page, each after the one before it.
    if (m_saving) {
        m_saving = false;
        if (m_wireless) {
            if (!m_wireless->ApplyApMode())
                return;
            if (QComboBox *status = m_wireless->AccountingStatusBox())
                status->setCurrentIndex(Combo("accountingMode")->currentIndex() == 0 ? 0 : 1);
            if (CPageBinder *accounting = m_wireless->GetAccountingBinder()) {
                if (!Guard([&] { accounting->Apply(true, true); }))
                    return;
            }
        }
    }
    ShowStatus(tr("Multi-SSID set success!"));
    MarkTable(ColState, AccessReadWrite);
    m_rereading = Guard([&] { m_table->Load(); });
}

void CMultiSsidPage::OnDelete()
{
    const CNotifyListCtrl *networks = NetworkList();
    const int row = networks->SelectedRow();
    if (!m_ready || IsBusy() || row < 0 || networks->ItemText(row, 0) == QLatin1String("Primary"))
        return;
    MarkTable(ColState, AccessReadOnly);
    Combo("individualState")->setCurrentIndex(0);
    m_table->VarList().GetAt(ColState)->access = AccessReadWrite;
    ShowStatus(tr("Deleting..."));
    if (PassesConnectionTest()) {
        PrepareRequests();
        AimAtModuleAgent(m_table);
        try {
            m_table->Apply(false, true);
        } catch (const CNVException &error) {
            ShowStatus(error.GetErrorText());
        }
    }
    MarkTable(ColState, AccessReadWrite);
}

QString CMultiSsidPage::SsidInUse(int radio, const QString &ssid) const
{
    if (State(radio)->currentIndex() == kDisabled)
        return QString();
    const CNotifyListCtrl *list = SsidList();
    const QString index = QLatin1String(kMultiSsidRadioLetter[radio]) + QLatin1Char(':');
    for (int row = 0; row < list->RowCount(); ++row) {
        const QString where = list->ItemText(row, 1);
        if (where.contains(index) && list->ItemText(row, 2).contains(QLatin1String("enable"))
            && list->ItemText(row, 3) == ssid)
            return where.right(1);
    }
    return QString();
}

QStringList CMultiSsidPage::ConfigKeys() const
{
    return {QStringLiteral("config/g/vlan_state"), QStringLiteral("config/a/master_vlan_id"),
            QStringLiteral("config/g/master_vlan_id")};
}

// The macros above belong to this file only.
#undef TRV
