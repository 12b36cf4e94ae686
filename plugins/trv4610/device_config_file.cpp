/*
 * Moves device settings between SNMP and a key=value file, group by group. Reading collects the
 * lines of the selected groups and writes the file last; writing hands ApplyConfigFile one writer
 * function per group. The writers share a pattern: add the keys to a request as AccessInvalid,
 * enable those that the file and the model allow, then send with SetValid. The key table from Keys
 * and the radio list from Radios steer both directions.
 */
#include "plugins/trv4610/device_config_file.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/config_keys.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QStringList>

namespace {

using namespace TrvLists;

constexpr int kRadioA = ConfigKeyTable::kRadioA;
constexpr int kRadioG = ConfigKeyTable::kRadioG;

// The keys under the model's MIB, with the file's option lists.
ConfigKeyTable Keys()
{
    ConfigKeyLists lists;
    lists.telnet = &File::Telnet;
    lists.timeout = &File::Timeout;
    lists.ssidBroadcast = &File::Dot11SsidBroadcast;
    lists.radioWave = &File::Dot11RadioWave;
    lists.autoChannelScan = &Page::Dot11AutoChannelScan;
    lists.authentication = &File::Dot11Authentication;
    lists.encryption = &File::Dot11Encryption;
    lists.keyIndex = &File::Dot11KeyIndex;
    lists.cipherType = &File::Dot11CipherType;
    lists.keyEntryMethod = &File::Dot11KeyEntryMethod;
    lists.macAccessControl = &Page::Dot3MacAccessControl;
    return ConfigKeyTable(QLatin1String(TrvMib::kPrefix), lists);
}

QList<int> Radios()
{
    // The order matters to callers: WriteWireless matches its channel list answers to this list by
    // position.
    if (Trv4610::IsDualBand())
        return {kRadioA, kRadioG};
    return {kRadioA};
}

void WriteSystem(const QString &agent, const ConfigMap &values)
{
    // Entries join the request as AccessInvalid, and EnableFrom then takes the values from the
    // file.
    ConfigRequest request(agent, false);
    for (const ConfigKey &key : Keys().System())
        request.EnableFrom(request.Add(key, AccessInvalid), key, values);
    request.SetValid();
}

// Writes the wireless group; false when a channel value is not one of the
// radio's channels.
bool WriteWireless(const QString &agent, const ConfigMap &values)
{
    const ConfigKeyTable table = Keys();
    ConfigRequest request(agent, false);
    struct RadioEntries
    {
        int radio;
        QList<QPair<ConfigKey, int>> keys;
        int autoScan;
    };
    // Keeps each key with its index in the request, so that the second pass can enable entries
    // after all of them have been added.
    QList<RadioEntries> radios;
    for (const int r : {kRadioA, kRadioG}) {
        // An autoScan of -1 means that this model has no automatic channel entry, and the channel
        // handling below tests for it.
        RadioEntries entries{r, {}, -1};
        for (const ConfigKey &key : table.Radio(r))
            entries.keys.append({key, request.Add(key, AccessInvalid)});
        if (ThisModelIdentity().configAutoChannel)
            entries.autoScan = request.Add(table.AutoChannelScan(r), AccessInvalid);
        radios.append(entries);
    }

    QHash<int, QStringList> channels;
    bool channelsRead = false;
    bool channelError = false;
    const QList<int> served = Radios();
    for (const RadioEntries &radio : std::as_const(radios)) {
        // On a single-band model the second radio's entries stay AccessInvalid, even if the file
        // holds values for them.
        if (!served.contains(radio.radio))
            continue;
        for (const auto &[key, index] : radio.keys) {
            if (!values.contains(key.key))
                continue;
            const QString value = values.value(key.key);
            if (key.key != ConfigKeyTable::ChannelKey(radio.radio)) {
                request.EnableFrom(index, key, values);
                continue;
            }
            // The device is asked for its channels just once, and only if the file sets a channel.
            // This read comes before SetValid, so if it throws, none of the wireless settings has
            // been sent.
            if (!channelsRead) {
                ConfigRequest lists(agent, false);
                for (const int r : served)
                    lists.Add(table.ChannelList(r), AccessReadOnly);
                lists.Get(true);
                // Answer i belongs to served[i] because the lists were added in that same order.
                for (int i = 0; i < served.size(); ++i)
                    channels.insert(served[i], SplitChannelList(lists.varList.GetAt(i)->value));
                channelsRead = true;
            }
            const bool hasAutoScan = radio.autoScan >= 0;
            // The match is on exact text. With "36" in the device's list, a file value of "36"
            // sets the channel and turns automatic selection off, where the model has it, so that
            // the fixed channel takes effect.
            if (channels.value(radio.radio).contains(value)) {
                request.Enable(index, value);
                if (hasAutoScan)
                    request.Enable(radio.autoScan, QLatin1String(ConfigKeyTable::kDisable));
            } else if (hasAutoScan && value == QLatin1String(ConfigKeyTable::kAuto)) {
                // For the automatic value just the scan entry is enabled; the channel entry stays
                // AccessInvalid and is not written.
                request.Enable(radio.autoScan, QLatin1String(ConfigKeyTable::kEnable));
            } else {
                // The fault is noted, not thrown, so that the remaining settings are still sent
                // before the caller learns of it.
                channelError = true;
            }
        }
    }
    request.SetValid();
    return !channelError;
}

void WriteSecurity(const QString &agent, const ConfigMap &values)
{
    const ConfigKeyTable table = Keys();
    ConfigRequest request(agent, true);
    // A revision that waits a fixed time for the security set, whatever the
    // host's time-out.
    if (const int fixed = ThisModelIdentity().configSecurityTimeout)
        request.timeout = fixed;
    const QList<int> served = Radios();
    for (const int r : {kRadioA, kRadioG}) {
        // Looked up once per radio, as it tells WepKeyForDevice how to read the radio's WEP keys;
        // it is empty when the file has no such key.
        const QString keyType = values.value(ConfigKeyTable::KeyTypeKey(r));
        for (const ConfigKey &key : table.Security(r)) {
            const int index = request.Add(key, AccessInvalid);
            if (!served.contains(r) || !values.contains(key.key))
                continue;
            // Template files write ASCII WEP keys as hexadecimal digits.
            if (qstrcmp(key.name, "dot11WepKey") == 0)
                request.Enable(index, WepKeyForDevice(values.value(key.key), keyType));
            else
                request.EnableFrom(index, key, values);
        }
    }

    // This set goes first, so if it throws, the MAC access lists are not sent.
    request.SetValid();
    if (!ThisModelIdentity().configMacAccessList)
        return;
    // The MAC access lists travel in a second set, for both radios whatever
    // the model.
    ConfigRequest filters(agent, true);
    for (const int r : {kRadioA, kRadioG}) {
        const ConfigKey acl = table.MacAccessControl(r);
        const int index = filters.Add(acl, AccessInvalid);
        // Without the access control key in the file, the radio's MAC rows are passed over as
        // well.
        if (!values.contains(acl.key))
            continue;
        filters.EnableFrom(index, acl, values);
        for (int n = 1; n <= ConfigKeyTable::kMaxMacRows; ++n) {
            const QString key = ConfigKeyTable::MacRowKey(r, n);
            // Rows count from 1 without gaps: with rows 1, 2 and 4 in the file, 1 and 2 are sent
            // and 4 is ignored.
            if (!values.contains(key))
                break;
            filters.varList.Add(table.MacRowOid(r, n), QStringLiteral("MAC Address"), SyntaxMacAddress,
                                AccessReadWrite);
            // The entry just added is the last one, hence count - 1.
            filters.varList.GetAt(filters.varList.GetCount() - 1)->value = values.value(key);
        }
    }
    filters.SetValid();
}

} // namespace

