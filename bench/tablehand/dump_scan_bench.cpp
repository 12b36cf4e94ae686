// Tablehand's restore-file scan (CDumpScanner) over generated dumps of about
// 100 MB in several of mariadb-dump's shapes, beside a bare read of the same
// file in the same run: QFile in 1 MiB pieces, and read(2) into a buffer as
// `cat file > /dev/null` does. Prints MB/s of each and the scan's share of
// the bare read's speed.
//
//   build/bench-bin/tablehand_scan_bench [MB]     (default 100)
//
// Needs no server. Bounded: three rounds of each reading, one file at a time.

#include "tools/tablehand/dump_scan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Best keeps the fastest of these, so more rounds steady the figures but lengthen each of the
// three readings alike.
constexpr int kRounds = 3;
constexpr qint64 kPieceBytes = 1 << 20;
const QString kDatabase = QStringLiteral("awd2db");

// Row values of rogueaptable as the survey fills it.
QByteArray RogueRow(int id, bool escapes)
{
    static const char *const security[] = {"WPA2-PSK", "WPA3-SAE", "Open", "WEP", "WPA2-Enterprise"};
    static const char *const bands[] = {"2.4GHz", "5GHz", "6GHz"};
    // The remainder gives 977 different names, which repeat as the ids go on.
    QByteArray ssid = "Cafe Network " + QByteArray::number(id % 977);
    // Doubled for C++, so the file holds \' and \" and a backslash pair, and \n and \t as two
    // characters each. The row therefore stays on one line, and its quotes must not end the value
    // for the scan.
    if (escapes)
        ssid = "Joe\\'s \\\"Guest\\\" Wi-Fi\\\\" + QByteArray::number(id % 977) + "\\n\\tline two \\'quoted\\'";
    QByteArray row = "(";
    // Twelve upper-case digits: id 1 gives a0b1000001, padded to 00A0B1000001.
    row += "'" + QByteArray::number(0x00A0B1000000LL + id, 16).rightJustified(12, '0').toUpper() + "',";
    row += "'" + QByteArray(security[id % 5]) + "',";
    row += "'" + QByteArray(bands[id % 3]) + "',";
    row += "'" + ssid + "',";
    row += "'-" + QByteArray::number(30 + id % 60) + "',";
    row += "'" + QByteArray::number(1 + id % 165) + "',";
    row += "'802.11" + QByteArray(id % 2 ? "ac" : "ax") + "',";
    // The last two columns are int in the CREATE TABLE, hence no quotes. The id is the primary
    // key, so the caller must not repeat one.
    row += QByteArray::number(id % 7) + "," + QByteArray::number(id) + ")";
    return row;
}

QByteArray HexRow(int id)
{
    // 96 words of eight digits make 768 digits, a blob of 384 bytes. The unsigned products wrap at
    // 32 bits, so a large id is harmless; id 1 starts with 9E3779B1. Padding keeps the length the
    // same for each row and the digit count even.
    QByteArray hex;
    for (int k = 0; k < 96; ++k)
        hex += QByteArray::number((id * 2654435761u + k * 40503u) & 0xFFFFFFFFu, 16).rightJustified(8, '0');
    // Upper-casing covers the digits alone, so the 0x prefix stays lower case.
    return "(" + QByteArray::number(id) + ",0x" + hex.toUpper() + ",'blob " + QByteArray::number(id) + "')";
}

// SkipComments drops the "--" lines but keeps the settings; Compact drops both, along with the
// DROP, LOCK and closing lines. HexBlob and Escapes are laid out as Default and differ in their
// rows.
enum class Shape { Default, SkipComments, Compact, HexBlob, Escapes };

