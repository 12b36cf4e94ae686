#pragma once

#include "app/core/plugin_exports.h"
#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Profile;
struct AppOptions;

// One accepted model plug-in: what its capabilities record says, the ZEMP and
// poll settings of its model from "options.ini", and the exports the host
// calls, all resolved once at load (`exports`; `setSnmpParameter` and
// `cmdApi` are the same pointers).
struct PluginRecord
{
    QString model;
    int bandCount = 0;
    QString sysObjectId;
    QStringList bands;
    QString moduleText;
    int capability1 = 0;
    int capability2 = 0;
    int capability3 = 0;           // bit 0: the plug-in polls devices (PlugCmdAPI command 2)
    bool zempHmacMd5 = true;       // ZEMP authentication: HMAC-MD5, else MD5
    int zempMethod = 0;            // 0 "only", 1 "both"
    int zempSetTimeOut = 0;        // 10 ms
    int zempRebootTime = 0;        // 10 ms
    int zempGetTimeOut = 0;        // 10 ms
    int snmpCheckActiveTime = 0;   // 10 ms; time-out of the device poll
    PlugSetSnmpParameterFn setSnmpParameter = nullptr;
    PlugCmdAPIFn cmdApi = nullptr;
    PluginExports exports;
    QString filePath;
};

// A band list split at its commas: "11a,11b/g" gives two bands, a text
// without commas one, an empty text one empty band. A comma at the very
// start ends the splitting.
QStringList SplitBands(const QString &bands);

// The dotted network address of an IPv4 address under a mask, octet by
// octet (each part read as a decimal number up to its first non-digit).
QString NetworkAddressText(const QString &address, const QString &mask);

// True when `network` is the network address of one of the first ten IPv4
// interfaces of this workstation.
bool IsLocalSubnet(const QString &network);

// The model plug-ins of the program: every "*.plx" of a folder that exports
// PlugGetModuleCaps and fills a well-formed capabilities record, in file-name
// order. Other exports may be missing: the load logs one line naming them,
// and the record's entries stay null. The records and the module handles run parallel, in load order; a
// lookup by model takes the first match, so of two plug-ins for one model the
// one loaded first serves.
class CPluginRegistry
{
public:
    // What loading reports: a library that would not load (the user is told,
    // with its file name), the log line of every plug-in passed over, and the
    // log line of every plug-in loaded without some of its entries (naming
    // them; see MissingExportsLine).
    struct Reporter
    {
        std::function<void(const QString &fileName)> loadFailed;
        std::function<void(const QString &line)> log;
        std::function<void(const QString &line)> missingExports;
    };

    CPluginRegistry() = default;
    ~CPluginRegistry();
    CPluginRegistry(const CPluginRegistry &) = delete;
    CPluginRegistry &operator=(const CPluginRegistry &) = delete;

    // Loads the plug-ins of `folder`, hands each the SNMP settings of the
    // options and reads its model's section of `modelFile`.
    void LoadPlugins(const QString &folder, const AppOptions &options, const Profile &modelFile,
                     const Reporter &reporter);
    // Forgets the records and frees the modules in load order.
    void Unload();
    // Forgets the records and the modules without freeing them: a thread
    // that could not be ended may still run inside one.
    void Abandon();

    const QList<PluginRecord> &Records() const { return m_records; }
    // The dlopen handles, parallel to Records().
    const QList<void *> &ModuleHandles() const { return m_modules; }

    const PluginRecord *FindPlugin(const QString &model) const;
    int GetPluginBandCount(const QString &model) const;
    // The band at `index` of the first record of the model that has that
    // many bands; "" when none has.
    QString GetPluginBandName(const QString &model, int index) const;
    // 1 HMAC-MD5, 0 MD5, -1 no plug-in for the model.
    int GetPluginAuthFlag(const QString &model) const;
    // 0 or 1; 1 when no plug-in serves the model.
    int GetPluginAuthMethod(const QString &model) const;
    // Leaves the outputs untouched when no plug-in serves the model.
    void GetPluginZempTimes(const QString &model, int &setTimeOut, int &rebootTime,
                            int &getTimeOut) const;
    // The module whose capabilities record (asked afresh) names the model
    // first, in load order; null when none.
    void *FindModuleForModel(const QString &model) const;
    // The record of the module FindModuleForModel chooses; null when none.
    const PluginRecord *FindLoadedForModel(const QString &model) const;

private:
    QList<PluginRecord> m_records;
    QList<void *> m_modules;

    qsizetype IndexForModel(const QString &model) const;
};

// Reads a plug-in's capabilities record into `caps`; false when the plug-in
// wrote past the record or left a text without its terminating zero.
bool ReadModuleCaps(PlugGetModuleCapsFn getCaps, PlugModuleCaps *caps);
