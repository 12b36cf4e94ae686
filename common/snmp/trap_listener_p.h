#pragma once

// Internal to the SNMP layer: the socket and session behind
// CSnmpRequest::ListenTraps.

#include "common/snmp/snmp_engine_p.h"
#include "common/snmp/trap_listener.h"

#include <deque>

class TrapListener : public snmpengine::Pollable
{
public:
    // Binds UDP `port` on bindAddress ("" for any); null with *status (the
    // suite's numbering) when it cannot.
    static std::shared_ptr<TrapListener> Open(const QByteArray &bindAddress, quint16 port,
                                              SnmpTrapCallback callback, int *status);
    ~TrapListener() override;

    int Fd() const override { return m_fd; }
    int MsUntilDeadline() override { return -1; }
    void OnReadable() override;
    void OnDeadline() override {}
    void Deliver() override;
    bool Finished() const override { return m_closed; }
    void Abandon() override { m_closed = true; }
    void OnRemoved() override { m_removed = true; }

    // No trap reaches the callback after this; the dispatcher lets go of the
    // listener in its next round.
    void Close() { m_closed = true; }
    bool Removed() const { return m_removed; }

private:
    struct Received;
    TrapListener() = default;
    static int OnSessionEvent(int operation, netsnmp_session *session, int requestId,
                              netsnmp_pdu *pdu, void *magic);
    void Receive(netsnmp_pdu *pdu);

    void *m_session = nullptr;
    int m_fd = -1;
    SnmpTrapCallback m_callback = nullptr;
    std::deque<std::unique_ptr<Received>> m_received;   // read, not yet delivered
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_removed{false};
};
