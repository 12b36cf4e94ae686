/*
 * Carries out the host's two commands for this model, a poll of one device and a survey of access
 * points, and refuses other commands by throwing. RunWith builds the dispatcher, and Run calls one
 * with the default waits. Both commands take the agent's settings, put in their own time-out and
 * hand over a completion, which fills a result set's header with status, message, agent and model
 * and delivers it to the host's callback. Polls share one request object, so the data of each call
 * travels in a heap object of its own.
 */
#include "plugins/trx5720/core/command_entry.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_async_request.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/result_set.h"
#include "plugins/shell/table_walk.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/core/trx5720_model.h"

#include <memory>

namespace CommandEntry {

namespace {

// The program status of a device that did not answer.
constexpr int kStatusNoAnswer = -405;
// A survey that could not run.
constexpr int kSurveyFailed = 1;
// What the survey shows for the values this model's table does not hold.
constexpr char kNoSecurity[] = "Not Suport";
constexpr char kNoSignal[] = "(Not Suport) 0";
// The code of a refused command.
constexpr int kUnsupportedCommand = -1;

QString Value(const CSnmpVarList &list, int index)
{
    // A null entry becomes an empty text, so callers can compare or keep the result without a
    // test.
    const SnmpVarEntry *entry = list.GetAt(index);
    return entry ? entry->value : QString();
}

QString ModelText()
{
    return QLatin1String(ThisModelIdentity().modelName);
}

// Poll ------------------------------------------------------------------------

struct PollCall
{
    QString agent;
    QString mac;
    void *argument;
    PlugCmdCallback callback;
};

void OnPoll(SnmpResult *result, CSnmpVarList *list, void *user)
{
    // Takes over the object Poll released, so it is freed on every way out, but only after the
    // callback has run.
    const std::unique_ptr<PollCall> call(static_cast<PollCall *>(user));
    int status = result->code;
    // The MAC is compared only after a successful request, so a failed one keeps its own code.
    if (status == 0 && Value(*list, TrxMib::PollMac).compare(call->mac, Qt::CaseInsensitive) != 0)
        status = kStatusNoAnswer;   // another device answers at this address
    CPlugResultSet set;
    set.Header().status = status;
    set.Header().message = set.Keep(result->message);
    set.Header().agent = set.Keep(call->agent);
    set.Header().model = set.Keep(ModelText());
    set.Deliver(call->callback, kPlugCmdPollDevice, call->argument);
}

// The poll request: the list stays the same from call to call, so the calls
// share one copy of it as sent; each call sets its own agent.
CSnmpAsyncRequest &PollRequest()
{
    static CSnmpAsyncRequest request;
    // The list is empty only until the first poll fills it; later polls reuse it.
    if (request.varList.GetCount() == 0)
        request.varList = CSnmpVarList(TrxMib::kPoll, MVT_SV);
    return request;
}

// Survey ----------------------------------------------------------------------

void AddSurveyRow(CPlugResultSet &set, const CSnmpVarList &list)
{
    using namespace TrxMib;
    // Tested before AddRow, so the end marker leaves no blank row in the set.
    if (Value(list, SurveyBssid) == QLatin1String(kNotDoneValueText))
        return;   // the walk ran past the table
    PlugRogueRow &row = set.AddRow().rogue;
    row.type = set.Keep(Value(list, SurveyType));
    row.channel = set.Keep(Value(list, SurveyChannel));
    row.bssid = set.Keep(Value(list, SurveyBssid));
    row.security = set.Keep(QLatin1String(kNoSecurity));
    row.mode = set.Keep(Value(list, SurveyMode));
    row.ssid = set.Keep(Value(list, SurveySsid));
    row.rssi = set.Keep(QLatin1String(kNoSignal));
}

} // namespace

void Poll(const QString &agent, const QString &mac, void *argument, PlugCmdCallback callback, int timeout)
{
    CSnmpAsyncRequest &request = PollRequest();
    SnmpAgentSettings settings = CPluginSettings::Module().Agent(agent);
    settings.timeout = timeout;
    // Needed on every poll, because the shared request still holds the settings of the call
    // before.
    ApplyAgentSettings(&request, settings);
    auto call = std::make_unique<PollCall>(PollCall{agent, mac, argument, callback});
    // The local pointer keeps ownership until GetAsync returns, so an exception there still frees
    // the object.
    request.GetAsync(&OnPoll, true, call.get());
    call.release();   // the completion owns it now
}

void Survey(const QString &agent, void *argument, PlugCmdCallback callback, int timeout)
{
    SnmpAgentSettings settings = CPluginSettings::Module().Agent(agent);
    settings.timeout = timeout;
    CSnmpVarList start(TrxMib::kSurveyStart, MVT_SV);
    start.GetAt(0)->value = QStringLiteral("1");
    // Captured by value below, so the completion does not depend on this function's locals.
    const QString model = ModelText();
    PluginTableWalk::SetThenWalk(
        settings, start, CSnmpVarList(TrxMib::kSurveyTable, MVT_UMV), &AddSurveyRow,
        [argument, callback, model](PluginTableWalk::End &end) {
            CPlugResultSet failed;
            // When the walk hands over no rows, an empty set stands in, so the callback still gets
            // its header.
            CPlugResultSet &set = end.rows ? *end.rows : failed;
            // Any end other than Done gives status 1; the message carries the detail.
            set.Header().status = end.kind == PluginTableWalk::End::Done ? 0 : kSurveyFailed;
            set.Header().message = set.Keep(end.result.message);
            set.Header().agent = set.Keep(end.result.agentAddress);
            set.Header().model = set.Keep(model);
            set.Deliver(callback, kPlugCmdRogueSurvey, argument);
        });
}

void Run(int command, const QString &agent, const void *word, void *argument, PlugCmdCallback callback)
{
    // The default waits are hundredths of a second: 2000 is 20 seconds for a survey, 1200 is 12
    // for a poll.
    RunWith(Waits())(command, agent, word, argument, callback);
}

Entry RunWith(const Waits &waits)
{
    // The waits are copied into the function, so it can outlive the caller's object.
    return [waits](int command, const QString &agent, const void *word, void *argument, PlugCmdCallback callback) {
        switch (command) {
        case kPlugCmdRogueSurvey:
            Survey(agent, argument, callback, waits.survey);
            return;
        case kPlugCmdPollDevice:
            // A null word becomes an empty MAC, so a device that reports a MAC then ends with
            // -405. The text is converted to a QString here, so the host's buffer is not read
            // after the call.
            Poll(agent, QString::fromUtf8(static_cast<const char *>(word ? word : "")), argument, callback,
                 waits.poll);
            return;
        default:
            // The refusal reaches the caller as an exception; the callback is not called.
            throw CNVException(QStringLiteral("The %1 does not support command %2.").arg(ModelText()).arg(command),
                               kUnsupportedCommand);
        }
    };
}

} // namespace CommandEntry
