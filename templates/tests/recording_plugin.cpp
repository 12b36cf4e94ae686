// A model plug-in that only records the calls a template run makes:
// "set <ip> <file> <groups>" and "cmd <ip> <command>", in order, with the
// thread count at the time of the call. RECORDING_NO_SYSTEM_CMD leaves
// PlugSystemCmd out; RECORDING_THROWS throws from PlugSetConfigFile for
// every device whose address ends in an odd number. RecordingHold makes the
// sets wait until released.

#include "common/nv_exception.h"
#include "plugins/shell/plugin_contract.h"

#include <QMutex>
#include <QWaitCondition>
#include <QString>
#include <QStringList>

#include <cstring>

#define AW_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef RECORDING_TAG
#define RECORDING_TAG "first"
#endif

namespace {
QMutex g_mutex;
QWaitCondition g_released;
QStringList g_calls;
bool g_hold = false;

void Record(const QString &call)
{
    QMutexLocker lock(&g_mutex);
    g_calls << call;
}
} // namespace

AW_PLUGIN_EXPORT int PlugGetModuleCaps(PlugModuleCaps *caps)
{
    std::strcpy(caps->modelName, RECORDING_MODEL);
    std::strcpy(caps->moduleText, "Recording " RECORDING_TAG);
    return 1;
}

AW_PLUGIN_EXPORT int PlugSetConfigFile(const char *agent, const char *path, int groups)
{
    const QString ip = QString::fromLatin1(agent);
    Record(QStringLiteral("set %1 %2 %3").arg(ip, QString::fromLocal8Bit(path)).arg(groups));
    {
        QMutexLocker lock(&g_mutex);
        while (g_hold)
            g_released.wait(&g_mutex);
    }
#ifdef RECORDING_THROWS
    if (ip.right(1).toInt() % 2)
        throw CNVException(QStringLiteral("No answer from %1 (SNMPClass)").arg(ip), -1);
#endif
    return 0;
}

#ifndef RECORDING_NO_SYSTEM_CMD
AW_PLUGIN_EXPORT int PlugSystemCmd(const char *agent, int command)
{
    Record(QStringLiteral("cmd %1 %2").arg(QString::fromLatin1(agent)).arg(command));
    return 0;
}
#endif

// The calls so far, and forgets them.
AW_PLUGIN_EXPORT void RecordingTakeCalls(QStringList *calls)
{
    QMutexLocker lock(&g_mutex);
    *calls = g_calls;
    g_calls.clear();
}

// While held, every PlugSetConfigFile waits (after recording its call).
AW_PLUGIN_EXPORT void RecordingHold(bool hold)
{
    QMutexLocker lock(&g_mutex);
    g_hold = hold;
    if (!hold)
        g_released.wakeAll();
}

AW_PLUGIN_EXPORT const char *RecordingTag()
{
    return RECORDING_TAG;
}
