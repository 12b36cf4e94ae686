/*
 * Carries SNMP replies across threads: OnReply copies the data and posts it through the gate,
 * which the destructor closes.
 */
#include "app/core/snmp_adapter.h"

CSnmpAdapter::CSnmpAdapter(QObject *parent) : QObject(parent), m_gate(this) {}

CSnmpAdapter::~CSnmpAdapter()
{
    m_gate.Close();
}

void CSnmpAdapter::OnReply(SnmpResult *result, CSnmpVarList *variables, void *user)
{
    SnmpResult resultCopy = *result;
    CSnmpVarList listCopy;
    // A missing list is delivered as an empty one.
    if (variables)
        listCopy = *variables;
    CCallbackGate::Post(user, [resultCopy, listCopy](QObject *receiver) {
        emit static_cast<CSnmpAdapter *>(receiver)->ReplyReceived(resultCopy, listCopy);
    });
}
