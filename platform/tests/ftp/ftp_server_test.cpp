// The FTP server against curl (and a bare control connection where curl
// cannot be made to misbehave). Every case runs in a network namespace of
// its own, so the fixed port and the 127.0.0.2 "other host" are private.

#include "platform/ftp_server.h"
#include "platform/tests/ftp/ftp_test_client.h"
#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

using ftptest::FtpReply;
using ftptest::RawFtpClient;
using ftptest::ReadToEnd;

namespace {

// Drives a CFTPServer over loopback with curl child processes and a raw control client, then
// checks replies, files on disk and the reports the server makes through its callback. The fixture
// builds a temporary tree with a served home folder beside a folder outside it, and registers one
// login. Reports arrive on the server's thread in a list under a mutex, which the tests search by
// type, code and text. A raw transfer keeps a fixed order: ask for a port, open the data
// connection, send the command, read 150, move the bytes, read the closing reply.
constexpr quint16 kPort = 2121;
const QString kUser = QStringLiteral("device");
// curl splits the argument of -u at its first colon, so the colon in here stays part of the
// password, while one in a user name would cut the name short.
const QString kPassword = QStringLiteral("Fw-p4ss:word");
const QHostAddress kLoopback(QHostAddress::LocalHost);
// Another host as far as the server can tell: the whole of 127/8 is loopback.
const QHostAddress kOtherHost(QStringLiteral("127.0.0.2"));

// ---------------------------------------------------------------------------
// What the server reported through its callback (called from its thread).

struct Event
{
    int type;
    // The FTP reply code a report goes with, such as 226 or 530. The tests expect 0 for starts and
    // stops, statistics, received commands and a failed bind.
    int code;
    QString text;
};

// Guards g_events, which the server's thread fills while the test thread reads it. Both are
// globals because the callback is a plain function without a context argument.
std::mutex g_eventsMutex;
QList<Event> g_events;

// Turns the text into a QString before returning, so the pointer need only be valid during the
// call. It holds the lock just for the append, since the server's thread waits here.
void Collect(int type, int code, const char *text)
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.append(Event{type, code, QString::fromUtf8(text)});
}

// Returns a copy taken under the lock. QList shares its data until one side changes, so a later
// append detaches and the caller's loop runs over a fixed snapshot without holding the mutex.
QList<Event> Events()
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    return g_events;
}

void ClearEvents()
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.clear();
}

// The first event of `type` and `code` whose text holds `part`.
std::optional<Event> FindEvent(int type, int code, const QString &part)
{
    // An empty `part` is contained in every text, so a caller can pass QString() to ask whether
    // there is any event of this type and code.
    for (const Event &event : Events()) {
        if (event.type == type && event.code == code && event.text.contains(part))
            return event;
    }
    return std::nullopt;
}

// Searches a new snapshot on each try until `ms` milliseconds have passed. Use it instead of
// FindEvent when the report may come later than the reply or the curl exit the test has already
// seen.
bool WaitForEvent(int type, int code, const QString &part, int ms = 5000)
{
    return awtest::PumpUntil([&] { return FindEvent(type, code, part).has_value(); }, ms);
}

// ---------------------------------------------------------------------------
// curl

struct CurlResult
{
    // Stays -1 when curl did not start, crashed or ran out of time, which matches neither success
    // (0) nor the refusal code (67) the tests compare with.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Returns without waiting, so several curls can run side by side. The caller hands the process to
// Finish exactly once, because Finish deletes it.
QProcess *StartCurl(const QStringList &arguments, QObject *parent = nullptr)
{
    auto *curl = new QProcess(parent);
    // The verbose trace of -v on standard error is needed: tests look in it for commands sent (">
    // EPSV") and replies received ("< 550 "). With -sS the progress meter stays out of that text
    // but errors remain.
    curl->start(QStringLiteral("curl"),
                QStringList{QStringLiteral("-sS"), QStringLiteral("-v"), QStringLiteral("--max-time"),
                            QStringLiteral("30")}
                    + arguments);
    return curl;
}

CurlResult Finish(QProcess *curl)
{
    CurlResult result;
    // 60 seconds is twice the limit given to curl itself, so a hanging transfer normally ends with
    // curl's own timeout code and message rather than with -1.
    if (curl->waitForFinished(60000) && curl->exitStatus() == QProcess::NormalExit)
        result.exitCode = curl->exitCode();
    result.out = curl->readAllStandardOutput();
    result.err = QString::fromUtf8(curl->readAllStandardError());
    delete curl;
    return result;
}

// Blocks the test thread until curl is done. That works because the server answers from a thread
// of its own and needs no event loop here.
CurlResult Curl(const QStringList &arguments)
{
    return Finish(StartCurl(arguments));
}

QString Login(const QString &user = kUser, const QString &password = kPassword)
{
    // The colon is there even for an empty password; without it curl would ask for one on the
    // terminal.
    return user + QLatin1Char(':') + password;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. All 256 values may
// occur, line ends and zero bytes included, so a transfer that converts or cuts at them changes
// the hash.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// Comparing hex digests keeps a failure message to two short strings instead of megabytes of
// binary data.
QByteArray Sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A file that is missing, unreadable or empty gives the same empty result. Where the difference
// matters a test has to ask QFileInfo as well.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one, so the test itself goes on after a
// failure. The content is flushed and the file closed when `file` goes out of scope, before the
// caller continues.
void Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Starts putting `bytes` as `name` (STOR) over a passive data connection;
// false when the server does not take it.
bool StartStore(RawFtpClient &client, QTcpSocket &data, const QString &name, const QByteArray &bytes)
{
    // The data connection comes first, because a transfer command without a data port is answered
    // 425. If it cannot be opened, the || skips the STOR and no reply is left unread.
    if (!client.OpenData(data, client.ExtendedPassive())
        || client.Command(QStringLiteral("STOR ") + name).code != 150)
        return false;
    data.write(bytes);
    // True once some of the bytes have been written; the rest may still wait in the socket's
    // buffer. The connection stays open, so the upload is not complete yet.
    return data.waitForBytesWritten(3000);
}

// Puts `bytes` as `name`; the code of the reply that ends the transfer.
int Store(RawFtpClient &client, const QString &name, const QByteArray &bytes)
{
    QTcpSocket data;
    if (!StartStore(client, data, name, bytes))
        return -1;
    // In stream mode the end of the data connection is the end of the file, so the closing reply
    // comes only after this. Bytes still in the buffer are sent before the socket closes.
    data.disconnectFromHost();
    return client.Read().code;
}

// Starts putting `bytes` as `name` and aborts it: the codes of the reply to
// ABOR and of the one that follows.
QPair<int, int> AbortedStore(RawFtpClient &client, const QString &name, const QByteArray &bytes)
{
    QTcpSocket data;
    if (!StartStore(client, data, name, bytes))
        return {-1, -1};
    // `data` is still open here, so the server cannot have taken the upload for finished. A cut
    // transfer gives 426 for the transfer and then 226 for the ABOR itself, hence the second read;
    // leaving it out would shift all later replies by one.
    const int aborted = client.Command(QStringLiteral("ABOR")).code;
    return {aborted, client.Read().code};
}

// ---------------------------------------------------------------------------

class FtpServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        awtest::EnsureApp();
        // The list is global and outlives the fixture, so events of an earlier test in the same
        // process would otherwise satisfy this test's searches.
        ClearEvents();
        ASSERT_TRUE(m_dir.isValid());
        // The two folders are siblings: from the root of the home folder "../outside" would reach
        // the other one if the server followed it.
        m_home = Folder(QStringLiteral("home"));
        m_outside = Folder(QStringLiteral("outside"));
        // Set before any start, so that the report of the start itself is collected too.
        m_server.SetFtpCallBack(&Collect);
        m_server.Initialize();
        m_server.SetHomeDir(m_home);
        m_server.SetPort(kPort);
        // AddUser, SetUserAccess and UpdateHomeDir answer 1 for done and 0 for refused. The login
        // has to exist before its access can be set.
        ASSERT_EQ(m_server.AddUser(kUser, kPassword), 1);
        // The whole command set is under test here: this login may write.
        FtpLoginAccess everything;
        everything.writeAnywhere = true;
        ASSERT_EQ(m_server.SetUserAccess(kUser, everything), 1);
    }

