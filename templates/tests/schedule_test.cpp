// The scheduler's arming, its "Next Run Time" texts and its run decisions,
// as tables on a clock the tests set; then the manager's timers on that clock.

#include "templates/moldwork_state.h"
#include "templates/template_manager.h"
#include "templates/template_schedule.h"
#include "templates/tests/moldwork_test_support.h"

#include <QTimer>

#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace TemplateSchedule;

QDateTime At(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));   // 1 March 2026 is a Sunday
}

ScheduleFields Fields(int status, QDateTime runTime, QDateTime last = At(1, 15), int weekDay = 0, int interval = 1)
{
    ScheduleFields fields;
    fields.runStatus = status;
    fields.runTime = runTime;
    fields.lastRunTime = last;
    fields.weekDay = weekDay;
    fields.intervalDays = interval;
    return fields;
}

TEST(TemplateSchedule, ArmingGivesTheDelayAndTheNextRunText)
{
    struct Case
    {
        const char *what;
        ScheduleFields fields;
        QDateTime now;
        qint64 delay;
        const char *text;   // null: the column keeps its text
    };
    const Case cases[] = {
        {"worked example, saved at 15:00", Fields(kRunInterval, At(1, 9), At(1, 15), 0, 2), At(1, 15), 18 * 3600,
         "2026/03/02 09:00:00"},
        {"worked example, after the run", Fields(kRunInterval, At(1, 9), At(1, 15), 0, 2), At(2, 9), 86400,
         "2026/03/04 09:00:00"},
        {"armed at the run time itself", Fields(kRunDisabled, At(1, 9)), At(4, 9), 86400, "Unknown"},
        {"armed one second before", Fields(kRunDisabled, At(1, 9)), At(4, 8, 59, 59), 1, "Unknown"},
        {"Sunday only, armed on a Wednesday", Fields(kRunWeekdays, At(1, 9), At(1, 15), 1 << 6), At(4, 8), 3600,
         "2026/03/08 09:00:00"},
        {"Wednesday, armed on Wednesday before", Fields(kRunWeekdays, At(1, 9), At(1, 15), 1 << 2), At(4, 8), 3600,
         "2026/03/04 09:00:00"},
        {"no weekday chosen", Fields(kRunWeekdays, At(1, 9), At(1, 15), 0), At(4, 8), 3600, "Unknown"},
        {"once, three days ahead", Fields(kRunOnce, At(7, 10, 30)), At(4, 12), 22 * 3600 + 1800,
         "2026/03/07 10:30:00"},
        {"once, in the past", Fields(kRunOnce, At(1, 10, 30)), At(4, 12), 22 * 3600 + 1800, "Overdue"},
        {"interval 0 counts as 1", Fields(kRunInterval, At(1, 9), At(1, 15), 0, 0), At(3, 10), 23 * 3600,
         "2026/03/04 09:00:00"},
        {"negative interval counts as 1", Fields(kRunInterval, At(1, 9), At(1, 15), 0, -3), At(3, 10), 23 * 3600,
         "2026/03/04 09:00:00"},
        {"clock set back before the last run", Fields(kRunInterval, At(1, 9), At(5, 15), 0, 2), At(2, 8), 3600,
         nullptr},
        {"an unknown kind", Fields(7, At(1, 9)), At(2, 8), 3600, ""},
    };
    for (const Case &c : cases) {
        const Arming arming = Arm(c.fields, c.now);
        EXPECT_EQ(arming.delaySeconds, c.delay) << c.what;
        EXPECT_EQ(arming.fireAt, c.now.addSecs(c.delay)) << c.what;
        if (c.text) {
            ASSERT_TRUE(arming.nextText.has_value()) << c.what;
            EXPECT_EQ(*arming.nextText, QString::fromUtf8(c.text)) << c.what;
        } else {
            EXPECT_FALSE(arming.nextText.has_value()) << c.what;
        }
    }
}

