#include "templates/template_schedule.h"

#include "templates/template_text.h"

#include <QCoreApplication>

namespace TemplateSchedule {

namespace {

QString Text(const QDateTime &when)
{
    return when.toString(QLatin1String(kDateTimeFormat));
}

int IntervalOf(const ScheduleFields &schedule)
{
    return std::max(1, schedule.intervalDays);
}

using TemplateText::Tr;

} // namespace

int WeekdayIndex(const QDate &date)
{
    return date.dayOfWeek() - 1;
}

qint64 WholeDays(const QDateTime &from, const QDateTime &to)
{
    return from.secsTo(to) / 86400;   // C++ division truncates toward zero
}

std::optional<QDateTime> NextIntervalRun(const QDateTime &lastRun, const QDateTime &firing, int intervalDays)
{
    const qint64 interval = std::max(1, intervalDays);
    qint64 remainder = WholeDays(lastRun, firing) % interval;
    if (remainder < 0)
        remainder += interval;
    const qint64 ahead = remainder == 0 ? 0 : interval - remainder;
    if (firing.date().addDays(ahead) > kLastScheduledDate)
        return std::nullopt;
    // A clock change (summer time) between the firing and that day moves the
    // whole-day count by one either way: the first day that fits near it is
    // the one a day-by-day search would find.
    QDateTime day = firing.addDays(std::max<qint64>(0, ahead - 1));
    for (int step = 0; step < 3; ++step, day = day.addDays(1)) {
        if (WholeDays(lastRun, day) % interval == 0)
            return day;
    }
    return firing.addDays(ahead);
}

Arming Arm(const ScheduleFields &schedule, const QDateTime &now)
{
    Arming arming;
    const QTime run = schedule.runTime.time();
    const QTime clock = now.time();
    qint64 delta = (run.hour() - clock.hour()) * 3600 + (run.minute() - clock.minute()) * 60
                   + (run.second() - clock.second());
    if (delta <= 0)
        delta += 86400;
    arming.delaySeconds = delta;
    arming.fireAt = now.addSecs(delta);
    const QDateTime next = arming.fireAt;
    switch (schedule.runStatus) {
    case kRunDisabled:
        arming.nextText = Tr("Unknown");
        break;
    case kRunWeekdays: {
        arming.nextText = Tr("Unknown");
        const int today = WeekdayIndex(next.date());
        for (int k = 0; k < 7; ++k) {
            if (schedule.weekDay & (1 << ((today + k) % 7))) {
                arming.nextText = Text(next.addDays(k));
                break;
            }
        }
        break;
    }
    case kRunInterval: {
        if (next < schedule.lastRunTime)
            break;   // a clock set back: the column keeps its text
        const std::optional<QDateTime> run = NextIntervalRun(schedule.lastRunTime, next, IntervalOf(schedule));
        arming.nextText = run ? Text(*run) : Tr("Unknown");
        break;
    }
    case kRunOnce:
        arming.nextText = now >= schedule.runTime ? Tr("Overdue") : Text(schedule.runTime);
        break;
    default:
        arming.nextText = QString();
        break;
    }
    return arming;
}

bool ShouldRun(const ScheduleFields &schedule, const QDateTime &fireAt, const QDateTime &now)
{
    Q_UNUSED(now);
    // A firing stands for the moment it was armed for, however late it comes.
    switch (schedule.runStatus) {
    case kRunWeekdays:
        return schedule.weekDay & (1 << WeekdayIndex(fireAt.date()));
    case kRunInterval:
        return fireAt >= schedule.lastRunTime
               && WholeDays(schedule.lastRunTime, fireAt) % IntervalOf(schedule) == 0;
    case kRunOnce:
        return qAbs(fireAt.secsTo(schedule.runTime)) < 1;
    default:
        return false;
    }
}

} // namespace TemplateSchedule
