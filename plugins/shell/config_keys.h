#pragma once

#include "common/snmp/snmp_request.h"
#include "plugins/shell/config_file.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class NvOptionList;
struct RadioModel;

// The keys of the family's device configuration files and the MIB objects
// they stand for, under a model's private MIB root: what every model's
// import and export share. Keys of the first radio begin with "80211a_"
// (instance 1), of the second with "80211g_" (instance 2).
struct ConfigKey
{
    QString key;            // empty: an object no key names (the automatic scan)
    QString oid;
    const char *name;
    int syntax;
    NvOptionList *options;
};

// The option lists the file's labels go through, as the model has them.
struct ConfigKeyLists
{
    NvOptionList *telnet = nullptr;
    NvOptionList *timeout = nullptr;
    NvOptionList *ssidBroadcast = nullptr;
    NvOptionList *radioWave = nullptr;
    NvOptionList *autoChannelScan = nullptr;
    NvOptionList *authentication = nullptr;
    NvOptionList *encryption = nullptr;
    NvOptionList *keyIndex = nullptr;
    NvOptionList *cipherType = nullptr;
    NvOptionList *keyEntryMethod = nullptr;
    NvOptionList *macAccessControl = nullptr;
};

// What each key of a model's files may hold, checked for the whole file
// before anything is sent: a label that is none of its list's, a number the
// object cannot hold, a MAC row that is no address refuse the file with the
// line, the key and the value.
class ConfigValueRules
{
public:
    // The rule of the key's object: its option list's labels, a 32-bit number
    // (signed or not by its syntax), an address, or any text.
    void Add(const ConfigKey &key);
    void Add(const QList<ConfigKey> &keys);
    // A key whose model has a rule of its own (a channel, a clamped number).
    void AddFree(const QString &key);
    // Keys `prefix` followed by a row number from 1 (the MAC list's rows).
    void AddRows(const QString &prefix, const ConfigText::ValueRule &rule);
    // What the pages that set the keys' objects refuse, on top of what the
    // objects hold (call after Add): for a radio's keys under `prefix`
    // ("80211a_"), the SSID's length (and that there is one), the pass
    // phrase's and RADIUS secret's lengths, the RADIUS port's range and the
    // group key interval's by the model's record, and with `performance`
    // (the Performance page sets them) the ranges of the beacon interval,
    // DTIM, fragment and RTS lengths. The pass phrase, secret and WEP keys
    // are secrets: a refusal does not repeat them.
    void AddRadioLimits(const QString &prefix, const RadioModel &model, bool performance);
    // The Admin page's: the user name's and password's lengths (the
    // password a secret).
    void AddAdminLimits();

    // The file's lines with every value checked; throws CNVException
    // ReadFailed naming the file, line, key and value of the first refused
    // one. Keys without a rule are passed over, as the models do.
    ConfigMap Read(const QString &path) const;

private:
    // Changes the rule a key has so far.
    void Limit(const QString &key, const std::function<void(ConfigText::ValueRule &)> &change);

    ConfigText::RuleTable m_rules;
};

class ConfigKeyTable
{
public:
    static constexpr int kRadioA = 1;
    static constexpr int kRadioG = 2;
    static constexpr int kWepKeys = 4;
    static constexpr int kMaxMacRows = 256;
    // Channel values and the automatic scan's labels of the channel rule.
    static constexpr char kAuto[] = "Auto";
    static constexpr char kEnable[] = "Enable";
    static constexpr char kDisable[] = "Disable";

    ConfigKeyTable(const QString &root, const ConfigKeyLists &lists) : m_root(root), m_lists(lists) {}

    static QString Prefix(int radio);
    static QString ChannelKey(int radio);
    static QString KeyTypeKey(int radio);
    static QString WepKeyKey(int radio, int n);
    static QString MacRowKey(int radio, int n);

    // Group 1: mask, gateway, username, password, telnet option and time-out.
    QList<ConfigKey> System() const;
    // Group 2: the radio's channel list (written, never read), its nine
    // settings, and its automatic scan (set by the channel rule).
    ConfigKey ChannelList(int radio) const;
    QList<ConfigKey> Radio(int radio) const;
    ConfigKey AutoChannelScan(int radio) const;
    // Group 4: the radio's fourteen security settings (the four WEP keys
    // last), its MAC access control and the OID of row n of its MAC list.
    QList<ConfigKey> Security(int radio) const;
    ConfigKey MacAccessControl(int radio) const;
    QString MacRowOid(int radio, int n) const;
    // The rules of every key of the family's files, both radios, with the
    // limits of the model's pages (its radio record).
    ConfigValueRules ValueRules(const RadioModel &model) const;

private:
    QString Oid(const QString &relative) const;

    QString m_root;
    ConfigKeyLists m_lists;
};

// A request for the agent with a copy of the module's settings (the
// module's time-out with `moduleTimeout`) and entries of configuration keys
// (MVT_SV: each OID carries its instance).
class ConfigRequest : public CSnmpRequest
{
public:
    ConfigRequest(const QString &agent, bool moduleTimeout);
    // Appends the key's object with that access; its position.
    int Add(const ConfigKey &entry, int access);
    // Makes the entry read-write with the value.
    void Enable(int index, const QString &value);
    // Enables the entry with the file's value of its key, if the file has
    // one. An empty value of a number, label or address is no value (a
    // template's blank gateway, a writer's empty key type): sent, it would
    // be written as 0 or refuse the whole set, so it is left out.
    void EnableFrom(int index, const ConfigKey &key, const ConfigMap &values);
    // One set of the entries made valid; none is sent when there are none.
    void SetValid();
};

// Reads the keys' objects in one get and appends their lines.
void ReadConfigKeys(const QString &agent, const QList<ConfigKey> &keys, QList<ConfigLine> *lines);

// How a model writes each group of a file to a device; `wireless` answers
// false when a channel value was neither one of the radio's channels nor
// "Auto".
struct ConfigGroupWriters
{
    std::function<void(const ConfigMap &)> system;
    std::function<bool(const ConfigMap &)> wireless;
    std::function<void(const ConfigMap &)> security;
};

// Reads the whole file first and checks its values by `rules` (a file the
// reader refuses, -10001, sends nothing), then writes the selected groups in
// order: system, wireless, security. An unknown channel is thrown (-10002)
// once the others are written.
void ApplyConfigFile(const QString &path, int groups, const ConfigValueRules &rules,
                     const ConfigGroupWriters &writers);
