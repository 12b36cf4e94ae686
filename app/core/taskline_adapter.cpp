/*
 * Copies the list of a discovery callback into Qt values and posts them through the callback gate,
 * which emits them as a signal.
 */
#include "app/core/taskline_adapter.h"

CTasklineAdapter::CTasklineAdapter(QObject *parent) : QObject(parent), m_gate(this) {}

CTasklineAdapter::~CTasklineAdapter()
{
    m_gate.Close();
}

void CTasklineAdapter::OnDiscovered(int status, DiscoverValue *list, void *user)
{
    QList<DiscoveredValue> values;
    for (const DiscoverValue *node = list; node; node = node->next)
        values.append({node->index, node->status, node->value});
    // Captured by value, because the nodes are gone when this runs.
    CCallbackGate::Post(user, [status, values](QObject *receiver) {
        emit static_cast<CTasklineAdapter *>(receiver)->DeviceDiscovered(status, values);
    });
}
