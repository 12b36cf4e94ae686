/*
 * Passes a trap from the listener's thread to the current adapter through an atomic gate token,
 * which stands in for the missing user pointer.
 */
#include "app/core/trap_adapter.h"

#include "common/snmp_var_list.h"

#include <atomic>

namespace {

// The gate token of the adapter that receives traps now.
std::atomic<void *> g_receiver{nullptr};

} // namespace

CTrapAdapter::CTrapAdapter(QObject *parent) : QObject(parent), m_gate(this)
{
    g_receiver.store(m_gate.Token());
}

CTrapAdapter::~CTrapAdapter()
{
    void *self = m_gate.Token();
    // Clears the token only if it is still this adapter's own; one created later keeps receiving.
    g_receiver.compare_exchange_strong(self, nullptr);
    m_gate.Close();
}

void CTrapAdapter::OnTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *)
{
    void *token = g_receiver.load();
    if (!token)
        return;
    SnmpTrapRecord recordCopy = *record;
    CSnmpVarList listCopy;
    if (variables)
        listCopy = *variables;
    CCallbackGate::Post(token, [recordCopy, listCopy](QObject *receiver) {
        emit static_cast<CTrapAdapter *>(receiver)->TrapReceived(recordCopy, listCopy);
    });
}
