/*
 * Lets the user read and change a device's wireless schedule over SNMP. A read fills a hidden
 * table with the device's slots, and the visible list is rebuilt from the named ones, each
 * carrying its slot number as its address. The editor's contents pass one check before they are
 * written into a slot: a free one for Add, the loaded one for Apply. The switch is written first
 * and synchronously; rule, delete and state writes answer later through one handler, which closes
 * the apply step and starts a new read. The slot being edited and the flag for states still to be
 * written carry the context between these calls.
 */
#include "plugins/trx5720/pages/filters/schedule_page.h"

#include "common/controls/check_list_ctrl.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/apply_step.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

// Ends in a dot so that a column number, or a column with its instance, can be joined on as a
// string literal.
#define TRX_SCHEDULE "1.3.6.1.4.1.38517.10.37.36.4.11.1.1."

namespace Trx5720 {

namespace {

const SnmpVarEntry kScheduleState[] = {
    {TRX_SCHEDULE "2.1", "schedulingStatus", SyntaxInteger, AccessReadWrite, &TrxMaps::schedulingStatusOptions},
    {},
};

// The switch as the page writes it: the number of the choice shown.
const SnmpVarEntry kScheduleStateWrite[] = {
    {TRX_SCHEDULE "2.1", "schedulingStatus", SyntaxInteger, AccessReadWrite},
    {},
};

// Every slot of the device's table; the slot's number is its key.
const SnmpVarEntry kScheduleRules[] = {
    {TRX_SCHEDULE "1", "schedulingIndex", SyntaxInteger, AccessNotAccessible},
    {TRX_SCHEDULE "9", "schedulingNodeStatus", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "3", "schedulingName", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "4", "schedulingDay", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "5", "schedulingAllDay", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "6", "schedulingStartTime", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "7", "schedulingEndTime", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "8", "schedulingWireless", SyntaxInteger, AccessReadWrite},
    {},
};
// Column numbers of the hidden list. They must keep the order of kScheduleRules, because
// BuildEditor inserts one column per entry in that order.
enum ScheduleSlotColumn { ScheduleSlotIndex, ScheduleSlotState, ScheduleSlotName, ScheduleSlotDays, ScheduleSlotAllDay, ScheduleSlotStart, ScheduleSlotEnd, ScheduleSlotWireless };

// One slot's rule as Add and Apply write it (the slot's number follows).
const SnmpVarEntry kScheduleRuleRow[] = {
    {TRX_SCHEDULE "9", "schedulingNodeStatus", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "3", "schedulingName", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "4", "schedulingDay", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "5", "schedulingAllDay", SyntaxInteger, AccessReadWrite},
    {TRX_SCHEDULE "6", "schedulingStartTime", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "7", "schedulingEndTime", SyntaxDisplayString, AccessReadWrite},
    {TRX_SCHEDULE "8", "schedulingWireless", SyntaxInteger, AccessReadWrite},
    {},
};
// Positions in kScheduleRuleRow, in the same order. They are not interchangeable with the slot
// columns: the index entry is absent here, so the name is 1 in this enum and 2 in that one.
enum ScheduleRowEntry { ScheduleRowState, ScheduleRowName, ScheduleRowDays, ScheduleRowAllDay, ScheduleRowStart, ScheduleRowEnd, ScheduleRowWireless };

// All seven day bits set: 1 + 2 + 4 + 8 + 16 + 32 + 64.
constexpr int kScheduleWholeWeek = 127;
constexpr int kScheduleDays = 7;
constexpr int kScheduleStateTimeout = 500;
constexpr int kScheduleRuleTimeout = 2000;
// This prefix and the next end in a dot because the slot number is appended as text to make the
// full OID.
constexpr char kScheduleDeleteOid[] = TRX_SCHEDULE "10.";
constexpr char kScheduleNodeStateOid[] = TRX_SCHEDULE "9.";
// A day's place in both arrays is its bit in the day mask: Sun is bit 0 (value 1), Sat is bit 6
// (value 64). Reordering them would change the meaning of stored masks.
const char *const kScheduleDayNames[kScheduleDays] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kScheduleDayBoxes[kScheduleDays] = {"Sun ", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat "};

// A time part typed: its number, or -1 for an empty text or any character
// that is no digit (a blank or a sign among them).
int ScheduleTimePart(const QString &text)
{
    return TrxHelpers::ParseNumber(text, -1);
}

// The name alone decides whether a slot is taken. A rule whose state is 0 is switched off but
// still occupies its slot.
bool ScheduleSlotUsed(const CNotifyListCtrl *slotList, int row)
{
    return !slotList->ItemText(row, ScheduleSlotName).isEmpty();
}

// Puts an entry into the next write or leaves it out by clearing or setting its AccessInvalid bit.
// The bit stays in the binder's list between writes, so a caller has to set it either way each
// time.
void ScheduleMark(CPageBinder *binder, int entry, bool sent)
{
    SnmpVarEntry *var = binder->VarList().GetAt(entry);
    var->access = sent ? var->access & ~AccessInvalid : var->access | AccessInvalid;
}

// A refusal: its text and the field that gets the focus.
ScheduleCheck ScheduleRefusal(const QString &message, int field)
{
    ScheduleCheck refused;
    refused.message = message;
    refused.field = field;
    return refused;
}

} // namespace

// Stops at the first fault, in the order name, days, times. A timed rule that passes comes back
// with its start and end as padded text, ready for WriteRule.
ScheduleCheck CheckScheduleRule(const ScheduleRule &rule)
{
    using F = ScheduleCheck;
    // A rule without a name is never listed, and its slot would count as
    // free for the next Add.
    if (rule.name.trimmed().isEmpty())
        return ScheduleRefusal(QStringLiteral("Please input a rule name."), F::NameField);
    // No day bit is set, so the rule would apply on no day.
    if (rule.days == 0)
        return ScheduleRefusal(QStringLiteral("Please select Day(s)."), F::DaysField);
    // An all-day rule passes with start and end left empty and the time fields unread, whatever
    // they still contain.
    if (rule.allDay)
        return {};
    const struct
    {
        // A reference into the caller's rule, which outlives this table.
        const QString &text;
        int limit;
        const char *message;
        int field;
    } parts[] = {{rule.startHour, 23, "Invalid Hour!", F::StartHourField},
                 {rule.startMinute, 59, "Invalid Minute!", F::StartMinuteField},
                 {rule.endHour, 23, "Invalid Hour!", F::EndHourField},
                 {rule.endMinute, 59, "Invalid Minute!", F::EndMinuteField}};
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        values[i] = ScheduleTimePart(parts[i].text);
        // The lower bound catches the -1 of a blank or non-numeric part. Hours run from 0 to 23
        // and minutes from 0 to 59, so 24:00 is refused as an end time.
        if (values[i] < 0 || values[i] > parts[i].limit)
            return ScheduleRefusal(QLatin1String(parts[i].message), parts[i].field);
    }
    // Compares minutes since midnight, and the end must be later. 22:00 to 06:00 gives 1320
    // against 360 and is refused, so a frame cannot run past midnight; equal times are refused
    // too. The fault lies in the pair, so no single field is named.
    if (values[0] * 60 + values[1] >= values[2] * 60 + values[3])
        return ScheduleRefusal(QStringLiteral("Invalid Time Frame!"), F::NoField);
    // Pads both parts to two digits: hour 7 and minute 5 become "07:05".
    const auto time = [](int hour, int minute) {
        return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    };
    return {QString(), F::NoField, time(values[0], values[1]), time(values[2], values[3])};
}

// Turns the day mask into the list's text: 62 has bits 1 to 5 set and gives "Mon Tue Wed Thu Fri",
// 127 gives "All Week", and 0 gives an empty text.
QString ScheduleDaysText(int mask)
{
    if (mask == kScheduleWholeWeek)
        return QStringLiteral("All Week");
    QStringList days;
    for (int day = 0; day < kScheduleDays; ++day) {
        if (mask & (1 << day))
            days << QLatin1String(kScheduleDayNames[day]);
    }
    return days.join(u' ');
}

CSchedulePage::CSchedulePage(const QString &title, QWidget *parent) : CTrxPage(title, parent)
{
    m_state = AddTimedBinder(kScheduleState, MVT_SV, 0, kScheduleStateTimeout, QStringLiteral("Schedule"));
    m_rules = AddTimedBinder(kScheduleRules, MVT_UMV, 1, kScheduleRuleTimeout, QStringLiteral("Schedule rules"));
    m_stateWrite = OwnBinder(kScheduleStateWrite, MVT_SV, 0, kScheduleStateTimeout);
    // WriteState takes the outcome from Apply's return value, and its callers decide on it before
    // they send anything else.
    m_stateWrite->SetMode(CPageBinderBase::Synchronous);
    m_ruleWrite = OwnBinder(kScheduleRuleRow, MVT_SV, 0, kScheduleRuleTimeout);
    m_oneOff = OwnBinder(kScheduleStateWrite, MVT_SV, 0, kScheduleRuleTimeout);
    // Must come before the bindings below, which use the switch box and the hidden list it
    // creates.
    BuildEditor();
    Guard([this] {
        m_state->Bind(0, m_stateBox);
        m_rules->SetListCtrl(m_slots, false);
    });
    // The switch's own binder is left out, since its result is already known when Apply returns.
    // Connecting it would end the step before the rule is written.
    for (CPageBinder *binder : {m_ruleWrite, m_oneOff})
        connect(binder, &CPageBinderBase::Applied, this, &CSchedulePage::OnWriteDone);
    ResetEditor();
}

CSchedulePage::~CSchedulePage() = default;

void CSchedulePage::BuildEditor()
{
    auto *settings = new QGroupBox(tr("Wireless Schedule Settings"), this);
    auto *settingsForm = new QFormLayout(settings);
    m_stateBox = new CNotifyComboBox(settings);
    m_stateBox->setObjectName(QStringLiteral("scheduleState"));
    m_stateBox->addItems({tr("Disable"), tr("Enable")});
    settingsForm->addRow(tr("Wireless Schedule"), m_stateBox);
    Form()->addRow(settings);
    // Connected only after the items are in: adding the first one moves the index from -1 to 0,
    // and the slot would then reach for controls that are not built yet.
    connect(m_stateBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CSchedulePage::UpdateControlsByState);

    auto *editor = new QGroupBox(tr("Add Schedule Rule"), this);
    auto *form = new QFormLayout(editor);
    m_name = new QLineEdit(editor);
    m_name->setObjectName(QStringLiteral("scheduleName"));
    form->addRow(tr("Name"), m_name);
    auto *dayChoice = new QHBoxLayout;
    m_allWeek = new QRadioButton(tr("All Week "), editor);
    m_allWeek->setObjectName(QStringLiteral("scheduleAllWeek"));
    m_selectDays = new QRadioButton(tr("Select Day(s) "), editor);
    m_selectDays->setObjectName(QStringLiteral("scheduleSelectDays"));
    dayChoice->addWidget(m_allWeek);
    dayChoice->addWidget(m_selectDays);
    dayChoice->addStretch();
    form->addRow(tr("Day(s)"), dayChoice);
    auto *days = new QHBoxLayout;
    for (int day = 0; day < kScheduleDays; ++day) {
        auto *box = new QCheckBox(tr(kScheduleDayBoxes[day]), editor);
        box->setObjectName(QStringLiteral("scheduleDay%1").arg(day));
        days->addWidget(box);
        m_days << box;
    }
    days->addStretch();
    form->addRow(QString(), days);
    // The clicked signal comes from the user and not from setChecked, so loading or resetting a
    // rule does not run this. All Week ticks all seven boxes; Select Day(s) clears them for a
    // fresh choice.
    for (QRadioButton *choice : {m_allWeek, m_selectDays})
        connect(choice, &QRadioButton::clicked, this, [this] {
            for (QCheckBox *box : std::as_const(m_days))
                box->setChecked(m_allWeek->isChecked());
            UpdateDayBoxes();
        });
    m_allDay = new QCheckBox(tr("All Day(s)"), editor);
    m_allDay->setObjectName(QStringLiteral("scheduleAllDay"));
    form->addRow(QString(), m_allDay);
    // Unlike clicked, toggled also follows setChecked, so the time fields adapt when a rule is
    // loaded.
    connect(m_allDay, &QCheckBox::toggled, this, &CSchedulePage::UpdateTimeFields);
    // The order start hour, start minute, end hour, end minute is relied on wherever m_times is
    // indexed: frame 0 uses 0 and 1, frame 1 uses 2 and 3.
    const char *timeNames[4] = {"scheduleStartHour", "scheduleStartMinute", "scheduleEndHour", "scheduleEndMinute"};
    for (int i = 0; i < 4; ++i) {
        m_times[i] = new QLineEdit(editor);
        m_times[i]->setObjectName(QLatin1String(timeNames[i]));
        m_times[i]->setMaxLength(2);
        m_times[i]->setMaximumWidth(40);
    }
    for (int frame = 0; frame < 2; ++frame) {
        auto *row = new QHBoxLayout;
        row->addWidget(m_times[frame * 2]);
        row->addWidget(new QLabel(QStringLiteral(":"), editor));
        row->addWidget(m_times[frame * 2 + 1]);
        row->addWidget(new QLabel(tr("(hour:minute, 24 hour time) "), editor));
        row->addStretch();
        form->addRow(frame == 0 ? tr("Start Time") : tr("End Time"), row);
    }
    m_wireless = new CNotifyComboBox(editor);
    m_wireless->setObjectName(QStringLiteral("scheduleWireless"));
    m_wireless->addItems({tr("Off"), tr("On")});
    form->addRow(tr("Wireless"), m_wireless);
    auto *editorButtons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add"), editor);
    m_add->setObjectName(QStringLiteral("scheduleAdd"));
    m_clear = new QPushButton(tr("Clear"), editor);
    m_clear->setObjectName(QStringLiteral("scheduleClear"));
    editorButtons->addWidget(m_add);
    editorButtons->addWidget(m_clear);
    editorButtons->addStretch();
    form->addRow(editorButtons);
    Form()->addRow(editor);

    auto *rules = new QGroupBox(tr("Schedule Rule List"), this);
    auto *rulesForm = new QFormLayout(rules);
    m_list = new CCheckListCtrl(rules);
    m_list->setObjectName(QStringLiteral("scheduleList"));
    m_list->InsertColumn(0, QString(), 27);
    m_list->InsertColumn(1, tr("Name"), 200);
    m_list->InsertColumn(2, tr("Day(s) "), 120);
    m_list->InsertColumn(3, tr("Time Frame "), 120);
    m_list->InsertColumn(4, tr("Wireless "), 120);
    rulesForm->addRow(m_list);
    auto *listButtons = new QHBoxLayout;
    m_edit = new QPushButton(tr("Edit"), rules);
    m_edit->setObjectName(QStringLiteral("scheduleEdit"));
    m_delete = new QPushButton(tr("Del"), rules);
    m_delete->setObjectName(QStringLiteral("scheduleDelete"));
    listButtons->addWidget(m_edit);
    listButtons->addWidget(m_delete);
    listButtons->addStretch();
    rulesForm->addRow(listButtons);
    Form()->addRow(rules);
    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("scheduleApply"));
    Form()->addRow(apply);

