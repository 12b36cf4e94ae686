#pragma once

#include "db/tests/schema_test_support.h"
#include "platform/ado_database.h"
#include "tests/support/test_support.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

struct pollfd;

namespace apptest {

// A TCP relay between a storing thread's ODBC connection and the MariaDB
// peer that breaks the connection at the first COMMIT after Arm(): after the
// server has answered it (the batch is stored, and the client is not told
// so), or before the server has it (nothing is stored). For `awayMs` after
// the break it takes no connection, as a server that is down.
class CommitBreakingRelay
{
public:
    enum class Break { AfterTheServerCommitted, BeforeTheServerHasIt };

    CommitBreakingRelay(quint16 serverPort, Break mode, int awayMs);
    ~CommitBreakingRelay();
    CommitBreakingRelay(const CommitBreakingRelay &) = delete;
    CommitBreakingRelay &operator=(const CommitBreakingRelay &) = delete;

    quint16 Port() const { return m_port; }
    void Arm() { m_armed = true; }
    bool Broke() const { return m_broke; }

private:
    bool Wait(std::vector<pollfd> &fds);
    void AcceptLoop();
    void Relay(int client);
    void BreakAt(int server, const QByteArray &commit);

    const quint16 m_serverPort;
    const Break m_mode;
    const int m_awayMs;
    int m_listen = -1;
    int m_stop = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_broke{false};
    std::atomic<std::chrono::steady_clock::time_point> m_awayUntil{};
    std::thread m_acceptor;
    std::vector<std::thread> m_relays;   // only the acceptor adds to it
};

// How a COMMIT's answer is lost: whether the server had committed, and how
// long it then takes no connection.
struct LostCommit
{
    const char *what;
    CommitBreakingRelay::Break mode;
    int awayMs;
};

// A database of its own on the run's MariaDB peer, with the schema, and a
// connection straight to it; a test's storing thread connects through a
// CommitBreakingRelay to the server's port.
class CommitLostTest : public ::testing::Test
{
protected:
    using Run = std::function<void(const LostCommit &loss, CommitBreakingRelay &relay, CADODatabase &db)>;

    void SetUp() override;
    void TearDown() override;
    // Calls `run` once for each way of losing a COMMIT's answer (the server
    // committed or never had the COMMIT, back at once or away a while), with
    // `table` emptied, a fresh relay and `db` open through it; `run` arms the
    // relay once its first batch is stored. Stops at a fatal failure.
    void ForEachLostCommit(const QString &table, const Run &run);

private:
    QString RelayedConnectionText(const CommitBreakingRelay &relay) const;

protected:
    awtest::TempHome m_home;
    schematest::MariaDbPeer m_peer;
    QString m_database;
    CADODatabase m_check;   // straight to the server
    quint16 m_serverPort = 0;
};

} // namespace apptest
