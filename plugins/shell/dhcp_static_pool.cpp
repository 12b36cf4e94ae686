/*
 * Shows the static entries of a DHCP server's table and lets the user add, edit and free them, one
 * device row at a time. The same table is read into two lists: a hidden one with every row, which
 * the checks and writes work from, and a shown one without the free rows; the IP address links a
 * shown line to its device row. Add and Edit open the entry dialog, whose Apply runs the checks
 * and hands the values to the page's row write; Del frees a row from the page itself. The device's
 * reply comes back through a signal, and a successful one reloads both lists. A new request starts
 * only while none of the page's binders is busy, and the server's switch decides whether the
 * buttons can be used.
 */
#include "plugins/shell/dhcp_static_pool.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/network_helpers.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/dhcp_server_page.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The row's values in the table's order after its index.
enum Value { Ip, Mac, Mask, Gateway, Dns, Wins, Domain, Status, ValueCount };

using PluginPages::kNoAddress;
// Twelve digits, the full length of the dialog's MAC field. A freed row gets this value and the
// dialog refuses it as an entry.
constexpr char kPoolNoMac[] = "000000000000";
// Hundredths of a second for each echo request of the address-in-use test.
constexpr int kPingWait = 10;

// The shown list's columns: the running number (hidden), then the values.
// They fit the page as the TRX-5720 window opens, every heading whole: an
// address such as 192.168.1.254, the MAC and a mask such as 255.255.255.0
// show whole, the gateway and DNS one such as 192.168.0.1, the WINS server
// (mostly none) 0.0.0.0; a longer value ends in "...". Status takes what
// is left.
const std::pair<const char *, int> kShownColumns[] = {
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Index"), 0},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "IP Address"), 95},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "MAC Address"), 100},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "SubMask"), 95},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Gateway"), 84},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "DNS"), 84},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Wins"), 60},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Domain Name"), 100},
    {QT_TRANSLATE_NOOP("CDhcpStaticPoolPage", "Status"), 80},
};

// The entry dialog's fields, in the row's order.
const std::pair<const char *, const char *> kEntryFields[] = {
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Assigned IP"), "entryIp"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Assigned MAC Address"), "entryMac"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "SubMask"), "entryMask"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Gateway"), "entryGateway"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "DNS"), "entryDns"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Wins"), "entryWins"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Domain Name"), "entryDomain"},
    {QT_TRANSLATE_NOOP("CStaticPoolEntryDlg", "Status"), "entryStatus"},
};

// A free row's values.
QStringList FreeValues(const SnmpVarEntry *table)
{
    // The entry after the domain is read even for a table without a status column, so such a table
    // still needs an entry there, one with a null oid. Without options the plain "0" stands for
    // the label.
    const NvOptionList *status = table[1 + Status].options;
    const QString off = status ? status->ValueToLabel(QStringLiteral("0")) : QStringLiteral("0");
    return {kNoAddress, kPoolNoMac, kNoAddress, kNoAddress, kNoAddress, kNoAddress, QString(), off};
}

} // namespace

