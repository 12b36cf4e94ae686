#include "plugins/trx5720/core/mib_tables.h"

#include "plugins/trx5720/core/value_maps.h"

#define TRX "1.3.6.1.4.1.38517.10.37.36."

namespace TrxMib {

using namespace TrxMaps;

const SnmpVarEntry kSystemCommand[] = {
    {TRX "4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite, &deviceRestartOptions},
    {TRX "4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessReadWrite, &deviceFactoryDefaultOptions},
    {},
};

const SnmpVarEntry kSettingApply[] = {
    {TRX "4.2.3", "deviceSettingApply", SyntaxInteger, AccessReadWrite, &deviceSettingApplyOptions},
    {},
};

const SnmpVarEntry kSystemInfo[] = {
    {TRX "5.1.1.0", "Firmware Version", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.1.1.1.5.1", "MAC Address", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.2.1", "IP Address", SyntaxIpAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.3.1", "Subnet Mask", SyntaxIpAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.4.1", "Default Gateway", SyntaxIpAddress, AccessReadOnly},
    {},
};

const SnmpVarEntry kClientRefresh[] = {
    {TRX "2.1.3.3.3.1.1.1.1", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
     &dot11ClientInformationRefreshOptions},
    {},
};

const SnmpVarEntry kClientTable[] = {
    {TRX "2.1.3.3.3.2.1.2", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.3", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &Info::dot11ClientBand},
    {TRX "2.1.3.3.3.2.1.4", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
     &Info::dot11ClientAuthentication},
    {TRX "2.1.3.3.3.2.1.5", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.6", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &Info::dot11ClientPsm},
    {TRX "2.1.3.3.3.2.1.7", "dot11SSIDIndex", SyntaxDisplayString, AccessReadOnly},
    {},
};

// The counters start invalid: a read makes its first five entries readable.
const SnmpVarEntry kTrafficCounters[] = {
    {TRX "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {"1.3.6.1.2.1.1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.1", "stTrFrameCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.1.1", "stTrSuccessRate", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.2.1", "stTrRetryRate", SyntaxInteger, AccessInvalid},
    {},
};

const SnmpVarEntry kErrorCounters[] = {
    {TRX "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {"1.3.6.1.2.1.1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.1", "stTrFcsCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.14.1", "stTrExcludedCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.15.1", "stIcvErrorCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.2", "stTrFcsCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.14.2", "stTrExcludedCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.15.2", "stIcvErrorCount", SyntaxInteger, AccessInvalid},
    {},
};

const SnmpVarEntry kBasicConfig[] = {
    {TRX "2.1.3.3.1.1.1.1.1", "dot11Ssid", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.3.3.1.1.1.3.1", "dot11Channel", SyntaxInteger, AccessReadOnly},
    // No labels: the row carries the number as text.
    {TRX "2.1.3.3.1.1.1.18.1", "dot11ApMode", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.2.1.1.1.1", "dot11Authentication", SyntaxInteger, AccessReadOnly,
     &Info::dot11Authentication},
    {TRX "2.1.3.3.1.1.1.9.1", "dot11WifiMode", SyntaxInteger, AccessReadOnly, &Info::dot11WifiMode},
    {},
};

const SnmpVarEntry kSurveyStart[] = {
    {TRX "3.4.1.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite,
     &dot11RogueApSurveyRefreshOptions},
    {},
};

const SnmpVarEntry kSurveyTable[] = {
    {TRX "3.4.1.8.1.7", "Type", SyntaxDisplayString, AccessReadOnly},
    {TRX "3.4.1.8.1.2", "CH", SyntaxInteger, AccessReadOnly},
    {TRX "3.4.1.8.1.3", "BSSID", SyntaxMacAddress, AccessReadOnly},
    {TRX "3.4.1.8.1.4", "Mode", SyntaxInteger, AccessReadOnly, &rogueApModeOptions},
    {TRX "3.4.1.8.1.5", "SSID", SyntaxDisplayString, AccessReadOnly},
    {},
};

const SnmpVarEntry kPoll[] = {
    {TRX "2.1.1.1.1.5.1", "MAC Address", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.2.1", "IP Address", SyntaxIpAddress, AccessReadOnly},
    {},
};

const SnmpVarEntry kFtpTransfer[] = {
    {TRX "4.3.3.1", "ftpServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.3.3.2", "ftpUserName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.3", "ftpPassword", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.4", "ftpRemoteFileName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.5", "ftpCommand", SyntaxInteger, AccessReadWrite, &ftpCommandOptions},
    {},
};

const SnmpVarEntry kUpgradeCommand[] = {
    {TRX "4.3.3.6", "ftpUpgradeSettingCommand", SyntaxInteger, AccessReadWrite, &ftpUpgradeSettingCommandOptions},
    {},
};

} // namespace TrxMib

// The macros above belong to this file only.
#undef TRX
