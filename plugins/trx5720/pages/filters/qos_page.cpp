/*
 * Shows and edits the device's QoS switch, its two classifiers and its rule table. A read fills
 * the status box, the classifier values and the hidden m_slots, from which OnLoaded builds the
 * visible list and looks for a free row. Add checks the editor with CheckQosRule, then writes the
 * settings and one free row; Apply writes the settings and the state of each listed rule. All
 * writes share m_write, so each step fills it just before it is sent. EndWrite and WriteEnded
 * close a write and start a new read, except after a failure or with QoS switched off.
 */
#include "plugins/trx5720/pages/filters/qos_page.h"

#include "common/controls/address_checks.h"
#include "common/controls/check_list_ctrl.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/ordered_run.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/core/value_maps.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

// Joined to the object numbers as adjacent string literals, in the tables and in kQosRuleStateOid
// alike, which needs a macro.
#define TRX_QOS "1.3.6.1.4.1.38517.10.37.36.3.6."

namespace Trx5720 {

namespace {

const SnmpVarEntry kQosStatus[] = {
    {TRX_QOS "1", "dot11QosStatus", SyntaxInteger, AccessReadWrite, &TrxMaps::dot11QosStatusOptions},
    {},
};

// Read as numbers (0 off, 1 on); shown in their boxes by hand.
const SnmpVarEntry kQosClassifiers[] = {
    {TRX_QOS "2.1", "dot11QosHttp", SyntaxInteger, AccessReadWrite},
    {TRX_QOS "2.2", "dot11QosAutomatic", SyntaxInteger, AccessReadWrite},
    {},
};

// Every row of the device's rule table; the row's index is its key.
const SnmpVarEntry kQosRules[] = {
    {TRX_QOS "2.5.1.1", "dot11QosRulesIndex", SyntaxInteger, AccessNotAccessible},
    {TRX_QOS "2.5.1.2", "dot11QosRulesState", SyntaxInteger, AccessReadWrite, &TrxMaps::dot11QosRulesStateOptions},
    {TRX_QOS "2.5.1.3", "dot11QosRulesName", SyntaxDisplayString, AccessReadWrite},
    {TRX_QOS "2.5.1.4", "dot11QosRulesPriority", SyntaxInteger, AccessReadWrite,
     &TrxMaps::dot11QosRulesPriorityOptions},
    {TRX_QOS "2.5.1.5", "dot11QosRulesProtocol", SyntaxInteger, AccessReadWrite},
    {TRX_QOS "2.5.1.6", "dot11QosRulesProtocolType", SyntaxInteger, AccessReadWrite,
     &TrxMaps::dot11QosRulesProtocolTypeOptions},
    {TRX_QOS "2.5.1.7", "dot11QosRulesHostOneIpStart", SyntaxIpAddress, AccessReadWrite},
    {TRX_QOS "2.5.1.8", "dot11QosRulesHostOneIpEnd", SyntaxIpAddress, AccessReadWrite},
    {TRX_QOS "2.5.1.10", "dot11QosRulesHostOnePortStart", SyntaxInteger, AccessReadWrite},
    {TRX_QOS "2.5.1.11", "dot11QosRulesHostOnePortEnd", SyntaxInteger, AccessReadWrite},
    {TRX_QOS "2.5.1.13", "dot11QosRulesHostTwoIpStart", SyntaxIpAddress, AccessReadWrite},
    {TRX_QOS "2.5.1.14", "dot11QosRulesHostTwoIpEnd", SyntaxIpAddress, AccessReadWrite},
    {TRX_QOS "2.5.1.16", "dot11QosRulesHostTwoPortStart", SyntaxInteger, AccessReadWrite},
    {TRX_QOS "2.5.1.17", "dot11QosRulesHostTwoPortEnd", SyntaxInteger, AccessReadWrite},
    {},
};
// These are the columns of m_slots and at the same time the positions in kQosRules, so the two
// change together. FillRule also lines its values up with them.
enum QosSlotColumn { QosSlotIndex, QosSlotState, QosSlotName, QosSlotPriority, QosSlotProtocol, QosSlotProtocolType,
                     QosSlotHost1Start, QosSlotHost1End, QosSlotPort1Start, QosSlotPort1End, QosSlotHost2Start,
                     QosSlotHost2End, QosSlotPort2Start, QosSlotPort2End };

// A write's table: filled on the spot with the objects it sends.
const SnmpVarEntry kQosWrite[] = {
    {TRX_QOS "1", "dot11QosStatus", SyntaxInteger, AccessReadWrite},
    {},
};

// The protocol types in the editor's order, with the number each writes
// (-1: the user's own) and whether its rules take ports.
struct QosProtocolRow
{
    const char *label;
    // 256 and 257 lie above what IP's one-byte protocol field can hold, so they cannot collide
    // with a number typed under "Other".
    int number;
    bool ports;
};
// The position counts as well as the number: the box's index is written as the protocol type, so
// UDP sends type 2 and number 17. A row inserted in the middle would shift the type sent for those
// after it.
const QosProtocolRow kQosProtocols[] = {
    {"Any", 256, false}, {"TCP", 6, true}, {"UDP", 17, true}, {"Both", 257, true}, {"ICMP", 1, false},
    {"Other", -1, false},
};
// Position of "Other" in the table above, the one choice that opens the protocol field for typing.
constexpr int kQosOtherProtocol = 5;
constexpr int kQosHighestProtocol = 255;
const char *const kQosPriorities[] = {"Background(BK)", "Best Effort(BE)", "Video(VI)", "Voice(VO)"};
// The values run against the order of the choices, as 3 - index: Background at 0 writes 3, Voice
// at 3 writes 0.
constexpr int kQosLowestPriorityValue = 3;  // the first choice, Background

constexpr int kQosStatusTimeout = 1000;
constexpr int kQosRulesTimeout = 2000;
// Used for two measures: the edit field counts characters, CheckQosRule counts UTF-8 octets. A
// name that fits the field can therefore still be refused.
constexpr int kQosNameLength = 32;
// Five digits are needed for 65535 but also admit 99999, so QosPortRefusal checks the range as
// well.
constexpr int kQosPortDigits = 5;
constexpr int kQosListHeight = 140;  // room for a few rules below the editor
constexpr int kQosHighestPort = 65535;
// Ends in a dot because FillRuleStates appends the rule's index directly; the entries of kQosRules
// have none, and FillRule adds it.
constexpr char kQosRuleStateOid[] = TRX_QOS "2.5.1.2.";
constexpr char kQosAnyAddress[] = "0.0.0.0";

quint32 QosAddressNumber(const QString &text)
{
    quint32 number = 0;
    for (const QString &part : text.split(u'.'))
        number = number << 8 | (part.toUInt() & 0xFF);
    return number;
}

// A port typed: its number, 0 for an empty or unreadable field.
int QosPortNumber(const QString &text)
{
    return text.trimmed().toInt();
}

// The checks of one address range; the refusal, or empty.
QString QosRangeRefusal(const QString &start, const QString &end)
{
    // Only the end is checked here; CheckQosRule has already dealt with the start.
    if (!IsValidIpAddress(end))
        return QStringLiteral("Invalid IP address.");
    // A start can be empty for host 2 and then counts as 0.0.0.0.
    const quint32 first = QosAddressNumber(start.isEmpty() ? QLatin1String(kQosAnyAddress) : start);
    const quint32 last = QosAddressNumber(end);
    // A range lies within one /24 network.
    if (first > last || (first >> 8) != (last >> 8))
        return QStringLiteral("Invalid IP range.");
    return QString();
}

// The checks of one port range; the refusal and whether the end is at fault.
QString QosPortRefusal(const QString &start, const QString &end, bool *atEnd)
{
    *atEnd = false;
    // An unreadable text becomes 0 and falls below the range, so it needs no check of its own.
    const auto outOfRange = [](const QString &text) {
        const int port = QosPortNumber(text);
        return port < 1 || port > kQosHighestPort;
    };
    if (!start.trimmed().isEmpty() && outOfRange(start))
        return QStringLiteral("Invalid Port.");
    // A start alone, or no port at all, is complete: CheckQosRule copies the start to the end.
    if (end.trimmed().isEmpty())
        return QString();
    *atEnd = true;
    if (outOfRange(end))
        return QStringLiteral("Invalid Port.");
    // An empty start counts as 0, so an end of 80 alone passes, while 443 to 80 is refused with
    // the end at fault.
    if (QosPortNumber(end) < QosPortNumber(start))
        return QStringLiteral("Invalid Port range");
    return QString();
}

QString QosRangeText(const QString &start, const QString &end)
{
    return start == QLatin1String(kQosAnyAddress) ? QStringLiteral("Any") : QStringLiteral("%1 - %2").arg(start, end);
}

// Port 0 as the start is listed as "Any"; 80 and 90 give " / 80-90". The leading slash lets
// FillRuleList append the ports of both hosts to the protocol.
QString QosPortsText(const QString &start, const QString &end)
{
    return start == QLatin1String("0") ? QStringLiteral(" / Any") : QStringLiteral(" / %1-%2").arg(start, end);
}

} // namespace

// Works on the values alone, without widgets, and stops at the first refusal. A refusal names the
// field at fault and carries an empty rule, so the filled rule may be used only after an accepted
// check.
QosRuleCheck CheckQosRule(const QosRule &rule)
{
    using F = QosRuleCheck;
    if (rule.name.trimmed().isEmpty())
        return {QStringLiteral("The Name field can not be blank."), F::NameField, {}};
    // The device counts the name's octets: 17 times "é" is 34 of them.
    if (rule.name.toUtf8().size() > kQosNameLength)
        return {QStringLiteral("The Name field can not be longer than %1 bytes.").arg(kQosNameLength), F::NameField, {}};
    // Host 1 gets no exemption for an empty start, unlike host 2 below.
    if (!IsValidIpAddress(rule.host1Start))
        return {QStringLiteral("Invalid IP address."), F::Host1StartField, {}};
    if (!rule.host1End.isEmpty()) {
        if (const QString refusal = QosRangeRefusal(rule.host1Start, rule.host1End); !refusal.isEmpty())
            return {refusal, F::Host1EndField, {}};
    }
    bool atEnd = false;
    // Port fields can still hold text from a protocol chosen earlier; it is checked only when the
    // rule will write it.
    if (rule.portsUsed) {
        if (const QString refusal = QosPortRefusal(rule.port1Start, rule.port1End, &atEnd); !refusal.isEmpty())
            return {refusal, atEnd ? F::Port1EndField : F::Port1StartField, {}};
    }
    if (!rule.host2Start.isEmpty() && !IsValidIpAddress(rule.host2Start))
        return {QStringLiteral("Invalid IP address."), F::Host2StartField, {}};
    if (!rule.host2End.isEmpty()) {
        if (const QString refusal = QosRangeRefusal(rule.host2Start, rule.host2End); !refusal.isEmpty())
            return {refusal, F::Host2EndField, {}};
    }
    if (rule.portsUsed) {
        if (const QString refusal = QosPortRefusal(rule.port2Start, rule.port2End, &atEnd); !refusal.isEmpty())
            return {refusal, atEnd ? F::Port2EndField : F::Port2StartField, {}};
    }
    QosRule filled = rule;
    if (filled.host1End.isEmpty())
        filled.host1End = filled.host1Start;
    if (filled.port1End.trimmed().isEmpty())
        filled.port1End = filled.port1Start;
    if (filled.host2End.isEmpty() && !filled.host2Start.isEmpty())
        filled.host2End = filled.host2Start;
    if (filled.port2End.trimmed().isEmpty())
        filled.port2End = filled.port2Start;
    return {QString(), F::NoField, filled};
}

CQosPage::CQosPage(const QString &title, QWidget *parent) : CTrxPage(title, parent)
{
    m_status = AddTimedBinder(kQosStatus, MVT_SV, 0, kQosStatusTimeout, QStringLiteral("QoS"));
    m_classifiers = AddTimedBinder(kQosClassifiers, MVT_SV, 0, kQosStatusTimeout, QStringLiteral("QoS classifiers"));
    m_rules = AddTimedBinder(kQosRules, MVT_UMV, 1, kQosRulesTimeout, QStringLiteral("QoS rules"));
    m_write = OwnBinder(kQosWrite, MVT_SV, 0, kQosRulesTimeout);
    BuildSettings();
    BuildEditor();
    BuildList();
    // The status box and m_slots must exist before the binders can take them. ResetRuleFields
    // comes last, as it touches the controls of all three Build methods.
    Guard([this] {
        m_status->Bind(0, m_statusBox);
        m_rules->SetListCtrl(m_slots, false);
    });
    ResetRuleFields();
}

CQosPage::~CQosPage() = default;

void CQosPage::BuildSettings()
{
    auto *settings = new QGroupBox(tr("QoS Settings"), this);
    auto *settingsForm = new QFormLayout(settings);
    m_statusBox = new CNotifyComboBox(settings);
    m_statusBox->setObjectName(QStringLiteral("qosStatus"));
    m_statusBox->addItems({tr("Disable"), tr("Enable")});
    settingsForm->addRow(tr("QoS(Quality of Service)"), m_statusBox);
    Form()->addRow(settings);
    // Connected after the items are added, since the first one changes the index and would run
    // UpdateControlStates before the editor and the list exist.
    connect(m_statusBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CQosPage::UpdateControlStates);

    auto *classifiers = new QGroupBox(tr("Priority Classifiers"), this);
    auto *classifierRow = new QHBoxLayout(classifiers);
    m_http = new QCheckBox(tr("HTTP"), classifiers);
    m_http->setObjectName(QStringLiteral("qosHttp"));
    m_automatic = new QCheckBox(tr("Automatic (default if not matched by anything else) "), classifiers);
    m_automatic->setObjectName(QStringLiteral("qosAutomatic"));
    classifierRow->addWidget(m_http);
    classifierRow->addWidget(m_automatic);
    classifierRow->addStretch();
    Form()->addRow(classifiers);
}

void CQosPage::BuildEditor()
{
    auto *editor = new QGroupBox(tr("Add QoS Rule "), this);
    auto *form = new QFormLayout(editor);
    m_name = new QLineEdit(editor);
    m_name->setObjectName(QStringLiteral("qosName"));
    m_name->setMaxLength(kQosNameLength);
    form->addRow(tr("Name"), m_name);
    m_priority = new CNotifyComboBox(editor);
    m_priority->setObjectName(QStringLiteral("qosPriority"));
    for (const char *priority : kQosPriorities)
        m_priority->addItem(QLatin1String(priority));
    form->addRow(tr("Priority "), m_priority);
    m_protocolType = new CNotifyComboBox(editor);
    m_protocolType->setObjectName(QStringLiteral("qosProtocolType"));
    for (const QosProtocolRow &protocol : kQosProtocols)
        m_protocolType->addItem(QLatin1String(protocol.label));
    m_protocol = new QLineEdit(editor);
    m_protocol->setObjectName(QStringLiteral("qosProtocol"));
    m_protocol->setMaximumWidth(60);
    auto *protocolRow = new QHBoxLayout;
    protocolRow->addWidget(m_protocolType);
    protocolRow->addWidget(m_protocol);
    protocolRow->addStretch();
    form->addRow(tr("Protocol"), protocolRow);
    // OnProtocolType uses m_protocol and m_ports. The type's items are in place by now, and
    // nothing changes the index before the ports are made below.
    connect(m_protocolType, qOverload<int>(&QComboBox::currentIndexChanged), this, &CQosPage::OnProtocolType);

    // Places 0 and 1 are the start and end of host 1, 2 and 3 those of host 2. The row loop below,
    // EditedRule and CheckEditor count on this.
    const char *hostNames[4] = {"qosHost1Start", "qosHost1End", "qosHost2Start", "qosHost2End"};
    const char *portNames[4] = {"qosPort1Start", "qosPort1End", "qosPort2Start", "qosPort2End"};
    // One validator, owned by the editor, serves all four fields. Its star also accepts an empty
    // field, which stands for no port.
    const auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor);
    for (int i = 0; i < 4; ++i) {
        m_hosts[i] = new CNotifyIPAddressCtrl(editor);
        m_hosts[i]->setObjectName(QLatin1String(hostNames[i]));
        m_ports[i] = new QLineEdit(editor);
        m_ports[i]->setObjectName(QLatin1String(portNames[i]));
        m_ports[i]->setMaxLength(kQosPortDigits);
        m_ports[i]->setValidator(digits);
        m_ports[i]->setMaximumWidth(60);
    }
    for (int host = 0; host < 2; ++host) {
        auto *addresses = new QHBoxLayout;
        addresses->addWidget(m_hosts[host * 2]);
        addresses->addWidget(new QLabel(QStringLiteral("-"), editor));
        addresses->addWidget(m_hosts[host * 2 + 1]);
        addresses->addStretch();
        form->addRow(host == 0 ? tr("Host 1 IP Range ") : tr("Host 2 IP Range "), addresses);
        auto *ports = new QHBoxLayout;
        ports->addWidget(m_ports[host * 2]);
        ports->addWidget(new QLabel(QStringLiteral("-"), editor));
        ports->addWidget(m_ports[host * 2 + 1]);
        ports->addStretch();
        form->addRow(host == 0 ? tr("Host 1 Port Range") : tr("Host 2 Port Range"), ports);
    }
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add"), editor);
    m_add->setObjectName(QStringLiteral("qosAdd"));
    m_clear = new QPushButton(tr("Clear"), editor);
    m_clear->setObjectName(QStringLiteral("qosClear"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    form->addRow(buttons);
    Form()->addRow(editor);
    connect(m_add, &QPushButton::clicked, this, [this] { Guard([this] { OnAdd(); }); });
    connect(m_clear, &QPushButton::clicked, this, &CQosPage::ResetRuleFields);
}

void CQosPage::BuildList()
{
    auto *rules = new QGroupBox(tr("QoS Rules List"), this);
    auto *rulesForm = new QFormLayout(rules);
    m_list = new CCheckListCtrl(rules);
    m_list->setObjectName(QStringLiteral("qosList"));
    m_list->InsertColumn(TickColumn, QString(), 24);
    m_list->InsertColumn(NameColumn, tr("Name"), 80);
    m_list->InsertColumn(PriorityColumn, tr("Priority"), 62);
    m_list->InsertColumn(Host1Column, tr("Host 1 IP Range"), 175);
    m_list->InsertColumn(Host2Column, tr("Host 2 IP Range "), 175);
    m_list->InsertColumn(PortsColumn, tr("Protocol / Ports "), 170);
    m_list->setMinimumHeight(kQosListHeight);
    rulesForm->addRow(m_list);
    Form()->addRow(rules);
    GrowRow(rules);
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("qosApply"));
    Form()->addRow(m_apply);
    connect(m_apply, &QPushButton::clicked, this, [this] { Guard([this] { OnApply(); }); });

    // Every row of the device's table, free ones too: where Add writes.
    m_slots = new CNotifyListCtrl(this);
    m_slots->setObjectName(QStringLiteral("qosSlots"));
    // Takes the columns from the table itself, so that the numbers of QosSlotColumn fit m_slots.
    for (const SnmpVarEntry *entry = kQosRules; entry->oid; ++entry)
        m_slots->InsertColumn(m_slots->ColumnCount(), QLatin1String(entry->name), 60);
    m_slots->hide();
}

// Carries what the binders have read into the visible controls. The editor is cleared each time,
// so a rule typed but not added is gone after a refresh.
void CQosPage::OnLoaded(const SnmpResult &result)
{
    // The positions are those of kQosClassifiers. Anything but 1, an empty value included, clears
    // the box.
    m_http->setChecked(m_classifiers->VarList().GetAt(0)->value == QLatin1String("1"));
    m_automatic->setChecked(m_classifiers->VarList().GetAt(1)->value == QLatin1String("1"));
    // A failed read lists what the hidden list holds all the same.
    FillRuleList();
    // Set before ResetRuleFields, which ends in UpdateControlStates, where this flag decides
    // whether Add is enabled.
    m_tableFull = FreeRow() < 0;
    m_apply->setEnabled(true);
    ResetRuleFields();
    ShowStatus(result.message);
}

void CQosPage::FillRuleList()
{
    m_list->DeleteAllItems();
    for (int row = 0; row < m_slots->RowCount(); ++row) {
        const auto cell = [this, row](int column) { return m_slots->ItemText(row, column); };
        // An empty name marks a free row, by the same test as in FreeRow. CheckQosRule refuses
        // blank names, so an added rule is not taken for a free row.
        if (cell(QosSlotName).isEmpty())
            continue;
        // "Best Effort(BE)" is listed as "BE".
        const QString priority = cell(QosSlotPriority);
        // In "Best Effort(BE)" the bracket stands at 11 of 15 characters, so mid(12, 2) cuts out
        // "BE". A text without a bracket is listed whole.
        const qsizetype open = priority.indexOf(u'(');
        const QString priorityShort = open < 0 ? priority : priority.mid(open + 1, priority.size() - open - 2);
        const QString ports = cell(QosSlotProtocolType) + QosPortsText(cell(QosSlotPort1Start), cell(QosSlotPort1End))
                              + QosPortsText(cell(QosSlotPort2Start), cell(QosSlotPort2End));
        const int listed =
            m_list->AppendRow({QString(), cell(QosSlotName), priorityShort,
                               QosRangeText(cell(QosSlotHost1Start), cell(QosSlotHost1End)),
                               QosRangeText(cell(QosSlotHost2Start), cell(QosSlotHost2End)), ports});
        // The rule is addressed by its row's index, never by its place in
        // the list (free rows are not listed).
        m_list->SetItemValue(listed, NameColumn, cell(QosSlotIndex));
        m_list->SetCheckbox(listed, cell(QosSlotState) == QLatin1String("Enable"));
    }
}

// Returns the device's index of the first free row, not its place in m_slots, or -1 when each row
// has a name or no rows were read.
int CQosPage::FreeRow() const
{
    for (int row = 0; row < m_slots->RowCount(); ++row) {
        if (m_slots->ItemText(row, QosSlotName).isEmpty())
            return m_slots->ItemText(row, QosSlotIndex).toInt();
    }
    return -1;
}

void CQosPage::ResetRuleFields()
{
    m_name->clear();
    m_priority->setCurrentIndex(0);
    m_protocolType->setCurrentIndex(0);
    // Written by hand, because setting the index gives no signal when "Any" is already chosen, and
    // UpdateControlStates calls OnProtocolType only while QoS is on.
    m_protocol->setText(QString::number(kQosProtocols[0].number));
    for (int i = 0; i < 4; ++i) {
        m_hosts[i]->ClearAddress();
        m_ports[i]->clear();
    }
    UpdateControlStates();
}

// Derives what can be used from the status box, m_tableFull and the protocol type. The status box
// and Apply are not touched here, so that QoS can be switched on again and the change written.
void CQosPage::UpdateControlStates()
{
    const bool enabled = m_statusBox->currentIndex() == 1;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_http, m_automatic, m_name, m_priority, m_protocolType,
                                                            m_hosts[0], m_hosts[1], m_hosts[2], m_hosts[3], m_clear,
                                                            m_list})
        widget->setEnabled(enabled);
    m_add->setEnabled(enabled && !m_tableFull);
    if (enabled) {
        // The protocol and port fields depend on the type as well, so OnProtocolType settles them.
        OnProtocolType();
        return;
    }
    m_protocol->setEnabled(false);
    for (QLineEdit *port : m_ports)
        port->setEnabled(false);
}

