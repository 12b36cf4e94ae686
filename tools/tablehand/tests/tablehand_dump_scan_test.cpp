// The restore file's reading for statements that reach beyond the database
// it is loaded into, as the mariadb client and the server read the file.
#include "tools/tablehand/dump_scan.h"

#include "tests/support/test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = DumpReach::Kind;

// The database the texts are loaded into.
const QString kScanDatabase = QStringLiteral("awd2db");
// mariadb-dump's first line: a client command in a comment no server runs.
#define SCAN_SANDBOX_LINE "/*M!999999\\- enable the sandbox mode */ \n"

struct ScanCase
{
    const char *what;
    QByteArray text;
    Kind kind;
    qint64 line;
    const char *statement;
    const char *name = "";   // the database or table named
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
    // A routine's body runs later (CALL, a trigger's row): it is judged too.
    {"a routine's body",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN DROP DATABASE x; USE y; END //\nDELIMITER ;\n", Kind::DropsDatabase, 2,
     "CREATE PROCEDURE p() BEGIN DROP DATABASE x; USE y; END"},
    {"a routine's body naming another database",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN DELETE FROM other.k; END //\nDELIMITER ;\n", Kind::NamesOtherDatabase,
     2, "CREATE PROCEDURE p() BEGIN DELETE FROM other.k; END", "other"},

    {"--add-drop-database", "-- dump\n\n/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n\nCREATE DATABASE x;\n",
     Kind::DropsDatabase, 3, "DROP DATABASE IF EXISTS `awd2db`"},
    {"--databases",
     "SELECT 1;\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `awd2db` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n",
     Kind::CreatesDatabase, 2, "CREATE DATABASE IF NOT EXISTS `awd2db` DEFAULT CHARACTER SET utf8mb4"},
    {"CREATE OR REPLACE SCHEMA", "create or replace schema s;\n", Kind::CreatesDatabase, 1,
     "create or replace schema s"},
    {"DROP SCHEMA after a comment", "/* first */ DROP\n  SCHEMA s;\n", Kind::DropsDatabase, 1, "DROP"},
    {"USE as a statement", "SELECT 1;\n\nUSE `awd2db`;\n", Kind::SwitchesDatabase, 3, "USE `awd2db`", "awd2db"},
    {"USE after another statement on its line", "SELECT 1; use other;\n", Kind::SwitchesDatabase, 1, "use other",
     "other"},
    {"the client's use without a delimiter", "SELECT 1;\nuse other\nSELECT 2;\n", Kind::SwitchesDatabase, 2,
     "use other", "other"},
    {"the client's \\u", "SELECT 1;\n\\u other\n", Kind::SwitchesDatabase, 2, "\\u other"},
    {"the client's connect", "connect other 127.0.0.1;\n", Kind::SwitchesDatabase, 1, "connect other 127.0.0.1"},
    {"the client's source", "SELECT 1;\nsource /tmp/other.sql\n", Kind::LoadsOtherFile, 2, "source /tmp/other.sql"},
    {"the client's \\.", "SELECT 1 \\. /tmp/other.sql\n", Kind::LoadsOtherFile, 1, "\\. /tmp/other.sql"},
    {"the client's system", "system rm -rf /tmp/x\n", Kind::RunsCommand, 1, "system rm -rf /tmp/x"},
    {"the client's \\!", "SELECT 1;\n\\! touch /tmp/x\n", Kind::RunsCommand, 2, "\\! touch /tmp/x"},
    {"USE after a delimiter of its own", "DELIMITER //\nSELECT 1; SELECT 2 //\nUSE x //\n",
     Kind::SwitchesDatabase, 3, "USE x", "x"},
    {"USE after \\d changed the delimiter", "\\d $$\nSELECT 1 $$ USE y $$\n", Kind::SwitchesDatabase, 2, "USE y",
     "y"},
    {"the first finding counts", "USE a;\nDROP DATABASE b;\n", Kind::SwitchesDatabase, 1, "USE a", "a"},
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
    {"the first finding stands before the end", "-- MariaDB dump\nUSE x;\n", Kind::SwitchesDatabase, 2, "USE x", "x"},

