/*
 * Ties the key names of a configuration file to SNMP objects and carries values both ways.
 * ConfigKeyTable builds the entries that pair a key with its object id, syntax and option list;
 * such entries fill a ConfigRequest and, through ConfigValueRules, decide which values a file may
 * hold. For an export ReadConfigKeys gets the objects from the device and turns them into lines.
 * For an import ApplyConfigFile checks the file against the rules before it hands the values to
 * the group writers. Rules are built in order: the general rule of a key first, its limits
 * afterwards.
 */
#include "plugins/shell/config_keys.h"

#include "common/nv_exception.h"
#include "plugins/shell/admin_page.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"

// Every number other than kRadioA gets the "80211g_" keys: ChannelKey(kRadioA) is
// "80211a_channel", and any other radio gives "80211g_channel".
QString ConfigKeyTable::Prefix(int radio)
{
    return radio == kRadioA ? QStringLiteral("80211a_") : QStringLiteral("80211g_");
}

QString ConfigKeyTable::ChannelKey(int radio)
{
    return Prefix(radio) + QStringLiteral("channel");
}

QString ConfigKeyTable::KeyTypeKey(int radio)
{
    return Prefix(radio) + QStringLiteral("keytype");
}

QString ConfigKeyTable::WepKeyKey(int radio, int n)
{
    return Prefix(radio) + QStringLiteral("key%1").arg(n);
}

QString ConfigKeyTable::MacRowKey(int radio, int n)
{
    return Prefix(radio) + QStringLiteral("filter_mac_add%1").arg(n);
}

QString ConfigKeyTable::Oid(const QString &relative) const
{
    return m_root + QLatin1Char('.') + relative;
}

QList<ConfigKey> ConfigKeyTable::System() const
{
    return {
        {QStringLiteral("mask"), Oid(QStringLiteral("2.1.1.1.1.3.1")), "lanIfSubnetMask", SyntaxIpAddress, nullptr},
        {QStringLiteral("gateway"), Oid(QStringLiteral("2.1.1.1.1.4.1")), "lanIfDefaultGateway", SyntaxIpAddress, nullptr},
        {QStringLiteral("username"), Oid(QStringLiteral("4.1.1.1.3.1")), "usersName", SyntaxDisplayString, nullptr},
        {QStringLiteral("password"), Oid(QStringLiteral("4.1.1.1.4.1")), "usersPassword", SyntaxDisplayString, nullptr},
        {QStringLiteral("telnet_option"), Oid(QStringLiteral("4.4.1.0")), "telnet", SyntaxInteger, m_lists.telnet},
        {QStringLiteral("telnet_timeout"), Oid(QStringLiteral("4.4.3.0")), "timeout", SyntaxInteger, m_lists.timeout},
    };
}

ConfigKey ConfigKeyTable::ChannelList(int r) const
{
    return {Prefix(r) + QStringLiteral("channel_list"), Oid(QStringLiteral("2.1.3.3.1.1.1.5.%1").arg(r)),
            "dot11ChannelList", SyntaxDisplayString, nullptr};
}

ConfigKey ConfigKeyTable::AutoChannelScan(int r) const
{
    return {QString(), Oid(QStringLiteral("2.1.3.3.1.1.1.25.%1").arg(r)), "dot11AutoChannelScan", SyntaxInteger,
            m_lists.autoChannelScan};
}

