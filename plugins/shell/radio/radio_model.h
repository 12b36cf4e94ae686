#pragma once

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/multi_ssid_model.h"
#include "plugins/shell/radio/performance_model.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// What a model's radio pages are built from: where its wireless MIB lies,
// how many radios it has, and the named ways its radio tables differ from
// the other models'. A plain record each model fills once (in its own
// folder, beside its tables and option lists); the shell's radio kit
// (radio_tables.h, radio_rules.h) and radio pages read it and never ask for
// a model by name. Pages that need more of a model add members here, with a
// default that keeps the records of the existing models as they are.

// The data rates a radio may set one by one (1 to 54 Mb/s).
inline constexpr int kRadioDataRates = 12;

// The value labels of the radio columns, as the model's MIB labels them.
// Null where the model's column has none.
struct RadioOptionLists
{
    NvOptionList *ssidBroadcast = nullptr;
    NvOptionList *apMode = nullptr;
    NvOptionList *autoChannelScan = nullptr;
    NvOptionList *siteSurveyRefresh = nullptr;  // both radios' refresh objects
    NvOptionList *siteSurveyWirelessMode = nullptr;
    NvOptionList *authentication = nullptr;
    NvOptionList *encryption = nullptr;
    NvOptionList *keyIndex = nullptr;
    NvOptionList *cipherType = nullptr;
    NvOptionList *keyEntryMethod = nullptr;
    NvOptionList *keyWepType = nullptr;
    NvOptionList *accountingStatus = nullptr;
    NvOptionList *mssidEncryption = nullptr;
    NvOptionList *mssidAuthentication = nullptr;
    NvOptionList *overWdsConsistent = nullptr;
    NvOptionList *secondaryServerStatus = nullptr;  // dot11SecRADIUSStatus, dot11SecActStatus
    NvOptionList *superMode = nullptr;
    // The Performance page's columns: the 802.11b/g mode of the 802.11a
    // radio (the first of two) and of the 802.11b/g radio, and the rest as
    // one list for every radio.
    NvOptionList *wifiModeA = nullptr;
    NvOptionList *wifiModeG = nullptr;
    NvOptionList *transmitPower = nullptr;
    NvOptionList *radioWave = nullptr;
    NvOptionList *wmm = nullptr;
    NvOptionList *antenna = nullptr;
    NvOptionList *preamble = nullptr;
    NvOptionList *dataRateControl = nullptr;
    NvOptionList *dataRateSetDefault = nullptr;
    NvOptionList *igmpSnooping = nullptr;
    // The per-rate settings, in the order of RadioTables::kDataRates.
    NvOptionList *dataRates[kRadioDataRates] = {};
};

// How the model's MIB types the radio columns where the families differ.
struct RadioColumnSyntax
{
    // The MAC-address columns: WDS partners, the repeater's root AP, the
    // site survey's BSSID.
    int macAddress = SyntaxMacAddress;
    // The accounting servers (primary and secondary).
    int accountingServer = SyntaxIpAddress;
    // The site survey's encryption column.
    int surveyEncryption = SyntaxDisplayString;
    // The site survey's index column (its key).
    int surveyIndexAccess = AccessNotAccessible;
    // The accounting table's entries as the table holds them before a page
    // marks them.
    int accountingAccess = AccessReadWrite;
    // The Performance page's rate-default and IGMP snooping entries as the
    // tables hold them before a page marks them.
    int rateDefaultAccess = AccessInvalid;
    int igmpAccess = AccessInvalid;
};

// Which channel list a radio offers, by AP mode and super mode.
enum class RadioChannelList {
    Channels,            // dot11ChannelList
    WdsChannels,         // dot11WdsChannelList
    StaticChannels,      // dot11StaticChannelList (static turbo)
    DynamicChannels,     // dot11DynamicChannelList (dynamic turbo)
    WdsStaticChannels,   // dot11WdsStaticChannelList
    WdsDynamicChannels,  // dot11WdsDynamicChannelList
};

// The texts a model's radio pages refuse with where the families word them
// differently. "%1" stands for the radio's band tag ("11a", "11g").
struct RadioRefusalTexts
{
    // A DTIM period out of range on the first radio's Performance settings
    // (the other radios' is always the number range's).
    const char *firstRadioDtimRange = "Please input a number between 1 and 255.";
    // An empty SSID on the radio page.
    const char *ssidMissing = "Please Input SSID in %1";
    // A group key interval out of range.
    const char *groupKeyRange = "Please input a number between 300 and 9999999.";
};