TEST(TemplateSchedule, FiringsRunByTheirKind)
{
    struct Case
    {
        const char *what;
        ScheduleFields fields;
        QDateTime fireAt;
        QDateTime now;
        bool runs;
    };
    const ScheduleFields example = Fields(kRunInterval, At(1, 9), At(1, 15), 0, 2);
    const ScheduleFields once = Fields(kRunOnce, At(7, 10, 30));
    const Case cases[] = {
        {"worked example, 2 March", example, At(2, 9), At(2, 9), true},
        {"worked example, 3 March", example, At(3, 9), At(3, 9), false},
        {"worked example, 4 March", example, At(4, 9), At(4, 9), true},
        {"interval 0, every day", Fields(kRunInterval, At(1, 9), At(1, 15), 0, 0), At(3, 9), At(3, 9), true},
        {"clock set back before the last run", Fields(kRunInterval, At(1, 9), At(5, 15), 0, 2), At(3, 9), At(3, 9),
         false},
        {"clock set back two days before", Fields(kRunInterval, At(1, 9), At(5, 15), 0, 1), At(3, 9), At(3, 9),
         false},
        {"Sunday only, on Sunday", Fields(kRunWeekdays, At(1, 9), At(1, 15), 1 << 6), At(8, 9), At(8, 9), true},
        {"Sunday only, on Wednesday", Fields(kRunWeekdays, At(1, 9), At(1, 15), 1 << 6), At(4, 9), At(4, 9), false},
        {"Monday and Friday, on Friday", Fields(kRunWeekdays, At(1, 9), At(1, 15), 1 | 16), At(6, 9), At(6, 9), true},
        {"no weekday chosen", Fields(kRunWeekdays, At(1, 9), At(1, 15), 0), At(4, 9), At(4, 9), false},
        {"once, on time", once, At(7, 10, 30), At(7, 10, 30), true},
        {"once, the firing two seconds late", once, At(7, 10, 30), At(7, 10, 30, 2), true},
        {"once, the firing an hour late", once, At(7, 10, 30), At(7, 11, 30), true},
        {"once, a day before", once, At(6, 10, 30), At(6, 10, 30), false},
        {"once, armed when it was past", Fields(kRunOnce, At(1, 10, 30)), At(5, 10, 30), At(5, 10, 30), false},
        {"disabled", Fields(kRunDisabled, At(1, 9)), At(2, 9), At(2, 9), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShouldRun(c.fields, c.fireAt, c.now), c.runs) << c.what;
}

// The next run of an interval is computed, not stepped a day at a time:
// intervals up to the largest a database can hold give their answer at
// once; a run after the year 9999 is named no date.
TEST(TemplateSchedule, TheNextIntervalRunOfAnyIntervalIsComputed)
{
    // Saved 1 March 15:00, run time 09:00, armed 3 March 10:00: the firing
    // is 4 March 09:00, two whole days on; day 0 is 2 March 09:00, so the
    // next run is the interval's days after 2 March.
    const QDateTime day0 = At(2, 9);
    const int toTheLastDay = int(day0.date().daysTo(QDate(9999, 12, 31)));
    struct Case
    {
        int interval;
        std::optional<QDateTime> next;
    };
    const Case cases[] = {
        {1, At(4, 9)},
        {2, At(4, 9)},
        {30, day0.addDays(30)},
        {31, day0.addDays(31)},
        {3652, QDateTime(QDate(2036, 3, 1), QTime(9, 0))},
        {toTheLastDay, QDateTime(QDate(9999, 12, 31), QTime(9, 0))},
        {toTheLastDay + 1, std::nullopt},
        {10000000, std::nullopt},
        {1215752191, std::nullopt},
        {std::numeric_limits<int>::max(), std::nullopt},
    };
    for (const Case &c : cases) {
        const ScheduleFields fields = Fields(kRunInterval, At(1, 9), At(1, 15), 0, c.interval);
        EXPECT_EQ(NextIntervalRun(At(1, 15), At(4, 9), c.interval), c.next) << c.interval;
        const Arming arming = Arm(fields, At(3, 10));
        EXPECT_EQ(arming.delaySeconds, 23 * 3600) << c.interval;
        ASSERT_TRUE(arming.nextText.has_value()) << c.interval;
        EXPECT_EQ(*arming.nextText, c.next ? c.next->toString(QLatin1String(kDateTimeFormat)) : QStringLiteral("Unknown"))
            << c.interval;
        // The run decision divides by the same interval.
        EXPECT_EQ(ShouldRun(fields, At(4, 9), At(4, 9)), c.next == At(4, 9)) << c.interval;
    }
    // A firing on day 0 or on a multiple of the interval is its own next run.
    EXPECT_EQ(NextIntervalRun(At(1, 15), At(2, 9), std::numeric_limits<int>::max()), At(2, 9));
    EXPECT_EQ(NextIntervalRun(At(1, 15), At(8, 9), 3), At(8, 9));
    EXPECT_EQ(NextIntervalRun(At(1, 15), At(9, 9), 3), At(11, 9));
}

// A template whose configuration file is empty ends every run with
// "Cancel": the result column shows whether a firing ran it.
class ManagerTimers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MoldworkClock::Set([this] { return m_now; });
    }
    void Add(const QString &name, int status, const QDateTime &runTime, int interval = 1)
    {
        moldworktest::AddTemplate(&home.db, name, {}, [&](TemplateRecord &record) {
            record.runStatus = status;
            record.runTime = runTime;
            record.intervalDays = interval;
        });
    }
    ManagerRow Row(CTemplateManagerDlg &manager, const QString &name)
    {
        return manager.Model()->Rows().value(manager.Model()->RowOfName(name));
    }

    moldworktest::TemplateHome home;
    moldworktest::MessageBar bar;
    QDateTime m_now = At(4, 10);
};

