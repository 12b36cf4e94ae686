// Who may log in to the FTP server and what each login may write, with
// Python's ftplib as the client: the one-shot logins of a firmware fetch and
// of a device's upload, and the standing login, each from the device's (or
// the workstation's) address and from another address. Every case runs in a
// network namespace of its own; the whole of 127/8 is loopback there, so
// 127.0.0.2 is another host as far as the server can tell.

#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr quint16 kAccessPort = 2121;
const QString kServer = QStringLiteral("127.0.0.1");
const QString kDeviceAddress = QStringLiteral("127.0.0.5");
const QString kStranger = QStringLiteral("127.0.0.2");
const QString kStandingUser = QStringLiteral("admin");
const QString kStandingPassword = QStringLiteral("Stand1ng-pw");
const QByteArray kFirmware("v4.00r0002\nthe image the devices fetch\n");
const QByteArray kDevicePut("config=1\nadminPassword=secret\n");

// Logs in from `source`, then runs each step ("STOR name", "RETR name",
// "DELE name", "RNFR name", "MKD name") and prints one line per step: the
// verb, its argument and the reply code ("LOGIN 530" ends it early). STOR
// sends the bytes of the file named by the environment's AW_PUT_FILE.
const char kProbeScript[] = R"(
import ftplib, io, os, sys
host, port, source, user, password = sys.argv[1:6]
def code(error):
    return str(error)[:3]
ftp = ftplib.FTP(timeout=20)
ftp.connect(host, int(port), source_address=(source, 0))
try:
    ftp.login(user, password)
    print("LOGIN 230")
except ftplib.all_errors as error:
    print("LOGIN", code(error))
    sys.exit(0)
for step in sys.argv[6:]:
    verb, _, argument = step.partition(" ")
    try:
        if verb == "STOR":
            with open(os.environ["AW_PUT_FILE"], "rb") as data:
                reply = ftp.storbinary(step, data)
        elif verb == "RETR":
            reply = ftp.retrbinary(step, io.BytesIO().write)
        else:
            reply = ftp.sendcmd(step)
        print(verb, argument, reply[:3])
    except ftplib.all_errors as error:
        print(verb, argument, code(error))
ftp.quit()
)";

struct AccessEvent
{
    int type;
    QString text;
};

QMutex g_accessMutex;
QList<AccessEvent> g_accessEvents;

void CollectAccessEvent(int type, int, const char *text)
{
    QMutexLocker lock(&g_accessMutex);
    g_accessEvents.append({type, QString::fromUtf8(text)});
}

QList<AccessEvent> AccessEvents()
{
    QMutexLocker lock(&g_accessMutex);
    return g_accessEvents;
}

QByteArray ReadAccessFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One client session: who logs in from where, the steps it tries and the
// reply codes the server must give, in order.
struct ProbeCase
{
    const char *what;
    bool oneShot;      // the transfer's login, else the standing one
    QString source;    // the client's address
    QStringList steps;
    QStringList expected;
};

class FtpAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        awtest::EnsureApp();
        {
            QMutexLocker lock(&g_accessMutex);
            g_accessEvents.clear();
        }
        ASSERT_TRUE(m_files.isValid());
        m_putFile = m_files.filePath(QStringLiteral("put.bin"));
        QFile put(m_putFile);
        ASSERT_TRUE(put.open(QIODevice::WriteOnly));
        put.write(kDevicePut);
        put.close();
        m_server.SetFtpCallBack(&CollectAccessEvent);
        m_server.SetPort(kAccessPort);
        m_server.SetHomeDir(m_home.Path());
        ASSERT_EQ(m_server.AddUser(kStandingUser, kStandingPassword), 1);
        ASSERT_NE(m_server.Start("127.0.0.1"), 0) << m_server.LastError().toStdString();
        QFile served(m_home.FilePath(QStringLiteral("served.txt")));
        ASSERT_TRUE(served.open(QIODevice::WriteOnly));
        served.write("what the standing login may read");
    }

    void TearDown() override
    {
        m_server.Stop();
        // No password in any line of the server's log, refusals included.
        for (const AccessEvent &event : AccessEvents()) {
            EXPECT_FALSE(event.text.contains(kStandingPassword)) << event.text.toStdString();
            if (!m_oneShotPassword.isEmpty()) {
                EXPECT_FALSE(event.text.contains(m_oneShotPassword)) << event.text.toStdString();
            }
        }
    }

    // Runs one client session; its printed lines.
    QStringList Probe(const QString &source, const QString &user, const QString &password,
                      const QStringList &steps) const
    {
        QProcess python;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AW_PUT_FILE"), m_putFile);
        python.setProcessEnvironment(environment);
        python.start(QStringLiteral("python3"),
                     QStringList{QStringLiteral("-c"), QString::fromUtf8(kProbeScript), kServer,
                                 QString::number(kAccessPort), source, user, password}
                         + steps);
        // The server runs on a thread of its own: a blocking wait is fine.
        if (!python.waitForFinished(60000)) {
            python.kill();
            python.waitForFinished();
        }
        const QString errors = QString::fromUtf8(python.readAllStandardError());
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // `staging` gives the one-shot login; none for the standing login's cases.
    void RunCases(const CTransferStaging *staging, const QList<ProbeCase> &cases)
    {
        if (staging)
            m_oneShotPassword = staging->Password();
        for (const ProbeCase &c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(staging || !c.oneShot);
            const QString user = c.oneShot ? staging->User() : kStandingUser;
            const QString password = c.oneShot ? staging->Password() : kStandingPassword;
            EXPECT_EQ(Probe(c.source, user, password, c.steps), c.expected);
        }
    }

    // Whether the server's log has a refusal (a type 6 line) holding every text.
    static bool Refusal(const QStringList &texts)
    {
        for (const AccessEvent &event : AccessEvents()) {
            if (event.type != FtpEventError || !event.text.contains(QLatin1String("refused")))
                continue;
            if (std::all_of(texts.begin(), texts.end(), [&](const QString &t) { return event.text.contains(t); }))
                return true;
        }
        return false;
    }

    awtest::TempHome m_home;
    QTemporaryDir m_files;
    QString m_putFile;
    QString m_oneShotPassword;
    CFTPServer m_server;
};

const QStringList kWrites = {QStringLiteral("STOR fw.tfp"), QStringLiteral("STOR other.tfp"),
                             QStringLiteral("DELE fw.tfp"), QStringLiteral("RNFR fw.tfp"),
                             QStringLiteral("MKD sub")};
const QStringList kRefusedWrites = {QStringLiteral("STOR fw.tfp 550"), QStringLiteral("STOR other.tfp 550"),
                                    QStringLiteral("DELE fw.tfp 550"), QStringLiteral("RNFR fw.tfp 550"),
                                    QStringLiteral("MKD sub 550")};

// A firmware fetch: the devices of the run may read the staged image and
// nothing else; no one may replace it for the devices still to come.
TEST_F(FtpAccessTest, AFirmwareLoginReadsFromTheDeviceOnly)
{
    QTemporaryDir picked;
    const QString image = picked.filePath(QStringLiteral("fw.tfp"));
    QFile source(image);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(kFirmware);
    source.close();
    CTransferStaging staging(&m_server);
    QString error;
    ASSERT_TRUE(staging.Open(&error)) << error.toStdString();
    ASSERT_TRUE(staging.AllowDevice(kDeviceAddress));
    ASSERT_TRUE(staging.PlaceCopy(image, &error)) << error.toStdString();

    const QStringList fetchAndWrite = QStringList{QStringLiteral("RETR fw.tfp")} + kWrites
                                      + QStringList{QStringLiteral("RETR fw.tfp")};
    RunCases(&staging, {
        {"the device: reads, writes nothing", true, kDeviceAddress, fetchAndWrite,
         QStringList{QStringLiteral("LOGIN 230"), QStringLiteral("RETR fw.tfp 226")} + kRefusedWrites
             + QStringList{QStringLiteral("RETR fw.tfp 226")}},
        {"another host with the device's login", true, kStranger, fetchAndWrite, {QStringLiteral("LOGIN 530")}},
        {"the workstation with the device's login", true, kServer, fetchAndWrite, {QStringLiteral("LOGIN 530")}},
    });
    EXPECT_EQ(ReadAccessFile(QDir(staging.Folder()).filePath(QStringLiteral("fw.tfp"))), kFirmware);
    EXPECT_EQ(QDir(staging.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("fw.tfp")});
    for (const QString &step : kWrites)
        EXPECT_TRUE(Refusal({kDeviceAddress, step})) << step.toStdString();
    EXPECT_TRUE(Refusal({QStringLiteral("login of ") + staging.User(), kStranger}));
    EXPECT_TRUE(Refusal({QStringLiteral("login of ") + staging.User(), kServer}));
}

