/*
 * Sends a template's file to its devices through the model plug-ins and keeps the count of the
 * outcome. An ApplyRun matches each device to a plug-in by model name and queues one job per match
 * on the pool; the worker calls the plug-in, then posts the result back to the run's own thread,
 * where all counting and signalling happens. Workers touch only the atomic counters, which
 * StopApplyRuns reads to tell which runs were cut.
 */
#include "templates/template_apply.h"

#include "common/nv_exception.h"
#include "platform/message_window.h"
#include "templates/template_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include <cstring>
#include <dlfcn.h>

// The entries found here point into the modules, so the list may be used only while these stay
// loaded.
QList<ApplyPlugin> ResolveApplyPlugins(const QList<void *> &modules)
{
    QList<ApplyPlugin> plugins;
    for (void *module : modules) {
        if (!module)
            continue;
        auto caps = reinterpret_cast<PlugGetModuleCapsFn>(dlsym(module, kPlugGetModuleCapsName));
        if (!caps)
            continue;
        PlugModuleCaps record;
        std::memset(&record, 0, sizeof record);
        try {
            if (caps(&record) != 1)
                continue;
        } catch (const CNVException &) {
            continue;
        }
        // The plug-in filled this buffer, so the last byte is forced to zero before fromLatin1
        // looks for the end of the text.
        record.modelName[kPlugCapsTextSize - 1] = 0;
        ApplyPlugin plugin;
        plugin.model = QString::fromLatin1(record.modelName);
        plugin.setConfig = reinterpret_cast<PlugConfigFileFn>(dlsym(module, kPlugSetConfigFileName));
        plugin.systemCmd = reinterpret_cast<PlugSystemCmdFn>(dlsym(module, kPlugSystemCmdName));
        plugins << plugin;
    }
    return plugins;
}

const ApplyPlugin *PluginForModel(const QList<ApplyPlugin> &plugins, const QString &model)
{
    for (const ApplyPlugin &plugin : plugins) {
        // The first equal model decides: when it has no setConfig the answer is null, and later
        // plug-ins of that model are not tried. The pointer refers into `plugins` and lasts no
        // longer than that list.
        if (plugin.model == model)
            return plugin.setConfig ? &plugin : nullptr;
    }
    return nullptr;
}

void PostLogLine(qintptr kind, const QString &text)
{
    const WindowHandle hidden = MessageWindows::FindWindow(QStringLiteral("Airwarden"));
    const WindowHandle frame = hidden ? MessageWindows::GetParent(hidden) : 0;
    if (frame)
        MessageWindows::PostCopyData(frame, CopyDataRecord::FromText(kind, text));
}

namespace {

using TemplateText::Tr;

// Set on a pool by StopApplyRuns: a run started on it afterwards (a
// schedule's timer) begins no job.
constexpr char kPoolStoppedProperty[] = "applyRunsStopped";

// One device's job, on a worker thread.
bool RunJob(const ApplyPlugin &plugin, const QByteArray &ip, const QByteArray &file)
{
    const QString device = QString::fromLatin1(ip);
    try {
        // A CNVException or std::exception from either plug-in call ends in a handler below, so
        // the job returns true only when the set and, where present, the system command both came
        // back.
        plugin.setConfig(ip.constData(), file.constData(), -1);
        PostLogLine(kCopyDataInfoLine, QStringLiteral(": Multi-Config Set to %1 --- OK").arg(device));
        if (plugin.systemCmd) {
            plugin.systemCmd(ip.constData(), kPlugSystemRestartToo);
            PostLogLine(kCopyDataInfoLine, QStringLiteral(": Device %1 --- Set Apply").arg(device));
        }
        return true;
    } catch (const CNVException &error) {
        QString text = QStringLiteral(": Multi-Config Set to %1 --- %2").arg(device, error.GetErrorText());
        text.remove(QStringLiteral("(SNMPClass)"));
        PostLogLine(kCopyDataErrorLine, text);
    } catch (const std::exception &error) {
        PostLogLine(kCopyDataErrorLine, QStringLiteral(": Multi-Config Set to %1 --- %2")
                                            .arg(device, QString::fromLocal8Bit(error.what())));
    }
    return false;
}

} // namespace

ApplyRun::ApplyRun(const QString &name, const QString &configFile, const QList<ApplyTarget> &targets,
                   const QList<ApplyPlugin> &plugins, QThreadPool *pool, QObject *parent)
    : QObject(parent), m_name(name), m_configFile(configFile), m_targets(targets), m_plugins(plugins),
      m_pool(pool), m_total(int(targets.size()))
{
}

void ApplyRun::Start()
{
    // On a stopped pool nothing is queued and neither signal is emitted. m_queued stays 0, so
    // WasCut is false and the run is not reported as cut.
    if (m_pool->property(kPoolStoppedProperty).toBool()) {
        Stop();
        return;
    }
    const QByteArray file = QFile::encodeName(m_configFile);
    int withoutPlugin = 0;
    for (const ApplyTarget &target : std::as_const(m_targets)) {
        const ApplyPlugin *found = PluginForModel(m_plugins, target.model);
        if (!found) {
            PostLogLine(kCopyDataErrorLine, Tr(": Multi-Config Set to %1 --- no plug-in for the model \"%2\"")
                                                .arg(target.ip, target.model));
            ++withoutPlugin;
            continue;
        }
        // The job gets its own copy of the entries and of the address bytes, so it holds no
        // pointer into m_plugins or m_targets.
        const ApplyPlugin plugin = *found;
        const QByteArray ip = target.ip.toLatin1();
        ++m_queued;
        // The stop flag is tested before m_reached rises, so a dropped job never counts as
        // reached. m_ended rises on the worker, not in JobDone, because during shut-down the
        // queued call may still be waiting while StopApplyRuns reads the counters.
        m_pool->start([this, plugin, ip, file] {
            if (m_stopped)
                return;
            ++m_reached;
            const bool ok = RunJob(plugin, ip, file);
            ++m_ended;
            QMetaObject::invokeMethod(this, "JobDone", Qt::QueuedConnection, Q_ARG(bool, ok));
        });
    }
    // With 4 devices and 1 lacking a plug-in, this counts 1 of 4 and three JobDone calls bring the
    // rest. If all lack one, Finished is emitted inside Start, so listeners must be connected
    // before it.
    for (int i = 0; i < withoutPlugin; ++i)
        Count(false);
}

void ApplyRun::JobDone(bool ok)
{
    Count(ok);
}

void ApplyRun::Count(bool ok)
{
    ++m_done;
    if (!ok)
        ++m_failed;
    emit Progressed(m_done, m_total);
    if (m_done == m_total)
        emit Finished(m_failed, m_total);
}

MoldworkStopReport StopApplyRuns(QThreadPool *pool, const QList<ApplyRun *> &runs, int boundMs)
{
    if (pool)
        pool->setProperty(kPoolStoppedProperty, true);
    // The runs are stopped before the wait; otherwise the pool would go on calling plug-ins for
    // queued devices until the bound.
    for (ApplyRun *run : runs)
        run->Stop();
    MoldworkStopReport report;
    // Jobs still queued now end at once; only those inside a plug-in take time.
    report.joined = !pool || pool->waitForDone(boundMs);
    // Read after the wait, so jobs that ended within the bound count as ended. With 5 queued, 2
    // reached and 2 ended, the run is still cut, since 2 is less than 5.
    for (const ApplyRun *run : runs) {
        if (run->WasCut())
            report.cut << MoldworkCutRun{run->Name(), run->Reached(), run->Total()};
    }
    return report;
}
