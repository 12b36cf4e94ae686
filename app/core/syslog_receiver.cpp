#include "syslog_receiver.h"

#include "app/core/action_log.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <numeric>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSysLogMaxDatagram = 65535;
constexpr int kSysLogSocketBufferBytes = 16 * 1024 * 1024;
// Datagrams read by one recvmmsg(2).
constexpr int kSysLogReceiveBatch = 64;
// Datagrams stored in one transaction, and their most bytes (a batch of
// large datagrams is parsed into texts twice its size).
constexpr int kSysLogMaxBatch = 10000;
constexpr qsizetype kSysLogMaxBatchBytes = 4 * 1024 * 1024;
// Rows per INSERT statement, prepared once for a batch.
constexpr int kSysLogRowsPerInsert = 20;
constexpr int kSysLogColumns = 7;
constexpr qsizetype kSysLogMegabyte = 1024 * 1024;
// The table is counted at most this often while batches follow each other.
constexpr qint64 kSysLogRecountEveryMs = 1000;
// Drops are reported at most this often while a flood lasts.
constexpr qint64 kSysLogDropReportEveryMs = 1000;
// A queue that held this much gives the memory back to the system once it
// has drained.
constexpr qsizetype kSysLogReleaseAfterBytes = 8 * 1024 * 1024;

constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Plain text: invalid UTF-8 becomes U+FFFD, control characters other than
// tab become blanks.
QString PlainText(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    for (QChar &c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

// A datagram's source address (IPv4, network order) as the Sender column
// holds it.
QString SysLogSenderText(quint32 networkAddress)
{
    char text[INET_ADDRSTRLEN] = {};
    const in_addr address{networkAddress};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

QString NameText(QByteArrayView bytes)
{
    if (bytes == "-")
        return QString();
    return PlainText(bytes).left(kSysLogMaxNameChars);
}

// Blanks between a header and its text are not the text's.
QByteArrayView AfterBlanks(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && bytes.front() == ' ')
        bytes = bytes.sliced(1);
    return bytes;
}

QString MessageText(QByteArrayView bytes)
{
    // Each byte becomes at most three of UTF-8 (an invalid one U+FFFD): a
    // short text needs no measuring.
    if (bytes.size() * 3 <= kSysLogMaxMessageBytes)
        return PlainText(bytes);
    QByteArray utf8 = PlainText(bytes).toUtf8();
    if (utf8.size() > kSysLogMaxMessageBytes) {
        qsizetype cut = kSysLogMaxMessageBytes;
        // Back off to the first byte of a character.
        while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    return QString::fromUtf8(utf8);
}

// "<PRI>": 1 to 3 digits, at most 191. Returns the bytes it took, 0 when
// there is none.
qsizetype ReadPri(QByteArrayView d, int *pri)
{
    if (d.isEmpty() || d[0] != '<')
        return 0;
    int value = 0;
    qsizetype i = 1;
    for (; i < d.size() && i <= 4 && d[i] >= '0' && d[i] <= '9'; ++i)
        value = value * 10 + (d[i] - '0');
    if (i == 1 || i > 4 || i >= d.size() || d[i] != '>' || value > 191)
        return 0;
    *pri = value;
    return i + 1;
}

// RFC 3164 "Mmm dd hh:mm:ss " at the start.
bool Is3164Timestamp(QByteArrayView d)
{
    if (d.size() < 16 || d[3] != ' ' || d[6] != ' ' || d[9] != ':' || d[12] != ':' || d[15] != ' ')
        return false;
    bool month = false;
    for (const char *name : kMonths)
        month = month || d.first(3) == QByteArrayView(name);
    auto digit = [&](qsizetype i) { return d[i] >= '0' && d[i] <= '9'; };
    return month && (d[4] == ' ' || digit(4)) && digit(5) && digit(7) && digit(8) && digit(10) && digit(11)
           && digit(13) && digit(14);
}

// Splits off the next field up to a blank; false when there is no blank.
bool NextField(QByteArrayView *rest, QByteArrayView *field)
{
    const qsizetype blank = rest->indexOf(' ');
    if (blank <= 0)
        return false;
    *field = rest->first(blank);
    *rest = rest->sliced(blank + 1);
    return true;
}

// RFC 5424 STRUCTURED-DATA: "-" or one or more "[...]" with quoted values
// whose '"', '\' and ']' are escaped. Returns the bytes it takes, 0 when it
// is malformed.
qsizetype SkipStructuredData(QByteArrayView d)
{
    if (d.startsWith("-"))
        return 1;
    qsizetype i = 0;
    while (i < d.size() && d[i] == '[') {
        bool quoted = false;
        bool closed = false;
        for (++i; i < d.size() && !closed; ++i) {
            const char c = d[i];
            if (quoted && c == '\\')
                ++i;
            else if (c == '"')
                quoted = !quoted;
            else if (!quoted && c == ']')
                closed = true;
        }
        if (!closed)
            return 0;
    }
    return i;
}

bool Parse5424(QByteArrayView rest, SysLogRecord *record)
{
    // VERSION SP TIMESTAMP SP HOSTNAME SP APP-NAME SP PROCID SP MSGID SP SD [SP MSG]
    QByteArrayView version, timestamp, host, app, procId, msgId;
    if (!NextField(&rest, &version) || version != "1" || !NextField(&rest, &timestamp)
        || !NextField(&rest, &host) || !NextField(&rest, &app) || !NextField(&rest, &procId))
        return false;
    // MSGID may be followed by the end of the datagram only when the SD is
    // missing, which RFC 5424 does not allow.
    if (!NextField(&rest, &msgId))
        return false;
    const qsizetype sd = SkipStructuredData(rest);
    if (sd == 0 || (sd < rest.size() && rest[sd] != ' '))
        return false;
    rest = rest.sliced(qMin(sd + 1, rest.size()));
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    record->hostName = NameText(host);
    record->tag = NameText(app);
    record->message = MessageText(AfterBlanks(rest));
    return true;
}

void Parse3164(QByteArrayView rest, SysLogRecord *record)
{
    // A relay keeps a message without a valid TIMESTAMP whole (RFC 3164 4.3.2).
    if (!Is3164Timestamp(rest)) {
        record->message = MessageText(rest);
        return;
    }
    rest = rest.sliced(16);
    QByteArrayView host;
    if (!NextField(&rest, &host)) {
        record->hostName = NameText(rest);
        return;
    }
    record->hostName = NameText(host);
    // TAG: the run up to ':' or '[' (the process id follows in brackets).
    qsizetype end = 0;
    while (end < rest.size() && end <= 48 && rest[end] != ':' && rest[end] != '[' && rest[end] != ' ')
        ++end;
    if (end > 0 && end < rest.size() && (rest[end] == ':' || rest[end] == '[')) {
        record->tag = NameText(rest.first(end));
        qsizetype i = end;
        if (rest[i] == '[') {
            const qsizetype close = rest.indexOf(']', i);
            i = close < 0 ? rest.size() : close + 1;
        }
        if (i < rest.size() && rest[i] == ':')
            ++i;
        rest = AfterBlanks(rest.sliced(i));
    }
    record->message = MessageText(rest);
}

} // namespace

SysLogRecord ParseSysLogDatagram(const QByteArray &datagram, const QString &sender, const QDateTime &received)
{
    SysLogRecord record;
    record.sender = sender;
    record.received = received;
    QByteArrayView d(datagram);
    while (!d.isEmpty() && (d.back() == '\n' || d.back() == '\r' || d.back() == '\0'))
        d.chop(1);
    int pri = 0;
    const qsizetype priBytes = ReadPri(d, &pri);
    if (priBytes == 0) {
        record.message = MessageText(d);
        return record;
    }
    record.facility = pri / 8;
    record.priority = pri % 8;
    const QByteArrayView rest = d.sliced(priBytes);
    if (!Parse5424(rest, &record))
        Parse3164(rest, &record);
    return record;
}

// ---------------------------------------------------------------------------

CSysLogReceiver::CSysLogReceiver(CADODatabase *database, Announce announce, Line errorLine, CActionLog *log,
                                 SysLogLimits limits)
    : m_database(database), m_announce(std::move(announce)), m_errorLine(std::move(errorLine)), m_log(log),
      m_limits(limits), m_waiting({limits.maxWaiting, limits.maxWaitingBytes, true})
{
}

CSysLogReceiver::~CSysLogReceiver()
{
    Stop();
}

bool CSysLogReceiver::Start(quint16 port, QString *error, const QString &address)
{
    if (m_running)
        return true;
    const QString where = QStringLiteral("SysLog server: UDP port %1").arg(port);
    if (port == 0) {
        *error = where + QStringLiteral(" is not a port (1 to 65535)");
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!address.isEmpty() && inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr) != 1) {
        *error = where + QStringLiteral(": %1 is not an IPv4 address").arg(address);
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = where + QStringLiteral(": %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // A large buffer rides out the storing thread's commits; beyond the
    // system's limit only root (CAP_NET_ADMIN) may raise it.
    int size = kSysLogSocketBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    socklen_t sizeLength = sizeof size;
    if (getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &sizeLength) == 0)
        m_receiveBufferBytes = size / 2;   // the kernel reports twice what it grants to data
    // Every datagram read carries the count the system dropped because the
    // buffer was full.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        const int code = errno;
        close(fd);
        if (code == EACCES)
            *error = where + QStringLiteral(" needs root or the capability to bind ports below 1024 "
                                            "(setcap cap_net_bind_service=+ep); the server is not running");
        else if (code == EADDRINUSE)
            *error = where + QStringLiteral(" is taken by another program; the server is not running");
        else
            *error = where + QStringLiteral(": %1; the server is not running")
                                 .arg(QString::fromLocal8Bit(strerror(code)));
        return false;
    }
    m_socket = fd;
    m_stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_port = port;
    m_stopping = false;
    m_running = true;
    m_storeThread = std::thread([this] { StoreLoop(); });
    m_receiveThread = std::thread([this] { ReceiveLoop(); });
    return true;
}

void CSysLogReceiver::Stop()
{
    if (!m_running)
        return;
    const quint64 one = 1;
    if (write(m_stopEvent, &one, sizeof one) < 0) {
        // The event is a counter that cannot overflow here.
    }
    m_receiveThread.join();
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_storeThread.join();
    close(m_socket);
    close(m_stopEvent);
    m_socket = m_stopEvent = -1;
    m_running = false;
}

qsizetype CSysLogReceiver::Waiting()
{
    std::lock_guard guard(m_mutex);
    return m_waiting.Waiting();
}

qsizetype CSysLogReceiver::WaitingBytes()
{
    std::lock_guard guard(m_mutex);
    return m_waiting.WaitingBytes();
}

bool CSysLogReceiver::StoringStopped()
{
    std::lock_guard guard(m_mutex);
    return m_waiting.Stopped();
}

bool CSysLogReceiver::WaitIdle(int ms)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return !m_waiting.HasQueued() && !m_busy; });
}

