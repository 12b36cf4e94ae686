#include "plugins/shell/info_requests.h"

#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_async_request.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/result_set.h"

#include <QHash>

#include <memory>

namespace InfoRequests {

namespace {

using PendingList = QHash<QString, std::shared_ptr<CPlugResultSet>>;

// Rows of walks under way, per agent.
PendingList g_pendingClients;
PendingList g_pendingRogue;

constexpr int kClientColumns = 6;
constexpr char kNoStation[] = "000000000000";

const InfoTables &Tables()
{
    return ThisPluginModel().info;
}

QString ModelName()
{
    return QLatin1String(ThisPluginModel().identity->modelName);
}

int RadioCount()
{
    return ThisPluginModel().identity->radios;
}

// The band a counter row names: a dual-band model's first radio is its
// 802.11a radio, a one-radio model's radio its 802.11g radio.
QString CounterBand(int radio)
{
    return radio == 0 && RadioCount() > 1 ? QStringLiteral("802.11a") : QStringLiteral("802.11g");
}

enum ClientColumn { ClientMac, ClientBand, ClientAuthentication, ClientRssi, ClientPsm, ClientSsidIndex };

QString Value(const CSnmpVarList *list, int index)
{
    const SnmpVarEntry *entry = list->GetAt(index);
    return entry ? entry->value : QString();
}

CPlugResultSet &PendingFor(PendingList &pending, const QString &agent)
{
    std::shared_ptr<CPlugResultSet> &set = pending[agent];
    if (!set)
        set = std::make_shared<CPlugResultSet>();
    return *set;
}

// Takes the agent's rows out of the list (an empty set when none).
std::shared_ptr<CPlugResultSet> TakePending(PendingList &pending, const QString &agent)
{
    std::shared_ptr<CPlugResultSet> set = pending.take(agent);
    return set ? set : std::make_shared<CPlugResultSet>();
}

// The module's port and communities for `agent`, and a list to go on with.
void ContinueWalk(const QString &agent, const CSnmpVarList &list, SnmpAsyncCallback callback,
                  void *user, bool first)
{
    CSnmpAsyncRequest request;
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent));
    request.varList = list;
    request.GetAsync(callback, first, user);
}

void ReportFailure(const char *prefix, const CNVException &e)
{
    ModalSeam::Error(nullptr, QLatin1String(prefix) + e.GetErrorText());
}

// Client table ------------------------------------------------------------

void DeliverClients(const QString &agent, void *user)
{
    std::shared_ptr<CPlugResultSet> set = TakePending(g_pendingClients, agent);
    PlugResultHeader &header = set->Header();
    header.status = 0;
    header.agent = set->Keep(agent);
    header.model = set->Keep(ModelName());
    set->Deliver(CPlugInApp::Instance().clientCallback, user);
}

void AddClientRow(const QString &agent, const CSnmpVarList *list)
{
    CPlugResultSet &set = PendingFor(g_pendingClients, agent);
    PlugClientRow &row = set.AddRow().client;
    row.band = set.Keep(Value(list, ClientBand));
    row.mac = set.Keep(Value(list, ClientMac));
    row.authentication = set.Keep(Value(list, ClientAuthentication));
    row.signal = Value(list, ClientRssi).toInt();
    row.powerSave = set.Keep(Value(list, ClientPsm));
    row.ssidIndex = set.Keep(Value(list, ClientSsidIndex));
}

void OnClientRow(SnmpResult *result, CSnmpVarList *list, void *user)
{
    const QString agent = result->agentAddress;
    if (result->code != 0 || list->GetCount() != kClientColumns) {
        // A walk that broke off delivers nothing; its rows must not reach the
        // host with the next walk's.
        g_pendingClients.remove(agent);
        return;
    }
    const QString mac = Value(list, ClientMac);
    const bool noStation = mac == QLatin1String(kNotDoneValueText) || mac.isEmpty()
                           || mac == QLatin1String(kNoStation);
    if (!noStation)
        AddClientRow(agent, list);
    if (result->done) {
        DeliverClients(agent, user);
        return;
    }
    try {
        ContinueWalk(agent, *list, &OnClientRow, user, false);
    } catch (const CNVException &e) {
        g_pendingClients.remove(agent);
        ReportFailure("DoGetClient ", e);
    }
}

void OnClientRefreshed(SnmpResult *result, CSnmpVarList *, void *user)
{
    if (result->code != 0)
        return;
    // A walk of its own: rows of an earlier walk that never ended are gone.
    g_pendingClients.remove(result->agentAddress);
    try {
        ContinueWalk(result->agentAddress, CSnmpVarList(Tables().clientTable, MVT_UMV), &OnClientRow,
                     user, true);
    } catch (const CNVException &e) {
        ReportFailure("DoGetClient ", e);
    }
}

// Counters ---------------------------------------------------------------

