// A bounded SNMPv2c trap sender for the trap intake figures: encodes traps
// with net-snmp (a linkDown with a sequence number and an interface name) and
// sends them from one UDP socket to a loopback manager at a fixed rate,
// paced in slices of 1 ms. Loopback only; stops after its count and time.
//
//   trap_sender --to 127.0.0.1:16262 --rate 50000 --seconds 5
#include "bench/polling/trap_sender.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace trapbench {

namespace {

const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const oid kLinkDown[] = {1, 3, 6, 1, 6, 3, 1, 1, 5, 3};
const oid kIfIndex[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1};
const oid kIfDescr[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 2, 1};
constexpr int kBatch = 64;

std::string Encode(unsigned sequence)
{
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_2c;
    static char community[] = "public";
    session.community = reinterpret_cast<u_char *>(community);
    session.community_len = std::strlen(community);
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    pdu->version = SNMP_VERSION_2c;
    pdu->community = reinterpret_cast<u_char *>(strdup(community));
    pdu->community_len = std::strlen(community);
    pdu->reqid = long(sequence) + 1;
    const u_long ticks = sequence;
    snmp_pdu_add_variable(pdu, kSysUpTime, OID_LENGTH(kSysUpTime), ASN_TIMETICKS, &ticks, sizeof ticks);
    snmp_pdu_add_variable(pdu, kSnmpTrapOid, OID_LENGTH(kSnmpTrapOid), ASN_OBJECT_ID, kLinkDown, sizeof kLinkDown);
    const long index = long(sequence);
    snmp_pdu_add_variable(pdu, kIfIndex, OID_LENGTH(kIfIndex), ASN_INTEGER, &index, sizeof index);
    const char descr[] = "eth0 radio uplink";
    snmp_pdu_add_variable(pdu, kIfDescr, OID_LENGTH(kIfDescr), ASN_OCTET_STR, descr, sizeof descr - 1);
    size_t size = 1024;
    size_t length = 0;
    auto *buffer = static_cast<u_char *>(malloc(size));
    std::string out;
    // net-snmp encodes backwards: the message ends the buffer.
    if (snmp_build(&buffer, &size, &length, &session, pdu) == 0)
        out.assign(reinterpret_cast<const char *>(buffer + size - length), length);
    free(buffer);
    snmp_free_pdu(pdu);
    return out;
}

} // namespace

SendResult SendTraps(const std::string &host, int port, int rate, double seconds)
{
    SendResult result;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    if (fd < 0 || ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1
        || (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
        result.error = "the manager must be a 127/8 address";
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    int sendBuffer = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    // A pool of encoded traps, used in turn (each differs in its numbers).
    std::vector<std::string> pool;
    for (unsigned i = 0; i < 1024; ++i)
        pool.push_back(Encode(i));
    if (pool.front().empty()) {
        result.error = "net-snmp could not encode the trap";
        ::close(fd);
        return result;
    }
    const long long total = static_cast<long long>(rate * seconds);
    const auto start = std::chrono::steady_clock::now();
    std::vector<mmsghdr> messages(kBatch);
    std::vector<iovec> vectors(kBatch);
    long long sent = 0;
    while (sent < total) {
        // Traps due by now at the rate; sent in batches.
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long long due = std::min(total, static_cast<long long>(elapsed * rate) + 1);
        if (due <= sent) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const int count = int(std::min<long long>(kBatch, due - sent));
        for (int i = 0; i < count; ++i) {
            const std::string &trap = pool[size_t((sent + i) % pool.size())];
            vectors[i] = {const_cast<char *>(trap.data()), trap.size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &to;
            messages[i].msg_hdr.msg_namelen = sizeof to;
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int done = ::sendmmsg(fd, messages.data(), unsigned(count), 0);
        if (done <= 0) {
            ++result.sendErrors;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        sent += done;
    }
    result.sent = sent;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    return result;
}

} // namespace trapbench
