#pragma once

#include "templates/template_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The scheduler's arithmetic, free of timers: when a template's timer fires
// next, what the "Next Run Time" column says, and whether a firing runs the
// template. Local date-times to the whole second.
namespace TemplateSchedule {

inline constexpr char kDateTimeFormat[] = "yyyy/MM/dd HH:mm:ss";

struct Arming
{
    qint64 delaySeconds = 0;            // 1 .. 86400
    QDateTime fireAt;                   // now + delay: the firing's own run time
    std::optional<QString> nextText;    // nullopt: the column keeps its text
};

// The intervals the Schedule page offers; an import refuses any other.
inline constexpr int kMinIntervalDays = 1;
inline constexpr int kMaxIntervalDays = 30;

// The last day the scheduler names a run for: date-times further ahead
// are no longer shown in four-digit years.
inline const QDate kLastScheduledDate{9999, 12, 31};

// The first of `firing` and the days after it whose whole days since
// `lastRun` (not after `firing`) are a multiple of the interval (below 1
// counts as 1); nothing when that day lies after kLastScheduledDate.
// Computed, not stepped: an interval of any size costs the same.
std::optional<QDateTime> NextIntervalRun(const QDateTime &lastRun, const QDateTime &firing, int intervalDays);

// Arms for the next occurrence of the run time's clock time after `now`
// (tomorrow's when it is now).
Arming Arm(const ScheduleFields &schedule, const QDateTime &now);

// Whether the firing armed for `fireAt` runs the template when it comes at
// `now`, however late: the firing counts as happening at `fireAt`. Weekdays:
// that day's bit. Interval: the whole days since the last run time divisible
// by the interval (an interval below 1 counts as 1; a firing earlier than the
// last run time, after the clock was set back, never runs). Once: the firing
// was armed for the run time itself.
bool ShouldRun(const ScheduleFields &schedule, const QDateTime &fireAt, const QDateTime &now);

// Monday 0 .. Sunday 6.
int WeekdayIndex(const QDate &date);
// The span's days, truncated toward zero.
qint64 WholeDays(const QDateTime &from, const QDateTime &to);

} // namespace TemplateSchedule