QList<ConfigKey> ConfigKeyTable::Radio(int r) const
{
    const QString p = Prefix(r);
    // The radio number is the last part of the id: column 4 of radio 2 gives "2.1.3.3.1.1.1.4.2"
    // under the root. The columns are not consecutive, so a new entry needs its own column number
    // and not its position in the list.
    const auto radio = [&](int column) { return Oid(QStringLiteral("2.1.3.3.1.1.1.%1.%2").arg(column).arg(r)); };
    return {
        {p + QStringLiteral("ssid"), radio(2), "dot11Ssid", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("ssid_broadcast"), radio(3), "dot11SsidBroadcast", SyntaxInteger, m_lists.ssidBroadcast},
        {ChannelKey(r), radio(4), "dot11Channel", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("rate"), radio(12), "dot11DataRate", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("beacon_interval"), radio(18), "dot11BeaconInterval", SyntaxInteger, nullptr},
        {p + QStringLiteral("dtim"), radio(19), "dot11Dtim", SyntaxInteger, nullptr},
        {p + QStringLiteral("frag_threshold"), radio(20), "dot11FragmentLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("rts_threshold"), radio(21), "dot11RtsLength", SyntaxInteger, nullptr},
        {p + QStringLiteral("radio_wave"), radio(24), "dot11RadioWave", SyntaxInteger, m_lists.radioWave},
    };
}

QList<ConfigKey> ConfigKeyTable::Security(int r) const
{
    const QString p = Prefix(r);
    const auto security = [&](int column) { return Oid(QStringLiteral("2.1.3.3.2.1.1.%1.%2").arg(column).arg(r)); };
    QList<ConfigKey> keys = {
        {p + QStringLiteral("auth_type"), security(2), "dot11Authentication", SyntaxInteger, m_lists.authentication},
        {p + QStringLiteral("wep_status"), security(3), "dot11Encryption", SyntaxInteger, m_lists.encryption},
        {p + QStringLiteral("active_key_index"), security(4), "dot11KeyIndex", SyntaxInteger, m_lists.keyIndex},
        {p + QStringLiteral("passphrase"), security(5), "dot11PassPhrase", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("cipher_type"), security(6), "dot11CipherType", SyntaxInteger, m_lists.cipherType},
        {p + QStringLiteral("group_key_update_interval"), security(7), "dot11GroupKeyUpdateInterval", SyntaxInteger,
         nullptr},
        {KeyTypeKey(r), security(8), "dot11KeyEntryMethod", SyntaxInteger, m_lists.keyEntryMethod},
        {p + QStringLiteral("radius_server"), security(9), "dot11RadiusServer", SyntaxDisplayString, nullptr},
        {p + QStringLiteral("radius_port"), security(10), "dot11RadiusPort", SyntaxInteger, nullptr},
        {p + QStringLiteral("radius_secret"), security(11), "dot11RadiusSecret", SyntaxDisplayString, nullptr},
    };
    // The WEP keys sit in a table of their own, indexed by radio and then key number: key 3 of
    // radio 2 is "2.1.3.3.2.2.1.2.2.3" under the root. They follow the ten fixed entries, so key n
    // has index 9 + n in the list.
    for (int n = 1; n <= kWepKeys; ++n)
        keys.append({WepKeyKey(r, n), Oid(QStringLiteral("2.1.3.3.2.2.1.2.%1.%2").arg(r).arg(n)), "dot11WepKey",
                     SyntaxDisplayString, nullptr});
    return keys;
}

ConfigKey ConfigKeyTable::MacAccessControl(int r) const
{
    return {Prefix(r) + QStringLiteral("filter_mac_acl"), Oid(QStringLiteral("2.1.3.3.2.3.2.1.2.%1").arg(r)),
            "dot3MacAccessControl", SyntaxInteger, m_lists.macAccessControl};
}

QString ConfigKeyTable::MacRowOid(int r, int n) const
{
    return Oid(QStringLiteral("2.1.3.3.2.3.3.1.3.%1.%2").arg(r).arg(n));
}

ConfigRequest::ConfigRequest(const QString &agent, bool moduleTimeout) : CSnmpRequest(SnmpSessionKind::Plugin)
{
    ApplyAgentSettings(this, CPluginSettings::Module().Agent(agent, moduleTimeout));
    varList.SetListType(MVT_SV);
}

// The returned index is the handle for Enable and EnableFrom, and for varList.GetAt. It stays
// right as long as entries are only appended.
int ConfigRequest::Add(const ConfigKey &entry, int access)
{
    varList.Add(entry.oid, QLatin1String(entry.name), entry.syntax, access, entry.options);
    return varList.GetCount() - 1;
}

void ConfigRequest::Enable(int index, const QString &value)
{
    SnmpVarEntry *entry = varList.GetAt(index);
    entry->access = AccessReadWrite;
    entry->value = value;
}

// Sends nothing when no entry is writable, so a file that names none of the request's keys causes
// no set. Entries that depend on the file therefore have to be added with an access other than
// AccessReadWrite and raised by Enable.
void ConfigRequest::SetValid()
{
    if (varList.CountWritable() > 0)
        Set(false);
}

void ConfigRequest::EnableFrom(int index, const ConfigKey &key, const ConfigMap &values)
{
    if (!values.contains(key.key))
        return;
    const QString value = values.value(key.key);
    // An empty value can clear a text but is no number or address: "80211g_radius_secret=" is
    // enabled with an empty text, while "80211g_dtim=" leaves its entry untouched, just like a key
    // the file does not name.
    if (value.isEmpty() && key.syntax != SyntaxDisplayString && key.syntax != SyntaxOctetString)
        return;
    Enable(index, value);
}

// Derives the rule from the syntax: an integer with an option list takes its labels, one without,
// such as "80211g_dtim", a signed 32-bit number. An earlier rule of the key is replaced, limits
// included, so Add comes before Limit.
void ConfigValueRules::Add(const ConfigKey &key)
{
    using ConfigText::ValueKind;
    ConfigText::ValueRule rule;
    switch (key.syntax) {
    case SyntaxInteger:
        rule.kind = key.options ? ValueKind::Label : ValueKind::Signed32;
        rule.labels = key.options;
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxTimeTicks:
    case SyntaxUInteger:
        rule.kind = ValueKind::Unsigned32;
        break;
    case SyntaxIpAddress:
        rule.kind = ValueKind::Ipv4;
        break;
    case SyntaxMacAddress:
        rule.kind = ValueKind::Mac;
        break;
    default:
        break;
    }
    m_rules.Set(key.key, rule);
}

void ConfigValueRules::Add(const QList<ConfigKey> &keys)
{
    for (const ConfigKey &key : keys)
        Add(key);
}

void ConfigValueRules::AddFree(const QString &key)
{
    m_rules.Set(key, ConfigText::ValueRule());
}

void ConfigValueRules::AddRows(const QString &prefix, const ConfigText::ValueRule &rule)
{
    m_rules.AddRows(prefix, rule);
}

void ConfigValueRules::Limit(const QString &key, const std::function<void(ConfigText::ValueRule &)> &change)
{
    ConfigText::ValueRule rule = m_rules.Of(key);
    change(rule);
    m_rules.Set(key, rule);
}

void ConfigValueRules::AddRadioLimits(const QString &prefix, const RadioModel &model, bool performance)
{
    using ConfigText::ValueRule;
    // The bounds are captured by value because the returned function runs after range has
    // returned.
    const auto range = [](qint64 low, qint64 high) {
        return [low, high](ValueRule &rule) {
            rule.low = low;
            rule.high = high;
        };
    };
    Limit(prefix + QStringLiteral("ssid"), [](ValueRule &rule) {
        rule.required = true;
        rule.maxLength = RadioRules::kMaxSsidLength;
    });
    Limit(prefix + QStringLiteral("passphrase"), [](ValueRule &rule) {
        rule.minLength = RadioRules::kMinPassPhraseLength;
        rule.maxLength = RadioRules::kMaxPassPhraseLength;
        rule.secret = true;
    });
    Limit(prefix + QStringLiteral("radius_secret"), [](ValueRule &rule) {
        rule.maxLength = PageHelpers::kSecretLength;
        rule.secret = true;
    });
    // WEP keys are only marked secret, which keeps a refused key out of the error text. No length
    // is set, as a file may hold either the characters or their hexadecimal digits.
    for (int n = 1; n <= ConfigKeyTable::kWepKeys; ++n)
        Limit(prefix + QStringLiteral("key%1").arg(n), [](ValueRule &rule) { rule.secret = true; });
    Limit(prefix + QStringLiteral("radius_port"), range(RadioRules::kMinPort, RadioRules::kMaxPort));
    Limit(prefix + QStringLiteral("group_key_update_interval"),
          range(model.minGroupKeyInterval, model.maxGroupKeyInterval));
    // Without performance the four numbers below keep the rule they had, which after Add is the
    // plain signed 32-bit one.
    if (!performance)
        return;
    const struct
    {
        const char *key;
        RadioField field;
    } numbers[] = {
        {"beacon_interval", RadioField::BeaconInterval},
        {"dtim", RadioField::Dtim},
        {"frag_threshold", RadioField::FragmentLength},
        {"rts_threshold", RadioField::RtsLength},
    };
    for (const auto &number : numbers) {
        const RadioRules::RadioRange limits = RadioRules::PerformanceRange(number.field);
        Limit(prefix + QLatin1String(number.key), range(limits.low, limits.high));
    }
}

void ConfigValueRules::AddAdminLimits()
{
    Limit(QStringLiteral("username"), [](ConfigText::ValueRule &rule) { rule.maxLength = AdminPageLimits::kUserName; });
    Limit(QStringLiteral("password"), [](ConfigText::ValueRule &rule) {
        rule.maxLength = AdminPageLimits::kPassword;
        rule.secret = true;
    });
}

ConfigMap ConfigValueRules::Read(const QString &path) const
{
    ConfigMap values;
    for (const ConfigText::Line &line : ReadConfigFileLines(path)) {
        const ConfigText::ValueRule rule = m_rules.Of(line.key);
        const QString fault = ConfigText::ValueFault(rule, line.value);
        // The first refused value ends the reading with an exception, so a caller gets either all
        // the values or none.
        if (!fault.isEmpty())
            RefuseConfigValue(path, line, fault, rule.secret);
        values.insert(line.key, line.value);
    }
    return values;
}

ConfigValueRules ConfigKeyTable::ValueRules(const RadioModel &model) const
{
    ConfigValueRules rules;
    for (const int r : {kRadioA, kRadioG}) {
        // The order matters, as a later rule replaces an earlier one: AddFree has to follow
        // Add(Radio(r)), and AddRadioLimits has to come after every Add whose keys it narrows.
        rules.Add(Radio(r));
        // The channel rule decides a channel's text (-10002).
        rules.AddFree(ChannelKey(r));
        rules.Add(Security(r));
        rules.Add(MacAccessControl(r));
        rules.AddRows(Prefix(r) + QStringLiteral("filter_mac_add"), {ConfigText::ValueKind::Mac, nullptr});
        rules.AddRadioLimits(Prefix(r), model, true);
    }
    rules.Add(System());
    rules.AddAdminLimits();
    return rules;
}

// Appends to the list, so several groups can be gathered in one. A value that cannot be written
// into a file throws, and the lines appended before it stay in the list.
void ReadConfigKeys(const QString &agent, const QList<ConfigKey> &keys, QList<ConfigLine> *lines)
{
    ConfigRequest request(agent, false);
    for (const ConfigKey &key : keys)
        request.Add(key, AccessReadWrite);
    request.Get(true);
    // Each key was added once, in order, to a fresh request, so variable i belongs to keys[i].
    for (int i = 0; i < keys.size(); ++i)
        lines->append(DeviceConfigLine(keys[i].key, *request.varList.GetAt(i)));
}

void ApplyConfigFile(const QString &path, int groups, const ConfigValueRules &rules,
                     const ConfigGroupWriters &writers)
{
    // Read before any writer runs: a refused value throws here and no group is written.
    const ConfigMap values = rules.Read(path);
    bool channelsKnown = true;
    if (groups & kPlugConfigSystem)
        writers.system(values);
    // An unknown channel does not stop the import at once: security is still written if chosen,
    // and the exception comes at the end. On UnknownChannel the other chosen groups have thus
    // already been through their writers. When wireless is not among the groups, the flag stays
    // true and this exception is not thrown.
    if (groups & kPlugConfigWireless)
        channelsKnown = writers.wireless(values);
    if (groups & kPlugConfigSecurity)
        writers.security(values);
    if (!channelsKnown)
        throw CNVException(QLatin1String(kUnknownChannelText), ConfigFileCode::UnknownChannel);
}
