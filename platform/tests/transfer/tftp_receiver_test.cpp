// The TFTP receiver against tftp-hpa's client and curl. Every case runs in a
// network namespace of its own, so port 69 and the 127.0.0.2 "other host"
// are private.

#include "platform/tftp_receiver.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("LogFile.RD");
const QHostAddress kDevice(QStringLiteral("127.0.0.2"));
const QHostAddress kWorkstation(QStringLiteral("127.0.0.1"));

// A fixed seed gives the same bytes on every run, so a failure can be repeated. The array may
// start uninitialized because the loop sets each byte.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// A file that cannot be opened also yields an empty array. For the empty transfer the content
// check alone would therefore pass without a file; the Landed() check beside it shows that one
// exists.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a client while the receiver's events are served; its exit code, or
// -1 when it did not end in time.
int RunClient(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    // Merging the channels puts the client's error messages into `output` along with its normal
    // text.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return -1;
    // Waiting with waitForFinished would block this thread's event loop; the receiver could not
    // answer, and the client would run into its own timeout.
    const bool ended = awtest::PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    if (!ended) {
        // The wait after the kill lets the process end before the QProcess object goes out of
        // scope.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // An exit code means something only after a normal exit, so a crash is reported as -1 too.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// curl sending `file` as `name`, from `from`.
// A put that nothing answers gives up after `seconds`.
int CurlPut(const QString &file, const QString &name, const QHostAddress &from, QString *output = nullptr,
            int seconds = 20)
{
    // --path-as-is keeps curl from resolving "../" itself, so the receiver sees the name exactly
    // as given. --interface sets the address the put comes from, which is how one machine plays
    // both the device and a stranger.
    return RunClient(QStringLiteral("curl"),
                     {QStringLiteral("-sS"), QStringLiteral("--path-as-is"), QStringLiteral("--max-time"),
                      QString::number(seconds),
                      QStringLiteral("--interface"), from.toString(), QStringLiteral("-T"), file,
                      QStringLiteral("tftp://127.0.0.1/") + name},
                     output);
}

// tftp-hpa sending `file` as `name` in `mode` (it sends from 127.0.0.1).
int TftpPut(const QString &file, const QString &name, const QString &mode, QString *output = nullptr)
{
    return RunClient(QStringLiteral("tftp"),
                     {QStringLiteral("-m"), mode, QStringLiteral("127.0.0.1"), QStringLiteral("-c"),
                      QStringLiteral("put"), file, name},
                     output);
}

class TftpReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        awtest::EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Landing()));
        // Small values let the silent-sender test see its failure well within the ten seconds it
        // waits.
        m_receiver.SetTimeout(300, 3);
    }

    QString Landing() const { return m_dir.filePath(QStringLiteral("landing")); }
    // Puts the file beside the landing folder, not in it, so Landed() lists only what a transfer
    // left. The QFile closes when the function returns, which flushes the content before a client
    // reads it.
    QString Source(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // A request that should succeed when `sender` writes kName. Tests change single fields of the
    // copy to set up a failure; fields not set here keep the receiver's defaults.
    CTftpReceiver::Request Expect(const QHostAddress &sender, qint64 maxBytes = 4 * 1024 * 1024)
    {
        CTftpReceiver::Request request;
        request.listenAddress = kWorkstation;
        request.sender = sender;
        request.fileName = kName;
        request.folder = Landing();
        request.maxBytes = maxBytes;
        return request;
    }
    QStringList Landed() const
    {
        // Hidden files are listed too, so a partial file left under a dot name would also be
        // noticed.
        return QDir(Landing()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declared before the receiver and so destroyed after it: the folder outlasts any transfer
    // still writing there.
    QTemporaryDir m_dir;
    CTftpReceiver m_receiver;
};

// Sizes around the 512-byte block: an empty file, a short one, exactly one
// block (an empty last block follows), several blocks and one past them.
TEST_F(TftpReceiverTest, TakesTheDevicesFileWhole)
{
    // 70000 bytes make 136 full blocks and a last one of 368. For 512 and 1024 the last block
    // carries no data, and the receiver must still wait for it to know that the file is complete.
    const qsizetype sizes[] = {0, 100, 512, 1024, 70000};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray content = RandomBytes(size, quint32(size) + 1);
        const QString source = Source(QStringLiteral("log-%1").arg(size), content);
        // A new spy each round starts counting at zero, and it is connected before Start so that
        // no signal is missed.
        QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
        // The file of the previous round is still in the landing folder, so from the second round
        // on the transfer also has to replace it.
        ASSERT_TRUE(m_receiver.Start(Expect(kDevice))) << m_receiver.LastError().toStdString();
        QString output;
        EXPECT_EQ(CurlPut(source, kName, kDevice, &output), 0) << output.toStdString();
        // The client can exit before the receiver's signal has been delivered, so the test keeps
        // serving events until it arrives.
        ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000));
        // The signal's second argument is the number of bytes received.
        EXPECT_EQ(received.at(0).at(1).toLongLong(), size);
        EXPECT_EQ(ReadFile(QDir(Landing()).filePath(kName)), content);
        EXPECT_EQ(Landed(), QStringList{kName});
        // One transfer per start: the port is closed again.
        EXPECT_FALSE(m_receiver.IsListening());
    }
}