// The widgets and the dialog are made before the guarded step, the binders inside it. Should that
// step fail, binders can remain null, which is why the methods test them before use.
CDhcpStaticPoolPage::CDhcpStaticPoolPage(CDhcpServerSettingsPage *server) : QWidget(server), m_server(server)
{
    auto *box = new QGroupBox(tr("Assigned Static Pool"), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto *layout = new QVBoxLayout(box);
    auto *shown = new CNotifyListCtrl(box);
    m_shownList = shown;
    shown->setObjectName(QStringLiteral("staticList"));
    // Column 0 is the index, so a value stands in column 1 + value; the reads by 1 + Ip and 1 +
    // Mac rest on this order.
    for (int column = 0; column < int(std::size(kShownColumns)); ++column)
        shown->InsertColumn(column, tr(kShownColumns[column].first), kShownColumns[column].second);
    layout->addWidget(shown);
    auto *buttons = new QHBoxLayout;
    const std::tuple<QPushButton **, const char *, const char *> kButtons[] = {
        {&m_add, "staticAdd", QT_TR_NOOP("Add")},
        {&m_edit, "staticEdit", QT_TR_NOOP("Edit")},
        {&m_del, "staticDel", QT_TR_NOOP("Del")},
        {&m_apply, "staticApply", QT_TR_NOOP("Apply")}};
    for (const auto &[held, name, text] : kButtons) {
        *held = CPluginPage::MakeButton(tr(text), box);
        (*held)->setObjectName(QLatin1String(name));
        buttons->addWidget(*held);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // Every row of the device's table, free ones too: where Add writes and
    // what the checks compare with. Never shown.
    auto *rows = new CNotifyListCtrl(this);
    m_rowList = rows;
    rows->setObjectName(QStringLiteral("staticRows"));
    rows->hide();

    // The dialog asks for the server's model while it is being built, so m_server must be set by
    // then; the initializer list sees to that.
    m_dialog = new CStaticPoolEntryDlg(this);

    const DhcpServerModel &model = m_server->Model();
    m_server->RunGuarded([&] {
        m_rows = new CPageBinder(this);
        m_rows->SetTable(model.staticPool, MVT_UMV, 1);
        m_rows->SetListCtrl(rows, false);
        m_shown = new CListBinder(this);
        m_shown->SetTable(model.staticPool, MVT_UMV, 1);
        m_shown->SetListCtrl(shown, false);
        // The row's values after its index; its number goes after each OID.
        m_write = new CPageBinder(this);
        // Starting one entry later leaves out the index, which is not accessible. Item 0 of this
        // binder is thus the IP, and the Value numbers serve as positions without the + 1 the
        // lists need.
        m_write->SetTable(model.staticPool + 1, MVT_SV);
        // Without a delete object m_delete stays null, and OnDel takes that as the sign to free a
        // row by writing zeros.
        if (model.staticDelete) {
            m_delete = new CPageBinder(this);
            m_delete->SetTable(model.staticDelete, SVT_SV);
            connect(m_delete, &CPageBinderBase::Applied, this, &CDhcpStaticPoolPage::OnDeleted);
        }
        for (CPageBinder *binder : {m_rows, static_cast<CPageBinder *>(m_shown), m_write, m_delete}) {
            if (binder)
                connect(binder, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
        }
        // Only the full list's result reaches the status line. The buttons are set again here
        // because LoadLists disabled them.
        connect(m_rows, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
            m_server->ShowStatus(result.message);
            UpdateButtons();
        });
        connect(m_shown, &CPageBinderBase::Loaded, this, &CDhcpStaticPoolPage::UpdateButtons);
        connect(m_write, &CPageBinderBase::Applied, this, &CDhcpStaticPoolPage::OnWritten);
    });
    connect(shown, &CNotifyListCtrl::Clicked, this, &CDhcpStaticPoolPage::UpdateButtons);
    connect(shown, &QAbstractItemView::doubleClicked, this, &CDhcpStaticPoolPage::OnEdit);
    connect(m_add, &QPushButton::clicked, this, &CDhcpStaticPoolPage::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CDhcpStaticPoolPage::OnEdit);
    connect(m_del, &QPushButton::clicked, this, &CDhcpStaticPoolPage::OnDel);
    connect(m_apply, &QPushButton::clicked, this, &CDhcpStaticPoolPage::OnApply);
}

CDhcpStaticPoolPage::~CDhcpStaticPoolPage() = default;

// True while a read or a write of any of the four binders runs. The handlers ask this first, since
// Rows() takes its data from a list that a running read is still filling.
bool CDhcpStaticPoolPage::IsBusy() const
{
    for (const CPageBinderBase *binder : {static_cast<const CPageBinderBase *>(m_rows),
                                          static_cast<const CPageBinderBase *>(m_shown),
                                          static_cast<const CPageBinderBase *>(m_write),
                                          static_cast<const CPageBinderBase *>(m_delete)}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

// Gives occupied rows only, as LoadLists has the shown list skip the address 0.0.0.0.
QStringList CDhcpStaticPoolPage::ShownAddresses() const
{
    const CNotifyListCtrl *shown = m_shownList;
    QStringList addresses;
    for (int row = 0; row < shown->RowCount(); ++row)
        addresses << shown->ItemText(row, 1 + Ip);
    return addresses;
}

// Builds a fresh copy from the hidden list at each call, so a caller may keep it across a reload
// but then holds the former state. The values are in Value order, and index is the device's own
// row number, not the position in the list.
QList<CDhcpStaticPoolPage::Row> CDhcpStaticPoolPage::Rows() const
{
    const CNotifyListCtrl *list = m_rowList;
    QList<Row> rows;
    for (int row = 0; row < list->RowCount(); ++row) {
        Row r;
        // Text that is no number gives index 0.
        r.index = list->ItemText(row, 0).toInt();
        for (int value = Ip; value < ValueCount; ++value)
            r.values << list->ItemText(row, 1 + value);
        rows << r;
    }
    return rows;
}

void CDhcpStaticPoolPage::DisableEditButtons()
{
    for (QPushButton *button : {m_add, m_edit, m_del})
        button->setEnabled(false);
}

// Works out the buttons from the present state alone, so it can be called after any change: a
// click in the list, a finished read, a failed write or a turn of the switch. Add needs no
// selection, Edit and Del do. The page's Apply button is left as it is, for it writes the switch
// itself.
void CDhcpStaticPoolPage::UpdateButtons()
{
    // The shown list may still be read: the rows decide what Add and Edit do.
    const bool writing = (m_write && m_write->IsBusy()) || (m_delete && m_delete->IsBusy());
    // A switch without a selected item (-1) counts as off here.
    if (m_server->ServerState() != CDhcpServerSettingsPage::kServerEnabled || !m_rows || m_rows->IsBusy()
        || writing) {
        DisableEditButtons();
        return;
    }
    const bool selected = m_shownList->SelectedRow() >= 0;
    m_add->setEnabled(true);
    m_edit->setEnabled(selected);
    m_del->setEnabled(selected);
}

// The state passed in decides only about the list; UpdateButtons asks the server page for the
// switch again. The switch must therefore already show that state when this is called.
void CDhcpStaticPoolPage::EnableByServerState(int state)
{
    m_shownList->setEnabled(state == CDhcpServerSettingsPage::kServerEnabled);
    UpdateButtons();
}

// Starts the reading of both lists. The buttons go off first, so that nobody edits rows about to
// be replaced; the Loaded handlers bring them back through UpdateButtons.
void CDhcpStaticPoolPage::LoadLists()
{
    m_server->ShowStatus(tr("Refresh..."));
    DisableEditButtons();
    m_server->LoadPartBinder(m_rows);
    m_shown->SetRowNumber(1);
    // Leaving out the free rows makes the shown positions differ from the device's indexes. With
    // row 1 in use, row 2 free and row 3 in use, the second shown line is device row 3.
    m_shown->SetSkipText(QLatin1String(kNoAddress));
    m_server->LoadPartBinder(m_shown);
}

// The switch is read before the lists because UpdateButtons depends on it when their results
// arrive. Nothing is requested while an earlier request runs or when the connection test fails.
void CDhcpStaticPoolPage::Refresh()
{
    if (!m_rows || IsBusy() || !m_server->TestConnection())
        return;
    m_server->LoadServerState();
    LoadLists();
    m_server->OnServerStateChanged();
}

// Picks the first free row of the device's table and gives its index to the dialog. Nothing is
// written yet, so a dialog closed without Apply leaves the row free.
void CDhcpStaticPoolPage::OnAdd()
{
    if (IsBusy())
        return;
    for (const Row &row : Rows()) {
        if (row.values[Ip] == QLatin1String(kNoAddress)) {
            m_dialog->OpenForAdding(row.index);
            return;
        }
    }
    m_server->ShowStatus(tr("The static pool is full."));
}

void CDhcpStaticPoolPage::OnEdit()
{
    const CNotifyListCtrl *shown = m_shownList;
    const int selected = shown->SelectedRow();
    if (selected < 0) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("No item selected!"));
        return;
    }
    if (IsBusy())
        return;
    // The shown line tells nothing about the device's index, so the row is found by its IP. This
    // relies on an address standing in one row only, which the dialog's check keeps up for entries
    // made here.
    const QString ip = shown->ItemText(selected, 1 + Ip);
    for (const Row &row : Rows()) {
        if (row.values[Ip] == ip) {
            m_dialog->OpenForEditing(row.index, row.values);
            return;
        }
    }
}

// Frees the selected row in one of two ways: through the model's delete object, which takes the
// MAC or the index, or by writing the row back with a free row's values.
void CDhcpStaticPoolPage::OnDel()
{
    const CNotifyListCtrl *shown = m_shownList;
    const int selected = shown->SelectedRow();
    if (selected < 0 || IsBusy())
        return;
    const QString ip = shown->ItemText(selected, 1 + Ip);
    const QString mac = shown->ItemText(selected, 1 + Mac);
    if (m_delete) {
        // The device frees the row holding the MAC, or the row of that index.
        QString freed = mac;
        if (m_server->Model().staticDeleteTakesIndex) {
            const QList<Row> rows = Rows();
            const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                          [&ip](const Row &each) { return each.values[Ip] == ip; });
            // The row is looked up before the question is asked, so without a match the user is
            // not asked about a delete that could not be sent.
            if (row == rows.cend())
                return;
            freed = QString::number(row->index);
        }
        if (m_server->Model().staticDeleteAsks
            && ModalSeam::Message(this, ModalSeam::Icon::Question,
                                  tr("Are you sure that you want to delete the selected entry ?"),
                                  QMessageBox::Yes | QMessageBox::No, tr("Warning"))
                   != QMessageBox::Yes)
            return;
        DisableEditButtons();
        // Each BeginSettingsWrite needs its EndSettingsWrite: the reply's handler calls it, or the
        // branch below when the request could not be started.
        m_server->BeginSettingsWrite();
        if (const char *deleting = m_server->Model().staticDeleteText)
            m_server->ShowStatus(tr(deleting));
        const bool started = m_server->RunGuarded([&] {
            CDhcpServerSettingsPage::Aim(m_delete);
            m_delete->VarList().GetAt(0)->value = freed;
            m_delete->Apply(false, false);
        });
        if (!started) {
            m_server->EndSettingsWrite(false);
            UpdateButtons();
        }
        return;
    }
    for (const Row &row : Rows()) {
        if (row.values[Ip] == ip) {
            WriteRow(row.index, FreeValues(m_server->Model().staticPool));
            return;
        }
    }
}

// Writes the switch alone; entries are sent by the dialog and by Del. On failure the error that
// ApplyServerState put in the status line stays.
void CDhcpStaticPoolPage::OnApply()
{
    if (m_server->ApplyServerState())
        m_server->ShowStatus(tr("Setting Success."));
}

// Returns true once the request has started, not once the device has taken it; that answer comes
// to OnWritten. False means nothing is under way, and the caller may keep its input.
bool CDhcpStaticPoolPage::WriteRow(int index, const QStringList &values)
{
    if (!m_write || IsBusy())
        return false;
    DisableEditButtons();
    m_server->BeginSettingsWrite();
    const bool started = m_server->RunGuarded([&] {
        CDhcpServerSettingsPage::Aim(m_write);
        // Aims the binder at one row: index 3 puts 3 after each column's OID. It must be set
        // before Apply, as the binder still has the suffix of the row written last.
        m_write->VarList().SetSuffix(QString::number(index));
        // A table without the status column takes the values before it.
        const int count = std::min(int(ValueCount), m_write->VarList().GetCount());
        // With seven columns the count is min(8, 7) = 7, so IP to domain are written and the
        // status text is left out. A values list that is too short gives empty texts for the rest.
        for (int value = Ip; value < count; ++value)
            m_write->VarList().GetAt(value)->value = values.value(value);
        m_write->Apply(false, false);
    });
    if (!started) {
        m_server->EndSettingsWrite(false);
        UpdateButtons();
    }
    return started;
}

// After a success the lists are read again, so they show what the device holds rather than what
// was sent. After a failure they are still right, and only the buttons need to come back.
void CDhcpStaticPoolPage::OnWritten(const SnmpResult &result)
{
    m_server->EndSettingsWrite(result.code == 0);
    m_server->ShowStatus(result.message);
    if (result.code != 0) {
        UpdateButtons();
        return;
    }
    m_server->RunGuarded([this] { LoadLists(); });
}

// Differs from OnWritten only in the order for a successful delete: LoadLists puts up "Refresh..."
// first and the reply's text then replaces it. Failures and the other models take the usual way.
void CDhcpStaticPoolPage::OnDeleted(const SnmpResult &result)
{
    if (result.code != 0 || !m_server->Model().staticDeleteToldAfterReload) {
        OnWritten(result);
        return;
    }
    m_server->EndSettingsWrite(true);
    // LoadLists sets the status line itself, so the message has to follow it.
    if (m_server->RunGuarded([this] { LoadLists(); }))
        m_server->ShowStatus(result.message);
}

// The entry dialog

CStaticPoolEntryDlg::CStaticPoolEntryDlg(CDhcpStaticPoolPage *page) : QDialog(page, Qt::Window), m_page(page)
{
    setObjectName(QStringLiteral("staticEntryDialog"));
    auto *box = new QGroupBox(tr("Static Pool Settings"), this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(box);
    auto *form = new QFormLayout(box);
    // Makes the fields in Value order, so that m_fields[value] is the field of that value. Values,
    // SetValues and Check all depend on this.
    for (int value = Ip; value < ValueCount; ++value) {
        QWidget *field = nullptr;
        if (value == Mac) {
            m_mac = new CHexEdit(box);
            // Twelve hex digits without separators, the form in which the rows hold a MAC. Check
            // refuses a shorter one.
            m_mac->setMaxLength(12);
            field = m_mac;
        } else if (value == Domain) {
            auto *edit = new CAsciiEdit(box);
            edit->setMaxLength(63);
            field = edit;
        } else if (value == Status) {
            auto *combo = new CNotifyComboBox(box);
            if (const NvOptionList *options = m_page->Server()->Model().staticPool[1 + Status].options)
                FillCombo(*options, combo);
            field = combo;
        } else {
            field = new CNotifyIPAddressCtrl(box);
        }
        field->setObjectName(QLatin1String(kEntryFields[value].second));
        form->addRow(tr(kEntryFields[value].first), field);
        m_fields << field;
        // A table without the status column.
        if (value == Status && !m_page->Server()->Model().staticPool[1 + Status].oid)
            form->setRowVisible(field, false);
    }
    auto *apply = CPluginPage::MakeButton(tr("Apply"), box);
    apply->setObjectName(QStringLiteral("entryApply"));
    form->addRow(apply);
    connect(apply, &QPushButton::clicked, this, &CStaticPoolEntryDlg::OnApply);
    // Comes last because it sets all eight fields.
    ClearFields();
}

// Returns the fields in the form the rows have, the status as its label. The result can thus be
// compared with a row's values and passed to WriteRow unchanged.
QStringList CStaticPoolEntryDlg::Values() const
{
    QStringList values;
    for (QWidget *field : m_fields) {
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
            values << address->Address();
        else if (auto *combo = qobject_cast<CNotifyComboBox *>(field))
            values << combo->currentText();
        else
            values << qobject_cast<QLineEdit *>(field)->text();
    }
    return values;
}

void CStaticPoolEntryDlg::SetValues(const QStringList &values)
{
    for (int value = Ip; value < ValueCount; ++value) {
        QWidget *field = m_fields[value];
        const QString text = values.value(value);
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field)) {
            address->SetAddress(text);
        } else if (auto *combo = qobject_cast<CNotifyComboBox *>(field)) {
            const int item = combo->findText(text);
            // A label the options do not have selects the first item, so the combo box is not left
            // without a selection.
            combo->setCurrentIndex(item >= 0 ? item : 0);
        } else {
            qobject_cast<QLineEdit *>(field)->setText(text);
        }
    }
}

