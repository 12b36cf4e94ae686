// One-shot FTP accounts of device transfers, with curl playing the device.

#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture starts a real server on this fixed port, so the tests need it free and cannot run
// twice at once on one machine.
constexpr quint16 kPort = 2121;
// curl plays the device and connects from the workstation's loopback.
const QString kCurlDevice = QStringLiteral("127.0.0.1");

struct CurlResult
{
    // Stays -1 when curl cannot be started, crashes or outlives the wait, so none of these is
    // mistaken for curl's success code 0.
    int exitCode = -1;
    QByteArray out;
};

// Runs curl to its end and blocks the calling thread meanwhile, with no event loop turning there,
// so the server has to answer without help from this thread. The --path-as-is option keeps curl
// from folding "../" out of a URL; without it the attempts to leave the folder would not be sent
// as written.
CurlResult Curl(const QString &login, const QStringList &arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("--max-time"),
                                                   QStringLiteral("20"), QStringLiteral("--path-as-is"),
                                                   QStringLiteral("-u"), login}
                                           + arguments);
    CurlResult result;
    // curl gives up by itself after 20 seconds, 10 seconds before this wait does, so a stalled
    // transfer normally ends with curl's own exit code and not with -1.
    if (curl.waitForFinished(30000) && curl.exitStatus() == QProcess::NormalExit)
        result.exitCode = curl.exitCode();
    result.out = curl.readAllStandardOutput();
    return result;
}

QString Url(const QString &path)
{
    // The path goes in with the last arg call, so "%2e%2e/secret.txt" lands in the URL as it
    // stands and its "%2" is not taken for a place marker. An empty path leaves just the closing
    // slash, which asks for the login's start folder.
    return QStringLiteral("ftp://127.0.0.1:%1/%2").arg(kPort).arg(path);
}

