// The restore file's reading for statements that reach beyond the database
// it is loaded into, as the mariadb client and the server read the file.
#include "tools/tablehand/dump_scan.h"

#include "tablehand_fixture.h"

#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = DumpReach::Kind;

// The database the texts are loaded into.
const QString kScanDatabase = QStringLiteral("awd2db");
// mariadb-dump's first line: a client command in a comment no server runs.
#define SCAN_SANDBOX_LINE "/*M!999999\\- enable the sandbox mode */ \n"
// Ten rows of literals (longer than the refusal's quote keeps).
#define SCAN_ROW "(0,'row; -- \\' USE x',NULL,-1.5,0x1F), "
// Nine copies of SCAN_ROW, each ending in a comma and a blank, and a tenth row without them, so
// that a case can add a further row or end the statement. At 39 bytes a copy the rows take 9 * 39
// + 7 = 358 bytes. After the 21 bytes of "INSERT INTO t VALUES " an 80-character quote has room
// for one row, 17 characters of the next and the three dots.
#define SCAN_ROWS SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW SCAN_ROW "(2,'z')"
// A statement about the server, alone in its text.
#define SCAN_SERVER(sql) {"about the server: " sql, sql ";\n", Kind::ChangesServer, 1, sql}

// One text and the finding expected for it. The table and SCAN_SERVER fill the fields by position,
// so a field put in the middle shifts the values of the entries already written. The plain strings
// point at literals, which live as long as the program, so copies of a case made for the test
// parameters stay valid.
struct ScanCase
{
    // Shown by PrintTo when a case fails, as the test's own name carries no more than an index.
    // Two cases may share a wording.
    const char *what;
    // Made from a literal, so it ends at the first zero byte and a case cannot hold one. A hex
    // escape takes in as many hex digits as follow it: the character after "\x01" or "\xa9" must
    // not be a digit or a letter from a to f, which is why a blank or a "t" stands there.
    QByteArray text;
    // The first finding, even where a later statement reaches further: "USE a;" followed by "DROP
    // DATABASE b;" expects SwitchesDatabase. A cut is likewise expected only where no statement
    // was found before the end.
    Kind kind;
    // Counted from 1 at the line where the statement begins, not where the name stands: with
    // "SELECT 1;" on the first line and "DROP TABLE", "other" and ". keepme;" on the next three, 2
    // is expected. Zero goes with Kind::None. For CutShort it is the last line that holds
    // something, so four written lines and an empty fifth give 4.
    qint64 line;
    const char *statement;
    const char *name = "";   // the database or table named
};

