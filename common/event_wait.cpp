/*
 * Runs the caller's loop until something quits it or a stack-owned timer does; negative waits
 * count as zero.
 */
#include "common/event_wait.h"

#include <QEventLoop>
#include <QTimer>

void RunEventLoopFor(QEventLoop &loop, int ms, Qt::TimerType timerType)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(timerType);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(qMax(0, ms));
    loop.exec();
}
