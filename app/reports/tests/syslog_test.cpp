// The system-log receiver and the system log report: datagrams read as RFC
// 3164 and RFC 5424 say, messages from logger(1) and from rsyslogd's UDP
// forwarding stored on both back ends, and the report's additions, reloads
// and marks. Every sender talks to 127.0.0.1 only.

#include "app/core/syslog_receiver.h"
#include "app/core/tests/app_test_support.h"
#include "app/reports/report_texts.h"
#include "app/reports/syslog_report.h"
#include "app/reports/tests/report_test_support.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTableView>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using schematest::Backend;

// ---------------------------------------------------------------------------
// Reading datagrams

struct ParseCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // nothing but letters, digits and underscores.
    const char *name;
    QByteArray datagram;
    // Facility and priority are the PRI number divided by 8 and the remainder: 165 gives 20 and 5.
    int facility;
    int priority;
    QString hostName;
    QString tag;
    QString message;
};

// Runs one test body over the table of datagrams below; a new case needs a table entry and no
// code.
class SysLogParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(SysLogParseTest, FieldsAsTheRfcsGiveThem)
{
    const ParseCase &c = GetParam();
    // Differs from the times written in the datagrams, so the check on the received time proves
    // that it comes from the caller and not from the text.
    const QDateTime at(QDate(2026, 12, 14), QTime(9, 30));
    const SysLogRecord r = ParseSysLogDatagram(c.datagram, QStringLiteral("192.0.2.7"), at);
    EXPECT_EQ(r.facility, c.facility);
    EXPECT_EQ(r.priority, c.priority);
    EXPECT_EQ(r.hostName, c.hostName);
    EXPECT_EQ(r.tag, c.tag);
    EXPECT_EQ(r.message, c.message);
    // The sender is likewise the address passed in, whatever host name the datagram claims.
    EXPECT_EQ(r.sender, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(r.received, at);
}

// Cut to 8,192 bytes this leaves 4,096 characters of two bytes each.
const QString kLongText = QString(5000, QChar(0x00E9));   // 10,000 bytes of UTF-8

// A datagram without a valid PRI becomes facility 1, priority 5, with its whole text as the
// message; 191 = 23 * 8 + 7 is the highest valid number, so 192 falls under this rule. In the
// structured cases "-" yields an empty field, a "]" inside a quoted value does not end the data,
// and a byte order mark before the text is dropped. Control characters turn into blanks, except
// the tab, which stays, and the line end, which goes. Each invalid byte becomes one replacement
// character.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, SysLogParseTest,
    ::testing::Values(
        // local3.warning: PRI 156 = 19 * 8 + 4.
        ParseCase{"Bsd", "<156>Dec 14 14:12:06 ap-1 hostapd[312]: wlan0: STA 00:11:22:33:44:55 up\n", 19, 4,
                  "ap-1", "hostapd", "wlan0: STA 00:11:22:33:44:55 up"},
        ParseCase{"BsdPaddedDayNoPid", "<13>Dec  4 01:02:03 ap-2 dhcpd: it's O'Hare", 1, 5, "ap-2", "dhcpd",
                  "it's O'Hare"},
        ParseCase{"BsdWithoutTag", "<0>Jan 31 23:59:59 ap-3 no tag here", 0, 0, "ap-3", "", "no tag here"},
        ParseCase{"BsdWithoutTimestamp", "<191>only a text", 23, 7, "", "", "only a text"},
        ParseCase{"Structured",
                  "<165>1 2026-12-14T14:12:06.003Z ap-4.example.net evntslog - ID47 "
                  "[exampleSDID@32473 iut=\"3\" eventSource=\"App]lication\" note=\"a\\\"b\\]\"]"
                  "[more@1 x=\"y\"] \xEF\xBB\xBF" "An application event",
                  20, 5, "ap-4.example.net", "evntslog", "An application event"},
        ParseCase{"StructuredNilEverything", "<14>1 - - - - - -", 1, 6, "", "", ""},
        ParseCase{"StructuredNilDataWithText", "<38>1 2026-12-14T14:12:06+01:00 ap-5 su 77 - - 'su root' failed", 4,
                  6, "ap-5", "su", "'su root' failed"},
        // A relay's RFC 5424 form of an RFC 3164 message keeps the blank after the tag.
        ParseCase{"StructuredLeadingBlanks", "<13>1 2026-12-14T14:12:06Z ap-6 app - - -   text  ", 1, 5, "ap-6",
                  "app", "text  "},
        ParseCase{"NotSyslog", "GET / HTTP/1.0", 1, 5, "", "", "GET / HTTP/1.0"},
        ParseCase{"NotSyslogKeptWhole", "  two blanks first", 1, 5, "", "", "  two blanks first"},
        ParseCase{"PriOutOfRange", "<192>Dec 14 14:12:06 h t: x", 1, 5, "", "", "<192>Dec 14 14:12:06 h t: x"},
        ParseCase{"PriUnclosed", "<13 hello", 1, 5, "", "", "<13 hello"},
        ParseCase{"Empty", "", 1, 5, "", "", ""},
        ParseCase{"InvalidUtf8", "<13>Dec 14 14:12:06 h t: a\xFF\xFE b", 1, 5, "h", "t",
                  QStringLiteral("a\uFFFD\uFFFD b")},
        ParseCase{"ControlCharacters", QByteArrayLiteral("<13>Dec 14 14:12:06 h t: a\x01" "b\tc\x00" "d\r\n"), 1, 5, "h", "t",
                  QStringLiteral("a b\tc d")},
        ParseCase{"LongMessageCut", "<13>Dec 14 14:12:06 h t: " + kLongText.toUtf8(), 1, 5, "h", "t",
                  kLongText.left(4096)}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// A cut never splits a character: 8,191 bytes of ASCII and then a two-byte
// character keep the ASCII only.
TEST(SysLogParse, CutKeepsWholeCharacters)
{
    // The two-byte character would end at byte 8,193, one past the limit, so it goes whole and the
    // message stays one byte short. "tail" shows that nothing after the cut is pulled in to fill
    // the gap.
    const QByteArray text = QByteArray(8191, 'a') + "\xC3\xA9" + "tail";
    // The text has no PRI, so all of it counts as the message and the limit applies from its first
    // byte.
    const SysLogRecord r = ParseSysLogDatagram(text, QString(), QDateTime());
    EXPECT_EQ(r.message, QString(8191, QLatin1Char('a')));
    EXPECT_LE(r.message.toUtf8().size(), kSysLogMaxMessageBytes);
}

// ---------------------------------------------------------------------------
// The receiver against real senders

struct StoredRow
{
    // The fields stand in the order of the columns that Rows() selects.
    int id = 0;
    int facility = 0;
    int priority = 0;
    QString sender;
    QString hostName;
    QDateTime time;
    QString tag;
    QString message;
};

// Runs a receiver on the database of the base fixture, once for each back end. The receiver works
// while the test thread sleeps in WaitStored(), so its callbacks come from another thread;
// whatever they fill is read under the mutex.
class SysLogStoreTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so it
        // has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        apptest::EnsureGuiApp();
    }
    void TearDown() override
    {
        // Must come first: the receiver holds a pointer to the database that the base class takes
        // down next, and its callbacks use the mutex and lists of this fixture.
        receiver.reset();
        SchemaDatabaseTest::TearDown();
    }

