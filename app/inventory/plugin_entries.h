#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>

class CPluginRegistry;

// The exports of a model's plug-in that open its window over the device view
// (Update Config), taken from the first plug-in, in load order, whose
// capabilities name the model. An export the plug-in lacks stays null and is
// not called; MissingEntry names one the window cannot do without.
struct PluginWindowEntries
{
    PlugInitFn init = nullptr;
    PlugExitFn exit = nullptr;
    PlugSetSnmpParameterFn setSnmpParameter = nullptr;
    PlugSetAsFn setAsIndividual = nullptr;
    PlugSetAsFn setAsMultiple = nullptr;
    PlugShowFn show = nullptr;

    // False when no plug-in serves the model (the entries are then null).
    bool Bind(const CPluginRegistry &plugins, const QString &model);
    bool IsBound() const { return m_bound; }
    // The first of PlugInit, the PlugSetAs* export for one or several
    // devices, and PlugShow that the plug-in lacks; null when it has them.
    const char *MissingEntry(bool multiple) const;
    // Closes the plug-in's window (PlugExit) and forgets the entries.
    void Release();

private:
    bool m_bound = false;
};

// The exports of a model's plug-in that upgrade firmware, from the same
// module Bind would choose; all null when no plug-in serves the model.
struct PluginUpgradeEntries
{
    PlugSetSnmpParameterFn setSnmpParameter = nullptr;
    PlugUpgradeFirmwareFn upgradeFirmware = nullptr;
    PlugUpFirCallBackFn upFirCallBack = nullptr;
    bool found = false;
};
PluginUpgradeEntries FindUpgradeEntries(const CPluginRegistry &plugins, const QString &model);

// What PlugInit is told of a device's firmware version text ("v3.20r0010"):
// its region, the last two characters when they name one ("eu", "au", ...),
// else "us"; the major version, the number at character 1; the minor
// version, the number at characters 3 and 4 (counted from 0; a part that is
// missing or starts with no digit gives 0).
struct FirmwareVersion
{
    QString region;
    int major = 0;
    int minor = 0;
};
FirmwareVersion ParseFirmwareVersion(const QString &firmware);

// A dotted IPv4 address as PlugSetSnmpParameter takes it (network byte
// order); 0 for a text that is no such address.
uint32_t PluginAgentAddress(const QString &dotted);