// A device's upload (a configuration it saves): that one file, from that
// device, and nothing else written.
TEST_F(FtpAccessTest, AnUploadLoginWritesTheExpectedFileOnly)
{
    const QString target = m_files.filePath(QStringLiteral("saved.dcf"));
    CTransferStaging staging(&m_server);
    QString error;
    ASSERT_TRUE(staging.Open(&error)) << error.toStdString();
    ASSERT_TRUE(staging.AllowDevice(kDeviceAddress));
    staging.ExpectUpload(QStringLiteral("saved.dcf"));

    RunCases(&staging, {
        {"another host with the device's login", true, kStranger, {QStringLiteral("STOR saved.dcf")},
         {QStringLiteral("LOGIN 530")}},
        {"the device: its file, nothing else", true, kDeviceAddress,
         {QStringLiteral("STOR saved.dcf"), QStringLiteral("STOR other.dcf"), QStringLiteral("STOR sub/saved.dcf"),
          QStringLiteral("DELE saved.dcf"), QStringLiteral("RNFR saved.dcf"), QStringLiteral("MKD sub")},
         {QStringLiteral("LOGIN 230"), QStringLiteral("STOR saved.dcf 226"), QStringLiteral("STOR other.dcf 550"),
          QStringLiteral("STOR sub/saved.dcf 550"), QStringLiteral("DELE saved.dcf 550"),
          QStringLiteral("RNFR saved.dcf 550"), QStringLiteral("MKD sub 550")}},
    });
    EXPECT_EQ(QDir(staging.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("saved.dcf")});
    // What the device put is its owner's only, and reaches the chosen path.
    const QFileDevice::Permissions shared = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(QDir(staging.Folder()).filePath(QStringLiteral("saved.dcf"))).permissions() & shared);
    ASSERT_TRUE(staging.TakeOut(QStringLiteral("saved.dcf"), target, &error)) << error.toStdString();
    EXPECT_EQ(ReadAccessFile(target), kDevicePut);
    for (const QString &step : {QStringLiteral("STOR other.dcf"), QStringLiteral("DELE saved.dcf"),
                                QStringLiteral("RNFR saved.dcf"), QStringLiteral("MKD sub")})
        EXPECT_TRUE(Refusal({kDeviceAddress, step})) << step.toStdString();
    // Once the transfer has ended the login writes nothing, from anywhere.
    const QString user = staging.User();
    const QString password = staging.Password();
    staging.Close();
    EXPECT_EQ(Probe(kDeviceAddress, user, password, {QStringLiteral("STOR saved.dcf")}),
              QStringList{QStringLiteral("LOGIN 530")});
}

// The standing login (the options' user name and password, which the
// devices never get): read-only, and only from the workstation itself.
TEST_F(FtpAccessTest, TheStandingLoginReadsOnTheWorkstationOnly)
{
    QFile firmware(m_home.FilePath(QStringLiteral("fw.tfp")));
    ASSERT_TRUE(firmware.open(QIODevice::WriteOnly));
    firmware.write(kFirmware);
    firmware.close();
    RunCases(nullptr, {
        {"the workstation: reads, writes nothing", false, kServer,
         QStringList{QStringLiteral("RETR served.txt")} + kWrites,
         QStringList{QStringLiteral("LOGIN 230"), QStringLiteral("RETR served.txt 226")} + kRefusedWrites},
        {"another host", false, kStranger, QStringList{QStringLiteral("RETR served.txt")} + kWrites,
         {QStringLiteral("LOGIN 530")}},
    });
    EXPECT_EQ(ReadAccessFile(m_home.FilePath(QStringLiteral("fw.tfp"))), kFirmware);
    EXPECT_FALSE(QFileInfo::exists(m_home.FilePath(QStringLiteral("other.tfp"))));
    EXPECT_FALSE(QFileInfo::exists(m_home.FilePath(QStringLiteral("sub"))));
    for (const QString &step : kWrites)
        EXPECT_TRUE(Refusal({kStandingUser, kServer, step})) << step.toStdString();
    EXPECT_TRUE(Refusal({QStringLiteral("login of ") + kStandingUser, kStranger}));
}

} // namespace
