#pragma once

#include "app/core/holding_queue.h"
#include "app/core/unknown_commit.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

class CADODatabase;

// What a device poll decided: the device answered with the MAC address the
// inventory expects (active) or did not answer, or answered as another
// device (inactive).
struct PollOutcome
{
    QString agentAddress;
    QString expectedMac;   // the inventory's MacAddress, the key of the device's row
    int status = 0;        // the program status of the read (0 success)
    bool active = false;
};

// One variable binding of a received trap, in printable form.
struct TrapBinding
{
    QString oid;
    QString name;
    QString value;
};

// A received trap as the trap callback copied it.
struct TrapOutcome
{
    int status = 0;            // 0: a decoded trap; else the reception failed
    QString message;           // the failure's text
    QString senderAddress;     // "a.b.c.d/port"
    QString trapOid;
    QString enterprise;
    int version = 0;           // 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3
    QList<TrapBinding> bindings;
};

// One row of EventTable, as the poll and the trap events read it.
struct EventDefinition
{
    QString name;
    QString description;
    int level = -1;       // 0 Critical .. 3 Notice
    bool ignored = false; // Status 1: neither notice nor record
};

// EventTable by name and by OID (letter case ignored, as the schema's
// collation does); of rows sharing a key the one with the lowest EventID.
struct EventDefinitions
{
    QList<EventDefinition> rows;
    QHash<QString, int> byName;
    QHash<QString, int> byOid;

    const EventDefinition *FindByName(const QString &name) const;
    const EventDefinition *FindByOid(const QString &oid) const;
};

// The kinds of WM_NEW_EVENT's wParam.
inline constexpr int kTrapEventKind = 1;
inline constexpr int kSystemEventKind = 2;

// What one stored batch gives the frame; the recorder hands it on only after
// the batch's rows were committed. The recorder's own lines (storing stopped
// or resumed, events dropped) come as a batch of their own, holding only
// `lines` and `logLines`.
struct RecordedBatch
{
    struct CopyLine
    {
        qintptr kind = 0;   // kCopyDataInfoLine or kCopyDataErrorLine
        QString text;
    };
    struct ColoredLine
    {
        QString text;
        QRgb color = 0;
    };
    struct StateChange
    {
        int active = 0;
        int deviceId = 0;
    };

    QList<CopyLine> pollLines;        // "Device: ... SNMP Ping Ok!" and the like
    QList<ColoredLine> lines;         // trap blocks and notice lines, in order
    int droppedLines = 0;             // lines left out (more than the bar keeps)
    QList<StateChange> stateChanges;  // in order; WM_DEVICE_STATE
    int lastTrapEventId = 0;          // 0: no trap event stored
    int lastSystemEventId = 0;        // 0: no poll event stored
    QStringList textNotices;          // the "reach to max" lines
    QString databaseError;            // the batch could not be stored
    QStringList logLines;             // for "log.txt": storing stopped or resumed, events dropped
};

// One event waiting to be stored.
using RecorderItem = std::variant<PollOutcome, TrapOutcome>;

// The events waiting for the recorder, oldest first. While storing runs the
// queue takes everything; while it is stopped (the database server cannot be
// reached) at most `bound` events wait, those taken for a batch included, and
// newer ones are dropped and counted.
using CWaitingEvents = CHoldingQueue<RecorderItem>;

// Where the recorder's results go (called on the recorder's thread).
class CEventSink
{
public:
    virtual ~CEventSink() = default;
    virtual void Deliver(RecordedBatch &&batch) = 0;
};

