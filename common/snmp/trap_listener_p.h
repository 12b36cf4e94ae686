#pragma once

// Internal to the SNMP layer: the socket and the receiving thread behind
// CSnmpRequest::ListenTraps.

#include "common/snmp/snmp_codec_p.h"
#include "common/snmp/trap_listener.h"

#include <condition_variable>
#include <vector>

// A receiving thread of its own drains the socket (recvmmsg, a large receive
// buffer) into a buffer of raw datagrams, and nothing else, so that the
// socket never fills while the callbacks are busy. The session's dispatcher
// takes everything buffered per wake-up, decodes it, answers informs and
// runs the callbacks on its thread. The buffer is bounded: when the
// callbacks fall that far behind, the receiving thread leaves further
// datagrams in the socket's buffer.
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
    // Datagrams as received: their bytes one after the other, and where each
    // came from and went to. Two of them take turns, so that their storage
    // is reused.
    struct Datagram
    {
        size_t offset = 0;
        size_t length = 0;
        sockaddr_in sender{};
        in_pktinfo destination{};
        bool hasDestination = false;
    };
    struct Buffered
    {
        std::vector<unsigned char> bytes;
        std::vector<Datagram> datagrams;
    };

    TrapListener() = default;
    void Receive();
    // Decodes one datagram and answers an inform; false for anything that is
    // no notification.
    bool Decode(unsigned char *data, const Datagram &datagram, snmpengine::CommunityMessage *message);
    void Notify(const snmpengine::CommunityMessage &message, const sockaddr_in &sender);
    // An SNMPv3 notification, through net-snmp's message processing (its
    // USM decides); false for anything else.
    bool DecodeThroughSession(unsigned char *data, size_t length,
                              snmpengine::CommunityMessage *message, QByteArray *acknowledgement);
    // The encoded response to an SNMPv3 inform (under the library lock).
    QByteArray AcknowledgementOf(netsnmp_pdu *inform);
    // Sends from the address the sender wrote to, where that is known.
    void SendFrom(const QByteArray &message, const Datagram &to);

    int m_fd = -1;
    int m_stopFd = -1;                      // eventfd: ends the receiving thread
    SnmpTrapCallback m_callback = nullptr;
    netsnmp_session m_session{};            // parses and answers SNMPv3; under the library lock
    std::thread m_thread;
    std::mutex m_closeMutex;

    std::mutex m_mutex;
    std::condition_variable m_room;
    Buffered m_filling;                     // the receiving thread's, under m_mutex
    Buffered m_draining;                    // the dispatching thread's
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_removed{false};
};
