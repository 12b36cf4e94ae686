#pragma once

#include "app/core/callback_gate.h"
#include "common/snmp/trap_listener.h"

#include <QObject>

// Turns received traps (called back on the SNMP polling thread) into a
// signal on this object's thread. Pass Callback() to
// CSnmpRequest::ListenTraps; the record and the variables are copied before
// the callback returns. The listener hands its callback no user pointer, so
// the program has one trap adapter at a time: the one created last receives
// the traps.
class CTrapAdapter : public QObject
{
    Q_OBJECT
public:
    explicit CTrapAdapter(QObject *parent = nullptr);
    ~CTrapAdapter() override;

    static SnmpTrapCallback Callback() { return &OnTrap; }

signals:
    void TrapReceived(const SnmpTrapRecord &record, const CSnmpVarList &variables);

private:
    static void OnTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *user);

    CCallbackGate m_gate;
};
