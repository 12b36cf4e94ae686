#include "plugins/trv4610/wireless_tables.h"

#include "plugins/trv4610/option_lists.h"

namespace TrvWirelessMib {

using namespace TrvLists::Page;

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
const SnmpVarEntry kBasic[] = {BASIC(1), BASIC(2), {}};

#define PARTNER(r, n) {TRV "2.1.3.3.1.2.1.2." #r "." #n, "dot11RemoteApMacAddress", SyntaxMacAddress, AccessInvalid}
#define PARTNERS(r)                                                                                        \
    PARTNER(r, 1), PARTNER(r, 2), PARTNER(r, 3), PARTNER(r, 4), PARTNER(r, 5), PARTNER(r, 6), PARTNER(r, 7), \
        PARTNER(r, 8)
const SnmpVarEntry kWdsRemoteMac[] = {PARTNERS(1), PARTNERS(2), {}};

const SnmpVarEntry kSiteSurveyRefresh[] = {
    {TRV "2.1.3.3.1.3.1.1.2.1", "dot11SiteSurveyRefresha", SyntaxInteger, AccessInvalid, &Dot11SiteSurveyRefreshaAndG},
    {TRV "2.1.3.3.1.3.1.1.2.2", "dot11SiteSurveyRefreshg", SyntaxInteger, AccessInvalid, &Dot11SiteSurveyRefreshaAndG},
    {},
};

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
const SnmpVarEntry kSiteSurveyA[] = {SURVEY(1)};
const SnmpVarEntry kSiteSurveyG[] = {SURVEY(2)};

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
const SnmpVarEntry kSecurity[] = {SECURITY(1), SECURITY(2), {}};

#define WEPKEY(r, n) {TRV "2.1.3.3.2.2.1.2." #r "." #n, "dot11WepKey", SyntaxDisplayString, AccessInvalid}
const SnmpVarEntry kWepKeys[] = {WEPKEY(1, 1), WEPKEY(1, 2), WEPKEY(1, 3), WEPKEY(1, 4),
                                 WEPKEY(2, 1), WEPKEY(2, 2), WEPKEY(2, 3), WEPKEY(2, 4), {}};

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
const SnmpVarEntry kMssidEncryption[] = {MSSID(7, "dot11MssidEncryption", Dot11MssidEncryption, 1),
                                         MSSID(7, "dot11MssidEncryption", Dot11MssidEncryption, 2), {}};
const SnmpVarEntry kMssidAuthentication[] = {
    MSSID(6, "dot11MssidAuthentication", Dot11MssidAuthentication, 1),
    MSSID(6, "dot11MssidAuthentication", Dot11MssidAuthentication, 2), {}};

const SnmpVarEntry kSecRadius[] = {
    {SEC "15.1", "dot11SecRADIUSServer", SyntaxDisplayString, AccessInvalid},
    {SEC "16.1", "dot11SecRADIUSPort", SyntaxInteger, AccessInvalid},
    {SEC "17.1", "dot11SecRADIUSSecret", SyntaxDisplayString, AccessInvalid},
    {},
};
const SnmpVarEntry kSecAccounting[] = {
    {TRV "2.1.3.3.3.2.1.3.1", "dot11SecAccountingServer", SyntaxIpAddress, AccessInvalid},
    {TRV "2.1.3.3.3.2.1.4.1", "dot11SecAccountingServerPort", SyntaxInteger, AccessInvalid},
    {},
};
const SnmpVarEntry kRootApMac[] = {
    {TRV "2.1.3.3.1.4.1.1.1", "dot11APRRootAPMACAddress", SyntaxMacAddress, AccessInvalid},
    {TRV "2.1.3.3.1.4.1.1.2", "dot11APRRootAPMACAddress", SyntaxMacAddress, AccessInvalid},
    {},
};
const SnmpVarEntry kOverWdsConsistent[] = {
    {CFG "30.1", "dot11Multioverwdsconsistent", SyntaxInteger, AccessInvalid, &Dot11Multioverwdsconsistent},
    {CFG "30.2", "dot11Multioverwdsconsistent", SyntaxInteger, AccessInvalid, &Dot11Multioverwdsconsistent},
    {},
};
const SnmpVarEntry kSecServerStatus[] = {
    {SEC "18.1", "dot11SecRADIUSStatus", SyntaxInteger, AccessReadWrite, &Dot11SecActStatusAndRadiusStatus},
    {TRV "2.1.3.3.3.2.1.2.1", "dot11SecActStatus", SyntaxInteger, AccessReadWrite, &Dot11SecActStatusAndRadiusStatus},
    {},
};

} // namespace TrvWirelessMib

// The macros above belong to this file only.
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
