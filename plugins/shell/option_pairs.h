/*
 * Supplies constant tables that pair a small device number with the text shown for it. Tables that
 * look alike differ in spelling, numbering or order, so a number read with one table must not be
 * labelled or written back with another. No table carries a count: kOptionEnd is what stops a walk
 * through it, and new pairs go before it. The tables are inline, so every source file that
 * includes them shares one object of each.
 */
#pragma once

#include "common/nv_option_list.h"

// The option pairs (device value, label) that more than one model's lists
// are made of, each ended by kOptionEnd. A model's option lists are built
// from these and from pairs of its own; each list stays the model's object.
namespace OptionPairs {

inline constexpr OptionPair kDisableEnable[] = {
    {0, "Disable"},
    {1, "Enable"},
    kOptionEnd,
};
// Differs from kDisableEnable in the case of its labels alone; a case-sensitive search for
// "Enable" finds nothing here.
inline constexpr OptionPair kLowerDisableEnable[] = {
    {0, "disable"},
    {1, "enable"},
    kOptionEnd,
};
inline constexpr OptionPair kLowerDisabledEnabled[] = {
    {0, "disabled"},
    {1, "enabled"},
    kOptionEnd,
};
inline constexpr OptionPair kDisabledEnabled[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    kOptionEnd,
};
inline constexpr OptionPair kUpperOffOn[] = {
    {0, "OFF"},
    {1, "ON"},
    kOptionEnd,
};
inline constexpr OptionPair kOffOn[] = {
    {0, "Off"},
    {1, "On"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingRefresh[] = {
    {0, "Nothing"},
    {1, "Refresh"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingSet[] = {
    {0, "Nothing"},
    {1, "Set"},
    kOptionEnd,
};
inline constexpr OptionPair kLowerNothingRefresh[] = {
    {0, "nothing"},
    {1, "refresh"},
    kOptionEnd,
};
// The labels are lower case although the name has no "Lower", unlike kNothingRefresh and
// kNothingSet, whose labels are capitalised.
inline constexpr OptionPair kNothingGet[] = {
    {0, "nothing"},
    {1, "get"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingClear[] = {
    {0, "nothing"},
    {1, "clear"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingReboot[] = {
    {0, "nothing"},
    {1, "reboot"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingReset[] = {
    {0, "nothing"},
    {1, "reset"},
    kOptionEnd,
};
inline constexpr OptionPair kNothingDiscard[] = {
    {0, "nothing"},
    {1, "discard"},
    kOptionEnd,
};
// Mixes the cases: "nothing" is lower case, "Consistent" is not.
inline constexpr OptionPair kNothingConsistent[] = {
    {0, "nothing"},
    {1, "Consistent"},
    kOptionEnd,
};
inline constexpr OptionPair kApMode[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    kOptionEnd,
};
// Numbering starts at 1 and puts Personal before Enterprise in each WPA pair.
inline constexpr OptionPair kAuthentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System / Shared Key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "WPA-Auto-Enterprise"},
    {10, "802.1x"},
    kOptionEnd,
};
// Not kAuthentication shifted by one: Enterprise comes before Personal, and the combined open and
// shared choice is 4. The number 4 therefore means "WPA-Personal" there and "Open System / Shared
// Key" here.
inline constexpr OptionPair kWdsAuthentication[] = {
    {0, "Open System"},
    {1, "Shared Key"},
    {2, "WPA-Enterprise"},
    {3, "WPA-Personal"},
    {4, "Open System / Shared Key"},
    {5, "WPA2-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA-Auto-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "802.1x"},
    kOptionEnd,
};
// These four labels are spelled as FreeWepKeySlots returns them, so its slots can be matched to
// the numbers by text.
inline constexpr OptionPair kKeyIndex[] = {
    {1, "First"},
    {2, "Second"},
    {3, "Third"},
    {4, "Fourth"},
    kOptionEnd,
};
inline constexpr OptionPair kCipherType[] = {
    {1, "Auto"},
    {2, "AES"},
    {3, "TKIP"},
    {4, "WEP"},
    kOptionEnd,
};
inline constexpr OptionPair kKeyEntryMethod[] = {
    {1, "ASCII"},
    {2, "HEX"},
    kOptionEnd,
};
// The same numbers as kKeyEntryMethod with HEX listed first, so a position in the list is not the
// number: position 0 is 2.
inline constexpr OptionPair kMssidKeyType[] = {
    {2, "HEX"},
    {1, "ASCII"},
    kOptionEnd,
};
inline constexpr OptionPair kStaticDynamic[] = {
    {0, "Static"},
    {1, "Dynamic"},
    kOptionEnd,
};
inline constexpr OptionPair kLanAddressSource[] = {
    {1, "Static (Manual)"},
    {2, "Dynamic (DHCP)"},
    kOptionEnd,
};
// Here 1 is the fixed choice and 2 the dynamic one, while in kStaticDynamic 1 already means
// "Dynamic".
inline constexpr OptionPair kManualDynamic[] = {
    {1, "Manual"},
    {2, "Dynamic"},
    kOptionEnd,
};
// The number 1 is not used, so positions and numbers part after the first entry: "b" is at
// position 1 but has the number 2.
inline constexpr OptionPair kSiteSurveyMode[] = {
    {0, "a"},
    {2, "b"},
    {3, "g"},
    kOptionEnd,
};
inline constexpr OptionPair kWifiModeA[] = {
    {1, "a"},
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
// UpdateBgBasicRates takes the position in this list (0, 1, 2), not the number. Passing the number
// 2 of "11b Only" would select the rates of "Mixed". In kWifiModeA the extra first entry moves
// each of these positions up by one.
inline constexpr OptionPair kWifiModeG[] = {
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
// Each step from 1 to 4 halves the power, which is 3 dB less: 100 mW becomes 50, 25 and 12.5.
// "Min" states no ratio.
inline constexpr OptionPair kTransmitPower[] = {
    {1, "Full"},
    {2, "Half(-3dB)"},
    {3, "Quarter(-6dB)"},
    {4, "Eighth(-9dB)"},
    {5, "Min"},
    kOptionEnd,
};
inline constexpr OptionPair kDataRate[] = {
    {0, "Disable"},
    {1, "Enable"},
    {2, "Basic"},
    kOptionEnd,
};
// Switching the list off is 3 here, not 0, and 0 has no label.
inline constexpr OptionPair kAccessControl[] = {
    {1, "Accept"},
    {2, "Reject"},
    {3, "Disable"},
    kOptionEnd,
};
inline constexpr OptionPair kPriority[] = {
    {0, "0"},
    {1, "1"},
    {2, "2"},
    {3, "3"},
    {4, "4"},
    {5, "5"},
    {6, "6"},
    {7, "7"},
    kOptionEnd,
};
// Numbers 2 and 3 agree with kWdsAuthentication, but from 4 on they part: "WPA2-Enterprise" is 4
// here and 5 there.
inline constexpr OptionPair kRogueSecurity[] = {
    {0, "OFF"},
    {1, "WEP"},
    {2, "WPA-Enterprise"},
    {3, "WPA-Personal"},
    {4, "WPA2-Enterprise"},
    {5, "WPA2-Personal"},
    {6, "WPA-Auto-Enterprise"},
    {7, "WPA-Auto-Personal"},
    kOptionEnd,
};
inline constexpr OptionPair kRogueMode[] = {
    {0, "802.11a"},
    {2, "802.11b"},
    {3, "802.11g"},
    {4, "802.11n"},
    kOptionEnd,
};
// N is 4 and 3 is unused, whereas kClientBandLetters gives N the number 3.
inline constexpr OptionPair kWdsBand[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {4, "N"},
    kOptionEnd,
};
inline constexpr OptionPair kClientBandLetters[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {3, "N"},
    kOptionEnd,
};
// The numbers are steps, not minutes: 4 stands for 10 minutes.
inline constexpr OptionPair kTimeout[] = {
    {0, "Never"},
    {1, "1 Min"},
    {2, "3 Mins"},
    {3, "5 Mins"},
    {4, "10 Mins"},
    {5, "15 Mins"},
    kOptionEnd,
};
// The idle choice is 4 here, unlike the two-entry tables above where it is 0.
inline constexpr OptionPair kFtpCommand[] = {
    {1, "Connect"},
    {2, "Get"},
    {3, "Put"},
    {4, "Nothing"},
    kOptionEnd,
};
// The idle choice, 6, sits in the middle, with two file updates numbered after it, so it cannot be
// taken as the last or the lowest number.
inline constexpr OptionPair kUpgradeCommand[] = {
    {1, "firmwareUpdate"},
    {2, "configSetting"},
    {3, "configSave"},
    {4, "reboot"},
    {5, "factoryReset"},
    {6, "nothing"},
    {7, "certificateFileUpdate"},
    {8, "keyFileUpdate"},
    kOptionEnd,
};
inline constexpr OptionPair kFileAuthentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System / Shared Key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "WPA-Auto-Enterprise"},
    {10, "dot1X"},
    kOptionEnd,
};
inline constexpr OptionPair kInfoClientBand[] = {
    {0, "802.11a"},
    {1, "802.11b"},
    {2, "802.11g"},
    {3, "802.11n"},
    kOptionEnd,
};
// Numbered as kAuthentication but spelled differently, for example "OpenSystem" and "802.1X", so
// compare the numbers rather than the texts.
inline constexpr OptionPair kInfoClientAuthentication[] = {
    {1, "OpenSystem"},
    {2, "SharedKey"},
    {3, "OpenSystem-Sharedkey"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-AUTO-Personal"},
    {9, "WPA-AUTO-Enterprise"},
    {10, "802.1X"},
    kOptionEnd,
};
inline constexpr OptionPair kInfoApMode[] = {
    {1, "Access Point"},
    {2, "WDS With AP"},
    {3, "WDS"},
    kOptionEnd,
};
inline constexpr OptionPair kInfoAuthentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System/Shared key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-AUTO-Personal"},
    {9, "WPA-AUTO-Enterprise"},
    {10, "802.1x"},
    kOptionEnd,
};
// The combined entry is 6, the sum of the b and g entries (2 + 4); 3 and 5 have no label.
inline constexpr OptionPair kInfoWifiMode[] = {
    {1, "802.11a"},
    {2, "802.11b"},
    {4, "802.11g"},
    {6, "802.11b/g"},
    kOptionEnd,
};

// The antenna of a model with two antennas beside diversity.
inline constexpr OptionPair kAntennaSides[] = {
    {0, "Diversity"},
    {1, "Left Antenna"},
    {2, "Right Antenna"},
    kOptionEnd,
};

} // namespace OptionPairs