// ASSERT_TRUE returns from this helper alone: a failed open marks the test as failed, but the
// caller runs on. The file is closed when the helper returns, so curl and the staging code find
// its full content.
void Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so the callers
// compare with content that is not empty.
QByteArray ReadStagedFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TransferStagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        awtest::EnsureApp();
        ASSERT_TRUE(m_files.isValid());
        m_server.SetPort(kPort);
        m_server.SetHomeDir(m_home.Path());
        ASSERT_EQ(m_server.AddUser(QStringLiteral("device"), QStringLiteral("standing-pw")), 1);
        ASSERT_NE(m_server.Start("127.0.0.1"), 0) << m_server.LastError().toStdString();
        // Something of the data folder's that no transfer may reach.
        Write(m_home.FilePath(QStringLiteral("secret.txt")), "not for devices");
    }
    // Runs after the test body, so the staging objects local to a test are destroyed while the
    // server still runs.
    void TearDown() override { m_server.Stop(); }

    QString Login(const CTransferStaging &staging) const
    {
        return staging.User() + QLatin1Char(':') + staging.Password();
    }
    // Lists hidden entries too, so a leftover with a leading dot counts. A root folder that does
    // not exist gives an empty list as well.
    QStringList StagingFolders() const
    {
        return QDir(CTransferStaging::Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    awtest::TempHome m_home;
    QTemporaryDir m_files;
    // Declared last and so destroyed first, before the two temporary folders go.
    CFTPServer m_server;
};

TEST_F(TransferStagingTest, AnUploadReachesTheOneFileOnly)
{
    const QString source = m_files.filePath(QStringLiteral("fw-v4.tfp"));
    Write(source, "v4.00r0002\nimage bytes");
    Write(m_files.filePath(QStringLiteral("neighbour.tfp")), "beside it");
    QString user;
    {
        // The inner block ends the transfer through the destructor, without a call to Close; the
        // checks after it rely on that cleanup.
        CTransferStaging staging(&m_server);
        QString error;
        ASSERT_TRUE(staging.AllowDevice(kCurlDevice));
        ASSERT_TRUE(staging.Open(&error)) << error.toStdString();
        ASSERT_TRUE(staging.PlaceCopy(source, &error)) << error.toStdString();
        user = staging.User();
        EXPECT_FALSE(user.isEmpty());
        EXPECT_NE(staging.Password(), QStringLiteral("standing-pw"));
        // The standing account stays the one the batch upgrade uses.
        QString current, password;
        m_server.GetCurrentUser(current, password);
        EXPECT_EQ(current, QStringLiteral("device"));

        const CurlResult got = Curl(Login(staging), {Url(QStringLiteral("fw-v4.tfp"))});
        EXPECT_EQ(got.exitCode, 0);
        EXPECT_EQ(got.out, QByteArray("v4.00r0002\nimage bytes"));
        // Nothing beside the file: not its neighbours, not the data folder.
        const QString refused[] = {QStringLiteral("neighbour.tfp"), QStringLiteral("../secret.txt"),
                                   QStringLiteral("%2e%2e/secret.txt"), QStringLiteral("secret.txt"),
                                   QStringLiteral("/") + m_files.path() + QStringLiteral("/neighbour.tfp")};
        // The paths try different ways out of the folder: a plain name, ".." as text and
        // percent-encoded, and an absolute path. Both files they aim at exist, so a refusal does
        // not come from a missing file.
        for (const QString &path : refused)
            EXPECT_NE(Curl(Login(staging), {Url(path)}).exitCode, 0) << path.toStdString();
        // With -l curl prints bare names, so the comparison also fails if the listing holds one
        // entry more than the copy.
        const CurlResult listing = Curl(Login(staging), {QStringLiteral("-l"), Url(QString())});
        EXPECT_EQ(listing.out.trimmed(), QByteArray("fw-v4.tfp"));
    }
    // Gone afterwards: the login and the folder.
    EXPECT_TRUE(StagingFolders().isEmpty());
    EXPECT_NE(Curl(user + QStringLiteral(":x"), {Url(QStringLiteral("fw-v4.tfp"))}).exitCode, 0);
}

TEST_F(TransferStagingTest, ADownloadLandsOnlyAfterTheDevicesPut)
{
    const QString target = m_files.filePath(QStringLiteral("saved.dcf"));
    Write(target, "the old file");
    const QByteArray put("config=1\nname=ap\n");
    Write(m_files.filePath(QStringLiteral("device.dcf")), put);
    CTransferStaging staging(&m_server);
    QString error;
    ASSERT_TRUE(staging.Open(&error));
    // Here the device is allowed after Open, in the first test before it; both orders have to
    // work.
    ASSERT_TRUE(staging.AllowDevice(kCurlDevice));
    staging.ExpectUpload(QStringLiteral("saved.dcf"));
    // Before the put there is nothing to take, and the old file stays.
    EXPECT_FALSE(staging.TakeOut(QStringLiteral("saved.dcf"), target, &error));
    EXPECT_EQ(ReadStagedFile(target), QByteArray("the old file"));
    EXPECT_EQ(Curl(Login(staging), {QStringLiteral("-T"), m_files.filePath(QStringLiteral("device.dcf")),
                                    Url(QStringLiteral("saved.dcf"))})
                  .exitCode,
              0);
    // The device cannot write beside the staging folder.
    EXPECT_NE(Curl(Login(staging), {QStringLiteral("-T"), m_files.filePath(QStringLiteral("device.dcf")),
                                    Url(QStringLiteral("../escape.dcf"))})
                  .exitCode,
              0);
    // Looks at the disk as well as at curl's exit code, since a refused put could still have left
    // a file.
    EXPECT_FALSE(QFile::exists(QDir(CTransferStaging::Root()).filePath(QStringLiteral("escape.dcf"))));
    ASSERT_TRUE(staging.TakeOut(QStringLiteral("saved.dcf"), target, &error)) << error.toStdString();
    EXPECT_EQ(ReadStagedFile(target), put);
    staging.Close();
    EXPECT_TRUE(StagingFolders().isEmpty());
}

// A session the device opened before the transfer ended reaches nothing
// once the account is gone (a failure's way out).
TEST_F(TransferStagingTest, RemovedAccountsSessionsReachNothing)
{
    const QString source = m_files.filePath(QStringLiteral("cert.pem"));
    Write(source, "-----BEGIN CERTIFICATE-----\n");
    CTransferStaging staging(&m_server);
    QString error;
    ASSERT_TRUE(staging.AllowDevice(kCurlDevice));
    ASSERT_TRUE(staging.Open(&error));
    ASSERT_TRUE(staging.PlaceCopy(source, &error));
    // Login and folder are noted before Close, because the checks after it need the values of the
    // ended transfer.
    const QString user = staging.User();
    const QString password = staging.Password();
    const QString kept = staging.Folder();
    staging.Close();
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_EQ(m_server.RemoveUser(user), 0);
    // Uses the password that was valid until Close, so the refusal cannot be put down to a wrong
    // one.
    EXPECT_NE(Curl(user + QLatin1Char(':') + password, {Url(QStringLiteral("cert.pem"))}).exitCode, 0);
    // Not the server's home either, which a login without a home of its own gets.
    EXPECT_NE(Curl(user + QLatin1Char(':') + password, {Url(QStringLiteral("secret.txt"))}).exitCode, 0);
}

TEST_F(TransferStagingTest, PlaceCopyRefusesWhatIsNoFile)
{
    Write(m_files.filePath(QStringLiteral("empty.tfp")), "");
    QDir(m_files.path()).mkdir(QStringLiteral("folder.tfp"));
    const QString refused[] = {m_files.filePath(QStringLiteral("empty.tfp")),
                               m_files.filePath(QStringLiteral("folder.tfp")),
                               m_files.filePath(QStringLiteral("missing.tfp"))};
    CTransferStaging staging(&m_server);
    QString error;
    ASSERT_TRUE(staging.Open(&error));
    for (const QString &path : refused) {
        // Cleared in each round, so that a message left by the previous path cannot satisfy the
        // check for this one.
        error.clear();
        EXPECT_FALSE(staging.PlaceCopy(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QDir(staging.Folder()).isEmpty());
}

TEST_F(TransferStagingTest, EachTransferHasItsOwnFolderAndLogin)
{
    CTransferStaging first(&m_server);
    CTransferStaging second(&m_server);
    QString error;
    ASSERT_TRUE(first.Open(&error));
    ASSERT_TRUE(second.Open(&error));
    ASSERT_TRUE(first.AllowDevice(kCurlDevice));
    ASSERT_TRUE(second.AllowDevice(kCurlDevice));
    EXPECT_NE(first.Folder(), second.Folder());
    EXPECT_NE(first.User(), second.User());
    // Masks out the read bits of group and others and expects none of them to be set.
    EXPECT_EQ(QFileInfo(first.Folder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    const QString source = m_files.filePath(QStringLiteral("a.pem"));
    Write(source, "key");
    {
        // The copy, in the data folder, is the owner's only from its creation.
        awtest::UsualUmask umask;
        ASSERT_TRUE(second.PlaceCopy(source, &error));
    }
    EXPECT_EQ(awtest::ModeBits(QDir(second.Folder()).filePath(QStringLiteral("a.pem"))), 0600);
    // One transfer's login cannot fetch another's file.
    EXPECT_NE(Curl(Login(first), {Url(QStringLiteral("a.pem"))}).exitCode, 0);
    // The counterpart to the refusal above: the same file is there and can be fetched with its own
    // login.
    EXPECT_EQ(Curl(Login(second), {Url(QStringLiteral("a.pem"))}).exitCode, 0);
}

} // namespace
