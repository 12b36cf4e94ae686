#include "plugins/shell/info_requests.h"

#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_async_request.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/result_set.h"
#include "plugins/shell/table_walk.h"

#include <memory>

namespace InfoRequests {

namespace {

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

void ReportFailure(const char *prefix, const CNVException &e)
{
    ModalSeam::Error(nullptr, QLatin1String(prefix) + e.GetErrorText());
}

// Client table ------------------------------------------------------------

// What a client walk carries from its call to its end. Its rows are the
// table walk's own, so two walks of one device at once (the main window's
// poll and the dashboard's) each deliver that device's stations once, to
// the callback of their own call.
struct ClientWalk
{
    PlugResultCallback callback = nullptr;
    void *user = nullptr;
    // A row of another shape than the table's: the walk delivers nothing.
    bool spoiled = false;
};

void AddClientRow(ClientWalk &walk, CPlugResultSet &set, const CSnmpVarList &list)
{
    if (list.GetCount() != kClientColumns) {
        walk.spoiled = true;
        return;
    }
    const QString mac = Value(&list, ClientMac);
    if (mac == QLatin1String(kNotDoneValueText) || mac.isEmpty() || mac == QLatin1String(kNoStation))
        return;   // a free row, or the walk ran past the table
    PlugClientRow &row = set.AddRow().client;
    row.band = set.Keep(Value(&list, ClientBand));
    row.mac = set.Keep(mac);
    row.authentication = set.Keep(Value(&list, ClientAuthentication));
    row.signal = Value(&list, ClientRssi).toInt();
    row.powerSave = set.Keep(Value(&list, ClientPsm));
    row.ssidIndex = set.Keep(Value(&list, ClientSsidIndex));
}

void EndClientWalk(const ClientWalk &walk, PluginTableWalk::End &end)
{
    if (end.kind == PluginTableWalk::End::StepUnsent) {
        ModalSeam::Error(nullptr, QStringLiteral("DoGetClient ") + end.result.message);
        return;
    }
    // A walk that broke off delivers nothing; its rows go with it.
    if (end.kind != PluginTableWalk::End::Done || walk.spoiled)
        return;
    CPlugResultSet &set = *end.rows;
    PlugResultHeader &header = set.Header();
    header.status = 0;
    header.agent = set.Keep(end.result.agentAddress);
    header.model = set.Keep(ModelName());
    set.Deliver(walk.callback, walk.user);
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

struct RogueWalk
{
    PlugCmdCallback callback = nullptr;
    void *user = nullptr;
};

void AddRogueRow(CPlugResultSet &set, const CSnmpVarList &list)
{
    if (Value(&list, RogueType) == QLatin1String(kNotDoneValueText))
        return;   // the walk ran past the table
    PlugRogueRow &row = set.AddRow().rogue;
    row.type = set.Keep(Value(&list, RogueType));
    row.channel = set.Keep(Value(&list, RogueChannel));
    row.bssid = set.Keep(Value(&list, RogueBssid));
    row.security = set.Keep(Value(&list, RogueSecurity));
    row.mode = set.Keep(Value(&list, RogueMode));
    row.ssid = set.Keep(Value(&list, RogueSsid));
    row.rssi = set.Keep(Value(&list, RogueRssi));
}

void EndRogueWalk(const RogueWalk &walk, PluginTableWalk::End &end)
{
    using End = PluginTableWalk::End;
    if (end.kind == End::StepUnsent) {
        ModalSeam::Error(nullptr, end.result.message);
        return;
    }
    // A walk that broke off delivers nothing; a survey the device did not
    // start answers without rows where the model says so.
    if (end.kind == End::StepFailed || (end.kind == End::SetRefused && !Tables().answerFailedSurvey))
        return;
    CPlugResultSet refused;
    CPlugResultSet &set = end.rows ? *end.rows : refused;
    PlugResultHeader &header = set.Header();
    header.status = 0;
    header.message = set.Keep(end.result.message);
    header.agent = set.Keep(end.result.agentAddress);
    header.model = set.Keep(ModelName());
    set.Deliver(walk.callback, kPlugCmdRogueSurvey, walk.user);
}

} // namespace

void GetClients(const QString &agent, PlugResultCallback callback, void *user)
{
    if (!Tables().clientRefresh || !Tables().clientTable)
        return;
    CSnmpVarList refresh(Tables().clientRefresh, MVT_SV);
    // One refresh per radio the model has: a one-radio model's device has
    // no second to refresh.
    for (int i = 0; i < refresh.GetCount(); ++i) {
        SnmpVarEntry *entry = refresh.GetAt(i);
        entry->value = QStringLiteral("1");
        if (i >= RadioCount())
            entry->access = AccessInvalid;
    }
    auto walk = std::make_shared<ClientWalk>(ClientWalk{callback, user});
    PluginTableWalk::SetThenWalk(
        CPluginSettings::Module().Agent(agent), refresh, CSnmpVarList(Tables().clientTable, MVT_UMV),
        [walk](CPlugResultSet &rows, const CSnmpVarList &row) { AddClientRow(*walk, rows, row); },
        [walk](PluginTableWalk::End &end) { EndClientWalk(*walk, end); });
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
    CSnmpVarList start(Tables().rogueStart, SVT_SV);
    const QStringList &values = ThisPluginModel().identity->rogueStartValues;
    for (int i = 0; i < start.GetCount() && i < values.size(); ++i)
        start.GetAt(i)->value = values[i];
    // The host's callback of this call, whatever later calls give.
    const RogueWalk walk{CPlugInApp::Instance().commandCallback, user};
    // The start waits as long as the module says; the rows the session's time.
    PluginTableWalk::SetThenWalk(
        CPluginSettings::Module().Agent(agent, true), start, CPluginSettings::Module().Agent(agent),
        CSnmpVarList(Tables().rogueSurvey, MVT_UMV), &AddRogueRow,
        [walk](PluginTableWalk::End &end) { EndRogueWalk(walk, end); });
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