struct RadioModel
{
    // The private MIB the radio objects lie under, dotted, without a
    // trailing dot ("1.3.6.1.4.1.38517.10.37.25").
    const char *mibRoot = nullptr;
    // Radios: 1 (instance .1 only) or 2 (.1 the 802.11a radio, .2 the
    // 802.11g radio).
    int radios = 2;

    RadioOptionLists lists;
    RadioColumnSyntax syntax;

    // Which objects the model's radio tables have.
    bool hasSecondaryServers = true;   // secondary RADIUS and accounting servers
    bool hasCountry = false;           // dot11country and the country list
    bool hasWdsConsistency = true;     // dot11Multioverwdsconsistent
    bool hasMultiSsidOverWds = true;   // Multi-SSID over WDS links
    bool hasSuperMode = true;          // dot11SuperMode (turbo channel lists)
    bool hasRepeater = true;           // the repeater's root AP MAC address
    // The 802.1x section of the security block (dot11KeyWepType and the
    // 802.1x copies of the keys and servers).
    bool hasDot1x = true;
    // The address a RADIUS or accounting server may have; null: the shell's
    // host-address rule (PluginPages::IsValidIpAddress).
    bool (*isValidServer)(const QString &address) = nullptr;

    // Table shapes.
    int wdsPartners = 8;          // WDS partners per radio
    int wepKeys = 4;              // WEP keys per radio
    int firstMultiSsidSlot = 2;   // the Multi-SSID table's row of Multi-SSID 1
    int multiSsidSlots = 7;       // Multi-SSID entries per radio besides the primary

    // Which of the Performance page's objects the model has.
    bool hasPreamble = false;          // dot11Preamble per radio
    bool hasTurboChannelLists = false; // dynamic/static (WDS) channel lists per radio

    // Which choices a radio offers.
    QStringList apModes{QStringLiteral("Access Point"), QStringLiteral("WDS with AP"), QStringLiteral("WDS")};
    // The AP modes (a bit for each index of `apModes`) in which the radio
    // joins another access point, as its repeater or its client: the band
    // panel shows the root AP rows (with hasRepeater) and the site survey
    // there, a survey row clicked names the root AP, and the automatic
    // channel scan is off and fixed. None by default.
    unsigned long long repeaterModes = 0;
    // Authentication kinds in AP mode (802.1x is offered after them where
    // the page has it) and over a WDS link.
    QStringList apAuthentication{QStringLiteral("Open System"),     QStringLiteral("Shared Key"),
                                 QStringLiteral("Open System / Shared Key"), QStringLiteral("WPA-Personal"),
                                 QStringLiteral("WPA-Enterprise"),  QStringLiteral("WPA2-Personal"),
                                 QStringLiteral("WPA2-Enterprise"), QStringLiteral("WPA-Auto-Personal"),
                                 QStringLiteral("WPA-Auto-Enterprise")};
    QStringList wdsAuthentication{QStringLiteral("Open System"),  QStringLiteral("Shared Key"),
                                  QStringLiteral("Open System / Shared Key"), QStringLiteral("WPA-Personal"),
                                  QStringLiteral("WPA2-Personal"), QStringLiteral("WPA-Auto-Personal")};
    // Ciphers by AP mode index (Access Point, WDS with AP, WDS).
    QList<QStringList> ciphersByApMode{{QStringLiteral("Auto"), QStringLiteral("AES"), QStringLiteral("TKIP")},
                                       {QStringLiteral("Auto"), QStringLiteral("AES")},
                                       {QStringLiteral("AES")}};
    // WEP key sizes, as WepKeyLength counts them (0 64, 1 128, 2 152 bits).
    QStringList keySizes{QStringLiteral("64 Bits"), QStringLiteral("128 Bits"), QStringLiteral("152 Bits")};
    // The super mode selector's index of static and dynamic turbo, where the
    // channel lists follow it (-1: the model's lists never do).
    int staticTurboIndex = 1;
    int dynamicTurboIndex = 2;

    // Rule limits and texts.
    int minGroupKeyInterval = 300;
    int maxGroupKeyInterval = 9999999;
    RadioRefusalTexts texts;

    // The Multi-SSID list (CRadioMultiSsidPage).
    MultiSsidModel multiSsid;

    // The Performance page (CRadioPerformancePage): how the model's page
    // shows and writes its rows.
    RadioPerformanceModel performance;