    // Every slot of the device's table, free ones too: where Add writes.
    m_slots = new CNotifyListCtrl(this);
    m_slots->setObjectName(QStringLiteral("scheduleSlots"));
    // Stops at the empty entry that closes the table, whose oid is null.
    for (const SnmpVarEntry *entry = kScheduleRules; entry->oid; ++entry)
        m_slots->InsertColumn(m_slots->ColumnCount(), QLatin1String(entry->name), 60);
    m_slots->hide();

    // Add, Del and Apply write to the device and run inside Guard; Clear and Edit only change the
    // page's own controls.
    connect(m_add, &QPushButton::clicked, this, [this] { Guard([this] { OnAdd(); }); });
    connect(m_clear, &QPushButton::clicked, this, &CSchedulePage::ResetEditor);
    connect(m_edit, &QPushButton::clicked, this, &CSchedulePage::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, [this] { Guard([this] { OnDelete(); }); });
    connect(apply, &QPushButton::clicked, this, [this] { Guard([this] { OnApply(); }); });
}

void CSchedulePage::OnLoaded(const SnmpResult &result)
{
    // A failed read lists what the hidden list holds all the same.
    FillRuleList();
    // Has to be known before ResetEditor, which ends by deciding whether Add is enabled. Each load
    // also drops an edit in progress.
    m_listFull = FreeSlot() < 0;
    m_editedSlot = -1;
    ResetEditor();
    ShowStatus(result.message);
}

