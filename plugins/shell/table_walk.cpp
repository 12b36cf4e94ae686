/*
 * Runs each table walk as a chain of asynchronous requests in which one reply sends the next.
 * Register files the walk's settings, table and handlers under a token, then either the first read
 * goes out or a set whose reply sends that read. OnStep hands over rows until the table is done or
 * a step fails, and Finish removes the walk and calls its end handler. Callbacks know only the
 * token, so a reply whose walk is gone does nothing.
 */
#include "plugins/shell/table_walk.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_async_request.h"
#include "plugins/shell/plugin_settings.h"

#include <QHash>

namespace PluginTableWalk {

namespace {

// Held by shared pointer: a callback's own copy keeps the handlers and rows alive even if a
// handler calls Forget while it runs.
struct State
{
    SnmpAgentSettings agent;
    CSnmpVarList table;
    RowHandler addRow;
    EndHandler end;
    std::unique_ptr<CPlugResultSet> rows = std::make_unique<CPlugResultSet>();
};

// The walks under way, by the token their requests carry as user value. The
// table outlives the module's other statics on purpose: the module's end
// waits for its sessions' outstanding requests, whose replies look their walk
// up here after those statics are gone (Forget empties it first, so that
// those replies find nothing and call no one).
QHash<quintptr, std::shared_ptr<State>> &Walks()
{
    static auto *walks = new QHash<quintptr, std::shared_ptr<State>>();
    return *walks;
}
// Forget does not reset this, so a late reply to a dropped walk cannot hit a newer one.
quintptr g_nextToken = 1;

// The pointer only carries the number through the request and must not be dereferenced.
void *TokenPointer(quintptr token)
{
    return reinterpret_cast<void *>(token);
}

// The walk leaves the table before its end handler runs, so the handler is called at most once and
// may itself start another walk.
void Finish(quintptr token, End::Kind kind, const SnmpResult &result)
{
    const std::shared_ptr<State> state = Walks().take(token);
    if (!state)
        return;
    End end;
    end.kind = kind;
    end.result = result;
    // A result without an agent address gets the walk's own, so the end handler can still tell
    // which device it concerns.
    if (end.result.agentAddress.isEmpty())
        end.result.agentAddress = state->agent.agentAddress;
    if (kind == End::Done)
        end.rows = std::move(state->rows);
    if (state->end)
        state->end(end);
}

void Send(const State &state, const CSnmpVarList &list, bool first, SnmpAsyncCallback callback,
          quintptr token)
{
    CSnmpAsyncRequest request;
    ApplyAgentSettings(&request, state.agent);
    request.varList = list;
    request.GetAsync(callback, first, TokenPointer(token));
}

// The result of a step that could not be sent.
SnmpResult Unsent(const SnmpResult &after, const CNVException &e)
{
    // Starts from the last exchange's result, so that its other fields survive and only the code
    // and message change.
    SnmpResult failed = after;
    failed.code = e.GetCode();
    failed.message = e.GetErrorText();
    return failed;
}

// The row handler runs before `done` is looked at, so the list of the final reply reaches it too.
void OnStep(SnmpResult *result, CSnmpVarList *list, void *user)
{
    const quintptr token = reinterpret_cast<quintptr>(user);
    const std::shared_ptr<State> state = Walks().value(token);
    if (!state)
        return;
    if (result->code != 0) {
        Finish(token, End::StepFailed, *result);
        return;
    }
    if (state->addRow)
        state->addRow(*state->rows, *list);
    if (result->done) {
        Finish(token, End::Done, *result);
        return;
    }
    // A throw here could not reach the caller of Walk, which returned long ago, so the failure
    // goes to the end handler.
    try {
        // The list carries this row's instances: the next step reads the row after it.
        Send(*state, *list, false, &OnStep, token);
    } catch (const CNVException &e) {
        Finish(token, End::StepUnsent, Unsent(*result, e));
    }
}

// The set's own list is ignored: the walk begins with the stored table and the walk's settings,
// not those the set was sent with.
void OnStarted(SnmpResult *result, CSnmpVarList *, void *user)
{
    const quintptr token = reinterpret_cast<quintptr>(user);
    const std::shared_ptr<State> state = Walks().value(token);
    if (!state)
        return;
    if (result->code != 0) {
        Finish(token, End::SetRefused, *result);
        return;
    }
    try {
        Send(*state, state->table, true, &OnStep, token);
    } catch (const CNVException &e) {
        Finish(token, End::StepUnsent, Unsent(*result, e));
    }
}

// Must come before the request is sent, since the reply finds its walk only through this entry.
quintptr Register(const SnmpAgentSettings &agent, const CSnmpVarList &table, RowHandler addRow,
                  EndHandler end)
{
    auto state = std::make_shared<State>();
    state->agent = agent;
    state->table = table;
    state->addRow = std::move(addRow);
    state->end = std::move(end);
    const quintptr token = g_nextToken++;
    Walks().insert(token, state);
    return token;
}

} // namespace

void Walk(const SnmpAgentSettings &agent, const CSnmpVarList &table, RowHandler addRow, EndHandler end)
{
    const quintptr token = Register(agent, table, std::move(addRow), std::move(end));
    try {
        Send(*Walks().value(token), table, true, &OnStep, token);
    } catch (const CNVException &) {
        // The entry goes before the rethrow, so a caller hears of a failed first request by the
        // exception alone and its end handler is not called.
        Walks().remove(token);
        throw;
    }
}

void SetThenWalk(const SnmpAgentSettings &agent, const CSnmpVarList &start, const CSnmpVarList &table,
                 RowHandler addRow, EndHandler end)
{
    SetThenWalk(agent, start, agent, table, std::move(addRow), std::move(end));
}

void SetThenWalk(const SnmpAgentSettings &startAgent, const CSnmpVarList &start, const SnmpAgentSettings &agent,
                 const CSnmpVarList &table, RowHandler addRow, EndHandler end)
{
    const quintptr token = Register(agent, table, std::move(addRow), std::move(end));
    try {
        CSnmpAsyncRequest request;
        ApplyAgentSettings(&request, startAgent);
        request.varList = start;
        request.SetAsync(&OnStarted, false, QString(), nullptr, TokenPointer(token));
    } catch (const CNVException &) {
        Walks().remove(token);
        throw;
    }
}

void Forget()
{
    Walks().clear();
}

} // namespace PluginTableWalk