// ---------------------------------------------------------------------------
// Receiving

// recvmmsg(2) buffers: kSysLogReceiveBatch datagrams of the largest size, each with
// room for the drop counter the system attaches.
struct SysLogReceiveBuffers
{
    SysLogReceiveBuffers()
        : data(size_t(kSysLogReceiveBatch) * kSysLogMaxDatagram), control(size_t(kSysLogReceiveBatch) * kControlBytes),
          headers(kSysLogReceiveBatch), vectors(kSysLogReceiveBatch), from(kSysLogReceiveBatch)
    {
    }
    // Makes every header ready for the next call (the kernel overwrites
    // lengths).
    void Reset()
    {
        for (int i = 0; i < kSysLogReceiveBatch; ++i) {
            vectors[i] = {data.data() + size_t(i) * kSysLogMaxDatagram, size_t(kSysLogMaxDatagram)};
            msghdr &h = headers[i].msg_hdr;
            h = msghdr{};
            h.msg_name = &from[i];
            h.msg_namelen = sizeof(sockaddr_in);
            h.msg_iov = &vectors[i];
            h.msg_iovlen = 1;
            h.msg_control = control.data() + size_t(i) * kControlBytes;
            h.msg_controllen = kControlBytes;
            headers[i].msg_len = 0;
        }
    }
    static constexpr size_t kControlBytes = CMSG_SPACE(sizeof(quint32));
    std::vector<char> data;
    std::vector<char> control;
    std::vector<mmsghdr> headers;
    std::vector<iovec> vectors;
    std::vector<sockaddr_in> from;
};

