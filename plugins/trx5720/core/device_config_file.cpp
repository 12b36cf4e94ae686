#include "plugins/trx5720/core/device_config_file.h"

#include "common/nv_exception.h"
#include "common/text_helpers.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/config_keys.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/trx5720_model.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <algorithm>

namespace TrxConfig {

namespace {

using namespace TrxMaps;

#define TRX "1.3.6.1.4.1.38517.10.37.36."

// Request time-outs, hundredths of a second.
constexpr int kMainTimeout = 2000;
constexpr int kSecurityTimeout = 200;
constexpr int kAutoChannelTimeout = 2000;
constexpr int kAccessListTimeout = 500;
constexpr int kKeyTypeTimeout = 2000;

constexpr int kBeaconMin = 25;
constexpr int kBeaconMax = 500;
constexpr int kDtimMin = 1;
constexpr int kDtimMax = 15;
constexpr int kWepKeys = 4;
constexpr int kMaxMacRows = 256;

constexpr char kPrefixG[] = "80211g";
constexpr char kPrefixA[] = "80211a";
constexpr char kBand5[] = "5GHz";
constexpr char kEnable[] = "Enable";
constexpr char kDisable[] = "Disable";
constexpr char kAuto[] = "Auto";
constexpr char kAscii[] = "ASCII";
constexpr char kCrLf[] = "\r\n";
constexpr char kMacRowOid[] = TRX "2.1.3.3.2.3.2.1.2.1.1.%1";
const char *const kKeyIndexWords[kWepKeys] = {"First", "Second", "Third", "Fourth"};

// The keys as the writer names them; the reader puts its band prefix in
// place of "80211g".
QString Key(const char *name)
{
    return QLatin1String(name);
}

QString RadioKey(const QString &prefix, const char *name)
{
    return prefix + QLatin1Char('_') + QLatin1String(name);
}

QList<ConfigKey> SystemKeys()
{
    return {
        {Key("mask"), TRX "2.1.1.1.1.3.1", "lanIfSubnetMask", SyntaxIpAddress, nullptr},
        {Key("gateway"), TRX "2.1.1.1.1.4.1", "lanIfDefaultGateway", SyntaxIpAddress, nullptr},
        {Key("username"), TRX "4.1.1.1.2.1", "usersName", SyntaxDisplayString, nullptr},
        {Key("password"), TRX "4.1.1.1.3.1", "usersPassword", SyntaxDisplayString, nullptr},
        {Key("telnet_option"), TRX "4.4.1.0", "telnet", SyntaxInteger, &telnetCfgOptions},
        {Key("telnet_timeout"), TRX "4.4.3.0", "timeout", SyntaxInteger, &timeoutCfgOptions},
    };
}

enum SystemEntry { SysMask, SysGateway, SysUser, SysPassword, SysTelnet, SysTimeout };

const ConfigKey kSsh = {QString(), TRX "4.4.2.0", "ssh", SyntaxInteger, &sshCfgOptions};
const ConfigKey kBand = {QString(), TRX "2.1.3.3.1.1.1.24.1", "dot11Band", SyntaxInteger, &dot11BandOptions};

// The channel lists of the 5 GHz band (written to files) and of the others.
QList<ConfigKey> ChannelListKeys(const QString &prefix)
{
    return {
        {RadioKey(prefix, "channel_list"), TRX "2.1.3.3.1.1.1.5.1", "dot11ChannelList", SyntaxDisplayString, nullptr},
        {QString(), TRX "2.1.3.3.1.1.1.4.1", "dot11ChannelList", SyntaxDisplayString, nullptr},
    };
}

ConfigKey AutoChannelKey()
{
    return {QString(), TRX "2.1.3.3.1.1.1.16.1", "dot11AutoChannelScan", SyntaxInteger,
            &dot11AutoChannelScanCfgOptions};
}

QString WirelessOid(int column)
{
    return QStringLiteral(TRX "2.1.3.3.1.1.1.%1.1").arg(column);
}

// The nine keys of the wireless group in file order.
QList<ConfigKey> WirelessKeys(const QString &p)
{
    return {
        {RadioKey(p, "ssid"), WirelessOid(1), "dot11Ssid", SyntaxDisplayString, nullptr},
        {RadioKey(p, "ssid_broadcast"), WirelessOid(2), "dot11SsidBroadcast", SyntaxInteger,
         &dot11SsidBroadcastCfgOptions},
        {RadioKey(p, "channel"), WirelessOid(3), "dot11Channel", SyntaxInteger, nullptr},
        {RadioKey(p, "rate"), WirelessOid(8), "dot11DataRate", SyntaxDisplayString, nullptr},
        {RadioKey(p, "beacon_interval"), WirelessOid(10), "dot11BeaconInterval", SyntaxInteger, nullptr},
        {RadioKey(p, "dtim"), WirelessOid(11), "dot11Dtim", SyntaxInteger, nullptr},
        {RadioKey(p, "frag_threshold"), WirelessOid(12), "dot11FragmentLength", SyntaxInteger, nullptr},
        {RadioKey(p, "rts_threshold"), WirelessOid(13), "dot11RtsLength", SyntaxInteger, nullptr},
        {RadioKey(p, "radio_wave"), WirelessOid(15), "dot11RadioWave", SyntaxInteger, &dot11RadioWaveCfgOptions},
    };
}

enum WirelessEntry { WSsid, WBroadcast, WChannel, WRate, WBeacon, WDtim, WFrag, WRts, WRadioWave };

QString SecurityOid(int column)
{
    return QStringLiteral(TRX "2.1.3.3.2.1.1.%1.1").arg(column);
}

// The fourteen keys of the security group in file order; the key type's
// record is never read or written (its line stays empty).
QList<ConfigKey> SecurityKeys(const QString &p)
{
    QList<ConfigKey> keys = {
        {RadioKey(p, "auth_type"), SecurityOid(1), "dot11Authentication", SyntaxInteger,
         &dot11AuthenticationCfgOptions},
        {RadioKey(p, "wep_status"), SecurityOid(2), "dot11Encryption", SyntaxInteger, &dot11EncryptionCfgOptions},
        {RadioKey(p, "active_key_index"), SecurityOid(3), "dot11KeyIndex", SyntaxInteger, &dot11KeyIndexCfgOptions},
        {RadioKey(p, "passphrase"), SecurityOid(4), "dot11PassPhrase", SyntaxDisplayString, nullptr},
        {RadioKey(p, "cipher_type"), SecurityOid(5), "dot11CipherType", SyntaxInteger, &dot11CipherTypeCfgOptions},
        {RadioKey(p, "group_key_update_interval"), SecurityOid(6), "dot11GroupKeyUpdateInterval", SyntaxInteger,
         nullptr},
        {RadioKey(p, "keytype"), SecurityOid(8), "dot11KeyEntryMethod", SyntaxInteger,
         &dot11KeyEntryMethodCfgOptions},
        {RadioKey(p, "radius_server"), SecurityOid(7), "dot11RadiusServer", SyntaxDisplayString, nullptr},
        {RadioKey(p, "radius_port"), SecurityOid(8), "dot11RadiusPort", SyntaxInteger, nullptr},
        {RadioKey(p, "radius_secret"), SecurityOid(9), "dot11RadiusSecret", SyntaxDisplayString, nullptr},
    };
    for (int k = 1; k <= kWepKeys; ++k)
        keys.append({RadioKey(p, "key") + QString::number(k), QStringLiteral(TRX "2.1.3.3.2.2.1.3.%1").arg(k),
                     "dot11WepKey", SyntaxDisplayString, nullptr});
    return keys;
}

enum SecurityEntry {
    SAuth, SEncryption, SKeyIndex, SPassPhrase, SCipher, SGroupKey, SKeyType, SRadiusServer, SRadiusPort,
    SRadiusSecret, SKey1
};

ConfigKey KeyTypeKey(int k)
{
    return {QString(), QStringLiteral(TRX "2.1.3.3.2.2.1.2.%1").arg(k), "dot11KeyEntryMethod", SyntaxInteger,
            &dot11KeyEntryMethod2Options};
}

ConfigKey MacAccessKey(const QString &p)
{
    return {RadioKey(p, "filter_mac_acl"), TRX "2.1.3.3.2.3.2.1.1.1", "dot3MacAccessControl", SyntaxInteger,
            &dot3MacAccessControlOptions};
}

#undef TRX

// What the file's keys may hold, for either band's prefix: the whole file
// is checked before the band is read or anything sent, within what the
// model's pages take. The channel has its rule (-10002) and the beacon
// interval and DTIM are clamped with a warning.
ConfigValueRules ValueRules()
{
    ConfigValueRules rules;
    rules.Add(SystemKeys());
    rules.AddAdminLimits();
    const RadioModel record = TrxRadio::Record();
    for (const QString prefix : {QLatin1String(kPrefixG), QLatin1String(kPrefixA)}) {
        const QList<ConfigKey> wireless = WirelessKeys(prefix);
        rules.Add(wireless);
        for (const int free : {WChannel, WBeacon, WDtim})
            rules.AddFree(wireless[free].key);
        rules.Add(SecurityKeys(prefix));
        rules.Add(MacAccessKey(prefix));
        rules.AddRows(RadioKey(prefix, "filter_mac_add"), {ConfigText::ValueKind::Mac, nullptr});
        rules.AddRadioLimits(prefix + QLatin1Char('_'), record, false);
    }
    return rules;
}

// Reads the keys' objects in one get, the key type's record excepted, and
// appends their lines.
void ReadGroup(const QString &agent, const QList<ConfigKey> &keys, QList<ConfigLine> *lines,
               int skipped = -1)
{
    ConfigRequest request(agent, true);
    for (int i = 0; i < keys.size(); ++i)
        request.Add(keys[i], i == skipped ? AccessInvalid : AccessReadWrite);
    request.Get(true);
    for (int i = 0; i < keys.size(); ++i)
        lines->append(i == skipped ? ConfigLine{keys[i].key, QString()}
                                   : DeviceConfigLine(keys[i].key, *request.varList.GetAt(i)));
}

// A request whose entries all start invalid: the file's keys make them
// read-write with its values, and a set sends only those.
class KeyedRequest : public ConfigRequest
{
public:
    KeyedRequest(const QString &agent, bool moduleTimeout, int timeout = 0) : ConfigRequest(agent, moduleTimeout)
    {
        if (timeout > 0)
            this->timeout = timeout;
    }

