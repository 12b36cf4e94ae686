#include "common/snmp/snmp_codec_p.h"

#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"

#include <cstdlib>
#include <cstring>

namespace snmpengine {

namespace {

constexpr size_t kInitialBufferSize = 2048;

// What encoding and decoding share; used under the library lock only.
struct Codec
{
    Codec()
    {
        snmp_sess_init(&session);
        size = kInitialBufferSize;
        buffer = static_cast<u_char *>(malloc(size));
    }
    netsnmp_session session;
    u_char *buffer = nullptr;   // net-snmp grows it as it needs
    size_t size = 0;
};

Codec &SharedCodec()
{
    static Codec codec;
    return codec;
}

// The version field of a message, -1 when there is none.
long PeekVersion(const unsigned char *data, size_t length)
{
    u_char type = 0;
    size_t left = length;
    u_char *p = asn_parse_sequence(const_cast<u_char *>(data), &left, &type,
                                   u_char(ASN_SEQUENCE | ASN_CONSTRUCTOR), "message");
    long version = -1;
    if (p && !asn_parse_int(p, &left, &type, &version, sizeof version))
        version = -1;
    return version;
}

} // namespace

int EncodeRequest(int version, const QByteArray &community, int command,
                  const QList<SnmpVarBind> &bindings, qint32 requestId, QByteArray *message)
{
    EnsureLibrary();
    std::lock_guard guard(LibraryLock());
    netsnmp_pdu *pdu = snmp_pdu_create(command);
    pdu->version = version;
    pdu->reqid = requestId;
    for (const SnmpVarBind &vb : bindings) {
        const int status = AddVarBind(pdu, vb);
        if (status != SnmpStatus::Success) {
            snmp_free_pdu(pdu);
            return status;
        }
    }
    if (!community.isEmpty()) {
        pdu->community = static_cast<u_char *>(malloc(size_t(community.size())));
        memcpy(pdu->community, community.constData(), size_t(community.size()));
        pdu->community_len = size_t(community.size());
    }
    Codec &codec = SharedCodec();
    size_t offset = 0;
    int status = SnmpStatus::Success;
    if (snmp_build(&codec.buffer, &codec.size, &offset, &codec.session, pdu) != 0) {
        status = SnmpStatusFromNetSnmp(codec.session.s_snmp_errno);
        if (status == SnmpStatus::Success)
            status = SnmpStatus::InvalidPdu;
    } else {
        // Reverse encoding (net-snmp's default) ends the message at the end of
        // the buffer.
        const bool reverse =
            netsnmp_ds_get_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_REVERSE_ENCODE);
        const u_char *start = reverse ? codec.buffer + codec.size - offset : codec.buffer;
        *message = QByteArray(reinterpret_cast<const char *>(start), qsizetype(offset));
    }
    snmp_free_pdu(pdu);
    return status;
}

bool DecodeResponse(const unsigned char *data, size_t length, DecodedResponse *out)
{
    std::lock_guard guard(LibraryLock());
    // Only community messages: an SNMPv3 message would reach USM, whose state
    // the shared socket has no business changing.
    const long version = PeekVersion(data, length);
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c)
        return false;
    Codec &codec = SharedCodec();
    codec.session.version = version;
    netsnmp_pdu *pdu = snmp_pdu_create(0);
    const bool ok = snmp_parse(nullptr, &codec.session, pdu, const_cast<u_char *>(data), length) == 0 &&
                    pdu->command == SNMP_MSG_RESPONSE;
    if (ok) {
        out->version = int(pdu->version);
        out->requestId = qint32(pdu->reqid);
        out->status = SnmpStatusFromPduError(pdu->errstat);
        out->errorIndex = int(pdu->errindex);
        out->bindings = VarBindsFromPdu(pdu);
    }
    snmp_free_pdu(pdu);
    return ok;
}

} // namespace snmpengine
