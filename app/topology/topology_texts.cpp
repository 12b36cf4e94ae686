/*
 * Turns the fields of a device or station record into the strings a node window displays. The two
 * tip builders join fixed labels and record fields line by line, and the device tip takes its type
 * wording from TipDeviceTypeText. The dialog wordings come from separate functions with their own
 * spellings. No state is kept, so a text shows the record as it was at the call.
 */
#include "app/topology/topology_texts.h"

namespace {

constexpr int kManagedType = 1;
constexpr int kRogueType = 4;

} // namespace

QString TipDeviceTypeText(int type)
{
    if (type == kManagedType)
        return QStringLiteral("manage");
    return type == kRogueType ? QStringLiteral("rogue ap") : QStringLiteral("unmanage");
}

// The wording differs from TipDeviceTypeText on purpose of place: type 1 is "Manager" here and
// "manage" in the tip, so a change to one function does not reach the other.
QString DialogDeviceTypeText(int type)
{
    if (type == kManagedType)
        return QStringLiteral("Manager");
    return type == kRogueType ? QStringLiteral("rogue ap") : QStringLiteral("Un Manager");
}

QString DialogOnlineText(int active)
{
    // Exactly 1 counts as online: 0, 2 and -1 all give "Off Line".
    return active == 1 ? QStringLiteral("On Line") : QStringLiteral("Off Line");
}

QString DeviceTipText(const CTopComponent &node)
{
    // Both status literals carry their own line break, so the separate break after them leaves an
    // empty line before the firmware.
    return QStringLiteral("    Device Information\n")
           + QStringLiteral("Module Name:     ") + node.m_strModelName + QLatin1Char('\n')
           + QStringLiteral("Device IP:       ") + node.m_strIp + QLatin1Char('\n')
           + QStringLiteral("Device MAC:      ") + node.m_strMac + QLatin1Char('\n')
           + QStringLiteral("Device NetMask:  ") + node.m_strNetMask + QLatin1Char('\n')
           + QStringLiteral("Device Type:     ") + TipDeviceTypeText(node.m_nType) + QLatin1Char('\n')
           + QStringLiteral("Online Status:   ") + (node.m_bActive == 1 ? QStringLiteral("online\n") : QStringLiteral("offline\n"))
           + QLatin1Char('\n')
           + QStringLiteral("Firmware Version:  ") + node.m_strFirmware + QLatin1Char('\n')
           + QStringLiteral("Access Name:     ") + node.m_strAccessName;
}

QString StationTipText(const CTopStation &station)
{
    // The status is the last line here, so its literals have no break, unlike those in
    // DeviceTipText.
    return QStringLiteral("   Station Information\n")
           + QStringLiteral("Connect AP IP:     ") + station.m_strApIp + QLatin1Char('\n')
           + QStringLiteral("Station MAC:     ") + station.m_strMac + QLatin1Char('\n')
           + QStringLiteral("Station Band:     ") + station.m_strBand + QLatin1Char('\n')
           + QStringLiteral("Authentication:     ") + station.m_strAuthentication + QLatin1Char('\n')
           + QStringLiteral("Station PSM:     ") + station.m_strPowerSave + QLatin1Char('\n')
           + QStringLiteral("Station SSID:     ") + station.m_strSsid + QLatin1Char('\n')
           + QStringLiteral("Station Name:     ") + station.m_strName + QLatin1Char('\n')
           + QStringLiteral("Station Signal:     ") + QString::number(station.m_nSignal) + QLatin1Char('\n')
           + QStringLiteral("Online Status:     ") + (station.m_bActive == 1 ? QStringLiteral("online") : QStringLiteral("offline"));
}