TEST_F(ManagerTimers, AOnceOnlyRunHappensWhenItsFiringComesLate)
{
    Add(QStringLiteral("late"), kRunOnce, At(4, 10, 0, 30));
    Add(QStringLiteral("past"), kRunOnce, At(4, 9));
    CTemplateManagerDlg manager;
    const ManagerRow late = Row(manager, QStringLiteral("late"));
    EXPECT_EQ(late.nextText, QStringLiteral("2026/03/04 10:00:30"));
    EXPECT_EQ(late.timer->interval(), 30000);
    EXPECT_EQ(Row(manager, QStringLiteral("past")).nextText, QStringLiteral("Overdue"));

    m_now = At(4, 10, 0, 33);   // three seconds late
    manager.OnTimer(late.timerId);
    EXPECT_EQ(Row(manager, QStringLiteral("late")).result, QStringLiteral("Cancel"));
    EXPECT_EQ(Row(manager, QStringLiteral("late")).nextText, QStringLiteral("Overdue"));
    // Re-armed for tomorrow at the same clock time, where it never runs again.
    EXPECT_EQ(Row(manager, QStringLiteral("late")).fireAt, At(5, 10, 0, 30));

    const ManagerRow past = Row(manager, QStringLiteral("past"));
    m_now = past.fireAt;
    manager.OnTimer(past.timerId);
    EXPECT_TRUE(Row(manager, QStringLiteral("past")).result.isEmpty());
    EXPECT_TRUE(bar.WaitFor(QStringLiteral("No configuration need to set to AP(s)")));
}