// A dump of about `bytes` in the shape: mariadb-dump's opening and closing
// lines, a table's creation and its rows in INSERT statements of about 1 MB.
QByteArray MakeDump(Shape shape, qint64 bytes)
{
    const bool comments = shape == Shape::Default || shape == Shape::HexBlob || shape == Shape::Escapes;
    const bool compact = shape == Shape::Compact;
    const bool hex = shape == Shape::HexBlob;
    QByteArray dump = "/*M!999999\\- enable the sandbox mode */ \n";
    if (comments)
        dump += "-- MariaDB dump 10.19-10.11.19-MariaDB, for debian-linux-gnu (x86_64)\n--\n-- Host: localhost    "
                "Database: awd2db\n-- ------------------------------------------------------\n\n";
    if (!compact)
        dump += "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
                "/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;\n"
                "/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;\n/*!40101 SET NAMES utf8mb4 */;\n"
                "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n/*!40103 SET TIME_ZONE='+00:00' */;\n"
                "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;\n"
                "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
                "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
                "/*M!100616 SET @OLD_NOTE_VERBOSITY=@@NOTE_VERBOSITY, NOTE_VERBOSITY=0 */;\n\n";
    const QByteArray table = hex ? "blobtable" : "rogueaptable";
    if (comments)
        dump += "--\n-- Table structure for table `" + table + "`\n--\n\n";
    if (!compact)
        dump += "DROP TABLE IF EXISTS `" + table + "`;\n";
    dump += "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n/*!40101 SET character_set_client = "
            "utf8mb4 */;\n";
    if (hex)
        dump += "CREATE TABLE `blobtable` (\n  `id` int(11) NOT NULL,\n  `data` blob DEFAULT NULL,\n  `note` "
                "varchar(64) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n";
    else
        dump += "CREATE TABLE `rogueaptable` (\n  `rgBSSID` varchar(64) DEFAULT NULL,\n  `rgSecurity` varchar(64) "
                "DEFAULT NULL,\n  `rgBand` varchar(64) DEFAULT NULL,\n  `rgSSID` varchar(255) DEFAULT NULL,\n  "
                "`rgRSSI` varchar(64) DEFAULT NULL,\n  `rgChannel` varchar(64) DEFAULT NULL,\n  `rgRFType` "
                "varchar(64) DEFAULT NULL,\n  `rgGroup` int(11) DEFAULT 0,\n  `ID` int(11) NOT NULL "
                "AUTO_INCREMENT,\n  PRIMARY KEY (`ID`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                "COLLATE=utf8mb4_general_ci;\n";
    dump += "/*!40101 SET character_set_client = @saved_cs_client */;\n\n";
    if (!compact)
        dump += "LOCK TABLES `" + table + "` WRITE;\n/*!40000 ALTER TABLE `" + table + "` DISABLE KEYS */;\n";
    // Runs on across the INSERT statements, which keeps the primary key unique in the whole dump.
    int id = 1;
    while (dump.size() < bytes) {
        QByteArray insert = "INSERT INTO `" + table + "` VALUES ";
        // Both limits are tested before a row is added, so a statement can pass 1 MiB, and the
        // dump its target, by about one row. At 100 MB that makes roughly 100 statements.
        while (insert.size() < (1 << 20) && dump.size() + insert.size() < bytes) {
            insert += hex ? HexRow(id) : RogueRow(id, shape == Shape::Escapes);
            insert += ',';
            ++id;
        }
        // Drops the comma after the last row, where the statement's semicolon goes.
        insert.chop(1);
        dump += insert + ";\n";
    }
    // Without these lines a Compact dump stops right after its last INSERT, with nothing to tell
    // it from a truncated one; main expects the scan to report just that.
    if (!compact)
        dump += "/*!40000 ALTER TABLE `" + table + "` ENABLE KEYS */;\nUNLOCK TABLES;\n"
                "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\n\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
                "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;\n"
                "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n"
                "/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;\n"
                "/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;\n"
                "/*M!100616 SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY */;\n";
    if (comments)
        dump += "\n-- Dump completed on 2026-01-02 10:00:00\n";
    return dump;
}

// The best of the rounds, in seconds.
template <typename Run>
double Best(Run run)
{
    // Higher than a round will take, so the first round replaces it. The minimum is kept because
    // other work on the machine can only add time.
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        run();
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    // Text that is not a number becomes 0 and ends in the usage message.
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: tablehand_scan_bench [MB]\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dump.sql"));
    const struct
    {
        const char *name;
        Shape shape;
    } shapes[] = {
        {"default", Shape::Default},          {"--skip-comments", Shape::SkipComments}, {"--compact", Shape::Compact},
        {"--hex-blob values", Shape::HexBlob}, {"text with escapes", Shape::Escapes},
    };
    std::printf("%-20s %8s %12s %12s %12s %8s\n", "shape", "MB", "read(2) MB/s", "QFile MB/s", "scan MB/s",
                "scan/QFile");
    for (const auto &shape : shapes) {
        // The shift turns MiB into bytes: 100 becomes 104857600.
        const QByteArray dump = MakeDump(shape.shape, megabytes << 20);
        {
            // The inner scope closes the file, which flushes QFile's buffer, before the readings
            // open it by path. Opening for writing truncates the previous shape's dump.
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(dump) != dump.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        // Taken from the real size, which runs a little past the one asked for.
        const double mb = dump.size() / 1048576.0;
        // Allocated outside the timed runs and shared by both bare readings, so neither pays for
        // it.
        QByteArray piece(kPieceBytes, Qt::Uninitialized);
        // Opening and closing count in all three readings, which keeps them comparable.
        const double bare = Best([&] {
            const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
            while (::read(fd, piece.data(), size_t(piece.size())) > 0) {
            }
            ::close(fd);
        });
        const double qfile = Best([&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            while (in.read(piece.data(), piece.size()) > 0) {
            }
        });
        // Outlives the lambda so that the last round's result can be checked below.
        DumpReach reach;
        const double scan = Best([&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            reach = ScanDump(&in, kDatabase);
        });
        // A speed counts only if the scan was right: it must find nothing to report, and see the
        // dump's end in each shape but Compact. SkipComments has no "Dump completed" line, so
        // there the closing SET lines have to be enough.
        if (reach.kind != DumpReach::Kind::None || reach.showsItsEnd == (shape.shape == Shape::Compact)) {
            std::fprintf(stderr, "%s: the scan found %d at line %lld: %s\n", shape.name, int(reach.kind),
                         static_cast<long long>(reach.line), qPrintable(reach.statement));
            return 1;
        }
        // The share is a ratio of times, turned over because speed is the inverse: QFile at 0.05 s
        // and the scan at 0.2 s give 25%.
        std::printf("%-20s %8.1f %12.0f %12.0f %12.0f %7.1f%%\n", shape.name, mb, mb / bare, mb / qfile, mb / scan,
                    100.0 * qfile / scan);
    }
    return 0;
}
