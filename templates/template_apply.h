#pragma once

#include "plugins/shell/plugin_contract.h"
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
};
