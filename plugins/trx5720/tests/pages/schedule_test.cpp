// The Schedule page of the TRX-5720 window against a simulated device: the
// rule checks and what a rule is written and listed as, by cases; rules
// addressed by their slot when a free slot lies before them; the switch
// alone when it is off. Picture: build/test-output/trx5720_page_schedule.png.

#include "common/controls/check_list_ctrl.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace trxtest {
namespace {

const QString kSchedule = QStringLiteral("Schedule");
// Switch of the whole schedule. Rule writes send it as a request of its own before the rule, 1 for
// on and 0 for off; deleting a rule leaves it out.
const QString kScheduleState = Trx(QStringLiteral("4.11.1.1.2.1"));
// Set to 1 in a request of its own after the others, so it closes each sequence of writes these
// tests expect.
const QString kScheduleDeviceApply = Trx(QStringLiteral("4.2.3.0"));
constexpr int kScheduleAdvancedFolder = 2;

// Column comes first and slot last, so ScheduleColumn(9, 2) ends in 4.11.1.1.9.2. The tests use 3
// for the name, 4 for the day mask, 5 for the whole-day flag, 6 and 7 for start and end, 9 for the
// rule's state and 10 to delete it.
QString ScheduleColumn(int column, int slot)
{
    return Trx(QStringLiteral("4.11.1.1.%1.%2").arg(column).arg(slot));
}

struct ScheduleRuleInput
{
    const char *name;
    int days;         // Sunday 1 ... Saturday 64; 127 picks "All Week"
    bool allDay;
    // Kept as text, not numbers, so that a case can type what is no number at all, such as "+1",
    // "1 " or nothing.
    const char *times[4];  // start hour, minute, end hour, minute
};

class Trx5720Schedule : public Trx5720Pages
{
protected:
    // Stops at the first step that fails. Rules the page should list have to be on the device
    // before this call.
    bool OpenSchedule() { return Open() && Choose(kScheduleAdvancedFolder, kSchedule) && Settle(); }
    CCheckListCtrl *List() const { return Field<CCheckListCtrl>(kSchedule, "scheduleList"); }
    // Changes the control only; the device gets the switch with the next rule written.
    void Enable() { Field<CNotifyComboBox>(kSchedule, "scheduleState")->setCurrentIndex(1); }
    // Types a rule into the editor without submitting it. Clearing first keeps the days and texts
    // of the case before from leaking into this one.
    void Fill(const ScheduleRuleInput &rule)
    {
        Click(kSchedule, "scheduleClear");
        Field<QLineEdit>(kSchedule, "scheduleName")->setText(QLatin1String(rule.name));
        if (rule.days == 127) {
            Field<QRadioButton>(kSchedule, "scheduleAllWeek")->click();
        } else {
            for (int day = 0; day < 7; ++day) {
                auto *box = Page(kSchedule)->findChild<QCheckBox *>(QStringLiteral("scheduleDay%1").arg(day));
                // Box number and bit number agree: 62 is 2+4+8+16+32, so boxes 1 to 5 are ticked
                // and boxes 0 and 6 are unticked.
                box->setChecked(rule.days & (1 << day));
            }
        }
        Field<QCheckBox>(kSchedule, "scheduleAllDay")->setChecked(rule.allDay);
        const char *names[4] = {"scheduleStartHour", "scheduleStartMinute", "scheduleEndHour", "scheduleEndMinute"};
        for (int i = 0; i < 4; ++i)
            Field<QLineEdit>(kSchedule, names[i])->setText(QLatin1String(rule.times[i]));
    }
    // Ends when the wait dialog is gone, the window is enabled and nothing is busy, all at the
    // same moment. The click has to have started its work by the time it returns, or the condition
    // would hold at once.
    bool RunAndWait(const char *button)
    {
        Click(kSchedule, button);
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    // Flattens each row to one string so that a whole list compares in one step. Column 0 is read
    // as its check mark, columns 1 to 4 as text, as in "[x]|Night|Sun Sat|All Day(s) - 24hrs|Off".
    QStringList Listed() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            QStringList cells{List()->GetCheckbox(row) ? QStringLiteral("[x]") : QStringLiteral("[ ]")};
            for (int column = 1; column < 5; ++column)
                cells << List()->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Puts a rule on the device behind the window's back and turns the schedule on. The rule is
    // always a whole-day one, so it needs no times. A failed ASSERT here leaves only this helper:
    // the test is marked failed but runs on.
    void PlaceRule(int slot, const QString &name, int days, int state)
    {
        ASSERT_TRUE(sim->SetValue(Device(), ScheduleColumn(3, slot), u's', name));
        ASSERT_TRUE(sim->SetValue(Device(), ScheduleColumn(4, slot), u'i', QString::number(days)));
        ASSERT_TRUE(sim->SetValue(Device(), ScheduleColumn(5, slot), u'i', QStringLiteral("1")));
        ASSERT_TRUE(sim->SetValue(Device(), ScheduleColumn(9, slot), u'i', QString::number(state)));
        ASSERT_TRUE(sim->SetValue(Device(), kScheduleState, u'i', QStringLiteral("1")));
    }
};

TEST_F(Trx5720Schedule, ARuleThatFailsItsChecksSendsNothing)
{
    ASSERT_TRUE(OpenSchedule());
    Enable();
    struct Case
    {
        ScheduleRuleInput rule;
        const char *message;
    };
    // Each case breaks one rule and keeps the other inputs valid, so its message can have one
    // cause. 24 and 60 are the first values past the hour and minute ranges. The last two show
    // that the end must be later than the start on the same day: 8:00 to 8:00 and 22:00 to 6:00
    // are both refused.
    const Case cases[] = {
        {{"", 62, false, {"8", "0", "17", "0"}}, "Please input a rule name."},
        {{"Work", 0, false, {"8", "0", "17", "0"}}, "Please select Day(s)."},
        {{"Work", 62, false, {"24", "0", "17", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {"8", "60", "17", "0"}}, "Invalid Minute!"},
        {{"Work", 62, false, {"8", "0", "24", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {"8", "0", "17", "60"}}, "Invalid Minute!"},
        {{"Work", 62, false, {"", "0", "17", "0"}}, "Invalid Hour!"},
        // Only digits make a number: a blank or a sign makes none.
        {{"Work", 62, false, {"1 ", "0", "17", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {" 1", "0", "17", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {"+1", "0", "17", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {"8", "0", "-0", "0"}}, "Invalid Hour!"},
        {{"Work", 62, false, {"8", "+5", "17", "0"}}, "Invalid Minute!"},
        {{"Work", 62, false, {"8", "0", "17", "5 "}}, "Invalid Minute!"},
        {{"Work", 62, false, {"8", "0", "8", "0"}}, "Invalid Time Frame!"},
        {{"Work", 62, false, {"22", "0", "6", "0"}}, "Invalid Time Frame!"},
    };
    // Cleared once, before the loop, so the check after the loop covers all the cases together.
    ASSERT_TRUE(sim->ClearSets(Device()));
    for (const Case &c : cases) {
        // The texts pile up from box to box. Emptied here, the list must then equal a single
        // message, which also proves that a case raises no second box.
        boxes.texts.clear();
        Fill(c.rule);
        Click(kSchedule, "scheduleAdd");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.rule.name << ' ' << c.rule.times[0];
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    EXPECT_TRUE(SetRequests().isEmpty());
}

TEST_F(Trx5720Schedule, AddedRulesAreWrittenIntoFreeSlotsAndListedWithTheirDaysAndTimes)
{
    ASSERT_TRUE(OpenSchedule());
    Enable();
    struct Case
    {
        ScheduleRuleInput rule;
        const char *mask, *start, *end;  // written (no times for a whole day)
        const char *listed;
    };
    // Hours and minutes are padded to two digits whichever way they are typed: "8" and "5" become
    // 08:05, "9" and "07" become 09:07. Mask 65 is 1+64, listed with Sunday first.
    const Case cases[] = {
        {{"Weekdays", 62, false, {"8", "5", "17", "30"}}, "62", "08:05", "17:30",
         "[x]|Weekdays|Mon Tue Wed Thu Fri|08:05 - 17:30|Off"},
        {{"Week", 127, false, {"0", "0", "23", "59"}}, "127", "00:00", "23:59", "[x]|Week|All Week|00:00 - 23:59|Off"},
        {{"Saturday", 64, true, {"", "", "", ""}}, "64", nullptr, nullptr, "[x]|Saturday|Sat|All Day(s) - 24hrs|Off"},
        {{"Ends", 65, false, {"07", "9", "9", "07"}}, "65", "07:09", "09:07", "[x]|Ends|Sun Sat|07:09 - 09:07|Off"},
    };
    // The cases build on each other: the list starts empty and each rule takes the lowest free
    // slot, so case slot - 1 lands in that slot and in row slot - 1. A case added here would need
    // a fifth slot, which the list does not have.
    for (int slot = 1; slot <= 4; ++slot) {
        const Case &c = cases[slot - 1];
        ASSERT_TRUE(sim->ClearSets(Device()));
        Fill(c.rule);
        ASSERT_TRUE(RunAndWait("scheduleAdd"));
        // The order counts, because the request is compared as a list: state, name, days,
        // whole-day flag, times if there are any, then column 8.
        QStringList rule{ScheduleColumn(9, slot) + QStringLiteral("=1"), ScheduleColumn(3, slot) + u'=' + QLatin1String(c.rule.name),
                         ScheduleColumn(4, slot) + u'=' + QLatin1String(c.mask),
                         ScheduleColumn(5, slot) + (c.rule.allDay ? QStringLiteral("=1") : QStringLiteral("=0"))};
        // A whole-day rule sends no columns 6 and 7 at all, not empty ones; the Saturday case
        // sends just 9, 3, 4, 5 and 8.
        if (c.start)
            rule << ScheduleColumn(6, slot) + u'=' + QLatin1String(c.start) << ScheduleColumn(7, slot) + u'=' + QLatin1String(c.end);
        rule << ScheduleColumn(8, slot) + QStringLiteral("=0");
        EXPECT_EQ(SetRequests(), (QList<QStringList>{{kScheduleState + QStringLiteral("=1")}, rule,
                                                     {kScheduleDeviceApply + QStringLiteral("=1")}}))
            << c.rule.name;
        // value() gives an empty string for a row that is not there, so a list that is too short
        // fails the comparison instead of stopping the program.
        EXPECT_EQ(Listed().value(slot - 1), QLatin1String(c.listed));
        EXPECT_TRUE(Field<QCheckBox>(kSchedule, "scheduleDay0")->isEnabled()) << "the editor is live after the write";
        EXPECT_TRUE(Field<QLineEdit>(kSchedule, "scheduleStartHour")->isEnabled());
    }
    EXPECT_EQ(Listed().size(), 4);
    EXPECT_FALSE(Field<QPushButton>(kSchedule, "scheduleAdd")->isEnabled()) << "a full list takes no rule";
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_schedule.png"));
}

// Slots 1 and 3 stay free, so row 0 is slot 2 and row 1 is slot 4. Code that took the row number
// plus one for the slot would write to slots 1 and 2 and fail here.
TEST_F(Trx5720Schedule, RuleStatesAndDeletionAddressTheRulesSlotsPastAFreeOne)
{
    PlaceRule(2, QStringLiteral("Night"), 65, 1);
    PlaceRule(4, QStringLiteral("Lunch"), 62, 0);
    ASSERT_TRUE(OpenSchedule());
    ASSERT_EQ(Listed(), (QStringList{QStringLiteral("[x]|Night|Sun Sat|All Day(s) - 24hrs|Off"),
                                     QStringLiteral("[ ]|Lunch|Mon Tue Wed Thu Fri|All Day(s) - 24hrs|Off")}));
    // Both marks are turned over, so each slot must receive the opposite of what it held, and both
    // go out in one request.
    List()->SetCheckbox(0, false);
    List()->SetCheckbox(1, true);
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("scheduleApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kScheduleState + QStringLiteral("=1")},
                                                 {ScheduleColumn(9, 2) + QStringLiteral("=0"), ScheduleColumn(9, 4) + QStringLiteral("=1")},
                                                 {kScheduleDeviceApply + QStringLiteral("=1")}}));
    // Has to be an ASSERT, since the next line indexes row 1.
    ASSERT_EQ(Listed().size(), 2);
    EXPECT_EQ(Listed()[1], QStringLiteral("[x]|Lunch|Mon Tue Wed Thu Fri|All Day(s) - 24hrs|Off"));

    ASSERT_TRUE(sim->ClearSets(Device()));
    List()->SelectItem(1);
    // The answer is given to the question box when it opens, so it must be set before the click.
    // After No nothing is sent, which is why a plain click without a wait is enough.
    boxes.answer = QMessageBox::No;
    Click(kSchedule, "scheduleDelete");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Are you sure that you want to delete the selected entry ?")});
    EXPECT_TRUE(SetRequests().isEmpty());
    boxes.answer = QMessageBox::Yes;
    ASSERT_TRUE(RunAndWait("scheduleDelete"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{ScheduleColumn(10, 4) + QStringLiteral("=1")},
                                                 {kScheduleDeviceApply + QStringLiteral("=1")}}));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("[ ]|Night|Sun Sat|All Day(s) - 24hrs|Off")});
}

// A rule whose name the device holds in ISO 8859-1, edited for its days
// only, goes back under its name octet for octet; a name typed over it goes
// as UTF-8.
TEST_F(Trx5720Schedule, AnEditedRulesNameGoesBackAsTheDeviceHeldIt)
{
    PlaceRule(1, QStringLiteral("Night"), 65, 1);
    // Replaces the name just placed by raw octets given in hex: 43 61 66 E9 is "Café" in ISO
    // 8859-1. A lone E9 at the end is not valid UTF-8, so the two encodings cannot be confused.
    ASSERT_TRUE(sim->SetValue(Device(), ScheduleColumn(3, 1), u'x', QStringLiteral("436166E9")));
    ASSERT_TRUE(OpenSchedule());
    // Collects what was sent for this rule's name, as octets where the record has them and
    // otherwise as its text in UTF-8.
    const auto sentName = [&] {
        QList<QByteArray> names;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == ScheduleColumn(3, 1))
                names << (set.octets.isEmpty() ? set.value.toUtf8() : set.octets);
        }
        return names;
    };
    auto *name = Field<QLineEdit>(kSchedule, "scheduleName");
    const struct
    {
        const char *typed;   // null: the name left as shown
        // A hex escape takes in every hex digit that follows it. "\xA9s" works because s is not
        // one; a letter from a to f there would need the literal split.
        QByteArray sent;
    } cases[] = {{nullptr, QByteArray("Caf\xE9")}, {"Cafés", QByteArray("Caf\xC3\xA9s")}};
    // The untouched case must run first. It leaves the device's name as it was, so the second
    // round still finds "Café" in the editor; the other way round it would find "Cafés".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        List()->SelectItem(0);
        Click(kSchedule, "scheduleEdit");
        EXPECT_EQ(name->text(), QString::fromUtf8("Café"));
        if (c.typed)
            name->setText(QString::fromUtf8(c.typed));
        // Gives the edit a real change besides the name: in the first round the days go from 65 to
        // 65+2 = 67.
        Page(kSchedule)->findChild<QCheckBox *>(QStringLiteral("scheduleDay1"))->setChecked(true);
        ASSERT_TRUE(sim->ClearSets(Device()));
        ASSERT_TRUE(RunAndWait("scheduleApply"));
        EXPECT_EQ(sentName(), QList<QByteArray>{c.sent});
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    }
}

TEST_F(Trx5720Schedule, SwitchedOffApplyWritesTheSwitchAloneAndEndsTheWait)
{
    PlaceRule(1, QStringLiteral("Night"), 65, 1);
    ASSERT_TRUE(OpenSchedule());
    Field<CNotifyComboBox>(kSchedule, "scheduleState")->setCurrentIndex(0);
    EXPECT_FALSE(Field<QLineEdit>(kSchedule, "scheduleName")->isEnabled());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("scheduleApply"));
    // No request for the rule in slot 1, although it is listed and ticked: only the switch and the
    // closing apply go out.
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kScheduleState + QStringLiteral("=0")},
                                                 {kScheduleDeviceApply + QStringLiteral("=1")}}));
}

} // namespace
} // namespace trxtest
