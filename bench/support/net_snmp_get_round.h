#pragma once

// The peer side of the poll benchmarks: one round of SNMPv2c gets through
// net-snmp's own encoder and parser, as a tuned poller on that library would
// send them: one non-blocking socket, every request encoded by snmp_build,
// every reply read by snmp_parse, requests sent back to back with the
// replies drained as they arrive.

#include <QElapsedTimer>
#include <QStringList>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

struct NetSnmpGetRound
{
    double seconds = 0;
    int answered = 0;   // replies matched to a request of this round
    int timedOut = 0;   // requests still unanswered at the end
};

// Gets `objects` from each address (community "public", UDP `port`), one
// request per address. `onReply` sees each reply matched to its request,
// with the index of its address. The round ends when every request has been
// answered or `waitMs` after the last request went out.
inline NetSnmpGetRound RunNetSnmpGetRound(const QStringList &addresses, quint16 port,
                                          const std::vector<std::vector<oid>> &objects, qint64 waitMs,
                                          const std::function<void(int, const netsnmp_pdu *)> &onReply = {})
{
    NetSnmpGetRound round;
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_2c;
    static const char community[] = "public";
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    int buffer = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    std::unordered_map<long, int> pending;   // request id -> address index
    QElapsedTimer timer;
    timer.start();
    auto readReplies = [&](int pollMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, pollMs) <= 0)
            return;
        static u_char packet[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, packet, sizeof packet, 0);
            if (n <= 0)
                return;
            netsnmp_pdu *reply = snmp_pdu_create(0);
            if (snmp_parse(nullptr, &session, reply, packet, size_t(n)) == 0) {
                const auto it = pending.find(reply->reqid);
                if (it != pending.end()) {
                    ++round.answered;
                    if (onReply)
                        onReply(it->second, reply);
                    pending.erase(it);
                }
            }
            snmp_free_pdu(reply);
        }
    };
    long requestId = 1;
    for (int i = 0; i < addresses.size(); ++i) {
        netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
        pdu->version = SNMP_VERSION_2c;
        pdu->reqid = requestId;
        pdu->community = reinterpret_cast<u_char *>(strdup(community));
        pdu->community_len = std::strlen(community);
        for (const std::vector<oid> &name : objects)
            snmp_add_null_var(pdu, name.data(), name.size());
        size_t size = 1024, length = 0;
        auto *out = static_cast<u_char *>(std::malloc(size));
        snmp_build(&out, &size, &length, &session, pdu);   // encoded backwards: the end of the buffer
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, addresses[i].toLatin1().constData(), &to.sin_addr);
        while (::sendto(fd, out + size - length, length, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
            readReplies(1);
        std::free(out);
        snmp_free_pdu(pdu);
        pending.emplace(requestId++, i);
        if (i % 64 == 63)
            readReplies(0);
    }
    const qint64 lastSent = timer.elapsed();
    while (!pending.empty() && timer.elapsed() < lastSent + waitMs)
        readReplies(5);
    round.timedOut = int(pending.size());
    round.seconds = double(timer.nsecsElapsed()) / 1e9;
    ::close(fd);
    return round;
}