void CQosPage::OnProtocolType()
{
    const int type = m_protocolType->currentIndex();
    const bool known = type >= 0 && type < int(std::size(kQosProtocols));
    // "Other" has -1 and leaves the former number in the field as a starting point: changing from
    // UDP to "Other" keeps 17.
    if (known && kQosProtocols[type].number >= 0)
        m_protocol->setText(QString::number(kQosProtocols[type].number));
    m_protocol->setEnabled(type == kQosOtherProtocol);
    // This is more than looks: EditedRule takes portsUsed from whether the first port field is
    // enabled.
    for (QLineEdit *port : m_ports)
        port->setEnabled(known && kQosProtocols[type].ports);
}

// Used to switch all three off for a write. Add and Clear come back through UpdateControlStates,
// because they also depend on the QoS switch, and Add on a free row; Apply is enabled separately.
void CQosPage::EnableButtons(bool enabled)
{
    m_add->setEnabled(enabled);
    m_clear->setEnabled(enabled);
    m_apply->setEnabled(enabled);
}

QosRule CQosPage::EditedRule() const
{
    // A blank control is passed on as empty text, the form by which CheckQosRule knows a missing
    // address.
    const auto address = [](const CNotifyIPAddressCtrl *host) {
        return host->IsBlank() ? QString() : host->Address();
    };
    QosRule rule;
    rule.name = m_name->text();
    rule.host1Start = address(m_hosts[0]);
    rule.host1End = address(m_hosts[1]);
    rule.host2Start = address(m_hosts[2]);
    rule.host2End = address(m_hosts[3]);
    rule.port1Start = m_ports[0]->text();
    rule.port1End = m_ports[1]->text();
    rule.port2Start = m_ports[2]->text();
    rule.port2End = m_ports[3]->text();
    rule.portsUsed = m_ports[0]->isEnabled();
    return rule;
}