// Most rules appear from both sides, as a text that must be refused and a near twin that must
// pass: NEXTVAL(other.s) beside SETVAL(awd2db.s, 5), or "quit" on a line of its own beside 'quit'
// as a value. A change to the scanner that moves one side should be checked against the other. The
// passing cases matter as much as the refusals, since a finding in a sound dump would stop a
// restore the user needs. The names are matched by exact letter case: awd2db passes, AWD2DB is
// another database.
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
     "CREATE PROCEDURE p() BEGIN DROP DATABASE x; USE y; END", "x"},
    {"a routine's body naming another database",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN DELETE FROM other.k; END //\nDELIMITER ;\n", Kind::NamesOtherDatabase,
     2, "CREATE PROCEDURE p() BEGIN DELETE FROM other.k; END", "other"},

    // The database named itself may be made, dropped and used (a dump made
    // with --databases NAME, --add-drop-database); another may not.
    {"the database's own --add-drop-database and --databases lines",
     "-- dump\n\n/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `awd2db` "
     "/*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n\nUSE `awd2db`;\nuse awd2db\nDROP SCHEMA awd2db;\nCREATE SCHEMA "
     "IF NOT EXISTS awd2db;\nALTER DATABASE awd2db CHARACTER SET utf8mb4;\n",
     Kind::None, 0, ""},
    {"another database dropped after the database's own",
     "/*!40000 DROP DATABASE IF EXISTS `awd2db`*/;\n/*!40000 DROP DATABASE IF EXISTS `other`*/;\n",
     Kind::DropsDatabase, 2, "DROP DATABASE IF EXISTS `other`", "other"},
    {"--databases of another database",
     "SELECT 1;\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `other` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n",
     Kind::CreatesDatabase, 2, "CREATE DATABASE IF NOT EXISTS `other` DEFAULT CHARACTER SET utf8mb4", "other"},
    {"CREATE OR REPLACE SCHEMA", "create or replace schema s;\n", Kind::CreatesDatabase, 1,
     "create or replace schema s", "s"},
    {"another letter case is another database", "CREATE DATABASE AWD2DB;\n", Kind::CreatesDatabase, 1,
     "CREATE DATABASE AWD2DB", "AWD2DB"},
    {"DROP SCHEMA after a comment", "/* first */ DROP\n  SCHEMA s;\n", Kind::DropsDatabase, 1, "DROP SCHEMA s", "s"},
    {"USE as a statement", "SELECT 1;\n\nUSE `other`;\n", Kind::SwitchesDatabase, 3, "USE `other`", "other"},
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
    {"the client's quit before the rows", "INSERT INTO t VALUES (1);\nquit\nINSERT INTO t VALUES (2);\n",
     Kind::EndsEarly, 2, "quit"},
    {"the client's exit", "SELECT 1;\nexit\n", Kind::EndsEarly, 2, "exit"},
    {"the client's \\q in a statement", "INSERT INTO t VALUES (1) \\q\nINSERT INTO t VALUES (2);\n",
     Kind::EndsEarly, 1, "\\q"},
    {"quit in a string is a value", "INSERT INTO t VALUES ('quit'), ('\\\\q');\n", Kind::None, 0, ""},
    {"USE after a delimiter of its own", "DELIMITER //\nSELECT 1; SELECT 2 //\nUSE x //\n",
     Kind::SwitchesDatabase, 3, "USE x", "x"},
    {"USE after \\d changed the delimiter", "\\d $$\nSELECT 1 $$ USE y $$\n", Kind::SwitchesDatabase, 2, "USE y",
     "y"},
    {"the first finding counts", "USE a;\nDROP DATABASE b;\n", Kind::SwitchesDatabase, 1, "USE a", "a"},
    {"a file without a last line break", "SELECT 1;\nDROP DATABASE b", Kind::DropsDatabase, 2, "DROP DATABASE b",
     "b"},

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
     Kind::DropsDatabase, 2, "DROP DATABASE other", "other"},
    {"the sandbox line, then USE", SCAN_SANDBOX_LINE "USE other;\n", Kind::SwitchesDatabase, 2, "USE other", "other"},
    {"USE on the sandbox line", "/*M!999999\\- enable the sandbox mode */ USE other;\n", Kind::SwitchesDatabase, 1,
     "USE other", "other"},
    {"a statement after the opening lines",
     SCAN_SANDBOX_LINE "-- MariaDB dump 10.19\n/*!40101 SET NAMES utf8mb4 */;\nINSERT INTO other.keepme VALUES (1);\n",
     Kind::NamesOtherDatabase, 4, "INSERT INTO other.keepme VALUES (1)", "other"},
    // The client parts statements at the delimiter inside such comments too.
    {"a delimiter in a comment no server runs", "/*M!999999 SELECT 1; DROP DATABASE other; */\n",
     Kind::DropsDatabase, 1, "DROP DATABASE other", "other"},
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
     Kind::NamesOtherDatabase, 2, "DROP TABLE other . keepme", "other"},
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

    // "--" as the client reads it: where its statement holds nothing yet it
    // drops the line's rest, whatever follows "--"; inside a statement "--"
    // and a printable character are two minus signs for client and server.
    {"-- and a quote after a statement on its line", "SELECT 1; --x '\nDROP DATABASE other;\nSELECT 2; -- '\n",
     Kind::DropsDatabase, 2, "DROP DATABASE other", "other"},
    {"-- and a quote after a comment", "/* c */--'\nDROP DATABASE other;\nSELECT 2; -- '\n", Kind::DropsDatabase, 2,
     "DROP DATABASE other", "other"},
    {"-- and a quote after \\g", "SELECT 1 \\g --y '\nDROP DATABASE other;\n", Kind::DropsDatabase, 2,
     "DROP DATABASE other", "other"},
    {"-- and a quote inside a statement opens a string", "SELECT 1\n--x '\n;DROP DATABASE other; -- '\n;\n",
     Kind::None, 0, ""},
    {"-- and a quote after the sandbox line opens a string",
     SCAN_SANDBOX_LINE "--x '\nDROP DATABASE other; -- '\n;\n", Kind::None, 0, ""},
    {"-- and a vertical tab or a form feed is a comment", "SELECT 1 --\v '\n;\nSELECT 2 --\f '\n;\n", Kind::None, 0,
     ""},
    {"-- and a control character", "SELECT 1 --\x01 '\n, 2; DROP DATABASE other; -- '\n;\n", Kind::Unreadable, 1,
     "SELECT 1 --\x01 '"},
    {"-- and DEL", "SELECT 1 --\x7f x;\n", Kind::Unreadable, 1, "SELECT 1 --\x7f x"},
    {"-- and a byte of a multi-byte character", "SELECT 1 --\xc3\xa9t;\n", Kind::Unreadable, 1,
     "SELECT 1 --\xc3\xa9t"},
    // A named command's line where the statement holds nothing yet is the
    // command's alone; with the delimiter on it, it is read as statements.
    {"a line of warnings, then a statement", "warnings\nDROP DATABASE other;\n", Kind::DropsDatabase, 2,
     "DROP DATABASE other", "other"},
    {"a line of use of the database, then a statement", "use awd2db\nDROP DATABASE other;\n", Kind::DropsDatabase, 2,
     "DROP DATABASE other", "other"},
    {"use with the delimiter on its line", "use awd2db; DROP DATABASE other;\n", Kind::DropsDatabase, 1,
     "DROP DATABASE other", "other"},
    {"a command's line that holds more", "charset utf8mb4 '\nDROP DATABASE other;\n'\n", Kind::Unreadable, 1,
     "charset utf8mb4 '"},
    {"a command without parameters followed by text", "status '\nDROP DATABASE other; -- '\n", Kind::Unreadable, 1,
     "status '"},
    {"use with a quote after the name", "use awd2db '\nDROP DATABASE other;\n'\n", Kind::Unreadable, 1,
     "use awd2db '"},

    // Saved settings written otherwise before they are set back.
    {"a saved mode written by SELECT ... INTO",
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nSELECT 1, 'NO_BACKSLASH_ESCAPES' INTO @a, @OLD_SQL_MODE;\n"
     "SET SQL_MODE=@OLD_SQL_MODE;\n",
     Kind::ChangesReading, 3, "SET SQL_MODE=@OLD_SQL_MODE"},
    {"a saved mode written by a procedure's OUT parameter",
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nCALL p(@OLD_SQL_MODE);\nSET SQL_MODE=@OLD_SQL_MODE;\n", Kind::ChangesReading, 3,
     "SET SQL_MODE=@OLD_SQL_MODE"},
    {"a saved mode written by :=",
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nSELECT @old_sql_mode := 'ANSI_QUOTES';\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n",
     Kind::ChangesReading, 3, "SET SQL_MODE=@OLD_SQL_MODE"},
    {"a saved mode a trigger writes, saved again",
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @OLD_SQL_MODE = 'ANSI';\n"
     "SET @OLD_SQL_MODE=@@SQL_MODE;\nINSERT INTO t VALUES (1);\nSET SQL_MODE=@OLD_SQL_MODE;\n",
     Kind::ChangesReading, 5, "SET SQL_MODE=@OLD_SQL_MODE"},
    {"a saved character set written by a query",
     "SET @cs=@@character_set_client;\nSELECT 'gbk' INTO @cs;\nSET character_set_client=@cs;\n", Kind::ChangesReading,
     3, "SET character_set_client=@cs"},
    {"a mode set from another setting's saved value", "SET @m=@@sql_notes;\nSET sql_mode=@m;\n",
     Kind::ChangesReading, 2, "SET sql_mode=@m"},
    {"a mode set from a saved value in an expression", "SET @m=@@sql_mode;\nSET sql_mode=@m + 0;\n",
     Kind::ChangesReading, 2, "SET sql_mode=@m + 0"},

    // Names of another database in the places a statement names tables,
    // sequences and routines.
    {"DELETE of a derived table and another database's table",
     "DELETE x FROM (SELECT 1) AS d, other.keepme AS x;\n", Kind::NamesOtherDatabase, 1,
     "DELETE x FROM (SELECT 1) AS d, other.keepme AS x", "other"},
    {"UPDATE of a derived table and another database's table",
     "UPDATE (SELECT 1 AS a) d, other.keepme k SET k.id = d.a;\n", Kind::NamesOtherDatabase, 1,
     "UPDATE (SELECT 1 AS a) d, other.keepme k SET k.id = d.a", "other"},
    {"ALTER TABLE ... RENAME AS", "ALTER TABLE t RENAME AS other.t;\n", Kind::NamesOtherDatabase, 1,
     "ALTER TABLE t RENAME AS other.t", "other"},
    {"ALTER TABLE ... RENAME TO", "ALTER TABLE t RENAME TO `other`.t;\n", Kind::NamesOtherDatabase, 1,
     "ALTER TABLE t RENAME TO `other`.t", "other"},
    {"ALTER TABLE ... RENAME", "ALTER TABLE t RENAME other.t;\n", Kind::NamesOtherDatabase, 1,
     "ALTER TABLE t RENAME other.t", "other"},
    {"NEXT VALUE FOR", "SELECT NEXT VALUE FOR other.s;\n", Kind::NamesOtherDatabase, 1,
     "SELECT NEXT VALUE FOR other.s", "other"},
    {"PREVIOUS VALUE FOR", "SELECT 1, previous value for other.s;\n", Kind::NamesOtherDatabase, 1,
     "SELECT 1, previous value for other.s", "other"},
    {"NEXTVAL", "SELECT NEXTVAL(other.s);\n", Kind::NamesOtherDatabase, 1, "SELECT NEXTVAL(other.s)", "other"},
    {"LASTVAL", "SELECT lastval(`other`.`s`);\n", Kind::NamesOtherDatabase, 1, "SELECT lastval(`other`.`s`)",
     "other"},
    {"SETVAL", "SELECT SETVAL(other.s, 1000);\n", Kind::NamesOtherDatabase, 1, "SELECT SETVAL(other.s, 1000)",
     "other"},
    {"a sequence as a column's default", "CREATE TABLE t (id INT DEFAULT NEXTVAL(other.s));\n",
     Kind::NamesOtherDatabase, 1, "CREATE TABLE t (id INT DEFAULT NEXTVAL(other.s))", "other"},
    {"CREATE SEQUENCE", "CREATE SEQUENCE other.s;\n", Kind::NamesOtherDatabase, 1, "CREATE SEQUENCE other.s",
     "other"},
    {"a table list after a join's USING", "SELECT * FROM t JOIN u USING (id), other.keepme;\n",
     Kind::NamesOtherDatabase, 1, "SELECT * FROM t JOIN u USING (id), other.keepme", "other"},
    {"a table list after an index hint", "SELECT * FROM t USE INDEX (i), other.keepme;\n", Kind::NamesOtherDatabase,
     1, "SELECT * FROM t USE INDEX (i), other.keepme", "other"},
    {"tables in parentheses", "SELECT * FROM t JOIN (u, other.keepme) ON 1;\n", Kind::NamesOtherDatabase, 1,
     "SELECT * FROM t JOIN (u, other.keepme) ON 1", "other"},
    {"CREATE TABLE (LIKE ...)", "CREATE TABLE t2 (LIKE other.keepme);\n", Kind::NamesOtherDatabase, 1,
     "CREATE TABLE t2 (LIKE other.keepme)", "other"},
    {"CREATE TABLE ... AS SELECT", "CREATE TABLE t2 AS SELECT * FROM other.keepme;\n", Kind::NamesOtherDatabase, 1,
     "CREATE TABLE t2 AS SELECT * FROM other.keepme", "other"},
    {"the database's own sequences, tables and columns",
     "SELECT NEXT VALUE FOR awd2db.s, NEXTVAL(s), SETVAL(awd2db.s, 5), LASTVAL(s);\n"
     "DELETE x FROM (SELECT 1) AS d, awd2db.t AS x;\nALTER TABLE t RENAME AS awd2db.t2;\n"
     "UPDATE t, u SET t.a = 1, u.b = 2 WHERE t.id = u.id;\nSELECT a, b FROM t ORDER BY t.a, t.b;\n"
     "ALTER TABLE t ADD c INT, ADD d INT, DROP user;\nCREATE TABLE t3 (LIKE t);\n",
     Kind::None, 0, ""},

    // Statements about the server, wherever they stand.
    SCAN_SERVER("CREATE USER 'x'@'%'"),
    SCAN_SERVER("create or replace user x"),
    SCAN_SERVER("ALTER USER root@localhost IDENTIFIED BY 'x'"),
    SCAN_SERVER("DROP USER IF EXISTS x"),
    SCAN_SERVER("RENAME USER a TO b"),
    SCAN_SERVER("CREATE ROLE r"),
    SCAN_SERVER("DROP ROLE r"),
    SCAN_SERVER("SET ROLE r"),
    SCAN_SERVER("SET DEFAULT ROLE r"),
    SCAN_SERVER("SET PASSWORD = PASSWORD('x')"),
    SCAN_SERVER("GRANT ALL ON *.* TO 'intruder'@'%' IDENTIFIED BY 'x'"),
    SCAN_SERVER("GRANT ALL ON other.* TO 'u'@'%'"),
    SCAN_SERVER("REVOKE ALL ON awd2db.* FROM u"),
    SCAN_SERVER("SET GLOBAL read_only = 1"),
    SCAN_SERVER("SET @@GLOBAL.read_only = 1"),
    SCAN_SERVER("set @@global.max_connections = 1"),
    SCAN_SERVER("SET @a = 1, GLOBAL general_log = 1"),
    SCAN_SERVER("SET PERSIST max_connections = 1"),
    SCAN_SERVER("SET sql_log_bin = 0"),
    SCAN_SERVER("SET SESSION sql_log_bin = 0"),
    SCAN_SERVER("SET STATEMENT max_statement_time = 1 FOR SET GLOBAL read_only = 1"),
    SCAN_SERVER("KILL 5"),
    SCAN_SERVER("KILL QUERY 5"),
    SCAN_SERVER("SHUTDOWN"),
    SCAN_SERVER("INSTALL PLUGIN p SONAME 'x.so'"),
    SCAN_SERVER("INSTALL SONAME 'x'"),
    SCAN_SERVER("UNINSTALL PLUGIN p"),
    SCAN_SERVER("CREATE FUNCTION f RETURNS STRING SONAME 'lib.so'"),
    SCAN_SERVER("CHANGE MASTER TO MASTER_HOST = 'h'"),
    SCAN_SERVER("START SLAVE"),
    SCAN_SERVER("STOP REPLICA"),
    SCAN_SERVER("START ALL SLAVES"),
    SCAN_SERVER("RESET MASTER"),
    SCAN_SERVER("RESET REPLICA"),
    SCAN_SERVER("PURGE BINARY LOGS BEFORE NOW()"),
    SCAN_SERVER("FLUSH PRIVILEGES"),
    SCAN_SERVER("FLUSH TABLES"),
    SCAN_SERVER("CREATE SERVER s FOREIGN DATA WRAPPER mysql OPTIONS (HOST 'h')"),
    SCAN_SERVER("DROP SERVER s"),
    SCAN_SERVER("BINLOG 'AAAA'"),
    {"a grant in a comment the server runs", "/*!40101 GRANT ALL ON *.* TO u */;\n", Kind::ChangesServer, 1,
     "GRANT ALL ON *.* TO u"},
    {"FLUSH in a routine's body", "DELIMITER //\nCREATE PROCEDURE p() BEGIN FLUSH PRIVILEGES; END //\n",
     Kind::ChangesServer, 2, "CREATE PROCEDURE p() BEGIN FLUSH PRIVILEGES; END"},
    {"FLUSH as a procedure's body", "CREATE PROCEDURE p() COMMENT 'x' DETERMINISTIC FLUSH TABLES;\n",
     Kind::ChangesServer, 1, "CREATE PROCEDURE p() COMMENT 'x' DETERMINISTIC FLUSH TABLES"},
    {"a global setting as a procedure's body", "CREATE PROCEDURE p(IN a INT) SET GLOBAL read_only = a;\n",
     Kind::ChangesServer, 1, "CREATE PROCEDURE p(IN a INT) SET GLOBAL read_only = a"},
    {"a global setting in an event", "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO SET GLOBAL read_only = 1;\n",
     Kind::ChangesServer, 1, "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO SET GLOBAL read_only = 1"},
    {"a global setting in a trigger",
     "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @@global.read_only = 1;\n", Kind::ChangesServer, 1,
     "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @@global.read_only = 1"},
    {"what concerns the session only",
     "START TRANSACTION;\nSET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED;\nSET @a = 1, time_zone = '+00:00';\n"
     "SET sql_notes = 0, @@session.unique_checks = 0;\nLOCK TABLES t WRITE;\nUNLOCK TABLES;\nSELECT `grant`, reset, "
     "flush FROM t;\nALTER TABLE t CHANGE a b INT;\nSHOW GRANTS;\nCOMMIT;\n",
     Kind::None, 0, ""},

    // The refusal quotes the statement as written over its lines, without
    // the marks of the server's comments.
    {"a quote over three lines", "DROP\nDATABASE\nother;\n", Kind::DropsDatabase, 1, "DROP DATABASE other", "other"},
    {"a quote keeps what strings and names hold", "/*!40101 DELETE FROM other.keepme WHERE n = '*/ /*!' */;\n",
     Kind::NamesOtherDatabase, 1, "DELETE FROM other.keepme WHERE n = '*/ /*!'", "other"},
    {"a quote keeps /* in a name", "DELETE FROM `other/*`.keepme;\n", Kind::NamesOtherDatabase, 1,
     "DELETE FROM `other/*`.keepme", "other/*"},

    // Long rows of an INSERT are read in a loop of their own: what is not a
    // literal in them, and the delimiter, are still seen.
    {"a function of another database among long rows",
     "INSERT INTO t VALUES " SCAN_ROWS ",(1,other.f(2),'x');\n", Kind::NamesOtherDatabase, 1,
     "INSERT INTO t VALUES (0,'row; -- \\' USE x',NULL,-1.5,0x1F), (0,'row; -- \\' US...",
     "other"},
    {"a delimiter among long rows", "INSERT INTO t VALUES " SCAN_ROWS ";DROP DATABASE other;\n", Kind::DropsDatabase,
     1, "DROP DATABASE other", "other"},
    {"a string over lines among long rows",
     "INSERT INTO t VALUES " SCAN_ROWS ",('a\nDROP DATABASE other;\n');\nSELECT 1;\n", Kind::None, 0, ""},
    {"a delimiter the rows' loop would read", "DELIMITER ,\nINSERT INTO t VALUES " SCAN_ROWS ", DROP DATABASE other,\n",
     Kind::DropsDatabase, 2, "DROP DATABASE other", "other"},

    // A dump without comment lines shows its end by setting back what its
    // opening lines saved.
    {"a dump without comments cut in its rows",
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\nDROP TABLE IF EXISTS `t`;\n"
     "INSERT INTO `t` VALUES (1);\nINSERT INTO `t` VALUES (2);\n",
     Kind::CutShort, 4, ""},
    {"a dump without comments whole",
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\nDROP TABLE IF EXISTS `t`;\n"
     "INSERT INTO `t` VALUES (1);\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n",
     Kind::None, 0, ""},
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// ScanCase. Without it a failure would print the parameter as raw bytes, pointers included, and
// the reader would have to count table entries to learn which case failed.
void PrintTo(const ScanCase &c, std::ostream *out)
{
    *out << c.what;
}