// A device's log received into the data folder is the owner's only from
// its creation, as everything there.
TEST_F(TftpReceiverTest, AFileReceivedIntoTheDataFolderIsTheOwnersOnly)
{
    // The mode of a new file depends on the umask, so this has to be in place before the receiver
    // creates one.
    awtest::UsualUmask umask;
    awtest::TempHome data;
    const QString landing = data.FilePath(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkdir(landing));
    CTftpReceiver::Request request = Expect(kDevice);
    request.folder = landing;
    QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
    ASSERT_TRUE(m_receiver.Start(request)) << m_receiver.LastError().toStdString();
    QString output;
    EXPECT_EQ(CurlPut(Source(QStringLiteral("log"), RandomBytes(3000, 7)), kName, kDevice, &output), 0)
        << output.toStdString();
    ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(awtest::ModeBits(QDir(landing).filePath(kName)), 0600);
}

TEST_F(TftpReceiverTest, NetasciiLineEndsBecomeTheWorkstations)
{
    // tftp-hpa sends from 127.0.0.1 and turns LF into CR LF and CR into CR NUL.
    const QByteArray content("Jan  1 00:00:01\t[SYS]boot\nsecond\rline\n\nlast\r");
    const QString source = Source(QStringLiteral("ascii.txt"), content);
    QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
    ASSERT_TRUE(m_receiver.Start(Expect(kWorkstation)));
    QString output;
    EXPECT_EQ(TftpPut(source, kName, QStringLiteral("netascii"), &output), 0) << output.toStdString();
    ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000)) << output.toStdString();
    // The content has a bare CR inside a line, an empty line and a CR as its very last character.
    // Comparing with the original shows that both netascii pairs were turned back, including the
    // CR NUL that ends the data.
    EXPECT_EQ(ReadFile(QDir(Landing()).filePath(kName)), content);
}

TEST_F(TftpReceiverTest, OctetFromTftpHpaIsTakenByteForByte)
{
    // Netascii decoding would shorten this tail from four bytes to two, so the comparison fails if
    // octet data is ever converted. The explicit length keeps the final NUL, which a plain literal
    // would lose.
    const QByteArray content = RandomBytes(5000, 7) + QByteArray("\r\n\r\0", 4);
    const QString source = Source(QStringLiteral("octet.bin"), content);
    QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
    ASSERT_TRUE(m_receiver.Start(Expect(kWorkstation)));
    QString output;
    EXPECT_EQ(TftpPut(source, kName, QStringLiteral("octet"), &output), 0) << output.toStdString();
    ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(ReadFile(QDir(Landing()).filePath(kName)), content);
}

