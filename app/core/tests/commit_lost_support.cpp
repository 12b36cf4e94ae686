/*
 * Puts a TCP relay between a database client and a MariaDB server and cuts the connection at one
 * COMMIT, either before the server gets it or after it has answered. An acceptor thread starts a
 * relay thread for each connection, and a shared event stops them all. The relay shares the armed
 * flag and the end of the "away" time between its threads. The fixture creates a database of its
 * own and runs a test body once for each way of losing a commit, on a fresh relay and an emptied
 * table.
 */
#include "commit_lost_support.h"

#include "app_test_support.h"
#include "platform/ado_recordset.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace apptest {

namespace {

// Byte 4 is the command, right after the 4-byte packet header, and the statement's text follows
// it. The whole text has to be COMMIT, so a statement that merely contains the word passes
// through.
bool IsCommitPacket(const QByteArray &packet)
{
    constexpr char kComQuery = 0x03;
    return packet.size() > 4 && packet[4] == kComQuery
           && packet.mid(5).trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0;
}

// Each packet goes on at once, as the client and the server send theirs: a
// relay that waited for acknowledgements would add a pause to every statement.
void SendAtOnce(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// send may take only part of the data, so the rest is sent again from where it stopped.
// MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
// test program.
bool SendAllBytes(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

CommitBreakingRelay::CommitBreakingRelay(quint16 serverPort, Break mode, int awayMs)
    : m_serverPort(serverPort), m_mode(mode), m_awayMs(awayMs)
{
    // One write keeps this readable for good, as nobody reads it, so it wakes every waiting
    // thread.
    m_stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // Port 0 lets the system choose a free one, which getsockname then reports.
    if (bind(m_listen, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0 && listen(m_listen, 16) == 0
        && getsockname(m_listen, reinterpret_cast<sockaddr *>(&local), &length) == 0)
        m_port = ntohs(local.sin_port);
    // Started last, because the thread uses both descriptors at once.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

CommitBreakingRelay::~CommitBreakingRelay()
{
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = write(m_stop, &one, sizeof one);
    // The acceptor ends first, as it is the one that adds to m_relays. The descriptors are closed
    // only when no thread can still poll them.
    m_acceptor.join();
    for (std::thread &t : m_relays)
        t.join();
    close(m_listen);
    close(m_stop);
}

// Polls `fds` and the stop event; false when the relay stops.
bool CommitBreakingRelay::Wait(std::vector<pollfd> &fds)
{
    // Added at the end and taken off again, so the caller's own entries keep their indexes.
    fds.push_back({m_stop, POLLIN, 0});
    while (poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    const bool stopping = fds.back().revents != 0;
    fds.pop_back();
    return !stopping;
}

void CommitBreakingRelay::AcceptLoop()
{
    for (;;) {
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        if (!Wait(fds))
            return;
        const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (std::chrono::steady_clock::now() < m_awayUntil.load()) {
            close(client);   // the server is down
            continue;
        }
        m_relays.emplace_back([this, client] { Relay(client); });
    }
}

// Passes the server's bytes on as they come but gathers the client's into packets, since one recv
// may bring half a COMMIT or several packets together.
void CommitBreakingRelay::Relay(int client)
{
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(m_serverPort);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray fromClient;
    char buffer[65536];
    SendAtOnce(client);
    SendAtOnce(server);
    bool open = ::connect(server, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0;
    while (open) {
        std::vector<pollfd> fds{{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (!Wait(fds))
            break;
        if (fds[1].revents) {
            const ssize_t n = recv(server, buffer, sizeof buffer, 0);
            open = n > 0 && SendAllBytes(client, buffer, n);
        }
        if (!open || !fds[0].revents)
            continue;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        open = n > 0;
        if (open)
            fromClient.append(buffer, n);
        // Whole packets only: 3 bytes of length, a sequence byte, the payload.
        while (open && fromClient.size() >= 4) {
            // The length is little-endian and leaves out the header: a plain COMMIT has 1 command
            // byte and 6 letters, so 7, 0, 0 and 11 bytes in all.
            const qsizetype length = quint8(fromClient[0]) | quint8(fromClient[1]) << 8
                                     | quint8(fromClient[2]) << 16;
            if (fromClient.size() < 4 + length)
                break;
            const QByteArray packet = fromClient.left(4 + length);
            fromClient.remove(0, 4 + length);
            // The flag is tested second, so other packets do not use it up, and exchange lets just
            // one COMMIT through to the break even with several connections.
            if (IsCommitPacket(packet) && m_armed.exchange(false)) {
                BreakAt(server, packet);
                open = false;
            } else {
                open = SendAllBytes(server, packet.constData(), packet.size());
            }
        }
    }
    close(client);
    close(server);
}

void CommitBreakingRelay::BreakAt(int server, const QByteArray &commit)
{
    // Waiting for the answer makes sure the commit is done before the connection goes. In the
    // other mode the packet is dropped, and the server rolls back when the connection closes.
    if (m_mode == Break::AfterTheServerCommitted && SendAllBytes(server, commit.constData(), commit.size())) {
        // The server's answer: it has committed. The client never gets it.
        char answer[4096];
        [[maybe_unused]] const ssize_t n = recv(server, answer, sizeof answer, 0);
    }
    // Set before the caller closes the sockets, so a client that reconnects at once already finds
    // the server away.
    m_awayUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_awayMs);
    m_broke = true;
}

void CommitLostTest::SetUp()
{
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
    AW_REQUIRE_PEER(socket, "AW_TEST_MARIADB_SOCKET");
    EnsureGuiApp();
    m_peer = {dsn, socket, qEnvironmentVariable("AW_TEST_MARIADB_USER"),
              qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD")};
    m_database = schematest::UniqueDatabaseName();
    QString errors;
    ASSERT_EQ(m_peer.Client({QStringLiteral("-e"), QStringLiteral("CREATE DATABASE ") + m_database}, QString(),
                            &errors),
              0)
        << errors.toStdString();
    ASSERT_EQ(m_peer.Client({m_database}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
    m_check.Open(m_peer.ConnectionText(m_database));
    CADORecordset port(&m_check);
    // The relay connects over TCP on loopback and needs the port the server itself reports.
    port.Open(QStringLiteral("SELECT @@port"));
    m_serverPort = quint16(port.GetFieldValue(0).toUInt());
}

void CommitLostTest::TearDown()
{
    m_check.Close();
    // The name is empty when SetUp stopped before choosing one; then there is nothing to drop.
    if (!m_database.isEmpty())
        m_peer.Client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS ") + m_database});
}

void CommitLostTest::ForEachLostCommit(const QString &table, const Run &run)
{
    using Break = CommitBreakingRelay::Break;
    const LostCommit losses[] = {
        {"the server committed", Break::AfterTheServerCommitted, 0},
        {"the server committed and stays away a while", Break::AfterTheServerCommitted, 300},
        {"the server never had the COMMIT", Break::BeforeTheServerHasIt, 0},
        {"the server never had the COMMIT and stays away a while", Break::BeforeTheServerHasIt, 300},
    };
    for (const LostCommit &loss : losses) {
        SCOPED_TRACE(loss.what);
        m_check.Execute(QStringLiteral("DELETE FROM ") + table);
        CommitBreakingRelay relay(m_serverPort, loss.mode, loss.awayMs);
        ASSERT_NE(relay.Port(), 0);
        CADODatabase db;
        db.Open(RelayedConnectionText(relay));
        run(loss, relay, db);
        // Shows that `run` really met the break; without it a body that never sent an armed COMMIT
        // would pass.
        EXPECT_TRUE(relay.Broke());
        db.Close();
        // A fatal failure inside `run` only leaves that function, so the loop has to stop by
        // itself.
        if (HasFatalFailure())
            return;
    }
}

QString CommitLostTest::RelayedConnectionText(const CommitBreakingRelay &relay) const
{
    return m_peer.ConnectionText(m_database) + QStringLiteral(";Port=%1").arg(relay.Port());
}

} // namespace apptest