    // Starts the receiver on a free loopback port.
    quint16 StartReceiver()
    {
        // The first callback gets the new row's ID and the number of rows before it, the second a
        // line of text. Both just record under the lock.
        receiver = std::make_unique<CSysLogReceiver>(
            &m_db,
            [this](int id, int before) {
                std::lock_guard guard(mutex);
                announced << qMakePair(id, before);
            },
            [this](const QString &line) {
                std::lock_guard guard(mutex);
                lines << line;
            });
        // Tries ports in turn until one can be bound, so a port in use on the machine does not
        // fail the test.
        for (quint16 port = 20514; port < 20600; ++port) {
            QString error;
            if (receiver->Start(port, &error, QStringLiteral("127.0.0.1")))
                return port;
        }
        // Records the failure without ending the test, so callers also check for the returned 0
        // and stop there.
        ADD_FAILURE() << "no free port";
        return 0;
    }

    // Waits until `count` rows are stored (at most 20 s).
    bool WaitStored(quint64 count)
    {
        for (int i = 0; i < 400 && receiver->Stored() < count; ++i)
            QThread::msleep(50);
        // The loop also ends when its time is up, so the count is checked again. Waiting for idle
        // first lets the receiver finish its work on the last row before a test reads what was
        // announced.
        return receiver->WaitIdle(5000) && receiver->Stored() >= count;
    }

