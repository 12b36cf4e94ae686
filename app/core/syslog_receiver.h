#pragma once

#include "app/core/holding_queue.h"
#include "app/core/unknown_commit.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CActionLog;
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

// How much the system-log receiver keeps while the database is slower than
// the senders or cannot be reached, and how it waits for a server that
// cannot be reached.
struct SysLogLimits
{
    // Datagrams kept waiting to be stored, and their bytes (payload plus the
    // bookkeeping of each): a flood of large datagrams stops at the bytes,
    // one of small ones at the count. Beyond either the newest are dropped.
    qsizetype maxWaiting = 500000;
    qsizetype maxWaitingBytes = 64 * 1024 * 1024;
    int retryFirstMs = 500;   // first pause before a held batch is tried again
    int retryMostMs = 8000;   // the pause doubles up to this
};

// The program's system-log receiver: a thread that reads UDP datagrams into a
// bounded queue, and a thread with its own database connection that stores
// what is queued in one transaction per batch and, once committed, announces
// every row (its ID and the table's row count before it) in order. While the
// database server cannot be reached the datagrams wait (within the bounds)
// and the batch is tried again with growing pauses; once the server is back
// they are stored in the order received. A batch whose COMMIT failed (the
// server may have committed it before the connection broke) is looked for
// in the table before it is written again, so each datagram is stored once.
// Every datagram dropped (at the
// bounds, by the system when the socket's buffer was full, or with a batch
// the database refused) is counted and reported: a line for the message bar
// and the same line in "log.txt".
class CSysLogReceiver
{
public:
    using Announce = std::function<void(int id, int countBefore)>;
    using Line = std::function<void(const QString &text)>;

    // `database` gives the connection text; the storing thread opens its own.
    // Both callbacks run on the storing thread; `log`, when given, gets the
    // report lines too (it must outlive the receiver).
    CSysLogReceiver(CADODatabase *database, Announce announce, Line errorLine, CActionLog *log = nullptr,
                    SysLogLimits limits = SysLogLimits());
    ~CSysLogReceiver();
    CSysLogReceiver(const CSysLogReceiver &) = delete;
    CSysLogReceiver &operator=(const CSysLogReceiver &) = delete;

    // Binds UDP `port` on every IPv4 address (or `address` when given) and
    // starts both threads. False with the reason in `error` when the port
    // cannot be had; nothing runs then.
    bool Start(quint16 port, QString *error, const QString &address = QString());
    // Stores what was received (unless the database server cannot be
    // reached: then what waits is counted as lost and said so), then ends
    // both threads.
    void Stop();
    bool IsRunning() const { return m_running; }
    quint16 Port() const { return m_port; }

    quint64 Received() const { return m_received; }
    quint64 Stored() const { return m_stored; }
    // Datagrams dropped, for whatever reason, so far.
    quint64 Lost() const { return m_lost; }
    // Datagrams waiting to be stored, and their bytes.
    qsizetype Waiting();
    qsizetype WaitingBytes();
    // Whether storing waits for a database server that cannot be reached.
    bool StoringStopped();
    // Returns once every datagram received so far is stored and announced,
    // or false after `ms` milliseconds (while the database server cannot be
    // reached nothing waiting counts as stored).
    bool WaitIdle(int ms);

    // The category of the receiver's "log.txt" lines.
    static constexpr char kLogCategory[] = "SysLog";

private:
    struct Datagram
    {
        QByteArray bytes;
        quint32 address = 0;     // IPv4, network order
        qint64 receivedMs = 0;   // since the epoch
    };
    struct DatagramWeight
    {
        // What a waiting datagram holds besides its bytes: its queue slot,
        // the byte array's header and the allocator's share.
        static constexpr qsizetype kOverhead = 96;
        static qsizetype Of(const Datagram &d) { return d.bytes.size() + kOverhead; }
    };
    using DatagramQueue = CHoldingQueue<Datagram, DatagramWeight>;
    enum class Outcome { Stored, Failed, ServerAway };

    void ReceiveLoop();
    void Queue(std::vector<Datagram> &got);
    void StoreLoop();
    Outcome StoreBatch(std::vector<Datagram> &batch, QString *error);
    void SettleUnknownCommit(CADODatabase &db, std::vector<Datagram> &batch);
    void StoreRows(CADODatabase &db, const std::vector<Datagram> &batch, int *firstId, int *countBefore);
    void AnnounceStored(int firstId, int count, int countBefore);
    void HoldBatch(std::vector<Datagram> &batch, const QString &error);
    bool WaitBeforeRetry(int *pauseMs);
    void AfterStored(bool drained);
    void GiveUpWaiting(const QString &error);
    void ReportDrops();
    void ReleaseMemory();
    void Report(const QString &text);
    void TakeDroppedLocked();

    CADODatabase *m_database;
    Announce m_announce;
    Line m_errorLine;
    CActionLog *m_log;
    SysLogLimits m_limits;
    int m_socket = -1;
    int m_stopEvent = -1;
    int m_receiveBufferBytes = 0;
    quint16 m_port = 0;
    bool m_running = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    DatagramQueue m_waiting;
    bool m_busy = false;
    bool m_stopping = false;
    quint64 m_unreportedAtBound = 0;    // guarded by m_mutex
    std::atomic<quint64> m_unreportedBySystem{0};
    std::atomic<quint64> m_received{0};
    std::atomic<quint64> m_stored{0};
    std::atomic<quint64> m_lost{0};
    qint64 m_lastDropReportMs = 0;
    qint64 m_rowCount = -1;            // SysLogTable's rows; -1: to be counted
    qint64 m_rowCountedMs = 0;
    qsizetype m_heldBytesPeak = 0;     // since the memory was last given back
    // Pending while a batch's COMMIT failed and whether it took is not
    // known; that batch is at the front of what is stored next (storing
    // thread).
    CUnknownCommit m_unknownCommit;
    std::thread m_receiveThread;
    std::thread m_storeThread;
};
