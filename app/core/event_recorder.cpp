#include "app/core/event_recorder.h"

#include "app/core/trap_events.h"
#include "app/core/user_texts.h"
#include "chimer/note_cmd.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/message_window.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>

// The rows a batch collects. Named, not anonymous: CEventRecorder::BatchWork
// holds them and has the class's linkage.
namespace EventRecorderBatch {

// One EventInformationTable row waiting to be inserted.
struct EventRow
{
    QString name;
    QVariant time;       // the batch's time, as the back end stores it
    QString source;
    QString description;
    QVariant content;    // the trap's detail text; NULL for poll events
    int kind = kSystemEventKind;
};

// A device row as the poll needs it.
struct DeviceState
{
    int deviceId = 0;
    int active = 0;
};

// Message-bar lines of a batch: a trap's block (made at the end, and only
// when the bar keeps it) or one line.
struct LineBlock
{
    const TrapOutcome *trap = nullptr;
    QString name;
    RecordedBatch::ColoredLine line;
};

} // namespace EventRecorderBatch

using EventRecorderBatch::DeviceState;
using EventRecorderBatch::EventRow;
using EventRecorderBatch::LineBlock;

namespace {

constexpr char kPollingOk[] = "PollingOk";
constexpr char kPollingFailed[] = "PollingFailed";
constexpr int kIgnoredStatus = 1;
constexpr int kColumnsPerEventRow = 5;
// Event rows per INSERT on the embedded database (one statement, one set of
// consecutive IDs); a server inserts row by row so that every ID is known.
// Few: the SQL driver's placeholder handling grows with the square of their
// number in a statement.
constexpr int kRowsPerInsert = 10;
// Devices per UPDATE of IsActive.
constexpr int kDevicesPerUpdate = 100;
// The message-bar lines of storing stopped (and events dropped) and resumed.
constexpr QRgb kStoringStoppedColor = 0xFFFF0000;   // RGB(255,0,0)
constexpr QRgb kStoringResumedColor = 0xFF404040;   // RGB(64,64,64)

QString PollLineText(const PollOutcome &poll)
{
    return QStringLiteral("Device: ") + poll.agentAddress
           + (poll.active ? QStringLiteral(" SNMP Ping Ok!") : QStringLiteral(" SNMP Ping TimeOut!"));
}

EventDefinitions ReadEventDefinitions(CADODatabase &db)
{
    EventDefinitions events;
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT eventName, OID, Description, EventLevel, Status FROM EventTable "
                           "ORDER BY EventID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        EventDefinition row;
        QString oid;
        int status = 0;
        rs.GetFieldValue(0, row.name);
        rs.GetFieldValue(1, oid);
        rs.GetFieldValue(2, row.description);
        if (!rs.GetFieldValue(3, row.level))
            row.level = -1;
        rs.GetFieldValue(4, status);
        row.ignored = status == kIgnoredStatus;
        const int index = int(events.rows.size());
        events.rows.append(row);
        // Of rows sharing a key the first (lowest EventID) is the one found.
        if (!events.byName.contains(row.name.toLower()))
            events.byName.insert(row.name.toLower(), index);
        if (!rs.IsFieldNull(1) && !events.byOid.contains(oid.toLower()))
            events.byOid.insert(oid.toLower(), index);
    }
    return events;
}


// Writes the devices' new IsActive values, many devices to a statement (a
// device that changed twice in a batch is written once, with its last value).
void WriteStates(CADODatabase &db, QHash<int, int> *states)
{
    for (const int active : {0, 1}) {
        QVariantList ids;
        auto flush = [&] {
            if (ids.isEmpty())
                return;
            QStringList marks;
            for (qsizetype i = 0; i < ids.size(); ++i)
                marks << QStringLiteral("?");
            QVariantList values{active};
            values.append(ids);
            db.Execute(QStringLiteral("UPDATE DeviceTable SET IsActive=? WHERE DeviceID IN (")
                           + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                       values);
            ids.clear();
        };
        for (auto it = states->cbegin(); it != states->cend(); ++it) {
            if (it.value() != active)
                continue;
            ids << it.key();
            if (ids.size() == kDevicesPerUpdate)
                flush();
        }
        flush();
    }
    states->clear();
}

} // namespace

const EventDefinition *EventDefinitions::FindByName(const QString &name) const
{
    const auto it = byName.constFind(name.toLower());
    return it == byName.cend() ? nullptr : &rows[*it];
}

const EventDefinition *EventDefinitions::FindByOid(const QString &oid) const
{
    const auto it = byOid.constFind(oid.toLower());
    return it == byOid.cend() ? nullptr : &rows[*it];
}

