#include "plugins/trv6830/device_config_file.h"

#include "common/nv_exception.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/config_keys.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/radio/radio_tables.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"

#include <QHash>

#include <optional>

namespace Trv6830Config {

namespace {

using namespace Trv6830Lists;

constexpr int kRadioA = ConfigKeyTable::kRadioA;
constexpr int kRadioG = ConfigKeyTable::kRadioG;

// A radio of the file: its MIB instance and the prefix of its keys.
struct FileRadio
{
    int instance;
    QString prefix;

    // The shared table's key of this radio under this file's prefix.
    QString Key(const QString &tableKey) const { return prefix + tableKey.mid(ConfigKeyTable::Prefix(instance).size()); }
    ConfigKey Named(ConfigKey key) const
    {
        key.key = Key(key.key);
        return key;
    }
    QList<ConfigKey> Named(const QList<ConfigKey> &keys) const
    {
        QList<ConfigKey> named;
        for (const ConfigKey &key : keys)
            named.append(Named(key));
        return named;
    }
};

// The radios the profile's files hold: radio 1 under the profile's prefix,
// a second radio under "80211g_".
QList<FileRadio> FileRadios()
{
    QList<FileRadio> radios = {{kRadioA, QLatin1String(ThisModelIdentity().configFileRadio1Prefix)}};
    if (Trv6830::IsDualBand())
        radios.append({kRadioG, ConfigKeyTable::Prefix(kRadioG)});
    return radios;
}

// The keys under the profile's MIB root, with the file's option lists.
ConfigKeyTable Keys()
{
    ConfigKeyLists lists;
    lists.telnet = &File::Telnet;
    lists.timeout = &File::Timeout;
    lists.ssidBroadcast = &File::Dot11SsidBroadcast;
    lists.radioWave = &File::Dot11RadioWave;
    lists.autoChannelScan = &Wireless::Dot11AutoChannelScan;
    lists.authentication = &File::Dot11Authentication;
    lists.encryption = &File::Dot11Encryption;
    lists.keyIndex = &File::Dot11KeyIndex;
    lists.cipherType = &File::Dot11CipherType;
    lists.keyEntryMethod = &File::Dot11KeyEntryMethod;
    lists.macAccessControl = &Filter::Dot3MacAccessControl;
    return ConfigKeyTable(QLatin1String(ThisModelIdentity().mibRoot), lists);
}

// What every value of the profile's files may hold: what the objects hold,
// within what the profile's pages take.
ConfigValueRules ConfigFileRules()
{
    const ConfigKeyTable table = Keys();
    ConfigValueRules rules;
    for (const FileRadio &r : FileRadios()) {
        rules.Add(r.Named(table.Radio(r.instance)));
        // The channel rule decides a channel's text (-10002).
        rules.AddFree(r.Key(ConfigKeyTable::ChannelKey(r.instance)));
        rules.Add(r.Named(table.Security(r.instance)));
        rules.Add(r.Named(table.MacAccessControl(r.instance)));
        rules.AddRows(r.prefix + QStringLiteral("filter_mac_add"), {ConfigText::ValueKind::Mac, nullptr});
        rules.AddRadioLimits(r.prefix, Trv6830Mib::Radio().Model(), true);
    }
    rules.Add(table.System());
    rules.AddAdminLimits();
    return rules;
}

constexpr char kConfigTelnetKey[] = "telnet_option";

// The device's ssh, which the Admin page's console settings also write.
ConfigKey ConfigSshKey()
{
    return {QString(), Trv6830::Oid(QStringLiteral("4.4.2.0")), "ssh", SyntaxInteger, &Admin::Ssh};
}

// Sets ssh to `value` in a request of its own.
void SetConfigSsh(const QString &agent, const QString &value)
{
    ConfigRequest request(agent, false);
    request.Enable(request.Add(ConfigSshKey(), AccessInvalid), value);
    request.Set(false);
}

// Before a file turns telnet on, the profiles that want it switch ssh off,
// so that the device never offers both; the ssh the device had, null when
// it was left alone.
std::optional<QString> SshOffBeforeTelnet(const QString &agent, const ConfigMap &values)
{
    if (!ThisModelIdentity().sshOffBeforeTelnetOn
        || values.value(QLatin1String(kConfigTelnetKey)) != QLatin1String(ConfigKeyTable::kEnable))
        return std::nullopt;
    ConfigRequest read(agent, false);
    read.Add(ConfigSshKey(), AccessReadWrite);
    read.Get(true);
    const QString before = read.varList.GetAt(0)->value;
    SetConfigSsh(agent, QLatin1String(ConfigKeyTable::kDisable));
    return before;
}

void WriteSystem(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, false);
    for (const ConfigKey &key : Keys().System())
        request.EnableFrom(request.Add(key, AccessInvalid), key, values);
    const std::optional<QString> sshBefore = SshOffBeforeTelnet(agent, values);
    try {
        request.SetValid();
    } catch (const CNVException &) {
        // A device left with neither console: ssh goes back as it was
        // (best effort; the set's own failure is what the caller hears).
        if (sshBefore) {
            try {
                SetConfigSsh(agent, *sshBefore);
            } catch (const CNVException &) {
            }
        }
        throw;
    }
}

// The channels of the file's radios, read once per import when a channel
// key is there.
class ChannelLists
{
public:
    explicit ChannelLists(const QString &agent) : m_agent(agent) {}

