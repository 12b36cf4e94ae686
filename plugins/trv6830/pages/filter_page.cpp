#include "plugins/trv6830/pages/filter_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/nv_exception.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/page_rules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

namespace Trv6830 {

namespace {

constexpr char kFreeRow[] = "000000000000";
// "Disable" in the access-control selector: no address is taken.
constexpr int kAccessDisabled = 2;

const SnmpVarEntry *AccessTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.2.1.2.1", "dot11MacAccessControl", SyntaxInteger,
                                  AccessReadWrite, &Trv6830Lists::Filter::Dot11MacAccessControl}}),
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.2.1.2.2", "dot11MacAccessControl", SyntaxInteger,
                                  AccessReadWrite, &Trv6830Lists::Filter::Dot11MacAccessControl}}),
    };
    return tables[radio];
}

// A radio's rows: the walk from the radio's instance returns its rows only.
const SnmpVarEntry *ListTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({
            {"2.1.3.3.2.3.3.1.2.1", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
        }),
        Trv6830Mib::RootedTable({
            {"2.1.3.3.2.3.3.1.2.2", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
        }),
    };
    return tables[radio];
}

// The address column of a radio's rows; the row's index goes after it.
const SnmpVarEntry *RowTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress",
                                  SyntaxMacAddress, AccessReadWrite}}),
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress",
                                  SyntaxMacAddress, AccessReadWrite}}),
    };
    return tables[radio];
}

WlanPartitionModel PartitionModel()
{
    using Trv6830Lists::Filter::Dot11EthernetToWlanAccess;
    using Trv6830Lists::Filter::Dot11InternalStationConnection;
    using Trv6830Lists::Filter::Dot11InternalStationConnectionBetweenIf;
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.2.3.1.1.2.1", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnection},
        {"2.1.3.3.2.3.1.1.3.1", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Dot11EthernetToWlanAccess},
        {"2.1.3.3.2.3.1.1.4.1", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnectionBetweenIf},
        {"2.1.3.3.2.3.1.1.2.2", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnection},
        {"2.1.3.3.2.3.1.1.3.2", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Dot11EthernetToWlanAccess},
        {"2.1.3.3.2.3.1.1.4.2", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnectionBetweenIf},
    });
    WlanPartitionModel model;
    model.table = table;
    model.bands = {QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")};
    model.warningText = QT_TRANSLATE_NOOP("CWlanPartitionPage",
                                          "AP will block all multicast/broadcast packets from Ethernet to Wireless, except DHCP's");
    model.warningAsks = true;
    return model;
}

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CFilterPage", "Wireless Band"), "band", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CFilterPage", "Access Control"), "accessControl", FieldKind::Combo, -1,
     &Trv6830Lists::Filter::Dot11MacAccessControl},
};

} // namespace

