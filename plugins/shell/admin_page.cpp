/*
 * Runs the page for administrator access to a device: address limit, login, console, ping and
 * system name. A refresh reads the main binders; OnLoaded then probes the optional objects, and
 * the resulting flags decide the layout, the checks and the writes. Where the VLAN object answers,
 * the limit is a table of address ranges, read once into a hidden list that supplies the row to
 * write and once into the list shown. Add and Del write one range row at once, while Apply checks
 * the other settings, writes them one after another and refreshes.
 */
#include "plugins/shell/admin_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/device_text.h"
#include "common/nv_exception.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// These values are positions: each enum follows the order of the entries in its model table, and
// the range values also serve as column numbers of the hidden row list. Reordering a table means
// reordering its enum.
enum UsersEntry { UserName, UserPassword };
enum ConsoleEntry { Telnet, Ssh, Timeout };
enum VlanEntry { VlanStatus, VlanId };
enum RangeEntry { RangeId, RangeFrom, RangeTo };

using PluginPages::kNoAddress;
constexpr char kRangeMask[] = "255.255.255.0";
constexpr int kNameLimit = AdminPageLimits::kUserName;
constexpr int kPasswordLimit = AdminPageLimits::kPassword;
constexpr int kMaxVid = 4094;
constexpr int kSystemTextLimit = 32;
// The number of values OnLoaded saves for the console; RestoreConsole compares it with the saved
// list before writing anything back.
constexpr int kConsoleEntries = 3;
// managerIpAddressStatus where it holds both limits: bit 0 the VID, bit 1
// the addresses.
constexpr int kLimitVidBit = 1;
constexpr int kLimitIpBit = 2;

// Binders made here are not added with AddBinder, so the page loads and writes them itself.
// Synchronous mode lets a failed load surface as an exception inside the calling method, which
// ReadProbe relies on.
CPageBinder *MakeBinder(QWidget *owner, const SnmpVarEntry *table, int listType, const QString &name)
{
    auto *binder = new CPageBinder(owner);
    binder->SetTable(table, listType, 0, name);
    binder->SetMode(CPageBinderBase::Synchronous);
    return binder;
}

QLineEdit *PasswordEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    // This limit counts characters. One character can take several octets on the device, so
    // CheckApply measures the new password again in octets.
    edit->setMaxLength(kPasswordLimit);
    return edit;
}

quint32 AddressNumber(const QString &text)
{
    return QHostAddress(text).toIPv4Address();
}

} // namespace