    QStringList Of(int radio)
    {
        if (!m_read) {
            const QList<FileRadio> radios = FileRadios();
            ConfigRequest lists(m_agent, false);
            for (const FileRadio &r : radios)
                lists.Add(Keys().ChannelList(r.instance), AccessReadOnly);
            lists.Get(true);
            for (int i = 0; i < radios.size(); ++i)
                m_channels.insert(radios[i].instance, SplitChannelList(lists.varList.GetAt(i)->value));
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
    const ConfigKeyTable table = Keys();
    ConfigRequest request(agent, false);
    ChannelLists channels(agent);
    bool channelsKnown = true;
    QHash<int, int> autoScan;
    struct Entry
    {
        ConfigKey key;
        int index;
        FileRadio radio;
    };
    QList<Entry> entries;
    const QList<FileRadio> radios = FileRadios();
    for (const FileRadio &r : radios) {
        for (const ConfigKey &key : r.Named(table.Radio(r.instance)))
            entries.append({key, request.Add(key, AccessInvalid), r});
    }
    for (const FileRadio &r : radios)
        autoScan.insert(r.instance, request.Add(table.AutoChannelScan(r.instance), AccessInvalid));

    for (const auto &[key, index, r] : std::as_const(entries)) {
        const int radio = r.instance;
        if (key.key != r.Key(ConfigKeyTable::ChannelKey(radio))) {
            request.EnableFrom(index, key, values);
            continue;
        }
        if (!values.contains(key.key))
            continue;
        const QString value = values.value(key.key);
        if (channels.Of(radio).contains(value)) {
            request.Enable(index, value);
            if (ThisModelIdentity().listedChannelStopsAutoScan)
                request.Enable(autoScan.value(radio), QLatin1String(ConfigKeyTable::kDisable));
        } else if (value == QLatin1String(ConfigKeyTable::kAuto)) {
            request.Enable(autoScan.value(radio), QLatin1String(ConfigKeyTable::kEnable));
        } else {
            channelsKnown = false;
        }
    }
    request.SetValid();
    return channelsKnown;
}

void WriteSecurity(const QString &agent, const ConfigMap &values)
{
    const ConfigKeyTable table = Keys();
    const QList<FileRadio> radios = FileRadios();
    // The MAC access lists of the file's radios, sent after the security
    // settings.
    ConfigRequest filters(agent, false);
    for (const FileRadio &r : radios) {
        const ConfigKey acl = r.Named(table.MacAccessControl(r.instance));
        const int index = filters.Add(acl, AccessInvalid);
        if (!values.contains(acl.key))
            continue;
        filters.EnableFrom(index, acl, values);
        const auto rowKey = [&](int n) { return r.Key(ConfigKeyTable::MacRowKey(r.instance, n)); };
        for (int n = 1; n <= ConfigKeyTable::kMaxMacRows && values.contains(rowKey(n)); ++n) {
            SnmpVarEntry *row = filters.varList.Add(table.MacRowOid(r.instance, n), QStringLiteral("MAC Address"),
                                                    SyntaxMacAddress, AccessReadWrite);
            row->value = values.value(rowKey(n));
        }
    }

    ConfigRequest request(agent, true);
    for (const FileRadio &r : radios) {
        const QString keyType = values.value(r.Key(ConfigKeyTable::KeyTypeKey(r.instance)));
        for (const ConfigKey &key : r.Named(table.Security(r.instance)))
            request.EnableFrom(request.Add(key, AccessInvalid), key, values);
        // Template files write ASCII keys as hexadecimal digits.
        for (int n = 1; n <= ConfigKeyTable::kWepKeys; ++n) {
            SnmpVarEntry *entry = request.varList.GetAt(request.varList.GetCount() - ConfigKeyTable::kWepKeys + n - 1);
            if (values.contains(r.Key(ConfigKeyTable::WepKeyKey(r.instance, n))))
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
    const ConfigKeyTable table = Keys();
    QList<ConfigLine> lines;
    if (groups & kPlugConfigSystem)
        ReadConfigKeys(agent, table.System(), &lines);
    const QList<FileRadio> radios = FileRadios();
    QList<ConfigKey> channelLists;
    QList<ConfigKey> radioKeys;
    QList<ConfigKey> securityKeys;
    for (const FileRadio &r : radios) {
        channelLists.append(r.Named(table.ChannelList(r.instance)));
        radioKeys.append(r.Named(table.Radio(r.instance)));
        securityKeys.append(r.Named(table.Security(r.instance)));
    }
    if (groups & kPlugConfigWireless) {
        ReadConfigKeys(agent, channelLists, &lines);
        ReadConfigKeys(agent, radioKeys, &lines);
    }
    if (groups & kPlugConfigSecurity)
        ReadConfigKeys(agent, securityKeys, &lines);
    WriteConfigFile(path, lines, ConfigLineEnd::Lf);
}

void SetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    ApplyConfigFile(path, groups, ConfigFileRules(),
                    {[&](const ConfigMap &values) { WriteSystem(agent, values); },
                     [&](const ConfigMap &values) { return WriteWireless(agent, values); },
                     [&](const ConfigMap &values) { WriteSecurity(agent, values); }});
}

} // namespace Trv6830Config