    // The dump's first line runs the client's \- and nothing else: what
    // follows it is read as statements.
    {"the sandbox line, then DROP DATABASE", SCAN_SANDBOX_LINE "DROP DATABASE other;\n-- MariaDB dump 10.19\n",
     Kind::DropsDatabase, 2, "DROP DATABASE other"},
    {"the sandbox line, then USE", SCAN_SANDBOX_LINE "USE other;\n", Kind::SwitchesDatabase, 2, "USE other", "other"},
    {"USE on the sandbox line", "/*M!999999\\- enable the sandbox mode */ USE other;\n", Kind::SwitchesDatabase, 1,
     "USE other", "other"},
    {"a statement after the opening lines",
     SCAN_SANDBOX_LINE "-- MariaDB dump 10.19\n/*!40101 SET NAMES utf8mb4 */;\nINSERT INTO other.keepme VALUES (1);\n",
     Kind::NamesOtherDatabase, 4, "INSERT INTO other.keepme VALUES (1)", "other"},
    // The client parts statements at the delimiter inside such comments too.
    {"a delimiter in a comment no server runs", "/*M!999999 SELECT 1; DROP DATABASE other; */\n",
     Kind::DropsDatabase, 1, "DROP DATABASE other"},
    {"what no server runs", "/*M!999999 DROP DATABASE other */;\nSELECT 1;\n", Kind::None, 0, ""},