CFilterPage::CFilterPage(QWidget *parent) : CPluginPage(QStringLiteral("Filter"), parent)
{
    auto *kinds = new QHBoxLayout;
    auto *macKind = new QRadioButton(tr("Wireless MAC ACL"), this);
    macKind->setObjectName(QStringLiteral("filterWirelessMac"));
    macKind->setChecked(true);
    m_partitionKind = new QRadioButton(tr("WLAN Partition"), this);
    m_partitionKind->setObjectName(QStringLiteral("filterPartition"));
    kinds->addWidget(macKind);
    kinds->addWidget(m_partitionKind);
    kinds->addStretch();
    Form()->addRow(kinds);
    for (QRadioButton *kind : {macKind, m_partitionKind})
        connect(kind, &QRadioButton::clicked, this, &CFilterPage::OnSelectFilterKind);

    auto *box = new QGroupBox(tr("Wireless MAC ACL"), this);
    m_macGroup = box;
    Form()->addRow(box);
    m_partition = new CWlanPartitionPage(PartitionModel(), this);
    Form()->addRow(m_partition);
    Form()->setRowVisible(m_partition, false);
    connect(m_partition, &CSettingsPage::BusyChanged, this, [this] { NoteBusyChange(); });
    auto *form = new QFormLayout(box);
    AddFields(kFields, nullptr, form, box);
    auto *band = FieldAs<CNotifyComboBox>("band");
    band->addItems({tr("IEEE802.11a"), tr("IEEE802.11g")});
    band->setCurrentIndex(0);

    auto *addresses = new QGroupBox(tr("MAC Address"), box);
    form->addRow(addresses);
    auto *addressForm = new QFormLayout(addresses);
    auto *mac = new CHexEdit(addresses);
    mac->setObjectName(QStringLiteral("macAddress"));
    mac->setMaxLength(12);
    addressForm->addRow(tr("MAC Address"), mac);
    auto *list = new CNotifyListCtrl(addresses);
    list->setObjectName(QStringLiteral("macList"));
    list->InsertColumn(0, tr("ID"), 100);
    list->InsertColumn(1, tr("MAC Address"), 400);
    addressForm->addRow(list);
    auto *buttons = new QHBoxLayout;
    for (const auto &[name, text] : {std::pair{"macDelete", QT_TR_NOOP("Del")}, std::pair{"macApply", QT_TR_NOOP("Apply")}}) {
        auto *button = new QPushButton(tr(text), addresses);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    addressForm->addRow(buttons);

    // Every row of the device's list, free ones included: where an address
    // goes and which row Del frees. Never shown; its columns keep a width so
    // that its rows can be selected.
    auto *rows = new CNotifyListCtrl(this);
    rows->setObjectName(QStringLiteral("macRows"));
    rows->InsertColumn(0, QStringLiteral("index"), 60);
    rows->InsertColumn(1, QStringLiteral("mac"), 60);
    rows->hide();

    Guard([&] {
        for (int radio = 0; radio < 2; ++radio) {
            Radio &r = m_radios[radio];
            r.access = new CPageBinder(this);
            r.access->SetTable(AccessTable(radio), MVT_SV);
            r.access->SetMode(CPageBinderBase::Synchronous);
            r.access->Bind(0, Field("accessControl"));
            r.rows = new CPageBinder(this);
            r.rows->SetTable(ListTable(radio), MVT_UMV, 1);
            r.rows->SetListCtrl(rows, false);
            r.list = new CListBinder(this);
            r.list->SetTable(ListTable(radio), MVT_UMV, 1);
            r.list->SetListCtrl(list, false);
            r.write = new CPageBinder(this);
            r.write->SetTable(RowTable(radio), MVT_SV);
            for (CPageBinder *binder : {static_cast<CPageBinder *>(r.access), r.rows,
                                        static_cast<CPageBinder *>(r.list), r.write})
                connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            connect(r.rows, &CPageBinderBase::Loaded, this, &CFilterPage::OnListLoaded);
            connect(r.write, &CPageBinderBase::Applied, this, &CFilterPage::OnRowWritten);
        }
    });
    connect(band, &CNotifyComboBox::SelectionChanged, this, &CFilterPage::OnBandChanged);
    connect(FieldAs<CNotifyComboBox>("accessControl"), &CNotifyComboBox::SelectionChanged, this,
            &CFilterPage::UpdateMacEdit);
    connect(FieldAs<QPushButton>("macApply"), &QPushButton::clicked, this, &CFilterPage::OnApplyClicked);
    connect(FieldAs<QPushButton>("macDelete"), &QPushButton::clicked, this, &CFilterPage::OnDeleteClicked);
}

CFilterPage::~CFilterPage() = default;

int CFilterPage::Band() const
{
    return FieldAs<CNotifyComboBox>("band")->currentIndex() == 1 ? 1 : 0;
}

bool CFilterPage::OwnRequestsBusy() const
{
    if (m_partition && m_partition->IsBusy())
        return true;
    for (const Radio &r : m_radios) {
        for (const CPageBinderBase *binder : {static_cast<const CPageBinderBase *>(r.access),
                                              static_cast<const CPageBinderBase *>(r.rows),
                                              static_cast<const CPageBinderBase *>(r.list),
                                              static_cast<const CPageBinderBase *>(r.write)}) {
            if (binder && binder->IsBusy())
                return true;
        }
    }
    return false;
}

void CFilterPage::EnableCommands(bool enable)
{
    for (const char *name : {"macApply", "macDelete", "band"})
        Field(name)->setEnabled(enable);
}

void CFilterPage::UpdateMacEdit()
{
    Field("macAddress")->setEnabled(FieldAs<CNotifyComboBox>("accessControl")->currentIndex() != kAccessDisabled);
}

void CFilterPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed.
    if (result.code != 0)
        return;
    if (m_partitionKind->isChecked()) {
        if (auto *frame = qobject_cast<QMainWindow *>(window()))
            m_partition->SetStatusBar(frame->statusBar());
        m_partition->Refresh();
        return;
    }
    RefreshBand();
}