    void TearDown() override
    {
        // Stop comes before the scan so that reports made while shutting down are searched as
        // well. Only events since the last ClearEvents are in the list.
        m_server.Stop();
        // No password may reach the message bar, whatever the test did.
        for (const Event &event : Events())
            EXPECT_FALSE(event.text.contains(kPassword)) << event.text.toStdString();
    }

    // Also creates missing parents and accepts a folder that already exists, so "home/sub" works.
    // A failure is only recorded with EXPECT_TRUE, because ASSERT_TRUE cannot be used in a
    // function that returns a value.
    QString Folder(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    void StartServer(const char *address = "127.0.0.1")
    {
        // Start returns 0 on failure, and the reason is in LastError. The assertion leaves only
        // this helper, so the test would run on against a stopped server and fail again at its
        // first connection.
        ASSERT_NE(m_server.Start(address), 0) << m_server.LastError().toStdString();
    }

    static QString Url(const QString &path, const QString &host = QStringLiteral("127.0.0.1"))
    {
        // One arg() call with three values replaces them in a single pass. With chained calls the
        // "%2" of an encoded slash in `path` could be taken for a place marker, and "..%2Foutside"
        // would no longer reach curl as written. An IPv6 host must come with its brackets.
        return QStringLiteral("ftp://%1:%2/%3").arg(host, QString::number(kPort), path);
    }

    // A path beside the home folder, for what curl reads or writes on its own side; the server
    // does not serve it.
    QString Local(const QString &name) const { return m_dir.filePath(name); }

    static void LogIn(RawFtpClient &client)
    {
        ASSERT_TRUE(client.Connect(kLoopback, kPort));
        ASSERT_TRUE(client.Login(kUser, kPassword));
    }

    // Declared before m_server, so it is destroyed after it: the folders are removed only when the
    // server is gone.
    QTemporaryDir m_dir;
    QString m_home;
    QString m_outside;
    CFTPServer m_server;
};

// ---------------------------------------------------------------------------
// Transfers in every data-connection mode, binary-exact.

struct ModeCase
{
    // Becomes the suffix of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char *name;
    const char *host;
    QStringList options; // curl options that choose the mode
    // The start of the command is enough. The port that follows the address in EPRT and PORT
    // differs from run to run and is left out.
    const char *command; // what curl must have sent
};

class FtpModeTest : public FtpServerTest, public ::testing::WithParamInterface<ModeCase>
{
};

// Runs a download, an upload and a listing in the same mode, each with a new curl and so a new
// login. The command is checked only for the download, as all three use the same options.
TEST_P(FtpModeTest, ListsDownloadsAndUploadsExactly)
{
    const ModeCase &mode = GetParam();
    // Brackets mark an IPv6 host. Listening on a free port first tells a machine without IPv6
    // loopback, where the case is skipped, from a server that fails to serve it.
    if (QString::fromLatin1(mode.host).startsWith(QLatin1Char('['))) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6, 0))
            GTEST_SKIP() << "no IPv6 loopback here";
    }
    StartServer(nullptr); // every local address, IPv6 too
    const QString host = QString::fromLatin1(mode.host);
    // 1048593 bytes are not a multiple of any larger power of two, so the last block is a short
    // one and a transfer that handles only full blocks would fail.
    const QByteArray firmware = RandomBytes(1024 * 1024 + 17, 1);
    Write(m_home + QStringLiteral("/firmware.bin"), firmware);

    const CurlResult download = Curl(mode.options + QStringList{
        QStringLiteral("-u"), Login(), QStringLiteral("-o"), Local(QStringLiteral("got.bin")),
        Url(QStringLiteral("firmware.bin"), host)});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    // The file alone would not prove the mode, since curl can fall back from an extended command
    // to the older one. The "> " marks a line that curl sent.
    EXPECT_TRUE(download.err.contains(QLatin1String("> ") + QLatin1String(mode.command)))
        << download.err.toStdString();
    EXPECT_EQ(Sha256(ReadFile(Local(QStringLiteral("got.bin")))), Sha256(firmware));

    // Another seed and another length than the download, so the two files cannot be mistaken for
    // each other.
    const QByteArray upload = RandomBytes(1024 * 1024 + 3, 2);
    Write(Local(QStringLiteral("up.bin")), upload);
    const CurlResult stored = Curl(mode.options + QStringList{
        QStringLiteral("-u"), Login(), QStringLiteral("-T"), Local(QStringLiteral("up.bin")),
        Url(QStringLiteral("uploaded.bin"), host)});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_EQ(Sha256(ReadFile(m_home + QStringLiteral("/uploaded.bin"))), Sha256(upload));

    // With an empty path the URL ends in a slash, which makes curl ask for a listing instead of a
    // file.
    const CurlResult list = Curl(mode.options + QStringList{QStringLiteral("-u"), Login(),
                                                            Url(QString(), host)});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QString listing = QString::fromUtf8(list.out);
    // Wants a line that starts with the rights, has 1048593 as a field of its own and ends with
    // the name. MultilineOption lets ^ and $ match at each line, and the optional \r covers a
    // listing that still has its network line ends.
    EXPECT_TRUE(listing.contains(QRegularExpression(
        QStringLiteral("^-rw.* %1 .* firmware\\.bin\\r?$").arg(firmware.size()),
        QRegularExpression::MultilineOption)))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("uploaded.bin"))) << listing.toStdString();
}