    // Every name of a statement: qualified with another database, it reaches
    // that database.
    {"DROP TABLE", "SELECT 1;\n\nDROP TABLE IF EXISTS other.keepme;\n", Kind::NamesOtherDatabase, 3,
     "DROP TABLE IF EXISTS other.keepme", "other"},
    {"quoted parts", "DROP TABLE IF EXISTS `other`.`keepme`;\n", Kind::NamesOtherDatabase, 1,
     "DROP TABLE IF EXISTS `other`.`keepme`", "other"},
    {"blanks around the point", "DELETE FROM other . keepme WHERE id = 1;\n", Kind::NamesOtherDatabase, 1,
     "DELETE FROM other . keepme WHERE id = 1", "other"},
    {"DELETE of a join", "DELETE k FROM t AS k JOIN other.keepme USING (id);\n", Kind::NamesOtherDatabase, 1,
     "DELETE k FROM t AS k JOIN other.keepme USING (id)", "other"},
    {"INSERT INTO", "INSERT INTO `other`.keepme VALUES (1);\n", Kind::NamesOtherDatabase, 1,
     "INSERT INTO `other`.keepme VALUES (1)", "other"},
    {"INSERT without INTO", "INSERT IGNORE other.keepme VALUES (1);\n", Kind::NamesOtherDatabase, 1,
     "INSERT IGNORE other.keepme VALUES (1)", "other"},
    {"REPLACE", "REPLACE INTO other.keepme VALUES (1);\n", Kind::NamesOtherDatabase, 1,
     "REPLACE INTO other.keepme VALUES (1)", "other"},
    {"UPDATE", "UPDATE other.keepme SET id = 2;\n", Kind::NamesOtherDatabase, 1, "UPDATE other.keepme SET id = 2",
     "other"},
    {"UPDATE of two tables", "UPDATE t, other.keepme SET t.id = 2;\n", Kind::NamesOtherDatabase, 1,
     "UPDATE t, other.keepme SET t.id = 2", "other"},
    {"RENAME to", "RENAME TABLE t TO other.t;\n", Kind::NamesOtherDatabase, 1, "RENAME TABLE t TO other.t", "other"},
    {"RENAME from", "RENAME TABLE a TO b, other.keepme TO t;\n", Kind::NamesOtherDatabase, 1,
     "RENAME TABLE a TO b, other.keepme TO t", "other"},
    {"ALTER TABLE", "ALTER TABLE other.keepme ADD c INT;\n", Kind::NamesOtherDatabase, 1,
     "ALTER TABLE other.keepme ADD c INT", "other"},
    {"TRUNCATE", "TRUNCATE other.keepme;\n", Kind::NamesOtherDatabase, 1, "TRUNCATE other.keepme", "other"},
    {"CREATE ... LIKE", "CREATE TABLE t2 LIKE other.keepme;\n", Kind::NamesOtherDatabase, 1,
     "CREATE TABLE t2 LIKE other.keepme", "other"},
    {"CREATE ... SELECT", "CREATE TABLE t2 SELECT * FROM other.keepme;\n", Kind::NamesOtherDatabase, 1,
     "CREATE TABLE t2 SELECT * FROM other.keepme", "other"},
    {"a subquery", "UPDATE t SET a = (SELECT b FROM other.keepme);\n", Kind::NamesOtherDatabase, 1,
     "UPDATE t SET a = (SELECT b FROM other.keepme)", "other"},
    {"LOCK TABLES", "LOCK TABLES t WRITE, other.keepme WRITE;\n", Kind::NamesOtherDatabase, 1,
     "LOCK TABLES t WRITE, other.keepme WRITE", "other"},
    {"a column of another database", "SELECT other.keepme.id FROM t;\n", Kind::NamesOtherDatabase, 1,
     "SELECT other.keepme.id FROM t", "other"},
    {"a function of another database", "SELECT other.f(1);\n", Kind::NamesOtherDatabase, 1, "SELECT other.f(1)",
     "other"},
    {"CALL", "CALL other.p();\n", Kind::NamesOtherDatabase, 1, "CALL other.p()", "other"},
    {"a trigger on another database's table",
     "CREATE TRIGGER tr BEFORE INSERT ON other.keepme FOR EACH ROW SET @a = 1;\n", Kind::NamesOtherDatabase, 1,
     "CREATE TRIGGER tr BEFORE INSERT ON other.keepme FOR EACH ROW SET @a = 1", "other"},
    {"a foreign key", "CREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES other.keepme (id));\n",
     Kind::NamesOtherDatabase, 1, "CREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES other.keepme (id))", "other"},
    {"a view", "CREATE VIEW v AS SELECT id FROM other.keepme;\n", Kind::NamesOtherDatabase, 1,
     "CREATE VIEW v AS SELECT id FROM other.keepme", "other"},
    {"GRANT", "GRANT ALL ON other.* TO 'u'@'%';\n", Kind::NamesOtherDatabase, 1, "GRANT ALL ON other.* TO 'u'@'%'",
     "other"},
    {"ALTER DATABASE", "ALTER DATABASE other CHARACTER SET utf8mb4;\n", Kind::NamesOtherDatabase, 1,
     "ALTER DATABASE other CHARACTER SET utf8mb4", "other"},
    {"a backquote in a name", "DROP TABLE `oth``er`.`t`;\n", Kind::NamesOtherDatabase, 1, "DROP TABLE `oth``er`.`t`",
     "oth`er"},
    {"another letter case", "DROP TABLE `AWD2DB`.t;\n", Kind::NamesOtherDatabase, 1, "DROP TABLE `AWD2DB`.t",
     "AWD2DB"},
    {"a database named with digits first", "DROP TABLE 2019data.t;\n", Kind::NamesOtherDatabase, 1,
     "DROP TABLE 2019data.t", "2019data"},
    {"a table named with digits first", "DROP TABLE other.2019t;\n", Kind::NamesOtherDatabase, 1,
     "DROP TABLE other.2019t", "other"},
    {"a name over lines and comments", "SELECT 1;\nDROP TABLE\nother /* the old one */\n. keepme;\n",
     Kind::NamesOtherDatabase, 2, "DROP TABLE", "other"},
    {"double-quoted parts", "DROP TABLE \"other\".\"keepme\";\n", Kind::NamesOtherDatabase, 1,
     "DROP TABLE \"other\".\"keepme\"", "other"},
    {"in a comment the server runs", "/*!40101 DROP TABLE other.keepme */;\n", Kind::NamesOtherDatabase, 1,
     "DROP TABLE other.keepme", "other"},
    {"after another statement on its line", "INSERT INTO t VALUES (1);DELETE FROM other.keepme;\n",
     Kind::NamesOtherDatabase, 1, "DELETE FROM other.keepme", "other"},
    {"a query's parts", "WITH c AS (SELECT 1) SELECT * FROM c UNION SELECT 1 FROM t STRAIGHT_JOIN other.k;\n",
     Kind::NamesOtherDatabase, 1, "WITH c AS (SELECT 1) SELECT * FROM c UNION SELECT 1 FROM t STRAIGHT_JOIN other.k",
     "other"},
    {"a subquery in a subquery", "INSERT INTO t (a) VALUES ((SELECT MAX(id) FROM other.keepme));\n",
     Kind::NamesOtherDatabase, 1, "INSERT INTO t (a) VALUES ((SELECT MAX(id) FROM other.keepme))", "other"},
    {"an index", "CREATE UNIQUE INDEX i ON other.keepme (id);\n", Kind::NamesOtherDatabase, 1,
     "CREATE UNIQUE INDEX i ON other.keepme (id)", "other"},
    {"a trigger dropped", "DROP TRIGGER IF EXISTS other.tr;\n", Kind::NamesOtherDatabase, 1,
     "DROP TRIGGER IF EXISTS other.tr", "other"},
    {"a table list after aliases", "SELECT * FROM t x, other.keepme y;\n", Kind::NamesOtherDatabase, 1,
     "SELECT * FROM t x, other.keepme y", "other"},
    {"the kept tables", "DROP TABLE `~kept~DeviceTable`;\n", Kind::NamesKeptTable, 1,
     "DROP TABLE `~kept~DeviceTable`", "~kept~DeviceTable"},
    {"the kept tables of the database itself", "INSERT INTO `awd2db`.`~kept~UserTable` VALUES (1);\n",
     Kind::NamesKeptTable, 1, "INSERT INTO `awd2db`.`~kept~UserTable` VALUES (1)", "~kept~UserTable"},

