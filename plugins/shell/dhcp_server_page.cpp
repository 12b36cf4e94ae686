/*
 * Runs the DHCP server page: a switch for the server and three parts behind radio buttons, the
 * dynamic pool, the static pool and the lists of current pools. Choosing a part shows it and loads
 * it, unless the model wants a form only, where choosing loads nothing and one Apply is handed on.
 * Applying the dynamic pool checks its fields, writes the pool, then writes the switch once that
 * write has ended; with the switch off only the switch is written. The parts reach the model, the
 * connection test and the status line through the server page.
 */
#include "plugins/shell/dhcp_server_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/dhcp_static_pool.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One number serves as index into kPoolFields, as position in PoolFields() and as entry of the
// model's dynamicPool table. A new field must take the same place in all of them, or values land
// in the wrong widgets.
enum PoolEntry { PoolStart, PoolRange, PoolMask, PoolGateway, PoolWins, PoolDns, PoolDomain, PoolLease, PoolStatus };

using PluginPages::kNoAddress;
// In seconds: 365 days of 86400. The limit is also spelled out in the lease field's label and in
// the refusals, which must change with it.
constexpr int kLongestLease = 31536000;
// The most addresses a dynamic pool hands out.
constexpr int kLargestPoolSize = 255;

// The pool's fields, in the table's order.
struct PoolField
{
    // Source text, translated with tr() when the row is added.
    const char *label;
    // Becomes the widget's object name.
    const char *name;
};

// The translation context must stay the name of the class that calls tr() on these labels, or the
// lookup finds no translation.
const PoolField kPoolFields[] = {
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "IP Assigned From"), "poolStart"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "The Range of Pool (1-255)"), "poolRange"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "SubMask"), "poolMask"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Gateway"), "poolGateway"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Wins"), "poolWins"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "DNS"), "poolDns"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Domain Name"), "poolDomain"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Lease Time (60 - 31536000 sec)"), "poolLease"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Status"), "poolStatus"},
};

// start <= address < start + range, in unsigned 32 bits.
bool InPool(quint32 address, quint32 start, quint32 range)
{
    return address < start + range && address >= start;
}

// A pool kept as its first and last address stays within its start's last
// octet: last octet + size <= 254.
constexpr int kLastPoolOctet = 254;

// The number after an address's last dot (0 when there is none).
int PoolLastOctet(const QString &address)
{
    return PageHelpers::ParseNumber(address.section(QLatin1Char('.'), -1), 0);
}

} // namespace