void CSysLogReceiver::ReceiveLoop()
{
    SysLogReceiveBuffers buffers;
    std::vector<Datagram> got;
    got.reserve(kSysLogReceiveBatch);
    quint32 systemDrops = 0;   // the socket's counter as last seen
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Whatever the socket holds is read before a stop is heeded.
        for (;;) {
            buffers.Reset();
            const int n = recvmmsg(m_socket, buffers.headers.data(), kSysLogReceiveBatch, MSG_DONTWAIT, nullptr);
            if (n <= 0)
                break;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            for (int i = 0; i < n; ++i) {
                msghdr &h = buffers.headers[i].msg_hdr;
                const char *bytes = static_cast<const char *>(buffers.vectors[i].iov_base);
                got.push_back({QByteArray(bytes, qsizetype(buffers.headers[i].msg_len)),
                               buffers.from[i].sin_addr.s_addr, now});
                for (cmsghdr *c = CMSG_FIRSTHDR(&h); c; c = CMSG_NXTHDR(&h, c)) {
                    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SO_RXQ_OVFL)
                        continue;
                    quint32 counter = 0;
                    memcpy(&counter, CMSG_DATA(c), sizeof counter);
                    // A counter that wraps still gives the difference.
                    if (const quint32 dropped = counter - systemDrops) {
                        m_unreportedBySystem += dropped;
                        m_lost += dropped;
                    }
                    systemDrops = counter;
                }
            }
            Queue(got);
            if (n < kSysLogReceiveBatch)
                break;
        }
        if (fds[1].revents & POLLIN)
            return;
    }
}

void CSysLogReceiver::Queue(std::vector<Datagram> &got)
{
    m_received += got.size();
    bool wake = false;
    {
        std::lock_guard guard(m_mutex);
        wake = !m_waiting.HasQueued();
        for (Datagram &d : got)
            m_waiting.Push(std::move(d));
        TakeDroppedLocked();
        m_heldBytesPeak = std::max(m_heldBytesPeak, m_waiting.WaitingBytes());
    }
    got.clear();
    if (wake)
        m_wake.notify_one();
}

void CSysLogReceiver::TakeDroppedLocked()
{
    const quint64 dropped = m_waiting.TakeDropped();
    m_unreportedAtBound += dropped;
    m_lost += dropped;
}

// ---------------------------------------------------------------------------
// Storing

void CSysLogReceiver::StoreLoop()
{
    std::vector<Datagram> batch;
    int pauseMs = m_limits.retryFirstMs;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || m_waiting.HasQueued(); });
            if (!m_waiting.HasQueued())
                return;   // stopping, and everything is stored
            m_busy = true;
            m_waiting.Take(&batch, kSysLogMaxBatch, kSysLogMaxBatchBytes);
        }
        QString error;
        switch (StoreBatch(batch, &error)) {
        case Outcome::Stored:
        case Outcome::Failed: {
            bool drained = false;
            {
                std::lock_guard guard(m_mutex);
                m_waiting.Done();
                drained = !m_waiting.HasQueued();
            }
            batch.clear();
            AfterStored(drained);
            pauseMs = m_limits.retryFirstMs;
            break;
        }
        case Outcome::ServerAway:
            HoldBatch(batch, error);
            if (!WaitBeforeRetry(&pauseMs)) {
                GiveUpWaiting(error);
                return;
            }
            break;
        }
    }
}

CSysLogReceiver::Outcome CSysLogReceiver::StoreBatch(std::vector<Datagram> &batch, QString *error)
{
    int firstId = 0;
    int countBefore = 0;
    CADODatabase *db = nullptr;
    // A batch that fails is tried once more: a broken server connection is
    // made anew by the next statement. A batch whose COMMIT failed is looked
    // for before anything is written again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db = nullptr;
            db = &m_database->ForCurrentThread();
            if (m_unknownCommit.IsPending())
                SettleUnknownCommit(*db, batch);
            if (!batch.empty())
                StoreRows(*db, batch, &firstId, &countBefore);
            error->clear();
            break;
        } catch (const CADOException &e) {
            *error = e.GetErrorText();
        }
    }
    if (!error->isEmpty()) {
        // Nothing more is announced: the batch waits, and with it the
        // question whether its COMMIT took.
        if (DatabaseServerAway(*m_database, db))
            return Outcome::ServerAway;
        m_unknownCommit.Clear();
        m_lost += batch.size();
        Report(QStringLiteral("SysLog server: %1 messages were dropped: the database refused them (%2)")
                   .arg(batch.size())
                   .arg(*error));
        return Outcome::Failed;
    }
    m_stored += batch.size();
    AnnounceStored(firstId, int(batch.size()), countBefore);
    return Outcome::Stored;
}