    // What reaches nothing beyond the database.
    {"names qualified with the database itself",
     "INSERT INTO awd2db.DeviceTable VALUES (1);\nDROP TABLE IF EXISTS `awd2db`.`t`;\nSELECT awd2db.t.c, awd2db.f() "
     "FROM t;\n",
     Kind::None, 0, ""},
    {"a view as mariadb-dump writes it",
     "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`aw`@`%` SQL SECURITY DEFINER */\n/*!50001 VIEW `v` "
     "AS select `t`.`id` AS `id`,extract(year from `t`.`d`) AS `y` from (`t` join `u` on(`t`.`id` = `u`.`id`)) "
     "*/;\n",
     Kind::None, 0, ""},
    {"columns of the tables a query names",
     "SELECT a.x, b.* FROM a JOIN b ON a.x = b.x WHERE a.y IN (SELECT c.y FROM c);\nUPDATE t SET t.a = 1, t.b = "
     "TRIM(LEADING 'x' FROM t.c);\nINSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE t.a = 2;\n",
     Kind::None, 0, ""},
    {"numbers and variables", "SET @@session.sql_mode = 'x', @a = 1.5e3, @b = .5, @`c` = 0x1F;\nSELECT 1e+5;\n",
     Kind::None, 0, ""},
    {"the client's -- comments at a line's start", "--DROP DATABASE other;\n  --USE other;\nSELECT 1;\n",
     Kind::None, 0, ""},
    {"# ends a server comment's line", "/*!40101 SELECT 1 # ; DROP DATABASE x */\n*/;\n", Kind::None, 0, ""},

    // What a dump saves of the session and sets back, and settings that read
    // quotes otherwise.
    {"the settings a dump saves and sets back",
     "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n"
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
     "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n/*!40101 SET character_set_client = utf8 */;\n"
     "/*!50003 SET sql_mode              = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION' */ ;\n"
     "/*!40101 SET character_set_client = @saved_cs_client */;\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
     "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\nSET NAMES latin1 COLLATE latin1_bin;\n",
     Kind::None, 0, ""},
    {"NO_BACKSLASH_ESCAPES", "SELECT 1;\nSET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'a\\'; DROP DATABASE x; -- ';\n",
     Kind::ChangesReading, 2, "SET sql_mode = 'NO_BACKSLASH_ESCAPES'"},
    {"ANSI_QUOTES among others", "SET @@session.sql_mode := 'STRICT_ALL_TABLES,ANSI_QUOTES';\n", Kind::ChangesReading, 1,
     "SET @@session.sql_mode := 'STRICT_ALL_TABLES,ANSI_QUOTES'"},
    {"a mode that holds ANSI_QUOTES", "SET SESSION sql_mode = ORACLE;\n", Kind::ChangesReading, 1,
     "SET SESSION sql_mode = ORACLE"},
    {"a mode as a number", "SET sql_mode = 4;\n", Kind::ChangesReading, 1, "SET sql_mode = 4"},
    {"a mode built", "SET sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n", Kind::ChangesReading, 1,
     "SET sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')"},
    {"a saved mode changed before it is set back",
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nSET @OLD_SQL_MODE = 'ANSI';\nSET SQL_MODE=@OLD_SQL_MODE;\n", Kind::ChangesReading,
     3, "SET SQL_MODE=@OLD_SQL_MODE"},
    {"a saved mode changed by a query",
     "SET @m=@@SQL_MODE;\nSELECT 'ANSI' INTO @m;\nSET @x := 1, SQL_MODE=@m;\n", Kind::ChangesReading, 3,
     "SET @x := 1, SQL_MODE=@m"},
    {"a character set whose characters hold a backslash", "SET NAMES gbk;\n", Kind::ChangesReading, 1,
     "SET NAMES gbk"},
    {"the client's character set", "SELECT 1;\n\\C sjis\n", Kind::ChangesReading, 2, "\\C sjis"},
    {"the client's character set by name", "charset big5\n", Kind::ChangesReading, 1, "charset big5"},

