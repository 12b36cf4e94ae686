#pragma once

#include "plugins/shell/plugin_contract.h"
#include "templates/moldwork_contract.h"
#include "templates/template_store.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class QThreadPool;

// A loaded model plug-in as a run sees it: its model and its two entries.
struct ApplyPlugin
{
    QString model;                         // PlugGetModuleCaps' model name
    PlugConfigFileFn setConfig = nullptr;
    PlugSystemCmdFn systemCmd = nullptr;   // may be missing: the set alone is sent
};

// The plug-ins of the module handles, in their order (modules without
// PlugGetModuleCaps, or whose query fails or throws, are left out).
QList<ApplyPlugin> ResolveApplyPlugins(const QList<void *> &modules);
// The first plug-in whose model equals `model` exactly, with
// PlugSetConfigFile; null for none.
const ApplyPlugin *PluginForModel(const QList<ApplyPlugin> &plugins, const QString &model);

// The message bar's lines: posted (never sent) as copy data to the parent of
// the window titled "Airwarden"; nothing when there is none.
void PostLogLine(qintptr kind, const QString &text);

// One run of a template over its devices: one job per device on the worker
// pool (PlugSetConfigFile with the template's file, then PlugSystemCmd 3).
// Progress counts finished jobs; the run ends when the last job ends.
// Lives on the user-interface thread; the pool must finish before the run
// is destroyed (the manager waits for it).
class ApplyRun : public QObject
{
    Q_OBJECT
public:
    ApplyRun(const QString &name, const QString &configFile, const QList<ApplyTarget> &targets,
             const QList<ApplyPlugin> &plugins, QThreadPool *pool, QObject *parent = nullptr);

    // Starts the jobs; devices without a plug-in count as failed at once.
    void Start();
    // For shut-down: jobs that have not begun end without calling their
    // plug-in; the run then never finishes. Any thread.
    void Stop() { m_stopped = true; }
    // Devices whose job has begun (their plug-in was called); any thread.
    int Reached() const { return m_reached; }
    // Stopped before every job had begun or ended.
    bool WasCut() const { return m_stopped && (m_reached < m_queued || m_ended < m_reached); }

    QString Name() const { return m_name; }
    int Total() const { return m_total; }
    int Done() const { return m_done; }
    int Failed() const { return m_failed; }
    bool IsFinished() const { return m_done == m_total; }

signals:
    void Progressed(int done, int total);
    void Finished(int failed, int total);

private:
    Q_INVOKABLE void JobDone(bool ok);
    void Count(bool ok);

    QString m_name;
    QString m_configFile;
    QList<ApplyTarget> m_targets;
    QList<ApplyPlugin> m_plugins;
    QThreadPool *m_pool;
    int m_total = 0;
    int m_done = 0;
    int m_failed = 0;
    int m_queued = 0;                  // jobs handed to the pool
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_reached{0};
    std::atomic<int> m_ended{0};
};

// Shut-down of the runs on `pool`: every run is stopped, then the pool is
// given `boundMs` for the jobs already inside a plug-in. The report names
// each run cut short with the devices it reached; `joined` is false when a
// job still runs after the bound (the plug-ins must then stay loaded).
MoldworkStopReport StopApplyRuns(QThreadPool *pool, const QList<ApplyRun *> &runs, int boundMs);
