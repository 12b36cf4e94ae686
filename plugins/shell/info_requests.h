#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>
#include <QStringList>

class NvOptionList;
struct SnmpVarEntry;

// The MIB objects of the information reads and device commands, as the model
// gives them (static tables ended by {}); the reads themselves are the same
// for every model of the family. A table left null makes its read do nothing.
struct InfoTables
{
    // MVT_SV: the client information refresh of each radio (all set to 1).
    const SnmpVarEntry *clientRefresh = nullptr;
    // MVT_UMV, walked: MAC, band, authentication, RSSI, power save, SSID index.
    const SnmpVarEntry *clientTable = nullptr;
    // MVT_SV: address, up-time, then three counters per radio (entries start
    // invalid; the read makes those of `radios` readable).
    const SnmpVarEntry *trafficCounters = nullptr;
    const SnmpVarEntry *errorCounters = nullptr;
    // MVT_SV: per radio SSID, channel, AP mode, authentication, wifi mode.
    const SnmpVarEntry *basicConfig = nullptr;
    // Turn the basic configuration's authentication and AP mode labels back
    // into their numbers.
    const NvOptionList *basicAuthentication = nullptr;
    const NvOptionList *basicApMode = nullptr;
    // SVT_SV: the objects that start a rogue survey (the values they take
    // are the model identity's).
    const SnmpVarEntry *rogueStart = nullptr;
    // MVT_UMV, walked, columns in RogueColumn order.
    const SnmpVarEntry *rogueSurvey = nullptr;
    // SVT_SV: the MAC address of the station to disconnect, the kick-off.
    const SnmpVarEntry *kickOff = nullptr;
    // A survey whose start the device refuses or does not answer: an empty
    // result carrying the reply's message, or (false) no callback at all.
    bool answerFailedSurvey = true;
};

// The information the host polls in the background, read asynchronously
// over the tables of ThisPluginModel().info; each result reaches the host's
// callback once, on the user-interface thread, and is freed when the
// callback returns. The description's hooks name these functions.
namespace InfoRequests {

// Column positions of InfoTables::rogueSurvey.
enum RogueColumn { RogueType, RogueChannel, RogueRssi, RogueBssid, RogueSecurity, RogueMode, RogueSsid };

// The client table: a refresh set, then a walk of the table; one result per
// walk, with that walk's rows only, to the callback of its own call (walks
// of one device at once never mix; a walk that breaks off delivers nothing
// and leaves nothing for another). Throws CNVException when the refresh
// cannot be sent.
void GetClients(const QString &agent, PlugResultCallback callback, void *user);
// Traffic or error counters of each radio (one read).
void GetTraffic(const QString &agent, PlugResultCallback callback, void *user);
void GetErrors(const QString &agent, PlugResultCallback callback, void *user);
// The basic wireless settings of each radio; `text` comes back in the
// header. When the read cannot start, the callback is called at once with
// no rows and a non-zero status (the failure's code).
void GetBasicConfig(const QString &agent, const QString &text, PlugResultCallback callback,
                    void *user);
// A rogue survey: a set that starts it, then a walk of its table, kept
// apart from every other walk as the client walk is; the result goes to the
// command callback the host gave with this call. Throws CNVException when
// the set cannot be sent.
void StartRogueSurvey(const QString &agent, void *user);
// Disconnects the station with that MAC address (synchronous set).
void KickOff(const QString &agent, const QString &mac);

} // namespace InfoRequests
