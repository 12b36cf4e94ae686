// The radio tables the kit builds from each model's record, entry by entry
// against the tables the families kept before the kit (their rows copied
// here as the fixture), and the shape of a record of another model: one
// radio under another root.

#include "plugins/shell/radio/radio_tables.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/radio_record.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/radio_record.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The TRV-4610's wireless tables as the family wrote them out.
namespace Trv4610Fixture {

using namespace TrvLists::Page;

// These prefixes join with the literals next to them at compile time, so each OID in the fixture
// is one constant string. TRV ends in a dot and the pieces after it start without one: CFG "2."
// "1" gives 1.3.6.1.4.1.38517.10.37.25.2.1.3.3.1.1.1.2.1. A dot dropped or doubled at a joint
// would still compile and only show as an OID mismatch in the test.
#define TRV "1.3.6.1.4.1.38517.10.37.25."
#define CFG TRV "2.1.3.3.1.1.1."
#define SEC TRV "2.1.3.3.2.1.1."

// dot11Channel travels as text, as the device's other readers (basic
// configuration, configuration file) take it ("Auto" under automatic scan).
#define BASIC(r)                                                                                          \
    {CFG "2." #r, "dot11Ssid", SyntaxDisplayString, AccessInvalid},                                       \
    {CFG "3." #r, "dot11SsidBroadcast", SyntaxInteger, AccessInvalid, &Dot11SsidBroadcast},               \
    {CFG "4." #r, "dot11Channel", SyntaxDisplayString, AccessInvalid},                                       \
    {CFG "5." #r, "dot11ChannelList", SyntaxDisplayString, AccessInvalid},                                \
    {CFG "8." #r, "dot11WdsChannelList", SyntaxDisplayString, AccessInvalid},                             \
    {CFG "11." #r, "dot11Frequency", SyntaxDisplayString, AccessInvalid},                                 \
    {CFG "29." #r, "dot11ApMode", SyntaxInteger, AccessInvalid, &Dot11ApMode},                            \
    {CFG "25." #r, "dot11AutoChannelScan", SyntaxInteger, AccessInvalid, &Dot11AutoChannelScan}
// Eight objects for radio 1, then the same eight for radio 2, then the empty entry whose null oid
// ends the table for FixtureOf. The order is part of what is compared: column 29 stands before
// column 25, so sorting the rows by column would make the test fail.
const SnmpVarEntry kBasic[] = {BASIC(1), BASIC(2), {}};

// The stringised arguments become the last two parts of the OID, radio first and link second.
// PARTNER(2, 3) ends in 2.1.3.3.1.2.1.2.2.3: column 2, radio 2, link 3.
#define PARTNER(r, n) {TRV "2.1.3.3.1.2.1.2." #r "." #n, "dot11RemoteApMacAddress", SyntaxMacAddress, AccessInvalid}
#define PARTNERS(r)                                                                                        \
    PARTNER(r, 1), PARTNER(r, 2), PARTNER(r, 3), PARTNER(r, 4), PARTNER(r, 5), PARTNER(r, 6), PARTNER(r, 7), \
        PARTNER(r, 8)
// Sixteen rows, the eight links of radio 1 before the eight of radio 2. The test of a single radio
// counts on the same eight per radio.
const SnmpVarEntry kWdsRemoteMac[] = {PARTNERS(1), PARTNERS(2), {}};

// The two radios' refresh objects share one column and one option list but differ in name:
// instance 1 ends in "a" and instance 2 in "g". The name therefore has to follow the radio here,
// unlike in the other per-radio tables.
const SnmpVarEntry kSiteSurveyRefresh[] = {
    {TRV "2.1.3.3.1.3.1.1.2.1", "dot11SiteSurveyRefresha", SyntaxInteger, AccessInvalid, &Dot11SiteSurveyRefreshaAndG},
    {TRV "2.1.3.3.1.3.1.1.2.2", "dot11SiteSurveyRefreshg", SyntaxInteger, AccessInvalid, &Dot11SiteSurveyRefreshaAndG},
    {},
};

// The macro carries its own empty terminator as its last element, because the survey is one
// separate table per radio and not two radios in a row. An array made from it must not add another
// entry, and two uses cannot be joined in one array, since a reader would stop after the first
// radio's nine rows.
#define SURVEY(r)                                                                                          \
    {TRV "2.1.3.3.1.3.2.1.2." #r, "dot11SiteSurveyIndex", SyntaxInteger, AccessNotAccessible},           \
    {TRV "2.1.3.3.1.3.2.1.3." #r, "dot11SiteSurveyBssType", SyntaxDisplayString, AccessReadOnly},        \
    {TRV "2.1.3.3.1.3.2.1.4." #r, "dot11SiteSurveyChannel", SyntaxInteger, AccessReadOnly},              \
    {TRV "2.1.3.3.1.3.2.1.5." #r, "dot11SiteSurveyRssi", SyntaxInteger, AccessReadOnly},                 \
    {TRV "2.1.3.3.1.3.2.1.6." #r, "dot11SiteSurveyBssid", SyntaxMacAddress, AccessReadOnly},             \
    {TRV "2.1.3.3.1.3.2.1.7." #r, "dot11SiteSurveyEncryption", SyntaxDisplayString, AccessReadOnly},     \
    {TRV "2.1.3.3.1.3.2.1.8." #r, "dot11SiteSurveySsid", SyntaxDisplayString, AccessReadOnly},           \
    {TRV "2.1.3.3.1.3.2.1.9." #r, "dot11SiteSurveyWirelessMode", SyntaxInteger, AccessReadOnly,          \
     &Dot11SiteSurveyWirelessMode},                                                                      \
    {TRV "2.1.3.3.1.3.2.1.10." #r, "dot11SiteSurveySupportWds", SyntaxInteger, AccessReadOnly}, {}
// Radio index 0 in the kit's calls, instance 1 in the OIDs.
const SnmpVarEntry kSiteSurveyA[] = {SURVEY(1)};
// Radio index 1 in the kit's calls, instance 2 in the OIDs.
const SnmpVarEntry kSiteSurveyG[] = {SURVEY(2)};

// Columns 2 to 12 of the security table, eleven rows per radio. Columns 15 to 18 under the same
// prefix belong to the secondary servers and stand in tables of their own further down, with
// instance 1 only.
#define SECURITY(r)                                                                                        \
    {SEC "2." #r, "dot11Authentication", SyntaxInteger, AccessInvalid, &Dot11Authentication},              \
    {SEC "3." #r, "dot11Encryption", SyntaxInteger, AccessInvalid, &Dot11Encryption},                      \
    {SEC "4." #r, "dot11KeyIndex", SyntaxInteger, AccessInvalid, &Dot11KeyIndex},                          \
    {SEC "5." #r, "dot11PassPhrase", SyntaxDisplayString, AccessInvalid},                                  \
    {SEC "6." #r, "dot11CipherType", SyntaxInteger, AccessInvalid, &Dot11CipherType},                      \
    {SEC "7." #r, "dot11GroupKeyUpdateInterval", SyntaxInteger, AccessInvalid},                            \
    {SEC "8." #r, "dot11KeyEntryMethod", SyntaxInteger, AccessInvalid, &Dot11KeyEntryMethod},              \
    {SEC "9." #r, "dot11RadiusServer", SyntaxDisplayString, AccessInvalid},                                \
    {SEC "10." #r, "dot11RadiusPort", SyntaxInteger, AccessInvalid},                                       \
    {SEC "11." #r, "dot11RadiusSecret", SyntaxDisplayString, AccessInvalid},                               \
    {SEC "12." #r, "dot11KeyWepType", SyntaxInteger, AccessInvalid, &Dot11KeyWepType}
// Twenty-two rows before the terminator: the eleven of radio 1, then the eleven of radio 2.
const SnmpVarEntry kSecurity[] = {SECURITY(1), SECURITY(2), {}};

// The key number follows the radio in the OID, so WEPKEY(2, 4) ends in .2.4, the fourth key of the
// second radio.
#define WEPKEY(r, n) {TRV "2.1.3.3.2.2.1.2." #r "." #n, "dot11WepKey", SyntaxDisplayString, AccessInvalid}
// The key runs fastest: four keys of radio 1, then four of radio 2. A kit table that looped over
// keys first would hold the same objects and still fail.
const SnmpVarEntry kWepKeys[] = {WEPKEY(1, 1), WEPKEY(1, 2), WEPKEY(1, 3), WEPKEY(1, 4),
                                 WEPKEY(2, 1), WEPKEY(2, 2), WEPKEY(2, 3), WEPKEY(2, 4), {}};

// One accounting server for the whole device, so there is instance 1 only and no row for a second
// radio. The access is ReadWrite and the server an IpAddress here, while the TRV-6830 fixture has
// AccessInvalid and a display string for the same objects; the two families cannot share these
// rows.
const SnmpVarEntry kAccounting[] = {
    {TRV "2.1.3.3.3.1.1.2.1", "dot11AccountingStatus", SyntaxInteger, AccessReadWrite, &Dot11AccountingStatus},
    {TRV "2.1.3.3.3.1.1.3.1", "dot11AccountingServer", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.3.3.3.1.1.4.1", "dot11AccountingServerPort", SyntaxInteger, AccessReadWrite},
    {},
};

// Multi-SSID n (1 to 7) of radio r is the table's row r.(n+1).
#define MSSID(col, name, list, r)                                                                          \
    {TRV "3.3.3.1." #col "." #r ".2", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".3", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".4", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".5", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".6", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".7", name, SyntaxInteger, AccessInvalid, &list},                          \
    {TRV "3.3.3.1." #col "." #r ".8", name, SyntaxInteger, AccessInvalid, &list}
// Seven rows for radio 1 and seven for radio 2. The row part of the OID runs from 2 to 8:
// Multi-SSID 1 of radio 2 is 3.3.3.1.7.2.2, and Multi-SSID 7 of the same radio is 3.3.3.1.7.2.8.
const SnmpVarEntry kMssidEncryption[] = {MSSID(7, "dot11MssidEncryption", Dot11MssidEncryption, 1),
                                         MSSID(7, "dot11MssidEncryption", Dot11MssidEncryption, 2), {}};
// Same rows and order as the encryption table, with column 6 in place of 7 and its own option
// list.
const SnmpVarEntry kMssidAuthentication[] = {
    MSSID(6, "dot11MssidAuthentication", Dot11MssidAuthentication, 1),
    MSSID(6, "dot11MssidAuthentication", Dot11MssidAuthentication, 2), {}};

// The secondary server's columns lie in the same SNMP table as the per-radio security columns, but
// are given once for the device at instance 1. They must stay out of SECURITY, which would repeat
// them for radio 2.
const SnmpVarEntry kSecRadius[] = {
    {SEC "15.1", "dot11SecRADIUSServer", SyntaxDisplayString, AccessInvalid},
    {SEC "16.1", "dot11SecRADIUSPort", SyntaxInteger, AccessInvalid},
    {SEC "17.1", "dot11SecRADIUSSecret", SyntaxDisplayString, AccessInvalid},
    {},
};
// Also once per device. The server address has IpAddress syntax, as in the primary accounting
// table of this family.
const SnmpVarEntry kSecAccounting[] = {
    {TRV "2.1.3.3.3.2.1.3.1", "dot11SecAccountingServer", SyntaxIpAddress, AccessInvalid},
    {TRV "2.1.3.3.3.2.1.4.1", "dot11SecAccountingServerPort", SyntaxInteger, AccessInvalid},
    {},
};
// One row per radio with the same name in both, so only the last part of the OID tells the radios
// apart.
const SnmpVarEntry kRootApMac[] = {
    {TRV "2.1.3.3.1.4.1.1.1", "dot11APRRootAPMACAddress", SyntaxMacAddress, AccessInvalid},
    {TRV "2.1.3.3.1.4.1.1.2", "dot11APRRootAPMACAddress", SyntaxMacAddress, AccessInvalid},
    {},
};
// Column 30 of the basic configuration table, kept as a table of its own instead of a ninth row in
// BASIC; adding it there would shift the rows of radio 2.
const SnmpVarEntry kOverWdsConsistent[] = {
    {CFG "30.1", "dot11Multioverwdsconsistent", SyntaxInteger, AccessInvalid, &Dot11Multioverwdsconsistent},
    {CFG "30.2", "dot11Multioverwdsconsistent", SyntaxInteger, AccessInvalid, &Dot11Multioverwdsconsistent},
    {},
};
// The two status objects come from different subtrees, RADIUS from the security columns and
// accounting from the accounting ones, and share one option list. RADIUS comes first.
const SnmpVarEntry kSecServerStatus[] = {
    {SEC "18.1", "dot11SecRADIUSStatus", SyntaxInteger, AccessReadWrite, &Dot11SecActStatusAndRadiusStatus},
    {TRV "2.1.3.3.3.2.1.2.1", "dot11SecActStatus", SyntaxInteger, AccessReadWrite, &Dot11SecActStatusAndRadiusStatus},
    {},
};


// The Performance page's tables as the family's page wrote them.
#define PERF_RADIO(r)                                                                                   \
    {CFG "11." #r, "dot11Frequency", SyntaxDisplayString, AccessInvalid},                               \
    {CFG "4." #r, "dot11Channel", SyntaxDisplayString, AccessInvalid},                                  \
    {CFG "5." #r, "dot11ChannelList", SyntaxDisplayString, AccessInvalid},                              \
    {CFG "8." #r, "dot11WdsChannelList", SyntaxDisplayString, AccessInvalid},                           \
    {CFG "12." #r, "dot11DataRate", SyntaxDisplayString, AccessInvalid},                                \
    {CFG "17." #r, "dot11WifiMode", SyntaxInteger, AccessInvalid, r == 1 ? &Dot11WifiModeA : &Dot11WifiModeG}, \
    {CFG "18." #r, "dot11BeaconInterval", SyntaxInteger, AccessInvalid},                                \
    {CFG "19." #r, "dot11Dtim", SyntaxInteger, AccessInvalid},                                          \
    {CFG "20." #r, "dot11FragmentLength", SyntaxInteger, AccessInvalid},                                \
    {CFG "21." #r, "dot11RtsLength", SyntaxInteger, AccessInvalid},                                     \
    {CFG "22." #r, "dot11TransmitPower", SyntaxInteger, AccessInvalid, &Dot11TransmitPower},            \
    {CFG "24." #r, "dot11RadioWave", SyntaxInteger, AccessInvalid, &Dot11RadioWave},                    \
    {CFG "26." #r, "dot11Wmm", SyntaxInteger, AccessInvalid, &Dot11Wmm}
// Thirteen rows of radio 1 at indexes 0 to 12, thirteen of radio 2 at 13 to 25, then the shared
// objects: antenna at 26 and the three rate lists at 27, 28 and 29. The shared objects use
// instance 0, as scalars do in SNMP. The index test at the end of the file expects 26 for the
// antenna and 29 for the 802.11g list, so a row added per radio moves both.
const SnmpVarEntry kPerformance[] = {
    PERF_RADIO(1),
    PERF_RADIO(2),
    {CFG "28.0", "dot11Antenna", SyntaxInteger, AccessInvalid, &Dot11Antenna},
    {CFG "13.0", "dot11aModeDataRateList", SyntaxDisplayString, AccessInvalid},
    {CFG "14.0", "dot11bModeDataRateList", SyntaxDisplayString, AccessInvalid},
    {CFG "15.0", "dot11gModeDataRateList", SyntaxDisplayString, AccessInvalid},
    {},
};
// Super mode is a Performance column held apart from kPerformance. Within PERF_RADIO it would
// change the thirteen rows per radio on which the shared indexes rest.
const SnmpVarEntry kSuperMode[] = {
    {CFG "23.1", "dot11SuperMode", SyntaxInteger, AccessInvalid, &Dot11SuperMode},
    {CFG "23.2", "dot11SuperMode", SyntaxInteger, AccessInvalid, &Dot11SuperMode},
    {},
};
// AccessInvalid here, ReadWrite in the TRV-6830's fixture for the same column: the access has to
// come from the model's record.
const SnmpVarEntry kIgmp[] = {
    {CFG "34.1", "dot11IgmpSnooping", SyntaxInteger, AccessInvalid, &Dot11IgmpSnooping},
    {CFG "34.2", "dot11IgmpSnooping", SyntaxInteger, AccessInvalid, &Dot11IgmpSnooping},
    {},
};
const SnmpVarEntry kRateControl[] = {
    {TRV "3.5.1.1.2.1", "dot11DataRateControl", SyntaxInteger, AccessInvalid, &Dot11DataRateControl},
    {TRV "3.5.1.1.2.2", "dot11DataRateControl", SyntaxInteger, AccessInvalid, &Dot11DataRateControl},
    {},
};
// AccessInvalid in this family; the TRV-6830 fixture marks the same objects ReadWrite.
const SnmpVarEntry kSetDefault[] = {
    {TRV "3.5.1.1.3.1", "dot11DataRateSetDefault", SyntaxInteger, AccessInvalid, &Dot11DataRateSetDefault},
    {TRV "3.5.1.1.3.2", "dot11DataRateSetDefault", SyntaxInteger, AccessInvalid, &Dot11DataRateSetDefault},
    {},
};
// The first radio has no 802.11b rates (1, 2, 5.5, 11 Mb).
#define RATE(col, name, list, r) {TRV "3.5.2.1." #col "." #r, name, SyntaxInteger, AccessInvalid, &list}
// The eight rates without the 802.11b ones. The column numbers jump from 6 to 8 because column 7
// is the 11 Mb rate, which this group leaves out; they must not be closed up.
#define OFDM_RATES(r)                                                                                     \
    RATE(5, "dot11DataRate6Mb", Dot11DataRate6Mb, r), RATE(6, "dot11DataRate9Mb", Dot11DataRate9Mb, r),     \
        RATE(8, "dot11DataRate12Mb", Dot11DataRate12Mb, r), RATE(9, "dot11DataRate18Mb", Dot11DataRate18Mb, r), \
        RATE(10, "dot11DataRate24Mb", Dot11DataRate24Mb, r), RATE(11, "dot11DataRate36Mb", Dot11DataRate36Mb, r), \
        RATE(12, "dot11DataRate48Mb", Dot11DataRate48Mb, r), RATE(13, "dot11DataRate54Mb", Dot11DataRate54Mb, r)
// Eight rows for radio 1, then twelve for radio 2, so the radios do not have equal shares and the
// row cannot be found by multiplying. Radio 2 starts at index 8 and its 54 Mb row is index 19. Its
// rows are written out because the 802.11b rates fall between the others: 11 Mb, column 7, stands
// between 9 and 12 Mb.
const SnmpVarEntry kDataRates[] = {
    OFDM_RATES(1),
    RATE(2, "dot11DataRate1Mb", Dot11DataRate1Mb, 2),
    RATE(3, "dot11DataRate2Mb", Dot11DataRate2Mb, 2),
    RATE(4, "dot11DataRate5dot5Mb", Dot11DataRate5dot5Mb, 2),
    RATE(5, "dot11DataRate6Mb", Dot11DataRate6Mb, 2),
    RATE(6, "dot11DataRate9Mb", Dot11DataRate9Mb, 2),
    RATE(7, "dot11DataRate11Mb", Dot11DataRate11Mb, 2),
    RATE(8, "dot11DataRate12Mb", Dot11DataRate12Mb, 2),
    RATE(9, "dot11DataRate18Mb", Dot11DataRate18Mb, 2),
    RATE(10, "dot11DataRate24Mb", Dot11DataRate24Mb, 2),
    RATE(11, "dot11DataRate36Mb", Dot11DataRate36Mb, 2),
    RATE(12, "dot11DataRate48Mb", Dot11DataRate48Mb, 2),
    RATE(13, "dot11DataRate54Mb", Dot11DataRate54Mb, 2),
    {},
};

} // namespace Trv4610Fixture

// The macros above belong to the fixture only.
#undef TRV
#undef CFG
#undef SEC
#undef BASIC
#undef PARTNER
#undef PARTNERS
#undef SURVEY
#undef SECURITY
#undef WEPKEY
#undef MSSID
#undef PERF_RADIO
#undef RATE
#undef OFDM_RATES

// The TRV-6830's wireless tables as its Wireless page built them, under
// the profile's root.
struct FixtureEntry
{
    // Left null by the TRV-6830 builders: the OID travels beside the entry as the first half of
    // the pair, relative to the root, and Rooted joins the two. Reading this field from such a row
    // would give nothing.
    const char *oid;
    const char *name;
    int syntax;
    int access;
    // Defaults to null so that rows for free text or plain numbers can leave it out.
    NvOptionList *options = nullptr;
};

// A row as it is compared. The strings are owned because Rooted composes the OIDs at run time from
// temporaries, and a plain pointer to them would dangle once the row was stored. The option list
// stays a pointer, since the test asks for the very same list object.
struct FixtureRow
{
    std::string oid;
    std::string name;
    int syntax;
    int access;
    NvOptionList *options;
};
using FixtureTable = std::vector<FixtureRow>;

// The expected tables of the TRV-6830, filled in two steps: Trv6830Fixture builds the wireless
// ones and then hands the struct to AddTrv6830Performance for performance, superMode, rateControl,
// rateDefault, rates and igmp.
struct Trv6830FixtureTables
{
    // survey is indexed from 0, as the kit's radio argument is, while the instance in the OIDs
    // counts from 1; survey[1] holds the rows ending in .2.
    FixtureTable radio, wdsMac, surveyRefresh, survey[2], security, wepKey, accounting, mssidEncryption,
        mssidAuthentication, secondaryRadius, secondaryAccounting, secondaryStatus, country, countryList, rootApMac,
        wdsConsistency, performance, superMode, rateControl, rateDefault, rates, igmp;
};

// These sizes are stated here on their own and not taken from the kit, so that a wrong count in
// the kit shows as a difference in table size.
constexpr int kFixtureWdsLinks = 8;
constexpr int kFixtureKeys = 4;
constexpr int kFixtureSurveyEntries = 9;
constexpr int kFixtureCountryEntries = 4;
// Slots run from 2 to 8: the first one plus seven, upper end excluded in the loop. They match the
// rows .2 to .8 of the TRV-4610's MSSID macro.
constexpr int kFixtureFirstSlot = 2;
constexpr int kFixtureSlots = 7;

// Joins a column, a radio instance and, when it is above 0, a further index.
// Rel("2.1.3.3.2.2.1.2", 1, 3) gives 2.1.3.3.2.2.1.2.1.3, while leaving k out gives
// 2.1.3.3.2.2.1.2.1. An index of 0 cannot be written with it, since 0 stands for no index.
QByteArray Rel(const char *column, int radio, int k = 0)
{
    // Copies the column text, so callers may pass constData() of a temporary that lives until the
    // end of their statement.
    QByteArray oid = QByteArray(column) + '.' + QByteArray::number(radio);
    if (k > 0)
        oid += '.' + QByteArray::number(k);
    return oid;
}

// Puts the root before each relative OID and keeps the order of the rows. It adds the dot itself,
// so the root must come without one at the end: "1.3.6.1.4.1.38517.10.37.32" and "5.7.1.1.2" give
// 1.3.6.1.4.1.38517.10.37.32.5.7.1.1.2.
FixtureTable Rooted(const char *root, const std::vector<std::pair<QByteArray, FixtureEntry>> &rows)
{
    FixtureTable table;
    for (const auto &[oid, e] : rows)
        table.push_back({std::string(root) + '.' + oid.toStdString(), e.name, e.syntax, e.access, e.options});
    return table;
}

// The TRV-6830's Performance tables as its Performance page built them.
void AddTrv6830Performance(Trv6830FixtureTables &t, const char *root)
{
    using namespace Trv6830Lists::Performance;
    const int I = SyntaxInteger, S = SyntaxDisplayString, X = AccessInvalid, RW = AccessReadWrite;
    // Formats a configuration column with its instance. Instance 0 is written out here, unlike in
    // Rel, because the shared objects need it: column(28, 0) ends in .28.0.
    const auto column = [](int c, int r) { return "2.1.3.3.1.1.1." + QByteArray::number(c) + '.' + QByteArray::number(r); };
    std::vector<std::pair<QByteArray, FixtureEntry>> rows;
    for (int r = 1; r <= 2; ++r) {
        // Declared inside the loop because the Wi-Fi mode list depends on r: radio 1 takes the
        // 802.11a modes and radio 2 the 802.11g ones. The entries stand in the same order as in
        // the TRV-4610's PERF_RADIO.
        const struct { int column; const char *name; int syntax; NvOptionList *options; } radio[] = {
            {11, "dot11Frequency", S, nullptr},        {4, "dot11Channel", S, nullptr},
            {5, "dot11ChannelList", S, nullptr},       {8, "dot11WdsChannelList", S, nullptr},
            {12, "dot11DataRate", S, nullptr},
            {17, "dot11WifiMode", I, r == 1 ? &Dot11WifiModeA : &Dot11WifiModeG},
            {18, "dot11BeaconInterval", I, nullptr},   {19, "dot11Dtim", I, nullptr},
            {20, "dot11FragmentLength", I, nullptr},   {21, "dot11RtsLength", I, nullptr},
            {22, "dot11TransmitPower", I, &Dot11TransmitPower}, {24, "dot11RadioWave", I, &Dot11RadioWave},
            {26, "dot11Wmm", I, &Dot11Wmm},
        };
        for (const auto &e : radio)
            rows.push_back({column(e.column, r), {nullptr, e.name, e.syntax, X, e.options}});
    }
    // The shared objects follow both radios' rows, at indexes 26 to 29, just as in the TRV-4610's
    // table.
    rows.push_back({column(28, 0), {nullptr, "dot11Antenna", I, X, &Dot11Antenna}});
    rows.push_back({column(13, 0), {nullptr, "dot11aModeDataRateList", S, X}});
    rows.push_back({column(14, 0), {nullptr, "dot11bModeDataRateList", S, X}});
    rows.push_back({column(15, 0), {nullptr, "dot11gModeDataRateList", S, X}});
    // From here on the table goes beyond the TRV-4610's. The preamble rows come after the shared
    // objects, at 30 for radio 1 and 31 for radio 2, so the first thirty indexes are the same in
    // both families.
    for (int r = 1; r <= 2; ++r)
        rows.push_back({column(27, r), {nullptr, "dot11Preamble", I, X, &Dot11Preamble}});
    // Four channel lists per radio, kept together: 32 to 35 for radio 1 and 36 to 39 for radio 2,
    // forty rows in all. Looping over the columns first would put the second radio's first list at
    // 33 and break the index test.
    for (int r = 1; r <= 2; ++r) {
        rows.push_back({column(6, r), {nullptr, "dot11DynamicChannelList", S, X}});
        rows.push_back({column(7, r), {nullptr, "dot11StaticChannelList", S, X}});
        rows.push_back({column(9, r), {nullptr, "dot11WdsDynamicChannelList", S, X}});
        rows.push_back({column(10, r), {nullptr, "dot11WdsStaticChannelList", S, X}});
    }
    // Has to be taken before the helper below runs, which clears the shared rows vector.
    t.performance = Rooted(root, rows);
    // Builds a table with one row per radio. It works in the outer rows vector, captured by
    // reference, so whatever that holds is gone after a call.
    const auto perRadio = [&](FixtureTable &target, auto rowOf) {
        rows.clear();
        for (int r = 1; r <= 2; ++r)
            rows.push_back(rowOf(r));
        target = Rooted(root, rows);
    };
    using Row = std::pair<QByteArray, FixtureEntry>;
    perRadio(t.superMode, [&](int r) { return Row{column(23, r), {nullptr, "dot11SuperMode", I, X, &Dot11SuperMode}}; });
    perRadio(t.rateControl, [&](int r) {
        return Row{"3.5.1.1.2." + QByteArray::number(r), {nullptr, "dot11DataRateControl", I, X, &Dot11DataRateControl}};
    });
    // ReadWrite here and in the IGMP table below, where the TRV-4610 has AccessInvalid.
    perRadio(t.rateDefault, [&](int r) {
        return Row{"3.5.1.1.3." + QByteArray::number(r),
                   {nullptr, "dot11DataRateSetDefault", I, RW, &Dot11DataRateSetDefault}};
    });
    perRadio(t.igmp, [&](int r) { return Row{column(34, r), {nullptr, "dot11IgmpSnooping", I, RW, &Dot11IgmpSnooping}}; });
    // The flag marks the four 802.11b rates, 1, 2, 5.5 and 11 Mb. The list is in column order, 2
    // to 13, which is also the order of the rows.
    const struct { int column; const char *object; NvOptionList *options; bool bRate; } rates[] = {
        {2, "dot11DataRate1Mb", &Dot11DataRate1Mb, true},     {3, "dot11DataRate2Mb", &Dot11DataRate2Mb, true},
        {4, "dot11DataRate5dot5Mb", &Dot11DataRate5dot5Mb, true}, {5, "dot11DataRate6Mb", &Dot11DataRate6Mb, false},
        {6, "dot11DataRate9Mb", &Dot11DataRate9Mb, false},    {7, "dot11DataRate11Mb", &Dot11DataRate11Mb, true},
        {8, "dot11DataRate12Mb", &Dot11DataRate12Mb, false},  {9, "dot11DataRate18Mb", &Dot11DataRate18Mb, false},
        {10, "dot11DataRate24Mb", &Dot11DataRate24Mb, false}, {11, "dot11DataRate36Mb", &Dot11DataRate36Mb, false},
        {12, "dot11DataRate48Mb", &Dot11DataRate48Mb, false}, {13, "dot11DataRate54Mb", &Dot11DataRate54Mb, false},
    };
    // Needed because the last perRadio call leaves its two IGMP rows behind.
    rows.clear();
    for (int r = 1; r <= 2; ++r) {
        for (const auto &rate : rates) {
            // The first radio skips the 802.11b rates, so it gets eight rows and the second one
            // twelve, twenty in all.
            if (r == 1 && rate.bRate)
                continue;
            rows.push_back({"3.5.2.1." + QByteArray::number(rate.column) + '.' + QByteArray::number(r),
                            {nullptr, rate.object, I, X, rate.options}});
        }
    }
    t.rates = Rooted(root, rows);
}

// Builds the expected tables for a given root, so one set of rows serves any model of the family.
// Each block fills the shared rows vector, roots it into one table, and the next block clears or
// overwrites it; a block that did neither would carry the earlier rows into its own table.
Trv6830FixtureTables Trv6830Fixture(const char *root)
{
    Trv6830FixtureTables t{};
    const int I = SyntaxInteger, S = SyntaxDisplayString, X = AccessInvalid, RW = AccessReadWrite;
    std::vector<std::pair<QByteArray, FixtureEntry>> rows;
    for (int r = 1; r <= 2; ++r) {
        const char *base = "2.1.3.3.1.1.1.";
        // The joined column is a temporary, but it lives until the end of the statement, and Rel
        // has copied it by then. Storing the constData() pointer in a variable first would leave
        // it dangling.
        rows.push_back({Rel((QByteArray(base) + "2").constData(), r), {nullptr, "dot11Ssid", S, X}});
        rows.push_back({Rel((QByteArray(base) + "3").constData(), r),
                        {nullptr, "dot11SsidBroadcast", I, X, &Trv6830Lists::Wireless::Dot11SsidBroadcast}});
        rows.push_back({Rel((QByteArray(base) + "4").constData(), r), {nullptr, "dot11Channel", S, X}});
        rows.push_back({Rel((QByteArray(base) + "5").constData(), r), {nullptr, "dot11ChannelList", S, X}});
        rows.push_back({Rel((QByteArray(base) + "8").constData(), r), {nullptr, "dot11WdsChannelList", S, X}});
        rows.push_back({Rel((QByteArray(base) + "11").constData(), r), {nullptr, "dot11Frequency", S, X}});
        // Column 29 before column 25, as in the TRV-4610's basic table; the comparison depends on
        // this order.
        rows.push_back({Rel((QByteArray(base) + "29").constData(), r),
                        {nullptr, "dot11ApMode", I, X, &Trv6830Lists::Wireless::Dot11ApMode}});
        rows.push_back({Rel((QByteArray(base) + "25").constData(), r),
                        {nullptr, "dot11AutoChannelScan", I, X, &Trv6830Lists::Wireless::Dot11AutoChannelScan}});
    }
    t.radio = Rooted(root, rows);
    rows.clear();
    // Radio outside, link inside: sixteen rows with the links of one radio side by side. The
    // address has display string syntax in this family and MacAddress syntax in the TRV-4610.
    for (int r = 1; r <= 2; ++r)
        for (int k = 1; k <= kFixtureWdsLinks; ++k)
            rows.push_back({Rel("2.1.3.3.1.2.1.2", r, k), {nullptr, "dot11RemoteApMacAddress", S, X}});
    t.wdsMac = Rooted(root, rows);
    rows.clear();
    // Written out and not looped, because the name changes with the radio, "a" for instance 1 and
    // "g" for instance 2.
    rows.push_back({"2.1.3.3.1.3.1.1.2.1", {nullptr, "dot11SiteSurveyRefresha", I, X,
                                             &Trv6830Lists::Wireless::Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg}});
    rows.push_back({"2.1.3.3.1.3.1.1.2.2", {nullptr, "dot11SiteSurveyRefreshg", I, X,
                                             &Trv6830Lists::Wireless::Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg}});
    t.surveyRefresh = Rooted(root, rows);
    // Read side by side with surveySyntax: position c in both arrays describes column c + 2, so an
    // entry added to one needs its partner in the other and a new kFixtureSurveyEntries.
    const char *const surveyNames[] = {"dot11SiteSurveyIndex", "dot11SiteSurveyBssType", "dot11SiteSurveyChannel",
                                       "dot11SiteSurveyRssi", "dot11SiteSurveyBssid", "dot11SiteSurveyEncryption",
                                       "dot11SiteSurveySsid", "dot11SiteSurveyWirelessMode",
                                       "dot11SiteSurveySupportWds"};
    // Differs from the TRV-4610 at two places: the BSSID is a display string and the encryption an
    // integer here.
    const int surveySyntax[] = {I, S, I, I, S, I, S, I, I};
    for (int r = 1; r <= 2; ++r) {
        // Cleared for each radio, as the survey is one table per radio; without it the second
        // table would begin with the first radio's nine rows.
        rows.clear();
        for (int c = 0; c < kFixtureSurveyEntries; ++c)
            rows.push_back({Rel(("2.1.3.3.1.3.2.1." + QByteArray::number(c + 2)).constData(), r),
                            {nullptr, surveyNames[c], surveySyntax[c], AccessReadOnly,
                             c == 7 ? &Trv6830Lists::Wireless::Dot11SiteSurveyWirelessMode : nullptr}});
        // Turns the instance, 1 or 2, into the zero-based index.
        t.survey[r - 1] = Rooted(root, rows);
    }
    rows.clear();
    for (int r = 1; r <= 2; ++r) {
        const struct { const char *column; const char *name; int syntax; NvOptionList *options; } security[] = {
            {"2", "dot11Authentication", I, &Trv6830Lists::Wireless::Dot11Authentication},
            {"3", "dot11Encryption", I, &Trv6830Lists::Wireless::Dot11Encryption},
            {"4", "dot11KeyIndex", I, &Trv6830Lists::Wireless::Dot11KeyIndex},
            {"5", "dot11PassPhrase", S, nullptr},
            {"6", "dot11CipherType", I, &Trv6830Lists::Wireless::Dot11CipherType},
            {"7", "dot11GroupKeyUpdateInterval", I, nullptr},
            {"8", "dot11KeyEntryMethod", I, &Trv6830Lists::Wireless::Dot11KeyEntryMethod},
            {"9", "dot11RadiusServer", S, nullptr},
            {"10", "dot11RadiusPort", I, nullptr},
            {"11", "dot11RadiusSecret", S, nullptr},
            {"12", "dot11KeyWepType", I, &Trv6830Lists::Wireless::Dot11KeyWepType},
        };
        // The column numbers are kept as text because they go straight into the OID: "12" for
        // radio 2 gives 2.1.3.3.2.1.1.12.2.
        for (const auto &e : security)
            rows.push_back({Rel(("2.1.3.3.2.1.1." + QByteArray(e.column)).constData(), r),
                            {nullptr, e.name, e.syntax, X, e.options}});
    }
    t.security = Rooted(root, rows);
    rows.clear();
    // Four keys of radio 1, then four of radio 2, ending in .1.1 to .1.4 and .2.1 to .2.4.
    for (int r = 1; r <= 2; ++r)
        for (int k = 1; k <= kFixtureKeys; ++k)
            rows.push_back({Rel("2.1.3.3.2.2.1.2", r, k), {nullptr, "dot11WepKey", S, X}});
    t.wepKey = Rooted(root, rows);
    // The assignment replaces the old rows, so no clear is needed. All three objects are at
    // instance 1, one server for the device.
    rows = {{"2.1.3.3.3.1.1.2.1", {nullptr, "dot11AccountingStatus", I, X, &Trv6830Lists::Wireless::Dot11AccountingStatus}},
            {"2.1.3.3.3.1.1.3.1", {nullptr, "dot11AccountingServer", S, X}},
            {"2.1.3.3.3.1.1.4.1", {nullptr, "dot11AccountingServerPort", I, X}}};
    t.accounting = Rooted(root, rows);
    // Both tables have the same shape and differ in column, name and option list. The target is
    // passed as a pointer because the tuples are read through const references, which still allow
    // writing to what the pointer names. The two tuples must have the same types, or the braced
    // list would not form a range.
    for (const auto &[column, name, list, target] :
         {std::tuple{"7", "dot11MssidEncryption", &Trv6830Lists::Wireless::Dot11MssidEncryption, &t.mssidEncryption},
          std::tuple{"6", "dot11MssidAuthentication", &Trv6830Lists::Wireless::Dot11MssidAuthentication,
                     &t.mssidAuthentication}}) {
        rows.clear();
        // Slots 2 to 8 for radio 1, then for radio 2, fourteen rows. The first is 3.3.3.1.7.1.2
        // for encryption and 3.3.3.1.6.1.2 for authentication.
        for (int r = 1; r <= 2; ++r)
            for (int k = kFixtureFirstSlot; k < kFixtureFirstSlot + kFixtureSlots; ++k)
                rows.push_back({Rel(("3.3.3.1." + QByteArray(column)).constData(), r, k), {nullptr, name, I, X, list}});
        *target = Rooted(root, rows);
    }
    rows = {{"2.1.3.3.2.1.1.15.1", {nullptr, "dot11SecRADIUSServer", S, X}},
            {"2.1.3.3.2.1.1.16.1", {nullptr, "dot11SecRADIUSPort", I, X}},
            {"2.1.3.3.2.1.1.17.1", {nullptr, "dot11SecRADIUSSecret", S, X}}};
    t.secondaryRadius = Rooted(root, rows);
    rows = {{"2.1.3.3.3.2.1.3.1", {nullptr, "dot11SecAccountingServer", S, X}},
            {"2.1.3.3.3.2.1.4.1", {nullptr, "dot11SecAccountingServerPort", I, X}}};
    t.secondaryAccounting = Rooted(root, rows);
    // The only ReadWrite entries built in this function itself. Both share one option list, and
    // the RADIUS status comes first.
    rows = {{"2.1.3.3.2.1.1.18.1", {nullptr, "dot11SecRADIUSStatus", I, RW,
                                    &Trv6830Lists::Wireless::Dot11SecActStatusAndDot11SecRADIUSStatus}},
            {"2.1.3.3.3.2.1.2.1", {nullptr, "dot11SecActStatus", I, RW,
                                   &Trv6830Lists::Wireless::Dot11SecActStatusAndDot11SecRADIUSStatus}}};
    t.secondaryStatus = Rooted(root, rows);
    // One country for the device, at instance 1 of column 31. The TRV-4610 has no such object, and
    // its test expects an empty table for this group.
    rows = {{"2.1.3.3.1.1.1.31.1", {nullptr, "dot11country", I, X}}};
    t.country = Rooted(root, rows);
    rows.clear();
    const char *const countryNames[] = {"countryIndex", "countryName", "countrySupportWdsStatus", "countryID"};
    const int countrySyntax[] = {I, S, I, I};
    // Column c + 2 again, so 5.7.1.1.2 to 5.7.1.1.5. These OIDs stop at the column, with no
    // instance after it, and are read-only.
    for (int c = 0; c < kFixtureCountryEntries; ++c)
        rows.push_back({"5.7.1.1." + QByteArray::number(c + 2),
                        {nullptr, countryNames[c], countrySyntax[c], AccessReadOnly}});
    t.countryList = Rooted(root, rows);
    rows.clear();
    for (int r = 1; r <= 2; ++r)
        rows.push_back({Rel("2.1.3.3.1.4.1.1", r), {nullptr, "dot11APRRootAPMACAddress", S, X}});
    t.rootApMac = Rooted(root, rows);
    rows.clear();
    for (int r = 1; r <= 2; ++r)
        rows.push_back({Rel("2.1.3.3.1.1.1.30", r),
                        {nullptr, "dot11Multioverwdsconsistent", I, X, &Trv6830Lists::Wireless::Dot11Multioverwdsconsistent}});
    t.wdsConsistency = Rooted(root, rows);
    // Fills the remaining tables of t. Returning without this call would leave them empty and fail
    // the size check for those groups.
    AddTrv6830Performance(t, root);
    return t;
}

// Copies a table up to the entry with a null oid, which is not copied itself. It turns the kit's
// arrays and the TRV-4610's into the same rows that the TRV-6830 builder yields, so one comparison
// serves both families. A table without its terminator would be read past its end.
FixtureTable FixtureOf(const SnmpVarEntry *table)
{
    FixtureTable rows;
    for (const SnmpVarEntry *e = table; e->oid; ++e)
        rows.push_back({e->oid, e->name, e->syntax, e->access, e->options});
    return rows;
}

// Every entry of the kit's table is the fixture's, in the same order, and
// the table ends where the fixture does.
void ExpectSameTable(const SnmpVarEntry *kit, const FixtureTable &expected, const char *what)
{
    // Names the table in a failure message, since the same checks run for some twenty tables.
    SCOPED_TRACE(what);
    // FixtureOf reads through the pointer at once, so a null table has to stop the check here. An
    // ASSERT leaves this function only; the caller goes on with the next table.
    ASSERT_NE(kit, nullptr);
    const FixtureTable built = FixtureOf(kit);
    // Must be an ASSERT, because the loop below indexes both tables by the expected size. It is
    // also what catches additional rows at the end of the kit's table.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].oid);
        EXPECT_EQ(built[i].oid, expected[i].oid);
        EXPECT_EQ(built[i].name, expected[i].name);
        EXPECT_EQ(built[i].syntax, expected[i].syntax);
        EXPECT_EQ(built[i].access, expected[i].access);
        // Compares addresses, not contents: the kit must point to the family's own list, and a
        // copy with equal options would fail.
        EXPECT_EQ(built[i].options, expected[i].options);
    }
}

using Group = RadioTables::Group;

// Compares the groups of the TRV-4610's record with the fixture arrays above. The survey appears
// twice, once per radio index, because its fixture is two tables; the other groups are asked for
// with kAllRadios.
TEST(RadioTables, Trv4610TablesAreTheFamilysWirelessTables)
{
    using namespace Trv4610Fixture;
    const RadioTables tables(Trv4610Radio::Record());
    const std::tuple<Group, int, const SnmpVarEntry *, const char *> expected[] = {
        {Group::Basic, RadioTables::kAllRadios, kBasic, "basic"},
        {Group::WdsPartners, RadioTables::kAllRadios, kWdsRemoteMac, "WDS partners"},
        {Group::SiteSurveyRefresh, RadioTables::kAllRadios, kSiteSurveyRefresh, "survey refresh"},
        {Group::SiteSurvey, 0, kSiteSurveyA, "survey a"},
        {Group::SiteSurvey, 1, kSiteSurveyG, "survey g"},
        {Group::Security, RadioTables::kAllRadios, kSecurity, "security"},
        {Group::WepKeys, RadioTables::kAllRadios, kWepKeys, "WEP keys"},
        {Group::Accounting, RadioTables::kAllRadios, kAccounting, "accounting"},
        {Group::MssidEncryption, RadioTables::kAllRadios, kMssidEncryption, "Multi-SSID encryption"},
        {Group::MssidAuthentication, RadioTables::kAllRadios, kMssidAuthentication, "Multi-SSID authentication"},
        {Group::SecondaryRadius, RadioTables::kAllRadios, kSecRadius, "secondary RADIUS"},
        {Group::SecondaryAccounting, RadioTables::kAllRadios, kSecAccounting, "secondary accounting"},
        {Group::RootApMac, RadioTables::kAllRadios, kRootApMac, "root AP"},
        {Group::OverWdsConsistent, RadioTables::kAllRadios, kOverWdsConsistent, "over WDS"},
        {Group::SecondaryServerStatus, RadioTables::kAllRadios, kSecServerStatus, "secondary status"},
        {Group::Performance, RadioTables::kAllRadios, kPerformance, "performance"},
        {Group::SuperMode, RadioTables::kAllRadios, kSuperMode, "super mode"},
        {Group::DataRateControl, RadioTables::kAllRadios, kRateControl, "data rate control"},
        {Group::DataRateDefault, RadioTables::kAllRadios, kSetDefault, "data rate default"},
        {Group::DataRates, RadioTables::kAllRadios, kDataRates, "data rates"},
        {Group::IgmpSnooping, RadioTables::kAllRadios, kIgmp, "IGMP snooping"},
    };
    // The fixture array becomes rows through FixtureOf, the same reader used on the kit's table.
    for (const auto &[group, radio, table, what] : expected)
        ExpectSameTable(tables.Table(group, radio), FixtureOf(table), what);
    // The family has no country object.
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::Country)), 0);
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::CountryList)), 0);
}

// The family's tables under its own root and under a second model's.
TEST(RadioTables, Trv6830TablesAreTheFamilysWirelessTables)
{
    // The second root shows that the kit takes the root from the record: a root fixed in the kit
    // would pass for the first and fail for the second. Neither string ends in a dot, as Rooted
    // expects.
    for (const char *root : {"1.3.6.1.4.1.38517.10.37.32", "1.3.6.1.4.1.38517.10.37.99"}) {
        SCOPED_TRACE(root);
        const RadioTables tables(Trv6830Radio::Record(root));
        // Has to outlive the array below, which holds pointers into it.
        const Trv6830FixtureTables f = Trv6830Fixture(root);
        const std::tuple<Group, int, const FixtureTable *, const char *> expected[] = {
            {Group::Basic, RadioTables::kAllRadios, &f.radio, "basic"},
            {Group::WdsPartners, RadioTables::kAllRadios, &f.wdsMac, "WDS partners"},
            {Group::SiteSurveyRefresh, RadioTables::kAllRadios, &f.surveyRefresh, "survey refresh"},
            {Group::SiteSurvey, 0, &f.survey[0], "survey a"},
            {Group::SiteSurvey, 1, &f.survey[1], "survey g"},
            {Group::Security, RadioTables::kAllRadios, &f.security, "security"},
            {Group::WepKeys, RadioTables::kAllRadios, &f.wepKey, "WEP keys"},
            {Group::Accounting, RadioTables::kAllRadios, &f.accounting, "accounting"},
            {Group::MssidEncryption, RadioTables::kAllRadios, &f.mssidEncryption, "Multi-SSID encryption"},
            {Group::MssidAuthentication, RadioTables::kAllRadios, &f.mssidAuthentication, "Multi-SSID authentication"},
            {Group::SecondaryRadius, RadioTables::kAllRadios, &f.secondaryRadius, "secondary RADIUS"},
            {Group::SecondaryAccounting, RadioTables::kAllRadios, &f.secondaryAccounting, "secondary accounting"},
            {Group::SecondaryServerStatus, RadioTables::kAllRadios, &f.secondaryStatus, "secondary status"},
            {Group::Country, RadioTables::kAllRadios, &f.country, "country"},
            {Group::CountryList, RadioTables::kAllRadios, &f.countryList, "country list"},
            {Group::RootApMac, RadioTables::kAllRadios, &f.rootApMac, "root AP"},
            {Group::OverWdsConsistent, RadioTables::kAllRadios, &f.wdsConsistency, "over WDS"},
            {Group::Performance, RadioTables::kAllRadios, &f.performance, "performance"},
            {Group::SuperMode, RadioTables::kAllRadios, &f.superMode, "super mode"},
            {Group::DataRateControl, RadioTables::kAllRadios, &f.rateControl, "data rate control"},
            {Group::DataRateDefault, RadioTables::kAllRadios, &f.rateDefault, "data rate default"},
            {Group::DataRates, RadioTables::kAllRadios, &f.rates, "data rates"},
            {Group::IgmpSnooping, RadioTables::kAllRadios, &f.igmp, "IGMP snooping"},
        };
        for (const auto &[group, radio, table, what] : expected)
            ExpectSameTable(tables.Table(group, radio), *table, what);
    }
}

// A table of one radio is that radio's part of the table of every radio; a
// device-wide table is the same for each radio.
TEST(RadioTables, EachRadiosTableIsItsPartOfTheTableOfEveryRadio)
{
    const RadioTables tables(Trv4610Radio::Record());
    // Walks the enumeration by number up to kGroups, so a group added before that value is covered
    // without a change here.
    for (int g = 0; g < int(Group::kGroups); ++g) {
        const auto group = Group(g);
        SCOPED_TRACE(g);
        // Left out because the survey is a separate table per radio, with no joint table to cut in
        // two.
        if (group == Group::SiteSurvey)
            continue;
        const FixtureTable all = FixtureOf(tables.Table(group));
        const int perRadio = tables.EntriesPerRadio(group);
        // As many entries for the device as for one radio means the group does not depend on the
        // radio, so both indexes must return the very same table address. A group the family lacks
        // also takes this way, with 0 entries on both sides.
        if (int(all.size()) == perRadio) {
            EXPECT_EQ(tables.Table(group, 0), tables.Table(group, 1));
            continue;
        }
        // With two radios the joint table must be exactly twice one radio's share. The ASSERT
        // keeps the index below within range and, being in the test body, ends the whole test when
        // it fails.
        ASSERT_EQ(int(all.size()), 2 * perRadio);
        for (int radio = 0; radio < 2; ++radio) {
            const FixtureTable own = FixtureOf(tables.Table(group, radio));
            ASSERT_EQ(int(own.size()), perRadio);
            // For the basic group with eight entries per radio, entry 0 of radio 1 is compared
            // with row 8 of the joint table, the OID ending in 2.1.3.3.1.1.1.2.2.
            for (int e = 0; e < perRadio; ++e)
                EXPECT_EQ(own[size_t(e)].oid, all[size_t(radio * perRadio + e)].oid);
        }
    }
}

// Another model from the kit: one radio under another root, without the
// secondary servers. Every object lies under its root at the first radio's
// instance, one radio's entries per table; there is no second radio's
// table; its tables keep their addresses however often they are asked for.
TEST(RadioTables, ARecordOfOneRadioUnderAnotherRoot)
{
    // A local copy of the family's record, so the changes below do not reach the other tests.
    RadioModel model = Trv4610Radio::Record();
    model.mibRoot = "1.3.6.1.4.1.38517.10.40.7";
    model.radios = 1;
    model.hasSecondaryServers = false;
    const RadioTables tables(model);
    // Ends in a dot so that the prefix check matches whole parts of the OID: without it, a root
    // ending in 40.70 would pass as well.
    const std::string root = "1.3.6.1.4.1.38517.10.40.7.";
    for (int g = 0; g < int(Group::kGroups); ++g) {
        const auto group = Group(g);
        SCOPED_TRACE(g);
        // With one radio, index 1 is out of range and gives null, also for the device-wide groups.
        // Callers have to test the pointer before reading a table for a radio the model may not
        // have.
        EXPECT_EQ(tables.Table(group, 1), nullptr);
        // Two calls must return the same address, which lets a caller keep the pointer while the
        // tables exist instead of getting a new table on each call.
        EXPECT_EQ(tables.Table(group), tables.Table(group));
        EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(group)), tables.EntriesPerRadio(group));
        // rfind with position 0 looks for the root at the very start of the OID and nowhere else,
        // so a result of 0 means the OID begins with it.
        for (const FixtureRow &row : FixtureOf(tables.Table(group)))
            EXPECT_EQ(row.oid.rfind(root, 0), 0u) << row.oid;
    }
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::Basic)), int(RadioTables::kBasicPerRadio));
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::Security)), int(RadioTables::kSecurityPerRadio));
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::WdsPartners)), 8);
    EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(Group::SiteSurvey, 0)), int(RadioTables::kSurveyColumns));
    // The secondary groups are empty because of the switched-off flag, the country groups because
    // the TRV-4610's record has no such objects. Empty here means a table of no entries, not an
    // error.
    for (Group absent : {Group::SecondaryRadius, Group::SecondaryAccounting, Group::SecondaryServerStatus,
                         Group::Country, Group::CountryList})
        EXPECT_EQ(CSnmpVarList::CountEntries(tables.Table(absent)), 0);
    // The whole OID once in full: the new root, the SSID column 2, and instance 1 for radio index
    // 0.
    EXPECT_EQ(QString::fromUtf8(tables.Table(Group::Basic)[RadioTables::BasicSsid].oid),
              QStringLiteral("1.3.6.1.4.1.38517.10.40.7.2.1.3.3.1.1.1.2.1"));
}

// Where the Performance page finds its shared objects and rates: each
// family's layout, and a one-radio model whose one radio is an 802.11b/g
// radio (all twelve rates, the 802.11g modes).
TEST(RadioTables, PerformanceEntriesWhereTheFamiliesKeepThem)
{
    const RadioTables trv4610(Trv4610Radio::Record());
    const RadioTables trv6830(Trv6830Radio::Record("1.3.6.1.4.1.38517.10.37.32"));
    for (const RadioTables *tables : {&trv4610, &trv6830}) {
        // Two radios of thirteen rows each put the antenna at 26; the 802.11g rate list is the
        // third row after it.
        EXPECT_EQ(tables->PerformanceIndex(RadioTables::PerfAntenna), 26);
        EXPECT_EQ(tables->PerformanceIndex(RadioTables::PerfGRateList), 29);
        // DataRateIndex takes a radio and a position among the twelve rates, and gives the row in
        // the joint table, or -1 when that radio lacks the rate. A caller must check for -1 before
        // using it as an index.
        EXPECT_EQ(tables->DataRateIndex(0, 0), -1);  // 1 Mb: not the 802.11a radio's
        EXPECT_EQ(tables->DataRateIndex(0, 3), 0);   // 6 Mb
        // Position 11 among twelve rates, less the four 802.11b ones that the first radio lacks:
        // row 7.
        EXPECT_EQ(tables->DataRateIndex(0, 11), 7);  // 54 Mb
        // The second radio's rows start after the first one's eight, so 1 Mb is 8 and 54 Mb is 8 +
        // 11 = 19.
        EXPECT_EQ(tables->DataRateIndex(1, 0), 8);
        EXPECT_EQ(tables->DataRateIndex(1, 11), 19);
        // There is no third radio, and the index says so with -1.
        EXPECT_EQ(tables->DataRateIndex(2, 0), -1);
    }
    // Preamble takes one row per radio, so the second radio's is one further on. The channel lists
    // take four, so theirs is four further on: 32 and 36.
    EXPECT_EQ(trv6830.PerformanceIndex(RadioTables::PerfPreamble, 0), 30);
    EXPECT_EQ(trv6830.PerformanceIndex(RadioTables::PerfPreamble, 1), 31);
    EXPECT_EQ(trv6830.PerformanceIndex(RadioTables::PerfTurboChannelLists, 0), 32);
    EXPECT_EQ(trv6830.PerformanceIndex(RadioTables::PerfTurboChannelLists, 1), 36);
    // 26 rows of the radios, 4 shared, 2 of preamble and 8 channel lists.
    EXPECT_EQ(CSnmpVarList::CountEntries(trv6830.Table(Group::Performance)), 40);

    RadioModel model = Trv6830Radio::Record("1.3.6.1.4.1.38517.10.40.7");
    // With one radio the kit treats it as the 802.11b/g one, although its instance is 1. The
    // choice of rates and modes therefore depends on the number of radios and not on the instance
    // alone.
    model.radios = 1;
    const RadioTables one(model);
    const SnmpVarEntry *performance = one.Table(Group::Performance);
    EXPECT_EQ(performance[RadioTables::PerfWifiMode].options, &Trv6830Lists::Performance::Dot11WifiModeG);
    // 13 rows of the one radio and 4 shared ones come first, so preamble is at 17, the channel
    // lists start at 18, and the table ends after 22 rows.
    EXPECT_EQ(one.PerformanceIndex(RadioTables::PerfPreamble), 17);
    EXPECT_EQ(one.PerformanceIndex(RadioTables::PerfTurboChannelLists), 18);
    EXPECT_EQ(CSnmpVarList::CountEntries(performance), 22);
    EXPECT_EQ(CSnmpVarList::CountEntries(one.Table(Group::DataRates)), kRadioDataRates);
    EXPECT_EQ(one.DataRateIndex(0, 0), 0);
    // Column 2 at instance 1, the 1 Mb rate: an object that the first radio of a two-radio model
    // does not have.
    EXPECT_EQ(QString::fromUtf8(one.Table(Group::DataRates)[0].oid),
              QStringLiteral("1.3.6.1.4.1.38517.10.40.7.3.5.2.1.2.1"));
}

} // namespace