// The same values that free a row on the device also serve as the empty form.
void CStaticPoolEntryDlg::ClearFields()
{
    SetValues(FreeValues(m_page->Server()->Model().staticPool));
}

// The index is that of a free row, but OnApply may still choose another one when the MAC is
// already assigned.
void CStaticPoolEntryDlg::OpenForAdding(int index)
{
    m_adding = true;
    m_index = index;
    m_former.clear();
    ClearFields();
    setWindowTitle(tr("Static IP Pool Adding"));
    // show() returns at once and the page stays usable behind the dialog. That is why the dialog's
    // Apply tests IsBusy and reads the rows anew instead of trusting the state at opening.
    show();
}

void CStaticPoolEntryDlg::OpenForEditing(int index, const QStringList &values)
{
    m_adding = false;
    m_index = index;
    // The values before editing, which Check needs to tell whether the IP or the MAC was changed
    // and to put the fields back.
    m_former = values;
    SetValues(values);
    setWindowTitle(tr("Static IP Pool Setting"));
    show();
}

// Returns the first refusal, so the order decides which message the user sees. The tests on the
// text alone come before the echo request, which takes time. An address refused for its form is
// emptied; most other refusals leave the input as it is.
PageCheck CStaticPoolEntryDlg::Check()
{
    const DhcpServerModel &model = m_page->Server()->Model();
    const auto address = [this](int value) { return qobject_cast<CNotifyIPAddressCtrl *>(m_fields[value]); };
    const auto refuse = [](CNotifyIPAddressCtrl *field, const QString &message) {
        field->ClearAddress();
        return PageCheck(message, field);
    };
    const QStringList entered = Values();
    const QString ip = entered[Ip];
    if (model.staticIpCheckedFirst && !model.isValidIpAddress(ip))
        return refuse(address(Ip), tr("Please input valid IP address"));
    const QList<CDhcpStaticPoolPage::Row> rows = m_page->Rows();
    for (const CDhcpStaticPoolPage::Row &row : rows) {
        if ((m_adding || row.index != m_index) && row.values[Ip] == ip)
            return {tr("Reject: The IP has already existed. "), nullptr, false, tr("Warning")};
    }
    if (!model.isValidSubnetMask(entered[Mask]))
        return refuse(address(Mask), model.staticIpCheckedFirst ? tr("Please input valid Submask.")
                                                                : tr("Please input valid SubMask."));
    const bool noGateway = entered[Gateway] == QLatin1String(kNoAddress) && model.staticTakesEmptyGateway;
    if (!model.isValidIpAddress(entered[Gateway]) && !noGateway)
        return refuse(address(Gateway), tr("Please input valid Gateway."));
    const char *const winsText = model.staticIpCheckedFirst ? QT_TR_NOOP("Please input valid WINS.")
                                                            : QT_TR_NOOP("Please input valid Wins.");
    for (const auto &[value, message] : {std::pair{int(Wins), winsText},
                                         std::pair{int(Dns), QT_TR_NOOP("Please input valid DNS.")}}) {
        const bool empty = entered[value] == QLatin1String(kNoAddress);
        if (!model.isValidIpAddress(entered[value]) && !(empty && model.staticTakesEmptyWinsDns))
            return refuse(address(value), tr(message));
    }
    CHexEdit *mac = m_mac;
    if (entered[Mac].size() < 12 || entered[Mac] == QLatin1String(kPoolNoMac))
        return {tr("Please input valid MAC."), mac};
    // For models that check the IP at the start this passes already; for the others it is the
    // first test of the address's form.
    if (!model.isValidIpAddress(ip))
        return refuse(address(Ip), tr("Please input valid IP address"));
    if (ip == CPluginSettings::Module().AgentAddress())
        return {tr("Reject: The IP is the system IP."), nullptr};
    // An entry edited without changing its IP is not pinged, since its own client may well answer
    // there. A new address is tested with a wait of 10 hundredths, a tenth of a second, for each
    // request.
    if ((m_adding || ip != m_former.value(Ip)) && PingHost(ip, kPingWait))
        return {tr("Reject: The IP already has been used."), address(Ip)};
    const CDhcpDynamicPoolPage *pool = m_page->Server()->DynamicPage();
    const quint32 number = PageHelpers::IpTextToNumber(ip);
    if (number < pool->Start() + pool->Range() && number >= pool->Start())
        return {tr("Reject: The IP has already existed in IP Dynamic pool."), nullptr};
    // The MAC of an entry cannot be changed while its IP stays the same; all fields go back to the
    // former values. A difference in upper and lower case is no change.
    if (!m_adding && ip == m_former.value(Ip) && !PageHelpers::EqualNoCase(entered[Mac], m_former.value(Mac))) {
        SetValues(m_former);
        return {tr("Reject: DHCPS static IP already exists in static DHCP server!"), nullptr};
    }
    // An edited entry cannot take the MAC of another: that row would be
    // overwritten and the edited one kept.
    if (!m_adding) {
        // Free rows cannot match, because the MAC of zeros was refused above. When adding, a MAC
        // found in another row is no refusal: OnApply redirects the write to that row.
        for (const CDhcpStaticPoolPage::Row &row : rows) {
            if (row.index != m_index && PageHelpers::EqualNoCase(row.values[Mac], entered[Mac]))
                return {tr("Reject: The MAC Address is assigned in another entry."), mac};
        }
    }
    return PageCheck::Pass();
}

