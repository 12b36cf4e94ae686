/*
 * Encodes an SNMP v2c GET for one object name into raw message bytes, without opening a session; a
 * failed encoding gives an empty array.
 */
#include "tests/apsim/request_builder.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace apsim {

QByteArray EncodeV2cGet(const QList<unsigned long> &name, const char *community)
{
    netsnmp_session session;
    snmp_sess_init(&session);
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->version = SNMP_VERSION_2c;
    // A heap copy, because snmp_free_pdu frees the community.
    pdu->community = reinterpret_cast<u_char *>(strdup(community));
    pdu->community_len = strlen(community);
    const std::vector<oid> oids(name.begin(), name.end());
    snmp_add_null_var(pdu, oids.data(), oids.size());
    size_t size = 1024;
    size_t offset = 0;
    auto *buffer = static_cast<u_char *>(malloc(size));
    QByteArray message;
    // The message fills the buffer's last offset bytes, and the buffer may have been reallocated,
    // hence its address is passed.
    if (snmp_build(&buffer, &size, &offset, &session, pdu) == 0)
        message = QByteArray(reinterpret_cast<char *>(buffer + size - offset), int(offset));
    free(buffer);
    snmp_free_pdu(pdu);
    return message;
}

} // namespace apsim
