#include "plugins/trv6830/device_config_file.h"

#include "common/nv_exception.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/config_keys.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"

#include <QHash>

namespace Trv6830Config {

namespace {

using namespace Trv6830Lists;

constexpr int kRadioA = ConfigKeyTable::kRadioA;
constexpr int kRadioG = ConfigKeyTable::kRadioG;
const QList<int> kRadios = {kRadioA, kRadioG};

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

void WriteSystem(const QString &agent, const ConfigMap &values)
{
    ConfigRequest request(agent, false);
    for (const ConfigKey &key : Keys().System())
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
                lists.Add(Keys().ChannelList(r), AccessReadOnly);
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
    const ConfigKeyTable table = Keys();
    ConfigRequest request(agent, false);
    ChannelLists channels(agent);
    bool channelsKnown = true;
    QHash<int, int> autoScan;
    QList<QPair<ConfigKey, int>> entries;
    for (const int r : kRadios) {
        for (const ConfigKey &key : table.Radio(r))
            entries.append({key, request.Add(key, AccessInvalid)});
    }
    for (const int r : kRadios)
        autoScan.insert(r, request.Add(table.AutoChannelScan(r), AccessInvalid));

    for (const auto &[key, index] : std::as_const(entries)) {
        const int radio = key.key.startsWith(ConfigKeyTable::Prefix(kRadioA)) ? kRadioA : kRadioG;
        if (key.key != ConfigKeyTable::ChannelKey(radio)) {
            request.EnableFrom(index, key, values);
            continue;
        }
        if (!values.contains(key.key))
            continue;
        const QString value = values.value(key.key);
        if (channels.Of(radio).contains(value)) {
            request.Enable(index, value);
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
    // The MAC access lists of both radios, sent after the security settings.
    ConfigRequest filters(agent, false);
    for (const int r : kRadios) {
        const ConfigKey acl = table.MacAccessControl(r);
        const int index = filters.Add(acl, AccessInvalid);
        if (!values.contains(acl.key))
            continue;
        filters.EnableFrom(index, acl, values);
        for (int n = 1; n <= ConfigKeyTable::kMaxMacRows && values.contains(ConfigKeyTable::MacRowKey(r, n)); ++n) {
            SnmpVarEntry *row = filters.varList.Add(table.MacRowOid(r, n), QStringLiteral("MAC Address"),
                                                    SyntaxMacAddress, AccessReadWrite);
            row->value = values.value(ConfigKeyTable::MacRowKey(r, n));
        }
    }

    ConfigRequest request(agent, true);
    for (const int r : kRadios) {
        const QString keyType = values.value(ConfigKeyTable::KeyTypeKey(r));
        for (const ConfigKey &key : table.Security(r))
            request.EnableFrom(request.Add(key, AccessInvalid), key, values);
        // Template files write ASCII keys as hexadecimal digits.
        for (int n = 1; n <= ConfigKeyTable::kWepKeys; ++n) {
            SnmpVarEntry *entry = request.varList.GetAt(request.varList.GetCount() - ConfigKeyTable::kWepKeys + n - 1);
            if (values.contains(ConfigKeyTable::WepKeyKey(r, n)))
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
    if (groups & kPlugConfigWireless) {
        ReadConfigKeys(agent, {table.ChannelList(kRadioA), table.ChannelList(kRadioG)}, &lines);
        ReadConfigKeys(agent, table.Radio(kRadioA) + table.Radio(kRadioG), &lines);
    }
    if (groups & kPlugConfigSecurity)
        ReadConfigKeys(agent, table.Security(kRadioA) + table.Security(kRadioG), &lines);
    WriteConfigFile(path, lines, ConfigLineEnd::Lf);
}

void SetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    ApplyConfigFile(path, groups, Keys().ValueRules(),
                    {[&](const ConfigMap &values) { WriteSystem(agent, values); },
                     [&](const ConfigMap &values) { return WriteWireless(agent, values); },
                     [&](const ConfigMap &values) { WriteSecurity(agent, values); }});
}

} // namespace Trv6830Config