// -P selects active mode with the address to announce; without a --disable option curl tries the
// extended command first. PASV and PORT have room for only the four bytes of an IPv4 address, so
// the IPv6 cases use EPSV and EPRT.
INSTANTIATE_TEST_SUITE_P(
    Modes, FtpModeTest,
    ::testing::Values(
        ModeCase{"ExtendedPassive", "127.0.0.1", {}, "EPSV"},
        ModeCase{"Passive", "127.0.0.1", {QStringLiteral("--disable-epsv")}, "PASV"},
        ModeCase{"ExtendedActive", "127.0.0.1", {QStringLiteral("-P"), QStringLiteral("127.0.0.1")},
                 "EPRT |1|127.0.0.1|"},
        ModeCase{"Active", "127.0.0.1",
                 {QStringLiteral("-P"), QStringLiteral("127.0.0.1"), QStringLiteral("--disable-eprt")},
                 "PORT 127,0,0,1,"},
        ModeCase{"ExtendedPassiveIPv6", "[::1]", {}, "EPSV"},
        ModeCase{"ExtendedActiveIPv6", "[::1]", {QStringLiteral("-P"), QStringLiteral("::1")},
                 "EPRT |2|::1|"}),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Logins

TEST_F(FtpServerTest, WrongPasswordOrUnknownUserIsRefused)
{
    StartServer();
    Write(m_home + QStringLiteral("/firmware.bin"), "fw");
    const QString wrong = QStringLiteral("not-the-password");
    struct
    {
        // One character less, one more and none at all catch a comparison that stops at the
        // shorter text or takes an empty password for a match. The last case has the right
        // password but an unknown name.
        QString user, password;
    } cases[] = {{kUser, wrong},
                 {kUser, kPassword.left(kPassword.size() - 1)},
                 {kUser, kPassword + QLatin1Char('x')},
                 {kUser, QString()},
                 {QStringLiteral("nobody"), kPassword}};
    for (const auto &c : cases) {
        SCOPED_TRACE(Login(c.user, c.password).toStdString());
        const CurlResult result = Curl({QStringLiteral("-u"), Login(c.user, c.password),
                                        Url(QStringLiteral("firmware.bin"))});
        EXPECT_EQ(result.exitCode, 67) << result.err.toStdString(); // login denied
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_TRUE(FindEvent(FtpEventError, 530, QStringLiteral("login of device from 127.0.0.1 refused")));
    EXPECT_TRUE(FindEvent(FtpEventError, 530, QStringLiteral("login of nobody")));
    // TearDown looks for the real password only, so the wrong one that was typed is searched for
    // here.
    for (const Event &event : Events())
        EXPECT_FALSE(event.text.contains(wrong)) << event.text.toStdString();

    // The right password still works afterwards.
    const CurlResult good = Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("firmware.bin"))});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out, QByteArray("fw"));
}

TEST_F(FtpServerTest, CommandsBeforeLoginAreRefused)
{
    StartServer();
    RawFtpClient client;
    ASSERT_TRUE(client.Connect(kLoopback, kPort));
    // The refusal comes before the argument is looked at: "x" does not exist, yet the answer is
    // 530 and not 550.
    for (const char *command : {"PWD", "CWD /", "LIST", "RETR x", "STOR x", "PASV", "SIZE x"})
        EXPECT_EQ(client.Command(QString::fromLatin1(command)).code, 530) << command;
    EXPECT_EQ(client.Command(QStringLiteral("PASS ") + kPassword).code, 503); // USER first
    // A stray blank makes no command of it, and still hides the password
    // (TearDown checks every report).
    EXPECT_EQ(client.Command(QStringLiteral(" pass ") + kPassword).code, 502);
    // SYST needs no login, and its answer also shows that the connection has survived the refusals
    // above.
    EXPECT_EQ(client.Command(QStringLiteral("SYST")).code, 215);
}

TEST_F(FtpServerTest, EndlessCommandLineClosesTheConnection)
{
    StartServer();
    RawFtpClient client;
    ASSERT_TRUE(client.Connect(kLoopback, kPort));
    // No line end is in these 64 KiB, so the command never becomes complete. The server has to
    // give up at a limit of its own, answer 500 and close, instead of collecting more.
    client.Control().write(QByteArray(64 * 1024, 'A'));
    EXPECT_EQ(client.Read().code, 500);
    // The state is asked first because waitForDisconnected returns false for a socket that is
    // already closed, as it may be once the reply has been read.
    EXPECT_TRUE(client.Control().state() == QAbstractSocket::UnconnectedState
                || client.Control().waitForDisconnected(3000));
}

// ---------------------------------------------------------------------------
// Confinement to the home folder

class FtpConfinementTest : public FtpServerTest
{
protected:
    void SetUp() override
    {
        // Must run first: the paths below are built from m_home and m_outside, which it fills in.
        FtpServerTest::SetUp();
        m_secret = m_outside + QStringLiteral("/secret.txt");
        Write(m_secret, "TOP SECRET");
        Write(m_home + QStringLiteral("/inside.txt"), "inside");
        Folder(QStringLiteral("home/sub"));
        ASSERT_TRUE(QFile::link(m_secret, m_home + QStringLiteral("/link-to-secret")));
        ASSERT_TRUE(QFile::link(m_outside, m_home + QStringLiteral("/outlink")));
        // The target does not exist. Opening such a link for writing would create the file
        // outside, so the server has to judge where the link leads even when there is nothing to
        // find there.
        ASSERT_TRUE(QFile::link(m_outside + QStringLiteral("/new.txt"),
                                m_home + QStringLiteral("/dangling")));
        // The counterpart of the other three links: it stays within the home folder and has to
        // keep working, so refusing every link would not pass.
        ASSERT_TRUE(QFile::link(m_home + QStringLiteral("/inside.txt"),
                                m_home + QStringLiteral("/link-inside")));
        StartServer();
    }

    // The URL form of an absolute path of this machine.
    static QString Encoded(const QString &path)
    {
        // Slashes are encoded too: "/tmp/x" becomes "%2Ftmp%2Fx". curl then does not split the
        // path at them and sends the leading slash to the server as part of the name.
        return QString::fromLatin1(QUrl::toPercentEncoding(path));
    }

    QString m_secret;
};

TEST_F(FtpConfinementTest, DownloadsCannotLeaveTheHomeFolder)
{
    // Without this option curl resolves "../" itself before sending, and the server would never
    // see it.
    const QStringList pathAsIs{QStringLiteral("--path-as-is")};
    // By default curl sends a CWD for each folder of the path and then a RETR with the bare name.
    // With nocwd the whole path goes into the RETR, so the cases reach both the check on changing
    // folders and the one on opening files.
    const QStringList noCwd{QStringLiteral("--ftp-method"), QStringLiteral("nocwd")};
    const struct
    {
        QString path;
        QStringList options;
    } cases[] = {
        {QStringLiteral("../outside/secret.txt"), pathAsIs},
        {QStringLiteral("sub/../../outside/secret.txt"), pathAsIs},
        {QStringLiteral("%2e%2e/outside/secret.txt"), {}},
        {QStringLiteral("..%2Foutside%2Fsecret.txt"), {}},
        {QStringLiteral("sub%2F..%2F..%2Foutside%2Fsecret.txt"), noCwd},
        {Encoded(m_secret), noCwd}, // "RETR /tmp/.../secret.txt"
        {Encoded(m_outside) + QStringLiteral("/secret.txt"), {}},
        {QStringLiteral("link-to-secret"), {}},
        {QStringLiteral("outlink/secret.txt"), {}},
        {QStringLiteral("outlink%2Fsecret.txt"), noCwd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlResult result =
            Curl(c.options + QStringList{QStringLiteral("-u"), Login(), Url(c.path)});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_FALSE(result.out.contains("SECRET"));
        // A 550 from the server itself is wanted; a nonzero exit alone could also come from a
        // failed connection or a URL curl rejects.
        EXPECT_TRUE(result.err.contains(QLatin1String("< 550 "))) << result.err.toStdString();
    }
    EXPECT_TRUE(FindEvent(FtpEventError, 550, QStringLiteral("outside the home folder")));

    // Links that stay inside work.
    const CurlResult inside = Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("link-inside"))});
    EXPECT_EQ(inside.exitCode, 0) << inside.err.toStdString();
    EXPECT_EQ(inside.out, QByteArray("inside"));
}