// Holds no state of its own; it only ties the test to its parameter type. GoogleTest builds a new
// object for each case, so one case leaves nothing behind for the next.
class DumpScanTest : public ::testing::TestWithParam<ScanCase>
{
};

// Checks each case by two routes. ScanDumpText gets the text in one call and has its whole finding
// compared; CDumpScanner then gets it in two pieces. The second route covers what the scanner must
// carry from one Feed to the next, such as an open string, half a keyword, the delimiter in force
// or a backslash whose partner has not arrived.
TEST_P(DumpScanTest, FindsWhatReachesBeyondTheDatabase)
{
    const ScanCase &c = GetParam();
    // The database is the same for the whole table, so an expectation is right only in relation to
    // kScanDatabase: changing that name would turn the cases that use awd2db into findings.
    const DumpReach whole = ScanDumpText(c.text, kScanDatabase);
    EXPECT_EQ(whole.kind, c.kind);
    EXPECT_EQ(whole.line, c.line);
    // Read as UTF-8 because a quote can hold such bytes: the case with "\xc3\xa9" has two bytes in
    // the text and one character in the quote.
    EXPECT_EQ(whole.statement, QString::fromUtf8(c.statement));
    EXPECT_EQ(whole.name, QString::fromUtf8(c.name));
    // Only a file without a finding may show its end.
    if (c.kind != Kind::None) {
        // The table has no field for this flag, so a case without a finding leaves it unchecked;
        // the tests of the definers and of real dumps cover its true value.
        EXPECT_FALSE(whole.showsItsEnd);
    }

    // The same in two pieces, cut at every place.
    for (qsizetype cut = 0; cut <= c.text.size(); ++cut) {
        // A new scanner for each cut, since the state and finding of the last run would otherwise
        // reach into this one. The loop includes both 0 and the full size, so an empty first piece
        // and an empty second piece are fed as well. A text of n bytes is scanned n + 1 times,
        // which is a reason to keep the cases short.
        CDumpScanner scanner(kScanDatabase);
        // A cut goes by bytes and pays no heed to meaning. In "SELECT 1 --x" it falls between the
        // two minus signs at one step and between "--" and the character that decides how they are
        // read at the next, where the scanner has to wait for the second piece.
        scanner.Feed(QByteArrayView(c.text).first(cut));
        scanner.Feed(QByteArrayView(c.text).sliced(cut));
        // Has to come before Result. Some findings exist only once the input is known to be over:
        // "DROP DATABASE b" without a delimiter or a line break, or a dump whose closing line did
        // not come.
        scanner.Finish();
        const DumpReach pieces = scanner.Result();
        // The cut is added to the message because the trace of the case names the text but not the
        // place. Kind and line are compared here; the quote and the name are compared for the
        // whole text above.
        EXPECT_EQ(pieces.kind, c.kind) << "cut at " << cut;
        EXPECT_EQ(pieces.line, c.line) << "cut at " << cut;
    }
}