    void AddAll(const QList<ConfigKey> &keys)
    {
        for (const ConfigKey &key : keys)
            Add(key, AccessInvalid);
    }

    // Takes the file's value of the key, when the file has one. An empty
    // value of a number or an address is left out: sent, the device refuses
    // it and with it the whole set (the writer's own empty key type, a
    // template's blank gateway).
    bool Take(int index, const ConfigKey &key, const ConfigMap &values)
    {
        if (!values.contains(key.key))
            return false;
        Put(index, key, values.value(key.key));
        return true;
    }

    void Put(int index, const ConfigKey &key, const QString &value)
    {
        if (value.isEmpty() && (key.syntax == SyntaxInteger || key.syntax == SyntaxIpAddress))
            return;
        Enable(index, value);
    }
};

// What the wireless group leaves for the outcome.
struct Findings
{
    bool channelKnown = true;
    bool adjusted = false;
    QString warning;
};

// The number the device gets from a beacon interval or DTIM text, read as
// atoi reads it and held within [low, high]; an adjustment adds its warning.
QString Clamp(const QString &text, int low, int high, const char *what, Findings *findings)
{
    int value = AtoiText(text);
    const char *bound = nullptr;
    if (value > high) {
        value = high;
        bound = "Max";
    } else if (value < low) {
        value = low;
        bound = "Min";
    }
    if (bound) {
        findings->adjusted = true;
        findings->warning += QLatin1String(kCrLf)
                             + QStringLiteral("%1 Out of Range,It will auto configed to %2 Value!")
                                   .arg(QLatin1String(what), QLatin1String(bound));
    }
    return QString::number(value);
}

void ApplySystem(const QString &agent, const ConfigMap &values)
{
    const QList<ConfigKey> keys = SystemKeys();
    KeyedRequest request(agent, false, kMainTimeout);
    request.AddAll(keys);
    for (const int entry : {SysMask, SysGateway, SysUser, SysPassword})
        request.Take(entry, keys[entry], values);
    if (request.Take(SysTelnet, keys[SysTelnet], values)
        && values.value(keys[SysTelnet].key) == QLatin1String(kEnable)) {
        // The device serves telnet or SSH, not both.
        KeyedRequest ssh(agent, true);
        ssh.Add(kSsh, AccessInvalid);
        ssh.Enable(0, QLatin1String(kDisable));
        ssh.SetValid();
    }
    request.Take(SysTimeout, keys[SysTimeout], values);
    request.SetValid();
}

// The band prefix of the device's keys: "80211a" on the 5 GHz band.
QString ReadBandPrefix(const QString &agent)
{
    ConfigRequest band(agent, true);
    band.Add(kBand, AccessReadOnly);
    band.Get(true);
    return band.varList.GetAt(0)->value == QLatin1String(kBand5) ? QLatin1String(kPrefixA)
                                                                   : QLatin1String(kPrefixG);
}

// Whether the channel text names one of the device's channels; the list of
// the device's band, read once.
bool ListedChannel(const QString &agent, bool band5, const QString &channel)
{
    ConfigRequest lists(agent, true);
    const QList<ConfigKey> keys = ChannelListKeys(QString());
    lists.Add(keys[0], AccessReadOnly);
    lists.Add(keys[1], band5 ? AccessInvalid : AccessReadOnly);
    lists.Get(true);
    return SplitChannelList(lists.varList.GetAt(band5 ? 0 : 1)->value).contains(channel);
}

void ApplyWireless(const QString &agent, const QString &prefix, const ConfigMap &values, Findings *findings)
{
    const QList<ConfigKey> keys = WirelessKeys(prefix);
    KeyedRequest request(agent, false, kMainTimeout);
    request.AddAll(keys);
    const int autoScan = request.Add(AutoChannelKey(), AccessInvalid);
    request.Take(WSsid, keys[WSsid], values);
    request.Take(WBroadcast, keys[WBroadcast], values);

    if (values.contains(keys[WChannel].key)) {
        // A channel chosen by hand needs the automatic scan off first.
        KeyedRequest scan(agent, false, kAutoChannelTimeout);
        scan.Add(AutoChannelKey(), AccessReadOnly);
        scan.Get(true);
        if (scan.varList.GetAt(0)->value == QLatin1String(kEnable)) {
            scan.Enable(0, QLatin1String(kDisable));
            scan.SetValid();
        }
        const QString channel = values.value(keys[WChannel].key);
        if (ListedChannel(agent, prefix == QLatin1String(kPrefixA), channel))
            request.Put(WChannel, keys[WChannel], channel);
        else if (channel == QLatin1String(kAuto))
            request.Enable(autoScan, QLatin1String(kEnable));
        else
            findings->channelKnown = false;
    }
    if (values.contains(keys[WRate].key)) {
        // The rate follows the device's mode; a file cannot set it.
        findings->warning = QLatin1String(ThisModelIdentity().modelName) + QStringLiteral(" Data Rate cann't be modified!");
    }
    if (values.contains(keys[WBeacon].key))
        request.Put(WBeacon, keys[WBeacon],
                    Clamp(values.value(keys[WBeacon].key), kBeaconMin, kBeaconMax, "Beacon Interval", findings));
    if (values.contains(keys[WDtim].key))
        request.Put(WDtim, keys[WDtim], Clamp(values.value(keys[WDtim].key), kDtimMin, kDtimMax, "DTIM", findings));
    for (const int entry : {WFrag, WRts, WRadioWave})
        request.Take(entry, keys[entry], values);
    request.SetValid();
}

void ApplySecurity(const QString &agent, const QString &prefix, const ConfigMap &values)
{
    KeyedRequest filters(agent, false, kAccessListTimeout);
    const ConfigKey acl = MacAccessKey(prefix);
    filters.Add(acl, AccessInvalid);
    if (filters.Take(0, acl, values)) {
        for (int n = 1; n <= kMaxMacRows; ++n) {
            const QString key = RadioKey(prefix, "filter_mac_add") + QString::number(n);
            if (!values.contains(key))
                break;
            SnmpVarEntry *row = filters.varList.Add(QString::fromLatin1(kMacRowOid).arg(n),
                                                    QStringLiteral("MAC Address"), SyntaxMacAddress,
                                                    AccessReadWrite);
            row->value = values.value(key);
        }
        filters.SetValid();
    }

    KeyedRequest keyTypes(agent, false, kKeyTypeTimeout);
    for (int k = 1; k <= kWepKeys; ++k)
        keyTypes.Add(KeyTypeKey(k), AccessInvalid);

    const QList<ConfigKey> keys = SecurityKeys(prefix);
    KeyedRequest request(agent, false, kSecurityTimeout);
    request.AddAll(keys);
    for (const int entry : {SAuth, SEncryption, SKeyIndex, SPassPhrase, SCipher, SGroupKey})
        request.Take(entry, keys[entry], values);
    QString keyType;
    if (values.contains(keys[SKeyType].key)) {
        // The key type belongs to the active key's own record.
        keyType = values.value(keys[SKeyType].key);
        const QString active = values.value(keys[SKeyIndex].key);
        for (int k = 0; k < kWepKeys; ++k) {
            if (active == QLatin1String(kKeyIndexWords[k]))
                keyTypes.Put(k, KeyTypeKey(k + 1), keyType);
        }
    }
    for (const int entry : {SRadiusServer, SRadiusPort, SRadiusSecret})
        request.Take(entry, keys[entry], values);
    for (int entry = SKey1; entry < SKey1 + kWepKeys; ++entry) {
        if (!values.contains(keys[entry].key))
            continue;
        // Files carry ASCII keys as the hexadecimal codes of their characters.
        QString key = values.value(keys[entry].key);
        if (keyType == QLatin1String(kAscii))
            TrxHelpers::HexStringToAscii(key);
        request.Put(entry, keys[entry], key);
    }
    request.SetValid();
    filters.SetValid();
    keyTypes.SetValid();
}

} // namespace

QStringList SplitChannelList(const QString &list)
{
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void GetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    const QString prefix = QLatin1String(kPrefixG);
    QList<ConfigLine> lines;
    if (groups & kPlugConfigSystem)
        ReadGroup(agent, SystemKeys(), &lines);
    if (groups & kPlugConfigWireless) {
        ReadGroup(agent, ChannelListKeys(prefix).mid(0, 1), &lines);
        ReadGroup(agent, WirelessKeys(prefix), &lines);
    }
    if (groups & kPlugConfigSecurity)
        ReadGroup(agent, SecurityKeys(prefix), &lines, SKeyType);
    WriteConfigFile(path, lines, ConfigLineEnd::CrLf);
}

void SetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    const ConfigMap values = ValueRules().Read(path);
    if (groups & kPlugConfigSystem)
        ApplySystem(agent, values);
    Findings findings;
    if (groups & (kPlugConfigWireless | kPlugConfigSecurity)) {
        const QString prefix = ReadBandPrefix(agent);
        if (groups & kPlugConfigWireless)
            ApplyWireless(agent, prefix, values, &findings);
        if (groups & kPlugConfigSecurity)
            ApplySecurity(agent, prefix, values);
    }
    if (!findings.channelKnown)
        throw CNVException(QLatin1String(kUnknownChannelText), ConfigFileCode::UnknownChannel);
    // A refused rate alone is no failure: the template library would skip
    // its apply command.
    if (findings.adjusted)
        throw CNVException(findings.warning, kAdjusted);
}

} // namespace TrxConfig
