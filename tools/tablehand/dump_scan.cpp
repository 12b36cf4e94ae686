#include "tools/tablehand/dump_scan.h"

#include <QIODevice>
#include <QRegularExpression>

#include <cctype>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// How much of a statement the refusal quotes.
constexpr int kScanQuotedLength = 80;
// The piece a device is read in.
constexpr qint64 kScanPieceBytes = 1 << 20;

bool ScanWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool ScanBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The statement's beginning as the refusal quotes it: the server-comment
// marks out, cut at the delimiter and the line's end, blanks made single.
QString ScanQuote(const QByteArray &text, const QByteArray &delimiter)
{
    static const QRegularExpression marks(QStringLiteral("/\\*M?!\\d*\\s?|\\*/"));
    QByteArray cut = text;
    const qsizetype lineEnd = cut.indexOf('\n');
    if (lineEnd >= 0)
        cut.truncate(lineEnd);
    QString quoted = QString::fromUtf8(cut).remove(marks);
    const qsizetype end = quoted.indexOf(QString::fromUtf8(delimiter));
    if (end >= 0)
        quoted.truncate(end);
    quoted = quoted.simplified();
    if (quoted.size() > kScanQuotedLength)
        quoted = quoted.left(kScanQuotedLength - 3) + QStringLiteral("...");
    return quoted;
}

} // namespace

void CDumpScanner::Feed(QByteArrayView text)
{
    if (Found())
        return;
    // Whole lines only: what a token needs to be told (a comment's end, a
    // delimiter, an escape) never stands beyond its line.
    const qsizetype lastBreak = text.lastIndexOf('\n');
    if (lastBreak < 0) {
        m_rest += text;
        return;
    }
    if (m_rest.isEmpty()) {
        ScanLines(text.first(lastBreak + 1));
    } else {
        m_rest += text.first(lastBreak + 1);
        ScanLines(m_rest);
        m_rest.clear();
    }
    m_rest = text.sliced(lastBreak + 1).toByteArray();
}

void CDumpScanner::Finish()
{
    ScanLines(m_rest);
    m_rest.clear();
    if (!Found() && m_isDump && !m_lastLineEnds) {
        m_startLine = m_lastLine;
        m_startText.clear();
        Report(DumpReach::Kind::CutShort);
    }
}

void CDumpScanner::ScanLines(QByteArrayView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !Found()) {
        const char c = text[i];
        if (c == '\n') {
            if (m_mode == Mode::LineComment)
                m_mode = Mode::Code;
            ++m_line;
            m_atLineStart = true;
            ++i;
            continue;
        }
        const bool lineStart = std::exchange(m_atLineStart, false);
        if (lineStart) {
            // mariadb-dump names itself in its first lines and ends with
            // its closing line.
            const QByteArrayView rest = text.sliced(i);
            const bool code = m_mode == Mode::Code && !m_inServerComment;
            if (code && m_line <= 3 && (rest.startsWith("-- MariaDB dump") || rest.startsWith("-- MySQL dump")))
                m_isDump = true;
            m_lastLineEnds = code && rest.startsWith("-- Dump completed");
            m_lastLine = m_line;
        }
        switch (m_mode) {
        case Mode::SingleQuote:
        case Mode::DoubleQuote: {
            const char quote = m_mode == Mode::SingleQuote ? '\'' : '"';
            while (i < n && text[i] != quote && text[i] != '\\' && text[i] != '\n')
                ++i;
            if (i >= n || text[i] == '\n')
                continue;
            if (text[i] == '\\') {
                // The escaped character, a line break too, belongs to the string.
                i += (i + 1 < n && text[i + 1] == '\n') ? 1 : 2;
                continue;
            }
            if (i + 1 < n && text[i + 1] == quote)
                i += 2;
            else {
                m_mode = Mode::Code;
                ++i;
            }
            continue;
        }
        case Mode::Backquote:
            while (i < n && text[i] != '`' && text[i] != '\n')
                ++i;
            if (i >= n || text[i] == '\n')
                continue;
            if (i + 1 < n && text[i + 1] == '`')
                i += 2;
            else {
                m_mode = Mode::Code;
                ++i;
            }
            continue;
        case Mode::Comment:
            while (i < n && text[i] != '\n' && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'))
                ++i;
            if (i < n && text[i] == '*') {
                m_mode = Mode::Code;
                i += 2;
            }
            continue;
        case Mode::LineComment:
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        case Mode::Code:
            break;
        }
        if (lineStart && DelimiterLine(text, i)) {
            m_mode = Mode::LineComment;
            continue;
        }
        i = CodeAt(text, i);
    }
}

