#include "app/inventory/plugin_entries.h"

#include "app/core/plugin_loader.h"
#include "common/ipv4_address.h"

#include <QtEndian>

#include <dlfcn.h>

namespace {

// Firmware texts of these regions end with the region's code; all others
// are sold in the United States.
constexpr const char *kRegions[] = {"au", "sg", "tw", "la", "fr", "eu", "sk", "u2", "cz", "at", "vl", "hu", "ch"};
constexpr char kDefaultRegion[] = "us";
constexpr int kRegionLength = 2;
constexpr int kMajorPosition = 1;
constexpr int kMinorPosition = 3;
constexpr int kMinorLength = 2;

template <typename Fn>
Fn Export(void *module, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(module, name));
}

// The number the text starts with, as C's atoi reads it without a sign.
int LeadingNumber(const QString &text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

bool PluginWindowEntries::Bind(const CPluginRegistry &plugins, const QString &model)
{
    *this = PluginWindowEntries();
    void *module = plugins.FindModuleForModel(model);
    if (!module)
        return false;
    init = Export<PlugInitFn>(module, kPlugInitName);
    exit = Export<PlugExitFn>(module, kPlugExitName);
    setSnmpParameter = Export<PlugSetSnmpParameterFn>(module, kPlugSetSnmpParameterName);
    setAsIndividual = Export<PlugSetAsFn>(module, kPlugSetAsIndividualName);
    setAsMultiple = Export<PlugSetAsFn>(module, kPlugSetAsMultipleName);
    show = Export<PlugShowFn>(module, kPlugShowName);
    m_bound = true;
    return true;
}

void PluginWindowEntries::Release()
{
    if (m_bound && exit)
        exit();
    *this = PluginWindowEntries();
}

PluginUpgradeEntries FindUpgradeEntries(const CPluginRegistry &plugins, const QString &model)
{
    PluginUpgradeEntries entries;
    void *module = plugins.FindModuleForModel(model);
    if (!module)
        return entries;
    entries.found = true;
    entries.setSnmpParameter = Export<PlugSetSnmpParameterFn>(module, kPlugSetSnmpParameterName);
    entries.upgradeFirmware = Export<PlugUpgradeFirmwareFn>(module, kPlugUpgradeFirmwareName);
    entries.upFirCallBack = Export<PlugUpFirCallBackFn>(module, kPlugUpFirCallBackName);
    return entries;
}

FirmwareVersion ParseFirmwareVersion(const QString &firmware)
{
    FirmwareVersion version;
    version.region = QLatin1String(kDefaultRegion);
    const QString ending = firmware.right(kRegionLength);
    for (const char *region : kRegions) {
        if (firmware.size() >= kRegionLength && ending == QLatin1String(region))
            version.region = ending;
    }
    version.major = LeadingNumber(firmware.mid(kMajorPosition, 1));
    version.minor = LeadingNumber(firmware.mid(kMinorPosition, kMinorLength));
    return version;
}

uint32_t PluginAgentAddress(const QString &dotted)
{
    quint32 host = 0;
    return ParseIpv4(dotted, Ipv4Syntax::Resolver, &host) ? qToBigEndian(host) : 0;
}
