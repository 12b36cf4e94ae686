#include "syslog_receiver.h"

#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMaxDatagram = 65535;
constexpr int kReceiveBufferBytes = 16 * 1024 * 1024;
constexpr int kMaxBatch = 5000;
// Rows per INSERT on the embedded database; a server statement takes one row
// so that LAST_INSERT_ID() names it.
constexpr int kRowsPerInsert = 10;
constexpr int kColumns = 7;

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

CSysLogReceiver::CSysLogReceiver(CADODatabase *database, Announce announce, Line errorLine)
    : m_database(database), m_announce(std::move(announce)), m_errorLine(std::move(errorLine))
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
    // A large buffer rides out the storing thread's commits.
    int size = kReceiveBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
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

bool CSysLogReceiver::WaitIdle(int ms)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_queue.empty() && !m_busy; });
}

void CSysLogReceiver::ReceiveLoop()
{
    QByteArray buffer(kMaxDatagram, Qt::Uninitialized);
    std::vector<Datagram> got;
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Whatever the socket holds is read before a stop is heeded.
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (n < 0)
                break;
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            got.push_back({QByteArray(buffer.constData(), n), QString::fromLatin1(text),
                           QDateTime::currentDateTime()});
            if (got.size() >= 1024)
                break;
        }
        if (!got.empty()) {
            m_received += got.size();
            bool wake = false;
            {
                std::lock_guard guard(m_mutex);
                wake = m_queue.empty();
                for (Datagram &d : got) {
                    if (qsizetype(m_queue.size()) >= kMaxQueued)
                        ++m_lost;
                    else
                        m_queue.push_back(std::move(d));
                }
            }
            got.clear();
            if (wake)
                m_wake.notify_one();
            continue;   // the socket may hold more
        }
        if (fds[1].revents & POLLIN)
            return;
    }
}

void CSysLogReceiver::StoreLoop()
{
    std::vector<Datagram> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            m_busy = true;
            const qsizetype count = qMin<qsizetype>(m_queue.size(), kMaxBatch);
            for (qsizetype i = 0; i < count; ++i) {
                batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
        }
        const quint64 lost = m_lost;
        if (lost != m_lostReported && m_errorLine) {
            m_errorLine(QStringLiteral("SysLog server: %1 messages lost while the database was behind")
                            .arg(lost - m_lostReported));
            m_lostReported = lost;
        }
        StoreBatch(batch);
        batch.clear();
    }
}

bool CSysLogReceiver::StoreBatch(std::vector<Datagram> &batch)
{
    std::vector<SysLogRecord> records;
    records.reserve(batch.size());
    for (const Datagram &d : batch)
        records.push_back(ParseSysLogDatagram(d.bytes, d.sender, d.received));

    std::vector<int> ids(records.size());
    int countBefore = 0;
    QString error;
    // A batch that fails is tried once more: a broken server connection is
    // made anew by the next statement.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CADODatabase *db = nullptr;
        try {
            db = &m_database->ForCurrentThread();
            const bool embedded = db->GetBackend() == CADODatabase::Backend::Embedded;
            const int perStatement = embedded ? kRowsPerInsert : 1;
            db->BeginTransaction();
            CADORecordset count(db);
            count.Open(QStringLiteral("SELECT COUNT(*) FROM SysLogTable"));
            count.GetFieldValue(0, countBefore);
            count.Close();
            const QString head = QStringLiteral(
                "INSERT INTO SysLogTable (Facility, Priority, Sender, HostName, timestamp, Tag, Message) VALUES ");
            for (size_t first = 0; first < records.size(); first += perStatement) {
                const int n = int(qMin<size_t>(perStatement, records.size() - first));
                QStringList groups;
                QVariantList values;
                values.reserve(n * kColumns);
                for (int i = 0; i < n; ++i) {
                    const SysLogRecord &r = records[first + i];
                    groups << QStringLiteral("(?,?,?,?,?,?,?)");
                    values << r.facility << r.priority << r.sender << r.hostName << r.received << r.tag << r.message;
                }
                db->Execute(head + groups.join(QLatin1Char(',')), values);
                CADORecordset last(db);
                last.Open(embedded ? QStringLiteral("SELECT last_insert_rowid()")
                                   : QStringLiteral("SELECT LAST_INSERT_ID()"));
                int lastId = 0;
                last.GetFieldValue(0, lastId);
                for (int i = 0; i < n; ++i)
                    ids[first + i] = lastId - (n - 1 - i);
            }
            db->CommitTransaction();
            error.clear();
            break;
        } catch (const CADOException &e) {
            error = e.GetErrorText();
            if (db) {
                try {
                    db->RollbackTransaction();
                } catch (const CADOException &) {
                    // The connection is gone; the next statement makes it anew.
                }
            }
        }
    }
    if (!error.isEmpty()) {
        if (m_errorLine)
            m_errorLine(QStringLiteral("SysLog server: %1 messages could not be stored: %2")
                            .arg(records.size())
                            .arg(error));
        return false;
    }
    m_stored += records.size();
    if (m_announce) {
        for (size_t i = 0; i < ids.size(); ++i)
            m_announce(ids[i], countBefore + int(i));
    }
    return true;
}