// The client reads "DELIMITER x" as its command when the line begins a
// statement.
bool CDumpScanner::DelimiterLine(QByteArrayView text, qsizetype i)
{
    if (m_inServerComment || m_started)
        return false;
    qsizetype at = i;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    constexpr QByteArrayView command("delimiter");
    if (text.size() - at <= command.size() || qstrnicmp(text.data() + at, command.data(), command.size()) != 0
        || !ScanBlank(text[at + command.size()]))
        return false;
    at += command.size();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    qsizetype end = at;
    while (end < text.size() && !ScanBlank(text[end]))
        ++end;
    if (end > at)
        m_delimiter = text.sliced(at, end - at).toByteArray();
    return true;
}

qsizetype CDumpScanner::CodeAt(QByteArrayView text, qsizetype i)
{
    const qsizetype n = text.size();
    const char c = text[i];
    const char next = i + 1 < n ? text[i + 1] : '\0';
    if (c == m_delimiter.front() && text.sliced(i).startsWith(m_delimiter)) {
        EndStatement();
        return i + m_delimiter.size();
    }
    if (ScanBlank(c))
        return i + 1;
    if (c == '#' || (c == '-' && next == '-' && (i + 2 >= n || static_cast<unsigned char>(text[i + 2]) <= ' '))) {
        m_mode = Mode::LineComment;
        return i + 1;
    }
    if (c == '/' && next == '*') {
        qsizetype at = i + 2;
        if (at < n && text[at] == 'M' && at + 1 < n && text[at + 1] == '!')
            ++at;
        if (at < n && text[at] == '!') {
            // The server runs what such a comment holds; its version goes.
            ++at;
            while (at < n && std::isdigit(static_cast<unsigned char>(text[at])))
                ++at;
            m_inServerComment = true;
            return at;
        }
        m_mode = Mode::Comment;
        return i + 2;
    }
    if (c == '*' && next == '/' && m_inServerComment) {
        m_inServerComment = false;
        return i + 2;
    }
    if (c == '\\' && i + 1 < n)
        return ClientCommand(text, i);
    if (!m_started)
        StartStatement(text, i);
    if (ScanWordChar(c)) {
        qsizetype end = i + 1;
        while (end < n && ScanWordChar(text[end]))
            ++end;
        Word(text.sliced(i, end - i));
        return end;
    }
    Word(QByteArrayView("("));   // any other sign: no keyword stands here
    switch (c) {
    case '\'': m_mode = Mode::SingleQuote; break;
    case '"': m_mode = Mode::DoubleQuote; break;
    case '`': m_mode = Mode::Backquote; break;
    default: break;
    }
    return i + 1;
}

// A backslash command of the client, which it runs wherever it stands in
// code.
qsizetype CDumpScanner::ClientCommand(QByteArrayView text, qsizetype i)
{
    const char command = text[i + 1];
    const auto reportHere = [&](DumpReach::Kind kind) {
        m_startLine = m_line;
        m_startText = text.sliced(i).toByteArray();
        Report(kind);
    };
    switch (command) {
    case 'u':
    case 'r':
        reportHere(DumpReach::Kind::SwitchesDatabase);
        break;
    case '.':
        reportHere(DumpReach::Kind::LoadsOtherFile);
        break;
    case '!':
        reportHere(DumpReach::Kind::RunsCommand);
        break;
    case 'd': {
        // The new delimiter is the next word; the rest of the line is the
        // command's.
        qsizetype at = i + 2;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        qsizetype end = at;
        while (end < text.size() && !ScanBlank(text[end]))
            ++end;
        if (end > at)
            m_delimiter = text.sliced(at, end - at).toByteArray();
        m_mode = Mode::LineComment;
        return end;
    }
    case 'g':
    case 'G':
    case 'c':
        EndStatement();
        break;
    default:
        break;
    }
    return i + 2;
}

