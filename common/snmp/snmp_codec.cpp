/*
 * Translates SNMPv1 and SNMPv2c messages between CommunityMessage and their BER octets, using
 * net-snmp's ASN.1 routines. EncodeMessage fills a buffer from its end towards its start:
 * bindings, PDU fields, PDU header, community, version and outer header. DecodeMessage reads from
 * front to back, each step passing on its position and the count of octets left, and a null
 * position ends it with false. In a binding, the type tells which value field is in use.
 */
#include "common/snmp/snmp_codec_p.h"

#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"

#include <cstdlib>
#include <vector>

namespace snmpengine {

namespace {

constexpr u_char kIntegerTag = ASN_UNIVERSAL | ASN_PRIMITIVE | ASN_INTEGER;
constexpr u_char kOctetsTag = ASN_UNIVERSAL | ASN_PRIMITIVE | ASN_OCTET_STR;
constexpr u_char kObjectIdTag = ASN_UNIVERSAL | ASN_PRIMITIVE | ASN_OBJECT_ID;
constexpr u_char kSequenceTag = ASN_SEQUENCE | ASN_CONSTRUCTOR;
constexpr u_char kTimeTicksTag = ASN_TIMETICKS | ASN_PRIMITIVE;
constexpr u_char kIpAddressTag = ASN_IPADDRESS | ASN_PRIMITIVE;
// The longest community net-snmp reads (COMMUNITY_MAX_LEN).
constexpr size_t kCommunityMax = 256;
constexpr size_t kIpv4Octets = 4;
constexpr size_t kInitialBufferSize = 2048;
// Room reserved for the bindings of a decoded message (a poll's reply, a
// trap): one allocation in the usual case.
constexpr qsizetype kUsualBindings = 8;

// A buffer net-snmp's reverse encoders may grow; the message ends at its
// end.
struct EncodeBuffer
{
    // Members are initialised in the order of their declaration, so `size` must stay declared
    // before `data`: malloc reads it.
    EncodeBuffer() : size(kInitialBufferSize), data(static_cast<u_char *>(malloc(size))) {}
    ~EncodeBuffer() { free(data); }
    size_t size;
    u_char *data;
};

// One buffer per thread, kept between calls with whatever size it has grown to. The finished
// message is its last `offset` octets: with a size of 2048 and an offset of 100 it starts at 1948.
// The next encoding on the thread overwrites it, so the message has to be copied out.
EncodeBuffer &ThreadBuffer()
{
    thread_local EncodeBuffer buffer;
    return buffer;
}

int BuildFailure()
{
    return SnmpStatusFromNetSnmp(SNMPERR_BAD_ASN1_BUILD);
}

// Encodes one binding in front of what the buffer holds.
int PrependBinding(EncodeBuffer &b, size_t *offset, const SnmpVarBind &vb)
{
    // Kept from call to call: no allocation per binding.
    thread_local std::vector<oid> name;
    thread_local NetSnmpValue value;
    // A name that does not parse has its own status, apart from the build failure below.
    if (!ParseOid(vb.oid, &name))
        return SnmpStatus::InvalidOid;
    const int status = NetSnmpValueOf(vb, &value);
    if (status != SnmpStatus::Success)
        return status;
    size_t nameLength = name.size();
    // The argument 1 allows net-snmp to reallocate, which may change both `data` and `size`; a
    // pointer into the buffer must not be kept across such a call. `offset` grows by the octets
    // written.
    if (!snmp_realloc_rbuild_var_op(&b.data, &b.size, offset, 1, name.data(), &nameLength,
                                    u_char(vb.type),
                                    static_cast<u_char *>(const_cast<void *>(value.data)),
                                    value.length))
        return BuildFailure();
    return SnmpStatus::Success;
}

// What comes between the PDU tag and the bindings, in front of the buffer.
bool PrependPduFields(EncodeBuffer &b, size_t *offset, const CommunityMessage &m)
{
    // Fields are written last to first, so the message reads request id, error status, error
    // index. In a GETBULK the last two places carry non-repeaters and max-repetitions.
    if (m.command != SNMP_MSG_TRAP) {
        // The encoder reads a long through the pointer and is told its size, so the id is first
        // put into one.
        const long requestId = m.requestId;
        return asn_realloc_rbuild_int(&b.data, &b.size, offset, 1, kIntegerTag, &m.errorIndex,
                                      sizeof m.errorIndex) &&
               asn_realloc_rbuild_int(&b.data, &b.size, offset, 1, kIntegerTag, &m.errorStatus,
                                      sizeof m.errorStatus) &&
               asn_realloc_rbuild_int(&b.data, &b.size, offset, 1, kIntegerTag, &requestId,
                                      sizeof requestId);
    }
    std::vector<oid> enterprise;
    const u_long timestamp = m.timestamp;
    // The address is built with a fixed length of four octets, so its size is checked before its
    // data is read. The chain stops at the first failure, and EncodeMessage reports each of them,
    // a malformed enterprise included, as a build failure.
    return size_t(m.agentAddress.size()) == kIpv4Octets && ParseOid(m.enterprise, &enterprise) &&
           asn_realloc_rbuild_unsigned_int(&b.data, &b.size, offset, 1, kTimeTicksTag, &timestamp,
                                           sizeof timestamp) &&
           asn_realloc_rbuild_int(&b.data, &b.size, offset, 1, kIntegerTag, &m.specificTrap,
                                  sizeof m.specificTrap) &&
           asn_realloc_rbuild_int(&b.data, &b.size, offset, 1, kIntegerTag, &m.genericTrap,
                                  sizeof m.genericTrap) &&
           asn_realloc_rbuild_string(&b.data, &b.size, offset, 1, kIpAddressTag,
                                     reinterpret_cast<const u_char *>(m.agentAddress.constData()),
                                     kIpv4Octets) &&
           asn_realloc_rbuild_objid(&b.data, &b.size, offset, 1, kObjectIdTag, enterprise.data(),
                                    enterprise.size());
}

// One binding's value from its BER encoding (`value`, `length` octets);
// false for a value that does not decode.
bool DecodeValue(u_char type, u_char *value, size_t length, SnmpVarBind *vb)
{
    // The parsers want a place for the tag they read; the choice of the case rests on `type`
    // alone.
    u_char tag = 0;
    switch (type) {
    case ASN_INTEGER: {
        long v = 0;
        if (!asn_parse_int(value, &length, &tag, &v, sizeof v))
            return false;
        vb->integer = v;
        return true;
    }
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER: {
        u_long v = 0;
        if (!asn_parse_unsigned_int(value, &length, &tag, &v, sizeof v))
            return false;
        // u_long may have 64 bits. Cutting to 32 bits and widening without a sign keeps 0xFFFFFFFF
        // as 4294967295 instead of -1.
        vb->integer = qint64(quint32(v));
        return true;
    }
    case ASN_COUNTER64: {
        counter64 v{};
        if (!asn_parse_unsigned_int64(value, &length, &tag, &v, sizeof v))
            return false;
        // The low half is cut to 32 bits so that a wider field cannot spill into the high half.
        // High 1 and low 2 give 4294967298.
        vb->counter64 = (quint64(v.high) << 32) | quint32(v.low);
        return true;
    }
    case ASN_OBJECT_ID: {
        oid name[MAX_OID_LEN];
        size_t count = MAX_OID_LEN;
        if (!asn_parse_objid(value, &length, &tag, name, &count))
            return false;
        vb->objectId = OidText(name, count);
        return true;
    }
    case ASN_OCTET_STR:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
    case ASN_NSAP:
    case ASN_BIT_STR: {
        // The content is never longer than its encoding.
        QByteArray octets(qsizetype(length), Qt::Uninitialized);
        // Goes in as the room in `octets` and comes out as the number of octets written. It is
        // separate from `length`, which the parser changes itself. An IPv4 address takes 6 octets
        // encoded and is cut to its 4 octets of content below.
        size_t count = length;
        u_char *out = reinterpret_cast<u_char *>(octets.data());
        const bool ok = type == ASN_BIT_STR
                            ? asn_parse_bitstring(value, &length, &tag, out, &count) != nullptr
                            : asn_parse_string(value, &length, &tag, out, &count) != nullptr;
        if (!ok)
            return false;
        octets.truncate(qsizetype(count));
        vb->octets = octets;
        return true;
    }
    // These types carry no content; the type already stored in the binding says which one it is.
    case ASN_NULL:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        return true;
    default:
        return false;   // as net-snmp: a value of unknown type spoils the message
    }
}

// The PDU's fields before its bindings.
u_char *DecodePduFields(u_char *p, size_t *left, CommunityMessage *out)
{
    u_char tag = 0;
    switch (out->command) {
    case SNMP_MSG_TRAP: {
        oid enterprise[MAX_OID_LEN];
        size_t count = MAX_OID_LEN;
        u_char address[kIpv4Octets] = {};
        // Room on entry, real length on return: a longer address fails to parse, a shorter one
        // keeps its own length.
        size_t addressLength = kIpv4Octets;
        u_long timestamp = 0;
        p = asn_parse_objid(p, left, &tag, enterprise, &count);
        // Each step passes a null position on instead of parsing from it, so the first failure
        // decides the result.
        p = p ? asn_parse_string(p, left, &tag, address, &addressLength) : nullptr;
        p = p ? asn_parse_int(p, left, &tag, &out->genericTrap, sizeof out->genericTrap) : nullptr;
        p = p ? asn_parse_int(p, left, &tag, &out->specificTrap, sizeof out->specificTrap) : nullptr;
        p = p ? asn_parse_unsigned_int(p, left, &tag, &timestamp, sizeof timestamp) : nullptr;
        // The locals are copied only when all five fields were read; the two trap numbers are
        // written straight to `out` and may be set even on failure.
        if (p) {
            out->enterprise = OidText(enterprise, count);
            out->agentAddress = QByteArray(reinterpret_cast<const char *>(address), qsizetype(addressLength));
            out->timestamp = quint32(timestamp);
        }
        return p;
    }
    case SNMP_MSG_RESPONSE:
    case SNMP_MSG_REPORT:
    case SNMP_MSG_GET:
    case SNMP_MSG_GETNEXT:
    case SNMP_MSG_GETBULK:
    case SNMP_MSG_TRAP2:
    case SNMP_MSG_INFORM:
    case SNMP_MSG_SET: {
        long requestId = 0;
        p = asn_parse_int(p, left, &tag, &requestId, sizeof requestId);
        p = p ? asn_parse_int(p, left, &tag, &out->errorStatus, sizeof out->errorStatus) : nullptr;
        p = p ? asn_parse_int(p, left, &tag, &out->errorIndex, sizeof out->errorIndex) : nullptr;
        // A long may be wider than the 32 bits of an SNMP request id.
        out->requestId = qint32(requestId);
        return p;
    }
    default:
        return nullptr;
    }
}

} // namespace

// Reads only as far as the version number, to tell the message kinds apart before the full parse.
// Failure is -1 because 0 is a real version, SNMPv1. The tag is compared as well, so another type
// in the version's place is refused.
long MessageVersion(const unsigned char *data, size_t length)
{
    u_char tag = 0;
    size_t left = length;
    u_char *p = asn_parse_sequence(const_cast<u_char *>(data), &left, &tag, kSequenceTag, "message");
    long version = -1;
    if (!p || !asn_parse_int(p, &left, &tag, &version, sizeof version) || tag != kIntegerTag)
        return -1;
    return version;
}

int EncodeMessage(const CommunityMessage &m, QByteArray *out)
{
    EncodeBuffer &b = ThreadBuffer();
    if (!b.data)
        return SnmpStatus::ResourceUnavailable;
    // Built back to front, as net-snmp builds its PDUs: each length is known
    // when its header is written.
    size_t offset = 0;
    // The last binding goes in first and ends up at the buffer's end: writing C, B, A yields A, B,
    // C in the message.
    for (qsizetype i = m.bindings.size() - 1; i >= 0; --i) {
        const int status = PrependBinding(b, &offset, m.bindings[i]);
        if (status != SnmpStatus::Success)
            return status;
    }
    const long version = m.version;
    // Each header takes the current `offset` as the length of its content, which is right only
    // because everything inside it, and nothing else, has been written by then. The && chain fixes
    // that order, so these calls cannot be rearranged. Bindings of 20 octets get a header for 20,
    // and the PDU header then counts that header and the PDU fields too.
    if (!asn_realloc_rbuild_sequence(&b.data, &b.size, &offset, 1, kSequenceTag, offset) ||
        !PrependPduFields(b, &offset, m) ||
        !asn_realloc_rbuild_sequence(&b.data, &b.size, &offset, 1, u_char(m.command), offset) ||
        !asn_realloc_rbuild_string(&b.data, &b.size, &offset, 1, kOctetsTag,
                                   reinterpret_cast<const u_char *>(m.community.constData()),
                                   size_t(m.community.size())) ||
        !asn_realloc_rbuild_int(&b.data, &b.size, &offset, 1, kIntegerTag, &version,
                                sizeof version) ||
        !asn_realloc_rbuild_sequence(&b.data, &b.size, &offset, 1, kSequenceTag, offset))
        return BuildFailure();
    *out = QByteArray(reinterpret_cast<const char *>(b.data + b.size - offset), qsizetype(offset));
    return SnmpStatus::Success;
}

// After false `out` may be partly filled, so its fields count only after true.
bool DecodeMessage(const unsigned char *data, size_t length, CommunityMessage *out)
{
    // Only community messages: an SNMPv3 message belongs to USM and its
    // sessions.
    const long version = MessageVersion(data, length);
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c)
        return false;
    u_char community[kCommunityMax];
    size_t communityLength = sizeof community;
    // MessageVersion counted down its own copy of the length, so this parse starts again at the
    // front with the full length.
    size_t left = length;
    long parsedVersion = 0;
    u_char *p = snmp_comstr_parse(const_cast<u_char *>(data), &left, community,
                                  &communityLength, &parsedVersion);
    u_char tag = 0;
    p = p ? asn_parse_header(p, &left, &tag) : nullptr;
    if (!p)
        return false;
    out->version = int(version);
    out->community = QByteArray(reinterpret_cast<const char *>(community), qsizetype(communityLength));
    // The tag read last is the PDU's type. It must be stored before the next parsers overwrite
    // `tag`, and DecodePduFields chooses its fields by it.
    out->command = tag;
    p = DecodePduFields(p, &left, out);
    // From here `left` counts the content of the binding list alone, which is what ends the loop
    // below.
    p = p ? asn_parse_sequence(p, &left, &tag, kSequenceTag, "varbinds") : nullptr;
    if (!p)
        return false;
    // A message object used before must not keep its old bindings.
    out->bindings.clear();
    out->bindings.reserve(kUsualBindings);
    // Compared as a signed number, so a count that had wrapped below zero would end the loop as
    // well.
    while (int(left) > 0) {
        oid name[MAX_OID_LEN];
        size_t nameLength = MAX_OID_LEN;
        u_char type = 0;
        size_t valueLength = 0;
        u_char *value = nullptr;
        u_char *next = snmp_parse_var_op(p, name, &nameLength, &type, &valueLength, &value, &left);
        if (!next)
            return false;
        SnmpVarBind vb;
        vb.oid = OidText(name, nameLength);
        vb.type = type;
        // `value` points at the value's own tag, so the distance to `next` covers tag, length and
        // content, as the parsers in DecodeValue expect; `valueLength` counts the content only.
        if (!DecodeValue(type, value, size_t(next - value), &vb))
            return false;
        out->bindings.append(std::move(vb));
        p = next;
    }
    return true;
}

} // namespace snmpengine
