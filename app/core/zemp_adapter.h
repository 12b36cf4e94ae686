#pragma once

#include "app/core/callback_gate.h"
#include "zemp/al_zemp_client.h"

#include <QObject>
#include <QStringList>

// Turns the replies of ZEMP requests into a signal on this object's thread,
// queued, so that a window that closed meanwhile receives nothing. Pass
// Callback() and UserData() to AlZEMPClient::SendRequest; the result and the
// list's values are copied before the callback returns.
class CZempAdapter : public QObject
{
    Q_OBJECT
public:
    explicit CZempAdapter(QObject *parent = nullptr);
    ~CZempAdapter() override;

    static ZEMPCallback Callback() { return &OnReply; }
    void *UserData() const { return m_gate.Token(); }

signals:
    // `values`: the value of each variable of the request's list, in order.
    void ReplyReceived(const NvZEMPError &result, const QStringList &values);

private:
    static void OnReply(NvZEMPError *result, basicVarList *list, void *user);

    CCallbackGate m_gate;
};