// What one batch collects while it is stored.
struct CEventRecorder::BatchWork
{
    explicit BatchWork(CADODatabase &database) : db(database) {}

    CADODatabase &db;
    bool embedded = false;
    QVariant now;                          // the batch's time, as the back end stores it
    EventDefinitions events;
    CNoteCmd notices;
    bool noticesRead = false;
    bool deviceTableRead = false;
    QHash<QString, DeviceState> devices;   // upper-case MAC -> first row
    QHash<int, int> newStates;             // DeviceID -> IsActive to write
    QList<EventRow> rows;
    QList<int> rowIds;                     // the IDs the rows were given, in order
    QList<LineBlock> lineBlocks;
    RecordedBatch out;
    bool hasPollEvent = false;
    bool hasTrapEvent = false;
};

// A batch whose COMMIT went unanswered: how many items it took, its rows as
// written, and what the sink hears should they be found stored.
struct CEventRecorder::UnknownBatch
{
    size_t items = 0;
    QList<EventRow> rows;
    RecordedBatch out;
};

// ---------------------------------------------------------------------------
// The recorder's thread

CEventRecorder::CEventRecorder(CADODatabase *database, CEventSink *sink, Config config)
    : m_database(database), m_sink(sink), m_noticeFile(config.noticeFile),
      m_eventCountNotice(config.eventCountNotice), m_waiting(config.maxWaiting),
      m_retryFirstMs(config.retryFirstMs), m_retryMostMs(config.retryMostMs)
{
    m_thread = std::thread([this] { Run(); });
}

CEventRecorder::~CEventRecorder()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CEventRecorder::Submit(PollOutcome outcome)
{
    Enqueue(std::move(outcome));
}

void CEventRecorder::Submit(TrapOutcome outcome)
{
    Enqueue(std::move(outcome));
}

void CEventRecorder::Enqueue(Item item)
{
    bool wake = false;
    {
        std::lock_guard guard(m_mutex);
        wake = !m_waiting.HasQueued();
        if (!m_waiting.Push(std::move(item)))
            return;
    }
    if (wake)
        m_wake.notify_one();
}

bool CEventRecorder::WaitIdle(int ms)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return !m_waiting.HasQueued() && !m_busy; });
}

qsizetype CEventRecorder::Waiting()
{
    std::lock_guard guard(m_mutex);
    return m_waiting.Waiting();
}

bool CEventRecorder::StoringStopped()
{
    std::lock_guard guard(m_mutex);
    return m_waiting.Stopped();
}

void CEventRecorder::Run()
{
    std::vector<Item> items;
    int pauseMs = m_retryFirstMs;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || m_waiting.HasQueued(); });
            if (!m_waiting.HasQueued())
                return;   // stopping, and everything is stored
            m_busy = true;
            m_waiting.Take(&items, kMaxBatch);
        }
        QString error;
        switch (Process(items, &error)) {
        case Outcome::Stored:
        case Outcome::Failed:
            {
                std::lock_guard guard(m_mutex);
                m_waiting.Done();
            }
            ReportResumed();
            pauseMs = m_retryFirstMs;
            break;
        case Outcome::ServerAway:
            HoldBatch(items, error);
            if (!WaitBeforeRetry(&pauseMs)) {
                GiveUpWaiting(error);
                return;
            }
            break;
        }
        items.clear();
    }
}

CEventRecorder::Outcome CEventRecorder::Process(std::vector<Item> &items, QString *error)
{
    RecordedBatch out;
    bool written = false;
    CADODatabase *db = nullptr;
    // A batch that fails is tried once more: a server connection that broke
    // is made anew by the next statement. A batch whose COMMIT went
    // unanswered is looked for before anything is written again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        out = RecordedBatch();
        written = false;
        try {
            db = nullptr;
            db = &m_database->ForCurrentThread();
            if (m_unknownBatch)
                SettleUnknownCommit(*db, items);
            if (!items.empty()) {
                Store(*db, items, &out);
                written = true;
            }
            error->clear();
            break;
        } catch (const CADOException &e) {
            *error = e.GetErrorText();
        }
    }
    if (!error->isEmpty() && DatabaseServerAway(*m_database, db))
        return Outcome::ServerAway;   // nothing announced: the batch waits
    if (!error->isEmpty()) {
        // Nothing of the batch was stored: nothing is announced.
        m_unknownCommit.Clear();
        m_unknownBatch.reset();
        out = RecordedBatch();
        out.databaseError = *error;
    } else if (!written) {
        return Outcome::Stored;   // all of it had been stored before
    }
    ++m_batches;
    if (m_sink)
        m_sink->Deliver(std::move(out));
    return error->isEmpty() ? Outcome::Stored : Outcome::Failed;
}