    // Reads the table directly and not through the report's model, so the store tests depend on
    // the receiver alone. Ordering by ID gives the rows in the order they were stored.
    QList<StoredRow> Rows()
    {
        QList<StoredRow> rows;
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT ID, Facility, Priority, Sender, HostName, timestamp, Tag, Message "
                               "FROM SysLogTable ORDER BY ID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            StoredRow r;
            rs.GetFieldValue(0, r.id);
            rs.GetFieldValue(1, r.facility);
            rs.GetFieldValue(2, r.priority);
            rs.GetFieldValue(3, r.sender);
            rs.GetFieldValue(4, r.hostName);
            r.time = rs.GetFieldValue(5).toDateTime();
            rs.GetFieldValue(6, r.tag);
            rs.GetFieldValue(7, r.message);
            rows << r;
        }
        return rows;
    }

    // Gives the program's exit code, or -1 when it did not start or took longer than ten seconds.
    // A missing program therefore fails a check for 0 instead of hanging the test.
    static int Run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(10000))
            return -1;
        return p.exitCode();
    }

    // Declared before the mutex and the lists, so by itself it would be destroyed after them;
    // TearDown() resets it while they still exist.
    std::unique_ptr<CSysLogReceiver> receiver;
    std::mutex mutex;
    // Pairs of row ID and row count before it, in the order of the announcements.
    QList<QPair<int, int>> announced;
    QStringList lines;
};

// The part before the first dot, "ap" for "ap.example.net". Tests compare with startsWith, so a
// sender may give the short or the full name.
QString ShortHostName()
{
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
}

