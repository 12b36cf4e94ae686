// The restore file's reading for statements that reach beyond the database
// it is loaded into, as the mariadb client reads the file.
#include "tools/tablehand/dump_scan.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = DumpReach::Kind;

struct ScanCase
{
    const char *what;
    QByteArray text;
    Kind kind;
    qint64 line;
    const char *statement;
};

const ScanCase kScanCases[] = {
    // What a dump of one database holds reaches nothing beyond it.
    {"a dump's own statements",
     "/*M!999999\\- enable the sandbox mode */ \n-- MariaDB dump\n/*!40101 SET NAMES utf8mb4 */;\n"
     "DROP TABLE IF EXISTS `t`;\nCREATE TABLE `t` (`id` int(11) NOT NULL) ENGINE=InnoDB;\n"
     "LOCK TABLES `t` WRITE;\nINSERT INTO `t` VALUES\n(1),\n(2);\nUNLOCK TABLES;\n-- Dump completed\n",
     Kind::None, 0, ""},
    {"the words in strings, comments and names",
     "INSERT INTO t VALUES ('USE a1; DROP DATABASE x'),(\"CREATE DATABASE y\");\n"
     "-- DROP DATABASE x\n# USE a1\n/* CREATE DATABASE z */\nCREATE TABLE `DROP DATABASE` (`USE` INT);\n",
     Kind::None, 0, ""},
    {"escaped and doubled quotes keep the string open",
     "INSERT INTO t VALUES ('it''s; USE a1'), ('a \\' ; DROP DATABASE b'), (\"q\"\"; USE c\");\n",
     Kind::None, 0, ""},
    {"a string over lines: its lines begin no statement",
     "INSERT INTO t VALUES ('first\nDROP DATABASE x;\nuse y\nDELIMITER //\n');\nSELECT 1;\n",
     Kind::None, 0, ""},
    {"USE inside a statement is an index hint",
     "CREATE VIEW v AS SELECT * FROM t USE INDEX (PRIMARY);\nSELECT * FROM t USE INDEX (i);\n", Kind::None, 0, ""},
    {"a trigger's body under another delimiter",
     "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t "
     "FOR EACH ROW BEGIN SET @a = 1; DROP TABLE IF EXISTS u; END */;;\nDELIMITER ;\nSELECT 1;\n",
     Kind::None, 0, ""},
    {"a routine's body is not run by the load",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN DROP DATABASE x; USE y; END //\nDELIMITER ;\n", Kind::None, 0, ""},

    {"--add-drop-database", "-- dump\n\n/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n\nCREATE DATABASE x;\n",
     Kind::DropsDatabase, 3, "DROP DATABASE IF EXISTS `awd2db`"},
    {"--databases",
     "SELECT 1;\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `awd2db` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n",
     Kind::CreatesDatabase, 2, "CREATE DATABASE IF NOT EXISTS `awd2db` DEFAULT CHARACTER SET utf8mb4"},
    {"CREATE OR REPLACE SCHEMA", "create or replace schema s;\n", Kind::CreatesDatabase, 1,
     "create or replace schema s"},
    {"DROP SCHEMA after a comment", "/* first */ DROP\n  SCHEMA s;\n", Kind::DropsDatabase, 1, "DROP"},
    {"USE as a statement", "SELECT 1;\n\nUSE `awd2db`;\n", Kind::SwitchesDatabase, 3, "USE `awd2db`"},
    {"USE after another statement on its line", "SELECT 1; use other;\n", Kind::SwitchesDatabase, 1, "use other"},
    {"the client's use without a delimiter", "SELECT 1;\nuse other\nSELECT 2;\n", Kind::SwitchesDatabase, 2,
     "use other"},
    {"the client's \\u", "SELECT 1;\n\\u other\n", Kind::SwitchesDatabase, 2, "\\u other"},
    {"the client's connect", "connect other 127.0.0.1;\n", Kind::SwitchesDatabase, 1, "connect other 127.0.0.1"},
    {"the client's source", "SELECT 1;\nsource /tmp/other.sql\n", Kind::LoadsOtherFile, 2, "source /tmp/other.sql"},
    {"the client's \\.", "SELECT 1 \\. /tmp/other.sql\n", Kind::LoadsOtherFile, 1, "\\. /tmp/other.sql"},
    {"the client's system", "system rm -rf /tmp/x\n", Kind::RunsCommand, 1, "system rm -rf /tmp/x"},
    {"the client's \\!", "SELECT 1;\n\\! touch /tmp/x\n", Kind::RunsCommand, 2, "\\! touch /tmp/x"},
    {"USE after a delimiter of its own", "DELIMITER //\nSELECT 1; SELECT 2 //\nUSE x //\n",
     Kind::SwitchesDatabase, 3, "USE x"},
    {"USE after \\d changed the delimiter", "\\d $$\nSELECT 1 $$ USE y $$\n", Kind::SwitchesDatabase, 2, "USE y"},
    {"the first finding counts", "USE a;\nDROP DATABASE b;\n", Kind::SwitchesDatabase, 1, "USE a"},
    {"a file without a last line break", "SELECT 1;\nDROP DATABASE b", Kind::DropsDatabase, 2, "DROP DATABASE b"},

    // A dump ends with its closing line; one without it was cut short.
    {"a whole dump",
     "/*M!999999\\- enable the sandbox mode */ \n-- MariaDB dump 10.19\nSELECT 1;\n\n-- Dump completed\n",
     Kind::None, 0, ""},
    {"a whole dump of the older program", "-- MySQL dump 10.13\nSELECT 1;\n-- Dump completed on 2026-01-02\n",
     Kind::None, 0, ""},
    {"a dump cut after a statement", "/*M!999999\\- enable the sandbox mode */ \n-- MariaDB dump 10.19\n"
     "CREATE TABLE t (id INT);\nINSERT INTO t VALUES (1);\n\n",
     Kind::CutShort, 4, ""},
    {"a dump cut in a string", "-- MariaDB dump 10.19\nINSERT INTO t VALUES ('a\n-- Dump completed\n", Kind::CutShort,
     3, ""},
    {"SQL of one's own has no closing line", "CREATE TABLE t (id INT);\nINSERT INTO t VALUES (1);\n", Kind::None, 0,
     ""},
    {"the first finding stands before the end", "-- MariaDB dump\nUSE x;\n", Kind::SwitchesDatabase, 2, "USE x"},
};

void PrintTo(const ScanCase &c, std::ostream *out)
{
    *out << c.what;
}

class DumpScanTest : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(DumpScanTest, FindsWhatReachesBeyondTheDatabase)
{
    const ScanCase &c = GetParam();
    const DumpReach whole = ScanDumpText(c.text);
    EXPECT_EQ(whole.kind, c.kind);
    EXPECT_EQ(whole.line, c.line);
    EXPECT_EQ(whole.statement, QString::fromUtf8(c.statement));

    // The same in two pieces, cut at every place.
    for (qsizetype cut = 0; cut <= c.text.size(); ++cut) {
        CDumpScanner scanner;
        scanner.Feed(QByteArrayView(c.text).first(cut));
        scanner.Feed(QByteArrayView(c.text).sliced(cut));
        scanner.Finish();
        const DumpReach pieces = scanner.Result();
        EXPECT_EQ(pieces.kind, c.kind) << "cut at " << cut;
        EXPECT_EQ(pieces.line, c.line) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, DumpScanTest, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(DumpScanRefusal, NamesTheLineTheStatementAndTheFile)
{
    EXPECT_EQ(DumpReachProblem(QStringLiteral("/home/u/cut.sql"),
                               ScanDumpText("-- MariaDB dump 10.19\nSELECT 1;\nINSERT INTO t VALUES (1),")),
              QStringLiteral("The restore file /home/u/cut.sql ends at line 3 without the dump's closing line "
                             "(\"-- Dump completed\"): it was cut short and is not loaded."));
    const DumpReach reach = ScanDumpText("-- x\n/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n");
    const QString text = DumpReachProblem(QStringLiteral("/home/u/all.sql"), reach);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Line 2 of the restore file /home/u/all.sql drops a database: DROP DATABASE IF EXISTS `awd2db`")))
        << text.toStdString();
    EXPECT_TRUE(DumpReachProblem(QStringLiteral("x.sql"), DumpReach{}).isEmpty());
}

// A device is read in pieces far larger than a line and ends without a
// line break; a long statement is quoted in part.
TEST(DumpScanRefusal, ADeviceIsReadToItsEnd)
{
    QByteArray text = "INSERT INTO t VALUES ";
    for (int i = 0; i < 200000; ++i)
        text += "('row " + QByteArray::number(i) + " USE x; DROP DATABASE y'),";
    text += "('last');\nCREATE DATABASE `" + QByteArray(200, 'n') + "`";
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const DumpReach reach = ScanDump(&buffer);
    EXPECT_EQ(reach.kind, Kind::CreatesDatabase);
    EXPECT_EQ(reach.line, 2);
    EXPECT_EQ(reach.statement.size(), 80);
    EXPECT_TRUE(reach.statement.startsWith(QStringLiteral("CREATE DATABASE `nnn")));
    EXPECT_TRUE(reach.statement.endsWith(QStringLiteral("...")));
}

} // namespace
