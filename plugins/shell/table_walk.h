#pragma once

#include "common/snmp/snmp_agent_settings.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/result_set.h"

#include <functional>
#include <memory>

// A table walk of a model plug-in's information reads (clients, surveys): an
// optional set that starts it on the device, then one row per reply, every
// step with the agent settings the walk started with (the module's settings
// may be re-aimed meanwhile by another window or read). The rows go into a
// result set of the walk's own, so a walk that fails takes its rows with it
// and two walks of one device never mix. Runs on the plug-ins' session (the
// thread that loaded the plug-in); the handlers run there.
namespace PluginTableWalk {

struct End
{
    enum Kind {
        Done,        // the walk ran past the table: `rows` holds what was gathered
        SetRefused,  // the starting set failed (no answer, an error status)
        StepFailed,  // a step failed (no answer, an error status)
        StepUnsent,  // a step could not be sent: the failure's code and text in `result`
    };
    Kind kind = Done;
    // The last exchange's result (its code and message, the agent).
    SnmpResult result;
    // Done only; else null.
    std::unique_ptr<CPlugResultSet> rows;
};

// Adds the row the step read to `rows`, or passes it over (a free row).
using RowHandler = std::function<void(CPlugResultSet &rows, const CSnmpVarList &row)>;
using EndHandler = std::function<void(End &end)>;

// Walks `table` (MVT_FMV or MVT_UMV) on `agent`. Throws CNVException when
// the first request cannot be sent.
void Walk(const SnmpAgentSettings &agent, const CSnmpVarList &table, RowHandler addRow,
          EndHandler end);
// Writes every writable entry of `start` on `agent` (the device's refresh
// object), then walks `table` as Walk does. Throws CNVException when the set
// cannot be sent.
void SetThenWalk(const SnmpAgentSettings &agent, const CSnmpVarList &start, const CSnmpVarList &table,
                 RowHandler addRow, EndHandler end);
// The same with the set sent with settings of its own (another time-out).
void SetThenWalk(const SnmpAgentSettings &startAgent, const CSnmpVarList &start, const SnmpAgentSettings &agent,
                 const CSnmpVarList &table, RowHandler addRow, EndHandler end);

// Drops every walk under way without calling its handlers: the module ends,
// and the replies still to come must reach no page or host callback.
void Forget();

} // namespace PluginTableWalk