TEST_P(SysLogStoreTest, LoggerInBothFormatsStoresOneRowEach)
{
    const quint16 port = StartReceiver();
    ASSERT_NE(port, 0);
    // A second of room on either side, so that a time stored without its fraction still lies
    // between the two.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString p = QString::number(port);
    // logger sends over UDP (-d) to the given server and port; -t sets the tag and -p the facility
    // and level. The apostrophe in the text has to survive the insert.
    ASSERT_EQ(Run(QStringLiteral("logger"), {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), p,
                                             QStringLiteral("-d"), QStringLiteral("--rfc3164"), QStringLiteral("-t"),
                                             QStringLiteral("awtest"), QStringLiteral("-p"),
                                             QStringLiteral("local3.warning"), QStringLiteral("bsd line, O'Hare")}),
              0);
    // Waiting before the next sender starts fixes which message is row 0.
    ASSERT_TRUE(WaitStored(1));
    ASSERT_EQ(Run(QStringLiteral("logger"), {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), p,
                                             QStringLiteral("-d"), QStringLiteral("--rfc5424"), QStringLiteral("-t"),
                                             QStringLiteral("awtest5"), QStringLiteral("-p"),
                                             QStringLiteral("daemon.err"), QStringLiteral("--msgid"),
                                             QStringLiteral("ID7"), QStringLiteral("structured line")}),
              0);
    // More than 8 kB from logger (its own limit raised).
    const QString big = QString(9000, QLatin1Char('x'));
    ASSERT_EQ(Run(QStringLiteral("logger"), {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), p,
                                             QStringLiteral("-d"), QStringLiteral("--rfc3164"), QStringLiteral("--size"),
                                             QStringLiteral("20000"), QStringLiteral("-t"), QStringLiteral("big"), big}),
              0);
    ASSERT_TRUE(WaitStored(3));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QList<StoredRow> rows = Rows();
    ASSERT_EQ(rows.size(), 3);
    // local3 is facility 19 and warning is level 4, so logger sends PRI 19 * 8 + 4 = 156.
    EXPECT_EQ(rows[0].facility, 19);
    EXPECT_EQ(rows[0].priority, 4);
    EXPECT_EQ(rows[0].tag, QStringLiteral("awtest"));
    EXPECT_EQ(rows[0].message, QStringLiteral("bsd line, O'Hare"));
    // daemon is facility 3 and err is level 3, sent as PRI 3 * 8 + 3 = 27.
    EXPECT_EQ(rows[1].facility, 3);
    EXPECT_EQ(rows[1].priority, 3);
    EXPECT_EQ(rows[1].tag, QStringLiteral("awtest5"));
    EXPECT_EQ(rows[1].message, QStringLiteral("structured line"));
    EXPECT_EQ(rows[2].tag, QStringLiteral("big"));
    EXPECT_EQ(rows[2].message, QString(8192, QLatin1Char('x')));
    for (const StoredRow &r : rows) {
        // The sender comes from the socket and the host name from the message, so the two are
        // checked apart.
        EXPECT_EQ(r.sender, QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(r.hostName.startsWith(ShortHostName())) << r.hostName.toStdString();
        EXPECT_GE(r.time, before);
        EXPECT_LE(r.time, after);
    }
    // Each row announced after its commit, with the count before it.
    std::lock_guard guard(mutex);
    ASSERT_EQ(announced.size(), 3);
    // The table starts empty, so the counts before the three rows are 0, 1 and 2, and the IDs must
    // come in the order of the rows.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(announced[i].first, rows[i].id);
        EXPECT_EQ(announced[i].second, i);
    }
    // Ordinary traffic gives the receiver nothing to report. The lock taken above also covers this
    // read.
    EXPECT_TRUE(lines.isEmpty());
}