void DeliverCounters(const SnmpResult &result, const CSnmpVarList *list, PlugResultCallback callback,
                     void *user)
{
    if (result.code != 0)
        return;
    CPlugResultSet set;
    set.Header().status = 0;
    set.Header().agent = set.Keep(result.agentAddress);
    for (int i = 0; i < RadioCount(); ++i) {
        PlugCounterRow &row = set.AddRow().counter;
        row.band = set.Keep(CounterBand(i));
        row.empty = set.Keep(QString());
        row.address = set.Keep(Value(list, 0));
        row.upTime = set.Keep(Value(list, 1));
        row.value1 = set.Keep(Value(list, 3 * i + 2));
        row.value2 = set.Keep(Value(list, 3 * i + 3));
        row.value3 = set.Keep(Value(list, 3 * i + 4));
    }
    set.Deliver(callback, user);
}

void OnTraffic(SnmpResult *result, CSnmpVarList *list, void *user)
{
    DeliverCounters(*result, list, CPlugInApp::Instance().trafficCallback, user);
}

void OnErrors(SnmpResult *result, CSnmpVarList *list, void *user)
{
    DeliverCounters(*result, list, CPlugInApp::Instance().errorCallback, user);
}

void ReadCounters(CSnmpRequest &request, const SnmpVarEntry *table, const QString &agent,
                  SnmpAsyncCallback completion, void *user, const char *failurePrefix)
{
    try {
        request.varList = CSnmpVarList(table, MVT_SV);
        // Address and up-time, then three counters per radio.
        const int readable = 2 + 3 * RadioCount();
        for (int i = 0; i < readable; ++i)
            request.varList.GetAt(i)->access = AccessReadOnly;
        ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent));
        request.GetAsync(completion, true, user);
    } catch (const CNVException &e) {
        ReportFailure(failurePrefix, e);
    }
}

// Basic configuration ----------------------------------------------------

constexpr int kBasicEntriesPerRadio = 5;
// The status of a basic-configuration read that could not start, when the
// failure carries no code of its own.
constexpr int kBasicReadNotStarted = -1;
enum BasicEntry { BasicSsid, BasicChannel, BasicApMode, BasicAuthentication, BasicWifiMode };

// A label's number in the conversion list; a label the list lacks is the
// device's value as it came (a value without a label of its own reads as its
// number), never 0.
int NumberOfLabel(const NvOptionList *list, const QString &label)
{
    const int index = list ? list->FindLabel(label) : -1;
    return index < 0 ? label.trimmed().toInt() : list->GetAt(index).number;
}

void AddBasicRow(CPlugResultSet &set, const CSnmpVarList *list, int radio, const QString &band)
{
    const int base = radio * kBasicEntriesPerRadio;
    PlugBasicConfigRow &row = set.AddRow().basic;
    const QString authentication = Value(list, base + BasicAuthentication);
    const QString apMode = Value(list, base + BasicApMode);
    row.band = set.Keep(band);
    row.authenticationNumber = NumberOfLabel(Tables().basicAuthentication, authentication);
    row.authentication = set.Keep(authentication);
    row.apModeNumber = NumberOfLabel(Tables().basicApMode, apMode);
    row.apMode = set.Keep(apMode);
    row.ssid = set.Keep(Value(list, base + BasicSsid));
    row.channel = set.Keep(Value(list, base + BasicChannel));
}

void OnBasicConfig(SnmpResult *result, CSnmpVarList *list, void *user)
{
    if (result->code != 0)
        return;
    CPlugResultSet set;
    set.Header().status = 0;
    set.Header().agent = set.Keep(result->agentAddress);
    set.Header().text = set.Keep(result->agentTag);
    set.Header().model = set.Keep(ModelName());
    // A dual-band model's first entry is its 802.11a radio; every other
    // radio is named by its wireless mode.
    for (int r = 0; r < RadioCount(); ++r) {
        const bool radioA = r == 0 && RadioCount() > 1;
        AddBasicRow(set, list, r,
                    radioA ? QStringLiteral("802.11a") : Value(list, r * kBasicEntriesPerRadio + BasicWifiMode));
    }
    set.Deliver(CPlugInApp::Instance().basicConfigCallback, user);
}

// Rogue survey -----------------------------------------------------------

void DeliverRogue(const SnmpResult &result, void *user)
{
    std::shared_ptr<CPlugResultSet> set = TakePending(g_pendingRogue, result.agentAddress);
    PlugResultHeader &header = set->Header();
    header.status = 0;
    header.message = set->Keep(result.message);
    header.agent = set->Keep(result.agentAddress);
    header.model = set->Keep(ModelName());
    set->Deliver(CPlugInApp::Instance().commandCallback, kPlugCmdRogueSurvey, user);
}

void AddRogueRow(const QString &agent, const CSnmpVarList *list)
{
    CPlugResultSet &set = PendingFor(g_pendingRogue, agent);
    PlugRogueRow &row = set.AddRow().rogue;
    row.type = set.Keep(Value(list, RogueType));
    row.channel = set.Keep(Value(list, RogueChannel));
    row.bssid = set.Keep(Value(list, RogueBssid));
    row.security = set.Keep(Value(list, RogueSecurity));
    row.mode = set.Keep(Value(list, RogueMode));
    row.ssid = set.Keep(Value(list, RogueSsid));
    row.rssi = set.Keep(Value(list, RogueRssi));
}

