#include "app/core/callback_gate.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Tokens are numbers, never reused, so a late callback cannot mistake a new
// receiver for the one it was meant for.
struct Gates
{
    QMutex mutex;
    QHash<quintptr, QObject *> receivers;
    quintptr next = 1;
};

Gates &Registry()
{
    static Gates gates;
    return gates;
}

} // namespace

CCallbackGate::CCallbackGate(QObject *receiver)
{
    Gates &gates = Registry();
    QMutexLocker locker(&gates.mutex);
    m_token = gates.next++;
    gates.receivers.insert(m_token, receiver);
}

CCallbackGate::~CCallbackGate()
{
    Close();
}

void CCallbackGate::Close()
{
    Gates &gates = Registry();
    QMutexLocker locker(&gates.mutex);
    gates.receivers.remove(m_token);
}

bool CCallbackGate::Post(void *token, std::function<void(QObject *receiver)> function)
{
    Gates &gates = Registry();
    // Posted under the lock, so the receiver cannot be destroyed between the
    // look-up and the post; its destructor then drops what is queued.
    QMutexLocker locker(&gates.mutex);
    QObject *receiver = gates.receivers.value(reinterpret_cast<quintptr>(token));
    if (!receiver)
        return false;
    QMetaObject::invokeMethod(
        receiver, [receiver, function = std::move(function)] { function(receiver); },
        Qt::QueuedConnection);
    return true;
}