// rsyslogd receives logger's message on its own UDP input and forwards it
// to the receiver twice: in the traditional format and in RFC 5424.
TEST_P(SysLogStoreTest, RsyslogForwardingInBothFormats)
{
    const QString rsyslogd = QStringLiteral("/usr/sbin/rsyslogd");
    if (!QFile::exists(rsyslogd))
        GTEST_SKIP() << "rsyslogd is not installed (scripts/setup)";
    const quint16 port = StartReceiver();
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // rsyslogd needs a fixed port in its configuration. Binding to port 0 makes the system pick a
    // free one; the inner block then closes the socket, so that rsyslogd can bind the same port.
    quint16 inPort = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        inPort = probe.localPort();
    }
    QFile conf(dir.filePath(QStringLiteral("rsyslog.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Both actions match every message, so each message that comes in goes out twice, once in each
    // format. The work directory lies in the temporary folder and vanishes with it.
    conf.write(QStringLiteral("global(workDirectory=\"%1\")\n"
                              "module(load=\"imudp\")\n"
                              "input(type=\"imudp\" address=\"127.0.0.1\" port=\"%2\")\n"
                              "*.* action(type=\"omfwd\" target=\"127.0.0.1\" port=\"%3\" protocol=\"udp\" "
                              "template=\"RSYSLOG_TraditionalForwardFormat\")\n"
                              "*.* action(type=\"omfwd\" target=\"127.0.0.1\" port=\"%3\" protocol=\"udp\" "
                              "template=\"RSYSLOG_SyslogProtocol23Format\")\n")
                   .arg(dir.path())
                   .arg(inPort)
                   .arg(port)
                   .toUtf8());
    // Closing writes out the buffered text; rsyslogd must find the file complete when it starts.
    conf.close();
    QProcess daemon;
    // -n keeps rsyslogd in the foreground, so that it stays the process this object controls and
    // can end. The PID file goes to the temporary folder, away from that of a system service.
    daemon.start(rsyslogd, {QStringLiteral("-n"), QStringLiteral("-f"), conf.fileName(), QStringLiteral("-i"),
                            dir.filePath(QStringLiteral("rsyslogd.pid"))});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // rsyslogd's input is up once a probe comes through.
    bool up = false;
    // A datagram sent before rsyslogd listens is lost without an error, so the probe is repeated
    // and the exit code ignored. One probe that gets through yields two rows, hence the 2.
    for (int i = 0; i < 100 && !up; ++i) {
        Run(QStringLiteral("logger"), {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"),
                                       QString::number(inPort), QStringLiteral("-d"), QStringLiteral("--rfc3164"),
                                       QStringLiteral("-t"), QStringLiteral("probe"), QStringLiteral("probe")});
        up = receiver->WaitIdle(1000) && receiver->Stored() >= 2;
    }
    ASSERT_TRUE(up) << "rsyslogd did not forward";
    // How many probes it took differs from run to run, so the wait below counts from here and the
    // rows are picked by their tag.
    const quint64 probes = receiver->Stored();
    ASSERT_EQ(Run(QStringLiteral("logger"),
                  {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), QString::number(inPort),
                   QStringLiteral("-d"), QStringLiteral("--rfc3164"), QStringLiteral("-t"), QStringLiteral("fwd"),
                   QStringLiteral("-p"), QStringLiteral("local3.warning"), QStringLiteral("relayed, it's here")}),
              0);
    // Two more rows, one for each forwarding format.
    ASSERT_TRUE(WaitStored(probes + 2));
    daemon.terminate();
    daemon.waitForFinished(5000);

    QList<StoredRow> relayed;
    for (const StoredRow &r : Rows()) {
        if (r.tag == QLatin1String("fwd"))
            relayed << r;
    }
    ASSERT_EQ(relayed.size(), 2);
    for (const StoredRow &r : relayed) {
        EXPECT_EQ(r.facility, 19);
        EXPECT_EQ(r.priority, 4);
        // The sender is the last hop, rsyslogd on the loopback address, while the host name comes
        // from the forwarded message.
        EXPECT_EQ(r.sender, QStringLiteral("127.0.0.1"));
        // rsyslogd writes this name into what it forwards, so the machine's own name, localhost
        // and the plain address are all accepted.
        EXPECT_TRUE(r.hostName.startsWith(ShortHostName()) || r.hostName == QLatin1String("localhost")
                    || r.hostName == QLatin1String("127.0.0.1"))
            << r.hostName.toStdString();
        // Both formats must end in the same text, without the blank that followed the tag in the
        // original message.
        EXPECT_EQ(r.message, QStringLiteral("relayed, it's here"));
    }
}

// Datagrams no syslog sender makes: each is a row, none is dropped.
TEST_P(SysLogStoreTest, OddDatagramsAreStoredNotDropped)
{
    const quint16 port = StartReceiver();
    ASSERT_NE(port, 0);
    QUdpSocket socket;
    // The length 10 is given because the second datagram holds a zero byte, at which a plain C
    // string would end. An empty datagram is valid in UDP and must give a row as well.
    const QList<QByteArray> datagrams = {QByteArray(), QByteArray("\xFF\xFE\x00 binary", 10),
                                         QByteArray("<13>Dec 14 14:12:06 h t: '; DROP TABLE SysLogTable; --")};
    for (const QByteArray &d : datagrams)
        ASSERT_EQ(socket.writeDatagram(d, QHostAddress::LocalHost, port), d.size());
    ASSERT_TRUE(WaitStored(3));
    const QList<StoredRow> rows = Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].message, QString());
    // The two invalid bytes become replacement characters and the zero byte a blank, which
    // together with the blank already there makes two.
    EXPECT_EQ(rows[1].message, QStringLiteral("\uFFFD\uFFFD  binary"));
    // Facility 1 and priority 5 stand in for the missing PRI.
    EXPECT_EQ(rows[1].facility, 1);
    EXPECT_EQ(rows[1].priority, 5);
    // The SQL comes back as text. Had it been executed, Rows() would have found no table to read.
    EXPECT_EQ(rows[2].message, QStringLiteral("'; DROP TABLE SysLogTable; --"));
}