void OnRogueRow(SnmpResult *result, CSnmpVarList *list, void *user)
{
    const QString agent = result->agentAddress;
    if (result->code != 0) {
        g_pendingRogue.remove(agent);
        return;
    }
    if (Value(list, RogueType) != QLatin1String(kNotDoneValueText))
        AddRogueRow(agent, list);
    if (result->done) {
        DeliverRogue(*result, user);
        return;
    }
    try {
        ContinueWalk(agent, *list, &OnRogueRow, user, false);
    } catch (const CNVException &e) {
        g_pendingRogue.remove(agent);
        ModalSeam::Error(nullptr, e.GetErrorText());
    }
}

void OnRogueStarted(SnmpResult *result, CSnmpVarList *, void *user)
{
    if (result->code != 0) {
        if (Tables().answerFailedSurvey)
            DeliverRogue(*result, user);
        return;
    }
    g_pendingRogue.remove(result->agentAddress);
    try {
        ContinueWalk(result->agentAddress, CSnmpVarList(Tables().rogueSurvey, MVT_UMV), &OnRogueRow,
                     user, true);
    } catch (const CNVException &e) {
        ModalSeam::Error(nullptr, e.GetErrorText());
    }
}

} // namespace

void GetClients(const QString &agent, PlugResultCallback callback, void *user)
{
    CPlugInApp::Instance().clientCallback = callback;
    if (!Tables().clientRefresh || !Tables().clientTable)
        return;
    CSnmpAsyncRequest request;
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent));
    request.varList = CSnmpVarList(Tables().clientRefresh, MVT_SV);
    // One refresh per radio the model has: a one-radio model's device has
    // no second to refresh.
    for (int i = 0; i < request.varList.GetCount(); ++i) {
        SnmpVarEntry *entry = request.varList.GetAt(i);
        entry->value = QStringLiteral("1");
        if (i >= RadioCount())
            entry->access = AccessInvalid;
    }
    request.SetAsync(&OnClientRefreshed, false, QString(), nullptr, user);
}

void GetTraffic(const QString &agent, PlugResultCallback callback, void *user)
{
    CPlugInApp &app = CPlugInApp::Instance();
    app.trafficCallback = callback;
    if (Tables().trafficCounters)
        ReadCounters(app.TrafficRequest(), Tables().trafficCounters, agent, &OnTraffic, user, "DoGetTrffic ");
}

void GetErrors(const QString &agent, PlugResultCallback callback, void *user)
{
    CPlugInApp &app = CPlugInApp::Instance();
    app.errorCallback = callback;
    if (Tables().errorCounters)
        ReadCounters(app.ErrorRequest(), Tables().errorCounters, agent, &OnErrors, user, "DoGetWepErr ");
}

void GetBasicConfig(const QString &agent, const QString &text, PlugResultCallback callback, void *user)
{
    CPlugInApp &app = CPlugInApp::Instance();
    CSnmpRequest &request = app.BasicConfigRequest();
    app.basicConfigCallback = callback;
    if (!Tables().basicConfig)
        return;
    try {
        request.varList = CSnmpVarList(Tables().basicConfig, MVT_SV);
        // The settings of the radios the model has.
        for (int i = RadioCount() * kBasicEntriesPerRadio; i < request.varList.GetCount(); ++i)
            request.varList.GetAt(i)->access = AccessInvalid;
        ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent));
        request.agentTag = text;
        request.GetAsync(&OnBasicConfig, true, user);
    } catch (const CNVException &e) {
        // No rows and a status of 0 would read as a device without
        // settings: the status says the read never started.
        CPlugResultSet set;
        set.Header().status = e.GetCode() != 0 ? e.GetCode() : kBasicReadNotStarted;
        set.Header().agent = set.Keep(agent);
        set.Header().text = set.Keep(text);
        set.Deliver(callback, user);
    }
}

void StartRogueSurvey(const QString &agent, void *user)
{
    if (!Tables().rogueStart || !Tables().rogueSurvey)
        return;
    CSnmpAsyncRequest request;
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent, true));
    request.varList = CSnmpVarList(Tables().rogueStart, SVT_SV);
    const QStringList &values = ThisPluginModel().identity->rogueStartValues;
    for (int i = 0; i < request.varList.GetCount() && i < values.size(); ++i)
        request.varList.GetAt(i)->value = values[i];
    request.SetAsync(&OnRogueStarted, false, QString(), nullptr, user);
}

void KickOff(const QString &agent, const QString &mac)
{
    if (!Tables().kickOff)
        return;
    CSnmpRequest request(SnmpSessionKind::Plugin);
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(agent, true));
    request.varList = CSnmpVarList(Tables().kickOff, SVT_SV);
    request.varList.GetAt(0)->value = mac;
    request.varList.GetAt(1)->value = QStringLiteral("1");
    request.Set(false);
}

} // namespace InfoRequests