TEST_F(FtpConfinementTest, UploadsCannotLeaveTheHomeFolder)
{
    Write(Local(QStringLiteral("payload")), "PAYLOAD");
    const QStringList noCwd{QStringLiteral("--ftp-method"), QStringLiteral("nocwd")};
    const struct
    {
        QString path;
        QStringList options;
        // For a link this is its target, since that is the file an upload through the link would
        // write.
        QString landing; // where the file must not appear
    } cases[] = {
        {QStringLiteral("..%2Fescaped.txt"), {}, Local(QStringLiteral("escaped.txt"))},
        {QStringLiteral("..%2Foutside%2Fescaped.txt"), noCwd, m_outside + QStringLiteral("/escaped.txt")},
        {QStringLiteral("outlink/escaped.txt"), {}, m_outside + QStringLiteral("/escaped.txt")},
        {QStringLiteral("outlink%2Fescaped.txt"), noCwd, m_outside + QStringLiteral("/escaped.txt")},
        {QStringLiteral("dangling"), {}, m_outside + QStringLiteral("/new.txt")},
        {QStringLiteral("link-to-secret"), {}, m_secret},
        {Encoded(m_outside + QStringLiteral("/escaped.txt")), noCwd,
         m_outside + QStringLiteral("/escaped.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlResult result = Curl(c.options + QStringList{
            QStringLiteral("-u"), Login(), QStringLiteral("-T"), Local(QStringLiteral("payload")),
            Url(c.path)});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(result.err.contains(QLatin1String("< 550 "))) << result.err.toStdString();
        // Also holds when the file does not exist, which is the usual outcome. For link-to-secret
        // the file does exist and must keep its old content.
        EXPECT_NE(ReadFile(c.landing), QByteArray("PAYLOAD"));
    }
    EXPECT_EQ(ReadFile(m_secret), QByteArray("TOP SECRET"));
    // Asked separately because the comparison in the loop would miss an empty file created through
    // the dangling link.
    EXPECT_FALSE(QFileInfo::exists(m_outside + QStringLiteral("/new.txt")));
}

TEST_F(FtpConfinementTest, ListingsShowOnlyWhatLiesInside)
{
    // -l asks for bare names, one to a line, which can be compared as a whole list.
    const CurlResult list = Curl({QStringLiteral("-u"), Login(), QStringLiteral("-l"), Url(QString())});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    QStringList names = QString::fromUtf8(list.out).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    names.sort();
    // The names are sorted first, so the server's order does not matter. link-to-secret, outlink
    // and dangling have targets outside and must be absent altogether, not just closed to
    // download.
    EXPECT_EQ(names, (QStringList{QStringLiteral("inside.txt"), QStringLiteral("link-inside"),
                                  QStringLiteral("sub")}));

    RawFtpClient client;
    LogIn(client);
    EXPECT_EQ(client.Command(QStringLiteral("CWD ..")).code, 550);
    EXPECT_EQ(client.Command(QStringLiteral("CWD outlink")).code, 550);
    EXPECT_EQ(client.Command(QStringLiteral("CWD ") + m_outside).code, 550);
    EXPECT_EQ(client.Command(QStringLiteral("SIZE ../outside/secret.txt")).code, 550);
    EXPECT_EQ(client.Command(QStringLiteral("LIST ../outside")).code, 425); // no data port yet
    ASSERT_NE(client.ExtendedPassive(), 0);
    EXPECT_EQ(client.Command(QStringLiteral("LIST ../outside")).code, 550);
    // Still 550 and not 425: the refused LIST before it has not used up the passive port.
    EXPECT_EQ(client.Command(QStringLiteral("LIST outlink")).code, 550);
    // Deleting or renaming a link touches the link, never what it points to.
    EXPECT_EQ(client.Command(QStringLiteral("DELE link-to-secret")).code, 250);
    EXPECT_EQ(ReadFile(m_secret), QByteArray("TOP SECRET"));
    // The source is fine, so RNFR gets its 350 and only the target given with RNTO is refused. The
    // file must then still be under its old name.
    EXPECT_EQ(client.Command(QStringLiteral("RNFR inside.txt")).code, 350);
    EXPECT_EQ(client.Command(QStringLiteral("RNTO ../outside/moved.txt")).code, 550);
    EXPECT_TRUE(QFileInfo::exists(m_home + QStringLiteral("/inside.txt")));
    // The home folder itself, which the client sees as "/", cannot be removed.
    EXPECT_EQ(client.Command(QStringLiteral("RMD /")).code, 550);
    EXPECT_EQ(client.Command(QStringLiteral("RMD outlink")).code, 550);
    EXPECT_TRUE(QFileInfo(m_outside).isDir());
}

// ---------------------------------------------------------------------------
// Data connections belong to the client of the control connection.

TEST_F(FtpServerTest, ActiveModeConnectsOnlyToTheClient)
{
    StartServer();
    Write(m_home + QStringLiteral("/firmware.bin"), "fw");
    QTcpServer victim;
    // Port 0 lets the system choose a free port, which the commands below then name.
    ASSERT_TRUE(victim.listen(kOtherHost, 0));
    const quint16 port = victim.serverPort();
    // PORT carries the port as two bytes, high one first: 40000 becomes 156,64, as 156 * 256 + 64
    // = 40000. The third command writes the same other host as an IPv4 address mapped into IPv6,
    // which has to be recognised too.
    const QString commands[] = {
        QStringLiteral("PORT 127,0,0,2,%1,%2").arg(port >> 8).arg(port & 0xff),
        QStringLiteral("EPRT |1|127.0.0.2|%1|").arg(port),
        QStringLiteral("EPRT |2|::ffff:127.0.0.2|%1|").arg(port),
        QStringLiteral("PORT 10,0,0,1,%1,%2").arg(port >> 8).arg(port & 0xff),
    };
    RawFtpClient client;
    LogIn(client);
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        const FtpReply reply = client.Command(command);
        // Any permanent refusal will do here, as the commands differ in form; the exact 504 is
        // checked below for the first PORT.
        EXPECT_GE(reply.code, 500);
        // 425 shows that the refused address was not kept as the target: the server has no data
        // port to use at all.
        EXPECT_EQ(client.Command(QStringLiteral("RETR firmware.bin")).code, 425);
    }
    // The timeout is the expected result, so this line always costs its 300 milliseconds when the
    // test passes.
    EXPECT_FALSE(victim.waitForNewConnection(300));
    EXPECT_TRUE(FindEvent(FtpEventError, 504, QStringLiteral("PORT to 127.0.0.2 refused")));
}