// A port another socket holds: one clear line, nothing runs.
TEST_P(SysLogStoreTest, PortTakenByAnotherSocketSaysSo)
{
    // The system picks the port and the socket keeps it until the test ends, so the receiver is
    // certain to find it in use.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0));
    // No callbacks are needed, as a receiver that fails to start has nothing to announce.
    CSysLogReceiver other(&m_db, nullptr, nullptr);
    QString error;
    EXPECT_FALSE(other.Start(holder.localPort(), &error));
    EXPECT_FALSE(other.IsRunning());
    EXPECT_TRUE(error.contains(QStringLiteral("UDP port %1").arg(holder.localPort())));
    EXPECT_TRUE(error.contains(QStringLiteral("taken by another program")));
}

// ---------------------------------------------------------------------------
// The report

class SysLogHost : public reporttest::FakeReportHost
{
public:
    using FakeReportHost::FakeReportHost;
    int SysLogCountNotice() const override { return countNotice; }
    void MessageLine(const QString &text) override { messageLines << text; }
    // Far above what most of these tests insert, so the warning stays out of their way; a test
    // that wants it lowers the number.
    int countNotice = 1000;
    QStringList messageLines;
};

// Adds the report to the receiver fixture, so that a test can feed it with rows of its own or with
// real announcements.
class SysLogViewTest : public SysLogStoreTest
{
protected:
    void SetUp() override
    {
        SysLogStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host = std::make_unique<SysLogHost>(&m_db);
        // The view is built on the host, so the host is made first and, in TearDown(), released
        // last.
        view = std::make_unique<CReportSysLogView>(*host);
        view->resize(800, 400);
    }
    void TearDown() override
    {
        view.reset();
        host.reset();
        SysLogStoreTest::TearDown();
    }

    // Inserts a row past the receiver, so nothing is announced and the test decides when the
    // report hears of it. The ID returned is the highest in the table, which is the new row as
    // long as nobody else writes at the same time.
    int AddRow(const QString &message, int facility = 1)
    {
        m_db.Execute(QStringLiteral("INSERT INTO SysLogTable (Facility, Priority, Sender, HostName, timestamp, "
                                    "Tag, Message) VALUES (?,?,?,?,?,?,?)"),
                     {facility, 5, QStringLiteral("10.0.0.9"), QStringLiteral("ap"),
                      QDateTime(QDate(2026, 12, 14), QTime(8, 0)), QStringLiteral("t"), message});
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT MAX(ID) FROM SysLogTable"));
        int id = 0;
        rs.GetFieldValue(0, id);
        return id;
    }

    // Hands an announcement straight to the view, with the ID in wParam and the count before it in
    // lParam. No message queue is involved, so the view has dealt with it on return.
    void Notice(int id, int before)
    {
        WindowMessage message;
        message.message = WM_SYSLOG_ROW;
        message.wParam = quintptr(id);
        message.lParam = before;
        view->OnViewMessage(message);
    }

    // Each row as "mark|facility|sender|message".
    QStringList Shown() const
    {
        QStringList rows;
        const CSysLogModel *m = view->Model();
        for (int r = 0; r < m->rowCount(); ++r) {
            // The three texts go in with one arg() call, so a message that itself contains
            // something like %1 is not taken for a placeholder.
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(m->data(m->index(r, 0), CSysLogModel::kMarkRole).toInt())
                        .arg(m->data(m->index(r, 1)).toString(), m->data(m->index(r, 4)).toString(),
                             m->data(m->index(r, 5)).toString());
        }
        return rows;
    }

