// The data folder holds the database, the log, the profile and the files of
// device transfers: no other local user may read any of it, whether the
// program made the folder or found it left open, and the staging folders of
// a run that was killed go at the next start.

#include "app/core/airwarden_app.h"

#include "app/core/main_frame.h"
#include "app/core/view_registry.h"
#include "app_test_support.h"
#include "common/text_cipher.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "platform/transfer_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions kSharedBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOpenFolder =
    kOwnerFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOpenFile = kOwnerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The owner's, group's and others' bits only (Qt adds the "user" bits of
// whoever asks).
QFileDevice::Permissions ModeOf(const QString &path)
{
    return QFileInfo(path).permissions() & (kOwnerFolder | kSharedBits);
}

void WriteDataFile(const QString &path, const QByteArray &content, QFileDevice::Permissions mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        RegisterCoreViews(CViewRegistry::Instance());
    }

    // The options of a start-up with automatic login, in the profile of the
    // data folder $AIRWARDEN_HOME names now.
    static void WriteStartOptions()
    {
        apptest::UseFreeFtpPort();
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("LoginPassword"),
                             EncryptString(QStringLiteral("Adm1n-pw"), SuiteCipherKeyTable()));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 2);
    }

    // Starts the program on the data folder and shuts it down again.
    static void StartAndEnd()
    {
        apptest::ModalRecorder modal;
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        app.ExitInstance();
    }

    // Every entry below `folder` that group or others may use.
    static QStringList SharedEntries(const QString &folder)
    {
        QStringList shared;
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (entry.isSymLink())
                continue;
            if (entry.permissions() & kSharedBits)
                shared << entry.fileName();
            if (entry.isDir())
                shared << SharedEntries(entry.filePath());
        }
        return shared;
    }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::NoSessionBus noBus;
};

TEST_F(DataFolderTest, AFolderTheProgramMakesIsOwnerOnlyFromTheStart)
{
    // A data folder that does not exist yet, below folders that do.
    const QString data = home.FilePath(QStringLiteral("new/airwarden"));
    qputenv("AIRWARDEN_HOME", QFile::encodeName(data));
    WriteStartOptions();
    EXPECT_EQ(ModeOf(data), kOwnerFolder);
    EXPECT_EQ(ModeOf(Profile::Application().FilePath()), kOwnerFile);

    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ModeOf(data), kOwnerFolder);
    EXPECT_EQ(ModeOf(QDir(data).filePath(QStringLiteral("log.txt"))), kOwnerFile);
    EXPECT_EQ(ModeOf(QDir(data).filePath(QStringLiteral("AWDDb.sqlite"))), kOwnerFile);
    EXPECT_EQ(ModeOf(Profile::Application().FilePath()), kOwnerFile);
    // A transfer's staging folder, and the folder that holds them.
    CTransferStaging staging(app.MainFrame()->FtpServer());
    QString error;
    ASSERT_TRUE(staging.Open(&error)) << error.toStdString();
    EXPECT_EQ(ModeOf(CTransferStaging::Root()), kOwnerFolder);
    EXPECT_EQ(ModeOf(staging.Folder()), kOwnerFolder);
    EXPECT_EQ(SharedEntries(data), QStringList());
    staging.Close();
    app.ExitInstance();
}

TEST_F(DataFolderTest, AnOpenFolderIsClosedAtStartAndStagingLeftoversGo)
{
    WriteStartOptions();
    StartAndEnd();
    const QString data = AppPaths::DataFolder();
    const QString database = QDir(data).filePath(QStringLiteral("AWDDb.sqlite"));
    const QString profile = Profile::Application().FilePath();
    // As an older build, another tool or a killed run left it: open to all,
    // with a transfer's staging folder and an upgrade's firmware copies.
    ASSERT_TRUE(QFile::setPermissions(data, kOpenFolder));
    ASSERT_TRUE(QFile::setPermissions(database, kOpenFile));
    ASSERT_TRUE(QFile::setPermissions(profile, kOpenFile));
    WriteDataFile(QDir(data).filePath(QStringLiteral("log.txt")), "an old log\r\n", kOpenFile);
    WriteDataFile(QDir(data).filePath(QStringLiteral("Export/groups.xml")), "<Password>..</Password>", kOpenFile);
    ASSERT_TRUE(QFile::setPermissions(QDir(data).filePath(QStringLiteral("Export")), kOpenFolder));
    const QString staged = QDir(CTransferStaging::Root()).filePath(QStringLiteral("0123456789abcdef"));
    WriteDataFile(staged + QStringLiteral("/saved.dcf"), "adminPassword=secret\n", kOpenFile);
    const QString copies = QDir(CMainFrame::FtpHomeFolder()).filePath(QStringLiteral("upgrade-Ab12Cd"));
    WriteDataFile(copies + QStringLiteral("/1/fw.bin"), "image", kOwnerFile);
    ASSERT_EQ(ModeOf(data), kOpenFolder);

    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ModeOf(data), kOwnerFolder);
    EXPECT_EQ(ModeOf(database), kOwnerFile);
    EXPECT_EQ(ModeOf(profile), kOwnerFile);
    EXPECT_EQ(ModeOf(QDir(data).filePath(QStringLiteral("log.txt"))), kOwnerFile);
    EXPECT_EQ(SharedEntries(data), QStringList());
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_EQ(QDir(CTransferStaging::Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(copies));
    app.ExitInstance();
}

} // namespace
