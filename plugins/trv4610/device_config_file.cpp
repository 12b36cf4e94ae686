#include "plugins/trv4610/device_config_file.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/option_lists.h"

#include <QStringList>

namespace {

using namespace TrvLists;

constexpr int kMaxMacFilters = 256;
constexpr char kAuto[] = "Auto";
constexpr char kEnable[] = "Enable";
constexpr char kDisable[] = "Disable";

// One setting of the file: its key, its MIB object and how its value reads.
struct KeyedEntry
{
    QString key;
    QString oid;
    const char *name;
    int syntax;
    NvOptionList *options;
};

QString Oid(const QString &suffix)
{
    return QLatin1String(TrvMib::kPrefix) + QLatin1Char('.') + suffix;
}

QString Prefix(int radio)
{
    return radio == TrvMib::kRadioA ? QStringLiteral("80211a_") : QStringLiteral("80211g_");
}

QList<int> Radios()
{
    if (Trv4610::IsDualBand())
        return {TrvMib::kRadioA, TrvMib::kRadioG};
    return {TrvMib::kRadioA};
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

KeyedEntry ChannelListKey(int r)
{
    return {Prefix(r) + QStringLiteral("channel_list"), Oid(QStringLiteral("2.1.3.3.1.1.1.5.%1").arg(r)),
            "dot11ChannelList", SyntaxDisplayString, nullptr};
}

KeyedEntry AutoChannelScanEntry(int r)
{
    return {QString(), Oid(QStringLiteral("2.1.3.3.1.1.1.25.%1").arg(r)), "dot11AutoChannelScan",
            SyntaxInteger, &Page::Dot11AutoChannelScan};
}

QList<KeyedEntry> RadioKeys(int r)
{
    const QString p = Prefix(r);
    const auto radio = [r](const char *column) { return Oid(QStringLiteral("2.1.3.3.1.1.1.%1.%2").arg(QLatin1String(column)).arg(r)); };
    return {
        {p + QStringLiteral("ssid"), radio("2"), "dot11Ssid", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("ssid_broadcast"), radio("3"), "dot11SsidBroadcast", SyntaxInteger, &File::Dot11SsidBroadcast},
        {p + QStringLiteral("channel"), radio("4"), "dot11Channel", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("rate"), radio("12"), "dot11DataRate", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("beacon_interval"), radio("18"), "dot11BeaconInterval", SyntaxInteger, nullptr},
        {p + QStringLiteral("dtim"), radio("19"), "dot11Dtim", SyntaxInteger, nullptr},
        {p + QStringLiteral("frag_threshold"), radio("20"), "dot11FragmentLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("rts_threshold"), radio("21"), "dot11RtsLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("radio_wave"), radio("24"), "dot11RadioWave", SyntaxInteger, &File::Dot11RadioWave},
    };
}

QList<KeyedEntry> SecurityKeys(int r)
{
    const QString p = Prefix(r);
    const auto security = [r](const char *column) { return Oid(QStringLiteral("2.1.3.3.2.1.1.%1.%2").arg(QLatin1String(column)).arg(r)); };
    QList<KeyedEntry> keys = {
        {p + QStringLiteral("auth_type"), security("2"), "dot11Authentication", SyntaxInteger, &File::Dot11Authentication},
        {p + QStringLiteral("wep_status"), security("3"), "dot11Encryption", SyntaxInteger, &File::Dot11Encryption},
        {p + QStringLiteral("active_key_index"), security("4"), "dot11KeyIndex", SyntaxInteger, &File::Dot11KeyIndex},
        {p + QStringLiteral("passphrase"), security("5"), "dot11PassPhrase", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("cipher_type"), security("6"), "dot11CipherType", SyntaxInteger, &File::Dot11CipherType},
        {p + QStringLiteral("group_key_update_interval"), security("7"), "dot11GroupKeyUpdateInterval", SyntaxInteger, nullptr},
        {p + QStringLiteral("keytype"), security("8"), "dot11KeyEntryMethod", SyntaxInteger, &File::Dot11KeyEntryMethod},
        {p + QStringLiteral("radius_server"), security("9"), "dot11RadiusServer", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("radius_port"), security("10"), "dot11RadiusPort", SyntaxInteger, nullptr},
        {p + QStringLiteral("radius_secret"), security("11"), "dot11RadiusSecret", SyntaxDisplayString, nullptr},
    };
    for (int n = 1; n <= 4; ++n)
        keys.append({p + QStringLiteral("key%1").arg(n), Oid(QStringLiteral("2.1.3.3.2.2.1.2.%1.%2").arg(r).arg(n)),
                     "dot11WepKey", SyntaxDisplayString, nullptr});
    return keys;
}

KeyedEntry MacAccessControlKey(int r)
{
    return {Prefix(r) + QStringLiteral("filter_mac_acl"), Oid(QStringLiteral("2.1.3.3.2.3.2.1.2.%1").arg(r)),
            "dot3MacAccessControl", SyntaxInteger, &Page::Dot3MacAccessControl};
}

// A request for the agent with the module's settings and these entries
// (MVT_SV: each OID carries its instance), every one with `access`.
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

    // One set of the entries made valid; none are sent when there are none.
    void SetValid()
    {
        if (varList.CountWritable() > 0)
            Set(false);
    }
};

// Reads the entries of one group and appends their lines.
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
    for (const KeyedEntry &key : SystemKeys()) {
        const int index = request.Add(key, AccessInvalid);
        if (values.contains(key.key))
            request.Enable(index, values.value(key.key));
    }
    request.SetValid();
}

