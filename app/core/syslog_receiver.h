#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CADODatabase;

// One SysLogTable row as a datagram gives it. Facility and priority are the
// RFC numbers (PRI / 8 and PRI % 8); a datagram that is not syslog keeps its
// whole text as the message with the RFC 3164 default user.notice (1, 5).
struct SysLogRecord
{
    int facility = 1;
    int priority = 5;
    QString sender;     // the datagram's source address
    QString hostName;   // from the header; empty when there is none
    QString tag;        // RFC 3164 TAG or RFC 5424 APP-NAME; empty when there is none
    QDateTime received; // the time of receipt
    QString message;    // the text after the header
};

// Longest texts stored: HostName and Tag are VARCHAR(255) in the schema; the
// message is cut at a character boundary at or below kMaxMessageBytes of UTF-8.
inline constexpr int kSysLogMaxNameChars = 255;
inline constexpr int kSysLogMaxMessageBytes = 8192;

// Reads a datagram of RFC 3164 or RFC 5424. Texts come out bound: invalid
// UTF-8 replaced by U+FFFD, control characters other than tab replaced by a
// blank, trailing line ends dropped.
SysLogRecord ParseSysLogDatagram(const QByteArray &datagram, const QString &sender, const QDateTime &received);

// The program's system-log receiver: a thread that reads UDP datagrams into a
// queue, and a thread with its own database connection that stores what is
// queued in one transaction and, once committed, announces every row (its ID
// and the table's row count before it) in order.
class CSysLogReceiver
{
public:
    using Announce = std::function<void(int id, int countBefore)>;
    using Line = std::function<void(const QString &text)>;

    // Datagrams kept while the database is slower than the senders; beyond
    // this they are counted as lost and the count is reported.
    static constexpr qsizetype kMaxQueued = 500000;

    // `database` gives the connection text; the storing thread opens its own.
    // Both callbacks run on the storing thread.
    CSysLogReceiver(CADODatabase *database, Announce announce, Line errorLine);
    ~CSysLogReceiver();
    CSysLogReceiver(const CSysLogReceiver &) = delete;
    CSysLogReceiver &operator=(const CSysLogReceiver &) = delete;

    // Binds UDP `port` on every IPv4 address (or `address` when given) and
    // starts both threads. False with the reason in `error` when the port
    // cannot be had; nothing runs then.
    bool Start(quint16 port, QString *error, const QString &address = QString());
    // Stores what was received, then ends both threads.
    void Stop();
    bool IsRunning() const { return m_running; }
    quint16 Port() const { return m_port; }

    quint64 Received() const { return m_received; }
    quint64 Stored() const { return m_stored; }
    quint64 Lost() const { return m_lost; }
    // Returns once every datagram received so far is stored and announced,
    // or false after `ms` milliseconds.
    bool WaitIdle(int ms);

private:
    struct Datagram
    {
        QByteArray bytes;
        QString sender;
        QDateTime received;
    };

    void ReceiveLoop();
    void StoreLoop();
    bool StoreBatch(std::vector<Datagram> &batch);

    CADODatabase *m_database;
    Announce m_announce;
    Line m_errorLine;
    int m_socket = -1;
    int m_stopEvent = -1;
    quint16 m_port = 0;
    bool m_running = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Datagram> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::atomic<quint64> m_received{0};
    std::atomic<quint64> m_stored{0};
    std::atomic<quint64> m_lost{0};
    quint64 m_lostReported = 0;
    std::thread m_receiveThread;
    std::thread m_storeThread;
};