    // The pattern is tied to the start of the line, so a facility of 1 is not mistaken for a mark.
    QStringList Marked() const { return Shown().filter(QRegularExpression(QStringLiteral("^1\\|"))); }

    std::unique_ptr<SysLogHost> host;
    std::unique_ptr<CReportSysLogView> view;
};

TEST_P(SysLogViewTest, AdditionWhenCountsAgreeReloadOtherwise)
{
    AddRow(QStringLiteral("one"));
    AddRow(QStringLiteral("two"));
    // The first load marks nothing, as both rows show 0.
    view->OnInitialUpdate();
    QCoreApplication::processEvents();   // the reload the switch posted
    EXPECT_EQ(Shown(), (QStringList{"0|1|10.0.0.9|one", "0|1|10.0.0.9|two"}));

    // The count agrees: exactly that row, with the new-row mark.
    const int three = AddRow(QStringLiteral("three"), 7);
    // The view shows two rows and the notice says two came before, so this one row is fetched and
    // added.
    Notice(three, 2);
    EXPECT_EQ(Shown(), (QStringList{"0|1|10.0.0.9|one", "0|1|10.0.0.9|two", "1|7|10.0.0.9|three"}));

    // The count disagrees: everything anew; the rows beyond the three shown
    // before are new.
    AddRow(QStringLiteral("four"));
    const int five = AddRow(QStringLiteral("five"));
    // The notice says four came before, but the view shows three because "four" was never
    // announced. It reloads, marks the rows from index 3 on, and "three" loses its mark.
    Notice(five, 4);
    EXPECT_EQ(Shown(), (QStringList{"0|1|10.0.0.9|one", "0|1|10.0.0.9|two", "0|7|10.0.0.9|three",
                                    "1|1|10.0.0.9|four", "1|1|10.0.0.9|five"}));

    // A row that does not exist adds nothing and marks nothing.
    Notice(five + 100, 5);
    EXPECT_EQ(view->Model()->rowCount(), 5);
    EXPECT_EQ(view->Model()->CountBefore(), view->Model()->CountAfter());
    EXPECT_TRUE(Marked().isEmpty());

    // A switch reloads and keeps the marks of the last addition.
    const int six = AddRow(QStringLiteral("six"));
    Notice(six, 5);
    // Unlike the reload after a disagreeing count, this one must leave the mark on "six", although
    // the number of rows has not changed since.
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Model()->rowCount(), 6);
    EXPECT_EQ(Marked(), QStringList{QStringLiteral("1|1|10.0.0.9|six")});
    EXPECT_TRUE(host->messageLines.isEmpty());
}

// Every column but the last is as wide as its texts (the time stamp in the
// user's form too), and the last one reaches the edge of the view.
TEST_P(SysLogViewTest, ColumnsShowTheirTextsWhole)
{
    // A fixed locale gives the time stamp the same width on every machine. The default applies to
    // the whole process, so the last line of the test puts the system's back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AddRow(QStringLiteral("dhcpd: lease of 10.0.0.44 renewed for station 00:11:22:33:44:55"));
    view->resize(900, 300);
    view->show();
    view->Reload();
    QCoreApplication::processEvents();
    const auto *list = view->findChild<QTableView *>();
    ASSERT_NE(list, nullptr);
    const QHeaderView *header = list->horizontalHeader();
    const int last = header->count() - 1;
    // The cast to the base class is there for access: the column hint is public in
    // QAbstractItemView and protected in QTableView. The call is virtual, so the table's own
    // version still answers.
    for (int column = 1; column < last; ++column)
        EXPECT_GE(header->sectionSize(column), static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column)) << column;
    // The right edge of the last column, with one pixel allowed for rounding.
    EXPECT_GE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width() - 1);
    const QString folder = apptest::OutputFolder();
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/syslog_report_columns.png")));
    QLocale::setDefault(QLocale::system());
}

