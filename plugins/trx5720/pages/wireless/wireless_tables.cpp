/*
 * Describes the radio to the pages in two forms: SNMP tables, and a model record that adapts the
 * shared radio pages to this device. A table row gives an object's OID, name, syntax and access,
 * and a list of labels where the value is a choice; an empty row closes each table and has to stay
 * last. Record sets the general and security choices, then passes the same object to two helpers
 * that fill in the performance and Multi-SSID parts. Some device objects appear in both forms, by
 * full OID in the tables and relative to the record's root in the model, so a changed OID may need
 * changing twice.
 */
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include "plugins/shell/input_edits.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/value_maps.h"

// A macro rather than a constant, because the rows rely on the compiler joining adjacent string
// literals. It ends in a dot, so the suffixes must begin with a number.
#define TRX_RADIO "1.3.6.1.4.1.38517.10.37.36."

namespace TrxRadioMib {

using namespace TrxMaps;

namespace {
constexpr int kRadioTableS = SyntaxDisplayString;
constexpr int kRadioTableI = SyntaxInteger;
// Rows with this access can be neither read nor written as they stand. The page marks the entries
// a request needs before it runs, so a row left unmarked takes no part in it.
constexpr int kRadioTableX = AccessInvalid;
} // namespace

// The band is readable and writable from the start, while the access protection row starts without
// access and depends on being marked.
const SnmpVarEntry kBand[] = {
    {TRX_RADIO "2.1.3.3.1.1.1.24.1", "dot11Band", kRadioTableI, AccessReadWrite, &dot11BandOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.21.1", "NetworkAccessProtection", kRadioTableI, kRadioTableX,
     &networkAccessProtectionOptions},
    {},
};

// The page marks entries by their position in a table, not by OID or name. The rows do not follow
// the device's column order (18, 16 and 6 come last), so sorting or inserting rows would shift the
// positions that callers use.
const SnmpVarEntry kBasic[] = {
    {TRX_RADIO "2.1.3.3.1.1.1.1.1", "dot11Ssid", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.1.1.1.2.1", "dot11SsidBroadcast", kRadioTableI, kRadioTableX, &dot11SsidBroadcastOptions},
    {TRX_RADIO "2.1.3.3.1.1.1.3.1", "dot11Channel", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.1.1.1.4.1", "dot11Band2dot4GHzChannelList", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.1.1.1.5.1", "dot11Band5GHzChannelList", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.1.1.1.7.1", "dot11Frequency", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.1.1.1.18.1", "dot11ApMode", kRadioTableI, kRadioTableX, &dot11ApModeOptions},
    {TRX_RADIO "2.1.3.3.1.1.1.16.1", "dot11AutoChannelScan", kRadioTableI, kRadioTableX, &dot11AutoChannelScanOptions},
    {TRX_RADIO "2.1.3.3.1.1.1.6.1", "dot11Band5GHzWdsChannelList", kRadioTableS, kRadioTableX},
    {},
};

// The standards take their labels from Info::dot11WifiMode, not from either of the two lists by
// band that the performance model uses. The channel width is the only row here with access of its
// own.
const SnmpVarEntry kWirelessMode[] = {
    // The radio's standards, read only here (the performance page sets them).
    {TRX_RADIO "2.1.3.3.1.1.1.9.1", "dot11WifiMode", kRadioTableI, kRadioTableX, &Info::dot11WifiMode},
    {TRX_RADIO "2.1.3.3.1.1.1.19.1", "dot11ChannelWidth", kRadioTableI, AccessReadWrite, &dot11ChannelWidthOptions},
    {},
};

// The hash turns the argument into text that joins the literal before it: partner 3 ends in
// "2.1.3.3.1.2.1.2.1.3". The argument must be a plain number, since a constant's name would itself
// become part of the OID.
#define TRX_RADIO_PARTNER(n) {TRX_RADIO "2.1.3.3.1.2.1.2.1." #n, "dot11RemoteApMacAddress", SyntaxMacAddress, kRadioTableX}
const SnmpVarEntry kRemoteMac[] = {
    TRX_RADIO_PARTNER(1), TRX_RADIO_PARTNER(2), TRX_RADIO_PARTNER(3), TRX_RADIO_PARTNER(4),
    TRX_RADIO_PARTNER(5), TRX_RADIO_PARTNER(6), TRX_RADIO_PARTNER(7), TRX_RADIO_PARTNER(8),
    {},
};
#undef TRX_RADIO_PARTNER

// Every row names the same object, because a partner is added by writing its address there rather
// than to a row of its own. Eight copies make room for eight addresses in one table; only the
// position tells them apart, so looking a row up by OID or name would always find the first.
#define TRX_RADIO_ADD {TRX_RADIO "2.1.3.3.1.2.2.1.1.1", "dot11RemoteApMacAddressAdd", SyntaxMacAddress, AccessReadWrite}
const SnmpVarEntry kRemoteMacAdd[] = {
    TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD, TRX_RADIO_ADD,
    {},
};
#undef TRX_RADIO_ADD

// One write empties the whole partner list, so it has to go out before the additions; sent after
// them, it would remove the partners just added.
const SnmpVarEntry kRemoteMacDelete[] = {
    {TRX_RADIO "2.1.3.3.1.2.2.1.3.1", "dot11RemoteApMacAddressDeleteAll", kRadioTableI, AccessReadWrite},
    {},
};

// Builds one cell of the Multi-SSID table as column, then slot: column 6 and slot 2 give
// "3.3.3.1.6.2". The options argument is the bare name of a list, as the macro takes its address
// itself.
#define TRX_RADIO_MSSID(column, slot, name, options) \
    {TRX_RADIO "3.3.3.1." #column "." #slot, name, kRadioTableI, kRadioTableX, &options}
// The slot passes through two macros. It is replaced by its number here before the inner macro
// turns it into text, so the OID gets "2" and not the word "slot".
#define TRX_RADIO_MSSID_ENCRYPTION(slot) TRX_RADIO_MSSID(6, slot, "dot11MssidEncryption", dot11MssidEncryptionOptions)
// Slots 2 to 8 make seven rows, so the row at position i belongs to slot i + 2: position 0 is slot
// 2 and position 6 is slot 8. The authentication table keeps the same order, which lets one index
// serve both.
const SnmpVarEntry kMssidEncryption[] = {
    TRX_RADIO_MSSID_ENCRYPTION(2), TRX_RADIO_MSSID_ENCRYPTION(3), TRX_RADIO_MSSID_ENCRYPTION(4),
    TRX_RADIO_MSSID_ENCRYPTION(5), TRX_RADIO_MSSID_ENCRYPTION(6), TRX_RADIO_MSSID_ENCRYPTION(7),
    TRX_RADIO_MSSID_ENCRYPTION(8), {},
};
#undef TRX_RADIO_MSSID_ENCRYPTION
#define TRX_RADIO_MSSID_AUTHENTICATION(slot) \
    TRX_RADIO_MSSID(5, slot, "dot11MssidAuthentication", dot11MssidAuthenticationOptions)
const SnmpVarEntry kMssidAuthentication[] = {
    TRX_RADIO_MSSID_AUTHENTICATION(2), TRX_RADIO_MSSID_AUTHENTICATION(3), TRX_RADIO_MSSID_AUTHENTICATION(4),
    TRX_RADIO_MSSID_AUTHENTICATION(5), TRX_RADIO_MSSID_AUTHENTICATION(6), TRX_RADIO_MSSID_AUTHENTICATION(7),
    TRX_RADIO_MSSID_AUTHENTICATION(8), {},
};
#undef TRX_RADIO_MSSID_AUTHENTICATION
#undef TRX_RADIO_MSSID

// These OIDs stop at the column and carry no row number, unlike the tables of single objects,
// because the list is read by walking its rows. The index column is not accessible, so it cannot
// be fetched as a value.
const SnmpVarEntry kRemoteMacList[] = {
    {TRX_RADIO "2.1.3.3.1.2.1.1.1", "dot11RemoteApMacAddressIndex", kRadioTableI, AccessNotAccessible},
    {TRX_RADIO "2.1.3.3.1.2.1.1.2", "dot11RemoteApMacAddressList", SyntaxMacAddress, AccessReadOnly},
    {},
};

// This object is set first and the matching survey walked afterwards. Walking without it would
// give whatever the device's table held before.
const SnmpVarEntry kSurveyRefresh[] = {
    {TRX_RADIO "2.1.3.3.1.3.1.1.1.1", "dot11SiteSurveyRefresha", kRadioTableI, AccessReadWrite,
     &dot11SiteSurveyRefreshOptions},
    {},
};

// The WDS survey has a refresh object of its own but shares the option list of the other one, so a
// change to that list affects both.
const SnmpVarEntry kWdsSurveyRefresh[] = {
    {TRX_RADIO "2.1.3.3.1.4.1.1.1.1", "dot11WdsSiteSurveyRefresh", kRadioTableI, AccessReadWrite,
     &dot11SiteSurveyRefreshOptions},
    {},
};

// Both surveys have six columns with channel, BSSID, encryption and SSID at the same positions.
// Only position 2 differs: signal strength here, mode in the WDS survey. The device's column
// numbers differ as well, the BSSID being column 5 here and 4 there, so a row copied between the
// tables needs a new OID.
const SnmpVarEntry kSurvey[] = {
    {TRX_RADIO "2.1.3.3.1.3.2.1.1", "dot11SiteSurveyIndex", kRadioTableI, AccessNotAccessible},
    {TRX_RADIO "2.1.3.3.1.3.2.1.3", "dot11SiteSurveyChannel", kRadioTableI, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.3.2.1.4", "dot11SiteSurveyRssi", kRadioTableI, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.3.2.1.5", "dot11SiteSurveyBssid", SyntaxMacAddress, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.3.2.1.6", "dot11SiteSurveyEncryption", kRadioTableS, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.3.2.1.7", "dot11SiteSurveySsid", kRadioTableS, AccessReadOnly},
    {},
};

const SnmpVarEntry kWdsSurvey[] = {
    {TRX_RADIO "2.1.3.3.1.4.2.1.1", "dot11WdsSiteSurveyIndex", kRadioTableI, AccessNotAccessible},
    {TRX_RADIO "2.1.3.3.1.4.2.1.2", "dot11WdsSiteSurveyChannel", kRadioTableI, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.4.2.1.3", "dot11WdsSiteSurveyMode", kRadioTableI, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.4.2.1.4", "dot11WdsSiteSurveyBssid", SyntaxMacAddress, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.4.2.1.5", "dot11WdsSiteSurveyEncryption", kRadioTableS, AccessReadOnly},
    {TRX_RADIO "2.1.3.3.1.4.2.1.6", "dot11WdsSiteSurveySsid", kRadioTableS, AccessReadOnly},
    {},
};

// The RADIUS server travels as text, as the device's configuration file
// holds it.
const SnmpVarEntry kSecurity[] = {
    {TRX_RADIO "2.1.3.3.2.1.1.1.1", "dot11Authentication", kRadioTableI, kRadioTableX, &dot11AuthenticationOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.2.1", "dot11Encryption", kRadioTableI, kRadioTableX, &dot11EncryptionOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.3.1", "dot11KeyIndex", kRadioTableI, kRadioTableX, &dot11KeyIndexOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.4.1", "dot11PassPhrase", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.5.1", "dot11CipherType", kRadioTableI, kRadioTableX, &dot11CipherTypeOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.6.1", "dot11GroupKeyUpdateInterval", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.2.1.2.1", "dot11KeyEntryMethod", kRadioTableI, kRadioTableX, &dot11KeyEntryMethodOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.7.1", "dot11RadiusServer", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.8.1", "dot11RadiusPort", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.9.1", "dot11RadiusSecret", kRadioTableS, kRadioTableX},
    {},
};

// The four keys are rows 1 to 4 of one column and share one name, so the position identifies the
// key: position 0 is key 1. The entry methods below use the same order, and a key and its method
// must be picked with the same index.
const SnmpVarEntry kWepKeys[] = {
    {TRX_RADIO "2.1.3.3.2.2.1.3.1", "dot11WepKey", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.2.1.3.2", "dot11WepKey", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.2.1.3.3", "dot11WepKey", kRadioTableS, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.2.1.3.4", "dot11WepKey", kRadioTableS, kRadioTableX},
    {},
};

// The first row is the same object as dot11KeyEntryMethod in kSecurity. Marking both for one write
// would send that object from two places, where the later value wins.
const SnmpVarEntry kKeyMethods[] = {
    {TRX_RADIO "2.1.3.3.2.2.1.2.1", "dot11KeyEntryMethod", kRadioTableI, kRadioTableX, &dot11KeyEntryMethodOptions},
    {TRX_RADIO "2.1.3.3.2.2.1.2.2", "dot11KeyEntryMethod", kRadioTableI, kRadioTableX, &dot11KeyEntryMethodOptions},
    {TRX_RADIO "2.1.3.3.2.2.1.2.3", "dot11KeyEntryMethod", kRadioTableI, kRadioTableX, &dot11KeyEntryMethodOptions},
    {TRX_RADIO "2.1.3.3.2.2.1.2.4", "dot11KeyEntryMethod", kRadioTableI, kRadioTableX, &dot11KeyEntryMethodOptions},
    {},
};

// The server has IP address syntax here, while the primary RADIUS server in kSecurity is text. The
// two fields therefore cannot share a row layout, even though both hold a server.
const SnmpVarEntry kAccounting[] = {
    {TRX_RADIO "2.1.3.3.2.1.1.13.1", "dot11AccountingStatus", kRadioTableI, kRadioTableX, &dot11AccountingStatusOptions},
    {TRX_RADIO "2.1.3.3.2.1.1.14.1", "dot11AccountingServer", SyntaxIpAddress, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.15.1", "dot11AccountingServerPort", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.16.1", "dot11AccountingServerPassphrase", kRadioTableS, kRadioTableX},
    {},
};

// The backup server sits in columns 10 to 12 of the same device table as the primary one, but has
// IP address syntax where the primary has text.
const SnmpVarEntry kBackupRadius[] = {
    {TRX_RADIO "2.1.3.3.2.1.1.10.1", "dot11SecRADIUSServer", SyntaxIpAddress, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.11.1", "dot11SecRADIUSPort", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.12.1", "dot11SecRADIUSSecret", kRadioTableS, kRadioTableX},
    {},
};

// The last row has the same name as the primary server's passphrase in kAccounting. Only the OID
// separates them, column 20 here against 16 there, so the name cannot serve as a key across the
// two tables.
const SnmpVarEntry kBackupAccounting[] = {
    {TRX_RADIO "2.1.3.3.2.1.1.18.1", "dot11SecAccountingServer", SyntaxIpAddress, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.19.1", "dot11SecAccountingServerPort", kRadioTableI, kRadioTableX},
    {TRX_RADIO "2.1.3.3.2.1.1.20.1", "dot11AccountingServerPassphrase", kRadioTableS, kRadioTableX},
    {},
};

// The performance table's object (P.3.2.1.1.1.1); P.3.2.1.1.2.1 is the
// user limit, which a write of the load balance must never touch.
const SnmpVarEntry kLoadBalance[] = {
    {TRX_RADIO "3.2.1.1.1.1", "dot11LoadBalance", kRadioTableI, AccessReadWrite},
    {},
};

} // namespace TrxRadioMib

namespace TrxRadio {

namespace {

// The SSID field takes any length: an over-long SSID (pasted, or from the
// device) stays for the apply's check to name.
QLineEdit *TrxRadioEdit(const QString &name, QWidget *parent)
{
    // Only the field named "ssid" gets a widget from here, owned by the parent it is created with.
    // Any other name returns null, meaning this model has no special edit for it.
    return name == QLatin1String("ssid") ? new CAsciiEdit(parent) : nullptr;
}

// These OIDs leave out the root, unlike the table rows above, because the model holds it in
// mibRoot. Column 24 becomes "2.1.3.3.1.1.1.24.1", the suffix of dot11Band in kBand.
#define TRX_PERF_COLUMN(column) "2.1.3.3.1.1.1." #column ".1"
// Column 1 gives "3.2.1.1.1.1", the load balance object, and column 2 gives "3.2.1.1.2.1", the
// user limit. The argument is the second number from the end, not the last.
#define TRX_PERF_LB_COLUMN(column) "3.2.1.1." #column ".1"

// The Performance page's objects: one table of the radio (its columns are
// not the kit's), the load-balance objects beside it. The device keeps one
// wireless-mode object whose labels follow the band.
const RadioPerformanceModel::Column kTrxPerformanceColumns[] = {
    {"dot11Frequency", nullptr},
    {"dot11Channel", nullptr},
    {"dot11ChannelList", nullptr},
    {"dot11WdsChannelList", nullptr},
    {"dot11DataRate", TRX_PERF_COLUMN(8)},
    {"dot11WifiMode", TRX_PERF_COLUMN(9)},
    {"dot11BeaconInterval", TRX_PERF_COLUMN(10)},
    {"dot11Dtim", TRX_PERF_COLUMN(11)},
    // This model neither shows nor sends the fragment and RTS lengths.
    {"dot11FragmentLength", nullptr},
    {"dot11RtsLength", nullptr},
    {"dot11TransmitPower", TRX_PERF_COLUMN(14)},
    {"dot11RadioWave", TRX_PERF_COLUMN(15)},
    {"dot11Wmm", TRX_PERF_COLUMN(17)},
    {"dot11Antenna", nullptr},
    {"dot11aModeDataRateList", nullptr},
    {"dot11bModeDataRateList", nullptr},
    {"dot11gModeDataRateList", TRX_PERF_COLUMN(20)},
    {"dot11IgmpSnooping", TRX_PERF_COLUMN(23)},
    {},
};

// Changes the record in place and touches only the performance part and five option lists that
// Record itself does not set, so nothing assigned earlier is lost.
void TakeTrxPerformanceObjects(RadioModel &model)
{
    using namespace TrxMaps;
    // The model stores the addresses of the option lists, so they have to outlive every record
    // made from them.
    RadioOptionLists &l = model.lists;
    // The kit's mode row is the 2.4 GHz one.
    l.wifiModeG = &dot11WifiModeAOptions;
    l.transmitPower = &dot11TransmitPower2Options;
    l.radioWave = &dot11RadioWaveOptions;
    l.wmm = &dot11Wmm2Options;
    l.igmpSnooping = &dot11IgmpsnoopingOptions;
    RadioPerformanceModel &p = model.performance;
    p.columns = kTrxPerformanceColumns;
    // The same object as dot11Band in kBand, so the performance page and the wireless page see one
    // band setting.
    p.band = {TRX_PERF_COLUMN(24)};
    // Column 9 again, already listed as dot11WifiMode in the column table. Both rows stand for one
    // device value under different labels, so only the row of the current band can give its
    // meaning.
    p.otherBandMode = {TRX_PERF_COLUMN(9), &dot11WifiModeGOptions};
    p.shortGi = {TRX_PERF_COLUMN(22), &dot11ShortGIOptions};
    p.ackTimeout = {TRX_PERF_COLUMN(21)};
    // The same object as kLoadBalance, which the wireless page switches off outside Access Point
    // mode. An apply there can therefore change what this page shows at its next read.
    p.connectionLimit = {TRX_PERF_LB_COLUMN(1), &dot11LoadBalanceOptions};
    p.userLimit = {TRX_PERF_LB_COLUMN(2)};
    p.linkIntegrity = {TRX_PERF_LB_COLUMN(3), &dot11LinkIntegrateOptions};
    p.utilization = {TRX_PERF_LB_COLUMN(4), &dot11NetworkUtilizationOptions};
    // The beacon interval is given both ends of its range, 25 and 500, while DTIM is given only
    // its upper end, 15.
    p.beaconLow = 25;
    p.beaconHigh = 500;
    p.dtimHigh = 15;
    p.igmpOnlyServingStations = true;
    p.nModeRate = "Best(Up to 300)";
    // The functions are stored here, not called. They work as a pair: one fills the rate selector
    // and the other turns a rate into the device's form, so a new style of label in the first
    // needs support in the second.
    p.fillRates = TrxHelpers::FillRateCombo;
    p.rateForDevice = TrxHelpers::RateWithoutMb;
}

#undef TRX_PERF_COLUMN
#undef TRX_PERF_LB_COLUMN

// The Multi-SSID table's own layout: no interface column, per-SSID servers
// and group key, no Ethernet port, VLAN tag mode or priority; one radio,
// its band read from the device.
void TakeTrxMultiSsidObjects(RadioModel &model)
{
    using namespace TrxMaps;
    // Everything below goes into the record's Multi-SSID part, whose option lists are separate
    // from those in model.lists. Setting a list in one place does not set it in the other.
    MultiSsidModel &m = model.multiSsid;
    MultiSsidOptionLists &lists = m.lists;
    lists.state = &dot11MssidStateOptions;
    lists.individualState = &dot11MssIndividualStateOptions;
    lists.suppress = &dot11MssidSuppressOptions;
    // This list and the encryption list are the ones the wireless page's Multi-SSID tables use, so
    // changing a label or value affects both pages.
    lists.authentication = &dot11MssidAuthenticationOptions;
    lists.encryption = &dot11MssidEncryptionOptions;
    lists.keyIndex = &dot11MssidWepKeyIndexOptions;
    lists.cipherType = &dot11MssidCipherTypeOptions;
    lists.keyType = &dot11MssidKeyTypeOptions;
    lists.wmm = &dot11MssidWMMOptions;
    lists.accounting = &dot11MssidAccountingStatusOptions;
    // The device has no VLAN state and no priority by SSID: their
    // selectors are bound but never read or written.
    lists.vlanState = &dot11MssidStateOptions;
    lists.priorityState = &dot11MssidStateOptions;
    // The position in this list matters as much as the number. Position 4 holds 5 and position 12
    // holds 4, so the numbers do not simply count up. Each number from 1 to 28 appears once and
    // only 0 repeats, in 33 entries altogether. Dropping or adding an entry would shift every one
    // after it.
    m.tableColumns = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 4,  0,  13, 21, 0,
                      0,  0,  14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28};
    m.stateColumn = 1;
    m.serversPerSsid = true;
    m.addButton = true;
    m.keyPartsFirst = true;
    m.duplicateSsidCheck = false;
    m.keysAsTyped = true;
    m.oneBandShown = true;
    m.wepByKindLabel = true;
    // The page's own words: its rows, each server in a group of its own,
    // every setting in one group and the list in another.
    MultiSsidCaptions &captions = m.captions;
// The Qt macro yields the plain source text, and nothing is translated at this point. A later
// lookup has to use the same context and exactly the same text, including the run of spaces in the
// interval label.
#define TRX_MSSID_TR(text) QT_TRANSLATE_NOOP("CRadioMultiSsidPage", text)
    // The first string is the key of a row and the second its visible label. Labels may repeat, as
    // "Accounting Server" does for the primary and backup servers, but the keys have to stay
    // distinct.
    captions.rows = {
        {"broadcast", TRX_MSSID_TR("Enable SSID Visibility")},
        {"wmm", TRX_MSSID_TR("WMM (Wi-Fi Multimedia)")},
        {"key", TRX_MSSID_TR("Network Key")},
        {"intervalA", TRX_MSSID_TR("Group Key Update Interval                   (300-9999999 seconds)")},
        {"accountingMode", TRX_MSSID_TR("Accounting Mode")},
        {"accountingServer", TRX_MSSID_TR("Accounting Server")},
        {"accountingPort", TRX_MSSID_TR("Accounting Port")},
        {"backupServer", TRX_MSSID_TR("Radius Server")},
        {"backupPort", TRX_MSSID_TR("Radius Port")},
        {"backupSecret", TRX_MSSID_TR("Radius Secret")},
        {"backupAccountingServer", TRX_MSSID_TR("Accounting Server")},
        {"backupAccountingPort", TRX_MSSID_TR("Accounting Port")},
        {"backupAccountingSecret", TRX_MSSID_TR("Accounting Secret")},
    };
    captions.settingsGroup = TRX_MSSID_TR("Multi-SSID Settings");
    captions.listGroup = TRX_MSSID_TR("Multi-SSID");
    captions.primaryRadiusGroup = TRX_MSSID_TR("Primary Radius Server Setting");
    captions.backupRadiusGroup = TRX_MSSID_TR("Backup Radius Server Settings");
    captions.primaryAccountingGroup = TRX_MSSID_TR("Primary Accounting Server Setting");
    captions.backupAccountingGroup = TRX_MSSID_TR("Backup Accounting Server Setting");
#undef TRX_MSSID_TR
    m.ethernetPorts = false;
    m.listShowsEthernet = false;
    m.apModeWarning = QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!");
    // The state, and the walk of the eight rows.
    m.stateTimeout = 1000;
    m.tableTimeout = 5000;
}

} // namespace

// Each call builds and returns a new record, so changing one does not affect another. A field that
// neither this function nor its two helpers assign keeps the default of RadioModel.
RadioModel Record()
{
    using namespace TrxMaps;
    RadioModel model;
    // The same root as TRX_RADIO but without the final dot, and written out separately, so a
    // change to one has to be repeated in the other.
    model.mibRoot = "1.3.6.1.4.1.38517.10.37.36";
    model.radios = 1;
    RadioOptionLists &l = model.lists;
    l.ssidBroadcast = &dot11SsidBroadcastOptions;
    l.apMode = &dot11ApModeOptions;
    l.autoChannelScan = &dot11AutoChannelScanOptions;
    l.siteSurveyRefresh = &dot11SiteSurveyRefreshOptions;
    l.authentication = &dot11AuthenticationOptions;
    l.encryption = &dot11EncryptionOptions;
    l.keyIndex = &dot11KeyIndexOptions;
    l.cipherType = &dot11CipherTypeOptions;
    l.keyEntryMethod = &dot11KeyEntryMethodOptions;
    l.accountingStatus = &dot11AccountingStatusOptions;
    l.secondaryServerStatus = &dot11SecStatusOptions;
    model.hasCountry = false;
    model.hasSuperMode = false;
    model.hasRepeater = false;
    model.hasDot1x = false;
    model.hasWdsConsistency = false;
    // List positions start at 0, so -1 matches no entry and leaves both turbo modes without one.
    model.staticTurboIndex = -1;
    model.dynamicTurboIndex = -1;
    model.makeEdit = TrxRadioEdit;
    // The order of the returned labels sets the index of each mode, and the authentication lists
    // below are matched to those indexes.
    model.apModes = SupportedApModes(kSupportedApModeMask);
    // The WDS modes offer the WEP kinds and the Personal kinds a WDS link
    // carries (the plain WDS mode no automatic WPA); the client mode Open
    // System and the Personal kinds only.
    const QStringList wdsKinds{QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                               QStringLiteral("Open System / Shared Key"), QStringLiteral("WPA2-Personal"),
                               QStringLiteral("WPA-Auto-Personal")};
    // One list for each AP mode, in the order of model.apModes: Access Point (which names no
    // kinds), WDS with AP, WDS, Wireless Client. A mask that also let in "AP Repeater" would move
    // the client to index 4 and need another list before it. The plain WDS list is made by cutting
    // the last of the five entries, so "WPA-Auto-Personal" has to stay at the end of wdsKinds.
    model.authenticationByApMode = {
        {},
        wdsKinds,
        wdsKinds.mid(0, wdsKinds.size() - 1),
        {QStringLiteral("Open System"), QStringLiteral("WPA-Personal"), QStringLiteral("WPA2-Personal"),
         QStringLiteral("WPA-Auto-Personal")},
    };
    model.securityBySelectors = true;
    // An ASCII WEP key goes through the model's conversion, which keeps the
    // characters typed: the device takes them with the ASCII entry method.
    model.securityChecks.asciiKeyToHex = TrxHelpers::TextToHex;
    // Appending puts this list after any the model already holds; in an empty one it becomes entry
    // 0, the index of Access Point.
    model.ciphersByApMode.append({QStringLiteral("Auto"), QStringLiteral("AES"), QStringLiteral("TKIP")});
    // The band page's own words; its secondary servers are the optional
    // backups.
    model.captions = {
        {"apMode", QT_TRANSLATE_NOOP("CRadioBandPanel", "Mode")},
        {"ssidBroadcast", QT_TRANSLATE_NOOP("CRadioBandPanel", "SSID Visibility")},
        {"autoChannel", QT_TRANSLATE_NOOP("CRadioBandPanel", "Auto Channel Selection")},
        {"groupKeyInterval", QT_TRANSLATE_NOOP("CSecurityFrame", "Group Key Update Interval   (300-9999999 seconds)")},
        {"secondaryRadius", QT_TRANSLATE_NOOP("CSecurityFrame", "Backup RADIUS Server Setting (Optional)")},
        {"secondaryAccounting", QT_TRANSLATE_NOOP("CSecurityFrame", "Backup Accounting Server Setting (Optional)")},
    };
    // The two helpers fill separate parts of the record and read nothing from each other, so their
    // order does not matter.
    TakeTrxPerformanceObjects(model);
    TakeTrxMultiSsidObjects(model);
    return model;
}

// Turns a mask of mode bits into labels, in the fixed order of the table rather than by bit value.
// For example, 0x1D gives "Access Point", "WDS with AP" and "Wireless Client". A mask of 0 gives
// an empty list, and bits the table does not name are ignored.
QStringList SupportedApModes(int mask)
{
    struct ApModeBit
    {
        // May hold more than one bit, for a mode that either bit is enough to offer.
        int bits;
        const char *label;
    };
    // The order of this table decides the selector's order. "Access Point" has to stay first,
    // because index 0 stands for that mode elsewhere.
    static const ApModeBit kTrxApModeBits[] = {
        {0x10, "Access Point"}, {0x08 | 0x04, "WDS with AP"}, {0x40 | 0x20, "WDS"},
        {0x02, "AP Repeater"},  {0x01, "Wireless Client"},
    };
    QStringList modes;
    for (const ApModeBit &bit : kTrxApModeBits) {
        // Any shared bit is enough: 0x04 alone gives "WDS with AP", and 0x0C still adds it only
        // once. A mode left out takes up no place, so the modes after it move down by one index.
        if (mask & bit.bits)
            modes << QLatin1String(bit.label);
    }
    return modes;
}

} // namespace TrxRadio
