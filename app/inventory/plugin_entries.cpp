/*
 * Copies the functions a model's plug-in exports into small structs, and turns a device's firmware
 * text and address into the forms plug-in calls take. The window entries have a life cycle: Bind
 * fills them, MissingEntry tells whether the window can open, and Release ends it. The upgrade
 * entries are a plain copy with nothing to release.
 */
#include "app/inventory/plugin_entries.h"

#include "app/core/plugin_loader.h"
#include "common/ipv4_address.h"

#include <QtEndian>

namespace {

// Firmware texts of these regions end with the region's code; all others
// are sold in the United States.
constexpr const char *kRegions[] = {"au", "sg", "tw", "la", "fr", "eu", "sk", "u2", "cz", "at", "vl", "hu", "ch"};
constexpr char kDefaultRegion[] = "us";
constexpr int kRegionLength = 2;
constexpr int kMajorPosition = 1;
constexpr int kMinorPosition = 3;
constexpr int kMinorLength = 2;

// The number the text starts with, as C's atoi reads it without a sign.
int LeadingVersionNumber(const QString &text)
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

// Drops any earlier entries without calling their exit, so an open window needs Release before the
// next Bind. After a failed Bind no old pointer is left.
bool PluginWindowEntries::Bind(const CPluginRegistry &plugins, const QString &model)
{
    *this = PluginWindowEntries();
    const PluginRecord *plugin = plugins.FindLoadedForModel(model);
    if (!plugin)
        return false;
    const PluginExports &exports = plugin->exports;
    init = exports.init;
    exit = exports.exit;
    setSnmpParameter = exports.setSnmpParameter;
    setAsIndividual = exports.setAsIndividual;
    setAsMultiple = exports.setAsMultiple;
    show = exports.show;
    m_bound = true;
    return true;
}

const char *PluginWindowEntries::MissingEntry(bool multiple) const
{
    if (!init)
        return kPlugInitName;
    if (multiple && !setAsMultiple)
        return kPlugSetAsMultipleName;
    if (!multiple && !setAsIndividual)
        return kPlugSetAsIndividualName;
    if (!show)
        return kPlugShowName;
    return nullptr;
}

void PluginWindowEntries::Release()
{
    // A plug-in without an exit function is only forgotten. After the reset below, a second
    // Release calls nothing.
    if (m_bound && exit)
        exit();
    *this = PluginWindowEntries();
}

PluginUpgradeEntries FindUpgradeEntries(const CPluginRegistry &plugins, const QString &model)
{
    PluginUpgradeEntries entries;
    const PluginRecord *plugin = plugins.FindLoadedForModel(model);
    if (!plugin)
        return entries;
    entries.found = true;
    entries.setSnmpParameter = plugin->exports.setSnmpParameter;
    entries.upgradeFirmware = plugin->exports.upgradeFirmware;
    entries.upFirCallBack = plugin->exports.upFirCallBack;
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
    // For "v3.20r0010" the major part is "3" and the minor part "20"; the ending "10" is no
    // region, so "us" stays. A shorter "v3.5r" gives the minor part "5r", which reads as 5.
    version.major = LeadingVersionNumber(firmware.mid(kMajorPosition, 1));
    version.minor = LeadingVersionNumber(firmware.mid(kMinorPosition, kMinorLength));
    return version;
}

uint32_t PluginAgentAddress(const QString &dotted)
{
    quint32 host = 0;
    // On a little-endian machine the host value 0xC0A80102 becomes 0x0201A8C0, so its bytes lie in
    // memory in dotted order.
    return ParseIpv4(dotted, Ipv4Syntax::Resolver, &host) ? qToBigEndian(host) : 0;
}