// From the option's count on every addition says the table is full.
TEST_P(SysLogViewTest, CountNoticeAtTheLimit)
{
    // The count after the addition decides: "b" makes two rows and stays silent, "c" makes three
    // and "d" four, so two lines are expected.
    host->countNotice = 3;
    AddRow(QStringLiteral("a"));
    view->Reload();
    Notice(AddRow(QStringLiteral("b")), 1);
    EXPECT_TRUE(host->messageLines.isEmpty());
    Notice(AddRow(QStringLiteral("c")), 2);
    Notice(AddRow(QStringLiteral("d")), 3);
    EXPECT_EQ(host->messageLines,
              QStringList(2, ReportText(ReportTextId::SysLogTableFull)));
    // Guards the comparison above, which would also hold if the text were missing on both sides.
    EXPECT_FALSE(host->messageLines.first().isEmpty());
}

// The receiver's announcements, handed to the report in order, show every
// message once; the report pages through a table longer than one page.
TEST_P(SysLogViewTest, ReceiverAnnouncementsReachTheReport)
{
    // Twenty rows more than one page, so that the checks at kPageRows + 5 read from the second
    // page.
    for (int i = 0; i < CSysLogModel::kPageRows + 20; ++i)
        AddRow(QStringLiteral("old %1").arg(i));
    view->Reload();
    EXPECT_EQ(Shown()[CSysLogModel::kPageRows + 5], QStringLiteral("0|1|10.0.0.9|old %1").arg(CSysLogModel::kPageRows + 5));
    // A gap in the IDs (a purged row) shifts every later row up by one.
    m_db.Execute(QStringLiteral("DELETE FROM SysLogTable WHERE Message=?"), {QStringLiteral("old 3")});
    view->Reload();
    const QStringList gapped = Shown();
    ASSERT_EQ(gapped.size(), CSysLogModel::kPageRows + 19);
    EXPECT_EQ(gapped[3], QStringLiteral("0|1|10.0.0.9|old 4"));
    // Rows are found by position and not by ID: with "old 3" gone, index kPageRows + 5 holds the
    // text numbered one higher, across the page border too.
    EXPECT_EQ(gapped[CSysLogModel::kPageRows + 5], QStringLiteral("0|1|10.0.0.9|old %1").arg(CSysLogModel::kPageRows + 6));
    const quint16 port = StartReceiver();
    ASSERT_NE(port, 0);
    QUdpSocket socket;
    for (int i = 0; i < 5; ++i) {
        const QByteArray d = QStringLiteral("<13>Dec 14 14:12:06 ap t: new %1").arg(i).toUtf8();
        ASSERT_EQ(socket.writeDatagram(d, QHostAddress::LocalHost, port), d.size());
    }
    ASSERT_TRUE(WaitStored(5));
    QList<QPair<int, int>> notes;
    {
        std::lock_guard guard(mutex);
        notes = announced;
    }
    ASSERT_EQ(notes.size(), 5);
    // Taken before the first notice, as each one lengthens the list.
    const int rowsBefore = view->Model()->rowCount();
    // Each notice raises the view's count by one, which is just what the next one gives as its
    // count before. In this order all five take the path of a single addition; out of order they
    // would cause reloads.
    for (const auto &[id, before] : notes)
        Notice(id, before);
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), rowsBefore + 5);
    // The first four have lost their marks to the additions after them, so they show 0; the fifth
    // is checked below.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown[rowsBefore + i], QStringLiteral("0|1|127.0.0.1|new %1").arg(i));
    // Each addition marks only its own row.
    EXPECT_EQ(Marked(), QStringList{QStringLiteral("1|1|127.0.0.1|new 4")});
}

INSTANTIATE_TEST_SUITE_P(Backends, SysLogStoreTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);
// The derived fixture forms a suite of its own and needs its own list of back ends; the tests of
// the store fixture are not run again through it.
INSTANTIATE_TEST_SUITE_P(Backends, SysLogViewTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