// Rebuilds the visible list from the hidden one. A slot with day mask 3, times 08:00 and 17:30 and
// all-day 0 is listed as "Sun Mon" and "08:00 - 17:30".
void CSchedulePage::FillRuleList()
{
    m_list->DeleteAllItems();
    for (int row = 0; row < m_slots->RowCount(); ++row) {
        if (!ScheduleSlotUsed(m_slots, row))
            continue;
        const QString frame = m_slots->ItemText(row, ScheduleSlotAllDay) == QLatin1String("1")
                                  ? QStringLiteral("All Day(s) - 24hrs")
                                  : QStringLiteral("%1 - %2").arg(m_slots->ItemText(row, ScheduleSlotStart),
                                                                   m_slots->ItemText(row, ScheduleSlotEnd));
        const int listed = m_list->AppendRow({QString(), m_slots->ItemText(row, ScheduleSlotName),
                                              ScheduleDaysText(m_slots->ItemText(row, ScheduleSlotDays).toInt()), frame,
                                              m_slots->ItemText(row, ScheduleSlotWireless) == QLatin1String("1") ? tr("On")
                                                                                                          : tr("Off")});
        // The rule is addressed by its slot's number, never by its place
        // in the list (free slots are not listed).
        m_list->SetItemValue(listed, 1, m_slots->ItemText(row, ScheduleSlotIndex));
        // The box shows the rule's state on the device; the user's change to it is sent only by
        // Apply.
        m_list->SetCheckbox(listed, m_slots->ItemText(row, ScheduleSlotState) == QLatin1String("1"));
    }
}