void CStaticPoolEntryDlg::OnApply()
{
    CDhcpServerSettingsPage *server = m_page->Server();
    if (m_page->IsBusy())
        return;
    const PageCheck refusal = Check();
    if (!refusal.Passed()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, refusal.message, QMessageBox::Ok, refusal.caption);
        // Some refusals concern no single field and carry none, so the focus then stays where it
        // was.
        if (refusal.field)
            refusal.field->setFocus();
        return;
    }
    const QStringList entered = Values();
    int index = m_index;
    // A MAC assigned already: its row takes the new values.
    if (m_adding) {
        // If row 4 is the free one and row 2 already holds the MAC, index becomes 2: row 2 gets
        // the new values and row 4 remains free. Without this the same MAC would stand in two
        // rows.
        for (const CDhcpStaticPoolPage::Row &row : m_page->Rows()) {
            if (PageHelpers::EqualNoCase(row.values[Mac], entered[Mac])) {
                index = row.index;
                break;
            }
        }
    }
    // The switch is written first and synchronously; the row's write follows whatever its result.
    server->ApplyServerState();
    // The dialog closes as soon as the write has started, so a later refusal by the device appears
    // in the page's status line. If it did not start, the dialog stays open with the input.
    if (m_page->WriteRow(index, entered))
        hide();
}
