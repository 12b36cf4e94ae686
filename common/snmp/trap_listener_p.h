#pragma once

// Internal to the SNMP layer: the socket and the receiving thread behind
// CSnmpRequest::ListenTraps.

#include "common/snmp/snmp_codec_p.h"
#include "common/snmp/trap_listener.h"

#include <condition_variable>
#include <deque>

// A receiving thread of its own drains the socket (recvmmsg, a large receive
// buffer), decodes each datagram into the record and variables the callback
// gets and answers informs; the session's dispatcher then runs the callbacks
// on its thread, as many as have arrived per wake-up. When the callbacks
// fall behind, the queue between the two stops at a bound and the receiving
// thread leaves further datagrams in the socket's buffer.
class TrapListener : public snmpengine::Pollable,
                     public std::enable_shared_from_this<TrapListener>
{
public:
    // Binds UDP `port` on bindAddress ("" for any); null with *status (the
    // suite's numbering) when it cannot.
    static std::shared_ptr<TrapListener> Open(const QByteArray &bindAddress, quint16 port,
                                              SnmpTrapCallback callback, int *status);
    ~TrapListener() override;

    // Starts the receiving thread; after the dispatcher has taken the
    // listener (Dispatcher::Add).
    void Start();

    void Deliver() override;
    bool Finished() const override { return m_closed; }
    void Abandon() override { Close(); }
    void OnRemoved() override { m_removed = true; }

    // Stops the receiving thread; no trap reaches the callback after this,
    // and the dispatcher lets go of the listener in its next round.
    void Close();
    bool Removed() const { return m_removed; }

private:
    struct Received;
    TrapListener() = default;
    void Receive();
    // Decodes one datagram (and answers an inform); null for anything that
    // is no notification.
    std::unique_ptr<Received> Decode(unsigned char *data, size_t length,
                                     const sockaddr_in &sender, const in_pktinfo *destination);
    // An SNMPv3 notification, through net-snmp's message processing (its
    // USM decides); false for anything else.
    bool DecodeThroughSession(unsigned char *data, size_t length,
                              snmpengine::CommunityMessage *message, QByteArray *acknowledgement);
    // The encoded response to an SNMPv3 inform (under the library lock).
    QByteArray AcknowledgementOf(netsnmp_pdu *inform);
    // Sends from the address the sender wrote to, where that is known.
    void SendFrom(const QByteArray &message, const sockaddr_in &to, const in_pktinfo *destination);

    int m_fd = -1;
    int m_stopFd = -1;                      // eventfd: ends the receiving thread
    SnmpTrapCallback m_callback = nullptr;
    netsnmp_session m_session{};            // parses and answers SNMPv3; under the library lock
    std::thread m_thread;
    std::mutex m_closeMutex;

    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<std::unique_ptr<Received>> m_received;   // decoded, not yet delivered
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_removed{false};
};