// Gives the device's number of the first unnamed slot, not its row. The result is -1 when every
// slot is named and also when the table is empty, which OnLoaded then treats as full.
int CSchedulePage::FreeSlot() const
{
    for (int row = 0; row < m_slots->RowCount(); ++row) {
        if (!ScheduleSlotUsed(m_slots, row))
            return m_slots->ItemText(row, ScheduleSlotIndex).toInt();
    }
    return -1;
}

// Gives the slot number stored with the selected row, or -1 without a selection. List rows and
// slot numbers drift apart as soon as a free slot lies between rules.
int CSchedulePage::SelectedRule() const
{
    const int row = m_list->SelectedRow();
    return row < 0 ? -1 : m_list->ItemValue(row, 1).toInt();
}

void CSchedulePage::ResetEditor()
{
    m_selectDays->setChecked(true);
    for (QCheckBox *box : std::as_const(m_days))
        box->setChecked(false);
    // WriteRule later takes octets from this field, so it is emptied through the same call that
    // LoadRuleIntoEditor fills it with.
    CPageBinder::ShowDeviceText(m_name, QString(), QByteArray());
    m_allDay->setChecked(false);
    for (QLineEdit *edit : m_times)
        edit->clear();
    m_wireless->setCurrentIndex(0);
    // Leaves editing mode before the controls are updated; otherwise Add would stay disabled.
    m_editedSlot = -1;
    UpdateControlsByState();
}

