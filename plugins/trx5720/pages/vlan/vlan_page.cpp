/*
 * Runs the VLAN settings: a switch, a mode the device reports, and four tabs, each read anew when
 * it is chosen. Switch, mode and PVIDs are read and written synchronously and fail by exception;
 * the VLAN walk, the port list and the row write answer by signal. The hidden rows of the list tab
 * are shared: the walk fills them, the edit tab picks a free one, and Add checks against them and
 * writes from them. So the VLAN list has to be read before a VLAN can be added.
 */
#include "plugins/trx5720/pages/vlan/vlan_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/nv_exception.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/apply_step.h"
#include "plugins/trx5720/pages/vlan/vlan_tabs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Adjacent literals join, so TRX_VLAN_PVID(2, ...) gives the prefix followed by "2.2.1.2.1":
// column 2, fixed row 1. TRX_VLAN_PORT ends at the column, as its row comes from the walk or from
// SetSuffix().
#define TRX_VLAN "1.3.6.1.4.1.38517.10.37.36.3.5."
#define TRX_VLAN_PVID(column, name) {TRX_VLAN "2.2.1." #column ".1", name, SyntaxInteger, AccessReadWrite}
#define TRX_VLAN_PORT(column, name) {TRX_VLAN "1.3.1." #column, name, SyntaxInteger, AccessReadWrite}

