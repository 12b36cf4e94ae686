/*
 * Runs the INI-style settings store against real files in a temporary home folder. The tests
 * follow a value from text on disk, or from a write call, to the typed getters with their
 * defaults, then turn to files that are missing, damaged or impossible to create. Each test
 * creates its TempHome before it asks for a path or opens a profile, because the expected paths
 * are built from that home.
 */
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Profile, LivesInTheHomeFolderWhenSet)
{
    awtest::TempHome home;
    EXPECT_EQ(Profile::DefaultFilePath(), home.FilePath("Airwarden.conf"));
    EXPECT_EQ(AppPaths::DataFolder(), home.Path());
    EXPECT_EQ(AppPaths::DataFile("log.txt"), home.FilePath("log.txt"));
}

TEST(Profile, MissingValuesYieldDefaults)
{
    awtest::TempHome home;
    Profile profile(home.FilePath("Airwarden.conf"));
    EXPECT_EQ(profile.GetProfileInt("Option", "PollingInterval", 30), 30);
    EXPECT_EQ(profile.GetProfileString("Database", "DataSource", "awd2mysql"), "awd2mysql");
    // Reading with a default stores nothing, so HasValue still tells an absent value from one that
    // happens to equal its default.
    EXPECT_FALSE(profile.HasValue("Option", "PollingInterval"));
}

TEST(Profile, NamesMatchWithoutRegardToCase)
{
    awtest::TempHome home;
    Profile profile(home.FilePath("Airwarden.conf"));
    ASSERT_TRUE(profile.WriteProfileInt("Database", "nSysLogCountNotice", 500));
    // The default differs from the stored 500, so a failed name match would show as 1000.
    EXPECT_EQ(profile.GetProfileInt("database", "nSyslogCountNotice", 1000), 500);
    // Writing under another spelling replaces the one value, never adds a second.
    ASSERT_TRUE(profile.WriteProfileInt("DATABASE", "NSYSLOGCOUNTNOTICE", 700));
    EXPECT_EQ(profile.GetProfileInt("Database", "nSysLogCountNotice", 0), 700);
    EXPECT_EQ(profile.ValueNames("Database").size(), 1);
    EXPECT_EQ(profile.Sections().size(), 1);
}

TEST(Profile, TextsKeepCommasAndNestedKeysWork)
{
    awtest::TempHome home;
    Profile profile(home.FilePath("Airwarden.conf"));
    // A comma, an equals sign and a semicolon can mean a list, a key delimiter or a comment in INI
    // syntax; the text has to come back as one string.
    ASSERT_TRUE(profile.WriteProfileString("AdvanceSystem", "FtpUserName", "a, b=c;d"));
    EXPECT_EQ(profile.GetProfileString("advancesystem", "ftpusername"), "a, b=c;d");
    // The backslash nests one section inside another, and both parts of the path match without
    // regard to case.
    ASSERT_TRUE(profile.WriteProfileString("Database\\Sub", "Value", "x"));
    EXPECT_EQ(profile.GetProfileString("database\\SUB", "value"), "x");
}

TEST(Profile, HandWrittenFileIsRead)
{
    awtest::TempHome home;
    QFile file(home.FilePath("Airwarden.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[option]\nsnmpport=1161\nPublicString=ABC, DEF\nBad=12x\n");
    // Closing flushes the buffered text, so the profile finds the complete file when it opens the
    // same path.
    file.close();
    const Profile &profile = Profile::Application();
    EXPECT_EQ(profile.GetProfileInt("Option", "SNMPPort", 161), 1161);
    EXPECT_EQ(profile.GetProfileString("Option", "PublicString"), "ABC, DEF");
    // "12x" is not a whole number, so the default 9 comes back and not the leading 12.
    EXPECT_EQ(profile.GetProfileInt("Option", "Bad", 9), 9);
}

TEST(Profile, UnwritableFileReportsFailure)
{
    awtest::TempHome home;
    QFile blocker(home.FilePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file where the folder should be: nothing can be created below it.
    Profile profile(home.FilePath("blocker/sub/Airwarden.conf"));
    EXPECT_FALSE(profile.WriteProfileInt("System", "DiscoveryRetry", 2));
}

// What start-up tells the user about a profile it cannot use.
TEST(Profile, ReadProblemNamesWhatIsWrongWithTheFile)
{
    awtest::TempHome home;
    const QString path = home.FilePath("Airwarden.conf");
    Profile profile(path);
    EXPECT_EQ(profile.ReadProblem(), QString()) << "a missing profile is a fresh one";
    {
        // The inner scope closes the file, and so flushes it, before ReadProblem looks at it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\r\nPollingInterval=30\r\n");
    }
    EXPECT_EQ(profile.ReadProblem(), QString());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The section header lacks its closing bracket, which is the only difference from the
        // accepted text above.
        file.write("[Option\r\nPollingInterval=30\r\n");
    }
    EXPECT_EQ(profile.ReadProblem(), QStringLiteral("is not an INI file"));
    // The file has to go first, since a folder cannot be created at a path that a file occupies.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(profile.ReadProblem(), QStringLiteral("is a folder"));
}

// The main program's first start makes the profile as an installation
// would: an empty file, its owner's only, in a folder that is too; a profile
// that is there is left as it is.
TEST(Profile, EnsureFileMakesAnEmptyOwnerOnlyProfileOnce)
{
    awtest::TempHome home;
    // A new file's mode is the requested one less the umask's bits, so this stands before anything
    // is created.
    awtest::UsualUmask usual;
    Profile profile(home.FilePath("config/Norvale/Airwarden.conf"));
    ASSERT_TRUE(profile.EnsureFile());
    EXPECT_EQ(QFileInfo(profile.FilePath()).size(), 0);
    EXPECT_EQ(awtest::ModeBits(profile.FilePath()), 0600);
    EXPECT_EQ(awtest::ModeBits(home.FilePath("config/Norvale")), 0700);
    EXPECT_EQ(profile.ReadProblem(), QString());

    ASSERT_TRUE(profile.WriteProfileInt("Option", "PollingInterval", 45));
    ASSERT_TRUE(profile.EnsureFile());
    // Had the second EnsureFile emptied the file, the default 30 would come back here.
    EXPECT_EQ(profile.GetProfileInt("Option", "PollingInterval", 30), 45);

    // A folder in its place is no profile, and stays a folder.
    Profile folder(home.FilePath("taken"));
    ASSERT_TRUE(QDir().mkpath(folder.FilePath()));
    EXPECT_FALSE(folder.EnsureFile());
    EXPECT_TRUE(QFileInfo(folder.FilePath()).isDir());
}

} // namespace