QStringList SplitChannelList(const QString &list)
{
    // Collecting is true while the last character taken was not a blank. "36 40" gives "36" at the
    // blank and "40" after the loop; "36  40", with two blanks, gives "36" and " 40", as the
    // second blank starts the next text.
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
    // The last channel has no blank after it and is added here; a rest made up of blanks alone is
    // dropped, and an empty list gives no channels.
    if (collecting)
        channels << current;
    return channels;
}

void GetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    const ConfigKeyTable table = Keys();
    QList<ConfigLine> lines;
    const QList<int> radios = Radios();
    // The groups are bits that combine: 5 selects system (1) and security (4). Each read appends
    // to the same lines, so the file keeps this order.
    if (groups & kPlugConfigSystem)
        ReadConfigKeys(agent, table.System(), &lines);
    if (groups & kPlugConfigWireless) {
        // The channel lists of all served radios come first, then the radios' own settings, all in
        // one read.
        QList<ConfigKey> keys;
        for (const int r : radios)
            keys.append(table.ChannelList(r));
        for (const int r : radios)
            keys.append(table.Radio(r));
        ReadConfigKeys(agent, keys, &lines);
    }
    if (groups & kPlugConfigSecurity) {
        QList<ConfigKey> keys;
        for (const int r : radios)
            keys.append(table.Security(r));
        ReadConfigKeys(agent, keys, &lines);
    }
    // Reached only when no read has thrown, so a failed read does not touch the file.
    WriteConfigFile(path, lines);
}

void SetDeviceConfigFile(const QString &agent, const QString &path, int groups)
{
    // What the model's pages refuse, a file may not set either.
    ApplyConfigFile(path, groups, Keys().ValueRules(TrvWirelessMib::Radio().Model()),
                    {[&](const ConfigMap &values) { WriteSystem(agent, values); },
                     [&](const ConfigMap &values) { return WriteWireless(agent, values); },
                     [&](const ConfigMap &values) { WriteSecurity(agent, values); }});
}