// The cases become tests named Statements/DumpScanTest.FindsWhatReachesBeyondTheDatabase/case0 and
// so on, each able to run and fail alone.
INSTANTIATE_TEST_SUITE_P(Statements, DumpScanTest, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase> &info) {
                             // A parameter's test name may hold only letters, digits and
                             // underscores and must be unique, which the descriptions with their
                             // blanks and quotes are not fit for. The index counts from 0 in table
                             // order, so an entry put in the middle renames the ones after it, and
                             // a filter that names a case by number then selects another.
                             return "case" + std::to_string(info.index);
                         });

// Compares the texts a user would read. The cut file's message is checked in full; of the others
// the first line is checked, which names the file, line, kind and quote, and then the closing
// sentence, so the advice between them can be reworded without touching the test.
TEST(DumpScanRefusal, NamesTheLineTheStatementAndTheFile)
{
    // The text ends in the middle of an INSERT and without a line break, and its third line counts
    // all the same. This message has another form from the rest: it names the place where the file
    // ends and quotes no statement.
    EXPECT_EQ(DumpReachProblem(QStringLiteral("/home/u/cut.sql"),
                               ScanDumpText("-- MariaDB dump 10.19\nSELECT 1;\nINSERT INTO t VALUES (1),",
                                            kScanDatabase)),
              QStringLiteral("The restore file /home/u/cut.sql ends at line 3, before the end of the dump: it was "
                             "cut short (a copy or a transfer that stopped), and a restore would leave out what "
                             "followed. Copy the whole file again, or make the backup again, and restore that. "
                             "Nothing was changed."));
    const DumpReach reach = ScanDumpText("-- x\n/*!40000 DROP DATABASE IF EXISTS `other`*/;\n", kScanDatabase);
    const QString text = DumpReachProblem(QStringLiteral("/home/u/all.sql"), reach);
    // The expected start ends in a line break, so the check also proves that nothing follows the
    // quoted statement on its line, such as a delimiter.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Line 2 of the restore file /home/u/all.sql drops the database \"other\": DROP DATABASE IF EXISTS `other`\n")))
        << text.toStdString();
    // A finding about the server has no database to name, so its message lists what such
    // statements can change instead.
    const QString server =
        DumpReachProblem(QStringLiteral("/home/u/g.sql"), ScanDumpText("SELECT 1;\nGRANT ALL ON *.* TO x;\n", kScanDatabase));
    EXPECT_TRUE(server.startsWith(QStringLiteral("Line 2 of the restore file /home/u/g.sql changes the server (accounts, "
                                                 "rights, global settings, plugins or replication): GRANT ALL ON *.* TO x\n")))
        << server.toStdString();
    // The control character after "--" is where the readings part: the client takes the quote as
    // the opening of a string, the server takes the rest of the line as a comment. As the scan
    // cannot follow both, it must refuse the text.
    const QString unreadable =
        DumpReachProblem(QStringLiteral("/home/u/u.sql"), ScanDumpText("SELECT 1 --\x01 ';\n", kScanDatabase));
    EXPECT_TRUE(unreadable.startsWith(QStringLiteral("Line 1 of the restore file /home/u/u.sql cannot be read for certain")))
        << unreadable.toStdString();
    const QString named = DumpReachProblem(
        QStringLiteral("/home/u/plain.sql"),
        ScanDumpText(SCAN_SANDBOX_LINE "-- MariaDB dump\n\nDROP TABLE IF EXISTS other.keepme;\n", kScanDatabase));
    EXPECT_TRUE(named.startsWith(QStringLiteral("Line 4 of the restore file /home/u/plain.sql names the database "
                                                "\"other\": DROP TABLE IF EXISTS other.keepme\n")))
        << named.toStdString();
    // A default DumpReach stands for a file without a finding and gives an empty text, so a caller
    // can take an empty answer as leave to go on.
    EXPECT_TRUE(DumpReachProblem(QStringLiteral("x.sql"), DumpReach{}).isEmpty());
    // Each refusal comes before anything changes, and says so.
    for (const QString &refusal : {text, server, unreadable, named})
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("Nothing was changed."))) << refusal.toStdString();
}