// m_model is set before the body runs because the parts made below already read it through Model()
// in their own constructors.
CDhcpServerSettingsPage::CDhcpServerSettingsPage(const DhcpServerModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("DHCP Server"), parent), m_model(model)
{
    QFormLayout *form = Form();
    // With a title the rows go into a group box of their own; without one they go straight into
    // the page's form.
    if (m_model.settingsTitle) {
        auto *settings = new QGroupBox(tr(m_model.settingsTitle), this);
        settings->setObjectName(QStringLiteral("settingsGroup"));
        form = new QFormLayout(settings);
        Form()->addRow(settings);
    }
    auto *kinds = new QHBoxLayout;
    m_kinds = new QButtonGroup(this);
    const char *const kindTexts[] = {QT_TR_NOOP("Dynamic Pool Settings "), QT_TR_NOOP("Static Pool Settings"),
                                     QT_TR_NOOP("Current IP Mapping List")};
    const char *const kindNames[] = {"dynamicPoolKind", "staticPoolKind", "currentPoolsKind"};
    // The kind is the index into both arrays and the button's id, which lets PoolKind() return
    // checkedId() as it is.
    for (int kind = DynamicPool; kind <= CurrentPools; ++kind) {
        auto *radio = new QRadioButton(tr(kindTexts[kind]), this);
        radio->setObjectName(QLatin1String(kindNames[kind]));
        m_kinds->addButton(radio, kind);
        kinds->addWidget(radio);
    }
    kinds->addStretch();
    m_kinds->button(DynamicPool)->setChecked(true);
    form->addRow(kinds);

    m_stateLabel = new QLabel(tr("Function Enable/Disable"), this);
    m_state = new CNotifyComboBox(this);
    m_state->setObjectName(QStringLiteral("state"));
    form->addRow(m_stateLabel, m_state);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("poolGroup"));
    auto *parts = new QVBoxLayout(m_group);
    m_dynamic = new CDhcpDynamicPoolPage(this);
    m_static = new CDhcpStaticPoolPage(this);
    m_current = new CDhcpCurrentPoolsPage(this);
    // The parts take this page as constructor argument to keep a pointer to it, and are then moved
    // into the group box that lays them out.
    for (QWidget *part : {static_cast<QWidget *>(m_dynamic), static_cast<QWidget *>(m_static),
                          static_cast<QWidget *>(m_current)}) {
        part->setParent(m_group);
        parts->addWidget(part);
    }
    form->addRow(m_group);
    // Checking the first button above ran no slot, so the matching part is shown by hand. Nothing
    // is loaded until OnLoaded() or a click.
    ShowPart(m_dynamic);

    Guard([this] {
        m_stateBinder = new CPageBinder(this);
        m_stateBinder->SetTable(m_model.serverState, SVT_SV);
        // Refresh() uses the switch's state right after LoadServerState(), and OnPoolWritten()
        // takes the result of ApplyServerState() at once, so neither may return with the request
        // still running.
        m_stateBinder->SetMode(CPageBinderBase::Synchronous);
        m_stateBinder->Bind(0, m_state);
        connect(m_stateBinder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    });
    connect(m_state, &CNotifyComboBox::SelectionChanged, this, &CDhcpServerSettingsPage::OnServerStateChanged);
    connect(m_kinds, &QButtonGroup::idClicked, this, &CDhcpServerSettingsPage::SelectPoolKind);
    if (m_model.formOnly)
        MakeForm();
}

// Turns the page into a plain form: the current pools can't be chosen, the parts lose their own
// Apply buttons, and a single one asks for the apply through ApplyRequested. It runs last in the
// constructor because it needs the parts and the radio buttons.
void CDhcpServerSettingsPage::MakeForm()
{
    m_kinds->button(CurrentPools)->hide();
    m_dynamic->ApplyButton()->hide();
    m_static->ApplyButton()->hide();
    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("dhcpFormApply"));
    Form()->addRow(apply);
    connect(apply, &QPushButton::clicked, this, &CSettingsPage::ApplyRequested);
}

CDhcpServerSettingsPage::~CDhcpServerSettingsPage() = default;

// Empty when no source of the address has been set; CheckLastAddressPool() then leaves out its
// test against the device's own address.
QString CDhcpServerSettingsPage::SystemAddress() const
{
    return m_systemAddress ? m_systemAddress() : QString();
}

int CDhcpServerSettingsPage::PoolKind() const
{
    return m_kinds->checkedId();
}

// The combo's index is compared with kServerEnabled, so the order of its items carries meaning.
// With nothing selected it is -1.
int CDhcpServerSettingsPage::ServerState() const
{
    return m_state->currentIndex();
}

// The switch's binder is made under Guard() and may be null; the parts test their own binders the
// same way.
bool CDhcpServerSettingsPage::OwnRequestsBusy() const
{
    return (m_stateBinder && m_stateBinder->IsBusy()) || m_dynamic->IsBusy() || m_static->IsBusy()
           || m_current->IsBusy();
}

void CDhcpServerSettingsPage::ShowPart(QWidget *part)
{
    // The current pools need no switch: the group takes its room.
    const bool current = part == m_current;
    m_stateLabel->setVisible(!current);
    m_state->setVisible(!current);
    for (QWidget *each : {static_cast<QWidget *>(m_dynamic), static_cast<QWidget *>(m_static),
                          static_cast<QWidget *>(m_current)})
        each->setVisible(each == part);
}

void CDhcpServerSettingsPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed.
    if (result.code == 0)
        SelectPoolKind(PoolKind());
}