// The default listen address takes a device's write over IPv4 and over
// IPv6 alike (tftp-hpa sends from the loopback of the address it is given;
// its -4 and -6 options would not resolve a literal address).
TEST_F(TftpReceiverTest, TheDefaultAddressTakesIpv4AndIpv6)
{
    for (const char *loopback : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(loopback);
        const QHostAddress sender{QString::fromLatin1(loopback)};
        // Binding a throwaway socket tells whether the machine has an IPv6 loopback. The skip ends
        // the whole test, but the IPv4 round has already run by then.
        if (sender.protocol() == QAbstractSocket::IPv6Protocol && !QUdpSocket().bind(sender, 0))
            GTEST_SKIP() << "no IPv6 loopback here";
        // Both rounds send the same bytes, so a file left from the first would let the second
        // round's content check pass without a transfer.
        QFile::remove(QDir(Landing()).filePath(kName));
        const QByteArray content = RandomBytes(1500, 11);
        const QString source = Source(QStringLiteral("family.bin"), content);
        CTftpReceiver::Request request = Expect(sender);
        // Expect() fixes an IPv4 address; a fresh Request supplies the default that this test is
        // about.
        request.listenAddress = CTftpReceiver::Request().listenAddress;
        QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
        QSignalSpy failed(&m_receiver, &CTftpReceiver::Failed);
        ASSERT_TRUE(m_receiver.Start(request)) << m_receiver.LastError().toStdString();
        QString output;
        EXPECT_EQ(RunClient(QStringLiteral("tftp"),
                            {QStringLiteral("-m"), QStringLiteral("octet"), sender.toString(), QStringLiteral("-c"),
                             QStringLiteral("put"), source, kName},
                            &output),
                  0)
            << output.toStdString();
        // Waiting for either signal ends the wait as soon as the transfer fails, and the next
        // check can then print the receiver's reason.
        ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() + failed.size() > 0; }, 5000))
            << output.toStdString();
        EXPECT_EQ(failed.size(), 0) << (failed.isEmpty() ? std::string() : failed.at(0).at(0).toString().toStdString());
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(ReadFile(QDir(Landing()).filePath(kName)), content);
    }
}

// Writes that must be turned away: each leaves the landing folder empty
// and the receiver still waiting for the device's own write.
TEST_F(TftpReceiverTest, RefusesEveryOtherWrite)
{
    struct Case
    {
        const char *what;
        QHostAddress from;
        QString name;
    };
    // Each case breaks one condition: the first has the right name from the wrong address, the
    // others come from the right address with a wrong name.
    const Case cases[] = {
        {"another sender", kWorkstation, kName},
        {"another name", kDevice, QStringLiteral("other.txt")},
        {"a path upwards", kDevice, QStringLiteral("../x")},
        {"the name in a folder", kDevice, QStringLiteral("sub/") + kName},
    };
    const QString source = Source(QStringLiteral("data"), RandomBytes(2000, 3));
    QSignalSpy refused(&m_receiver, &CTftpReceiver::Refused);
    QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
    ASSERT_TRUE(m_receiver.Start(Expect(kDevice)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = refused.size();
        EXPECT_NE(CurlPut(source, c.name, c.from), 0);
        // Greater than, not exactly one more, because a client that repeats its request may be
        // refused more than once.
        EXPECT_GT(refused.size(), before);
        EXPECT_TRUE(Landed().isEmpty());
        // From the landing folder "../x" leads to this path, which Landed() would not show.
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("x"))));
        // A refusal must not use up the request, otherwise anyone could keep the device's file
        // from arriving.
        EXPECT_TRUE(m_receiver.IsListening());
    }
    EXPECT_TRUE(received.isEmpty());
    // The device's own write is still taken afterwards.
    EXPECT_EQ(CurlPut(source, kName, kDevice), 0);
    EXPECT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000));
}

TEST_F(TftpReceiverTest, AnOversizedFileFailsAndLeavesNothing)
{
    const QString source = Source(QStringLiteral("big"), RandomBytes(10000, 5));
    QSignalSpy failed(&m_receiver, &CTftpReceiver::Failed);
    // The limit of 4096 is exactly eight blocks, so the ninth of the 10000-byte file goes over it.
    ASSERT_TRUE(m_receiver.Start(Expect(kDevice, 4096)));
    EXPECT_NE(CurlPut(source, kName, kDevice), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return failed.size() == 1; }, 5000));
    EXPECT_TRUE(Landed().isEmpty());
    // Unlike a refused write, a failure during the accepted transfer ends the request and closes
    // the port.
    EXPECT_FALSE(m_receiver.IsListening());
}