CAdminSettingsPage::CAdminSettingsPage(const AdminPageModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("Admin"), parent), m_model(model)
{
    // Users and console are the page's refresh; the optional objects are
    // probed after them and written by the page's own apply.
    auto pageBinder = [this](const SnmpVarEntry *table, const QString &name) {
        CPageBinder *binder = AddBinder(table, MVT_SV, 0, name);
        binder->SetMode(CPageBinderBase::Synchronous);
        return binder;
    };
    m_users = pageBinder(m_model.users, QStringLiteral("Users"));
    m_console = pageBinder(m_model.console, QStringLiteral("Console"));
    m_limit = pageBinder(m_model.limit, QStringLiteral("Limit"));
    m_singles = MakeBinder(this, m_model.singles, MVT_SV, QStringLiteral("Administrator IP"));
    m_ping = MakeBinder(this, m_model.ping, MVT_SV, QStringLiteral("Ping"));
    m_wlan = MakeBinder(this, m_model.wlan, MVT_SV, QStringLiteral("WLAN"));
    m_vlan = MakeBinder(this, m_model.vlan, MVT_SV, QStringLiteral("VLAN"));
    // This binder and the system name's exist only where the model has the table. Later code tests
    // the pointer, so it must stay null otherwise.
    if (m_model.vlanState)
        m_vlanStateBinder = MakeBinder(this, m_model.vlanState, MVT_SV, QStringLiteral("VLAN State"));
    if (m_model.systemName)
        m_systemName = pageBinder(m_model.systemName, QStringLiteral("System Name"));

    m_limitGroup = new QGroupBox(tr("Limit Administrator IP"), this);
    auto *limitForm = new QFormLayout(m_limitGroup);
    m_limitBox = new QCheckBox(m_limitGroup);
    m_limitBox->setObjectName(QStringLiteral("limitAdministratorIp"));
    limitForm->addRow(m_limitBox);
    const char *const kAdminIpNames[2] = {"adminIp1", "adminIp2"};
    // The labels start empty because the same two fields serve both layouts: two single addresses,
    // or the two ends of a range. ShowLayout fills in the text that fits.
    for (int field = 0; field < 2; ++field) {
        m_ip[field] = new CNotifyIPAddressCtrl(m_limitGroup);
        m_ip[field]->setObjectName(QLatin1String(kAdminIpNames[field]));
        limitForm->addRow(new QLabel(m_limitGroup), m_ip[field]);
    }
    auto *rangeList = new CNotifyListCtrl(m_limitGroup);
    m_rangeListCtrl = rangeList;
    rangeList->setObjectName(QStringLiteral("rangeList"));
    rangeList->InsertColumn(0, tr("ID"), 40);
    rangeList->InsertColumn(1, tr("IP From"), 160);
    rangeList->InsertColumn(2, tr("IP To"), 160);
    limitForm->addRow(rangeList);
    auto *rangeButtons = new QWidget(m_limitGroup);
    m_rangeButtons = rangeButtons;
    rangeButtons->setObjectName(QStringLiteral("rangeButtons"));
    auto *buttonRow = new QHBoxLayout(rangeButtons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_rangeAdd = CPluginPage::MakeButton(tr("Add"), rangeButtons);
    m_rangeAdd->setObjectName(QStringLiteral("rangeAdd"));
    m_rangeDel = CPluginPage::MakeButton(tr("Del"), rangeButtons);
    m_rangeDel->setObjectName(QStringLiteral("rangeDel"));
    buttonRow->addWidget(m_rangeAdd);
    buttonRow->addWidget(m_rangeDel);
    buttonRow->addStretch();
    limitForm->addRow(rangeButtons);
    m_wlanBox = new QCheckBox(tr("Administrate AP with WLAN"), m_limitGroup);
    m_wlanBox->setObjectName(QStringLiteral("adminWithWlan"));
    limitForm->addRow(m_wlanBox);
    m_vidBox = new QCheckBox(tr("Limit Administrator VID"), m_limitGroup);
    m_vidBox->setObjectName(QStringLiteral("limitVid"));
    auto *vid = new CNumberEdit(m_limitGroup);
    m_vid = vid;
    vid->setObjectName(QStringLiteral("vid"));
    vid->SetRange(1, kMaxVid, true);
    limitForm->addRow(m_vidBox, vid);
    Form()->addRow(m_limitGroup);

    // Every row of the range table, free ones included: where Add writes and
    // which row Del frees. Never shown.
    auto *rangeRows = new CNotifyListCtrl(this);
    m_rangeRowsCtrl = rangeRows;
    rangeRows->setObjectName(QStringLiteral("rangeRows"));
    // The column order must match RangeId, RangeFrom and RangeTo, since the rows are read back
    // with those values as column numbers.
    rangeRows->InsertColumn(0, QStringLiteral("ID"), 40);
    rangeRows->InsertColumn(1, QStringLiteral("From"), 100);
    rangeRows->InsertColumn(2, QStringLiteral("To"), 100);
    rangeRows->hide();

    auto *loginGroup = new QGroupBox(tr("Login Settings"), this);
    auto *loginForm = new QFormLayout(loginGroup);
    auto *name = new CNameEdit(loginGroup);
    m_userName = name;
    name->setObjectName(QStringLiteral("userName"));
    name->setMaxLength(kNameLimit);
    loginForm->addRow(tr("User Name"), name);
    m_oldPassword = PasswordEdit(loginGroup, "oldPassword");
    m_newPassword = PasswordEdit(loginGroup, "newPassword");
    m_confirmPassword = PasswordEdit(loginGroup, "confirmPassword");
    loginForm->addRow(tr("Old Password"), m_oldPassword);
    loginForm->addRow(tr("New Password"), m_newPassword);
    loginForm->addRow(tr("Confirm New Password"), m_confirmPassword);
    Form()->addRow(loginGroup);

    auto *consoleGroup = new QGroupBox(tr("Console Settings"), this);
    auto *consoleForm = new QFormLayout(consoleGroup);
    auto *radios = new QButtonGroup(this);
    auto *radioRow = new QHBoxLayout;
    m_none = new QRadioButton(tr("None"), consoleGroup);
    m_telnet = new QRadioButton(tr("Telnet "), consoleGroup);
    m_ssh = new QRadioButton(tr("SSH"), consoleGroup);
    for (QRadioButton *radio : {m_none, m_telnet, m_ssh}) {
        radios->addButton(radio);
        radioRow->addWidget(radio);
        // The clicked signal comes from the user's click and not from setChecked, so OnLoaded has
        // to set the state of the time-out list itself after choosing a button.
        connect(radio, &QRadioButton::clicked, this, &CAdminSettingsPage::OnRadioClicked);
    }
    m_none->setObjectName(QStringLiteral("consoleNone"));
    m_telnet->setObjectName(QStringLiteral("consoleTelnet"));
    m_ssh->setObjectName(QStringLiteral("consoleSsh"));
    consoleForm->addRow(tr("Console Protocol"), radioRow);
    auto *timeout = new CNotifyComboBox(consoleGroup);
    m_consoleTimeout = timeout;
    timeout->setObjectName(QStringLiteral("consoleTimeout"));
    consoleForm->addRow(tr("Timeout"), timeout);
    Form()->addRow(consoleGroup);

    m_pingGroup = new QGroupBox(tr("Ping Control Settings"), this);
    auto *pingForm = new QFormLayout(m_pingGroup);
    m_pingBox = new QCheckBox(tr("Enable"), m_pingGroup);
    m_pingBox->setObjectName(QStringLiteral("pingControl"));
    pingForm->addRow(tr("Status"), m_pingBox);
    Form()->addRow(m_pingGroup);

    // A reference to the member array, not a copy: the fields created below are thereby stored in
    // m_systemFields, where CheckApply finds them.
    QLineEdit *(&systemFields)[2] = m_systemFields;
    if (m_systemName) {
        auto *systemGroup = new QGroupBox(tr("System Name Settings "), this);
        auto *systemForm = new QFormLayout(systemGroup);
        // QT_TR_NOOP only marks the texts for translation; the lookup happens in the loop. The
        // trailing space of the second text belongs to the lookup key.
        const std::pair<const char *, const char *> kSystemFields[] = {
            {"systemName", QT_TR_NOOP("System Name")}, {"systemLocation", QT_TR_NOOP("Location ")}};
        for (int field = 0; field < 2; ++field) {
            systemFields[field] = new QLineEdit(systemGroup);
            systemFields[field]->setObjectName(QLatin1String(kSystemFields[field].first));
            systemFields[field]->setMaxLength(kSystemTextLimit);
            systemForm->addRow(tr(kSystemFields[field].second), systemFields[field]);
        }
        Form()->addRow(systemGroup);
    }

    auto *apply = CPluginPage::MakeButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("adminApply"));
    Form()->addRow(apply);

    Guard([&] {
        // The password, the radio buttons and the check boxes are not bound to entries.
        // ProbeOptional and OnLoaded set the buttons and boxes from the values read, and WriteAll
        // turns the controls back into values.
        m_users->Bind(UserName, name);
        m_console->Bind(Timeout, timeout);
        m_singles->Bind(0, m_ip[0]);
        m_singles->Bind(1, m_ip[1]);
        if (m_model.vlan)
            m_vlan->Bind(VidEntry(), vid);
        if (m_systemName) {
            m_systemName->Bind(0, systemFields[0]);
            m_systemName->Bind(1, systemFields[1]);
        }
        // Only a model with a delete object gets this binder. For the others it stays null, and
        // OnDelClicked frees a row by writing null addresses.
        if (m_model.rangeDelete) {
            m_rangeDelete = new CPageBinder(this);
            m_rangeDelete->SetTable(m_model.rangeDelete, MVT_SV, 0, QStringLiteral("IP Range"));
            // The range binders are not part of the page's own refresh, so their busy changes are
            // passed on here, and OwnRequestsBusy answers for them.
            connect(m_rangeDelete, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            connect(m_rangeDelete, &CPageBinderBase::Applied, this, &CAdminSettingsPage::OnRangeWritten);
        }
        m_rangeRows = new CPageBinder(this);
        m_rangeRows->SetTable(m_model.ranges, MVT_UMV, 1, QStringLiteral("IP Range"));
        m_rangeRows->SetListCtrl(rangeRows, false);
        m_rangeList = new CListBinder(this);
        m_rangeList->SetTable(m_model.ranges, MVT_UMV, 1, QStringLiteral("IP Range"));
        m_rangeList->SetListCtrl(rangeList, false);
        m_rangeList->SetKeyEntry(RangeTo);
        m_rangeList->SetSkipText(QLatin1String(kNoAddress));
        m_rangeWrite = new CPageBinder(this);
        m_rangeWrite->SetTable(m_model.rangeRow, MVT_SV, 0, QStringLiteral("IP Range"));
        // The cast gives the braced list a single element type; without it the loop would not
        // compile, as m_rangeList is a CListBinder.
        for (CPageBinder *binder : {m_rangeRows, static_cast<CPageBinder *>(m_rangeList), m_rangeWrite})
            connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        connect(m_rangeRows, &CPageBinderBase::Loaded, this, &CAdminSettingsPage::OnRangeRowsLoaded);
        connect(m_rangeWrite, &CPageBinderBase::Applied, this, &CAdminSettingsPage::OnRangeWritten);
    });
    for (CPageBinder *binder : {m_singles, m_ping, m_wlan, m_vlan})
        AimAtModuleAgent(binder);
    SetStatusTexts({QString(), QString(), QString()});
    connect(m_limitBox, &QCheckBox::clicked, this, &CAdminSettingsPage::OnLimitClicked);
    connect(m_vidBox, &QCheckBox::clicked, this, [this] { m_vid->setEnabled(m_vidBox->isChecked()); });
    connect(rangeList, &CNotifyListCtrl::Clicked, this, [this] { Guard([this] { OnRangeClicked(); }); });
    connect(m_rangeAdd, &QPushButton::clicked, this,
            [this] { Guard([this] { OnAddClicked(); }); });
    connect(m_rangeDel, &QPushButton::clicked, this,
            [this] { Guard([this] { OnDelClicked(); }); });
    connect(apply, &QPushButton::clicked, this, &CAdminSettingsPage::OnApplyClicked);
    ShowLayout();
}

CAdminSettingsPage::~CAdminSettingsPage() = default;

namespace {

// Only a value that reads as the number 1 counts as on; 0 and 2 both read as off. SetEntryOn
// writes 0 for off.
bool EntryOn(CPageBinder *binder, int entry)
{
    return PageHelpers::ParseNumber(binder->VarList().GetAt(entry)->value, 0) == 1;
}

void SetEntryOn(CPageBinder *binder, int entry, bool on)
{
    binder->VarList().GetAt(entry)->value = on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Reads an optional table and reports whether the device answered. The binder must be synchronous,
// or the failure would not arrive as an exception within this call.
bool CAdminSettingsPage::ReadProbe(CPageBinder *binder)
{
    AimAtModuleAgent(binder);
    try {
        binder->Load();
        return true;
    } catch (const CNVException &) {
        // A device without the objects: that part of the page is left out.
        return false;
    }
}

// The VID's position in the VLAN table. Where the limit object carries the VID's on/off bit, the
// table has no status entry in front and the VID is entry 0; otherwise it is entry 1, after the
// status.
int CAdminSettingsPage::VidEntry() const
{
    return m_model.limitHoldsVid ? 0 : VlanId;
}

bool CAdminSettingsPage::OwnRequestsBusy() const
{
    for (const CPageBinderBase *binder : {static_cast<const CPageBinderBase *>(m_rangeRows),
                                          static_cast<const CPageBinderBase *>(m_rangeList),
                                          static_cast<const CPageBinderBase *>(m_rangeWrite),
                                          static_cast<const CPageBinderBase *>(m_rangeDelete)}) {
        // The null test is for m_rangeDelete, which only some models have. The synchronous binders
        // are missing from the list because their requests end before the call returns.
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

// Sets the flags that the rest of the page goes by, so it has to run before ShowLayout and before
// any check or write that depends on them.
void CAdminSettingsPage::ProbeOptional()
{
    // A model without one of these tables never shows or writes its part.
    m_wlanFlag = m_model.wlan && ReadProbe(m_wlan);
    m_vlanFlag = m_model.vlan && ReadProbe(m_vlan);
    m_pingFlag = m_model.ping && ReadProbe(m_ping);
    if (m_vlanFlag && m_vlanStateBinder)
        ReadProbe(m_vlanStateBinder);
    // The flag is tested first, so a part that did not answer shows an unticked box and its entry
    // is not looked at.
    m_wlanBox->setChecked(m_wlanFlag && EntryOn(m_wlan, 0));
    const int limit = PageHelpers::ParseNumber(m_limit->VarList().GetAt(0)->value, 0);
    // With both limits in one number, a value of 1 ticks the VID box and leaves the address limit
    // off, 2 does the reverse, and 3 switches both on.
    m_vidBox->setChecked(m_vlanFlag
                         && (m_model.limitHoldsVid ? (limit & kLimitVidBit) != 0 : EntryOn(m_vlan, VlanStatus)));
    m_pingBox->setChecked(m_pingFlag && EntryOn(m_ping, 0));
    m_singlesFlag = false;
    // The single addresses are read only where the VLAN object gave no answer, as ranges take
    // their place otherwise.
    if (!m_vlanFlag) {
        // With probeSingles a failed read clears the flag, and the addresses are then neither
        // checked nor written. Without it the flag is set before the read, so a failure leaves
        // that part of the page in use.
        if (m_model.probeSingles) {
            m_singlesFlag = ReadProbe(m_singles);
        } else {
            m_singlesFlag = true;
            Guard([&] {
                AimAtModuleAgent(m_singles);
                m_singles->Load();
            });
        }
    }
}

// Whether the device's VLAN state allows a VID limit. With a state binder, either its entry or the
// callback is enough, and a missing callback counts as off. Without the binder a missing callback
// counts as on, so Apply is not held up by a state nobody can tell.
bool CAdminSettingsPage::VlanStateOn()
{
    if (m_vlanStateBinder)
        return EntryOn(m_vlanStateBinder, 0) || (m_vlanState && m_vlanState());
    return !m_vlanState || m_vlanState();
}

void CAdminSettingsPage::ShowLayout()
{
    // Rows and groups are shown and hidden inside their layouts: refreshes
    // never move anything, whichever layout the previous one chose.
    auto *form = qobject_cast<QFormLayout *>(m_limitGroup->layout());
    form->setRowVisible(m_wlanBox, m_wlanFlag);
    form->setRowVisible(m_vidBox, m_vlanFlag);
    form->setRowVisible(m_rangeListCtrl, m_vlanFlag);
    form->setRowVisible(m_rangeButtons, m_vlanFlag);
    // The label is looked up through its field, since the constructor keeps no pointer to the
    // labels. A field without a label is passed over.
    auto setLabel = [form](QWidget *field, const QString &text) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
            label->setText(text);
    };
    setLabel(m_ip[0], m_vlanFlag ? tr("IP Range From") : tr("Limit Administrator IP 1"));
    setLabel(m_ip[1], m_vlanFlag ? tr("To") : tr("Limit Administrator IP 2"));
    m_vid->setEnabled(m_vidBox->isChecked());
    // Only models with hideUnanswered lose whole groups. The limit group stays as long as either
    // form of it, ranges or single addresses, is available.
    if (m_model.hideUnanswered) {
        Form()->setRowVisible(m_limitGroup, m_vlanFlag || m_singlesFlag);
        Form()->setRowVisible(m_pingGroup, m_pingFlag);
    }
}

// Fills the unbound controls after the page's refresh. The optional objects are probed first
// because the layout, the check boxes and the choice between ranges and single addresses all
// depend on the flags.
void CAdminSettingsPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    ProbeOptional();
    ShowLayout();
    const int limit = PageHelpers::ParseNumber(m_limit->VarList().GetAt(0)->value, 0);
    m_limitBox->setChecked(m_model.limitHoldsVid ? (limit & kLimitIpBit) != 0 : EntryOn(m_limit, 0));
    // If the device reports both protocols as on, Telnet is the one shown; None is chosen when
    // neither entry is 1.
    if (EntryOn(m_console, Telnet))
        m_telnet->setChecked(true);
    else if (EntryOn(m_console, Ssh))
        m_ssh->setChecked(true);
    else
        m_none->setChecked(true);
    m_consoleTimeout->setEnabled(!m_none->isChecked());
    ClearNullAddresses();
    OnLimitClicked();
    // Kept for CheckApply, which compares the old password typed with it, and for WriteAll, which
    // puts it back into the entry when no new password is given.
    m_devicePassword = m_users->VarList().GetAt(UserPassword)->value;
    // A snapshot in table order, which RestoreConsole writes back if an apply fails after both
    // protocols were switched off. The order must match the entry list given there.
    m_consoleRead.clear();
    for (int entry : {Telnet, Ssh, Timeout})
        m_consoleRead << m_console->VarList().GetAt(entry)->value;
    for (QLineEdit *password : {m_oldPassword, m_newPassword, m_confirmPassword})
        password->clear();
    if (m_vlanFlag) {
        LoadRanges();
        return;
    }
    // Without the VLAN object no ranges are read, so rows from an earlier refresh have to be
    // removed here.
    m_rangeListCtrl->DeleteAllItems();
}

void CAdminSettingsPage::ClearNullAddresses()
{
    for (CNotifyIPAddressCtrl *field : m_ip) {
        if (field->Address() == QLatin1String(kNoAddress))
            field->ClearAddress();
    }
}

// Also called directly after setChecked, which does not emit clicked. The range list itself stays
// enabled while the limit is off.
void CAdminSettingsPage::OnLimitClicked()
{
    const bool on = m_limitBox->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(m_ip[0]), static_cast<QWidget *>(m_ip[1]),
                           static_cast<QWidget *>(m_rangeAdd), static_cast<QWidget *>(m_rangeDel)})
        field->setEnabled(on);
}

void CAdminSettingsPage::OnRadioClicked()
{
    m_consoleTimeout->setEnabled(!m_none->isChecked());
}

// Reads the table into both lists. The numbering of the shown list is set back to 1 before its
// read, because its first column counts the rows shown and is not the device's ID.
void CAdminSettingsPage::LoadRanges()
{
    ShowStatus(tr("Refresh..."));
    LoadOwnBinder(m_rangeRows);
    m_rangeList->SetRowNumber(1);
    LoadOwnBinder(m_rangeList);
}

// Makes a row of the hidden list the target of the next range write. The target is the ID held in
// that row, not its position: position 2 with ID 3 gives 3. The address fields are overwritten
// with the row's own, and blank for a free row.
void CAdminSettingsPage::ChooseRangeRow(int row)
{
    auto *rows = m_rangeRowsCtrl;
    rows->SelectItem(row);
    m_rangeTarget = rows->ItemText(row, RangeId).toInt();
    m_ip[0]->SetAddress(rows->ItemText(row, RangeFrom));
    m_ip[1]->SetAddress(rows->ItemText(row, RangeTo));
    ClearNullAddresses();
}

// After a failed read the target and the full mark keep their earlier values, and just the message
// is shown.
void CAdminSettingsPage::OnRangeRowsLoaded(const SnmpResult &result)
{
    if (result.code == 0) {
        // The first free row takes the next range; the list is full only
        // when no row is free.
        const auto *rows = m_rangeRowsCtrl;
        m_rangeFull = true;
        m_rangeTarget = 0;
        for (int row = 0; row < rows->RowCount(); ++row) {
            if (rows->ItemText(row, RangeFrom) == QLatin1String(kNoAddress)) {
                m_rangeFull = false;
                ChooseRangeRow(row);
                break;
            }
        }
    }
    ShowStatus(result.message);
}

// Finds the device row behind the selected one by comparing both addresses, since the number shown
// is not the ID. The first match wins. The full mark is left as it is, so in a full list Add is
// still refused while Del can free the row.
void CAdminSettingsPage::OnRangeClicked()
{
    const auto *shown = m_rangeListCtrl;
    const int selected = shown->SelectedRow();
    if (selected < 0)
        return;
    const auto *rows = m_rangeRowsCtrl;
    for (int row = 0; row < rows->RowCount(); ++row) {
        if (rows->ItemText(row, RangeFrom) == shown->ItemText(selected, RangeFrom)
            && rows->ItemText(row, RangeTo) == shown->ItemText(selected, RangeTo)) {
            ChooseRangeRow(row);
            return;
        }
    }
}

// Checks the typed range and returns the first refusal. The refusal for a full list carries no
// field, and OnAddClicked recognises it by that. The model decides whether fullness is tested
// before the addresses or after them.
PageCheck CAdminSettingsPage::CheckRange()
{
    auto *from = m_ip[0];
    auto *to = m_ip[1];
    const PageCheck full(tr(m_model.rangeFullText), nullptr);
    if (m_model.fullCheckedFirst && (m_rangeFull || m_rangeTarget <= 0))
        return full;
    for (auto *field : {from, to}) {
        if (field->IsBlank())
            return {tr("The IP address should not be empty!"), field};
        if (!PluginPages::IsValidIpAddress(field->Address()))
            return {tr("Invalid IP address!"), field};
    }
    if (AddressNumber(from->Address()) > AddressNumber(to->Address())
        || PageHelpers::NetworkAddressText(from->Address(), QLatin1String(kRangeMask))
               != PageHelpers::NetworkAddressText(to->Address(), QLatin1String(kRangeMask)))
        return {tr("The IP range is not right,please check..."), from};
    if (m_model.refuseSameRange) {
        // The hidden list is searched because it holds the device's rows complete, including any
        // that the shown list skips.
        const auto *rows = m_rangeRowsCtrl;
        for (int row = 0; row < rows->RowCount(); ++row) {
            if (rows->ItemText(row, RangeFrom) == from->Address() && rows->ItemText(row, RangeTo) == to->Address())
                return {tr("The same IP Address Range has been added!"), from};
        }
    }
    if (m_rangeFull || m_rangeTarget <= 0)
        return full;
    return PageCheck::Pass();
}

void CAdminSettingsPage::OnAddClicked()
{
    // The write binder holds one suffix and one pair of values, so a click during a running write
    // is ignored instead of changing them.
    if (m_rangeWrite->IsBusy())
        return;
    const PageCheck check = CheckRange();
    if (!check.Passed()) {
        Refuse(check);
        if (!check.field) {
            // A full list: the fields are emptied.
            m_ip[0]->ClearAddress();
            m_ip[1]->ClearAddress();
        }
        return;
    }
    WriteRange(m_ip[0]->Address(), m_ip[1]->Address());
}

void CAdminSettingsPage::OnDelClicked()
{
    // The target alone is not enough: after a read it points to the first free row. Only a
    // selection in the shown list means that a click has moved it to a used one.
    if (m_rangeListCtrl->SelectedRow() < 0 || m_rangeWrite->IsBusy() || m_rangeTarget <= 0)
        return;
    m_ip[0]->ClearAddress();
    m_ip[1]->ClearAddress();
    if (!m_rangeDelete) {
        WriteRange(QLatin1String(kNoAddress), QLatin1String(kNoAddress));
        return;
    }
    // The device frees the row of that ID: the row's own, whatever the
    // shown list skips.
    BeginSettingsWrite();
    const bool started = Guard([this] {
        AimAtModuleAgent(m_rangeDelete);
        // The ID goes into the suffix, which picks the row, and the value 1 asks for the deletion.
        m_rangeDelete->VarList().SetSuffix(QString::number(m_rangeTarget));
        m_rangeDelete->VarList().GetAt(0)->value = QStringLiteral("1");
        m_rangeDelete->Apply(false, false);
    });
    // BeginSettingsWrite needs exactly one matching end. A write that started is ended by
    // OnRangeWritten, so it is ended here only if starting it failed.
    if (!started)
        EndSettingsWrite(false);
}

// Used for adding and, where there is no delete object, for freeing a row with two null addresses.
// The caller must have made sure that m_rangeTarget is above 0.
void CAdminSettingsPage::WriteRange(const QString &from, const QString &to)
{
    // One set of the chosen row: its From and To together.
    BeginSettingsWrite();
    const bool started = Guard([&] {
        AimAtModuleAgent(m_rangeWrite);
        m_rangeWrite->VarList().SetSuffix(QString::number(m_rangeTarget));
        m_rangeWrite->VarList().GetAt(0)->value = from;
        m_rangeWrite->VarList().GetAt(1)->value = to;
        m_rangeWrite->Apply(false, false);
    });
    if (!started)
        EndSettingsWrite(false);
}

// Receives the result of both the row write and the delete object, and ends the write that either
// of them began. A failure leaves the lists as they were.
void CAdminSettingsPage::OnRangeWritten(const SnmpResult &result)
{
    EndSettingsWrite(result.code == 0);
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    Guard([this] { LoadRanges(); });
    // LoadRanges has just put its refresh text in the status, so the result of the write is shown
    // after it.
    ShowStatus(result.message);
}

// Returns the first refusal found and changes nothing on the page. Parts that WriteAll would not
// send are not checked, so leftovers in them cannot block the apply.
PageCheck CAdminSettingsPage::CheckApply()
{
    auto *ip1 = m_ip[0];
    auto *ip2 = m_ip[1];
    // The same condition as writeSingles in WriteAll; the two must be changed together. One filled
    // field is enough, the other may stay blank.
    if (!m_vlanFlag && m_singlesFlag && m_limitBox->isChecked()) {
        if (ip1->IsBlank() && ip2->IsBlank())
            return {tr("You at least must input one IP address!"), ip1};
        if (!ip1->IsBlank()) {
            if (!ip2->IsBlank() && ip1->Address() == ip2->Address())
                return {tr("Limit Administrator IP 1 is the same as Limit Administrator IP 2."), ip2};
            if (!PluginPages::IsValidIpAddress(ip1->Address()))
                return {tr("Invalid IP address!"), ip1};
        }
        if (!ip2->IsBlank() && !PluginPages::IsValidIpAddress(ip2->Address()))
            return {tr("Invalid IP address!"), ip2};
    }
    if (m_vlanFlag && m_vidBox->isChecked()) {
        const QString text = m_vid->text();
        const int vid = PageHelpers::ParseNumber(text, 0);
        if (text.isEmpty() || vid < 1 || vid > kMaxVid)
            return {tr("Please input valid VID!"), m_vid};
    }
    auto *oldPassword = m_oldPassword;
    auto *newPassword = m_newPassword;
    auto *confirm = m_confirmPassword;
    // Text in either of the two new fields counts as a change and calls for the old password. With
    // both blank the password stays, and whatever is in the old field is ignored.
    const bool changing = !newPassword->text().isEmpty() || !confirm->text().isEmpty();
    if (changing && oldPassword->text() != m_devicePassword)
        return {tr("Old password is wrong!Please input again"), oldPassword, true};
    // The device counts the login's octets: 33 times "é" is 66 of them.
    auto *name = m_userName;
    if (CPageBinder::DeviceOctets(name).size() > kNameLimit)
        return {tr("Please limit user name to 64 characters!"), name, true};
    if (newPassword->text() != confirm->text())
        return {tr("The Password is not match!Please enter again!"), confirm, true};
    const QByteArray &passwordRead = m_users->VarList().GetAt(UserPassword)->octets;
    if (DeviceText::Octets(newPassword->text(), passwordRead).size() > kPasswordLimit)
        return {tr("The New Password can not be longer than %1 bytes.").arg(kPasswordLimit), newPassword, true};
    if (m_systemName && m_systemFields[0]->text().isEmpty())
        return {tr("The System Name field can not be blank."), m_systemFields[0]};
    return PageCheck::Pass();
}

// Settles limits that cannot apply, then checks, tests the connection and writes. The order
// matters: the checks run on the boxes as corrected here, and nothing is sent before both tests
// have passed.
void CAdminSettingsPage::OnApplyClicked()
{
    if (IsBusy())
        return;
    // A limit without any range is switched off with a warning and the apply goes on. The call to
    // OnLimitClicked is needed because setChecked does not trigger it.
    if (m_vlanFlag && m_limitBox->isChecked() && m_rangeListCtrl->RowCount() == 0) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr(m_model.rangeEmptyText));
        m_limitBox->setChecked(false);
        OnLimitClicked();
    }
    if (m_vlanFlag && m_vidBox->isChecked() && !VlanStateOn()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr(m_model.vlanStateText));
        m_vidBox->setChecked(false);
        m_vid->setEnabled(false);
        // The VID box is already cleared at this point; the model decides whether the remaining
        // settings are still written.
        if (m_model.vlanStateStops)
            return;
    }
    const PageCheck check = CheckApply();
    if (!check.Passed()) {
        ClearNullAddresses();
        Refuse(check);
        return;
    }
    if (!PassesConnectionTest())
        return;
    BeginSettingsWrite();
    try {
        WriteAll();
    } catch (const CNVException &) {
        // A write refused midway: the later ones are not sent, and the
        // refresh shows what the device holds now, the failure kept in sight.
        RestoreConsole();
        ShowStatus(tr("Setting Error."));
        EndSettingsWrite(false);
        RefreshAfterApply(true);
        return;
    }
    // A success once the device answered the step's end.
    EndSettingsWrite(true, [this](const SnmpResult &answer) {
        ShowStatus(answer.code == 0 ? tr("Setting Success.") : tr("Setting Error."));
        RefreshAfterApply(answer.code != 0);
    });
}