// Writes the wireless group; false when a channel value is not one of the
// radio's channels.
bool WriteWireless(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, false);
    struct RadioEntries
    {
        int radio;
        QList<QPair<KeyedEntry, int>> keys;
        int autoScan;
    };
    QList<RadioEntries> radios;
    for (const int r : {TrvMib::kRadioA, TrvMib::kRadioG}) {
        RadioEntries entries{r, {}, -1};
        for (const KeyedEntry &key : RadioKeys(r))
            entries.keys.append({key, request.Add(key, AccessInvalid)});
        entries.autoScan = request.Add(AutoChannelScanEntry(r), AccessInvalid);
        radios.append(entries);
    }

    QHash<int, QStringList> channels;
    bool channelsRead = false;
    bool channelError = false;
    const QList<int> served = Radios();
    for (const RadioEntries &radio : std::as_const(radios)) {
        if (!served.contains(radio.radio))
            continue;
        for (const auto &[key, index] : radio.keys) {
            if (!values.contains(key.key))
                continue;
            const QString value = values.value(key.key);
            if (key.key != Prefix(radio.radio) + QStringLiteral("channel")) {
                request.Enable(index, value);
                continue;
            }
            if (!channelsRead) {
                ConfigRequest lists(agent, false);
                for (const int r : served)
                    lists.Add(ChannelListKey(r), AccessReadOnly);
                lists.Get(true);
                for (int i = 0; i < served.size(); ++i)
                    channels.insert(served[i], SplitChannelList(lists.varList.GetAt(i)->value));
                channelsRead = true;
            }
            if (channels.value(radio.radio).contains(value)) {
                request.Enable(index, value);
                request.Enable(radio.autoScan, QLatin1String(kDisable));
            } else if (value == QLatin1String(kAuto)) {
                request.Enable(radio.autoScan, QLatin1String(kEnable));
            } else {
                channelError = true;
            }
        }
    }
    request.SetValid();
    return !channelError;
}

void WriteSecurity(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, true);
    const QList<int> served = Radios();
    for (const int r : {TrvMib::kRadioA, TrvMib::kRadioG}) {
        const QString keyType = values.value(Prefix(r) + QStringLiteral("keytype"));
        for (const KeyedEntry &key : SecurityKeys(r)) {
            const int index = request.Add(key, AccessInvalid);
            if (!served.contains(r) || !values.contains(key.key))
                continue;
            // Template files write ASCII WEP keys as hexadecimal digits.
            const bool wepKey = qstrcmp(key.name, "dot11WepKey") == 0;
            request.Enable(index, wepKey ? WepKeyForDevice(values.value(key.key), keyType) : values.value(key.key));
        }
    }

    // The MAC access lists travel in a second set, for both radios whatever
    // the model.
    ConfigRequest filters(agent, true);
    for (const int r : {TrvMib::kRadioA, TrvMib::kRadioG}) {
        const KeyedEntry acl = MacAccessControlKey(r);
        const int index = filters.Add(acl, AccessInvalid);
        if (!values.contains(acl.key))
            continue;
        filters.Enable(index, values.value(acl.key));
        for (int n = 1; n <= kMaxMacFilters; ++n) {
            const QString key = Prefix(r) + QStringLiteral("filter_mac_add%1").arg(n);
            if (!values.contains(key))
                break;
            filters.varList.Add(Oid(QStringLiteral("2.1.3.3.2.3.3.1.3.%1.%2").arg(r).arg(n)),
                                QStringLiteral("MAC Address"), SyntaxMacAddress, AccessReadWrite);
            filters.varList.GetAt(filters.varList.GetCount() - 1)->value = values.value(key);
        }
    }
    request.SetValid();
    filters.SetValid();
}

} // namespace

QStringList SplitChannelList(const QString &list)
{
    QStringList channels;
    QString current;
    bool collecting = false;
    for (const QChar c : list) {
        if (c == QLatin1Char(' ') && collecting) {
            channels << current;
            current.clear();
            collecting = false;
            continue;
        }
        current += c;
        collecting = c != QLatin1Char(' ');
    }
    if (collecting)
        channels << current;
    return channels;
}

void GetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    QList<ConfigLine> lines;
    const QList<int> radios = Radios();
    if (groups & kPlugConfigSystem)
        ReadGroup(agent, SystemKeys(), &lines);
    if (groups & kPlugConfigWireless) {
        QList<KeyedEntry> keys;
        for (const int r : radios)
            keys.append(ChannelListKey(r));
        for (const int r : radios)
            keys.append(RadioKeys(r));
        ReadGroup(agent, keys, &lines);
    }
    if (groups & kPlugConfigSecurity) {
        QList<KeyedEntry> keys;
        for (const int r : radios)
            keys.append(SecurityKeys(r));
        ReadGroup(agent, keys, &lines);
    }
    WriteConfigFile(path, lines);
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