// The batch at the front of `batch` is the one whose COMMIT failed: its rows
// are looked for, each with its datagram's sender and text. When they are
// there they are announced now and taken off the batch instead of being
// written twice; else the whole batch is written.
void CSysLogReceiver::SettleUnknownCommit(CADODatabase &db, std::vector<Datagram> &batch)
{
    const int firstId = m_unknownCommit.FirstId();
    const int count = int(m_unknownCommit.Count());
    if (size_t(count) > batch.size()) {
        m_unknownCommit.Clear();
        return;
    }
    const bool stored = m_unknownCommit.Settle(
        db, QStringLiteral("SysLogTable"), QStringLiteral("Sender, Message"),
        [&batch](qsizetype i, const CADORecordset &row) {
            QString sender;
            QString message;
            row.GetFieldValue(1, sender);
            row.GetFieldValue(2, message);
            const Datagram &d = batch[size_t(i)];
            return sender == SysLogSenderText(d.address)
                   && message == ParseSysLogDatagram(d.bytes, QString(), QDateTime()).message;
        });
    if (!stored)
        return;
    int countBefore = 0;
    CADORecordset before(&db);
    before.Open(QStringLiteral("SELECT COUNT(*) FROM SysLogTable WHERE ID < ?"), {firstId});
    before.GetFieldValue(0, countBefore);
    before.Close();
    m_stored += quint64(count);
    AnnounceStored(firstId, count, countBefore);
    batch.erase(batch.begin(), batch.begin() + count);
}

void CSysLogReceiver::AnnounceStored(int firstId, int count, int countBefore)
{
    if (!m_announce)
        return;
    for (int i = 0; i < count; ++i)
        m_announce(firstId + i, countBefore + i);
}

// One transaction: the row count before, the rows by a prepared statement of
// many rows, and the last ID, from which the batch's IDs follow (this thread
// is the table's only writer, so a transaction's rows are numbered one after
// another).
void CSysLogReceiver::StoreRows(CADODatabase &db, const std::vector<Datagram> &batch, int *firstId,
                                int *countBefore)
{
    const bool embedded = db.GetBackend() == CADODatabase::Backend::Embedded;
    QList<QVariantList> full;
    QVariantList rest;
    const qsizetype fullCount = qsizetype(batch.size()) / kSysLogRowsPerInsert;
    full.reserve(fullCount);
    // Senders and seconds repeat: each text is made once.
    quint32 lastAddress = 0;
    QString senderText;
    qint64 lastSecond = -1;
    QVariant timeValue;
    QVariantList values;
    values.reserve(kSysLogRowsPerInsert * kSysLogColumns);
    for (size_t i = 0; i < batch.size(); ++i) {
        const Datagram &d = batch[i];
        if (senderText.isNull() || d.address != lastAddress) {
            senderText = SysLogSenderText(d.address);
            lastAddress = d.address;
        }
        const qint64 second = d.receivedMs / 1000;
        if (second != lastSecond) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(second);
            // The embedded file keeps date-times as text; made once, not per row.
            timeValue = embedded ? QVariant(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(at);
            lastSecond = second;
        }
        SysLogRecord r = ParseSysLogDatagram(d.bytes, QString(), QDateTime());
        values << r.facility << r.priority << senderText << r.hostName << timeValue << r.tag << r.message;
        if (values.size() == kSysLogRowsPerInsert * kSysLogColumns) {
            full.append(values);
            values.clear();
            values.reserve(kSysLogRowsPerInsert * kSysLogColumns);
        }
    }
    rest = values;
    auto insert = [](qsizetype rows) {
        QString text = QStringLiteral(
            "INSERT INTO SysLogTable (Facility, Priority, Sender, HostName, timestamp, Tag, Message) VALUES ");
        for (qsizetype i = 0; i < rows; ++i)
            text += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?)");
        return text;
    };
    db.BeginTransaction();
    try {
        // Counting reads the whole table: under a flood it is counted once a
        // second and the batches in between add what they stored (a purge by
        // another connection is caught up with by the next count).
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (m_rowCount < 0 || now - m_rowCountedMs >= kSysLogRecountEveryMs) {
            CADORecordset count(&db);
            count.Open(QStringLiteral("SELECT COUNT(*) FROM SysLogTable"));
            int rows = 0;
            count.GetFieldValue(0, rows);
            count.Close();
            m_rowCount = rows;
            m_rowCountedMs = now;
        }
        *countBefore = int(m_rowCount);
        if (!full.isEmpty())
            db.ExecuteRepeated(insert(kSysLogRowsPerInsert), full);
        if (!rest.isEmpty())
            db.ExecuteRepeated(insert(rest.size() / kSysLogColumns), {rest});
        CADORecordset last(&db);
        last.Open(QStringLiteral("SELECT MAX(ID) FROM SysLogTable"));
        int lastId = 0;
        last.GetFieldValue(0, lastId);
        last.Close();
        *firstId = lastId - int(batch.size()) + 1;
        QList<int> ids(qsizetype(batch.size()));
        std::iota(ids.begin(), ids.end(), *firstId);
        m_unknownCommit.Commit(db, std::move(ids));
        m_rowCount += qint64(batch.size());
    } catch (...) {
        m_rowCount = -1;
        try {
            db.RollbackTransaction();
        } catch (const CADOException &) {
            // The transaction went with the connection.
        }
        throw;
    }
}