// Serves clicks as well as calls from OnLoaded(), so it checks the button itself. An id without a
// button changes nothing.
void CDhcpServerSettingsPage::SelectPoolKind(int kind)
{
    if (QAbstractButton *button = m_kinds->button(kind))
        button->setChecked(true);
    // Loading here would overwrite the user's entries when they merely look at the other part. The
    // current pools are ignored, as their button is hidden.
    if (m_model.formOnly) {
        // Only shown: a form's parts hold what the user typed.
        if (kind == DynamicPool || kind == StaticPool)
            ShowPart(kind == DynamicPool ? static_cast<QWidget *>(m_dynamic) : m_static);
        return;
    }
    switch (kind) {
    case DynamicPool:
        ShowPart(m_dynamic);
        m_dynamic->Refresh();
        break;
    case StaticPool:
        ShowPart(m_static);
        m_static->Refresh();
        break;
    case CurrentPools:
        ShowPart(m_current);
        m_current->Refresh();
        break;
    default:
        break;
    }
}

void CDhcpServerSettingsPage::LoadServerState()
{
    if (!m_stateBinder)
        return;
    Guard([this] {
        AimAtModuleAgent(m_stateBinder);
        m_stateBinder->Load();
    });
}

// False when there is no binder or the guarded call failed. Callers report success only on true.
bool CDhcpServerSettingsPage::ApplyServerState()
{
    if (!m_stateBinder)
        return false;
    return Guard([this] {
        AimAtModuleAgent(m_stateBinder);
        m_stateBinder->Apply(true, true);
    });
}

// Besides following the combo, this is called by Refresh() after a load, so the fields match the
// loaded switch even if the combo's selection did not change.
void CDhcpServerSettingsPage::OnServerStateChanged()
{
    const int state = ServerState();
    m_dynamic->EnableByServerState(state);
    m_static->EnableByServerState(state);
}

// The dynamic pool

CDhcpDynamicPoolPage::CDhcpDynamicPoolPage(CDhcpServerSettingsPage *server) : QWidget(server), m_server(server)
{
    auto *box = new QGroupBox(tr("Dynamic Pool Settings"), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto *form = new QFormLayout(box);
    m_f.start = new CNotifyIPAddressCtrl(box);
    m_f.range = new CNumberEdit(box);
    m_f.mask = new CNotifyIPAddressCtrl(box);
    m_f.gateway = new CNotifyIPAddressCtrl(box);
    m_f.wins = new CNotifyIPAddressCtrl(box);
    m_f.dns = new CNotifyIPAddressCtrl(box);
    m_f.domain = new CAsciiEdit(box);
    m_f.domain->setMaxLength(64);
    m_f.lease = new CNumberEdit(box);
    m_f.status = new CNotifyComboBox(box);
    // Taken only after every widget above exists, since the list copies the pointers. The hidden
    // end field is not part of it.
    const QList<QWidget *> fields = PoolFields();
    for (int entry = PoolStart; entry <= PoolStatus; ++entry) {
        fields[entry]->setObjectName(QLatin1String(kPoolFields[entry].name));
        form->addRow(tr(kPoolFields[entry].label), fields[entry]);
    }
    m_f.apply = new QPushButton(tr("Apply"), box);
    m_f.apply->setObjectName(QStringLiteral("poolApply"));
    form->addRow(m_f.apply);
    connect(m_f.apply, &QPushButton::clicked, this, &CDhcpDynamicPoolPage::OnApply);

    // A pool kept as its first and last address: the end is read and
    // written through a field of its own, never shown, and the size is
    // worked out from it; such a pool has no status.
    const bool lastAddress = m_server->Model().poolKeptAsLastAddress;
    // A negative lowest value means the model sets no limits on the field itself; the checks at
    // Apply hold either way.
    if (const int lowest = m_server->Model().poolSizeFieldLowest; lowest >= 0)
        m_f.range->SetRange(lowest, kLargestPoolSize, true);
    if (lastAddress) {
        // Exists only for this kind of pool, so SetPoolEnd() and the size calculation in
        // OnPoolLoaded() must stay behind the same model flag.
        m_f.end = new CNotifyIPAddressCtrl(box);
        m_f.end->setObjectName(QStringLiteral("poolEnd"));
        m_f.end->hide();
        form->setRowVisible(fields[PoolStatus], false);
        const std::pair<int, const char *> kLastAddressLabels[] = {
            {PoolRange, QT_TR_NOOP("The Range of Pool (1-254)")},
            {PoolMask, QT_TR_NOOP("Subnet Mask")},
            {PoolWins, QT_TR_NOOP("WINS")}};
        for (const auto &[entry, text] : kLastAddressLabels) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(fields[entry])))
                label->setText(tr(text));
        }
    }
    m_server->RunGuarded([&] {
        m_binder = new CPageBinder(this);
        // A pool kept as two addresses names its objects' instances.
        m_binder->SetTable(m_server->Model().dynamicPool, lastAddress ? MVT_SV : SVT_SV);
        // Entry PoolRange holds the end address in one kind of table and the size in the other,
        // hence the swapped widget. The loop stops at the lease where there is no status to bind.
        for (int entry = PoolStart; entry <= (lastAddress ? PoolLease : PoolStatus); ++entry)
            m_binder->Bind(entry, lastAddress && entry == PoolRange ? m_f.end : fields[entry]);
        connect(m_binder, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
        connect(m_binder, &CPageBinderBase::Loaded, this, &CDhcpDynamicPoolPage::OnPoolLoaded);
        connect(m_binder, &CPageBinderBase::Applied, this, &CDhcpDynamicPoolPage::OnPoolWritten);
    });
}

