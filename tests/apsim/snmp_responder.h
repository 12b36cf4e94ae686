#pragma once

#include "tests/apsim/sim_device.h"

#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

namespace apsim {

// Counts of the SNMP side, reported by the control channel.
struct SnmpCounters
{
    quint64 received = 0;           // datagrams handed to the responder
    quint64 answered = 0;           // replies (responses and reports)
    quint64 badCommunity = 0;       // dropped: community or user not the device's
    quint64 badMessage = 0;         // dropped: not a request this agent decodes
    quint64 errorReplies = 0;       // responses with an error status
    quint64 reports = 0;            // SNMPv3 reports (engine discovery, USM errors)
    quint64 sets = 0;               // set requests that changed values
};

// An action that a set triggered (model_template.h), with the position of
// its binding in the request.
struct TriggeredAction
{
    const ModelAction *action = nullptr;
    long position = 0;
    // The number its binding wrote: one set may name the same object
    // several times, each binding with a row of its own.
    long written = 0;
};

// The SNMP agent of the simulated devices: decodes a request with net-snmp's
// library, answers it from the device's MIB and encodes the reply. SNMPv1 and
// v2c with the device's communities, SNMPv3 (USM) for devices with a user.
// net-snmp's library state is process-wide, so one responder per process.
class SnmpResponder
{
public:
    SnmpResponder();
    ~SnmpResponder();
    SnmpResponder(const SnmpResponder &) = delete;
    SnmpResponder &operator=(const SnmpResponder &) = delete;

    // Answers one datagram sent to `device`; false when no reply is due.
    bool Handle(SimDevice &device, const u_char *data, size_t length, QByteArray *reply);
    // The actions the last handled set triggered, and, when one of them is
    // deferred, the reply to send should it fail (genErr at its binding;
    // SNMPv3 requests get the success reply in any case).
    std::vector<TriggeredAction> TakeTriggered() { return std::exchange(m_triggered, {}); }
    QByteArray TakeFailureReply() { return std::exchange(m_failureReply, {}); }

    // Registers / drops the device's SNMPv3 user (no-op without one).
    bool AddUser(const SimDevice &device, QString *error);
    void RemoveUser(const SimDevice &device);

    // Encodes a message with net-snmp (traps use it too).
    bool Encode(netsnmp_pdu *pdu, QByteArray *out);

    SnmpCounters &Counters() { return m_counters; }

private:
    struct PduDeleter
    {
        void operator()(netsnmp_pdu *pdu) const { snmp_free_pdu(pdu); }
    };
    using PduPtr = std::unique_ptr<netsnmp_pdu, PduDeleter>;

    bool Authorised(const SimDevice &device, const netsnmp_pdu &pdu) const;
    bool Report(netsnmp_pdu *request, int error, QByteArray *reply);
    void Get(SimDevice &device, netsnmp_pdu *pdu);
    void GetNext(SimDevice &device, netsnmp_pdu *pdu);
    void GetBulk(SimDevice &device, netsnmp_pdu *pdu);
    void Set(SimDevice &device, netsnmp_pdu *pdu);
    void EncodeFailureReply(netsnmp_pdu *pdu);

    netsnmp_session m_session;
    u_char *m_buffer = nullptr;
    size_t m_bufferSize = 0;
    SnmpCounters m_counters;
    std::vector<TriggeredAction> m_triggered;
    QByteArray m_failureReply;
};

} // namespace apsim
