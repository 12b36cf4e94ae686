/*
 * Runs the background status reads for one device and turns each SNMP answer into a result set for
 * the host's callback. The client list is a set followed by a table walk, filtered row by row;
 * counters and basic settings are single asynchronous reads whose callback and user pointer travel
 * in a small heap record. That record belongs to the sender until the request has gone out, then
 * to the completion function. An answer with an error code is dropped without a callback. A failed
 * send leaves GetClients as an exception, shows a message for the counters, and delivers a header
 * without rows for the basic settings.
 */
#include "plugins/trx5720/core/status_queries.h"

#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_async_request.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/result_set.h"
#include "plugins/shell/table_walk.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/core/trx5720_model.h"
#include "plugins/trx5720/core/value_maps.h"

namespace StatusQueries {

namespace {

constexpr char kNoStation[] = "000000000000";
// A client row is accepted only with exactly this many variables, so the number has to change
// together with the columns of kClientTable.
constexpr int kClientColumns = 6;
// Time-out of the counter and basic-configuration reads, hundredths of a second.
constexpr int kReadTimeout = 2000;

// Gives an empty string when GetAt finds no entry, so callers can read a short answer without
// checking its length first.
QString Value(const CSnmpVarList &list, int index)
{
    const SnmpVarEntry *entry = list.GetAt(index);
    return entry ? entry->value : QString();
}

// The time-out is changed in a local copy, so the module's own settings keep theirs for other
// requests.
SnmpAgentSettings AgentWithTimeout(const QString &agent, int timeout)
{
    SnmpAgentSettings settings = CPluginSettings::Module().Agent(agent);
    settings.timeout = timeout;
    return settings;
}

// Client table --------------------------------------------------------------

void AddClientRow(CPlugResultSet &set, const CSnmpVarList &list)
{
    using namespace TrxMib;
    const QString mac = Value(list, ClientMac);
    if (list.GetCount() != kClientColumns || mac.isEmpty() || mac == QLatin1String(kNotDoneValueText)
        || mac == QLatin1String(kNoStation))
        return;   // a free row, or the walk ran past the table
    PlugClientRow &row = set.AddRow().client;
    row.band = set.Keep(Value(list, ClientBand));
    row.mac = set.Keep(mac);
    row.authentication = set.Keep(Value(list, ClientAuthentication));
    // The one number in the row. toInt gives 0 for text that is not a whole number, so 0 can also
    // stand for an unreadable value.
    row.signal = Value(list, ClientRssi).toInt();
    row.powerSave = set.Keep(Value(list, ClientPsm));
    row.ssidIndex = set.Keep(Value(list, ClientSsidIndex));
}

// Counters ------------------------------------------------------------------

struct CounterRead
{
    PlugResultCallback callback;
    void *user;
};

// Completion of both the traffic and the error read: the table that was sent decides what entries
// 2 to 4 mean, and they land in value1 to value3 either way.
void OnCounters(SnmpResult *result, CSnmpVarList *list, void *user)
{
    // Takes the record back before the result code is looked at, so that the early return on an
    // error frees it too.
    const std::unique_ptr<CounterRead> read(static_cast<CounterRead *>(user));
    if (result->code != 0)
        return;
    CPlugResultSet set;
    set.Header().status = 0;
    set.Header().agent = set.Keep(result->agentAddress);
    PlugCounterRow &row = set.AddRow().counter;
    row.band = set.Keep(QStringLiteral("802.11g"));
    row.empty = set.Keep(QString());
    row.address = set.Keep(Value(*list, 0));
    row.upTime = set.Keep(Value(*list, 1));
    row.value1 = set.Keep(Value(*list, 2));
    row.value2 = set.Keep(Value(*list, 3));
    row.value3 = set.Keep(Value(*list, 4));
    set.Deliver(read->callback, read->user);
}

// `timeout` 0: the session's own.
void ReadCounters(const SnmpVarEntry *table, const QString &agent, int timeout,
                  PlugResultCallback callback, void *user, const char *failurePrefix)
{
    auto read = std::make_unique<CounterRead>(CounterRead{callback, user});
    try {
        CSnmpAsyncRequest request;
        ApplyAgentSettings(&request, timeout ? AgentWithTimeout(agent, timeout)
                                             : CPluginSettings::Module().Agent(agent));
        request.varList = CSnmpVarList(table, MVT_SV);
        // The result of GetAt is used unchecked here, so the table passed in must hold at least
        // kCounterEntriesRead entries.
        for (int i = 0; i < TrxMib::kCounterEntriesRead; ++i)
            request.varList.GetAt(i)->access = AccessReadOnly;
        // If this throws, the unique_ptr still holds the record and frees it; that is why
        // release() comes only after the call has returned.
        request.GetAsync(&OnCounters, true, read.get());
        read.release();   // the completion owns it now
    } catch (const CNVException &e) {
        ModalSeam::Error(nullptr, QLatin1String(failurePrefix) + e.GetErrorText());
    }
}

// Basic configuration ---------------------------------------------------------

struct BasicRead
{
    QString text;
    PlugResultCallback callback;
    void *user;
};

// The completion passes the variables it received; a failed send passes a null list. The status is
// 0 in both cases, so the missing row is what tells the host that nothing was read.
void DeliverBasic(const QString &agent, const QString &text, const CSnmpVarList *list,
                  PlugResultCallback callback, void *user)
{
    using namespace TrxMib;
    CPlugResultSet set;
    set.Header().status = 0;
    set.Header().agent = set.Keep(agent);
    set.Header().text = set.Keep(text);
    if (list) {
        PlugBasicConfigRow &row = set.AddRow().basic;
        const QString apMode = Value(*list, BasicApMode);
        const QString authentication = Value(*list, BasicAuthentication);
        row.band = set.Keep(Value(*list, BasicWifiMode));
        // The answer holds the label, so the number is looked up from it; a lookup result that is
        // not a number becomes 0.
        row.authenticationNumber = TrxMaps::Info::dot11Authentication.LabelToValue(authentication).toInt();
        row.authentication = set.Keep(authentication);
        // The object has no labels: its number read as an AP mode label
        // stays the number.
        row.apModeNumber = TrxMaps::Info::apModeNumber.LabelToValue(apMode).toInt();
        row.apMode = set.Keep(apMode);
        row.ssid = set.Keep(Value(*list, BasicSsid));
        row.channel = set.Keep(Value(*list, BasicChannel));
    }
    set.Deliver(callback, user);
}

void OnBasicConfig(SnmpResult *result, CSnmpVarList *list, void *user)
{
    const std::unique_ptr<BasicRead> read(static_cast<BasicRead *>(user));
    if (result->code == 0)
        DeliverBasic(result->agentAddress, read->text, list, read->callback, read->user);
}

} // namespace

void GetClients(const QString &agent, PlugResultCallback callback, void *user)
{
    const SnmpAgentSettings settings = CPluginSettings::Module().Agent(agent);
    CSnmpVarList refresh(TrxMib::kClientRefresh, MVT_SV);
    refresh.GetAt(0)->value = QStringLiteral("1");
    // Held as a QString and captured by value, because the lambda can run after this function has
    // returned.
    const QString model = QLatin1String(ThisModelIdentity().modelName);
    PluginTableWalk::SetThenWalk(
        settings, refresh, CSnmpVarList(TrxMib::kClientTable, MVT_UMV), &AddClientRow,
        [callback, user, model](PluginTableWalk::End &end) {
            if (end.kind != PluginTableWalk::End::Done)
                return;   // the host hears nothing; the rows go with the walk
            CPlugResultSet &set = *end.rows;
            set.Header().status = 0;
            set.Header().agent = set.Keep(end.result.agentAddress);
            set.Header().model = set.Keep(model);
            set.Deliver(callback, user);
        });
}

void GetTraffic(const QString &agent, PlugResultCallback callback, void *user)
{
    ReadCounters(TrxMib::kTrafficCounters, agent, kReadTimeout, callback, user, "DoGetTrffic ");
}

void GetErrors(const QString &agent, PlugResultCallback callback, void *user)
{
    // Zero keeps the time-out from the module's settings, whereas the traffic read sets 2000
    // hundredths, which is 20 s.
    ReadCounters(TrxMib::kErrorCounters, agent, 0, callback, user, "DoGetWepErr ");
}

void GetBasicConfig(const QString &agent, const QString &text, PlugResultCallback callback, void *user)
{
    auto read = std::make_unique<BasicRead>(BasicRead{text, callback, user});
    try {
        CSnmpAsyncRequest request;
        ApplyAgentSettings(&request, AgentWithTimeout(agent, kReadTimeout));
        request.varList = CSnmpVarList(TrxMib::kBasicConfig, MVT_SV);
        request.GetAsync(&OnBasicConfig, true, read.get());
        read.release();   // the completion owns it now
    } catch (const CNVException &) {
        // The callback runs here before GetBasicConfig returns, so the caller must have whatever
        // `user` points to ready before the call.
        DeliverBasic(agent, text, nullptr, callback, user);
    }
}

} // namespace StatusQueries