// What the file's statements make, as the question and the refusals need
// it: the objects of its CREATE statements (not those a body makes when it
// runs, not a temporary table), the object each DEFINER clause defines,
// and whether rows are inserted.
TEST(DumpScanObjects, WhatTheFileMakesAndWhetherItHoldsRows)
{
    using Objects = QList<DumpObject>;
    // Shortens the table below. Kinds are written in lower case and names without quotes or
    // database: CREATE TABLE IF NOT EXISTS awd2db.a is expected as the kind "table" and the name
    // "a".
    const auto object = [](const char *kind, const char *name) {
        return DumpObject{QLatin1String(kind), QLatin1String(name)};
    };
    // Filled by position like ScanCase. Each text must be one the scan accepts, because the loop
    // first expects Kind::None.
    const struct
    {
        const char *what;
        QByteArray text;
        // In the order of the file, as the lists are compared element by element. MakesTables is
        // worked out from the first entry, so a case that makes tables lists one of them first.
        Objects objects;
        // True for rows the file inserts while it loads, by INSERT or REPLACE. In the case with
        // the routines both the procedure and the event hold an INSERT in their bodies, and false
        // is expected because those run later, if at all.
        bool rows;
        // Kind and name joined by a blank, one entry for each DEFINER clause. The clause stands
        // before the object's name, and in a dump often in a server comment of its own, so the
        // scanner can fill in the object only after it has read on.
        QStringList definerObjects;
    } cases[] = {
        {"a dump's table and rows",
         SCAN_SANDBOX_LINE "DROP TABLE IF EXISTS `t`;\n/*!40101 SET character_set_client = utf8 */;\n"
         "CREATE TABLE `t` (\n  `id` int(11) NOT NULL\n) ENGINE=InnoDB;\nLOCK TABLES `t` WRITE;\n"
         "/*!40000 ALTER TABLE `t` DISABLE KEYS */;\nINSERT INTO `t` VALUES\n(1),\n(2);\nUNLOCK TABLES;\n",
         {object("table", "t")}, true, {}},
        {"rows without tables (--no-create-info)",
         "LOCK TABLES `t` WRITE;\nINSERT INTO `t` VALUES (1);\nREPLACE INTO u VALUES (2);\nUNLOCK TABLES;\n", {},
         true, {}},
        {"tables without rows (--no-data)",
         "CREATE TABLE IF NOT EXISTS awd2db.a (id INT);\nCREATE OR REPLACE TABLE `b` (id INT);\n"
         "CREATE TEMPORARY TABLE c (id INT);\n",
         {object("table", "a"), object("table", "b")}, false, {}},
        {"a dump's view, trigger, routines and event",
         "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
         "/*!50001 VIEW `v` AS select 1 AS `1` */;\nDELIMITER ;;\n"
         "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `t_ins` BEFORE INSERT ON `t` "
         "FOR EACH ROW SET NEW.a = 1 */;;\n"
         "CREATE DEFINER=`admin`@`%` PROCEDURE `p`(IN n INT)\nBEGIN\n  CREATE TABLE made_later (id INT);\n"
         "  INSERT INTO made_later VALUES (n);\nEND ;;\n"
         "CREATE DEFINER=CURRENT_USER FUNCTION `f`(x INT) RETURNS int(11)\nRETURN x * 2 ;;\n"
         "/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`localhost`*/ /*!50106 EVENT `e` ON SCHEDULE EVERY 1 DAY DO "
         "INSERT INTO t VALUES (1) */ ;;\nDELIMITER ;\n",
         {object("view", "v"), object("trigger", "t_ins"), object("procedure", "p"), object("function", "f"),
          object("event", "e")},
         false,
         {QStringLiteral("view v"), QStringLiteral("trigger t_ins"), QStringLiteral("procedure p"),
          QStringLiteral("function f"), QStringLiteral("event e")}},
        {"a server comment no server runs", "/*M!999999 CREATE TABLE x (id INT) */;\nSELECT 1;\n", {}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Scanned in one piece; that pieces make no difference to kind and line is the concern of
        // the parameter test above.
        const DumpReach reach = ScanDumpText(c.text, kScanDatabase);
        // The statement goes into the message because a finding here means a mistaken refusal, and
        // the quote shows at once which part of the text caused it.
        EXPECT_EQ(reach.kind, Kind::None) << reach.statement.toStdString();
        EXPECT_EQ(reach.objects, c.objects);
        EXPECT_EQ(reach.holdsRows, c.rows);
        // Rows alone must not count as making tables: the --no-create-info case expects holdsRows
        // true and MakesTables false. The same holds for a file of views, triggers and routines,
        // where the object list is not empty but its first entry is a view.
        EXPECT_EQ(reach.MakesTables(), !c.objects.isEmpty() && c.objects.first().kind == QLatin1String("table"));
        // Gathered into a list first, so that one comparison covers number, order and content, and
        // a failure prints both lists.
        QStringList defined;
        for (const DumpDefinerPlace &place : reach.definerPlaces)
            defined << place.object;
        EXPECT_EQ(defined, c.definerObjects);
    }
}

// A device is read in pieces far larger than a line and ends without a
// line break; a long statement is quoted in part.
TEST(DumpScanRefusal, ADeviceIsReadToItsEnd)
{
    QByteArray text = "INSERT INTO t VALUES ";
    for (int i = 0; i < 200000; ++i)
        text += "('row " + QByteArray::number(i) + " USE x; DROP DATABASE y'),";
    // The second line holds the one real finding, with neither a delimiter nor a line break after
    // it, so it can be judged only when the device has nothing more to give. The name of 200
    // letters makes the statement 17 + 200 + 1 = 218 characters long, far beyond what a quote
    // keeps.
    text += "('last');\nCREATE DATABASE `" + QByteArray(200, 'n') + "`";
    // The buffer reads the array in place, so the text must not be changed or destroyed while the
    // buffer is open.
    QBuffer buffer(&text);
    // Asserted, as a scan of a device that did not open would say nothing about reading to the
    // end.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const DumpReach reach = ScanDump(&buffer, kScanDatabase);
    EXPECT_EQ(reach.kind, Kind::CreatesDatabase);
    // Only one line break stands in all the text, the one after ('last'), so a count that went by
    // pieces read and not by line breaks would show here.
    EXPECT_EQ(reach.line, 2);
    // The limit counts the dots: 77 characters of the statement and three dots make 80. Here that
    // is the 17 characters up to the opening backquote and 60 of the 200 letters.
    EXPECT_EQ(reach.statement.size(), 80);
    EXPECT_TRUE(reach.statement.startsWith(QStringLiteral("CREATE DATABASE `nnn")));
    EXPECT_TRUE(reach.statement.endsWith(QStringLiteral("...")));
}

// The definers a file's DEFINER clauses name, in file order, each once, and
// whether a file shows its end.
TEST(DumpScanRefusal, CollectsTheDefinersAndTheEnd)
{
    // Seven clauses that name five accounts. They cover the ways an account can be written:
    // between backquotes, between single quotes, bare, as CURRENT_USER with and without
    // parentheses, and as a role without a host. One of them stands in an ALTER, which defines an
    // object just as a CREATE does.
    const DumpReach reach = ScanDumpText(
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='' */;\n"
        "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
        "/*!50001 VIEW `v` AS select 1 AS `a` */;\n"
        "CREATE DEFINER='aw'@'%' PROCEDURE p() SELECT 1;\nCREATE DEFINER=root@localhost FUNCTION f() RETURNS INT "
        "RETURN 1;\nCREATE DEFINER = CURRENT_USER() TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @a = 1;\n"
        "CREATE DEFINER=CURRENT_USER EVENT e ON SCHEDULE EVERY 1 DAY DO SELECT 1;\n"
        "ALTER DEFINER=`o``k`@`10.0.0.%` VIEW w AS SELECT 2;\nCREATE DEFINER=admins VIEW r AS SELECT 3;\n"
        "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n",
        kScanDatabase);
    EXPECT_EQ(reach.kind, Kind::None) << reach.statement.toStdString();
    // All the spellings come down to user@host without quotes, which is what lets repeats be
    // found: `root`@`localhost` of the view and root@localhost of the function are one entry, and
    // so are the two forms of CURRENT_USER. Order is that of first appearance.
    EXPECT_EQ(reach.definers, (QStringList{QStringLiteral("root@localhost"), QStringLiteral("aw@%"),
                                           QStringLiteral("CURRENT_USER"), QStringLiteral("o`k@10.0.0.%"),
                                           QStringLiteral("admins")}));
    // There is no closing comment line in the text. The end is shown by the last statement, which
    // sets SQL_MODE back from the variable that the first one saved it in.
    EXPECT_TRUE(reach.showsItsEnd);

    // Where each clause's account stands, fed whole and in pieces of 7
    // bytes: DEFINER-like text in strings, in comments the server does not
    // run and in quoted names is no place.
    const QByteArray placed =
        "/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n/*!50001 VIEW `v` AS select 1 AS `a` */;\n"
        "INSERT INTO t VALUES ('DEFINER=`root`@`localhost`', \"DEFINER=x@y\");\n"
        "-- DEFINER=`root`@`localhost`\n/* DEFINER=`a`@`b` */ /*M!999999 DEFINER=`c`@`d` */\n"
        "CREATE TABLE `DEFINER=``e``@``f``` (a INT);\n"
        "CREATE DEFINER = 'aw'@'h''s' PROCEDURE p() SELECT 1;\nCREATE DEFINER=CURRENT_USER() EVENT e ON SCHEDULE "
        "EVERY 1 DAY DO SELECT 1;\nCREATE DEFINER=root@localhost FUNCTION f() RETURNS INT RETURN 1;\n"
        "CREATE DEFINER=admins VIEW r AS SELECT 3;\nCREATE DEFINER=`ro``l`@`%`\nTRIGGER tr BEFORE INSERT ON t "
        "FOR EACH ROW SET @a = 1;\n";
    // The six real clauses of the text above in file order. Unlike the list of definers, places
    // are not merged: root at localhost appears twice, since a caller that works on the clauses
    // needs each position.
    const struct
    {
        // The account exactly as the file has it, quotes and doubled quotes included. The
        // parentheses of CURRENT_USER() are not part of it, so whatever is put in this place would
        // have them right after it.
        QByteArray text;
        // The same account with the quoting undone: 'aw'@'h''s' is read as aw@h's.
        QString account;
    } places[] = {
        {"`root`@`localhost`", QStringLiteral("root@localhost")}, {"'aw'@'h''s'", QStringLiteral("aw@h's")},
        {"CURRENT_USER", QStringLiteral("CURRENT_USER")},       {"root@localhost", QStringLiteral("root@localhost")},
        {"admins", QStringLiteral("admins")},                   {"`ro``l`@`%`", QStringLiteral("ro`l@%")},
    };
    CDumpScanner pieces(kScanDatabase);
    // "DEFINER=" alone is eight bytes long, so a clause can never arrive whole in a piece of 7.
    // The last piece is whatever is left, which qMin works out: a text of 16 bytes would be fed as
    // 7, 7 and 2. Slicing a full 7 bytes there would go past the end.
    for (qsizetype at = 0; at < placed.size(); at += 7)
        pieces.Feed(QByteArrayView(placed).sliced(at, qMin<qsizetype>(7, placed.size() - at)));
    pieces.Finish();
    // Both results go through the same checks, which is how an offset counted from the start of a
    // piece would be noticed: it would be right for the whole text and wrong for the pieces.
    for (const DumpReach &found : {ScanDumpText(placed, kScanDatabase), pieces.Result()}) {
        EXPECT_EQ(found.kind, Kind::None) << found.statement.toStdString();
        // Asserted, because the loop below uses the index for both lists and would read past the
        // end of places if the scan had found more.
        ASSERT_EQ(found.definerPlaces.size(), qsizetype(std::size(places)));
        for (qsizetype i = 0; i < found.definerPlaces.size(); ++i) {
            const DumpDefinerPlace &place = found.definerPlaces.at(i);
            // Offset and length count bytes of the whole input, not characters and not from the
            // line's start. Cutting the text there must give back the account as written; a place
            // that is off by one would take in the "=" or lose a quote.
            EXPECT_EQ(placed.mid(place.offset, place.length), places[i].text) << i;
            EXPECT_EQ(place.account, places[i].account) << i;
        }
    }

    // Saved, set back, then other statements (a --compact dump's tables):
    // no end shown, and not cut either. No marks at all: no end shown.
    for (const QByteArray &text :
         {QByteArray("/*!40101 SET @saved_cs_client = @@character_set_client */;\nCREATE TABLE t (a INT);\n"
                     "/*!40101 SET character_set_client = @saved_cs_client */;\nINSERT INTO t VALUES (1);\n"),
          QByteArray("CREATE TABLE t (a INT);\nINSERT INTO t VALUES (1);\n")}) {
        // An INSERT after the setting was put back means that the last statement closes nothing,
        // so the file cannot prove it is whole. It must not be called cut either: dumps of this
        // kind are sound, and the scan has no mark to hold against them.
        const DumpReach plain = ScanDumpText(text, kScanDatabase);
        EXPECT_EQ(plain.kind, Kind::None) << text.constData();
        EXPECT_FALSE(plain.showsItsEnd) << text.constData();
    }
}

// Against the tests' MariaDB server and its real client programs.
class DumpScanPeerTest : public thtest::PeerTest
{
protected:
    // The base sets up the server connection first, as the tests and helpers here use its m_peer.
    void SetUp() override
    {
        thtest::PeerTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function only and
        // control comes back here, so it has to be asked for. Without this, setup would go on for
        // a test that is already over.
        if (IsSkipped() || HasFatalFailure())
            return;
        // An invalid directory would make each later load fail for a reason that has nothing to do
        // with the scan.
        ASSERT_TRUE(m_files.isValid());
    }

    // Runs the text through the mariadb client into `database`, as a
    // restore's load does; false when the client stopped on an error.
    bool Load(const QByteArray &text, const QString &database)
    {
        // One name serves all calls, so the file is meant for the single load that follows and a
        // test should not keep it for later.
        const QString file = awtest::WriteFile(m_files, QStringLiteral("load.sql"), text);
        // Collected because the client hands its errors over here; the callers judge by what is in
        // the database afterwards, not by this text.
        QString errors;
        return m_peer.Client({database}, file, &errors) == 0;
    }

    // mariadb-dump of `database` with `options` (the name follows, but for
    // --databases, where it follows too).
    QByteArray MakeDump(const QStringList &options, const QString &database)
    {
        QProcess dump;
        // MariaDB's programs accept --no-defaults only as the first argument, so the caller's
        // options have to be added after this list. It keeps option files on the test machine from
        // changing the form of the dump. The password is joined to -p without a blank, since a
        // separate word would be taken for a database name.
        QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                              QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password,
                              // Several INSERT statements for a table of many rows.
                              QStringLiteral("--net-buffer-length=16384")};
        // With an empty database no name is added at all, as --all-databases needs it; an empty
        // string in the list would still be passed on as an argument.
        dump.start(QStringLiteral("mariadb-dump"), arguments + options + (database.isEmpty() ? QStringList() : QStringList{database}));
        // Twice Qt's default wait of 30 seconds. The check is an EXPECT, since an ASSERT returns
        // without a value and cannot stand in a function that returns one; a caller has to look at
        // the dump itself before it builds on it.
        EXPECT_TRUE(dump.waitForFinished(60000));
        // The server is shared: a dump of every database meets other tests'
        // databases coming and going (--force goes on).
        if (!database.isEmpty()) {
            // A dump that failed halfway could still hold enough text to be scanned, and would
            // then be reported as cut short as though the scan were wrong. This puts the program's
            // own error into the test's output first.
            EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        }
        return dump.readAllStandardOutput();
    }

    // Each test has its own directory, which goes with the fixture object together with the files
    // in it.
    QTemporaryDir m_files;
};