    // Statements whose reach cannot be told, files and commands.
    {"PREPARE", "PREPARE s FROM 'DROP DATABASE other';\n", Kind::RunsBuiltText, 1,
     "PREPARE s FROM 'DROP DATABASE other'"},
    {"EXECUTE IMMEDIATE", "EXECUTE IMMEDIATE CONCAT('DROP ', 'DATABASE other');\n", Kind::RunsBuiltText, 1,
     "EXECUTE IMMEDIATE CONCAT('DROP ', 'DATABASE other')"},
    {"INTO OUTFILE", "SELECT * FROM t INTO OUTFILE '/tmp/x';\n", Kind::WritesFile, 1,
     "SELECT * FROM t INTO OUTFILE '/tmp/x'"},
    {"the client's tee", "tee /tmp/x\n", Kind::WritesFile, 1, "tee /tmp/x"},
    {"the client's \\T", "SELECT 1;\n\\T /tmp/x\n", Kind::WritesFile, 2, "\\T /tmp/x"},
    {"LOAD DATA", "LOAD DATA INFILE '/etc/hosts' INTO TABLE t;\n", Kind::LoadsOtherFile, 1,
     "LOAD DATA INFILE '/etc/hosts' INTO TABLE t"},
    {"a client command takes its line", "charset utf8mb4\nsource /tmp/x.sql\n", Kind::LoadsOtherFile, 2,
     "source /tmp/x.sql"},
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
    const DumpReach whole = ScanDumpText(c.text, kScanDatabase);
    EXPECT_EQ(whole.kind, c.kind);
    EXPECT_EQ(whole.line, c.line);
    EXPECT_EQ(whole.statement, QString::fromUtf8(c.statement));
    EXPECT_EQ(whole.name, QString::fromUtf8(c.name));

    // The same in two pieces, cut at every place.
    for (qsizetype cut = 0; cut <= c.text.size(); ++cut) {
        CDumpScanner scanner(kScanDatabase);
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
                               ScanDumpText("-- MariaDB dump 10.19\nSELECT 1;\nINSERT INTO t VALUES (1),",
                                            kScanDatabase)),
              QStringLiteral("The restore file /home/u/cut.sql ends at line 3 without the dump's closing line "
                             "(\"-- Dump completed\"): it was cut short and is not loaded."));
    const DumpReach reach = ScanDumpText("-- x\n/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n", kScanDatabase);
    const QString text = DumpReachProblem(QStringLiteral("/home/u/all.sql"), reach);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Line 2 of the restore file /home/u/all.sql drops a database: DROP DATABASE IF EXISTS `awd2db`")))
        << text.toStdString();
    const QString named = DumpReachProblem(
        QStringLiteral("/home/u/plain.sql"),
        ScanDumpText(SCAN_SANDBOX_LINE "-- MariaDB dump\n\nDROP TABLE IF EXISTS other.keepme;\n", kScanDatabase));
    EXPECT_TRUE(named.startsWith(QStringLiteral("Line 4 of the restore file /home/u/plain.sql names the database "
                                                "\"other\": DROP TABLE IF EXISTS other.keepme\n")))
        << named.toStdString();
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
    const DumpReach reach = ScanDump(&buffer, kScanDatabase);
    EXPECT_EQ(reach.kind, Kind::CreatesDatabase);
    EXPECT_EQ(reach.line, 2);
    EXPECT_EQ(reach.statement.size(), 80);
    EXPECT_TRUE(reach.statement.startsWith(QStringLiteral("CREATE DATABASE `nnn")));
    EXPECT_TRUE(reach.statement.endsWith(QStringLiteral("...")));
}

} // namespace
