#pragma once

#include <QString>

// What the TRV-4610 plug-in says about itself. The model text is the one the
// plug-in reports and the host matches devices against (the TRV-4610 plug-in
// reports "TRV-9150", and the devices it serves report that name).
namespace Trv4610 {

inline constexpr char kPluginModelName[] = "TRV-9150";
inline constexpr char kModuleText[] = "Airwarden Module v3.20r10 (2008-07-21)";
inline constexpr char kBands[] = "11a,11b/g";
inline constexpr char kSysObjectId[] = "1.3.6.1.4.1.38517.10.37.25";
inline constexpr int kCapability1 = 3;
inline constexpr int kCapability2 = 21;
// Bit 0 clear: the host polls the devices with its own SNMP session.
inline constexpr int kCapabilityFlags = 2;
// Shown by the About box.
inline constexpr char kVersionText[] = "3.20";
inline constexpr char kReleaseText[] = "r11";

// Characters 5 to 8 of the model text pick the behaviour of code that serves
// two models of the family: "9150" two radios (802.11a first, 802.11g
// second), "4610" one radio.
inline bool IsDualBand()
{
    return QString::fromLatin1(kPluginModelName).mid(4, 4) == QLatin1String("9150");
}

} // namespace Trv4610