// Follows what the box shows, not what the device holds, so the editor opens as soon as Enable is
// chosen, before any write.
bool CSchedulePage::EditorLive() const
{
    return m_stateBox->currentIndex() == 1;
}

void CSchedulePage::UpdateControlsByState()
{
    const bool enabled = EditorLive();
    // The switch and the Apply button are not in this list, so a schedule that is off can still be
    // turned on.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_name, m_allWeek, m_selectDays, m_allDay, m_list,
                                                            m_wireless, m_clear, m_edit, m_delete})
        widget->setEnabled(enabled);
    // Add is closed while a rule is being edited: that rule returns to its own slot through Apply,
    // and Add would store a second copy.
    m_add->setEnabled(enabled && !m_listFull && m_editedSlot < 0);
    UpdateDayBoxes();
    UpdateTimeFields();
}

void CSchedulePage::UpdateDayBoxes()
{
    // The state, not isEnabled: the window is disabled while a write ends.
    const bool editable = EditorLive() && m_selectDays->isChecked();
    // Under All Week the boxes are disabled but stay ticked, and EditedRule still reads them as
    // 127.
    for (QCheckBox *box : std::as_const(m_days))
        box->setEnabled(editable);
}

void CSchedulePage::UpdateTimeFields()
{
    for (QLineEdit *edit : m_times)
        edit->setEnabled(EditorLive() && !m_allDay->isChecked());
}

