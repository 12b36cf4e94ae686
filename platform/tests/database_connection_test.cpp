// Which database a profile opens, and how connection texts fail.
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// One profile and the connection text it has to lead to. A missing value is kept apart from a
// written one, because the two can give different results.
struct ProfileCase
{
    const char *name;
    int enableMySql;            // -1: value missing
    const char *dataSource;     // nullptr: value missing
    const char *expected;       // nullptr: the embedded file
};

class ProfileConnectionTest : public ::testing::TestWithParam<ProfileCase>
{
};

TEST_P(ProfileConnectionTest, PicksTheDatabaseTheProfileNames)
{
    const ProfileCase &c = GetParam();
    // The embedded file's path is expected inside this temporary home, so it has to exist before
    // the connection text is asked for.
    awtest::TempHome home;
    Profile profile(home.FilePath("Airwarden.conf"));
    // A missing value is left unwritten, so the code under test has to fall back on its own
    // default.
    if (c.enableMySql >= 0)
        profile.WriteProfileInt("Database", "bEnableMySQL", c.enableMySql);
    if (c.dataSource)
        profile.WriteProfileString("Database", "DataSource", QString::fromUtf8(c.dataSource));
    const QString expected = c.expected
        ? QString::fromUtf8(c.expected)
        : QStringLiteral("Provider=SQLite;Data Source=") + home.FilePath("AWDDb.sqlite");
    EXPECT_EQ(CADODatabase::ProfileConnectionText(profile), expected);
}

// Only the value 1 selects the data source; 0, 2 and a missing value all lead to the embedded
// file, even when a source is named. With 1 and no source the default name is used. The case names
// become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileConnectionTest,
    ::testing::Values(ProfileCase{"FreshProfile", -1, nullptr, nullptr},
                      ProfileCase{"DataSourceAloneIsNotEnough", -1, "AWD2MySQL", nullptr},
                      ProfileCase{"EnabledWithDefaultSource", 1, nullptr, "dsn=awd2mysql"},
                      ProfileCase{"EnabledWithOwnSource", 1, "Inventory", "dsn=Inventory"},
                      ProfileCase{"ZeroIsEmbedded", 0, "Inventory", nullptr},
                      ProfileCase{"OnlyExactlyOne", 2, "Inventory", nullptr}),
    [](const ::testing::TestParamInfo<ProfileCase> &info) { return std::string(info.param.name); });

// Section and value names are both written in another case than the one the table test uses.
TEST(ProfileConnection, ValueNamesMatchWithoutRegardToCase)
{
    awtest::TempHome home;
    Profile profile(home.FilePath("Airwarden.conf"));
    profile.WriteProfileInt("database", "benablemysql", 1);
    profile.WriteProfileString("DATABASE", "datasource", "Lab");
    EXPECT_EQ(CADODatabase::ProfileConnectionText(profile), "dsn=Lab");
}

TEST(ConnectionText, EmbeddedFileWithSemicolonInItsPathOpens)
{
    awtest::TempHome home;
    // The test does not create this folder, so opening the database also depends on the folder
    // being made on the way.
    const QString folder = home.FilePath("odd;folder");
    qputenv("AIRWARDEN_HOME", QFile::encodeName(folder));
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    db.Execute("CREATE TABLE t (a INTEGER)");
    // Looks at the full path, since a text cut at the semicolon would open a file somewhere else.
    EXPECT_TRUE(QFile::exists(folder + "/AWDDb.sqlite"));
}

TEST(ConnectionText, UnusableTextsRaiseCADOException)
{
    awtest::TempHome home;
    const char *const texts[] = {
        "",
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\AWDDb.mdb",
        "Provider=SQLite",
        "dsn=NoSuchDataSourceAnywhere",
    };
    for (const char *text : texts) {
        CADODatabase db;
        try {
            db.Open(QString::fromUtf8(text));
            ADD_FAILURE() << "opened: " << text;
        } catch (const CADOException &e) {
            EXPECT_FALSE(e.GetErrorText().isEmpty()) << text;
        }
        EXPECT_FALSE(db.IsOpen()) << text;
        // A failed Open must leave an object that still answers with the exception when it is
        // used.
        EXPECT_THROW(db.Execute("SELECT 1"), CADOException) << text;
    }
}

TEST(ConnectionText, ReopeningKeepsTheConnectionText)
{
    awtest::TempHome home;
    CADODatabase db;
    // The text is set apart from Open, so both calls of Open without an argument depend on the
    // stored one surviving Close.
    db.SetConnectionString(CADODatabase::EmbeddedConnectionText());
    db.Open();
    db.Execute("CREATE TABLE t (a INTEGER)");
    db.Execute("INSERT INTO t VALUES (?)", {5});
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    db.Open();  // as the main frame's timer does every few hours
    // One changed row shows that the second Open reached the same file, with the table and the 5
    // still in it.
    EXPECT_EQ(db.Execute("UPDATE t SET a=? WHERE a=?", {6, 5}), 1);
}

} // namespace