TEST_F(FtpServerTest, PassiveConnectionFromAnotherHostIsTurnedAway)
{
    StartServer();
    const QByteArray firmware = RandomBytes(100000, 3);
    Write(m_home + QStringLiteral("/firmware.bin"), firmware);
    RawFtpClient client;
    LogIn(client);
    const quint16 port = client.ExtendedPassive();
    ASSERT_NE(port, 0);

    QTcpSocket stranger;
    // The stranger gets to the passive port first, coming from the second loopback address. The
    // connection itself succeeds; the server can only see who it is after accepting it, and then
    // closes it without sending a byte.
    ASSERT_TRUE(client.OpenData(stranger, port, kOtherHost));
    EXPECT_TRUE(ReadToEnd(stranger, 3000).isEmpty());
    EXPECT_EQ(stranger.state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(WaitForEvent(FtpEventError, 425, QStringLiteral("data connection from 127.0.0.2 refused")));

    // The same port number again, with no new EPSV: turning the stranger away must not use up the
    // listener the real client was promised.
    QTcpSocket data;
    ASSERT_TRUE(client.OpenData(data, port));
    EXPECT_EQ(client.Command(QStringLiteral("RETR firmware.bin")).code, 150);
    EXPECT_EQ(Sha256(ReadToEnd(data)), Sha256(firmware));
    EXPECT_EQ(client.Read().code, 226);
}

// ---------------------------------------------------------------------------
// Several clients

TEST_F(FtpServerTest, ServesSeveralClientsAtOnce)
{
    StartServer();
    constexpr qsizetype kSize = 4 * 1024 * 1024;
    const QByteArray firmware = RandomBytes(kSize, 4);
    const QByteArray first = RandomBytes(kSize, 5);
    const QByteArray second = RandomBytes(kSize, 6);
    Write(m_home + QStringLiteral("/firmware.bin"), firmware);
    Write(Local(QStringLiteral("first.bin")), first);
    Write(Local(QStringLiteral("second.bin")), second);
    // The uploads take about two seconds each, so they overlap; an upload
    // ends for the server only when the client has sent everything (a
    // download ends as soon as the socket buffers hold the rest).
    const QStringList slow{QStringLiteral("--limit-rate"), QStringLiteral("2M"), QStringLiteral("-u"),
                           Login()};
    // All three are started before any is waited for; calling Curl here would run them one after
    // the other.
    QProcess *up1 = StartCurl(slow + QStringList{QStringLiteral("-T"), Local(QStringLiteral("first.bin")),
                                                 Url(QStringLiteral("first.bin"))});
    QProcess *up2 = StartCurl(slow + QStringList{QStringLiteral("-T"), Local(QStringLiteral("second.bin")),
                                                 Url(QStringLiteral("second.bin"))});
    QProcess *down = StartCurl(slow + QStringList{QStringLiteral("-o"), Local(QStringLiteral("got.bin")),
                                                  Url(QStringLiteral("firmware.bin"))});
    // Waiting for the first does not hold up the others, which go on as separate processes. Finish
    // deletes each one, so the pointers are dead after the loop.
    for (QProcess *curl : {up1, up2, down}) {
        const CurlResult result = Finish(curl);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    EXPECT_EQ(Sha256(ReadFile(m_home + QStringLiteral("/first.bin"))), Sha256(first));
    EXPECT_EQ(Sha256(ReadFile(m_home + QStringLiteral("/second.bin"))), Sha256(second));
    EXPECT_EQ(Sha256(ReadFile(Local(QStringLiteral("got.bin")))), Sha256(firmware));

    // Both uploads began before either ended.
    QList<int> uploads;
    for (const Event &event : Events()) {
        if (event.type == FtpEventTransfer && event.text.contains(QStringLiteral("upload of")))
            uploads.append(event.code);
    }
    // Codes are in the order of reporting. A server that handled one client at a time would give
    // 150, 226, 150, 226.
    EXPECT_EQ(uploads, (QList<int>{150, 150, 226, 226}));
}

// ---------------------------------------------------------------------------
// Home folders

TEST_F(FtpServerTest, UpdateHomeDirSwitchesWhatTheUserSees)
{
    StartServer();
    const QString a = Folder(QStringLiteral("fw-a"));
    const QString b = Folder(QStringLiteral("fw-b"));
    Write(a + QStringLiteral("/a.bin"), "AAAA");
    Write(b + QStringLiteral("/b.bin"), "BB");
    Write(m_home + QStringLiteral("/server.txt"), "server");
    ASSERT_EQ(m_server.AddUser(QStringLiteral("tech"), QStringLiteral("tech-pw")), 1);

    // Each call is a new curl and a new login, so it shows the home folder valid at that moment.
    // The next test covers a session that stays open.
    auto names = [](const QString &login) {
        const CurlResult list = Curl({QStringLiteral("-u"), login, QStringLiteral("-l"), Url(QString())});
        EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
        return QString::fromUtf8(list.out).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    };
    EXPECT_EQ(names(Login()), QStringList{QStringLiteral("server.txt")});

    EXPECT_EQ(m_server.UpdateHomeDir(a, kUser), 1);
    EXPECT_EQ(names(Login()), QStringList{QStringLiteral("a.bin")});
    EXPECT_EQ(Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("a.bin"))}).out, QByteArray("AAAA"));

    EXPECT_EQ(m_server.UpdateHomeDir(b, kUser), 1);
    EXPECT_EQ(names(Login()), QStringList{QStringLiteral("b.bin")});
    EXPECT_NE(Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("a.bin"))}).exitCode, 0);
    // Another user keeps the server's home folder.
    EXPECT_EQ(names(Login(QStringLiteral("tech"), QStringLiteral("tech-pw"))),
              QStringList{QStringLiteral("server.txt")});

    // Refused changes leave the home folder as it was.
    EXPECT_EQ(m_server.UpdateHomeDir(a, QStringLiteral("nobody")), 0);
    EXPECT_EQ(m_server.UpdateHomeDir(Local(QStringLiteral("missing")), kUser), 0);
    EXPECT_EQ(m_server.UpdateHomeDir(a + QStringLiteral("/a.bin"), kUser), 0);
    EXPECT_EQ(names(Login()), QStringList{QStringLiteral("b.bin")});
    EXPECT_TRUE(FindEvent(FtpEventServer, 0, QStringLiteral("home folder of device is now ") + b));
}

TEST_F(FtpServerTest, AnOpenSessionFollowsTheNewHomeFolder)
{
    StartServer();
    const QString a = Folder(QStringLiteral("fw-a"));
    const QString b = Folder(QStringLiteral("fw-b"));
    Write(a + QStringLiteral("/fw.bin"), "AAAA");
    Write(b + QStringLiteral("/fw.bin"), "BB");
    RawFtpClient client;
    LogIn(client);
    ASSERT_EQ(m_server.UpdateHomeDir(a, kUser), 1);
    // Both folders have a file of the same name, 4 bytes in one and 2 in the other, so the size
    // tells which is served. There is no new login in between, so the session cannot keep the
    // folder it had when it logged in.
    EXPECT_EQ(client.Command(QStringLiteral("SIZE fw.bin")).Last(), QStringLiteral("213 4"));
    ASSERT_EQ(m_server.UpdateHomeDir(b, kUser), 1);
    EXPECT_EQ(client.Command(QStringLiteral("SIZE fw.bin")).Last(), QStringLiteral("213 2"));
}

// ---------------------------------------------------------------------------
// Starting and stopping

