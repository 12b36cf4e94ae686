#pragma once

// Internal to the SNMP layer: SNMPv1/v2c messages encoded and decoded with
// net-snmp's BER functions (the same ones its PDU functions use, so the
// bytes are the same), straight between the wire and the layer's bindings:
// no net-snmp PDU, variable list or session in between. The dispatcher's
// shared socket and the trap listener use them; SNMPv3 keeps net-snmp's
// sessions.
//
// They run without the library lock, on any thread at once: the BER
// functions (asn_*, snmp_comstr_parse, snmp_parse_var_op,
// snmp_realloc_rbuild_var_op) keep no state between calls and touch nothing
// shared but net-snmp's last-error text (written on malformed input), which
// the layer never reads. The lock would only make the callers' threads and
// the dispatching thread wait for each other on every message.

#include "common/snmp/snmp_engine_p.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace snmpengine {

// One community-based message (SNMPv1 or SNMPv2c).
struct CommunityMessage
{
    int version = SNMP_VERSION_2c;
    QByteArray community;
    int command = SNMP_MSG_GET;   // the PDU tag
    qint32 requestId = 0;
    long errorStatus = 0;
    long errorIndex = 0;
    // An SNMPv1 trap has these in place of the three above.
    QString enterprise;           // dotted
    QByteArray agentAddress;      // 4 octets
    long genericTrap = 0;
    long specificTrap = 0;
    quint32 timestamp = 0;
    QList<SnmpVarBind> bindings;
};

// The message's bytes; the suite's status (0, or why a binding cannot be
// encoded).
int EncodeMessage(const CommunityMessage &message, QByteArray *out);

// Decodes a datagram; false for anything but a well-formed SNMPv1/v2c
// message with a PDU the layer knows (SNMPv3 messages are not parsed here).
bool DecodeMessage(const unsigned char *data, size_t length, CommunityMessage *out);

// The version field of a message, -1 when it has none.
long MessageVersion(const unsigned char *data, size_t length);

} // namespace snmpengine
