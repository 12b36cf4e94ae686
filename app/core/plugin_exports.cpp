/*
 * Fills a record of typed function pointers from a loaded library by name, and words the messages
 * about entries that are absent. ResolvePluginExports does the lookup once and collects the absent
 * names. ReportOnce keeps a set of names already reported, shared by all copies of a record, and
 * the two text functions only format.
 */
#include "app/core/plugin_exports.h"

#include "app/core/entry_lookup.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

// Lives on the heap behind a shared pointer because a QMutex cannot be copied, while the record
// that refers to it is.
struct PluginExports::Reported
{
    QMutex mutex;
    QSet<QString> names;
};

PluginExports ResolvePluginExports(void *module)
{
    PluginExports e;
    // The names are collected in call order, so the order of the calls below is the order in the
    // log line.
    QStringList &m = e.missing;
    ResolveEntry(module, kPlugGetModuleCapsName, e.getModuleCaps, m);
    ResolveEntry(module, kPlugSetSnmpParameterName, e.setSnmpParameter, m);
    ResolveEntry(module, kPlugInitName, e.init, m);
    ResolveEntry(module, kPlugExitName, e.exit, m);
    ResolveEntry(module, kPlugShowName, e.show, m);
    ResolveEntry(module, kPlugSetAsIndividualName, e.setAsIndividual, m);
    ResolveEntry(module, kPlugSetAsMultipleName, e.setAsMultiple, m);
    ResolveEntry(module, kPlugSystemCmdName, e.systemCmd, m);
    ResolveEntry(module, kPlugGetConfigFileName, e.getConfigFile, m);
    ResolveEntry(module, kPlugSetConfigFileName, e.setConfigFile, m);
    ResolveEntry(module, kPlugGetClinetInforName, e.getClientInfor, m);
    ResolveEntry(module, kPlugGetTrafficInforName, e.getTrafficInfor, m);
    ResolveEntry(module, kPlugGetWepErrName, e.getWepErr, m);
    ResolveEntry(module, kPlugGetBasicConfigInforName, e.getBasicConfigInfor, m);
    ResolveEntry(module, kPlugGetSystemInfoName, e.getSystemInfo, m);
    ResolveEntry(module, kPlugUpgradeFirmwareName, e.upgradeFirmware, m);
    ResolveEntry(module, kPlugUpFirCallBackName, e.upFirCallBack, m);
    ResolveEntry(module, kPlugCmdAPIName, e.cmdApi, m);
    e.m_reported = std::make_shared<PluginExports::Reported>();
    return e;
}

bool PluginExports::ReportOnce(const char *name) const
{
    // A record that did not come from ResolvePluginExports has no shared set, so it answers true
    // each time.
    if (!m_reported)
        return true;
    QMutexLocker locker(&m_reported->mutex);
    const QString key = QLatin1String(name);
    if (m_reported->names.contains(key))
        return false;
    m_reported->names.insert(key);
    return true;
}

QString MissingExportsLine(const QString &fileName, const QString &model, const PluginExports &exports)
{
    if (exports.missing.isEmpty())
        return QString();
    // The three-argument form of arg replaces all markers in one pass, so a "%2" inside a file
    // name stays as it is.
    return QStringLiteral("Plug-in %1 (%2) loaded without %3")
        .arg(fileName, model, exports.missing.join(QStringLiteral(", ")));
}

QString MissingExportText(const QString &model, const char *name)
{
    return QStringLiteral("The plug-in of the model %1 does not export %2; the command cannot run.")
        .arg(model, QLatin1String(name));
}