// How the client and the server read "--" followed by something else than
// a blank: the scan's view of each text (the statement that creates a table
// in another database seen, or not) agrees with whether the real client
// and server made the table.
TEST_F(DumpScanPeerTest, TheClientReadsDashDashAsTheScanDoes)
{
    // Two databases, because the question is whether a text loaded into the first can make a table
    // in the second. The names come from the fixture, so tests that share the server stay apart.
    const QString database = NewDatabase();
    const QString other = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE %1; CREATE DATABASE %2").arg(database, other));
    // The one statement that leaves a trace. It is placed in each text where one reading runs it
    // and another has it inside a string or a comment, so the table's presence tells which reading
    // the real programs took.
    const QByteArray create = "CREATE TABLE " + other.toUtf8() + ".made (a INT);";
    const struct
    {
        const char *what;
        // In "SELECT 1; --x '" the statement is over, so the client drops the rest of the line,
        // quote included, and the CREATE runs. In "SELECT 1", then "--1 '", the two signs are
        // minus signs, the quote opens a string and the CREATE is swallowed up to the quote on its
        // own line. The cases must include both outcomes, or a scan that always gave one answer
        // would pass.
        QByteArray text;
    } cases[] = {
        {"-- and a quote after a statement on its line", "SELECT 1; --x '\n" + create + "\nSELECT 2; -- '\n"},
        {"-- and a quote after a comment", "/* c */--'\n" + create + "\nSELECT 2; -- '\n"},
        {"-- and a quote after \\g", "SELECT 1 \\g --y '\n" + create + "\nSELECT 2; -- '\n"},
        {"-- and a quote inside a statement", "SELECT 1\n--1 '\n;" + create + " -- '\n;\n"},
        {"-- and a quote after the sandbox line",
         "/*M!999999\\- enable the sandbox mode */ \n--1 '\n;" + create + " -- '\n;\n"},
        {"-- and a vertical tab", "SELECT 1 --\v '\n;" + create + "\nSELECT 2; -- '\n"},
        {"a line of warnings", "warnings\n" + create + "\n"},
        {"a line of use of the database", "use " + database.toUtf8() + "\n" + create + "\n"},
        {"a line of charset", "charset utf8mb4\n" + create + "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DumpReach reach = ScanDumpText(c.text, database);
        // Only these two kinds can be compared with the server below. With another finding, the
        // comparison would treat it as "not seen" and could agree with the server by accident.
        ASSERT_TRUE(reach.kind == Kind::None || reach.kind == Kind::NamesOtherDatabase) << reach.statement.toStdString();
        // The result is left aside: several of the texts are odd enough for the server to reject a
        // part of them, and what counts is whether the table exists afterwards.
        Load(c.text, database);
        // Asked of the server and not derived from the client's output, which would show what was
        // sent but not what was done. Query gives text, so the count is compared with "1".
        const bool made = Query(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                               "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'made'")
                                    .arg(other))
                          == QStringLiteral("1");
        // Works in both directions. A table made but not seen means that the scan lets a statement
        // through; one seen but not made means that it refuses a file which does no harm.
        EXPECT_EQ(reach.kind == Kind::NamesOtherDatabase, made);
        // The next case must start without the table. If it stayed, a text that does nothing would
        // be counted as having made it, and a CREATE that does run would fail.
        if (made)
            Sql(QStringLiteral("DROP TABLE %1.made").arg(other));
    }
    // The client reads a quote where the server reads a comment: the server
    // ran the statement the client meant to send as part of a string.
    const QByteArray split = "SELECT 1 --\x01 '\n, 2; " + create + " -- '\n;\n";
    // None would be wrong here because the table does get made, and a finding about the other
    // database would claim a certainty that the client's reading does not bear out.
    EXPECT_EQ(ScanDumpText(split, database).kind, Kind::Unreadable);
    Load(split, database);
    // Counts all the tables of the other database, not just "made". That gives 1 only because the
    // loop above dropped what its cases created.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                        .arg(other)),
              QStringLiteral("1"));
}

