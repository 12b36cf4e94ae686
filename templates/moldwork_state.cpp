/*
 * Holds the library's single state record and its replaceable clock in function-local statics,
 * each built on first use.
 */
#include "templates/moldwork_state.h"

MoldworkState &ModuleState()
{
    static MoldworkState state;
    return state;
}

namespace MoldworkClock {
namespace {
std::function<QDateTime()> &Source()
{
    static std::function<QDateTime()> source;
    return source;
}
} // namespace

QDateTime Now()
{
    QDateTime now = Source() ? Source()() : QDateTime::currentDateTime();
    // Drops the milliseconds: 10:15:30.750 becomes 10:15:30.000.
    return now.addMSecs(-now.time().msec());
}

void Set(std::function<QDateTime()> now)
{
    Source() = std::move(now);
}
} // namespace MoldworkClock