namespace Trx5720 {

namespace {

const SnmpVarEntry kVlanState[] = {
    {TRX_VLAN "1.1.0", "dot11VlanStatus", SyntaxInteger, AccessReadWrite, &TrxMaps::dot11VlanStatusOptions},
    {TRX_VLAN "1.2.0", "dot11VlanMode", SyntaxInteger, AccessReadOnly},
    {},
};
enum VlanStateEntry { VlanStateStatus, VlanStateMode };

const SnmpVarEntry kVlanAutoAssign[] = {
    {TRX_VLAN "2.1.0", "dot11PvidAutoAssignStatus", SyntaxInteger, AccessReadWrite,
     &TrxMaps::dot11PvidAutoAssignStatusOptions},
    {},
};

// One PVID per port, in port order.
const SnmpVarEntry kVlanPvids[] = {
    TRX_VLAN_PVID(2, "dot11PvidSettingMgmt"),     TRX_VLAN_PVID(3, "dot11PvidSettingLan"),
    TRX_VLAN_PVID(4, "dot11PvidSettingPrimary"),  TRX_VLAN_PVID(5, "dot11PvidSettingMssid1"),
    TRX_VLAN_PVID(6, "dot11PvidSettingMssid2"),   TRX_VLAN_PVID(7, "dot11PvidSettingMssid3"),
    TRX_VLAN_PVID(8, "dot11PvidSettingMssid4"),   TRX_VLAN_PVID(9, "dot11PvidSettingMssid5"),
    TRX_VLAN_PVID(10, "dot11PvidSettingMssid6"),  TRX_VLAN_PVID(11, "dot11PvidSettingMssid7"),
    TRX_VLAN_PVID(12, "dot11PvidSettingWds1"),    TRX_VLAN_PVID(13, "dot11PvidSettingWds2"),
    TRX_VLAN_PVID(14, "dot11PvidSettingWds3"),    TRX_VLAN_PVID(15, "dot11PvidSettingWds4"),
    TRX_VLAN_PVID(16, "dot11PvidSettingWds5"),    TRX_VLAN_PVID(17, "dot11PvidSettingWds6"),
    TRX_VLAN_PVID(18, "dot11PvidSettingWds7"),    TRX_VLAN_PVID(19, "dot11PvidSettingWds8"),
    {},
};

// The VLAN table's columns after the row's number: VID, name, then one
// membership per port in port order (0 none, 1 tag, 2 untag).
#define TRX_VLAN_ROW_COLUMNS                                                                                     \
    {TRX_VLAN "1.3.1.2", "dot11GroupVlanListVid", SyntaxInteger, AccessReadWrite},                               \
        {TRX_VLAN "1.3.1.3", "dot11GroupVlanListName", SyntaxDisplayString, AccessReadWrite},                    \
        TRX_VLAN_PORT(4, "dot11GroupVlanListMgmt"), TRX_VLAN_PORT(5, "dot11GroupVlanListLan"),                   \
        TRX_VLAN_PORT(6, "dot11GroupVlanListPrimary"), TRX_VLAN_PORT(7, "dot11GroupVlanListMssid1"),             \
        TRX_VLAN_PORT(8, "dot11GroupVlanListMssid2"), TRX_VLAN_PORT(9, "dot11GroupVlanListMssid3"),              \
        TRX_VLAN_PORT(10, "dot11GroupVlanListMssid4"), TRX_VLAN_PORT(11, "dot11GroupVlanListMssid5"),            \
        TRX_VLAN_PORT(12, "dot11GroupVlanListMssid6"), TRX_VLAN_PORT(13, "dot11GroupVlanListMssid7"),            \
        TRX_VLAN_PORT(14, "dot11GroupVlanListWds1"), TRX_VLAN_PORT(15, "dot11GroupVlanListWds2"),                \
        TRX_VLAN_PORT(16, "dot11GroupVlanListWds3"), TRX_VLAN_PORT(17, "dot11GroupVlanListWds4"),                \
        TRX_VLAN_PORT(18, "dot11GroupVlanListWds5"), TRX_VLAN_PORT(19, "dot11GroupVlanListWds6"),                \
        TRX_VLAN_PORT(20, "dot11GroupVlanListWds7"), TRX_VLAN_PORT(21, "dot11GroupVlanListWds8")

// Every row of the device's table, free ones too: where Add writes.
const SnmpVarEntry kVlanTable[] = {
    {TRX_VLAN "1.3.1.1", "dot11GroupVlanListIndex", SyntaxInteger, AccessNotAccessible},
    TRX_VLAN_ROW_COLUMNS,
    {},
};

// One row as Add writes it (the row's number follows).
const SnmpVarEntry kVlanRowWrite[] = {
    TRX_VLAN_ROW_COLUMNS,
    {},
};
// Entry positions in kVlanRowWrite, which has no index column: VID 0, name 1, then the ports, so
// port 3 is entry 5.
enum VlanRowWriteEntry { VlanWriteVid, VlanWriteName, VlanWriteFirstPort };

// The number written, not a label: 1 makes the device build its list.
const SnmpVarEntry kVlanPortTrigger[] = {
    {TRX_VLAN "3.1.0", "dot11PortListRefresh", SyntaxInteger, AccessReadWrite},
    {},
};

const SnmpVarEntry kVlanPortList[] = {
    {TRX_VLAN "3.2.1.1", "dot11PortListIndex", SyntaxInteger, AccessNotAccessible},
    {TRX_VLAN "3.2.1.2", "dot11PortListTagVid", SyntaxDisplayString, AccessReadOnly},
    {TRX_VLAN "3.2.1.3", "dot11PortListUntagVid", SyntaxDisplayString, AccessReadOnly},
    {TRX_VLAN "3.2.1.4", "dot11PortListName", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Hundredths of a second.
constexpr int kVlanStateTimeout = 1000;
constexpr int kVlanTableTimeout = 2000;
constexpr int kVlanPvidTimeout = 1000;
constexpr int kVlanAutoAssignTimeout = 2000;
// 802.1Q reserves 0 and 4095; in the device's table a VID of 0 also marks a free row.
constexpr int kVlanMinVid = 1;
constexpr int kVlanMaxVid = 4094;
constexpr char kVlanStaticMode[] = "Static";
constexpr char kVlanDynamicMode[] = "Dynamic";
constexpr char kVlanTriggerValue[] = "1";

} // namespace

CVlanPage::CVlanPage(const QString &title, QWidget *parent) : CTrxPage(title, parent)
{
    // The controls come first: the binders below are tied to the switch, the edits and the hidden
    // lists that this creates.
    BuildPage();
    m_state = OwnBinder(kVlanState, MVT_SV, 0, kVlanStateTimeout);
    m_autoAssign = OwnBinder(kVlanAutoAssign, MVT_SV, 0, kVlanAutoAssignTimeout);
    m_pvids = OwnBinder(kVlanPvids, MVT_SV, 0, kVlanPvidTimeout);
    // These three wait for the answer, so ReloadCurrentTab and ApplyVlanSettings can use a result
    // on the next line and catch a failure as CNVException. The binders made after them report
    // through the signals connected below.
    for (CPageBinder *binder : {m_state, m_autoAssign, m_pvids})
        binder->SetMode(CPageBinderBase::Synchronous);
    m_trigger = OwnBinder(kVlanPortTrigger, MVT_SV, 0, kVlanTableTimeout);
    m_rowWrite = OwnBinder(kVlanRowWrite, MVT_SV, 0, kVlanTableTimeout);
    m_table = ListBinder(kVlanTable, m_listTab->Rows());
    m_ports = ListBinder(kVlanPortList, m_portTab->Rows());
    Guard([this] {
        m_state->Bind(VlanStateStatus, m_status);
        m_autoAssign->Bind(0, m_pvidTab->AutoBox());
        for (int port = 0; port < kVlanPorts; ++port)
            m_pvids->Bind(port, m_pvidTab->Pvid(port));
    });
    connect(m_table, &CPageBinderBase::Loaded, this, &CVlanPage::OnTableLoaded);
    connect(m_trigger, &CPageBinderBase::Applied, this, &CVlanPage::OnTriggerSet);
    connect(m_ports, &CPageBinderBase::Loaded, this, &CVlanPage::OnPortsLoaded);
    connect(m_rowWrite, &CPageBinderBase::Applied, this, &CVlanPage::OnRowWritten);
    UpdateEnabling();
}

CVlanPage::~CVlanPage() = default;

void CVlanPage::BuildPage()
{
    auto *state = new QWidget(this);
    auto *stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    m_status = new QCheckBox(tr("Enable"), state);
    m_status->setObjectName(QStringLiteral("vlanStatus"));
    m_mode = new QLabel(QLatin1String(kVlanStaticMode), state);
    m_mode->setObjectName(QStringLiteral("vlanMode"));
    stateRow->addWidget(new QLabel(tr("VLAN Status"), state));
    stateRow->addWidget(m_status);
    stateRow->addSpacing(40);
    stateRow->addWidget(new QLabel(tr("VLAN Mode  : "), state));
    stateRow->addWidget(m_mode);
    stateRow->addStretch();
    Form()->addRow(state);
    // A change of the switch shows what it allows; only an apply writes it.
    connect(m_status, &QCheckBox::clicked, this, &CVlanPage::UpdateEnabling);

    auto *settings = new QGroupBox(tr("VLAN Settings"), this);
    auto *settingsLayout = new QVBoxLayout(settings);
    m_tabs = new QTabWidget(settings);
    m_tabs->setObjectName(QStringLiteral("vlanTabs"));
    m_listTab = new CVlanListTab(m_tabs);
    m_portTab = new CVlanPortTab(m_tabs);
    m_editTab = new CVlanEditTab(m_tabs);
    m_pvidTab = new CPvidTab(m_tabs);
    // The order has to match the Tab enum, since currentIndex() is compared with its values.
    m_tabs->addTab(m_listTab, tr("VLAN List"));
    m_tabs->addTab(m_portTab, tr("Port List"));
    m_tabs->addTab(m_editTab, tr("Add/Edit VLAN"));
    m_tabs->addTab(m_pvidTab, tr("PVID Setting"));
    settingsLayout->addWidget(m_tabs);
    Form()->addRow(settings);
    GrowRow(settings);
    // Connected after the tabs are added: the first addTab() changes the current tab, and a reload
    // then would use binders that do not exist yet.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ReloadTab(); });
    connect(m_pvidTab, &CPvidTab::AutoModeChanged, this, &CVlanPage::UpdateEnabling);
    connect(m_editTab->AddButton(), &QPushButton::clicked, this, &CVlanPage::OnAdd);
    // Apply sends the switch and copies the editor into the hidden row, without writing that row
    // to the device; Add does that.
    connect(m_editTab->ApplyButton(), &QPushButton::clicked, this, [this] {
        if (!IsBusy())
            ApplyVlanSettings(EditTab, false);
    });
    connect(m_pvidTab->ApplyButton(), &QPushButton::clicked, this, &CVlanPage::OnPvidApply);
}

// Makes a binder that walks a whole table into a hidden list. It is not entered among the base's
// own binders, so its busy state is reported here and counted in OwnRequestsBusy, and AimAt finds
// no time-out for it.
CListBinder *CVlanPage::ListBinder(const SnmpVarEntry *table, CNotifyListCtrl *rows)
{
    auto *binder = new CListBinder(this);
    binder->SetTable(table, MVT_UMV, 1);
    // Every row is kept, free ones too: the free row is where Add writes.
    binder->SetKeyEntry(-1);
    Guard([&] { binder->SetListCtrl(rows, true); });
    connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    return binder;
}

bool CVlanPage::OwnRequestsBusy() const
{
    return CTrxPage::OwnRequestsBusy() || m_table->IsBusy() || m_ports->IsBusy();
}

bool CVlanPage::VlanStatus() const
{
    return m_status->isChecked();
}

// Reads only the switch and the mode, not the table of VLANs, and works out the enabling again
// even when that read failed.
void CVlanPage::LoadVlanTable()
{
    if (m_state->IsBusy())
        return;
    try {
        LoadState();
    } catch (const CNVException &) {
        // The wireless page's refresh goes on with the switch as it was.
    }
    UpdateEnabling();
}

void CVlanPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    ReloadTab();
}

void CVlanPage::LoadState()
{
    AimAt(m_state);
    m_state->Load();
    ShowMode();
}

void CVlanPage::ShowMode()
{
    const QString mode = m_state->VarList().GetAt(VlanStateMode)->value;
    // The entry has no table of labels, so the mode can come as the number "1"; the word is
    // accepted as well. Any other text, an empty one too, shows as "Static".
    const bool dynamic = mode == QLatin1String("1") || mode == QLatin1String(kVlanDynamicMode);
    m_mode->setText(QLatin1String(dynamic ? kVlanDynamicMode : kVlanStaticMode));
}

// Whether VLANs can be edited by hand: the switch as ticked now, applied or not, and the mode
// label. The label doubles as the state, so its text must stay exactly one of the two constants.
bool CVlanPage::Live() const
{
    return m_status->isChecked() && m_mode->text() == QLatin1String(kVlanStaticMode);
}

void CVlanPage::UpdateEnabling()
{
    m_editTab->UpdateEnabling(Live());
    m_pvidTab->UpdateEnabling(Live());
}

// Starts the read of the tab on show. The tabs are disabled so that no other can be chosen while
// replies are due, and each way out has to enable them: here on an exception, in ReloadCurrentTab
// when nothing more is awaited, otherwise in the handler of the last reply.
void CVlanPage::ReloadTab()
{
    SendText(tr("Refresh..."));
    m_tabs->setEnabled(false);
    const int tab = m_tabs->currentIndex();
    try {
        ReloadCurrentTab(tab);
    } catch (const CNVException &e) {
        // The tabs stay usable: the user may choose one again to retry.
        m_tabs->setEnabled(true);
        ShowFailureOr(e.GetErrorText());
    }
    UpdateEnabling();
}

void CVlanPage::ReloadCurrentTab(int tab)
{
    LoadState();
    switch (tab) {
    case PortTab:
        // The PVIDs are read first because OnPortsLoaded hands them to the port list. From the
        // trigger on, the work goes by signal: OnTriggerSet starts the walk and OnPortsLoaded
        // fills the list.
        AimAt(m_pvids);
        m_pvids->Load();
        m_portTab->List()->DeleteAllItems();
        // A read under way ends with the tabs enabled.
        if (m_trigger->IsBusy() || m_ports->IsBusy())
            return;
        AimAt(m_trigger);
        m_trigger->VarList().GetAt(0)->value = QLatin1String(kVlanTriggerValue);
        m_trigger->Apply(false, false);
        return;
    case EditTab:
        // Only the state is read for this tab: the editor works on the rows of the last list walk.
        OpenEditTab();
        m_tabs->setEnabled(true);
        ShowFailureOr(tr("OK"));
        return;
    case PvidTab:
        AimAt(m_autoAssign);
        m_autoAssign->Load();
        AimAt(m_pvids);
        m_pvids->Load();
        m_pvidTab->ShowAutoMode();
        m_tabs->setEnabled(true);
        ShowFailureOr(tr("OK"));
        return;
    default:
        m_listTab->List()->DeleteAllItems();
        if (m_table->IsBusy())
            return;
        AimAt(m_table);
        m_table->SetRowNumber(1);
        m_table->Load();
        return;
    }
}

void CVlanPage::ShowFailureOr(const QString &text)
{
    // A stored failure is shown once in place of the given text. It has to outlast the reload that
    // follows a refused write, whose own "OK" would hide it.
    SendText(m_failure.isEmpty() ? text : m_failure);
    m_failure.clear();
}

// Leads to one reload either way: setCurrentIndex() signals only a real change, so a list tab
// already on show is reloaded directly.
void CVlanPage::ShowListTab()
{
    if (m_tabs->currentIndex() != ListTab)
        m_tabs->setCurrentIndex(ListTab);   // its change reloads the tab
    else
        ReloadTab();
}

QStringList CVlanPage::Pvids() const
{
    QStringList pvids;
    for (int port = 0; port < m_pvids->VarList().GetCount(); ++port)
        pvids << m_pvids->VarList().GetAt(port)->value;
    return pvids;
}

void CVlanPage::OnTableLoaded(const SnmpResult &result)
{
    m_tabs->setEnabled(true);
    m_listTab->FillList();
    ShowFailureOr(result.message);
}

void CVlanPage::OnTriggerSet(const SnmpResult &result)
{
    // True once the walk is on its way, and then OnPortsLoaded enables the tabs. If the trigger
    // was refused or the walk could not start, no further signal comes and it is done here.
    bool reading = false;
    if (result.code == 0) {
        reading = Guard([this] {
            AimAt(m_ports);
            m_ports->SetRowNumber(1);
            m_ports->Load();
        });
    }
    if (!reading)
        m_tabs->setEnabled(true);
    SendText(result.message);
}

void CVlanPage::OnPortsLoaded(const SnmpResult &result)
{
    SendText(result.message);
    m_portTab->FillList(Pvids());
    m_tabs->setEnabled(true);
}

void CVlanPage::OpenEditTab()
{
    // The editor always prepares a new VLAN, for the first free row; with
    // none, Add refuses rather than overwrite a row in use.
    CNotifyListCtrl *rows = m_listTab->Rows();
    // With VIDs 1, 10, 0, 0 the loop stops at row 2. The reset to -1 matters, as a row found
    // earlier may be taken by now.
    m_editRow = -1;
    for (int row = 0; row < rows->RowCount() && m_editRow < 0; ++row) {
        if (VlanParseNumber(rows->ItemValue(row, VlanRowVid)) == 0)
            m_editRow = row;
    }
    if (m_editRow >= 0)
        rows->SelectItem(m_editRow);
    m_editTab->Clear();
}

// Puts the editor's values into the hidden row, because WriteSelectedRow reads from there and not
// from the controls. Each port's choice becomes its membership number.
void CVlanPage::StoreEditIntoRow()
{
    if (m_editRow < 0)
        return;
    CNotifyListCtrl *rows = m_listTab->Rows();
    rows->SetItemText(m_editRow, VlanRowVid, m_editTab->Vid()->text());
    rows->SetItemText(m_editRow, VlanRowName, m_editTab->Name()->text());
    for (int port = 0; port < kVlanPorts; ++port) {
        rows->SetItemText(m_editRow, VlanRowFirstPort + port,
                          QString::number(VlanMembershipFromChoice(m_editTab->Choice(port))));
    }
}

// Writes the settings in a fixed order within the apply step: the switch, then either the PVID
// tab's values or the new row. The synchronous writes throw when refused, so nothing after a
// refused one is sent. The step must be ended on every path: by EndOwnWrite for the PVIDs, by
// EndApplyStep for the editor and in the catch, and in OnRowWritten when a row was sent.
void CVlanPage::ApplyVlanSettings(Tab tab, bool writeTable)
{
    SendText(tr("Set Settings..."));
    if (ApplyStep())
        ApplyStep()->Begin(this);
    try {
        // The switch first; the mode is the device's to say.
        AimAt(m_state);
        m_state->Apply(false, true);
        if (tab == PvidTab) {
            AimAt(m_autoAssign);
            m_autoAssign->Apply(false, true);
            // Assigned automatically, the device keeps its own PVIDs.
            if (!m_pvidTab->AutoBox()->isChecked()) {
                AimAt(m_pvids);
                m_pvids->Apply(false, true);
            }
            // Told once the device has taken them.
            EndOwnWrite(SnmpResult(), [this](const SnmpResult &answer) {
                if (answer.code == 0)
                    SendText(tr("Set Settings OK"));
                ShowListTab();
            });
            return;
        }
        StoreEditIntoRow();
        if (writeTable)
            WriteSelectedRow();
        else
            EndApplyStep(true);
    } catch (const CNVException &e) {
        // False keeps the device's apply from being sent, yet still closes the step begun above.
        EndApplyStep(false);
        // The device's values again, then the refusal on the pane.
        m_failure = e.GetErrorText();
        ReloadTab();
    }
}

// Sends the row chosen by OpenEditTab. m_editRow must not be negative; OnAdd, the one caller that
// asks for a row write, makes sure of it through CheckNewVlan.
void CVlanPage::WriteSelectedRow()
{
    CNotifyListCtrl *rows = m_listTab->Rows();
    AimAt(m_rowWrite);
    CSnmpVarList &vars = m_rowWrite->VarList();
    // The suffix completes the column OIDs with the row's index as it was walked, which need not
    // equal the position in the list.
    vars.SetSuffix(rows->ItemValue(m_editRow, VlanRowIndex));
    // The number, whatever zeros were typed before it.
    vars.GetAt(VlanWriteVid)->value = QString::number(VlanParseNumber(rows->ItemValue(m_editRow, VlanRowVid)));
    vars.GetAt(VlanWriteName)->value = rows->ItemValue(m_editRow, VlanRowName);
    for (int port = 0; port < kVlanPorts; ++port)
        vars.GetAt(VlanWriteFirstPort + port)->value = rows->ItemValue(m_editRow, VlanRowFirstPort + port);
    m_rowWrite->Apply(false, false);
}

void CVlanPage::OnRowWritten(const SnmpResult &result)
{
    // An added VLAN takes effect without the device's apply.
    EndApplyStep(false);
    // Stored rather than shown, as the reload would replace it; a success text is sent below,
    // after the reload has put up its own "Refresh...".
    if (result.code != 0)
        m_failure = result.message;
    ShowListTab();
    if (result.code == 0)
        SendText(result.message);
}

// Turns a yes or no into a result code, 0 for written, and passes no callback, so nothing here
// waits for the device's answer.
void CVlanPage::EndApplyStep(bool written)
{
    SnmpResult outcome;
    outcome.code = written ? 0 : -1;
    EndOwnWrite(outcome);
}

// A pass promises a VID from 1 to 4094, a name that fits and a free row, which WriteSelectedRow
// relies on. The first failing test decides the message.
PageCheck CVlanPage::CheckNewVlan() const
{
    QLineEdit *vidEdit = m_editTab->Vid();
    const int vid = VlanParseNumber(vidEdit->text());
    if (vid < kVlanMinVid || vid > kVlanMaxVid)
        return {QStringLiteral("The VID value range is 1 - 4094"), vidEdit, true};
    // Only a VID the user could type is compared: by number, so "010" is
    // the VLAN 10 the device holds.
    if (Live()) {
        const CNotifyListCtrl *rows = m_listTab->Rows();
        for (int row = 0; row < rows->RowCount(); ++row) {
            // Free rows hold 0 and cannot match, as vid is at least 1 here.
            if (VlanParseNumber(rows->ItemValue(row, VlanRowVid)) == vid)
                return {QStringLiteral("There is an existent entry with the same VID, please change the VID."),
                        vidEdit, true};
        }
    }
    QLineEdit *name = m_editTab->Name();
    if (name->text().isEmpty())
        return {QStringLiteral("The VLAN name field can not be blank"), name};
    // The device counts the name's octets: 32 times "é" is 64 of them.
    if (CPageBinder::DeviceOctets(name).size() > name->maxLength())
        return {tr("The VLAN name can not be longer than %1 bytes.").arg(name->maxLength()), name, true};
    if (m_editRow < 0)
        return {tr("The VLAN list is full: no VLAN can be added until one is removed on the device."), vidEdit};
    return PageCheck::Pass();
}

PageCheck CVlanPage::CheckPvids() const
{
    // Assigned automatically, the PVIDs are not sent.
    if (m_pvidTab->AutoBox()->isChecked())
        return PageCheck::Pass();
    for (int port = 0; port < kVlanPorts; ++port) {
        QLineEdit *edit = m_pvidTab->Pvid(port);
        const int pvid = VlanParseNumber(edit->text());
        if (pvid < kVlanMinVid || pvid > kVlanMaxVid)
            return {tr("The PVID of %1 must be between 1 and 4094.").arg(VlanPortName(port)), edit, true};
    }
    return PageCheck::Pass();
}

void CVlanPage::OnPvidApply()
{
    if (IsBusy())
        return;
    // The check comes before the apply step is begun, so a refusal leaves no step to end.
    const PageCheck check = CheckPvids();
    if (!check.Passed()) {
        Refuse(check);
        return;
    }
    ApplyVlanSettings(PvidTab, false);
}

void CVlanPage::OnAdd()
{
    if (IsBusy())
        return;
    const PageCheck check = CheckNewVlan();
    if (!check.Passed()) {
        Refuse(check);
        return;
    }
    // True asks for the row write as well, so the step stays open until OnRowWritten.
    ApplyVlanSettings(EditTab, true);
}

} // namespace Trx5720
