#pragma once

#include "app/core/callback_gate.h"
#include "common/snmp/snmp_request.h"

#include <QObject>

// Turns the replies of asynchronous SNMP requests (called back on the SNMP
// polling thread) into a signal on this object's thread. Pass Callback() and
// UserData() to CSnmpRequest::GetAsync or SetAsync; the result and the
// variable list are copied before the callback returns.
class CSnmpAdapter : public QObject
{
    Q_OBJECT
public:
    explicit CSnmpAdapter(QObject *parent = nullptr);
    ~CSnmpAdapter() override;

    static SnmpAsyncCallback Callback() { return &OnReply; }
    void *UserData() const { return m_gate.Token(); }

signals:
    void ReplyReceived(const SnmpResult &result, const CSnmpVarList &variables);

private:
    static void OnReply(SnmpResult *result, CSnmpVarList *variables, void *user);

    CCallbackGate m_gate;
};
