#include "plugins/trv4610/pages/multi_ssid_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/option_lists.h"

#include <QCheckBox>
#include <QLineEdit>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

const PageField kFields[] = {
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
    {"", "networks", FieldKind::List},
};

// Each radio's Multi-SSID, VLAN and priority state, with the radio's instance
// (.1, .2) in the OID: listed as they stand, without ".0".
const SnmpVarEntry kState[] = {
    {TRV "3.3.1.1.2.1", "dot11MssidState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidState},
    {TRV "3.3.1.1.2.2", "dot11MssidState", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11MssidState},
    {},
};
const SnmpVarEntry kVlan[] = {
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

// The Multi-SSID table, keyed by radio and network index.
enum TableColumn {
    ColRadio, ColIndex, ColState, ColSsid, ColAuthentication, ColEncryption, ColKeyIndex, ColKey, ColVlanId,
    ColCipher, ColPassPhrase, ColKeyType, ColSuppress, ColEthernet, ColWmm, ColAccounting, ColDynamicVlan,
    ColEthNoTag, ColPriority,
};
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

constexpr int kDisabled = 0;
constexpr int kNetworksPerRadio = 8;
const char *const kRadioLetter[] = {"a", "g"};

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent) : CPluginPage(QStringLiteral("Multi-SSID"), parent)
{
    AddFields(kFields);
    CNotifyListCtrl *list = SsidList();
    list->InsertColumn(0, tr("No."), 40);
    list->InsertColumn(1, tr("Index"), 60);
    list->InsertColumn(2, tr("State"), 80);
    list->InsertColumn(3, tr("SSID"), 200);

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
    for (const char *holder : {"vlanA", "vlanG", "priorityA", "priorityG", "individualState"}) {
        auto *box = new CNotifyComboBox(this);
        box->setObjectName(QLatin1String(holder));
        box->hide();
    }

    m_ready = Guard([&] {
        m_priorityBinder = AddBinder(kPriority, MVT_SV, 0, QStringLiteral("Priority State"));
        m_priorityBinder->SetMode(CPageBinderBase::Synchronous);
        m_stateBinder = AddBinder(kState, MVT_SV, 0, QStringLiteral("Multi-SSID State"));
        m_vlanBinder = AddBinder(kVlan, MVT_SV, 0, QStringLiteral("VLAN State"));
        m_table = AddBinder(kTable, MVT_UMV, 2, QStringLiteral("Multi-SSID"));
        m_priorityBinder->Bind(0, Field("priorityA"));
        m_priorityBinder->Bind(1, Field("priorityG"));
        m_stateBinder->Bind(0, State(0));
        m_stateBinder->Bind(1, State(1));
        m_vlanBinder->Bind(0, Field("vlanA"));
        m_vlanBinder->Bind(1, Field("vlanG"));
        m_table->SetListCtrl(table, true);
        m_table->Bind(ColState, Field("individualState"));
        m_table->Bind(ColSsid, Field("ssid"));
    });
    if (!m_ready) {
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        return;
    }
    connect(BandSelector(), &CNotifyComboBox::SelectionChanged, this, [this] { UpdateFromState(); });
    connect(FieldAs<CNotifyComboBox>("network"), &CNotifyComboBox::SelectionChanged, this,
            [this] { ShowSelectedSsid(); });
    connect(networks, &CNotifyListCtrl::Clicked, this, &CMultiSsidPage::OnClickSsidList);
    connect(MultiSsidBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnableMultiSsid);
    connect(VlanBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnableVlan);
    connect(PriorityBox(), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnablePriority);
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

CNotifyComboBox *CMultiSsidPage::BandBox(const char *first, const char *second) const
{
    return findChild<CNotifyComboBox *>(QLatin1String(BandSelector()->currentIndex() == 1 ? second : first));
}

void CMultiSsidPage::OnLoaded(const SnmpResult &result)
{
    // The priority objects are left out by older firmware: without them the
    // page works as before priorities.
    m_priority = m_priorityBinder && m_priorityBinder->VarList().GetCount() > 0
                 && !findChild<CNotifyComboBox *>(QStringLiteral("priorityA"))->currentText().isEmpty();
    if (result.code == 0)
        UpdateFromState();
}

void CMultiSsidPage::UpdateFromState()
{
    const int band = BandSelector()->currentIndex() == 1 ? 1 : 0;
    CNotifyComboBox *state = State(band);
    MultiSsidBox()->setChecked(state->currentIndex() != kDisabled);
    const bool on = MultiSsidBox()->isChecked();
    CNotifyComboBox *priority = BandBox("priorityA", "priorityG");
    PriorityBox()->setEnabled(on);
    PriorityBox()->setChecked(on && priority->currentIndex() == 1);
    ShowSelectedSsid();
    if (on)
        FillSsidList();
    else
        NetworkList()->DeleteAllItems();
    const bool vlan = BandBox("vlanA", "vlanG")->currentIndex() == 1;
    VlanBox()->setChecked(vlan);
    // Multi-SSID cannot be switched off while VLAN is on.
    if (vlan)
        MultiSsidBox()->setChecked(true);
    MultiSsidBox()->setEnabled(!vlan);
}

void CMultiSsidPage::FillSsidList()
{
    CNotifyListCtrl *networks = NetworkList();
    networks->DeleteAllItems();
    const int band = BandSelector()->currentIndex() == 1 ? 1 : 0;
    if (State(band)->currentIndex() != 1)
        return;
    const CNotifyListCtrl *table = TableList();
    const QString radio = QString::number(band + 1);
    const QString enabled = QStringLiteral("Enable");
    for (int row = 0; row < table->RowCount(); ++row) {
        if (table->ItemText(row, ColRadio) != radio || table->ItemText(row, ColState) != enabled)
            continue;
        // Each network is named by its own index: a row the walk did not
        // deliver leaves the later names as they are.
        const int index = table->ItemText(row, ColIndex).toInt();
        QString label;
        if ((index - 1) % kNetworksPerRadio == 0) {
            label = tr("Primary");
            m_primaryWmm[band] = table->ItemText(row, ColWmm) == enabled ? 1 : 0;
        } else {
            label = QStringLiteral("Multi-SSID%1").arg(index - 1);
        }
        QString encryption = table->ItemText(row, ColAuthentication);
        static const std::pair<const char *, const char *> kOpen[] = {
            {"Open System", "Open"}, {"Shared Key", "Shared"}, {"Open System / Shared Key", "Both"}};
        for (const auto &[authentication, shown] : kOpen) {
            if (encryption == QLatin1String(authentication)) {
                encryption = table->ItemText(row, ColEncryption).contains(QLatin1String("Enable"))
                                 ? QLatin1String(shown)
                                 : QStringLiteral("OFF");
                break;
            }
        }
        QString vlanId = QStringLiteral("OFF");
        if (VlanBox()->isChecked())
            vlanId = table->ItemText(row, ColDynamicVlan) == QLatin1String("Dynamic") ? QStringLiteral("Dynamic")
                                                                                      : table->ItemText(row, ColVlanId);
        networks->AppendRow({label, table->ItemText(row, ColSsid), band == 0 ? QStringLiteral("11a") : QStringLiteral("11g"),
                             encryption, vlanId});
    }
}

int CMultiSsidPage::CurrentNetwork() const
{
    return FieldAs<QComboBox>("network")->currentIndex();
}

void CMultiSsidPage::ShowSelectedSsid()
{
    // The table row of the chosen radio and network, by its keys: a row the
    // walk left out shifts no other network onto the choice.
    const QString radio = QString::number(BandSelector()->currentIndex() == 1 ? 2 : 1);
    const QString index = QString::number(CurrentNetwork() + 1);
    CNotifyListCtrl *table = TableList();
    for (int row = 0; row < table->RowCount(); ++row) {
        if (table->ItemText(row, ColRadio) == radio && table->ItemText(row, ColIndex) == index) {
            table->SelectItem(row);
            return;
        }
    }
}

void CMultiSsidPage::OnClickSsidList()
{
    const CNotifyListCtrl *networks = NetworkList();
    const int row = networks->SelectedRow();
    if (row < 0)
        return;
    const QString label = networks->ItemText(row, 0);
    const int network = label.startsWith(QLatin1String("Multi-SSID")) ? label.mid(10).toInt() : 0;
    const int band = networks->ItemText(row, 2) == QLatin1String("11g") ? 1 : 0;
    BandSelector()->setCurrentIndex(band);
    FieldAs<QComboBox>("network")->setCurrentIndex(network);
    ShowSelectedSsid();
}

void CMultiSsidPage::OnEnableMultiSsid()
{
    const bool on = MultiSsidBox()->isChecked();
    PriorityBox()->setEnabled(on);
    if (!on)
        PriorityBox()->setChecked(false);
    State(BandSelector()->currentIndex() == 1 ? 1 : 0)->setCurrentIndex(on ? 1 : 0);
    if (!on)
        BandBox("priorityA", "priorityG")->setCurrentIndex(0);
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
    const int band = BandSelector()->currentIndex() == 1 ? 1 : 0;
    const bool on = PriorityBox()->isChecked();
    if (on && m_primaryWmm[band] == 0)
        ModalSeam::Information(this, tr("If you enable Priority, WMM will be enabled."));
    BandBox("priorityA", "priorityG")->setCurrentIndex(on ? 1 : 0);
}

QString CMultiSsidPage::SsidInUse(int radio, const QString &ssid) const
{
    if (State(radio)->currentIndex() == kDisabled)
        return QString();
    const CNotifyListCtrl *list = SsidList();
    const QString index = QLatin1String(kRadioLetter[radio]) + QLatin1Char(':');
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
