#pragma once

// Internal to the SNMP layer: SNMPv1/v2c messages encoded and decoded by
// net-snmp, one short step under the library lock each, for the calls the
// dispatcher sends on its shared socket.

#include "common/snmp/snmp_engine_p.h"

#include <QByteArray>
#include <QList>

namespace snmpengine {

// The encoded message of a v1/v2c get, get-next or set with the given
// request id; the suite's status (0, or why a binding cannot be encoded).
int EncodeRequest(int version, const QByteArray &community, int command,
                  const QList<SnmpVarBind> &bindings, qint32 requestId, QByteArray *message);

// What a v1/v2c response carries.
struct DecodedResponse
{
    int version = 0;
    qint32 requestId = 0;
    int status = 0;        // the suite's numbering of the PDU's error status
    int errorIndex = 0;
    QList<SnmpVarBind> bindings;
};

// Decodes a datagram; false for anything but a well-formed SNMPv1/v2c
// response (SNMPv3 messages are not even parsed).
bool DecodeResponse(const unsigned char *data, size_t length, DecodedResponse *out);

} // namespace snmpengine