// Builds the day mask from the ticks alone, not from the radio buttons. Mon and Wed give 2 + 8 =
// 10, and seven boxes ticked by hand give the same 127 as All Week.
ScheduleRule CSchedulePage::EditedRule() const
{
    ScheduleRule rule;
    rule.name = m_name->text();
    for (int day = 0; day < kScheduleDays; ++day) {
        if (m_days[day]->isChecked())
            rule.days |= 1 << day;
    }
    rule.allDay = m_allDay->isChecked();
    rule.startHour = m_times[0]->text();
    rule.startMinute = m_times[1]->text();
    rule.endHour = m_times[2]->text();
    rule.endMinute = m_times[3]->text();
    rule.wirelessOn = m_wireless->currentIndex() == 1;
    return rule;
}

bool CSchedulePage::CheckEditor(ScheduleCheck *check)
{
    *check = CheckScheduleRule(EditedRule());
    if (!check->Refused())
        return true;
    // The check's field number indexes this array, so its order must match the field numbers:
    // name, days, then the four times. A refusal without a field moves no focus.
    QWidget *fields[] = {m_name, m_days.first(), m_times[0], m_times[1], m_times[2], m_times[3]};
    Refuse({check->message, check->field >= 0 ? fields[check->field] : nullptr});
    return false;
}

// Takes a row of the hidden list, not a slot number. An all-day rule leaves the time fields blank,
// so unticking All Day(s) afterwards requires times to be typed.
void CSchedulePage::LoadRuleIntoEditor(int hiddenRow)
{
    const int mask = m_slots->ItemText(hiddenRow, ScheduleSlotDays).toInt();
    (mask == kScheduleWholeWeek ? m_allWeek : m_selectDays)->setChecked(true);
    for (int day = 0; day < kScheduleDays; ++day)
        m_days[day]->setChecked(mask & (1 << day));
    // The rule's name as the device holds it, so that an edit of its days
    // or times writes it back octet for octet.
    CPageBinder::ShowDeviceText(m_name, m_slots->ItemText(hiddenRow, ScheduleSlotName),
                                m_slots->ItemOctets(hiddenRow, ScheduleSlotName));
    m_allDay->setChecked(m_slots->ItemText(hiddenRow, ScheduleSlotAllDay) == QLatin1String("1"));
    m_wireless->setCurrentIndex(m_slots->ItemText(hiddenRow, ScheduleSlotWireless) == QLatin1String("1"));
    for (QLineEdit *edit : m_times)
        edit->clear();
    if (!m_allDay->isChecked()) {
        for (int frame = 0; frame < 2; ++frame) {
            const QString text = m_slots->ItemText(hiddenRow, frame == 0 ? ScheduleSlotStart : ScheduleSlotEnd);
            // "08:30" has its colon at 2 and splits into "08" and "30". Without a colon, left(-1)
            // yields the whole text for the hour and the minute stays blank, which the check
            // refuses.
            const qsizetype colon = text.indexOf(u':');
            m_times[frame * 2]->setText(text.left(colon).trimmed());
            m_times[frame * 2 + 1]->setText(colon < 0 ? QString() : text.mid(colon + 1).trimmed());
        }
    }
}

void CSchedulePage::OnEdit()
{
    const int slot = SelectedRule();
    if (slot < 0)
        return;
    // The selection gives a slot number, so the matching hidden row is searched for by its index
    // column.
    for (int row = 0; row < m_slots->RowCount(); ++row) {
        if (m_slots->ItemText(row, ScheduleSlotIndex).toInt() == slot)
            LoadRuleIntoEditor(row);
    }
    m_editedSlot = slot;
    // Needed after loading, because setting the radio buttons from code does not emit clicked and
    // the day boxes would keep their old enabled state. It also disables Add.
    UpdateControlsByState();
}

