/*
 * Copies a reply's result and values while the callback still runs, then posts the copies through
 * the gate to be emitted as a signal; the destructor closes the gate.
 */
#include "app/core/zemp_adapter.h"

CZempAdapter::CZempAdapter(QObject *parent) : QObject(parent), m_gate(this) {}

CZempAdapter::~CZempAdapter()
{
    m_gate.Close();
}

void CZempAdapter::OnReply(NvZEMPError *result, basicVarList *list, void *user)
{
    NvZEMPError resultCopy = *result;
    QStringList values;
    if (list) {
        for (int i = 0; i < list->Count(); ++i)
            values << list->GetItemValue(i);
    }
    CCallbackGate::Post(user, [resultCopy, values](QObject *receiver) {
        emit static_cast<CZempAdapter *>(receiver)->ReplyReceived(resultCopy, values);
    });
}