    // The band panel and security block where a model's radio pages work
    // otherwise than the kit's.
    // "802.1x" offered last among the access-point kinds, its 802.1x
    // section shown for that choice (else the section follows the device's
    // value where a panel's view says so, or never shows).
    bool offersDot1x = false;
    // Keys read from the device keep what the device sent (no key-size
    // limit cuts them) until they are shown in their key type's form.
    bool keysKeepLoadedLength = false;
    // The model's own edit for a text field of the band panel or security
    // block, by the field's object name as the kit gives it ("ssid",
    // "wdsMac1", "radiusPort", "xradiusPort", "groupKeyInterval"): a number
    // edit with its range, say. Null, or null for a name: the kit's edit.
    // The model's edit brings its own limits (the kit sets no length).
    QLineEdit *(*makeEdit)(const QString &name, QWidget *parent) = nullptr;

    // The security block's checks (CSecurityFrame::CheckSecurity) where a
    // model's Wireless page words, focuses or marks them otherwise than the
    // kit's. A per-radio rule is a set of radio bits (bit 0 the first radio).
    struct SecurityChecks
    {
        // The caption of the group key interval's refusal (null: the
        // program's).
        const char *groupKeyCaption = nullptr;
        // A key refused as not hexadecimal takes the focus (else the focus
        // stays where it was).
        bool hexKeyRefusalFocus = true;
        // ASCII keys stay as typed and are not checked as hexadecimal; they
        // reach the device as hexadecimal digits in the values sent only
        // (CSecurityFrame::KeyForDevice). Else the check turns the key field
        // itself into its hexadecimal digits.
        bool asciiKeysHexWhenSent = false;
        // The model's own conversion of an ASCII key, when it has one: the
        // check runs it on the key field in place of the shell's
        // TextToHexInWnd, and the key is not checked as hexadecimal; what
        // the field then holds goes to the device (with the ASCII entry
        // method).
        void (*asciiKeyToHex)(QLineEdit *field) = nullptr;
        // Server addresses are checked as typed ("10.1" refused), not as the
        // address field completes them ("10.1.0.0").
        bool serverAddressAsTyped = false;
        // An 802.1x check takes that section's server and key copies into
        // the bound fields (else the bound fields are sent as they are).
        bool dot1xCopiesTaken = true;
        // Radios whose 802.1x accounting follows the main copy's accounting
        // mode (the one the device keeps), not the section's own copy.
        unsigned dot1xAccountingByMainMode = 0;
        // Radios whose RADIUS section checks no secondary accounting server.
        unsigned noSecondaryAccountingInMain = 0;
    };
    SecurityChecks securityChecks;

    // Authentication kinds by AP mode index where a mode offers its own
    // (an empty list, or none for the index: the kinds above).
    QList<QStringList> authenticationByApMode;

    // Security by two selectors: the band page shows the authentication as
    // a security choice and a WPA mode (RadioRules::SecuritySelectorChoices)
    // over the hidden list of the AP mode's kinds; the chosen WEP key is
    // typed as Network Key and Confirm Key, the pass phrase twice. Off: the
    // one list of kinds, the four key fields, one pass phrase.
    bool securityBySelectors = false;

    // A single-band build of a dual-band record: its one radio (instance
    // .1) is an 802.11b/g radio, with the 802.11b rates (1, 2, 5.5 and
    // 11 Mb/s) among its per-rate settings.
    bool firstRadioBRates = false;

    // The model's own words on its band panel and security block, where its
    // pages word them otherwise than the kit: rows by field name ("apMode",
    // "ssidBroadcast", "autoChannel", marked in the context
    // "CRadioBandPanel"; "groupKeyInterval" in "CSecurityFrame"), the server
    // groups by name ("primaryRadius", "secondaryRadius",
    // "primaryAccounting", "secondaryAccounting", in "CSecurityFrame") and
    // the site survey's signal column ("signalColumn", in "CRadioBandPanel").
    QList<RadioCaption> captions;
    // Sections of the security block whose servers stand in plain rows, not
    // in a titled group each: the WPA section's, the 802.1x section's.
    bool serverGroupsPlain = false;
    bool dot1xServerGroupsPlain = false;

    // The single-band build's security block ----
    // The secondary servers' rows show whatever the device answered for
    // their modes; only the two mode selectors wait for its answer, and
    // without them the servers stay in use (false: rows and selectors
    // together, by the answer).
    bool secondaryRowsAlways = false;
    // The 802.1x section has no secondary servers (false: their rows show
    // there as in the RADIUS section, by the device's answer).
    bool dot1xWithoutSecondary = false;
};