void CDumpScanner::StartStatement(QByteArrayView text, qsizetype at)
{
    m_started = true;
    m_startLine = m_line;
    const qsizetype lineEnd = text.indexOf('\n', at);
    m_startText = text.sliced(at, std::min<qsizetype>((lineEnd < 0 ? text.size() : lineEnd) - at, 4 * kScanQuotedLength)).toByteArray();
}

void CDumpScanner::EndStatement()
{
    m_started = false;
    m_words = 0;
    m_startText.clear();
}

void CDumpScanner::Word(QByteArrayView word)
{
    if (m_words >= 4)
        return;
    m_first[m_words++] = word.toByteArray().toUpper();
    Judge();
}

void CDumpScanner::Judge()
{
    const QByteArray &first = m_first[0];
    const auto isDatabase = [](const QByteArray &word) { return word == "DATABASE" || word == "SCHEMA"; };
    if (m_words == 1) {
        if (first == "USE" || first == "CONNECT")
            Report(DumpReach::Kind::SwitchesDatabase);
        else if (first == "SOURCE")
            Report(DumpReach::Kind::LoadsOtherFile);
        else if (first == "SYSTEM")
            Report(DumpReach::Kind::RunsCommand);
    } else if (m_words == 2 && isDatabase(m_first[1])) {
        if (first == "DROP")
            Report(DumpReach::Kind::DropsDatabase);
        else if (first == "CREATE")
            Report(DumpReach::Kind::CreatesDatabase);
    } else if (m_words == 4 && first == "CREATE" && m_first[1] == "OR" && m_first[2] == "REPLACE"
               && isDatabase(m_first[3])) {
        Report(DumpReach::Kind::CreatesDatabase);
    }
}

void CDumpScanner::Report(DumpReach::Kind kind)
{
    m_found.kind = kind;
    m_found.line = m_startLine;
    m_found.statement = ScanQuote(m_startText, m_delimiter);
}

DumpReach ScanDumpText(QByteArrayView text)
{
    CDumpScanner scanner;
    scanner.Feed(text);
    scanner.Finish();
    return scanner.Result();
}

DumpReach ScanDump(QIODevice *device)
{
    CDumpScanner scanner;
    QByteArray piece(kScanPieceBytes, Qt::Uninitialized);
    while (!scanner.Found()) {
        const qint64 got = device->read(piece.data(), piece.size());
        if (got <= 0)
            break;
        scanner.Feed(QByteArrayView(piece.constData(), got));
    }
    scanner.Finish();
    return scanner.Result();
}

QString DumpReachProblem(const QString &file, const DumpReach &reach)
{
    const char *what = "";
    switch (reach.kind) {
    case DumpReach::Kind::None: return QString();
    case DumpReach::Kind::DropsDatabase: what = "drops a database"; break;
    case DumpReach::Kind::CreatesDatabase: what = "creates a database"; break;
    case DumpReach::Kind::SwitchesDatabase: what = "switches to a database"; break;
    case DumpReach::Kind::LoadsOtherFile: what = "loads another file"; break;
    case DumpReach::Kind::RunsCommand: what = "runs a command"; break;
    case DumpReach::Kind::CutShort:
        return QStringLiteral("The restore file %1 ends at line %2 without the dump's closing line "
                              "(\"-- Dump completed\"): it was cut short and is not loaded.")
            .arg(file)
            .arg(reach.line);
    }
    return QStringLiteral("Line %1 of the restore file %2 %3: %4\n"
                          "A restore loads the tables of one database into the database named here only; "
                          "a dump made with --databases, --all-databases or --add-drop-database is not "
                          "loaded. Make the dump of the database alone (mariadb-dump NAME), as Backup does.")
        .arg(reach.line)
        .arg(file, QLatin1String(what), reach.statement);
}
