/*
 * Shows and edits a device's list of MAC or IP addresses together with its access-control
 * selector, with one set of binders per radio chosen by Band(). A refresh ends in OnLoaded, which
 * reads the selector and then has LoadList read the same table twice: into the hidden m_rows with
 * its free rows, and into the visible m_list without them. OnRowsLoaded then enables the buttons.
 * Add and Apply check the address against m_rows, write the selector and only then the address;
 * Del writes the address alone. OnRowWritten reads the list again after a successful address
 * write, so the next check sees the device's new state.
 */
#include "plugins/shell/access_list_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/input_edits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// "Disable" in the access-control selector: no address is taken.
constexpr int kAccessDisabled = 2;
// The entries of a model's add and delete objects.
constexpr int kAccessListAddEntry = 0;
constexpr int kAccessListDeleteEntry = 1;

// The band list, where the model has more than one item to show.
constexpr PageField kAccessListBandFields[] = {
    {QT_TRANSLATE_NOOP("CAccessListPage", "Wireless Band"), "band", FieldKind::Combo}};
constexpr auto kAccessListBand = FieldHandle<CNotifyComboBox>::Of(kAccessListBandFields, "band");

bool SameAddress(AccessListModel::Address address, const QString &a, const QString &b)
{
    // MACs are twelve hexadecimal digits in either letter case.
    return a.compare(b, address == AccessListModel::Address::Mac ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

// This text means "row unused" throughout: PlanAccessListAdd looks for it, LoadList hides rows
// that hold it, and OnDeleteClicked writes it to free a row.
QString AccessListFreeMarker(AccessListModel::Address address)
{
    return address == AccessListModel::Address::Mac ? QStringLiteral("000000000000") : QStringLiteral("0.0.0.0");
}

// Finds the row for a new address in one pass, or returns the message that refuses it. With rows 1
// taken, 2 free and 3 free, a new address gets row 2; if row 3 held the same address, the pass
// would still refuse it, although row 2 was found first.
AccessListAdd PlanAccessListAdd(AccessListModel::Address address, const QList<AccessListRow> &rows,
                                const QString &text)
{
    const QString free = AccessListFreeMarker(address);
    const bool mac = address == AccessListModel::Address::Mac;
    if (mac) {
        // Only the length is tested here, not whether the characters are hexadecimal digits.
        if (text.size() != 12)
            return {QStringLiteral("The length is 12 in MAC Address.")};
        // Writing the free marker as an address would leave the row looking unused.
        if (text == free)
            return {QStringLiteral("Please input a valid MAC Address.")};
    } else if (!PluginPages::IsValidIpAddress(text)) {
        return {QStringLiteral("Please input valid IP Address.")};
    }
    int freeRow = -1;
    for (const AccessListRow &row : rows) {
        // OnAddClicked recognises a duplicate by the word "Reject" at the start of these messages,
        // so rewording them changes what it does with the field.
        if (SameAddress(address, row.address, text))
            return {mac ? QStringLiteral("Reject: The MAC already exists ") : QStringLiteral("Reject: The IP already exists ")};
        if (freeRow < 0 && row.address == free)
            freeRow = row.index;
    }
    // A full list keeps every address it holds.
    if (freeRow < 0)
        return {mac ? QStringLiteral("The MAC Address list is full.") : QStringLiteral("The IP Address list is full.")};
    return {QString(), freeRow};
}

CAccessListPage::CAccessListPage(const AccessListModel &model, QWidget *parent)
    : CPluginPage(model.title, parent), m_model(model)
{
    const bool mac = m_model.address == AccessListModel::Address::Mac;
    const QString caption = mac ? tr("MAC Address") : tr("IP Address");
    auto *box = new QGroupBox(m_model.title, this);
    Form()->addRow(box);
    auto *form = new QFormLayout(box);
    if (!m_model.bands.isEmpty()) {
        m_band = AddFields(kAccessListBandFields, nullptr, form, box)[kAccessListBand];
        m_band->addItems(m_model.bands);
        m_band->setCurrentIndex(0);
        m_band->setEnabled(m_model.bands.size() > 1);
        // Connected after the list is filled and set, so that building the page does not start a
        // refresh through OnBandChanged.
        connect(m_band, &CNotifyComboBox::SelectionChanged, this, &CAccessListPage::OnBandChanged);
    }
    // The model's own choices, so the table is made here.
    const PageField accessField[] = {
        {QT_TR_NOOP("Access Control"), "accessControl", FieldKind::Combo, -1, m_model.accessOptions}};
    const auto access = FieldHandle<CNotifyComboBox>::Find(accessField, 1, "accessControl");
    m_access = AddFields(accessField, nullptr, form, box)[access];

    auto *addresses = new QGroupBox(m_model.listCaption ? tr(m_model.listCaption) : caption, box);
    form->addRow(addresses);
    auto *addressForm = new QFormLayout(addresses);
    if (mac) {
        auto *hex = new CHexEdit(addresses);
        hex->setMaxLength(12);
        m_address = hex;
    } else {
        m_address = new CNotifyIPAddressCtrl(addresses);
    }
    m_address->setObjectName(m_model.names + QStringLiteral("Address"));
    addressForm->addRow(caption, m_address);
    m_list = new CNotifyListCtrl(addresses);
    m_list->setObjectName(m_model.names + QStringLiteral("List"));
    m_list->InsertColumn(0, tr("ID"), 100);
    // OnDeleteClicked reads the address from column 1, so the column order matters beyond display.
    m_list->InsertColumn(1, caption, 400);
    addressForm->addRow(m_list);
    auto *buttons = new QHBoxLayout;
    const auto addCommand = [&](const char *name, const char *text) {
        auto *button = CPluginPage::MakeButton(tr(text), addresses);
        button->setObjectName(m_model.names + QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    // Add exists only for a model with its own add and delete objects; there Apply writes the
    // selector alone. For other models m_add stays unset and Apply writes the address as well.
    if (m_model.addDelete)
        m_add = addCommand("Add", QT_TR_NOOP("Add"));
    m_delete = addCommand("Delete", QT_TR_NOOP("Del"));
    m_apply = addCommand("Apply", QT_TR_NOOP("Apply"));
    buttons->addStretch();
    addressForm->addRow(buttons);
    if (m_model.stations) {
        auto *current = new QGroupBox(tr("Current Client Information"), box);
        form->addRow(current);
        auto *currentForm = new QFormLayout(current);
        m_stations = new CNotifyListCtrl(current);
        m_stations->setObjectName(m_model.names + QStringLiteral("Stations"));
        for (const auto &[title, width] : {std::pair{QT_TR_NOOP("MAC Address"), 120}, {QT_TR_NOOP("SSID"), 120},
                                           {QT_TR_NOOP("Band"), 46}, {QT_TR_NOOP("Authentication"), 120},
                                           {QT_TR_NOOP("Signal"), 50}, {QT_TR_NOOP("Add"), 60}})
            m_stations->InsertColumn(m_stations->ColumnCount(), tr(title), width, Qt::AlignCenter);
        currentForm->addRow(m_stations);
    }

    // Every row of the device's list, free ones included: where an address
    // goes and which row Del frees. Never shown; its columns keep a width so
    // that its rows can be selected.
    m_rows = new CNotifyListCtrl(this);
    m_rows->setObjectName(m_model.names + QStringLiteral("Rows"));
    // PlanAdd and OnDeleteClicked read the device's index from column 0 and the address from
    // column 1.
    m_rows->InsertColumn(0, QStringLiteral("index"), 60);
    m_rows->InsertColumn(1, QStringLiteral("address"), 60);
    m_rows->hide();

    m_radios.resize(m_model.radios.size());
    // The handlers test m_radios[0].access, and OwnRequestsBusy tests each pointer, because this
    // set-up may end before the binders are made.
    Guard([&] {
        for (int radio = 0; radio < m_radios.size(); ++radio) {
            const AccessListModel::Radio &tables = m_model.radios[radio];
            Radio &r = m_radios[radio];
            r.access = new CPageBinder(this);
            r.access->SetTable(tables.access, MVT_SV);
            // OnLoaded and WriteState use the outcome in their next statement, so this binder has
            // to finish before its call returns.
            r.access->SetMode(CPageBinderBase::Synchronous);
            r.access->Bind(0, m_access);
            r.rows = new CPageBinder(this);
            r.rows->SetTable(tables.list, MVT_UMV, 1);
            r.rows->SetListCtrl(m_rows, false);
            r.list = new CListBinder(this);
            r.list->SetTable(tables.list, MVT_UMV, 1);
            r.list->SetListCtrl(m_list, false);
            r.write = new CPageBinder(this);
            r.write->SetTable(tables.row, MVT_SV);
            for (CPageBinder *binder : {r.access, r.rows, static_cast<CPageBinder *>(r.list), r.write})
                connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            // Only the hidden list's read reports the status and enables the buttons, since Add,
            // Apply and Del depend on m_rows.
            connect(r.rows, &CPageBinderBase::Loaded, this, &CAccessListPage::OnRowsLoaded);
            connect(r.write, &CPageBinderBase::Applied, this, &CAccessListPage::OnRowWritten);
            if (m_model.rereadWhileReading) {
                // Either of the two reads may end last, so both have to ask whether the postponed
                // read can start.
                for (CPageBinder *read : {r.rows, static_cast<CPageBinder *>(r.list)})
                    connect(read, &CPageBinderBase::Loaded, this, &CAccessListPage::ReadListAgainIfAsked);
            }
        }
        if (m_model.addDelete) {
            m_addDelete = new CPageBinder(this);
            m_addDelete->SetTable(m_model.addDelete, MVT_SV);
            connect(m_addDelete, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            // Shares OnRowWritten with the row writes, so both ways of changing the list end in
            // the same fresh read.
            connect(m_addDelete, &CPageBinderBase::Applied, this, &CAccessListPage::OnRowWritten);
        }
    });
    connect(m_access, &CNotifyComboBox::SelectionChanged, this, &CAccessListPage::UpdateAddressEdit);
    connect(m_apply, &QPushButton::clicked, this, [this] { Guard([this] { OnApplyClicked(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Guard([this] { OnDeleteClicked(); }); });
    if (m_add)
        connect(m_add, &QPushButton::clicked, this, [this] { Guard([this] { OnAddClicked(); }); });
}

CAccessListPage::~CAccessListPage() = default;

CSettingsPage::ConnectionTest CAccessListPage::PageConnectionTest() const
{
    return m_model.testsConnection ? CPluginPage::PageConnectionTest() : ConnectionTest();
}

// An index with no radio behind it falls back to the first: with two radios, 1 gives 1, while 2 or
// -1 (nothing selected) gives 0. Callers index m_radios with the result, so that list must not be
// empty.
int CAccessListPage::Band() const
{
    const int index = m_band ? m_band->currentIndex() : 0;
    return index > 0 && index < m_radios.size() ? index : 0;
}

QString CAccessListPage::EnteredText() const
{
    // A blank control gives an empty text, which the callers take as "write the selector only".
    if (auto *ip = qobject_cast<CNotifyIPAddressCtrl *>(m_address))
        return ip->IsBlank() ? QString() : ip->Address();
    return qobject_cast<QLineEdit *>(m_address)->text();
}

bool CAccessListPage::OwnRequestsBusy() const
{
    for (const Radio &r : m_radios) {
        for (const CPageBinderBase *binder : {static_cast<const CPageBinderBase *>(r.access),
                                              static_cast<const CPageBinderBase *>(r.rows),
                                              static_cast<const CPageBinderBase *>(r.list),
                                              static_cast<const CPageBinderBase *>(r.write)}) {
            if (binder && binder->IsBusy())
                return true;
        }
    }
    return m_addDelete && m_addDelete->IsBusy();
}

void CAccessListPage::EnableCommands(bool enable)
{
    m_apply->setEnabled(enable);
    m_delete->setEnabled(enable);
    // A band list with a single entry stays disabled even when the commands are enabled.
    if (m_band)
        m_band->setEnabled(enable && m_model.bands.size() > 1);
}

void CAccessListPage::UpdateAddressEdit()
{
    m_address->setEnabled(m_access->currentIndex() != kAccessDisabled);
}

void CAccessListPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test (if any) passed.
    if (result.code != 0 || m_radios.isEmpty() || !m_radios[0].access)
        return;
    // The buttons stay off until OnRowsLoaded, so no write is planned from rows that are being
    // replaced.
    EnableCommands(false);
    ShowStatus(tr("Refresh..."));
    Radio &r = m_radios[Band()];
    const bool listReading = r.rows->IsBusy() || r.list->IsBusy();
    // While the rows are being read, only a model with rereadWhileReading goes on: it reads the
    // selector now and postpones the list through m_listReadAgain instead of loading busy binders.
    // If the selector cannot be read, the list is not read either.
    if ((!r.rows->IsBusy() || m_model.rereadWhileReading) && LoadOwnBinder(r.access)) {
        ShowStations();
        if (listReading)
            m_listReadAgain = true;
        else
            LoadList();
    }
    // Comes after the selector's read, so that a forced "Disable" replaces the value just loaded
    // on screen.
    UpdateAccessControlState(true);
}

void CAccessListPage::ReadListAgainIfAsked()
{
    if (!m_listReadAgain)
        return;
    // Every radio is looked at, not just the current one, because the band may have changed since
    // the read began.
    for (const Radio &r : std::as_const(m_radios)) {
        if (r.rows->IsBusy() || r.list->IsBusy())
            return;
    }
    // Cleared before the new read starts; otherwise the end of that read would start another one,
    // and so on without end.
    m_listReadAgain = false;
    EnableCommands(false);
    ShowStatus(tr("Refresh..."));
    Guard([this] { LoadList(); });
}

void CAccessListPage::UpdateAccessControlState(bool warn)
{
    const bool forcedOff = m_model.accessForcedOff && m_model.accessForcedOff();
    m_access->setEnabled(!forcedOff);
    if (forcedOff) {
        m_access->setCurrentIndex(kAccessDisabled);
        if (warn)
            ModalSeam::Message(this, ModalSeam::Icon::Warning, m_model.forcedOffWarning);
    }
    // Called directly, so the address field matches the selector whether or not its index has just
    // changed.
    UpdateAddressEdit();
}

void CAccessListPage::ShowStations()
{
    if (!m_stations)
        return;
    m_stations->DeleteAllItems();
    // Only the first column, the MAC address, is filled; the other five stay blank.
    for (const QString &mac : m_model.stations())
        m_stations->AppendRow({mac});
}

// Clears the typed address, so that text entered for one band is not written to another, and then
// reads the new band's values.
void CAccessListPage::OnBandChanged()
{
    if (auto *ip = qobject_cast<CNotifyIPAddressCtrl *>(m_address))
        ip->ClearAddress();
    else
        qobject_cast<QLineEdit *>(m_address)->clear();
    Refresh();
}

void CAccessListPage::LoadList()
{
    Radio &r = m_radios[Band()];
    LoadOwnBinder(r.rows);
    r.list->SetRowNumber(1);
    // Only the visible list skips free rows. Its positions can therefore differ from those in
    // m_rows, and the two are matched by address, not by position.
    r.list->SetSkipText(AccessListFreeMarker(m_model.address));
    LoadOwnBinder(r.list);
}

void CAccessListPage::OnRowsLoaded(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        // After a failed read the buttons stay disabled unless the model asks otherwise.
        if (m_model.enableAfterFailedRead)
            EnableCommands(true);
        return;
    }
    ShowStatus(tr("Get OK."));
    EnableCommands(true);
}

// Writes the selector to the current band and waits for the result. Pass `last` as false when an
// address write follows, so that "Set OK." does not appear before that write has been made.
bool CAccessListPage::WriteState(bool last)
{
    Radio &r = m_radios[Band()];
    AimAtModuleAgent(r.access);
    if (r.access->Apply(true, true)) {
        // A success is told only by the last write.
        if (last)
            ShowStatus(tr("Set OK."));
        return true;
    }
    ShowStatus(tr("Set Error!"));
    return false;
}

AccessListAdd CAccessListPage::PlanAdd(const QString &text) const
{
    QList<AccessListRow> rows;
    // Uses the hidden rows because the visible list has no free ones, and without them each list
    // would count as full.
    for (int row = 0; row < m_rows->RowCount(); ++row)
        rows.append({m_rows->ItemText(row, 0).toInt(), m_rows->ItemText(row, 1)});
    return PlanAccessListAdd(m_model.address, rows, text);
}

void CAccessListPage::OnAddClicked()
{
    if (IsBusy() || m_radios.isEmpty() || !m_radios[0].access)
        return;
    const QString text = EnteredText();
    const bool takesAddress = m_access->currentIndex() != kAccessDisabled && !text.isEmpty();
    auto *edit = qobject_cast<QLineEdit *>(m_address);
    // The address is checked before anything is written: a refused one
    // leaves the access control as it was.
    if (takesAddress) {
        // Only the refusal matters here. The chosen row goes unused, since the add object is given
        // the address and no index.
        const AccessListAdd plan = PlanAdd(text);
        if (plan.Refused()) {
            Refuse({plan.message, edit});
            // A listed address is dropped; a malformed one stays to be mended.
            if (plan.message.startsWith(QLatin1String("Reject")))
                edit->clear();
            return;
        }
    }
    // WriteState stands first so that the selector is written in either case. Without an address
    // it runs as the last write and the method ends; with one, the method goes on only if the
    // selector was accepted.
    if (!WriteState(!takesAddress) || !takesAddress)
        return;
    WriteAddDelete(kAccessListAddEntry, text);
    edit->clear();
}

void CAccessListPage::WriteAddDelete(int entry, const QString &address)
{
    EnableCommands(false);
    const bool started = Guard([&] {
        AimAtModuleAgent(m_addDelete);
        for (int i : {kAccessListAddEntry, kAccessListDeleteEntry}) {
            SnmpVarEntry *var = m_addDelete->VarList().GetAt(i);
            // Both objects share one table, so the flag has to be set on one and cleared on the
            // other each time: an add clears AccessInvalid on entry 0 and sets it on entry 1, and
            // a delete does the reverse. Otherwise the previous command's choice would remain.
            var->access = i == entry ? var->access & ~AccessInvalid : var->access | AccessInvalid;
        }
        m_addDelete->VarList().GetAt(entry)->value = address;
        m_addDelete->Apply(false, false);
    });
    // A write that did not start brings no Applied signal, so OnRowWritten cannot turn the buttons
    // back on.
    if (!started)
        EnableCommands(true);
}

void CAccessListPage::OnApplyClicked()
{
    if (IsBusy() || m_radios.isEmpty() || !m_radios[0].access)
        return;
    // With add and delete objects the address belongs to the Add button, and any typed text is
    // ignored here.
    if (m_addDelete) {
        WriteState(true);
        return;
    }
    const QString text = EnteredText();
    const bool takesAddress = m_access->currentIndex() != kAccessDisabled && !text.isEmpty();
    // Every check runs before anything is written: a refused address leaves
    // the access control as it was.
    AccessListAdd plan;
    if (takesAddress) {
        plan = PlanAdd(text);
        if (plan.Refused()) {
            Refuse({plan.message, m_address});
            return;
        }
    }
    if (!WriteState(!takesAddress) || !takesAddress)
        return;
    // The row was chosen before the selector was written, from the list as last read.
    WriteRow(plan.row, text);
}

// Frees the selected address without touching the selector, either through the delete object or by
// writing the free marker into its row.
void CAccessListPage::OnDeleteClicked()
{
    if (IsBusy() || m_radios.isEmpty() || !m_radios[0].access)
        return;
    const int selected = m_list->SelectedRow();
    if (selected < 0)
        return;
    const QString address = m_list->ItemText(selected, 1);
    if (m_addDelete) {
        WriteAddDelete(kAccessListDeleteEntry, address);
        return;
    }
    // Looks the address up to get the device's index. If the rows are 1 = A, 2 = free and 3 = B,
    // the visible list shows B at position 1, but the write has to go to index 3.
    for (int row = 0; row < m_rows->RowCount(); ++row) {
        if (m_rows->ItemText(row, 1) == address) {
            WriteRow(m_rows->ItemText(row, 0).toInt(), AccessListFreeMarker(m_model.address));
            return;
        }
    }
}

void CAccessListPage::WriteRow(int index, const QString &address)
{
    Radio &r = m_radios[Band()];
    EnableCommands(false);
    const bool started = Guard([&] {
        AimAtModuleAgent(r.write);
        // The suffix picks the list entry: index 3 makes the write go to the row object's instance
        // 3. It is set anew for each write, as the binder is reused.
        r.write->VarList().SetSuffix(QString::number(index));
        r.write->VarList().GetAt(0)->value = address;
        r.write->Apply(false, false);
    });
    if (!started)
        EnableCommands(true);
}

void CAccessListPage::OnRowWritten(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        EnableCommands(true);
        return;
    }
    // The buttons stay disabled here; OnRowsLoaded enables them once the fresh rows have arrived.
    ShowStatus(tr("Refresh..."));
    Guard([this] { LoadList(); });
}