QList<QWidget *> CDhcpDynamicPoolPage::PoolFields() const
{
    return {m_f.start, m_f.range, m_f.mask, m_f.gateway, m_f.wins, m_f.dns, m_f.domain, m_f.lease, m_f.status};
}

bool CDhcpDynamicPoolPage::IsBusy() const
{
    return m_binder && m_binder->IsBusy();
}

quint32 CDhcpDynamicPoolPage::Start() const
{
    return PageHelpers::IpTextToNumber(m_f.start->Address());
}

quint32 CDhcpDynamicPoolPage::Range() const
{
    return PageHelpers::IpTextToNumber(m_f.range->text());
}

// Any state but enabled, no selection included, locks the fields. The Apply button is not among
// them and stays usable, since switching the server off must still be written.
void CDhcpDynamicPoolPage::EnableByServerState(int state)
{
    for (QWidget *field : PoolFields())
        field->setEnabled(state == CDhcpServerSettingsPage::kServerEnabled);
}

// A running request ends this before the connection is tested. The switch is loaded first, so that
// the fields can be enabled or locked by it while the pool's own load reports to OnPoolLoaded().
void CDhcpDynamicPoolPage::Refresh()
{
    if (!m_binder || IsBusy() || !m_server->TestConnection())
        return;
    m_server->LoadServerState();
    m_server->LoadPartBinder(m_binder);
    m_server->OnServerStateChanged();
}

void CDhcpDynamicPoolPage::OnPoolLoaded(const SnmpResult &result)
{
    if (m_server->Model().poolKeptAsLastAddress) {
        // Both ends count, hence the + 1: .10 to .59 gives 59 - 10 + 1 = 50. The last octets
        // suffice because SetPoolEnd() keeps the pool within one.
        const int size = PoolLastOctet(m_f.end->Address()) - PoolLastOctet(m_f.start->Address()) + 1;
        m_f.range->setText(QString::number(size));
    }
    m_server->ShowStatus(result.message);
}

bool CDhcpDynamicPoolPage::SetPoolEnd()
{
    const QString start = m_f.start->Address();
    const int size = PageHelpers::ParseNumber(m_f.range->text(), 0);
    if (PoolLastOctet(start) + size > kLastPoolOctet)
        return false;
    // A size of 0, also what an empty field counts as, passes the test above and gives the address
    // before the start; CheckLastAddressPool() refuses it before anything of the pool is written.
    const quint32 end = PageHelpers::IpTextToNumber(start) + quint32(size) - 1;
    m_f.end->SetAddress(QStringLiteral("%1.%2.%3.%4")
                         .arg(end >> 24)
                         .arg((end >> 16) & 0xFF)
                         .arg((end >> 8) & 0xFF)
                         .arg(end & 0xFF));
    return true;
}

