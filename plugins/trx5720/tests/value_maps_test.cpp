// The TRX-5720 value maps on the pairs that trip: the two AP mode lists
// that swap 4 and 5, lists in descending or unusual order, unknown values and
// labels, letter case. The expected pairs are the device's documented ones.

#include "plugins/trx5720/core/value_maps.h"

#include <gtest/gtest.h>

namespace {

// One expected pair of a map. The name is there only for the failure message, where the map's
// address would say nothing.
struct Pair
{
    const NvOptionList *map;
    const char *name;
    int value;
    const char *label;
};

// Each row is checked in both directions, so a label must belong to one value of its map. A label
// that two values share fits only the first of them and would fail the way back for the other.
TEST(Trx5720ValueMaps, ValuesAndLabelsBothWays)
{
    using namespace TrxMaps;
    // Neighbouring rows often differ in small ways that must survive: value 10 is 802.1x in one
    // authentication list and dot1X in the other, and the two long mixed-mode labels differ by a
    // blank after the comma as well as in their numbers, 6 and 14.
    const Pair pairs[] = {
        {&dot11ApModeOptions, "dot11ApModeOptions", 4, "Wireless Client"},
        {&dot11ApModeOptions, "dot11ApModeOptions", 5, "Universal Repeater"},
        {&dot11ApMode2Options, "dot11ApMode2Options", 4, "Universal Repeater"},
        {&dot11ApMode2Options, "dot11ApMode2Options", 5, "Wireless Client"},
        {&dot11ApModeOptions, "dot11ApModeOptions", 2, "WDS with AP"},
        {&dot11AuthenticationOptions, "dot11AuthenticationOptions", 10, "802.1x"},
        {&dot11AuthenticationCfgOptions, "dot11AuthenticationCfgOptions", 10, "dot1X"},
        {&dot11MssidKeyTypeOptions, "dot11MssidKeyTypeOptions", 2, "HEX"},
        {&dot11RogueApSurveyStatusOptions, "dot11RogueApSurveyStatusOptions", 1, "Down"},
        {&dot11QosRulesPriorityOptions, "dot11QosRulesPriorityOptions", 0, "Voice(VO)"},
        {&dot11NetworkUtilizationOptions, "dot11NetworkUtilizationOptions", 0, "0 %"},
        {&dot11NetworkUtilizationOptions, "dot11NetworkUtilizationOptions", 7, "70 %"},
        {&dot11NetworkUtilizationOptions, "dot11NetworkUtilizationOptions", 10, "100 %"},
        {&dot11TransmitPower2Options, "dot11TransmitPower2Options", 4, "12.5 %"},
        {&dot11WifiModeAOptions, "dot11WifiModeAOptions", 6, "Mixed 802.11n,802.11g and 802.11b"},
        {&dot11WifiModeOptions, "dot11WifiModeOptions", 14, "Mixed 802.11n, 802.11g and 802.11b"},
        {&rogueApModeOptions, "rogueApModeOptions", 4, "802.11n"},
        {&dot11SiteSurveyWirelessModeOptions, "dot11SiteSurveyWirelessModeOptions", 3, "g"},
        {&dot11WdsAuthenticationOptions, "dot11WdsAuthenticationOptions", 3, "WPA-Enterprise"},
        {&dot11WdsAuthenticationOptions, "dot11WdsAuthenticationOptions", 7, "WPA2-Personal"},
        {&sntpTimeZoneIndexOptions, "sntpTimeZoneIndexOptions", 27,
         "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London"},
        {&sntpTimeZoneIndexOptions, "sntpTimeZoneIndexOptions", 75, "(GMT+13:00) Nuku'alofa"},
        {&sntpOffSetOptions, "sntpOffSetOptions", 4, "+0:30"},
        {&sntpDstStartTimeOptions, "sntpDstStartTimeOptions", 12, "12 pm"},
        {&deviceFactoryDefaultOptions, "deviceFactoryDefaultOptions", 1, "reset"},
        {&adminAPwithWlanOptions, "adminAPwithWlanOptions", 0, "disable"},
        {&dot11ClientBandOptions, "dot11ClientBandOptions", 3, "N"},
        {&dot11ClientAuthenticationOptions, "dot11ClientAuthenticationOptions", 2, "WEP"},
        {&Info::dot11ClientBand, "Info::dot11ClientBand", 3, "802.11n"},
        {&Info::dot11ClientAuthentication, "Info::dot11ClientAuthentication", 3, "OpenSystem-Sharedkey"},
        {&Info::dot11Authentication, "Info::dot11Authentication", 3, "Open System/Shared key"},
        {&Info::dot11WifiMode, "Info::dot11WifiMode", 6, "802.11b/g/n"},
        {&Info::apModeNumber, "Info::apModeNumber", 2, "WDS With AP"},
    };
    // Values pass through the maps as decimal text, hence the conversion of the row's number on
    // both sides.
    for (const Pair &p : pairs) {
        EXPECT_EQ(p.map->ValueToLabel(QString::number(p.value)), QString::fromUtf8(p.label)) << p.name << " " << p.value;
        EXPECT_EQ(p.map->LabelToValue(QString::fromUtf8(p.label)), QString::number(p.value)) << p.name << " " << p.label;
    }
}

// Looking a pair up does not depend on its place in the list, so the both-ways test cannot notice
// a reordered map. This one walks the maps by index instead.
TEST(Trx5720ValueMaps, ListsInTheirOwnOrder)
{
    using namespace TrxMaps;
    const auto labels = [](const NvOptionList &map) {
        QStringList list;
        for (int i = 0; i < map.GetCount(); ++i)
            list << map.GetAt(i).label;
        return list;
    };
    const auto values = [](const NvOptionList &map) {
        QList<int> list;
        for (int i = 0; i < map.GetCount(); ++i)
            list << map.GetAt(i).number;
        return list;
    };
    EXPECT_EQ(labels(dot11RogueApSurveyStatusOptions), (QStringList{"Up", "Down"}));
    // Highest value first: Voice(VO), which is 0, comes last.
    EXPECT_EQ(values(dot11QosRulesPriorityOptions), (QList<int>{3, 2, 1, 0}));
    // With the two numbers swapped between the lists, 5 before 4 here and 4 before 5 in the next
    // one both put Universal Repeater ahead of Wireless Client. Sorting this list by number would
    // break that shared order.
    EXPECT_EQ(values(dot11ApModeOptions), (QList<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(values(dot11ApMode2Options), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(values(dot11WifiModeGOptions), (QList<int>{9, 8, 7}));
    EXPECT_EQ(values(dot11MssidKeyTypeOptions), (QList<int>{2, 1}));
    // The highest time zone value in the pairs above is 75 too, so a dropped entry shows here even
    // when no tested pair is touched.
    EXPECT_EQ(sntpTimeZoneIndexOptions.GetCount(), 75);
    EXPECT_EQ(sntpDstStartTimeOptions.GetCount(), 24);
    // Eleven entries for 0 % to 100 % in steps of ten, both ends included.
    EXPECT_EQ(dot11NetworkUtilizationOptions.GetCount(), 11);
}

// A failed lookup gives no error, only the input back, so a caller that needs a known value has to
// check for it separately.
TEST(Trx5720ValueMaps, UnknownValuesAndLabelsAndLetterCase)
{
    using namespace TrxMaps;
    // A value no pair carries comes back as its number; a label no pair
    // carries comes back as it is.
    EXPECT_EQ(dot11ApModeOptions.ValueToLabel(QStringLiteral("6")), QStringLiteral("6"));
    EXPECT_EQ(rogueApModeOptions.ValueToLabel(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(dot11BandOptions.LabelToValue(QStringLiteral("6GHz")), QStringLiteral("6GHz"));
    // The number is no label of this map, so text that is already a value passes through
    // unchanged.
    EXPECT_EQ(Info::apModeNumber.LabelToValue(QStringLiteral("4")), QStringLiteral("4"));
    // Letter case is ignored; blanks are not.
    EXPECT_EQ(telnetOptions.LabelToValue(QStringLiteral("enable")), QStringLiteral("1"));
    // The answer is 5 because this is the second AP mode list; the first has the same label at 4.
    EXPECT_EQ(dot11ApMode2Options.LabelToValue(QStringLiteral("WIRELESS CLIENT")), QStringLiteral("5"));
    EXPECT_EQ(Info::apModeNumber.LabelToValue(QStringLiteral("wds with ap")), QStringLiteral("2"));
    // The label is matched with its blank, so text without it counts as unknown and returns
    // unchanged.
    EXPECT_EQ(dot11TransmitPower2Options.LabelToValue(QStringLiteral("100%")), QStringLiteral("100%"));
    // The same text with the blank is found in the utilization list, and gives the entry's value
    // 10 and not the percentage.
    EXPECT_EQ(dot11NetworkUtilizationOptions.LabelToValue(QStringLiteral("100 %")), QStringLiteral("10"));
    // "802.11n" is both 2 and 8 in the basic configuration's wifi modes: the first wins.
    EXPECT_EQ(Info::dot11WifiMode.LabelToValue(QStringLiteral("802.11N")), QStringLiteral("2"));
}

} // namespace