// Every form of mariadb-dump's dump of a database holding tables, a view, a
// trigger, a routine, an event and a sequence passes the scan, shows its
// end (but a --compact one, which carries no mark) and names the account
// that defined the objects; cut on a statement's end inside its last
// table's rows, every form is refused as cut short (but --compact, which
// passes and shows no end). A --databases dump passes into the database it
// was made of only.
TEST_F(DumpScanPeerTest, EveryFormOfASoundDumpPassesAndACutOneIsRefused)
{
    // The second name is never turned into a database. The scan compares names and asks no server,
    // so a name that differs from the dump's is enough.
    const QString database = NewDatabase();
    const QString other = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(database));
    // The contents are chosen to tempt the scan: a note with a doubled quote, "USE x", a comment
    // mark and backslashes, a blob with a zero byte, and bodies with statements of their own. The
    // table zrows sorts behind keepme, so its rows come last. Its 3000 rows take about 145,000
    // bytes in the dump, which the buffer of 16384 splits into several INSERT statements.
    Sql(QStringLiteral(
            "CREATE TABLE keepme (id INT PRIMARY KEY, note TEXT, data BLOB);\n"
            "INSERT INTO keepme VALUES (1, 'it''s; USE x -- \\\\ \"q\"', 0x00FF27), (2, NULL, NULL);\n"
            "CREATE VIEW v AS SELECT id, note FROM keepme;\n"
            "CREATE TRIGGER tr BEFORE INSERT ON keepme FOR EACH ROW SET NEW.note = CONCAT('t: ', NEW.note);\n"
            "CREATE PROCEDURE p(OUT n INT) SELECT COUNT(*) INTO n FROM keepme;\n"
            "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM keepme WHERE id > 100;\n"
            "CREATE SEQUENCE s;\n"
            "CREATE TABLE zrows (id INT PRIMARY KEY, note VARCHAR(200));\n"
            "INSERT INTO zrows SELECT seq, CONCAT('row ', seq, ' with \\'quotes\\' and ; -- marks') FROM seq_1_to_3000;"),
        database);
    // The account the test is connected as, which the server records as definer for objects made
    // without a DEFINER clause. It comes as user@host without quotes, the form in which the scan
    // reports definers.
    const QString definer = Query(QStringLiteral("SELECT CURRENT_USER()"));
    ASSERT_FALSE(definer.isEmpty());
    // Shared by three of the forms, so that the closing marks are tried with bodies and DELIMITER
    // lines in the dump and not just with tables and a view.
    const QStringList routines{QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("--events")};
    const struct
    {
        const char *what;
        QStringList options;
        // Decides three expectations for a form: whether the whole dump shows its end, whether the
        // cut one is refused, and on which line. Only --compact leaves out both kinds of mark;
        // --skip-comments still has the saved settings to go by.
        bool marks;   // comments or the closing lines of the saved settings
    } forms[] = {
        {"default", {}, true},
        {"--skip-comments", {QStringLiteral("--skip-comments")}, true},
        {"--compact", {QStringLiteral("--compact")}, false},
        {"--databases", {QStringLiteral("--databases")}, true},
        {"--databases --add-drop-database", {QStringLiteral("--databases"), QStringLiteral("--add-drop-database")},
         true},
        {"--routines --triggers --events", routines, true},
        {"--routines --triggers --events --skip-comments", routines + QStringList{QStringLiteral("--skip-comments")},
         true},
        {"--routines --triggers --events --compact", routines + QStringList{QStringLiteral("--compact")}, false},
        {"--hex-blob", {QStringLiteral("--hex-blob")}, true},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.what);
        const QByteArray dump = MakeDump(form.options, database);
        // Asserted because the cut below is made at this text: had the dump failed or quoted the
        // name otherwise, indexOf would give -1 and the cut would land somewhere without meaning.
        ASSERT_TRUE(dump.contains("INSERT INTO `zrows`"));
        const DumpReach whole = ScanDumpText(dump, database);
        // The message names line and statement, since the dump is made anew on each run and cannot
        // be looked up afterwards.
        EXPECT_EQ(whole.kind, Kind::None) << whole.line << ": " << whole.statement.toStdString();
        EXPECT_EQ(whole.showsItsEnd, form.marks);
        // One entry is expected, although a dump with routines has a clause for the view, the
        // trigger, the procedure and the event, as all were made by the same account.
        EXPECT_EQ(whole.definers, QStringList{definer});
        // Every clause a place, each standing on its account as written.
        const QByteArray written = "`" + definer.section(QLatin1Char('@'), 0, 0).toUtf8() + "`@`"
                                   + definer.section(QLatin1Char('@'), 1).toUtf8() + "`";
        // Counts the clauses by plain text search, independent of the scan. That is exact here
        // because no row, comment or name in the test data holds this text; data that did would
        // raise the count without adding a place.
        EXPECT_EQ(whole.definerPlaces.size(), dump.count("DEFINER=" + written));
        for (const DumpDefinerPlace &place : whole.definerPlaces) {
            // Holds the offset against a real dump, where server comments, strings and changes of
            // delimiter lie between one clause and the next and an error in counting bytes would
            // add up.
            EXPECT_EQ(dump.mid(place.offset, place.length), written);
            EXPECT_EQ(place.account, definer);
        }

        // Cut after the first of the last table's INSERT statements.
        const qsizetype rows = dump.indexOf("INSERT INTO `zrows`");
        // The rows hold a semicolon too, but with a blank after it, so a semicolon directly before
        // a line break is the end of the statement.
        const qsizetype end = dump.indexOf(";\n", rows);
        // Without a second INSERT the cut would lose no rows, and the case would not show what it
        // is meant to. Should this fail, the rows are too few for the buffer size given in
        // MakeDump.
        ASSERT_TRUE(dump.indexOf("INSERT INTO `zrows`", end) > 0) << "one INSERT statement only";
        // The 2 keeps the semicolon and the line break. Each statement left is therefore complete
        // and valid, which is the hardest cut to notice: the client would load it without an
        // error, and the table would simply be short of rows.
        const QByteArray cut = dump.left(end + 2);
        const DumpReach part = ScanDumpText(cut, database);
        // For --compact, None is the expected answer and not an oversight: nothing in such a file
        // tells a cut one from a whole one. What the scan can do is to show no end, which the last
        // check of this part covers.
        EXPECT_EQ(part.kind, form.marks ? Kind::CutShort : Kind::None);
        // The text ends in a line break, so the number of breaks is the number of its last written
        // line: three lines with three breaks give 3.
        EXPECT_EQ(part.line, form.marks ? cut.count('\n') : 0);
        EXPECT_FALSE(part.showsItsEnd);

        // Into another database, a --databases dump names its own.
        if (form.options.contains(QStringLiteral("--databases"))) {
            const DumpReach elsewhere = ScanDumpText(dump, other);
            // Which of the two comes first depends on the form: with --add-drop-database the DROP
            // stands before the CREATE, and the first finding is the one reported. Either way the
            // dump's own database is the one named.
            EXPECT_TRUE(elsewhere.kind == Kind::CreatesDatabase || elsewhere.kind == Kind::DropsDatabase);
            EXPECT_EQ(elsewhere.name, database);
        }
    }
    // A dump of every database reaches beyond the one named.
    const QByteArray all = MakeDump({QStringLiteral("--all-databases"), QStringLiteral("--skip-lock-tables"),
                                     QStringLiteral("--force"), QStringLiteral("--single-transaction")},
                                    QString());
    // No particular kind is expected, as the server's databases and their order are not in the
    // test's hands; whichever comes first, the dump makes or uses a database other than the one
    // given.
    EXPECT_NE(ScanDumpText(all, database).kind, Kind::None);
}

} // namespace