// For addresses that must be typed again: the field is emptied and named in the refusal.
PageCheck CDhcpDynamicPoolPage::RefuseAddress(CNotifyIPAddressCtrl *field, const QString &message)
{
    field->ClearAddress();
    return PageCheck(message, field);
}

// Returns the first refusal found, so the order of the tests decides which message the user sees.
// OnApply() has already set the pool's end by then.
PageCheck CDhcpDynamicPoolPage::CheckLastAddressPool()
{
    const DhcpServerModel &model = m_server->Model();
    CNotifyIPAddressCtrl *start = m_f.start;
    CNumberEdit *range = m_f.range;
    if (start->IsBlank())
        return {tr("Please input valid IP address"), start};
    if (range->text().isEmpty())
        return {tr("Please input a number between 1 and 254."), range};
    if (!model.isValidIpAddress(start->Address()))
        return RefuseAddress(start, tr("Please input valid IP address"));
    // Gateway, WINS and DNS may stay empty.
    for (const auto &[field, message] : {std::pair{m_f.gateway, QT_TR_NOOP("Please input valid Gateway.")},
                                         std::pair{m_f.wins, QT_TR_NOOP("Please input valid WINS.")},
                                         std::pair{m_f.dns, QT_TR_NOOP("Please input valid DNS.")}}) {
        const QString text = field->Address();
        // kNoAddress is what an empty field reads as, so it is let through although it is no valid
        // host address.
        if (!model.isValidIpAddress(text) && text != QLatin1String(kNoAddress))
            return RefuseAddress(field, tr(message));
    }
    if (!model.isValidSubnetMask(m_f.mask->Address()))
        return RefuseAddress(m_f.mask, tr("Please input valid Submask."));
    // Any address of the pool handed out would take the device's own.
    const QString system = m_server->SystemAddress();
    if (!system.isEmpty() && InPool(PageHelpers::IpTextToNumber(system), Start(), Range())) {
        start->ClearAddress();
        return {tr("Reject:DHCPS dynamic IP pool will cover system IP"), start};
    }
    CNumberEdit *lease = m_f.lease;
    // Text that is no number counts as 0 and falls below the lower limit.
    const int seconds = PageHelpers::ParseNumber(lease->text(), 0);
    if (seconds < 60 || seconds > kLongestLease)
        return {tr("Please input a number between 60 and 31536000!"), lease};
    const int count = PageHelpers::ParseNumber(range->text(), 0);
    // Coming from OnApply(), a size above 254 has already been refused by SetPoolEnd(), so here it
    // is the lower limit that still catches something.
    if (count < 1 || count > kLastPoolOctet)
        return {tr("Please input a number between 1 and 254!"), range};
    return PageCheck::Pass();
}