TEST_F(ManagerTimers, EachRowHasItsOwnTimerAndRefreshGivesNewIds)
{
    Add(QStringLiteral("one"), kRunInterval, At(1, 11), 0);
    Add(QStringLiteral("two"), kRunDisabled, At(1, 12));
    CTemplateManagerDlg manager;
    const ManagerRow one = Row(manager, QStringLiteral("one"));
    const ManagerRow two = Row(manager, QStringLiteral("two"));
    EXPECT_NE(one.timerId, two.timerId);
    EXPECT_TRUE(one.timer->isActive());
    EXPECT_EQ(one.timer->interval(), 3600 * 1000);
    EXPECT_EQ(two.timer->interval(), 2 * 3600 * 1000);

    // The interval of 0 divides nothing by zero: it runs daily.
    m_now = one.fireAt;
    manager.OnTimer(one.timerId);
    EXPECT_EQ(Row(manager, QStringLiteral("one")).result, QStringLiteral("Cancel"));
    m_now = two.fireAt;
    manager.OnTimer(two.timerId);
    EXPECT_TRUE(Row(manager, QStringLiteral("two")).result.isEmpty());

    manager.Refresh();
    EXPECT_GT(Row(manager, QStringLiteral("one")).timerId, two.timerId);
    // A firing of a timer that went with the old rows does nothing.
    manager.OnTimer(two.timerId);
    EXPECT_EQ(manager.Model()->RowOfTimer(two.timerId), -1);
}

// Templates stored with intervals no page would take are armed at once as
// the manager starts: the daily firing, no date for their next run, and no
// run until then.
TEST_F(ManagerTimers, AStoredHugeIntervalIsArmedAtOnce)
{
    m_now = At(3, 10);
    const int intervals[] = {10000000, 1215752191, std::numeric_limits<int>::max()};
    for (const int interval : intervals)
        Add(QStringLiteral("every %1 days").arg(interval), kRunInterval, At(1, 9), interval);
    CTemplateManagerDlg manager;
    for (const int interval : intervals) {
        const ManagerRow row = Row(manager, QStringLiteral("every %1 days").arg(interval));
        ASSERT_TRUE(row.timer) << interval;
        EXPECT_TRUE(row.timer->isActive()) << interval;
        EXPECT_EQ(row.fireAt, At(4, 9)) << interval;
        EXPECT_EQ(row.nextText, QStringLiteral("Unknown")) << interval;
        m_now = row.fireAt;
        manager.OnTimer(row.timerId);
        EXPECT_TRUE(Row(manager, row.data.name).result.isEmpty()) << interval;
        m_now = At(3, 10);
    }
}

// A timer may fire before its due time. The firing stands for that due
// time, which then runs no more: the re-arm looks past it, also when the
// list is rebuilt before the due time has come.
TEST_F(ManagerTimers, AFiringThatComesEarlyRunsItsDueTimeOnce)
{
    m_now = At(4, 9, 59, 55);
    Add(QStringLiteral("soon"), kRunOnce, At(4, 10));
    CTemplateManagerDlg manager;
    const ManagerRow armed = Row(manager, QStringLiteral("soon"));
    EXPECT_EQ(armed.timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(armed.fireAt, At(4, 10));

    m_now = At(4, 9, 59, 59);   // one second early
    manager.OnTimer(armed.timerId);
    const ManagerRow ran = Row(manager, QStringLiteral("soon"));
    EXPECT_EQ(ran.result, QStringLiteral("Cancel"));
    EXPECT_EQ(ran.fireAt, At(5, 10));
    EXPECT_EQ(ran.nextText, QStringLiteral("Overdue"));
    // The timer counts from the real time to the next day's due time.
    EXPECT_EQ(ran.timer->interval(), (86400 + 1) * 1000);

    manager.Model()->Rows()[manager.Model()->RowOfName(QStringLiteral("soon"))].result.clear();
    manager.Refresh();
    const ManagerRow rebuilt = Row(manager, QStringLiteral("soon"));
    EXPECT_EQ(rebuilt.fireAt, At(5, 10));
    // The next firing, whenever it was armed for, runs nothing.
    m_now = rebuilt.fireAt;
    manager.OnTimer(rebuilt.timerId);
    EXPECT_TRUE(Row(manager, QStringLiteral("soon")).result.isEmpty());
}

} // namespace