// Shows the first refusal at its field and returns false. On true, check->filled is the rule to
// write. The protocol is no part of QosRule, so its number is checked here.
bool CQosPage::CheckEditor(QosRuleCheck *check)
{
    *check = CheckQosRule(EditedRule());
    // Indexed by check->field, so the order must follow the field numbers of QosRuleCheck. A
    // negative field means no widget to point at.
    QWidget *fields[] = {m_name, m_hosts[0], m_hosts[1], m_ports[0], m_ports[1],
                         m_hosts[2], m_hosts[3], m_ports[2], m_ports[3]};
    if (check->Refused()) {
        Refuse({check->message, check->field >= 0 ? fields[check->field] : nullptr});
        return false;
    }
    // The number the device takes for a protocol of the user's own.
    bool ok = false;
    const int protocol = m_protocol->text().trimmed().toInt(&ok);
    // Only a typed number needs the check: 0 to 255 pass, an empty field or 256 is refused. The
    // other types put in their own numbers, and for "Any" that is 256.
    if (m_protocolType->currentIndex() == kQosOtherProtocol && (!ok || protocol < 0 || protocol > kQosHighestProtocol)) {
        Refuse({QStringLiteral("Invalid Protocol number."), m_protocol});
        return false;
    }
    return true;
}

// Starts m_write's list anew with the QoS switch and, unless statusOnly is set, adds both
// classifiers. The box's index is itself the value written: 0 for Disable, 1 for Enable.
void CQosPage::FillSettings(bool statusOnly)
{
    CSnmpVarList &vars = m_write->VarList();
    vars.RemoveAll();
    vars.SetSuffix(QString());
    vars.Add(QLatin1String(kQosStatus[0].oid), QLatin1String(kQosStatus[0].name), SyntaxInteger, AccessReadWrite)
        ->value = QString::number(m_statusBox->currentIndex());
    if (statusOnly)
        return;
    const QCheckBox *boxes[] = {m_http, m_automatic};
    for (int i = 0; i < 2; ++i) {
        vars.Add(QLatin1String(kQosClassifiers[i].oid), QLatin1String(kQosClassifiers[i].name), SyntaxInteger,
                 AccessReadWrite)
            ->value = boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
}

// Fills m_write with the columns of one table row, from the state on. Name, addresses and ports
// come from the rule handed over, but priority and protocol are read from the editor when the step
// runs, so the editor must not be reset between OnAdd and this step.
void CQosPage::FillRule(int row, const QosRule &rule)
{
    // Also rewrites the number in plain form: "0080" goes out as 80, an empty field as 0.
    const auto zeroIfEmpty = [](const QString &text) {
        return text.trimmed().isEmpty() ? QStringLiteral("0") : QString::number(QosPortNumber(text));
    };
    // In the order of QosSlotColumn, beginning at QosSlotState. The leading 1 is the state, so a
    // new rule starts out enabled.
    const QString values[] = {
        QStringLiteral("1"),
        rule.name,
        QString::number(kQosLowestPriorityValue - m_priority->currentIndex()),
        m_protocol->text().trimmed(),
        QString::number(m_protocolType->currentIndex()),
        rule.host1Start,
        rule.host1End,
        rule.portsUsed ? zeroIfEmpty(rule.port1Start) : QStringLiteral("0"),
        rule.portsUsed ? zeroIfEmpty(rule.port1End) : QStringLiteral("0"),
        rule.host2Start.isEmpty() ? QLatin1String(kQosAnyAddress) : rule.host2Start,
        rule.host2End.isEmpty() ? QLatin1String(kQosAnyAddress) : rule.host2End,
        rule.portsUsed ? zeroIfEmpty(rule.port2Start) : QStringLiteral("0"),
        rule.portsUsed ? zeroIfEmpty(rule.port2End) : QStringLiteral("0"),
    };
    CSnmpVarList &vars = m_write->VarList();
    vars.RemoveAll();
    vars.SetSuffix(QString());
    // Column 0 is the row's key and is not written; hence values[0] belongs to column 1. The row's
    // index ends each object number: the name in row 5 goes to the object ending in 2.5.1.3.5.
    for (int column = QosSlotState; column <= QosSlotPort2End; ++column) {
        const SnmpVarEntry &entry = kQosRules[column];
        vars.Add(QLatin1String(entry.oid) + u'.' + QString::number(row), QLatin1String(entry.name), entry.syntax,
                 AccessReadWrite)
            ->value = values[column - QosSlotState];
    }
}

// Sends the tick of each listed rule, changed or not, in a single set.
void CQosPage::FillRuleStates()
{
    CSnmpVarList &vars = m_write->VarList();
    vars.RemoveAll();
    vars.SetSuffix(QString());
    // One variable per listed rule, addressed by its row's index.
    for (int row = 0; row < m_list->RowCount(); ++row) {
        // The index comes from FillRuleList, which stored it with the name cell. If row 1 is free,
        // the first rule listed can still be addressed as 2.
        vars.Add(QLatin1String(kQosRuleStateOid) + m_list->ItemValue(row, NameColumn), QStringLiteral("RuleStatus"),
                 SyntaxInteger, AccessReadWrite)
            ->value = m_list->GetCheckbox(row) ? QStringLiteral("1") : QStringLiteral("0");
    }
}

void CQosPage::EndWrite(const SnmpResult &result, bool reread)
{
    // The device's reply ends the apply step, success or not; the page
    // tells of its success once the device has answered its apply.
    EndOwnWrite(result, [this, reread](const SnmpResult &outcome) { WriteEnded(outcome, reread); });
}

// Decides how a finished write leaves the page. Apply is enabled by hand where no read follows, as
// UpdateControlStates leaves it alone.
void CQosPage::WriteEnded(const SnmpResult &outcome, bool reread)
{
    // Nothing is read again after a failure, and the editor keeps its text, so the user can
    // correct the rule and try once more.
    if (outcome.code != 0) {
        SendText(outcome.message);
        UpdateControlStates();
        m_apply->setEnabled(true);
        return;
    }
    // Reached after QoS was switched off: only the value already shown in the box was written, so
    // there is nothing new to read.
    if (!reread) {
        SendText(tr("OK."));
        m_apply->setEnabled(true);
        UpdateControlStates();
        return;
    }
    SendText(tr("Refresh..."));
    // The buttons stay off until OnLoaded has the new rows, so the next Add looks for its free row
    // in a fresh table.
    Refresh();
}

// All checks come before the apply step begins and the buttons go off, so a refused rule or a full
// table leaves both as they were.
void CQosPage::OnAdd()
{
    if (IsBusy())
        return;
    QosRuleCheck check;
    if (!CheckEditor(&check))
        return;
    // This is the index FillRule will write to, so a negative one has to end here.
    const int row = FreeRow();
    if (row < 0) {
        Refuse({QStringLiteral("The QoS rule list is full."), nullptr});
        return;
    }
    if (ApplyStep())
        ApplyStep()->Begin(this);
    EnableButtons(false);
    AimAt(m_write);
    // The lambdas hold the rule and the row by value, since the steps may run after this function
    // and its check are gone.
    const QosRule rule = check.filled;
    // The settings go first: the switch and the classifiers as they stand on the page are written
    // along with the rule, even if Apply was not pressed.
    RunInOrder({PageStep::Write(m_write, false, false).Before([this] { FillSettings(false); }),
                PageStep::Write(m_write, false, false).Before([this, row, rule] { FillRule(row, rule); })},
               [this](const SnmpResult &result) { EndWrite(result, true); });
}

// The switch as now shown in the box, not as last read, decides how much is written.
void CQosPage::OnApply()
{
    if (IsBusy())
        return;
    const bool enabled = m_statusBox->currentIndex() == 1;
    SendText(enabled ? tr("Set Settings...") : tr("Set settings..."));
    if (ApplyStep())
        ApplyStep()->Begin(this);
    EnableButtons(false);
    AimAt(m_write);
    // In this branch neither the classifiers nor the rules' ticks are sent, so changes made to
    // them stay on the page alone.
    if (!enabled) {
        // Switched off, the switch alone is written; its reply ends the step.
        RunInOrder({PageStep::Write(m_write, false, false).Before([this] { FillSettings(true); })},
                   [this](const SnmpResult &result) { EndWrite(result, false); });
        return;
    }
    // With no rule listed the second step is left out, as it would have no variable to send. Both
    // steps fill the same list, each in its own turn.
    RunInOrder({PageStep::Write(m_write, false, false).Before([this] { FillSettings(false); }),
                PageStep::Write(m_write, false, false)
                    .When([this] { return m_list->RowCount() > 0; })
                    .Before([this] { FillRuleStates(); })},
               [this](const SnmpResult &result) { EndWrite(result, true); });
}

} // namespace Trx5720
