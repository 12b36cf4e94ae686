// What the suite makes inside its data folder is its owner's only from the
// moment it exists (files 0600, folders 0700), whatever makes it; what it
// saves where the user chose keeps the usual mode (0644, 0755). Every case
// runs under the usual umask 022, so a mode seen is the one the code gave.

#include "platform/app_paths.h"
#include "platform/binary_archive.h"
#include "platform/data_folder_save_file.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class DataFolderModesTest : public ::testing::Test
{
protected:
    QString InData(const QString &name) const { return home.FilePath(name); }
    QString Elsewhere(const QString &name) const { return elsewhere.filePath(name); }

    awtest::UsualUmask umask;
    awtest::TempHome home;
    QTemporaryDir elsewhere;
};

TEST_F(DataFolderModesTest, FoldersInsideAreOwnerOnlyAtEveryLevelOthersAsUsual)
{
    struct Case
    {
        const char *what;
        std::function<bool(const QString &)> make;
    };
    const Case cases[] = {
        {"MakeFolder", [](const QString &path) { return AppPaths::MakeFolder(path); }},
        {"MakePrivateFolder", [](const QString &path) { return AppPaths::MakePrivateFolder(path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = QString::fromLatin1(c.what);
        ASSERT_TRUE(c.make(InData(base + QStringLiteral("/a/b"))));
        EXPECT_EQ(awtest::ModeBits(InData(base)), 0700);
        EXPECT_EQ(awtest::ModeBits(InData(base + QStringLiteral("/a"))), 0700);
        EXPECT_EQ(awtest::ModeBits(InData(base + QStringLiteral("/a/b"))), 0700);
        ASSERT_TRUE(c.make(Elsewhere(base + QStringLiteral("/a/b"))));
        EXPECT_EQ(awtest::ModeBits(Elsewhere(base)), 0755);
        EXPECT_EQ(awtest::ModeBits(Elsewhere(base + QStringLiteral("/a"))), 0755);
    }
    // A private folder is the owner's only wherever it is.
    EXPECT_EQ(awtest::ModeBits(Elsewhere(QStringLiteral("MakePrivateFolder/a/b"))), 0700);
    EXPECT_EQ(awtest::ModeBits(Elsewhere(QStringLiteral("MakeFolder/a/b"))), 0755);
}

TEST_F(DataFolderModesTest, TheDataFolderIsFoundThroughLinksAndNotByItsName)
{
    const QString link = Elsewhere(QStringLiteral("to-data"));
    ASSERT_TRUE(QFile::link(home.Path(), link));
    EXPECT_TRUE(AppPaths::IsInDataFolder(link + QStringLiteral("/export/new/list.txt")));
    EXPECT_TRUE(AppPaths::IsInDataFolder(home.Path()));
    EXPECT_FALSE(AppPaths::IsInDataFolder(home.Path() + QStringLiteral("-beside/list.txt")));
    EXPECT_FALSE(AppPaths::IsInDataFolder(InData(QStringLiteral("../list.txt"))));
    EXPECT_EQ(AppPaths::NewFileMode(link + QStringLiteral("/x")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The save is watched while it is open: the file that stands at the name
// then is the one others could open.
TEST_F(DataFolderModesTest, ASaveIntoTheDataFolderIsOwnerOnlyFromItsCreation)
{
    const QString inside = InData(QStringLiteral("topology/Topology.top"));
    ASSERT_TRUE(AppPaths::MakeFolder(QFileInfo(inside).absolutePath()));
    {
        CDataFolderSaveFile file(inside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(awtest::ModeBits(inside), 0600) << "the name is taken owner-only before anything is written";
        file.write("contents");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(awtest::ModeBits(inside), 0600);
    QFile written(inside);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("contents"));

    // Elsewhere the usual mode.
    const QString outside = Elsewhere(QStringLiteral("saved.top"));
    SaveArchiveFile(outside, "outside");
    EXPECT_EQ(awtest::ModeBits(outside), 0644);
}

// A file of a wider mode that a save replaces, in a folder of a wider mode
// (an older run's, another tool's): inside the data folder both become the
// owner's only, the file before anything is written into it; elsewhere both
// keep their modes.
TEST_F(DataFolderModesTest, AFileReplacedInsideTheDataFolderIsOwnerOnlyOneElsewhereKeepsItsMode)
{
    struct Writer
    {
        const char *what;
        std::function<void(const QString &)> save;
    };
    const Writer writers[] = {
        {"a topology save", [](const QString &path) { SaveArchiveFile(path, "replaced"); }},
        {"an atomic save",
         [](const QString &path) {
             CDataFolderSaveFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             if (AppPaths::IsInDataFolder(path))
                 EXPECT_EQ(awtest::ModeBits(path), 0644) << "the old file stands until the commit";
             file.write("replaced");
             ASSERT_TRUE(file.commit());
         }},
    };
    const auto lay = [](const QString &folder, const QString &file, int folderMode, int fileMode) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
    };
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.what);
        const QString name = QString::fromLatin1(writer.what).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString insideFolder = InData(name + QStringLiteral("/exports"));
        const QString inside = insideFolder + QStringLiteral("/list.top");
        lay(insideFolder, inside, 0755, 0644);
        ASSERT_EQ(::chmod(QFile::encodeName(InData(name)).constData(), 0755), 0);
        writer.save(inside);
        EXPECT_EQ(awtest::ModeBits(inside), 0600);
        EXPECT_EQ(awtest::ModeBits(insideFolder), 0700);
        EXPECT_EQ(awtest::ModeBits(InData(name)), 0700);
        EXPECT_EQ(awtest::ModeBits(home.Path()), 0700);
        QFile written(inside);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("replaced"));

        const QString outsideFolder = Elsewhere(name);
        for (const int mode : {0644, 0640}) {
            const QString outside = outsideFolder + QStringLiteral("/list-%1.top").arg(mode, 0, 8);
            lay(outsideFolder, outside, 0755, mode);
            writer.save(outside);
            EXPECT_EQ(awtest::ModeBits(outside), mode);
            EXPECT_EQ(awtest::ModeBits(outsideFolder), 0755);
        }
    }
}

TEST_F(DataFolderModesTest, ASaveThatIsNotCommittedLeavesNoFileBehind)
{
    const QString path = InData(QStringLiteral("fault.ini"));
    {
        CDataFolderSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.cancelWriting();
        EXPECT_FALSE(file.commit());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    {
        CDataFolderSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "never committed";
    // An archive that cannot be written leaves nothing either.
    const QString blocked = InData(QStringLiteral("no-such-folder/Topology.top"));
    EXPECT_THROW(SaveArchiveFile(blocked, "x"), CArchiveException);
    EXPECT_FALSE(QFileInfo::exists(blocked));
}

// For files made by code that takes no mode (QLockFile): held on several
// threads at once, the guards leave the umask as it was.
TEST_F(DataFolderModesTest, OwnerOnlyCreationCoversLockFilesAndGivesTheUmaskBack)
{
    const QString lockPath = InData(QStringLiteral("airwarden.lock"));
    QLockFile unguarded(Elsewhere(QStringLiteral("plain.lock")));
    ASSERT_TRUE(unguarded.tryLock(0));
    EXPECT_EQ(awtest::ModeBits(Elsewhere(QStringLiteral("plain.lock"))), 0644);
    {
        AppPaths::OwnerOnlyCreation outer;
        QLockFile lock(lockPath);
        ASSERT_TRUE(lock.tryLock(0));
        EXPECT_EQ(awtest::ModeBits(lockPath), 0600);
        QList<QThread *> threads;
        for (int i = 0; i < 4; ++i) {
            threads << QThread::create([] {
                for (int round = 0; round < 200; ++round)
                    AppPaths::OwnerOnlyCreation inner;
            });
            threads.last()->start();
        }
        for (QThread *thread : std::as_const(threads)) {
            thread->wait();
            delete thread;
        }
    }
    const mode_t now = ::umask(0);
    ::umask(now);
    EXPECT_EQ(now, mode_t(022));
}

} // namespace
