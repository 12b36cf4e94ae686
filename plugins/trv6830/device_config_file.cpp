#include "plugins/trv6830/device_config_file.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/option_lists.h"

#include <QHash>

namespace Trv6830Config {

namespace {

using namespace Trv6830Lists;
using Trv6830::Oid;

constexpr int kMaxMacFilters = 256;
constexpr int kWepKeys = 4;
constexpr char kAuto[] = "Auto";
constexpr char kEnable[] = "Enable";
constexpr char kDisable[] = "Disable";
const QList<int> kRadios = {Trv6830Mib::kRadioA, Trv6830Mib::kRadioG};

// One setting of the file: its key, its MIB object and how its value reads.
struct KeyedEntry
{
    QString key;
    QString oid;
    const char *name;
    int syntax;
    NvOptionList *options;
};

QString Prefix(int radio)
{
    return radio == Trv6830Mib::kRadioA ? QStringLiteral("80211a_") : QStringLiteral("80211g_");
}

QList<KeyedEntry> SystemKeys()
{
    return {
        {QStringLiteral("mask"), Oid(QStringLiteral("2.1.1.1.1.3.1")), "lanIfSubnetMask", SyntaxIpAddress, nullptr},
        {QStringLiteral("gateway"), Oid(QStringLiteral("2.1.1.1.1.4.1")), "lanIfDefaultGateway", SyntaxIpAddress, nullptr},
        {QStringLiteral("username"), Oid(QStringLiteral("4.1.1.1.3.1")), "usersName", SyntaxDisplayString, nullptr},
        {QStringLiteral("password"), Oid(QStringLiteral("4.1.1.1.4.1")), "usersPassword", SyntaxDisplayString, nullptr},
        {QStringLiteral("telnet_option"), Oid(QStringLiteral("4.4.1.0")), "telnet", SyntaxInteger, &File::Telnet},
        {QStringLiteral("telnet_timeout"), Oid(QStringLiteral("4.4.3.0")), "timeout", SyntaxInteger, &File::Timeout},
    };
}

QString RadioOid(int column, int radio)
{
    return Oid(QStringLiteral("2.1.3.3.1.1.1.%1.%2").arg(column).arg(radio));
}

KeyedEntry ChannelListKey(int r)
{
    return {Prefix(r) + QStringLiteral("channel_list"), RadioOid(5, r), "dot11ChannelList", SyntaxDisplayString,
            nullptr};
}

KeyedEntry AutoChannelScanEntry(int r)
{
    return {QString(), RadioOid(25, r), "dot11AutoChannelScan", SyntaxInteger, &Wireless::Dot11AutoChannelScan};
}

QString ChannelKey(int r)
{
    return Prefix(r) + QStringLiteral("channel");
}

QList<KeyedEntry> RadioKeys(int r)
{
    const QString p = Prefix(r);
    return {
        {p + QStringLiteral("ssid"), RadioOid(2, r), "dot11Ssid", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("ssid_broadcast"), RadioOid(3, r), "dot11SsidBroadcast", SyntaxInteger, &File::Dot11SsidBroadcast},
        {ChannelKey(r), RadioOid(4, r), "dot11Channel", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("rate"), RadioOid(12, r), "dot11DataRate", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("beacon_interval"), RadioOid(18, r), "dot11BeaconInterval", SyntaxInteger, nullptr},
        {p + QStringLiteral("dtim"), RadioOid(19, r), "dot11Dtim", SyntaxInteger, nullptr},
        {p + QStringLiteral("frag_threshold"), RadioOid(20, r), "dot11FragmentLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("rts_threshold"), RadioOid(21, r), "dot11RtsLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("radio_wave"), RadioOid(24, r), "dot11RadioWave", SyntaxInteger, &File::Dot11RadioWave},
    };
}

QString WepKeyKey(int r, int n)
{
    return Prefix(r) + QStringLiteral("key%1").arg(n);
}

QList<KeyedEntry> SecurityKeys(int r)
{
    const QString p = Prefix(r);
    const auto security = [r](int column) { return Oid(QStringLiteral("2.1.3.3.2.1.1.%1.%2").arg(column).arg(r)); };
    QList<KeyedEntry> keys = {
        {p + QStringLiteral("auth_type"), security(2), "dot11Authentication", SyntaxInteger, &File::Dot11Authentication},
        {p + QStringLiteral("wep_status"), security(3), "dot11Encryption", SyntaxInteger, &File::Dot11Encryption},
        {p + QStringLiteral("active_key_index"), security(4), "dot11KeyIndex", SyntaxInteger, &File::Dot11KeyIndex},
        {p + QStringLiteral("passphrase"), security(5), "dot11PassPhrase", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("cipher_type"), security(6), "dot11CipherType", SyntaxInteger, &File::Dot11CipherType},
        {p + QStringLiteral("group_key_update_interval"), security(7), "dot11GroupKeyUpdateInterval", SyntaxInteger, nullptr},
        {p + QStringLiteral("keytype"), security(8), "dot11KeyEntryMethod", SyntaxInteger, &File::Dot11KeyEntryMethod},
        {p + QStringLiteral("radius_server"), security(9), "dot11RadiusServer", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("radius_port"), security(10), "dot11RadiusPort", SyntaxInteger, nullptr},
        {p + QStringLiteral("radius_secret"), security(11), "dot11RadiusSecret", SyntaxDisplayString, nullptr},
    };
    for (int n = 1; n <= kWepKeys; ++n)
        keys.append({WepKeyKey(r, n), Oid(QStringLiteral("2.1.3.3.2.2.1.2.%1.%2").arg(r).arg(n)), "dot11WepKey",
                     SyntaxDisplayString, nullptr});
    return keys;
}

KeyedEntry MacAccessControlKey(int r)
{
    return {Prefix(r) + QStringLiteral("filter_mac_acl"), Oid(QStringLiteral("2.1.3.3.2.3.2.1.2.%1").arg(r)),
            "dot3MacAccessControl", SyntaxInteger, &Filter::Dot3MacAccessControl};
}

// A request for the agent with a copy of the module's settings and these
// entries (MVT_SV: each OID carries its instance).
class ConfigRequest : public CSnmpRequest
{
public:
    ConfigRequest(const QString &agent, bool moduleTimeout) : CSnmpRequest(SnmpSessionKind::Plugin)
    {
        ApplyAgentSettings(this, CPluginSettings::Module().Agent(agent, moduleTimeout));
        varList.SetListType(MVT_SV);
    }