// Acts only if WriteAll had switched the protocols off and a complete snapshot exists. The mark is
// dropped before the write, so one failure leads to one attempt.
void CAdminSettingsPage::RestoreConsole()
{
    if (!m_consoleCleared || m_consoleRead.size() != kConsoleEntries)
        return;
    m_consoleCleared = false;
    // The values read at the last refresh, all three, whatever the radio
    // buttons say now; its own failure leaves nothing more to try.
    m_console->VarList().GetAt(Timeout)->access &= ~AccessInvalid;
    try {
        m_console->Apply(false, false, QStringLiteral("0,1,2"), &m_consoleRead);
    } catch (const CNVException &) {
    }
}

// Sends the settings as a chain of synchronous writes. Any failure but that of the first console
// reset leaves by exception, so OnApplyClicked must catch it, restore the console and end the
// settings write.
void CAdminSettingsPage::WriteAll()
{
    for (CPageBinder *binder : {m_users, m_console, m_limit, m_singles, m_ping, m_wlan, m_vlan, m_systemName}) {
        if (binder)
            AimAtModuleAgent(binder);
    }
    const QString newPassword = m_newPassword->text();
    // The password is written only when a new one was given.
    SnmpVarEntry *password = m_users->VarList().GetAt(UserPassword);
    if (newPassword.isEmpty())
        password->access |= AccessInvalid;
    password->value = newPassword.isEmpty() ? m_devicePassword : newPassword;
    // The destructor clears the mark on every way out, including a write that throws; otherwise
    // the password entry would stay excluded after this call.
    struct RestorePassword
    {
        SnmpVarEntry *entry;
        ~RestorePassword() { entry->access &= ~AccessInvalid; }
    } restore{password};

    // The console: the device takes a protocol change only after both were
    // switched off, so both go out as 0 first (that write's error does not
    // count); with None the time-out is not written.
    const bool none = m_none->isChecked();
    SnmpVarEntry *timeout = m_console->VarList().GetAt(Timeout);
    timeout->access = none ? timeout->access | AccessInvalid : timeout->access & ~AccessInvalid;
    if (!none) {
        SetEntryOn(m_console, Telnet, false);
        SetEntryOn(m_console, Ssh, false);
        // From here until the console's own write the device may have
        // neither console: a failure meanwhile puts back what it had.
        m_consoleCleared = true;
        try {
            m_console->Apply(false, false);
        } catch (const CNVException &) {
        }
        // The zeros go out a second time, and now an error is passed on and stops the apply.
        m_console->Apply(false, false);
    }
    SetEntryOn(m_console, Telnet, m_telnet->isChecked());
    SetEntryOn(m_console, Ssh, m_ssh->isChecked());
    if (m_model.limitHoldsVid) {
        // Address limit ticked and VID limit not gives 2; both ticked give 3, neither gives 0.
        const int limit = (m_limitBox->isChecked() ? kLimitIpBit : 0) | (m_vidBox->isChecked() ? kLimitVidBit : 0);
        m_limit->VarList().GetAt(0)->value = QString::number(limit);
    } else {
        SetEntryOn(m_limit, 0, m_limitBox->isChecked());
    }
    const bool writeSingles = m_limitBox->isChecked() && !m_vlanFlag && m_singlesFlag;
    if (writeSingles) {
        // A blank field has no address to send, so it is filled with the null address, which the
        // next refresh shows as blank again.
        for (CNotifyIPAddressCtrl *field : m_ip) {
            if (field->IsBlank())
                field->SetAddress(QLatin1String(kNoAddress));
        }
    }
    if (m_wlanFlag)
        SetEntryOn(m_wlan, 0, m_wlanBox->isChecked());
    if (!m_model.limitHoldsVid && m_vlanFlag)
        SetEntryOn(m_vlan, VlanStatus, m_vidBox->isChecked());
    if (m_pingFlag)
        SetEntryOn(m_ping, 0, m_pingBox->isChecked());

    // Each write only after the previous one succeeded (a failure throws).
    // Only the bound entries come from the controls; the others hold what
    // the page set above.
    m_users->UpdateEntries(UserName);
    m_users->Apply(true, false);
    m_limit->Apply(true, false);
    // Both entries are bound to the address fields, so no UpdateEntries call is needed before this
    // write.
    if (writeSingles)
        m_singles->Apply(true, true);
    if (!none)
        m_console->UpdateEntries(Timeout);
    m_console->Apply(true, false);
    // The chosen protocol has been accepted, so a failure in one of the later writes must no
    // longer bring back the old console settings.
    m_consoleCleared = false;
    // With pingAlwaysWritten the table is sent even if the probe failed; the check box is taken
    // over only where it succeeded.
    auto writePing = [&] {
        if (m_pingFlag || m_model.pingAlwaysWritten)
            m_ping->Apply(true, false);
    };
    auto writeVlan = [&] {
        if (m_vlanFlag) {
            m_vlan->UpdateEntries(VidEntry());
            m_vlan->Apply(true, false);
        }
    };
    auto writeWlan = [&] {
        if (m_wlanFlag)
            m_wlan->Apply(true, false);
    };
    // The order depends on the model, and since a failure ends the chain, it also decides which of
    // these settings have reached the device by then.
    if (m_model.pingBeforeVlan) {
        writePing();
        writeVlan();
        writeWlan();
    } else {
        writeWlan();
        writeVlan();
        writePing();
    }
    // The last write in both orders. It exists only for models with a system name, whose two
    // fields are bound to its entries.
    if (m_systemName)
        m_systemName->Apply(true, true);
}