TEST_F(TftpReceiverTest, NothingListensOutsideARequest)
{
    const QString source = Source(QStringLiteral("data"), RandomBytes(100, 9));
    // Before any start, and after a finished transfer.
    EXPECT_NE(CurlPut(source, kName, kDevice, nullptr, 3), 0);
    QSignalSpy received(&m_receiver, &CTftpReceiver::Received);
    ASSERT_TRUE(m_receiver.Start(Expect(kDevice)));
    EXPECT_EQ(CurlPut(source, kName, kDevice), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return received.size() == 1; }, 5000));
    // Clears the file that was rightly received, so the last check sees only what the later put
    // might have left.
    QFile::remove(QDir(Landing()).filePath(kName));
    // No answer is expected, so a limit of 3 seconds replaces the usual 20.
    EXPECT_NE(CurlPut(source, kName, kDevice, nullptr, 3), 0);
    m_receiver.Stop();
    EXPECT_TRUE(Landed().isEmpty());
}

// A sender that stops after the first block: the receiver gives up after
// its retries, removes the partial file and says so.
TEST_F(TftpReceiverTest, ASenderThatFallsSilentFailsTheTransfer)
{
    QSignalSpy failed(&m_receiver, &CTftpReceiver::Failed);
    ASSERT_TRUE(m_receiver.Start(Expect(kDevice)));
    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(kDevice, 0));
    // Opcode 2 is a TFTP write request. The length is given because the bytes begin with a NUL,
    // where a plain literal would end.
    QByteArray request("\0\2", 2);
    request += kName.toLatin1() + '\0' + "octet" + '\0';
    sender.writeDatagram(request, kWorkstation, 69);
    ASSERT_TRUE(awtest::PumpUntil([&] { return sender.hasPendingDatagrams(); }, 5000));
    QHostAddress from;
    quint16 port = 0;
    QByteArray ack(16, '\0');
    ack.resize(int(sender.readDatagram(ack.data(), ack.size(), &from, &port)));
    // Opcode 4 with block number 0 acknowledges the write request and invites the first data
    // block.
    ASSERT_EQ(ack, QByteArray("\0\4\0\0", 4));
    QByteArray block("\0\3\0\1", 4);
    // A full 512 bytes tells the receiver that more will follow. A shorter block would end the
    // file, and the transfer would succeed instead of stalling.
    block += RandomBytes(512, 11);
    // Data goes to the address and port the acknowledgement came from, as TFTP moves a transfer
    // off port 69 after the request.
    sender.writeDatagram(block, from, port);
    ASSERT_TRUE(awtest::PumpUntil([&] { return failed.size() == 1; }, 10000));
    EXPECT_TRUE(Landed().isEmpty());
}

TEST_F(TftpReceiverTest, NoRequestWithinTheWaitFails)
{
    QSignalSpy failed(&m_receiver, &CTftpReceiver::Failed);
    CTftpReceiver::Request request = Expect(kDevice);
    // No client is started, so only this wait of 200 milliseconds can end the request.
    request.waitMs = 200;
    ASSERT_TRUE(m_receiver.Start(request));
    ASSERT_TRUE(awtest::PumpUntil([&] { return failed.size() == 1; }, 5000));
    EXPECT_FALSE(m_receiver.IsListening());
}

TEST_F(TftpReceiverTest, StartRefusesWhatCannotWork)
{
    CTftpReceiver::Request noFolder = Expect(kDevice);
    noFolder.folder = m_dir.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(m_receiver.Start(noFolder));
    CTftpReceiver::Request pathName = Expect(kDevice);
    // The expected name must be a plain file name; one with a path could place the file outside
    // the landing folder.
    pathName.fileName = QStringLiteral("../LogFile.RD");
    EXPECT_FALSE(m_receiver.Start(pathName));
    // The port another socket holds.
    QUdpSocket holder;
    // Holding the same address and port makes the receiver's own bind fail. Start has to return
    // false and leave a reason in LastError().
    ASSERT_TRUE(holder.bind(kWorkstation, 69));
    EXPECT_FALSE(m_receiver.Start(Expect(kDevice)));
    EXPECT_FALSE(m_receiver.LastError().isEmpty());
}

} // namespace
