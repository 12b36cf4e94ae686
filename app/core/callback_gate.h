#pragma once

#include <QObject>

#include <functional>

// Lets a C callback with a user pointer (an engine's reply, on any thread)
// reach a QObject safely. The gate hands out a token to pass as the user
// pointer; Post runs a function on the object's thread, queued, as long as
// the object lives. Once the gate is closed (its owner is being destroyed),
// later callbacks find nothing, and functions already queued are dropped
// with the object's events.
class CCallbackGate
{
public:
    explicit CCallbackGate(QObject *receiver);
    ~CCallbackGate();
    CCallbackGate(const CCallbackGate &) = delete;
    CCallbackGate &operator=(const CCallbackGate &) = delete;

    void *Token() const { return reinterpret_cast<void *>(m_token); }
    // Ends delivery (before the receiver starts to be destroyed).
    void Close();

    // Queues `function` to the token's receiver, which it then gets; false
    // when the receiver is gone.
    static bool Post(void *token, std::function<void(QObject *receiver)> function);

private:
    quintptr m_token;
};