// The database side of device polling and trap events: a thread of its own
// with its own database connection. Poll results and traps are queued from
// any thread (the SNMP polling thread) without waiting; the thread takes all
// that is queued, stores it in one transaction, in order, and then hands
// what the frame must hear of to the sink. A batch that fails is tried once
// more; when it fails again its error is reported and the batch dropped,
// unless the database server cannot be reached: then storing stops, the
// events wait in memory (CWaitingEvents, at most Config::maxWaiting) and the
// batch is tried again with growing pauses until the server is back. A
// batch whose COMMIT went unanswered is looked for in the table before it is
// written again, so each event is stored and handed on once. The sink hears
// once that storing stopped, once that it resumed, and once how many events
// the bound dropped.
class CEventRecorder
{
public:
    struct Config
    {
        int eventCountNotice = 1000;  // "reach to max" from this many event rows on
        QString noticeFile;           // the notice file (fault.ini); empty: no notices
        qsizetype maxWaiting = 100000;  // events kept while the database server is away
        int retryFirstMs = 500;       // first pause before a batch is tried again
        int retryMostMs = 8000;       // the pause doubles up to this
    };
    // Most items taken into one transaction.
    static constexpr int kMaxBatch = 10000;
    // Message-bar lines handed on per batch; the bar keeps no more.
    static constexpr int kMaxLinesPerBatch = 5000;
    // From this many polls in a batch the devices are read in one statement.
    static constexpr int kDeviceTableReadThreshold = 64;

    // `database` is the program's connection; the thread opens its own with
    // the same connection text. Both must outlive the recorder.
    CEventRecorder(CADODatabase *database, CEventSink *sink, Config config);
    // Stores what is queued, then ends the thread.
    ~CEventRecorder();
    CEventRecorder(const CEventRecorder &) = delete;
    CEventRecorder &operator=(const CEventRecorder &) = delete;

    // Any thread; returns at once.
    void Submit(PollOutcome outcome);
    void Submit(TrapOutcome outcome);
    void SetEventCountNotice(int count) { m_eventCountNotice = count; }

    // Returns once everything submitted before was stored and delivered, or
    // false after `ms` milliseconds (while the database server is away,
    // nothing waiting counts as stored).
    bool WaitIdle(int ms);
    // Rows stored since the start (poll and trap events).
    quint64 StoredEvents() const { return m_stored; }
    quint64 Batches() const { return m_batches; }

    // Events waiting (queued, or in the batch being stored).
    qsizetype Waiting();
    // Whether storing stopped because the database server cannot be reached.
    bool StoringStopped();

private:
    using Item = RecorderItem;
    struct BatchWork;
    struct UnknownBatch;
    enum class Outcome { Stored, Failed, ServerAway };

    void Enqueue(Item item);
    void Run();
    Outcome Process(std::vector<Item> &items, QString *error);
    void SettleUnknownCommit(CADODatabase &db, std::vector<Item> &items);
    void HoldBatch(std::vector<Item> &items, const QString &error);
    void ReportResumed();
    void GiveUpWaiting(const QString &error);
    bool WaitBeforeRetry(int *pauseMs);
    void DeliverNotice(const QString &text, QRgb color);

    // The steps of storing one batch, in one transaction.
    void Store(CADODatabase &db, const std::vector<Item> &items, RecordedBatch *out);
    void ReadDevices(BatchWork &work);
    void TakePoll(BatchWork &work, const PollOutcome &poll);
    void TakeTrap(BatchWork &work, const TrapOutcome &trap);
    void Notice(BatchWork &work, int level, bool mailLine);
    void WriteEventRows(BatchWork &work);
    void CheckEventCount(BatchWork &work);
    static void MakeLines(BatchWork &work);

    CADODatabase *m_database;
    CEventSink *m_sink;
    QString m_noticeFile;
    std::atomic<int> m_eventCountNotice;
    std::atomic<quint64> m_stored{0};
    std::atomic<quint64> m_batches{0};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    CWaitingEvents m_waiting;
    int m_retryFirstMs;
    int m_retryMostMs;
    bool m_busy = false;
    bool m_stopping = false;
    // Set while a batch's COMMIT went unanswered; that batch is at the front
    // of what is stored next (the recorder's thread).
    CUnknownCommit m_unknownCommit;
    std::unique_ptr<UnknownBatch> m_unknownBatch;
    std::thread m_thread;
};