// The check for pools kept as start and size. It differs from CheckLastAddressPool() in that the
// gateway is required and the static pool's addresses must stay outside the range.
PageCheck CDhcpDynamicPoolPage::CheckPool()
{
    const DhcpServerModel &model = m_server->Model();
    CNotifyIPAddressCtrl *start = m_f.start;
    CNumberEdit *range = m_f.range;
    if (start->IsBlank())
        return {tr("Please input valid IP address"), start};
    // These models refuse a bad size before any address is looked at. The others test here only
    // that there is one, and its limits at the very end. toInt() gives 0 for text that is no
    // number, which is refused too.
    if (model.rangeCheckedFirst) {
        const int value = range->text().trimmed().toInt();
        if (value < 1 || value > 255) {
            range->clear();
            return {tr("The range must set between 1-255."), range, false, tr("Modules")};
        }
    } else if (range->text().isEmpty()) {
        return {tr("Please input a number between 1 and 255."), range};
    }
    const quint32 system = PageHelpers::IpTextToNumber(m_server->SystemAddress());
    const quint32 first = Start();
    const quint32 size = Range();
    if (InPool(system, first, size))
        return {tr("Reject: The DHCP dynamic IP pool will cover system IP."), nullptr};
    // An address reserved for one client must not also be handed out from the dynamic pool.
    for (const QString &taken : m_server->StaticPage()->ShownAddresses()) {
        if (InPool(PageHelpers::IpTextToNumber(taken), first, size))
            return {tr("Reject: The DHCP dynamic IP pool will cover Static IP."), nullptr};
    }
    if (!model.isValidIpAddress(start->Address()))
        return RefuseAddress(start, tr("Please input valid IP address"));
    if (!model.isValidIpAddress(m_f.gateway->Address()))
        return RefuseAddress(m_f.gateway, tr("Please input valid Gateway."));
    // WINS and DNS may stay empty.
    for (const auto &[field, message] : {std::pair{m_f.wins, QT_TR_NOOP("Please input valid Wins.")},
                                         std::pair{m_f.dns, QT_TR_NOOP("Please input valid DNS.")}}) {
        const QString text = field->Address();
        if (!model.isValidIpAddress(text) && text != QLatin1String(kNoAddress))
            return RefuseAddress(field, tr(message));
    }
    if (!model.isValidSubnetMask(m_f.mask->Address()))
        return RefuseAddress(m_f.mask, tr("Please input valid SubMask."));
    // InPool() has already caught this for a normal size; with size 0 it answers false even for
    // the start itself, so equality needs its own test.
    if (first == system) {
        start->ClearAddress();
        return {tr("Reject:DHCPS dynamic IP pool will cover system IP"), nullptr};
    }
    CNumberEdit *lease = m_f.lease;
    const int seconds = PageHelpers::ParseNumber(lease->text(), 0);
    if (seconds < 60 || seconds > kLongestLease)
        return {tr("Please input a number between 60 and 31536000!"), lease};
    const int count = PageHelpers::ParseNumber(range->text(), 0);
    if (count < 1 || count > 255)
        return {tr("Please input a number between 1 and 255!"), range};
    return PageCheck::Pass();
}

// Goes from the cheap local checks to the connection test and only then to the write, so a refused
// entry sends nothing. The pool's result arrives in OnPoolWritten().
void CDhcpDynamicPoolPage::OnApply()
{
    if (!m_binder || m_server->IsBusy())
        return;
    // The pool's end follows its start and size whatever the switch says.
    if (m_server->Model().poolKeptAsLastAddress && !SetPoolEnd()) {
        m_server->Refuse({tr("Invalid IP Range!"), nullptr});
        return;
    }
    // A server switched off: only the switch is written.
    if (m_server->ServerState() != CDhcpServerSettingsPage::kServerEnabled) {
        if (m_server->TestConnection() && m_server->ApplyServerState())
            m_server->ShowStatus(tr("Setting Success."));
        return;
    }
    const PageCheck refusal = m_server->Model().poolKeptAsLastAddress ? CheckLastAddressPool() : CheckPool();
    if (!refusal.Passed()) {
        m_server->Refuse(refusal);
        return;
    }
    if (!m_server->TestConnection())
        return;
    // The switch follows once the pool's write has ended.
    m_server->BeginSettingsWrite();
    const bool started = m_server->RunGuarded([this] {
        CDhcpServerSettingsPage::Aim(m_binder);
        m_binder->Apply(true, true);
    });
    // The write never started, so OnPoolWritten() can't be counted on to close the step opened
    // above; it is closed here as failed.
    if (!started)
        m_server->EndSettingsWrite(false);
}