TEST_F(FtpServerTest, PortInUseIsReported)
{
    QTcpServer holder;
    // Takes the very address and port the server is about to ask for, so that its bind fails.
    ASSERT_TRUE(holder.listen(kLoopback, kPort));
    EXPECT_EQ(m_server.Start("127.0.0.1"), 0);
    EXPECT_TRUE(m_server.LastError().contains(QStringLiteral("port 2121 is already in use")))
        << m_server.LastError().toStdString();
    // The address is empty as long as the server does not listen, also after a start that failed.
    EXPECT_EQ(m_server.GetIpAddress(), QString());
    EXPECT_TRUE(FindEvent(FtpEventError, 0, m_server.LastError()));

    // Once the port is free the same server object must start, and a start that succeeds clears
    // the earlier error text.
    holder.close();
    StartServer();
    EXPECT_TRUE(m_server.LastError().isEmpty());
}

// Takes CAP_NET_BIND_SERVICE out of the effective set for the scope.
class WithoutBindCapability
{
public:
    WithoutBindCapability()
    {
        // The 0 in the header stands for the calling thread. If this fails nothing is changed, and
        // Dropped stays false for the test to notice.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the interface holds each set in two 32-bit words, so the kernel reads two
        // structures; passing one would make it read past the end.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set loses the bit. It stays in the permitted set, which is what
        // allows the destructor to put it back. The capability has number 10 and so lies in the
        // first word.
        reduced[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
        // Capabilities belong to a thread: this changes the calling one, and threads it starts
        // afterwards inherit the reduced set. Threads that already run keep theirs.
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutBindCapability()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool Dropped() const { return m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

TEST_F(FtpServerTest, LowPortWithoutCapabilityGivesAdvice)
{
    // In our own network namespace the first free port is ours to set.
    const QString firstFree = QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    // Ports from this number upwards can be bound by anyone, so at 21 or below the start could not
    // fail. A file that cannot be read counts as 0 and takes the same path.
    if (ReadFile(firstFree).trimmed().toInt() <= 21) {
        QFile file(firstFree);
        // Without the right to change the setting this fails quietly; the file is closed at the
        // end of the block, and reading the value again decides whether the test can run.
        if (file.open(QIODevice::WriteOnly))
            file.write("1024\n");
    }
    if (ReadFile(firstFree).trimmed().toInt() <= 21)
        GTEST_SKIP() << "every port is free to bind here";

    m_server.SetPort(21);
    {
        // The inner block gives the capability back at its closing brace, so the second start
        // below runs with it again.
        WithoutBindCapability capability;
        ASSERT_TRUE(capability.Dropped());
        EXPECT_EQ(m_server.Start(nullptr), 0);
    }
    EXPECT_EQ(m_server.LastError(),
              QStringLiteral("binding port 21 needs root or the CAP_NET_BIND_SERVICE capability: "
                             "sudo setcap cap_net_bind_service=+ep build/dist/airwarden, or choose "
                             "a port of 1024 or above in the options"));
    EXPECT_EQ(m_server.GetIpAddress(), QString());

    // With the capability back the default port serves.
    ASSERT_NE(m_server.Start(nullptr), 0) << m_server.LastError().toStdString();
    Write(m_home + QStringLiteral("/fw.bin"), "fw");
    // No port in the URL, unlike Url(): curl then uses 21, the standard one for FTP.
    const CurlResult result = Curl({QStringLiteral("-u"), Login(), QStringLiteral("ftp://127.0.0.1/fw.bin")});
    EXPECT_EQ(result.out, QByteArray("fw")) << result.err.toStdString();
}

TEST_F(FtpServerTest, StopEndsSessionsAndStartServesAgain)
{
    StartServer(nullptr);
    EXPECT_EQ(m_server.GetIpAddress(), QStringLiteral("0.0.0.0"));
    RawFtpClient client;
    LogIn(client);
    // Complete when it returns: the address is empty and the "stopped" report is there at once, so
    // FindEvent needs no waiting below.
    m_server.Stop();
    EXPECT_EQ(m_server.GetIpAddress(), QString());
    EXPECT_TRUE(client.Control().state() == QAbstractSocket::UnconnectedState
                || client.Control().waitForDisconnected(3000));
    EXPECT_TRUE(FindEvent(FtpEventServer, 0, QStringLiteral("stopped")));

    RawFtpClient refused;
    EXPECT_FALSE(refused.Connect(kLoopback, kPort));

    // The same object again. Login and home folder are kept across Stop, which LogIn and the PWD
    // after it rely on.
    StartServer("127.0.0.1");
    EXPECT_EQ(m_server.GetIpAddress(), QStringLiteral("127.0.0.1"));
    RawFtpClient again;
    LogIn(again);
    EXPECT_EQ(again.Command(QStringLiteral("PWD")).Last(), QStringLiteral("257 \"/\" is the current folder."));
}

TEST_F(FtpServerTest, DestroyingTheServerStopsIt)
{
    {
        CFTPServer scoped;
        scoped.SetHomeDir(m_home);
        // A port of its own, and no login or callback, since an accepted connection is all this
        // needs.
        scoped.SetPort(kPort + 1);
        ASSERT_NE(scoped.Start("127.0.0.1"), 0) << scoped.LastError().toStdString();
        RawFtpClient client;
        ASSERT_TRUE(client.Connect(kLoopback, kPort + 1));
    }
    RawFtpClient client;
    // No Stop was called on the scoped server, so its destructor must have closed the listening
    // socket for this connection to fail.
    EXPECT_FALSE(client.Connect(kLoopback, kPort + 1));
}

TEST_F(FtpServerTest, AddressesAndUsersForTheCallers)
{
    EXPECT_EQ(m_server.Start("not-an-address"), 0);
    EXPECT_TRUE(m_server.LastError().contains(QStringLiteral("not-an-address")));
    EXPECT_EQ(m_server.AddUser(QString(), QStringLiteral("x")), 0);
    StartServer("0.0.0.0");
    EXPECT_EQ(m_server.GetIpAddress(), QStringLiteral("0.0.0.0"));

    QString user, password;
    // Fills both arguments with the login added last; up to here that is the one from SetUp, as
    // the AddUser with an empty name was refused and left no trace.
    m_server.GetCurrentUser(user, password);
    EXPECT_EQ(user, kUser);
    EXPECT_EQ(password, kPassword);

    // Adding a user again gives it a new password; it becomes the current login.
    ASSERT_EQ(m_server.AddUser(QStringLiteral("tech"), QStringLiteral("one")), 1);
    ASSERT_EQ(m_server.AddUser(QStringLiteral("tech"), QStringLiteral("two")), 1);
    m_server.GetCurrentUser(user, password);
    EXPECT_EQ(user, QStringLiteral("tech"));
    EXPECT_EQ(password, QStringLiteral("two"));
    // The server is still running on all addresses at this point, so this also checks that Start
    // succeeds on a running server.
    StartServer();
    RawFtpClient client;
    ASSERT_TRUE(client.Connect(kLoopback, kPort));
    // A refused login leaves the connection open, so the second attempt uses the same one.
    EXPECT_FALSE(client.Login(QStringLiteral("tech"), QStringLiteral("one")));
    EXPECT_TRUE(client.Login(QStringLiteral("tech"), QStringLiteral("two")));
}

// ---------------------------------------------------------------------------
// The callback

TEST_F(FtpServerTest, CallbackReportsLoginsTransfersErrorsAndStatistics)
{
    // The period is in milliseconds and is short here so that a statistics report comes soon after
    // the transfers.
    m_server.SetStatisticsInterval(100);
    StartServer();
    EXPECT_TRUE(FindEvent(FtpEventServer, 0, QStringLiteral("127.0.0.1 port 2121")));
    const QByteArray firmware = RandomBytes(300000, 6);
    Write(m_home + QStringLiteral("/firmware.bin"), firmware);
    const QString size = QString::number(firmware.size());

    ASSERT_EQ(Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("firmware.bin"))}).exitCode, 0);
    // With nocwd the path arrives in one RETR, so the report names "../x" as a whole and not just
    // its last part.
    EXPECT_NE(Curl({QStringLiteral("-u"), Login(), QStringLiteral("--ftp-method"),
                    QStringLiteral("nocwd"), Url(QStringLiteral("..%2Fx"))}).exitCode, 0);
    EXPECT_NE(Curl({QStringLiteral("-u"), Login(), Url(QStringLiteral("missing.bin"))}).exitCode, 0);

    EXPECT_TRUE(FindEvent(FtpEventSession, 230, QStringLiteral("FTP device from 127.0.0.1 logged in")));
    // The logout has to be waited for: curl may have exited before the server has dealt with the
    // end of its session.
    EXPECT_TRUE(WaitForEvent(FtpEventSession, 221, QStringLiteral("device from 127.0.0.1 logged out")));
    EXPECT_TRUE(FindEvent(FtpEventTransfer, 150,
                          QStringLiteral("download of /firmware.bin begun (%1 bytes)").arg(size)));
    EXPECT_TRUE(FindEvent(FtpEventTransfer, 226,
                          QStringLiteral("download of /firmware.bin ended: %1 bytes").arg(size)));
    EXPECT_TRUE(FindEvent(FtpEventError, 550, QStringLiteral("../x refused: outside the home folder")));
    EXPECT_TRUE(FindEvent(FtpEventError, 550, QStringLiteral("missing.bin refused: no such file")));
    // "<" marks what the server received and ">" what it sent. The password is masked even in this
    // raw trace.
    EXPECT_TRUE(FindEvent(FtpEventTraffic, 0, QStringLiteral("< PASS ****")));
    EXPECT_TRUE(FindEvent(FtpEventTraffic, 226, QStringLiteral("> 226 ")));

    // The statistics count what happened: three logins, one download.
    EXPECT_TRUE(WaitForEvent(FtpEventStatistics, 0,
                             QStringLiteral("logins 3, failed logins 0, downloads 1 (%1 bytes), "
                                            "uploads 0")
                                 .arg(size)));
    m_server.SetStatisticsInterval(0);
    // The change runs on the server's thread: a login answered afterwards
    // (two commands, two turns of that thread's loop) comes after it.
    RawFtpClient client;
    ASSERT_TRUE(client.Connect(kLoopback, kPort));
    ASSERT_TRUE(client.Login(kUser, kPassword));
    // Only after the login above, or a report made before the change took effect could land in the
    // emptied list and fail the check.
    ClearEvents();
    // Three periods of the old interval, which did report above.
    awtest::PumpForAbsenceCheck(300);
    EXPECT_FALSE(FindEvent(FtpEventStatistics, 0, QString()));
}

// ---------------------------------------------------------------------------
// The protocol, command by command

TEST_F(FtpServerTest, FileAndFolderCommands)
{
    StartServer();
    Write(m_home + QStringLiteral("/firmware.bin"), "0123456789");
    // Given in UTC, as MDTM reports it, so the expected "20210304050607" does not depend on the
    // machine's time zone.
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
    {
        QFile file(m_home + QStringLiteral("/firmware.bin"));
        // setFileTime works only on an open file. ReadWrite keeps the ten bytes that WriteOnly
        // would cut to none.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    RawFtpClient client;
    LogIn(client);
    // One session runs the steps in order and each depends on those before it: the second MKD
    // fails because the first worked, the second CDUP because the first has reached the root, and
    // RMD works only after the file is deleted. A new step must leave folder and files as the next
    // ones expect.
    const struct
    {
        const char *command;
        const char *reply; // the complete last line, or only its code
    } script[] = {
        {"FEAT", "211 End"},
        {"OPTS UTF8 ON", "200"},
        {"TYPE I", "200"},
        {"TYPE X", "504"},
        {"MODE S", "200"},
        {"MODE B", "504"},
        {"STRU F", "200"},
        {"STRU R", "504"},
        {"SIZE firmware.bin", "213 10"},
        {"MDTM firmware.bin", "213 20210304050607"},
        {"MKD new dir", "257 \"/new dir\" created."},
        {"MKD new dir", "550"},
        {"MKD say \"hi\"", "257 \"/say \"\"hi\"\"\" created."},
        {"CWD new dir", "250"},
        {"PWD", "257 \"/new dir\" is the current folder."},
        {"SIZE ../firmware.bin", "213 10"},
        {"CDUP", "250"},
        {"CDUP", "550"},
        {"PWD", "257 \"/\" is the current folder."},
        {"SIZE new dir", "550"},
        {"RNTO x", "503"},
        {"RNFR firmware.bin", "350"},
        {"RNTO new dir/renamed.bin", "250"},
        {"SIZE firmware.bin", "550"},
        {"RNFR new dir/renamed.bin", "350"},
        {"NOOP", "200"},
        {"RNTO firmware.bin", "503"}, // a rename takes two commands in a row
        {"RMD new dir", "550"},       // not empty
        {"DELE new dir", "550"},      // a folder
        {"DELE new dir/renamed.bin", "250"},
        {"RMD new dir", "250"},
        {"XYZZY", "502"},
        {"RETR", "501"},
        {"SYST", "215 UNIX Type: L8"},
    };
    for (const auto &step : script) {
        const FtpReply reply = client.Command(QString::fromUtf8(step.command));
        const QString expected = QString::fromUtf8(step.reply);
        // Three characters are a bare code such as "550", for replies whose wording is left free.
        // Anything longer, like "213 10", must match the last line exactly.
        if (expected.size() == 3)
            EXPECT_EQ(reply.code, expected.toInt()) << step.command << ": " << reply.Last().toStdString();
        else
            EXPECT_EQ(reply.Last(), expected) << step.command;
    }
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/new dir")));
    // On disk the name has single quotes marks as sent; they are doubled only within the quoted
    // path of the 257 reply.
    EXPECT_TRUE(QFileInfo(m_home + QStringLiteral("/say \"hi\"")).isDir());

    const FtpReply features = client.Command(QStringLiteral("FEAT"));
    // A reply of several lines opens with the code and a hyphen and ends with the code and a
    // blank. The features between them are each indented by one blank, which is why the names
    // below begin with one.
    EXPECT_EQ(features.lines.first(), QStringLiteral("211-Features:"));
    for (const char *feature : {" EPRT", " EPSV", " MDTM", " PASV", " SIZE", " UTF8"})
        EXPECT_TRUE(features.lines.contains(QString::fromLatin1(feature))) << feature;
    EXPECT_EQ(client.Command(QStringLiteral("QUIT")).code, 221);
    EXPECT_TRUE(client.Control().waitForDisconnected(3000));
}

// The program's server serves a folder of its data folder: what devices put
// there (their settings, passwords too) and the folders they make are the
// owner's only from their creation; an upload that is aborted leaves no
// file behind.
TEST_F(FtpServerTest, WhatClientsPutInTheDataFolderIsTheOwnersOnly)
{
    awtest::UsualUmask umask;
    awtest::TempHome data;
    const QString home = data.FilePath(QStringLiteral("ftp"));
    ASSERT_TRUE(QDir().mkdir(home));
    // Replaces the fixture's home folder for this test and comes before the start, so the session
    // below works in the data folder from its first command.
    m_server.SetHomeDir(home);
    StartServer();
    RawFtpClient client;
    LogIn(client);
    EXPECT_EQ(client.Command(QStringLiteral("MKD backups")).code, 257);
    // The mode is compared exactly: 0700 for the folder and 0600 for the file below, so a single
    // right for group or others fails the test.
    EXPECT_EQ(awtest::ModeBits(home + QStringLiteral("/backups")), 0700);

    EXPECT_EQ(Store(client, QStringLiteral("backups/device.dcf"), "adminPassword=secret\n"), 226);
    EXPECT_EQ(awtest::ModeBits(home + QStringLiteral("/backups/device.dcf")), 0600);
    EXPECT_EQ(AbortedStore(client, QStringLiteral("backups/cut.dcf"), QByteArray(100000, 'x')), qMakePair(426, 226));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/backups/cut.dcf")));
}

TEST_F(FtpServerTest, TextModeConvertsLineEnds)
{
    StartServer();
    // Holds a bare \n, a line that already ends in \r\n and an empty line at the end, the three
    // forms the conversion has to tell apart.
    const QByteArray lines = "one\ntwo\r\nthree\n\n";
    Write(m_home + QStringLiteral("/notes.txt"), lines);
    RawFtpClient client;
    LogIn(client);
    ASSERT_EQ(client.Command(QStringLiteral("TYPE A")).code, 200);

    QTcpSocket data;
    ASSERT_TRUE(client.OpenData(data, client.ExtendedPassive()));
    EXPECT_EQ(client.Command(QStringLiteral("RETR notes.txt")).code, 150);
    // "one\n" gains a \r, "two\r\n" must not get a second one, and the last two \n become two full
    // line ends.
    EXPECT_EQ(ReadToEnd(data), QByteArray("one\r\ntwo\r\nthree\r\n\r\n"));
    EXPECT_EQ(client.Read().code, 226);

    // Only \r\n becomes \n. The \r between b and c stays, and so does the one at the very end,
    // where no further byte comes to settle whether it begins a line end; a converter that holds
    // it back must write it out when the upload closes.
    EXPECT_EQ(Store(client, QStringLiteral("sent.txt"), "a\r\nb\rc\r\n\r"), 226);
    EXPECT_EQ(ReadFile(m_home + QStringLiteral("/sent.txt")), QByteArray("a\nb\rc\n\r"));

    ASSERT_EQ(client.Command(QStringLiteral("TYPE I")).code, 200);
    QTcpSocket binary;
    // A new socket and a new EPSV: the end of the first transfer has closed its connection. The
    // same file now has to arrive unconverted.
    ASSERT_TRUE(client.OpenData(binary, client.ExtendedPassive()));
    EXPECT_EQ(client.Command(QStringLiteral("RETR notes.txt")).code, 150);
    EXPECT_EQ(ReadToEnd(binary), lines);
    EXPECT_EQ(client.Read().code, 226);
}

TEST_F(FtpServerTest, AbortStopsATransferAndKeepsTheOldFile)
{
    StartServer();
    {
        // Far more than the socket buffers hold, so the download stalls.
        QFile big(m_home + QStringLiteral("/big.bin"));
        // resize only sets the length, so on most Linux file systems the 256 MiB take up next to
        // no disk space or time.
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(256LL * 1024 * 1024));
    }
    Write(m_home + QStringLiteral("/keep.bin"), "old contents");
    RawFtpClient client;
    LogIn(client);

    QTcpSocket download;
    ASSERT_TRUE(client.OpenData(download, client.ExtendedPassive()));
    EXPECT_EQ(client.Command(QStringLiteral("RETR big.bin")).code, 150);
    // Waits for the first bytes, so the ABOR meets a transfer that is really under way.
    EXPECT_TRUE(download.waitForReadyRead(3000));
    EXPECT_EQ(client.Command(QStringLiteral("ABOR")).code, 426);
    EXPECT_EQ(client.Read().code, 226);
    EXPECT_TRUE(WaitForEvent(FtpEventError, 426, QStringLiteral("download of /big.bin aborted")));

    EXPECT_EQ(AbortedStore(client, QStringLiteral("keep.bin"), QByteArray(100000, 'x')), qMakePair(426, 226));
    // The 12 old bytes must still be there although up to 100000 new ones were sent, so an upload
    // may not write over the existing file before it is complete.
    EXPECT_EQ(ReadFile(m_home + QStringLiteral("/keep.bin")), QByteArray("old contents"));

    EXPECT_EQ(client.Command(QStringLiteral("ABOR")).code, 226); // nothing to abort
    // Also shows that replies and commands are still in step: an extra reply from one of the
    // aborts would be read here in place of the 200.
    EXPECT_EQ(client.Command(QStringLiteral("NOOP")).code, 200);
}

TEST_F(FtpServerTest, ADownloadTheClientDropsIsNoSuccess)
{
    StartServer();
    {
        QFile big(m_home + QStringLiteral("/big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Large enough that the server cannot hand the whole file to its socket buffers and report
        // success before it notices the closed connection.
        ASSERT_TRUE(big.resize(64LL * 1024 * 1024));
    }
    RawFtpClient client;
    LogIn(client);
    QTcpSocket data;
    ASSERT_TRUE(client.OpenData(data, client.ExtendedPassive()));
    // Drops the connection at once, before the RETR. The command is still accepted with 150,
    // because a data connection had been made, and the failure shows up only when sending.
    data.abort();
    EXPECT_EQ(client.Command(QStringLiteral("RETR big.bin")).code, 150);
    EXPECT_EQ(client.Read().code, 426);
    EXPECT_TRUE(WaitForEvent(FtpEventError, 426, QStringLiteral("download of /big.bin failed")));
    // With an empty text this covers every completed transfer, whatever its wording.
    EXPECT_FALSE(FindEvent(FtpEventTransfer, 226, QString()));
}

TEST_F(FtpServerTest, CommandsDuringATransferWaitForItsEnd)
{
    StartServer();
    const QByteArray firmware = RandomBytes(2 * 1024 * 1024, 7);
    Write(m_home + QStringLiteral("/firmware.bin"), firmware);
    RawFtpClient client;
    LogIn(client);
    QTcpSocket data;
    ASSERT_TRUE(client.OpenData(data, client.ExtendedPassive()));
    // Sent in one go: the SIZE must be answered after the transfer's 226.
    client.Control().write("RETR firmware.bin\r\nSIZE firmware.bin\r\n");
    EXPECT_EQ(client.Read().code, 150);
    // Reads until the server closes the data connection, and only then goes on to the replies.
    // Left unread, the 2 MiB could fill the buffers and the 226 would not come.
    EXPECT_EQ(Sha256(ReadToEnd(data)), Sha256(firmware));
    EXPECT_EQ(client.Read().code, 226);
    // The third reply in the order 150, 226, 213; a SIZE answered during the transfer would have
    // been read above where the 226 is expected.
    EXPECT_EQ(client.Read().Last(), QStringLiteral("213 %1").arg(firmware.size()));
}

} // namespace