    int Add(const KeyedEntry &entry, int access)
    {
        varList.Add(entry.oid, QLatin1String(entry.name), entry.syntax, access, entry.options);
        return varList.GetCount() - 1;
    }

    void Enable(int index, const QString &value)
    {
        SnmpVarEntry *entry = varList.GetAt(index);
        entry->access = AccessReadWrite;
        entry->value = value;
    }

    // Enables the entry with the file's value of its key, if the file has
    // one. Template files write a blank address as "key=": an empty value of
    // an address key is left out rather than fail the whole set.
    void EnableFrom(int index, const KeyedEntry &key, const ConfigMap &values)
    {
        if (!values.contains(key.key))
            return;
        const QString value = values.value(key.key);
        if (value.isEmpty() && key.syntax == SyntaxIpAddress)
            return;
        Enable(index, value);
    }

    // One set of the entries made valid; none is sent when there are none.
    void SetValid()
    {
        if (varList.CountWritable() > 0)
            Set(false);
    }
};

// Reads the entries in one get and appends their lines.
void ReadGroup(const QString &agent, const QList<KeyedEntry> &keys, QList<ConfigLine> *lines)
{
    ConfigRequest request(agent, false);
    for (const KeyedEntry &key : keys)
        request.Add(key, AccessReadWrite);
    request.Get(true);
    for (int i = 0; i < keys.size(); ++i)
        lines->append({keys[i].key, request.varList.GetAt(i)->value});
}

void WriteSystem(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, false);
    for (const KeyedEntry &key : SystemKeys())
        request.EnableFrom(request.Add(key, AccessInvalid), key, values);
    request.SetValid();
}

// The channels of both radios, read once per import when a channel key is
// there.
class ChannelLists
{
public:
    explicit ChannelLists(const QString &agent) : m_agent(agent) {}

    QStringList Of(int radio)
    {
        if (!m_read) {
            ConfigRequest lists(m_agent, false);
            for (const int r : kRadios)
                lists.Add(ChannelListKey(r), AccessReadOnly);
            lists.Get(true);
            for (int i = 0; i < kRadios.size(); ++i)
                m_channels.insert(kRadios[i], SplitChannelList(lists.varList.GetAt(i)->value));
            m_read = true;
        }
        return m_channels.value(radio);
    }

private:
    QString m_agent;
    bool m_read = false;
    QHash<int, QStringList> m_channels;
};

// Writes the radio table; false when a channel value is neither one of its
// radio's channels nor "Auto".
bool WriteWireless(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, false);
    ChannelLists channels(agent);
    bool channelsKnown = true;
    QHash<int, int> autoScan;
    QList<QPair<KeyedEntry, int>> entries;
    for (const int r : kRadios) {
        for (const KeyedEntry &key : RadioKeys(r))
            entries.append({key, request.Add(key, AccessInvalid)});
    }
    for (const int r : kRadios)
        autoScan.insert(r, request.Add(AutoChannelScanEntry(r), AccessInvalid));