void CSysLogReceiver::HoldBatch(std::vector<Datagram> &batch, const QString &error)
{
    qsizetype waiting = 0;
    bool first = false;
    {
        std::lock_guard guard(m_mutex);
        first = !m_waiting.Stopped();
        m_waiting.PutBack(batch);
        TakeDroppedLocked();
        waiting = m_waiting.Waiting();
    }
    if (!first)
        return;
    Report(QStringLiteral("SysLog server: messages cannot be stored: the database server cannot be reached (%1). "
                          "%2 messages wait in memory (at most %3 messages or %4 MB) and are stored when it is back.")
               .arg(error)
               .arg(waiting)
               .arg(m_limits.maxWaiting)
               .arg(m_limits.maxWaitingBytes / kSysLogMegabyte));
}

// The pause before a held batch is tried again, doubled for the next time;
// false when the receiver is stopping.
bool CSysLogReceiver::WaitBeforeRetry(int *pauseMs)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(*pauseMs), [this] { return m_stopping; });
    *pauseMs = std::min(*pauseMs * 2, std::max(m_limits.retryMostMs, m_limits.retryFirstMs));
    return !m_stopping;
}

// After a batch: storing that was stopped has resumed; drops are told at
// most once a second while a flood lasts, and at once when the queue has
// drained; memory a flood took is given back once it has drained.
void CSysLogReceiver::AfterStored(bool drained)
{
    bool resumed = false;
    {
        std::lock_guard guard(m_mutex);
        resumed = m_waiting.Stopped();
        m_waiting.Resume();
    }
    if (resumed)
        Report(QStringLiteral("SysLog server: the database server is back: storing messages resumed."));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (resumed || drained || now - m_lastDropReportMs >= kSysLogDropReportEveryMs)
        ReportDrops();
    if (drained)
        ReleaseMemory();
}

// The program ends while the server is away: what waits is lost, and said so.
void CSysLogReceiver::GiveUpWaiting(const QString &error)
{
    quint64 lost = 0;
    {
        std::lock_guard guard(m_mutex);
        lost = quint64(m_waiting.Clear());
        m_lost += lost;
    }
    ReportDrops();
    Report(QStringLiteral("SysLog server: %1 messages were dropped: the database server could not be reached (%2).")
               .arg(lost)
               .arg(error));
    ReleaseMemory();
}

void CSysLogReceiver::ReportDrops()
{
    quint64 atBound = 0;
    {
        std::lock_guard guard(m_mutex);
        atBound = std::exchange(m_unreportedAtBound, 0);
    }
    const quint64 bySystem = m_unreportedBySystem.exchange(0);
    if (atBound == 0 && bySystem == 0)
        return;
    m_lastDropReportMs = QDateTime::currentMSecsSinceEpoch();
    if (atBound > 0)
        Report(QStringLiteral("SysLog server: %1 messages were dropped: more than %2 messages or %3 MB were "
                              "waiting to be stored.")
                   .arg(atBound)
                   .arg(m_limits.maxWaiting)
                   .arg(m_limits.maxWaitingBytes / kSysLogMegabyte));
    if (bySystem > 0)
        Report(QStringLiteral("SysLog server: %1 messages were dropped: the socket's receive buffer (%2 MB) was "
                              "full.")
                   .arg(bySystem)
                   .arg(m_receiveBufferBytes / kSysLogMegabyte));
}

// The datagrams' memory went back to the allocator as they were stored; a
// flood's worth is handed back to the system too, so that the program's size
// falls back once the queue has drained.
void CSysLogReceiver::ReleaseMemory()
{
    qsizetype peak = 0;
    {
        std::lock_guard guard(m_mutex);
        peak = std::exchange(m_heldBytesPeak, 0);
    }
    if (peak >= kSysLogReleaseAfterBytes)
        malloc_trim(0);
}

void CSysLogReceiver::Report(const QString &text)
{
    if (m_errorLine)
        m_errorLine(text);
    if (m_log)
        m_log->WriteLogFile(QLatin1String(kLogCategory), text);
}