// The batch at the front of `items` is the one whose COMMIT went unanswered:
// its event rows are looked for, each with its name, source and detail. When
// they are there the sink hears now what it would have heard and those items
// are taken off; else the whole batch is written again (its polls read the
// devices' states anew).
void CEventRecorder::SettleUnknownCommit(CADODatabase &db, std::vector<Item> &items)
{
    const QList<EventRow> &rows = m_unknownBatch->rows;
    const bool stored = m_unknownCommit.Settle(
        db, QStringLiteral("EventInformationTable"), QStringLiteral("eventName, Source, Content"),
        [&rows](qsizetype i, const CADORecordset &row) {
            const EventRow &written = rows[i];
            QString name;
            QString source;
            QString content;
            row.GetFieldValue(1, name);
            row.GetFieldValue(2, source);
            const bool hasContent = row.GetFieldValue(3, content);
            return name == written.name && source == written.source && hasContent == written.content.isValid()
                   && (!hasContent || content == written.content.toString());
        });
    const std::unique_ptr<UnknownBatch> unknown = std::move(m_unknownBatch);
    if (!stored)
        return;
    items.erase(items.begin(), items.begin() + std::ptrdiff_t(std::min(unknown->items, items.size())));
    m_stored += quint64(unknown->rows.size());
    ++m_batches;
    if (m_sink)
        m_sink->Deliver(std::move(unknown->out));
}

void CEventRecorder::HoldBatch(std::vector<Item> &items, const QString &error)
{
    qsizetype waiting = 0;
    bool first = false;
    {
        std::lock_guard guard(m_mutex);
        first = !m_waiting.Stopped();
        m_waiting.PutBack(items);
        waiting = m_waiting.Waiting();
    }
    if (!first)
        return;
    DeliverNotice(QStringLiteral("Events cannot be stored: the database server cannot be reached (%1). "
                                 "%2 events wait in memory (at most %3) and are stored when it is back.")
                      .arg(error)
                      .arg(waiting)
                      .arg(m_waiting.Bound()),
                  kStoringStoppedColor);
}

void CEventRecorder::ReportResumed()
{
    quint64 dropped = 0;
    {
        std::lock_guard guard(m_mutex);
        if (!m_waiting.Stopped())
            return;
        m_waiting.Resume();
        dropped = m_waiting.TakeDropped();
    }
    DeliverNotice(QStringLiteral("The database server is back: storing events resumed."), kStoringResumedColor);
    if (dropped > 0) {
        DeliverNotice(QStringLiteral("%1 events were dropped while the database server could not be reached "
                                     "(more than %2 were waiting).")
                          .arg(dropped)
                          .arg(m_waiting.Bound()),
                      kStoringStoppedColor);
    }
}

// The program ends while the server is away: what waits is lost, and said so.
void CEventRecorder::GiveUpWaiting(const QString &error)
{
    quint64 lost = 0;
    {
        std::lock_guard guard(m_mutex);
        lost = quint64(m_waiting.Clear()) + m_waiting.TakeDropped();
    }
    DeliverNotice(QStringLiteral("%1 events were not stored: the database server could not be reached (%2).")
                      .arg(lost)
                      .arg(error),
                  kStoringStoppedColor);
}

// The pause before a held batch is tried again, doubled for the next time;
// false when the recorder is stopping.
bool CEventRecorder::WaitBeforeRetry(int *pauseMs)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(*pauseMs), [this] { return m_stopping; });
    *pauseMs = std::min(*pauseMs * 2, std::max(m_retryMostMs, m_retryFirstMs));
    return !m_stopping;
}

void CEventRecorder::DeliverNotice(const QString &text, QRgb color)
{
    if (!m_sink)
        return;
    RecordedBatch out;
    out.lines.append({text, color});
    out.logLines.append(text);
    m_sink->Deliver(std::move(out));
}

// ---------------------------------------------------------------------------
// Storing one batch