void CFilterPage::OnSelectFilterKind()
{
    const bool partition = m_partitionKind->isChecked();
    Form()->setRowVisible(m_macGroup, !partition);
    Form()->setRowVisible(m_partition, partition);
    Refresh();
}

void CFilterPage::OnBandChanged()
{
    FieldAs<CHexEdit>("macAddress")->clear();
    Refresh();
}

void CFilterPage::LoadList()
{
    Radio &r = m_radios[Band()];
    LoadOwnBinder(r.rows);
    r.list->SetRowNumber(1);
    r.list->SetSkipText(QLatin1String(kFreeRow));
    LoadOwnBinder(r.list);
}

void CFilterPage::RefreshBand()
{
    if (!m_radios[0].access)
        return;
    EnableCommands(false);
    ShowStatus(tr("Refresh..."));
    Radio &r = m_radios[Band()];
    if (LoadOwnBinder(r.access))
        LoadList();
    UpdateMacEdit();
}

void CFilterPage::OnListLoaded(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    EnableCommands(true);
}

void CFilterPage::OnApplyClicked()
{
    if (IsBusy() || !m_radios[0].access)
        return;
    Radio &r = m_radios[Band()];
    AimAtModuleAgent(r.access);
    try {
        r.access->Apply(true, true);
    } catch (const CNVException &) {
        ShowStatus(tr("Set Error!"));
        return;
    }
    auto *edit = FieldAs<CHexEdit>("macAddress");
    if (FieldAs<CNotifyComboBox>("accessControl")->currentIndex() == kAccessDisabled || edit->text().isEmpty()) {
        ShowStatus(tr("Set OK."));
        return;
    }
    QList<Trv6830Rules::MacListRow> rows;
    const CNotifyListCtrl *list = findChild<CNotifyListCtrl *>(QStringLiteral("macRows"));
    for (int row = 0; row < list->RowCount(); ++row)
        rows.append({list->ItemText(row, 0).toInt(), list->ItemText(row, 1)});
    const Trv6830Rules::MacListAdd plan = Trv6830Rules::PlanMacListAdd(rows, edit->text());
    if (plan.Refused()) {
        Refuse({plan.message, edit});
        return;
    }
    WriteRow(plan.row, edit->text());
}

void CFilterPage::OnDeleteClicked()
{
    if (IsBusy() || !m_radios[0].access)
        return;
    const CNotifyListCtrl *shown = FieldAs<CNotifyListCtrl>("macList");
    const int selected = shown->SelectedRow();
    if (selected < 0)
        return;
    const QString mac = shown->ItemText(selected, 1);
    const CNotifyListCtrl *list = findChild<CNotifyListCtrl *>(QStringLiteral("macRows"));
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->ItemText(row, 1) == mac) {
            WriteRow(list->ItemText(row, 0).toInt(), QLatin1String(kFreeRow));
            return;
        }
    }
}

void CFilterPage::WriteRow(int index, const QString &mac)
{
    Radio &r = m_radios[Band()];
    EnableCommands(false);
    const bool started = Guard([&] {
        AimAtModuleAgent(r.write);
        r.write->VarList().SetSuffix(QString::number(index));
        r.write->VarList().GetAt(0)->value = mac;
        r.write->Apply(false, false);
    });
    if (!started)
        EnableCommands(true);
}

void CFilterPage::OnRowWritten(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        EnableCommands(true);
        return;
    }
    ShowStatus(tr("Refresh..."));
    Guard([this] { LoadList(); });
}

} // namespace Trv6830
