#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>
#include <QStringList>

#include <memory>

// The typed entry points of one loaded model plug-in, looked up by name once,
// when the library is loaded. An entry the library does not export stays
// null and its name is listed in `missing`; every caller takes its pointers
// from here instead of looking names up itself. Copies share what has been
// reported about the missing entries (ReportOnce).
struct PluginExports
{
    PlugGetModuleCapsFn getModuleCaps = nullptr;
    PlugSetSnmpParameterFn setSnmpParameter = nullptr;
    PlugInitFn init = nullptr;
    PlugExitFn exit = nullptr;
    PlugShowFn show = nullptr;
    PlugSetAsFn setAsIndividual = nullptr;
    PlugSetAsFn setAsMultiple = nullptr;
    PlugSystemCmdFn systemCmd = nullptr;
    PlugConfigFileFn getConfigFile = nullptr;
    PlugConfigFileFn setConfigFile = nullptr;
    PlugGetInforFn getClientInfor = nullptr;
    PlugGetCountersFn getTrafficInfor = nullptr;
    PlugGetCountersFn getWepErr = nullptr;
    PlugGetInforFn getBasicConfigInfor = nullptr;
    PlugGetSystemInfoFn getSystemInfo = nullptr;
    PlugUpgradeFirmwareFn upgradeFirmware = nullptr;
    PlugUpFirCallBackFn upFirCallBack = nullptr;
    PlugCmdAPIFn cmdApi = nullptr;

    // The names of the entries the library lacks, in the contract's order.
    QStringList missing;

    bool Has(const char *name) const { return !missing.contains(QLatin1String(name)); }
    // True the first time it is asked about `name` for this plug-in (and
    // every copy of its exports), false afterwards: a caller that finds an
    // entry missing on every pass says so once.
    bool ReportOnce(const char *name) const;

private:
    friend PluginExports ResolvePluginExports(void *module);
    struct Reported;
    std::shared_ptr<Reported> m_reported;
};

// Looks up every entry of the contract in a dlopen handle. A null handle
// gives a record with every entry missing.
PluginExports ResolvePluginExports(void *module);

// The program's log line for a plug-in that lacks entries ("" when it has
// all eighteen): the file, the model and the missing names.
QString MissingExportsLine(const QString &fileName, const QString &model, const PluginExports &exports);

// The user's text for a command that needs an entry the model's plug-in
// does not export.
QString MissingExportText(const QString &model, const char *name);