// Second half of OnApply(). The switch is written even after a refused pool write, but success
// needs both.
void CDhcpDynamicPoolPage::OnPoolWritten(const SnmpResult &result)
{
    const bool switched = m_server->ApplyServerState();
    if (result.code != 0)
        m_server->ShowStatus(result.message);
    const bool written = result.code == 0 && switched;
    // A success once the device answered the step's end.
    m_server->EndSettingsWrite(written, [server = m_server, written](const SnmpResult &answer) {
        // Runs later, when the step's end is answered, so it holds copies of the page pointer and
        // the outcome rather than references to locals.
        if (written && answer.code == 0)
            server->ShowStatus(tr("Setting Success."));
    });
}

// The current pools

CDhcpCurrentPoolsPage::CDhcpCurrentPoolsPage(CDhcpServerSettingsPage *server) : QWidget(server), m_server(server)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto listIn = [&](const QString &title, const char *name) {
        auto *box = new QGroupBox(title, this);
        auto *boxLayout = new QVBoxLayout(box);
        auto *list = new CNotifyListCtrl(box);
        list->setObjectName(QLatin1String(name));
        boxLayout->addWidget(list);
        layout->addWidget(box);
        return list;
    };
    CNotifyListCtrl *dynamicList = listIn(tr("Current DHCP Dynamic Pools"), "currentDynamicList");
    CNotifyListCtrl *staticList = listIn(tr("Current DHCP Static Pools"), "currentStaticList");
    auto *refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("currentRefresh"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refresh);
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &CDhcpCurrentPoolsPage::Refresh);

    m_server->RunGuarded([&] {
        const DhcpServerModel &model = m_server->Model();
        // The tuples carry the addresses of the member pointers, so the loop can store each new
        // binder in its member.
        for (auto [binder, table, list] : {std::tuple{&m_dynamicList, model.currentDynamic, dynamicList},
                                           std::tuple{&m_staticList, model.currentStatic, staticList}}) {
            *binder = new CPageBinder(this);
            (*binder)->SetTable(table, MVT_UMV, 1);
            (*binder)->SetListCtrl(list, false);
            connect(*binder, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
            connect(*binder, &CPageBinderBase::Loaded, this,
                    [this](const SnmpResult &result) { m_server->ShowStatus(result.message); });
        }
        // Without a trigger table m_triggers stays null, and Refresh() reads the lists directly.
        if (model.currentTriggers) {
            m_triggers = new CPageBinder(this);
            m_triggers->SetTable(model.currentTriggers, SVT_SV);
            connect(m_triggers, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
            connect(m_triggers, &CPageBinderBase::Applied, this, &CDhcpCurrentPoolsPage::OnTriggersWritten);
        }
    });
}

bool CDhcpCurrentPoolsPage::IsBusy() const
{
    return (m_dynamicList && m_dynamicList->IsBusy()) || (m_staticList && m_staticList->IsBusy())
           || (m_triggers && m_triggers->IsBusy());
}

// Has two ways to the lists: at once, or after the triggers' write through OnTriggersWritten().
// Nothing happens while a load or trigger write is still running.
void CDhcpCurrentPoolsPage::Refresh()
{
    if (!m_dynamicList || IsBusy())
        return;
    m_server->ShowStatus(tr("Refresh..."));
    if (!m_triggers) {
        LoadLists();
        return;
    }
    // The device rebuilds both tables first; they are read once it has.
    m_server->RunGuarded([this] {
        CDhcpServerSettingsPage::Aim(m_triggers);
        // No control is bound to the triggers, so their values are put into the variable list by
        // hand.
        for (int trigger = 0; trigger < m_triggers->VarList().GetCount(); ++trigger)
            m_triggers->VarList().GetAt(trigger)->value = QStringLiteral("1");
        m_triggers->Apply(false, false);
    });
}

void CDhcpCurrentPoolsPage::LoadLists()
{
    m_server->LoadPartBinder(m_dynamicList);
    m_server->LoadPartBinder(m_staticList);
}

void CDhcpCurrentPoolsPage::OnTriggersWritten(const SnmpResult &result)
{
    // After a failed trigger write the lists are not read again; they keep their rows and the
    // status line tells why.
    if (result.code != 0) {
        m_server->ShowStatus(result.message);
        return;
    }
    m_server->RunGuarded([this] { LoadLists(); });
}