// Ends the apply step when there is only a yes or no to report: 0 stands for success and -1 for
// failure, with no message text.
void CSchedulePage::EndWrite(bool written, StepDone then)
{
    SnmpResult outcome;
    outcome.code = written ? 0 : -1;
    EndOwnWrite(outcome, std::move(then));
}

// Sends the box's index as the value, 0 for Disable and 1 for Enable, and returns whether the
// write succeeded.
bool CSchedulePage::WriteState()
{
    AimAt(m_stateWrite);
    m_stateWrite->VarList().GetAt(0)->value =
        QString::number(m_stateBox->currentIndex());
    return m_stateWrite->Apply(false, false) != 0;
}

// Fills the row's entries from the editor and starts the write; the outcome arrives in
// OnWriteDone. The check must be the result for the same editor contents, since the times come
// from it and the rest is read afresh.
void CSchedulePage::WriteRule(int slot, const ScheduleCheck &check, bool enabled)
{
    const ScheduleRule rule = EditedRule();
    AimAt(m_ruleWrite);
    CSnmpVarList &vars = m_ruleWrite->VarList();
    // The row's entries name only columns; the slot number as suffix selects the instance.
    vars.SetSuffix(QString::number(slot));
    vars.GetAt(ScheduleRowState)->value = enabled ? QStringLiteral("1") : QStringLiteral("0");
    vars.GetAt(ScheduleRowName)->value = rule.name;
    vars.GetAt(ScheduleRowName)->octets = CPageBinder::DeviceOctets(m_name);
    vars.GetAt(ScheduleRowDays)->value = QString::number(rule.days);
    vars.GetAt(ScheduleRowAllDay)->value = rule.allDay ? QStringLiteral("1") : QStringLiteral("0");
    vars.GetAt(ScheduleRowStart)->value = check.start;
    vars.GetAt(ScheduleRowEnd)->value = check.end;
    vars.GetAt(ScheduleRowWireless)->value = rule.wirelessOn ? QStringLiteral("1") : QStringLiteral("0");
    // An all-day rule keeps the times the slot has.
    ScheduleMark(m_ruleWrite, ScheduleRowStart, !rule.allDay);
    ScheduleMark(m_ruleWrite, ScheduleRowEnd, !rule.allDay);
    m_ruleWrite->Apply(false, false);
}

void CSchedulePage::OnAdd()
{
    if (IsBusy())
        return;
    ScheduleCheck check;
    if (!CheckEditor(&check))
        return;
    // Asked again here instead of relying on m_listFull, because the slot's number is needed. This
    // is done before the step begins, so a refusal leaves no step open.
    const int slot = FreeSlot();
    if (slot < 0) {
        Refuse({QStringLiteral("The schedule rule list is full."), nullptr});
        return;
    }
    if (ApplyStep())
        ApplyStep()->Begin(this);
    // Add is enabled only while the box shows Enable, so adding a rule also switches the schedule
    // on at the device. If that fails, the rule is not sent.
    if (!WriteState()) {
        EndWrite(false);
        return;
    }
    SendText(tr("Add Schedule..."));
    // When the write could not be started no reply will end the step, so it is ended here.
    if (!Guard([&] { WriteRule(slot, check, true); }))
        EndWrite(false);
}

void CSchedulePage::OnDelete()
{
    if (IsBusy())
        return;
    const int slot = SelectedRule();
    if (slot < 0)
        return;
    // Asked before the step begins, so answering No leaves nothing to undo.
    if (ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           QStringLiteral("Are you sure that you want to delete the selected entry ?"),
                           QMessageBox::Yes | QMessageBox::No, QStringLiteral("Warning"))
        != QMessageBox::Yes)
        return;
    SendText(tr("Delete Schedule..."));
    if (ApplyStep())
        ApplyStep()->Begin(this);
    const bool started = Guard([&] {
        AimAt(m_oneOff);
        CSnmpVarList &vars = m_oneOff->VarList();
        // This binder is shared with WriteRuleStates, so its list is emptied and rebuilt for each
        // use. The suffix is cleared because the OID added below already ends in the slot number.
        vars.RemoveAll();
        vars.SetSuffix(QString());
        vars.Add(QLatin1String(kScheduleDeleteOid) + QString::number(slot), QStringLiteral("schedulingDelete"),
                 SyntaxInteger, AccessReadWrite)->value = QStringLiteral("1");
        m_oneOff->Apply(false, false);
    });
    if (!started)
        EndWrite(false);
}