void CEventRecorder::Store(CADODatabase &db, const std::vector<Item> &items, RecordedBatch *out)
{
    BatchWork work(db);
    work.embedded = db.GetBackend() == CADODatabase::Backend::Embedded;
    work.noticesRead = m_noticeFile.isEmpty();
    work.lineBlocks.reserve(qsizetype(items.size()));
    db.BeginTransaction();
    try {
        work.events = ReadEventDefinitions(db);
        const auto polls = std::count_if(items.begin(), items.end(), [](const Item &item) {
            return std::holds_alternative<PollOutcome>(item);
        });
        if (polls >= kDeviceTableReadThreshold)
            ReadDevices(work);
        // The batch is stored now: its events carry this time (to the second).
        // The embedded file keeps it as text; made once, not once per row.
        const QDateTime current = QDateTime::currentDateTime();
        work.now = work.embedded ? QVariant(current.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                 : QVariant(current);
        for (const Item &item : items) {
            if (const auto *poll = std::get_if<PollOutcome>(&item))
                TakePoll(work, *poll);
            else
                TakeTrap(work, std::get<TrapOutcome>(item));
        }
        WriteStates(db, &work.newStates);
        WriteEventRows(work);
        CheckEventCount(work);
        MakeLines(work);
        // Should the COMMIT go unanswered, the rows are looked for before
        // the batch is written again.
        m_unknownBatch = std::make_unique<UnknownBatch>(
            UnknownBatch{items.size(), std::move(work.rows), std::move(work.out)});
        m_unknownCommit.Commit(db, std::move(work.rowIds));
    } catch (...) {
        try {
            db.RollbackTransaction();
        } catch (const CADOException &) {
            // The transaction went with the connection.
        }
        throw;
    }
    const std::unique_ptr<UnknownBatch> stored = std::move(m_unknownBatch);
    m_stored += quint64(stored->rows.size());
    *out = std::move(stored->out);
}

// Many polls: one read of the devices instead of one per poll.
void CEventRecorder::ReadDevices(BatchWork &work)
{
    CADORecordset rs(&work.db);
    rs.Open(QStringLiteral("SELECT DeviceID, MacAddress, IsActive FROM DeviceTable ORDER BY DeviceID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString mac;
        DeviceState state;
        rs.GetFieldValue(0, state.deviceId);
        rs.GetFieldValue(1, mac);
        rs.GetFieldValue(2, state.active);
        // The first row of a MAC address is the device's, as the lookup by
        // address finds it.
        if (!work.devices.contains(mac.toUpper()))
            work.devices.insert(mac.toUpper(), state);
    }
    work.deviceTableRead = true;
}

// A poll reply: a device whose state changed is written, reported, and
// recorded as an event unless its event is ignored.
void CEventRecorder::TakePoll(BatchWork &work, const PollOutcome &poll)
{
    DeviceState state;
    const QString key = poll.expectedMac.toUpper();
    if (work.deviceTableRead) {
        const auto it = work.devices.constFind(key);
        if (it == work.devices.cend())
            return;
        state = *it;
    } else {
        CADORecordset rs(&work.db);
        rs.Open(QStringLiteral("SELECT DeviceID, IsActive FROM DeviceTable WHERE MacAddress=?"),
                {poll.expectedMac});
        if (rs.IsEOF())
            return;
        rs.GetFieldValue(0, state.deviceId);
        rs.GetFieldValue(1, state.active);
    }
    const int active = poll.active ? 1 : 0;
    if (state.active == active)
        return;   // only changes are reported
    work.newStates.insert(state.deviceId, active);
    if (work.deviceTableRead)
        work.devices[key].active = active;
    else
        WriteStates(work.db, &work.newStates);   // the next poll reads this one back
    work.out.stateChanges.append({active, state.deviceId});
    work.out.pollLines.append({poll.status == 0 ? qintptr(kCopyDataInfoLine) : qintptr(kCopyDataErrorLine),
                               PollLineText(poll)});
    const QString name = QLatin1String(active ? kPollingOk : kPollingFailed);
    const EventDefinition *event = work.events.FindByName(name);
    if (event && event->ignored)
        return;
    if (event)
        Notice(work, event->level, false);
    work.rows.append({name, work.now, poll.agentAddress, event ? event->description : QString(), QVariant(),
                      kSystemEventKind});
    work.hasPollEvent = true;
}

// A trap: a reception failure gives a line; a trap is named, gives its block
// of lines and, unless its event is ignored, a row.
void CEventRecorder::TakeTrap(BatchWork &work, const TrapOutcome &trap)
{
    if (trap.status != 0) {
        work.lineBlocks.append(
            {nullptr, {}, {FormatUserText(UserTextId::TrapResponseError, {trap.message}), kTrapStatusColor}});
        return;
    }
    const EventDefinition *event = FindTrapEvent(work.events, trap.trapOid, trap.version);
    if (event && event->ignored)
        return;
    const QString name = event && !event->name.isEmpty() ? event->name : QLatin1String(kUnknownTrapName);
    work.lineBlocks.append({&trap, name, {}});
    if (event)
        Notice(work, event->level, true);
    work.rows.append({name, work.now, TrapSource(trap.senderAddress), event ? event->description : QString(),
                      TrapDetailText(trap), kTrapEventKind});
    work.hasTrapEvent = true;
}

// The notice of an event's level; a trap whose mail was handed over adds a
// line.
void CEventRecorder::Notice(BatchWork &work, int level, bool mailLine)
{
    if (level < NoticeLevelCritical || level > NoticeLevelNotice || m_noticeFile.isEmpty())
        return;
    if (!work.noticesRead) {
        // Read once per batch: a change saved meanwhile counts from the next
        // batch on.
        work.notices.Read(m_noticeFile);
        work.noticesRead = true;
    }
    const int mask = work.notices.Cmd(NoticeLevel(level));
    if (mailLine && (mask & kNoticeMailSent))
        work.lineBlocks.append({nullptr, {}, {UserText(UserTextId::TrapMailSent), kTrapStatusColor}});
}

// The rows, in order, several to a statement. Every row's ID is known: the
// newest of each kind is announced, and all are looked for should the COMMIT
// go unanswered. A server may number another writer's rows between ours, so
// each row's ID is read after it; the embedded file's write lock keeps a
// batch's rows numbered one after another, read once after the last.
void CEventRecorder::WriteEventRows(BatchWork &work)
{
    CADODatabase &db = work.db;
    const int perStatement = work.embedded ? kRowsPerInsert : 1;
    const QString insertHead = QStringLiteral(
        "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, Content) VALUES ");
    const QString placeholders = QStringLiteral("(?,?,?,?,?)");
    const QString lastIdSql = work.embedded ? QStringLiteral("SELECT last_insert_rowid()")
                                            : QStringLiteral("SELECT LAST_INSERT_ID()");
    QString fullSql;
    int numbered = 0;   // rows whose IDs are known
    work.rowIds.reserve(work.rows.size());
    for (int first = 0; first < work.rows.size(); first += perStatement) {
        const int count = qMin(perStatement, int(work.rows.size()) - first);
        QVariantList values;
        values.reserve(count * kColumnsPerEventRow);
        for (int i = first; i < first + count; ++i) {
            const EventRow &row = work.rows[i];
            values << row.name << row.time << row.source << row.description << row.content;
        }
        QString sql;
        if (count == perStatement && !fullSql.isEmpty()) {
            sql = fullSql;
        } else {
            QStringList groups;
            for (int i = 0; i < count; ++i)
                groups << placeholders;
            sql = insertHead + groups.join(QLatin1Char(','));
            if (count == perStatement)
                fullSql = sql;
        }
        db.Execute(sql, values);
        const int end = first + count;
        if (!work.embedded || end == work.rows.size()) {
            CADORecordset rs(&db);
            rs.Open(lastIdSql);
            int lastId = 0;
            rs.GetFieldValue(0, lastId);
            for (; numbered < end; ++numbered) {
                const int id = lastId - (end - 1 - numbered);
                work.rowIds << id;
                if (work.rows[numbered].kind == kTrapEventKind)
                    work.out.lastTrapEventId = id;
                else
                    work.out.lastSystemEventId = id;
            }
        }
    }
}

// Once the table holds the threshold's count of rows, "reach to max" once per
// batch and kind; a threshold of 0 is reached by every event (the action log's
// rule too).
void CEventRecorder::CheckEventCount(BatchWork &work)
{
    const int threshold = m_eventCountNotice;
    if (work.rows.isEmpty())
        return;
    CADORecordset rs(&work.db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
    int rowCount = 0;
    rs.GetFieldValue(0, rowCount);
    if (rowCount < threshold)
        return;
    if (work.hasPollEvent)
        work.out.textNotices << UserText(UserTextId::PollEventCountReached);
    if (work.hasTrapEvent)
        work.out.textNotices << UserText(UserTextId::TrapEventCountReached);
}

// The lines, made only for what the bar keeps: in a flood, the last.
void CEventRecorder::MakeLines(BatchWork &work)
{
    QList<QList<RecordedBatch::ColoredLine>> kept;
    int lines = 0;
    for (qsizetype i = work.lineBlocks.size() - 1; i >= 0; --i) {
        const LineBlock &block = work.lineBlocks[i];
        const int count = block.trap ? TrapLineCount(*block.trap) : 1;
        if (lines + count > kMaxLinesPerBatch) {
            work.out.droppedLines += count;
            lines = kMaxLinesPerBatch;   // older blocks go too: the bar shows the newest
            continue;
        }
        kept.append(block.trap ? TrapMessageLines(*block.trap, block.name)
                               : QList<RecordedBatch::ColoredLine>{block.line});
        lines += int(kept.last().size());
    }
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        work.out.lines.append(kept[i]);
}