    for (const auto &[key, index] : std::as_const(entries)) {
        const int radio = key.key.startsWith(Prefix(Trv6830Mib::kRadioA)) ? Trv6830Mib::kRadioA : Trv6830Mib::kRadioG;
        if (key.key != ChannelKey(radio)) {
            request.EnableFrom(index, key, values);
            continue;
        }
        if (!values.contains(key.key))
            continue;
        const QString value = values.value(key.key);
        if (channels.Of(radio).contains(value)) {
            request.Enable(index, value);
            request.Enable(autoScan.value(radio), QLatin1String(kDisable));
        } else if (value == QLatin1String(kAuto)) {
            request.Enable(autoScan.value(radio), QLatin1String(kEnable));
        } else {
            channelsKnown = false;
        }
    }
    request.SetValid();
    return channelsKnown;
}

void WriteSecurity(const QString &agent, const ConfigMap &values)
{
    // The MAC access lists of both radios, sent after the security settings.
    ConfigRequest filters(agent, false);
    for (const int r : kRadios) {
        const KeyedEntry acl = MacAccessControlKey(r);
        const int index = filters.Add(acl, AccessInvalid);
        if (!values.contains(acl.key))
            continue;
        filters.Enable(index, values.value(acl.key));
        for (int n = 1; n <= kMaxMacFilters; ++n) {
            const QString key = Prefix(r) + QStringLiteral("filter_mac_add%1").arg(n);
            if (!values.contains(key))
                break;
            SnmpVarEntry *row = filters.varList.Add(Oid(QStringLiteral("2.1.3.3.2.3.3.1.3.%1.%2").arg(r).arg(n)),
                                                    QStringLiteral("MAC Address"), SyntaxMacAddress, AccessReadWrite);
            row->value = values.value(key);
        }
    }

    ConfigRequest request(agent, true);
    for (const int r : kRadios) {
        const QString keyType = values.value(Prefix(r) + QStringLiteral("keytype"));
        for (const KeyedEntry &key : SecurityKeys(r)) {
            const int index = request.Add(key, AccessInvalid);
            request.EnableFrom(index, key, values);
        }
        // Template files write ASCII keys as hexadecimal digits.
        for (int n = 1; n <= kWepKeys; ++n) {
            SnmpVarEntry *entry = request.varList.GetAt(request.varList.GetCount() - kWepKeys + n - 1);
            if (values.contains(WepKeyKey(r, n)))
                entry->value = WepKeyForDevice(entry->value, keyType);
        }
    }
    request.SetValid();
    filters.SetValid();
}

} // namespace

QStringList SplitChannelList(const QString &list)
{
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void GetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    QList<ConfigLine> lines;
    if (groups & kPlugConfigSystem)
        ReadGroup(agent, SystemKeys(), &lines);
    if (groups & kPlugConfigWireless) {
        ReadGroup(agent, {ChannelListKey(Trv6830Mib::kRadioA), ChannelListKey(Trv6830Mib::kRadioG)}, &lines);
        QList<KeyedEntry> keys;
        for (const int r : kRadios)
            keys.append(RadioKeys(r));
        ReadGroup(agent, keys, &lines);
    }
    if (groups & kPlugConfigSecurity) {
        QList<KeyedEntry> keys;
        for (const int r : kRadios)
            keys.append(SecurityKeys(r));
        ReadGroup(agent, keys, &lines);
    }
    WriteConfigFile(path, lines, ConfigLineEnd::Lf);
}

void SetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    const ConfigMap values = ReadConfigFile(path);
    bool channelsKnown = true;
    if (groups & kPlugConfigSystem)
        WriteSystem(agent, values);
    if (groups & kPlugConfigWireless)
        channelsKnown = WriteWireless(agent, values);
    if (groups & kPlugConfigSecurity)
        WriteSecurity(agent, values);
    if (!channelsKnown)
        throw CNVException(QLatin1String(kUnknownChannelText), ConfigFileCode::UnknownChannel);
}

} // namespace Trv6830Config