// Takes one of three paths: switched off, only the switch is written; with a rule in the editor,
// the switch, the rule and then the states; otherwise the switch and the states.
void CSchedulePage::OnApply()
{
    if (IsBusy())
        return;
    const bool enabled = m_stateBox->currentIndex() == 1;
    ScheduleCheck check;
    // The editor is checked only if its rule will be written, so leftover text in it does not
    // block a change of the switch or of the ticks.
    if (enabled && m_editedSlot >= 0 && !CheckEditor(&check))
        return;
    SendText(tr("Set Settings..."));
    if (ApplyStep())
        ApplyStep()->Begin(this);
    const bool stateWritten = WriteState();
    // Switched off, the switch alone is written; its reply ends the step.
    if (!enabled || !stateWritten) {
        EndWrite(stateWritten, [this](const SnmpResult &outcome) {
            if (outcome.code == 0)
                SendText(tr("Setting OK!"));
        });
        return;
    }
    if (m_editedSlot >= 0) {
        // The edited rule goes back into its slot; the rules' states follow
        // its reply, whose outcome they then carry.
        const int slot = m_editedSlot;
        m_editedSlot = -1;
        // Set before the write starts so that OnWriteDone finds it whenever the reply comes. It is
        // taken back if the write does not start, or a later reply would trigger the states.
        m_statesAfterRule = true;
        // The rule is written with the tick it has in the list, so editing a rule that is switched
        // off does not switch it on.
        if (!Guard([&] { WriteRule(slot, check, RuleBoxChecked(slot)); })) {
            m_statesAfterRule = false;
            EndWrite(false);
        }
        return;
    }
    WriteRuleStates();
}

// Looks the rule up by slot number; a slot that is not listed counts as switched on.
bool CSchedulePage::RuleBoxChecked(int slot) const
{
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->ItemValue(row, 1).toInt() == slot)
            return m_list->GetCheckbox(row);
    }
    return true;
}

// Sends the tick of each listed rule in one write, changed or not. With slots 2 and 5 listed, it
// holds two variables, whose OIDs end in 9.2 and 9.5.
void CSchedulePage::WriteRuleStates()
{
    bool none = false;
    const bool started = Guard([&] {
        AimAt(m_oneOff);
        CSnmpVarList &vars = m_oneOff->VarList();
        vars.RemoveAll();
        vars.SetSuffix(QString());
        // One variable per listed rule, addressed by its slot's number.
        for (int row = 0; row < m_list->RowCount(); ++row) {
            vars.Add(QLatin1String(kScheduleNodeStateOid) + m_list->ItemValue(row, 1),
                     QStringLiteral("schedulingNodeStatus"), SyntaxInteger, AccessReadWrite)
                ->value = m_list->GetCheckbox(row) ? QStringLiteral("1") : QStringLiteral("0");
        }
        none = vars.GetCount() == 0;
        if (!none)
            m_oneOff->Apply(false, false);
    });
    // An empty list sends nothing and gets no reply, so the step ends here as a success; a write
    // that could not start ends it as a failure.
    if (!started || none)
        EndWrite(started);
}

void CSchedulePage::OnWriteDone(const SnmpResult &result)
{
    // The exchange clears the flag whatever the result, so it serves one reply only. After a
    // successful rule write the step stays open for the states; after a failed one they are
    // skipped and the step ends below.
    if (std::exchange(m_statesAfterRule, false) && result.code == 0) {
        WriteRuleStates();
        return;
    }
    // The device's reply ends the apply step, success or not.
    EndWrite(result.code == 0);
    // On failure the device's message stays as the status and no new read is started from here.
    if (result.code != 0) {
        SendText(result.message);
        return;
    }
    SendText(tr("Refresh..."));
    Refresh();
}

} // namespace Trx5720
