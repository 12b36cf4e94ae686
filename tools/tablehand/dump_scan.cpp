#include "tools/tablehand/dump_scan.h"

#include "db/schema.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// How much of a statement the refusal quotes, and how much of it is kept
// for that while it is read.
constexpr int kScanQuotedLength = 80;
constexpr size_t kScanCaptureBytes = 4 * kScanQuotedLength;
// The piece a device is read in.
constexpr qint64 kScanPieceBytes = 1 << 20;
// The version of a /*M!NNNNNN ... */ comment that no server reaches: its
// contents never run (mariadb-dump's first line is one).
constexpr qint64 kScanNeverVersion = 999999;
// A name is at most 64 characters of up to four bytes; a quoted text longer
// than that is a string. Of a string, what a setting's value may need.
constexpr size_t kScanNameBytes = 256;
constexpr size_t kScanKeptBytes = 1024;

using Kind = DumpReach::Kind;
using Word = CDumpScanner::Word;

// The bytes' classes, looked up once per byte in the loops over text.
enum : quint8 {
    kClassWord = 1,      // a name's or a number's: letters, digits, _, $ and every byte of a multi-byte character
    kClassDigit = 2,
    kClassBlank = 4,     // space, tab, CR, LF, VT, FF
    kClassSingle = 8,    // ends a run of a single-quoted string: ', \, LF
    kClassDouble = 16,   // of a double-quoted one: ", \, LF
    kClassBack = 32,     // of a backquoted name: `, LF
    kClassComment = 64,  // of a comment: *, LF
    kClassHex = 128,     // a hexadecimal digit
};

struct ScanClasses
{
    quint8 of[256] = {};
    constexpr ScanClasses()
    {
        for (int c = 0; c < 256; ++c) {
            quint8 k = 0;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
                || c >= 0x80)
                k |= kClassWord;
            if (c >= '0' && c <= '9')
                k |= kClassDigit;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
                k |= kClassBlank;
            if (c == '\'' || c == '\\' || c == '\n')
                k |= kClassSingle;
            if (c == '"' || c == '\\' || c == '\n')
                k |= kClassDouble;
            if (c == '`' || c == '\n')
                k |= kClassBack;
            if (c == '*' || c == '\n')
                k |= kClassComment;
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                k |= kClassHex;
            of[c] = k;
        }
    }
};
constexpr ScanClasses kScanClasses;

inline quint8 ScanClass(char c)
{
    return kScanClasses.of[static_cast<unsigned char>(c)];
}
inline bool ScanWordChar(char c)
{
    return (ScanClass(c) & kClassWord) != 0;
}
inline bool ScanDigit(char c)
{
    return (ScanClass(c) & kClassDigit) != 0;
}
inline bool ScanBlank(char c)
{
    return (ScanClass(c) & kClassBlank) != 0;
}

// The first byte at or after `i` that is neither a space nor a tab.
inline qsizetype SkipSpaceTab(QByteArrayView text, qsizetype i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

// The first byte at or after `i` whose class holds `stop`, or `n`.
inline qsizetype ScanUntil(const char *p, qsizetype i, qsizetype n, quint8 stop)
{
    while (i + 4 <= n) {
        if (ScanClass(p[i]) & stop)
            return i;
        if (ScanClass(p[i + 1]) & stop)
            return i + 1;
        if (ScanClass(p[i + 2]) & stop)
            return i + 2;
        if (ScanClass(p[i + 3]) & stop)
            return i + 3;
        i += 4;
    }
    while (i < n && !(ScanClass(p[i]) & stop))
        ++i;
    return i;
}

Word ScanUpper(QByteArrayView text)
{
    Word word;
    if (text.size() >= qsizetype(sizeof(word.text))) {
        word.size = -1;
        return word;
    }
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char c = text[k];
        word.text[k] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    word.size = qint8(text.size());
    return word;
}

Word ScanMark(const char *text)
{
    return ScanUpper(QByteArrayView(text));
}

bool ScanOneOf(const Word &word, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return word.Is(w); });
}

QByteArray ScanLower(QByteArrayView text)
{
    return text.toByteArray().toLower();
}

// The SQL modes that read quotes otherwise: NO_BACKSLASH_ESCAPES, and
// ANSI_QUOTES with the combinations that hold it.
constexpr const char *kScanUnsafeModes[] = {"NO_BACKSLASH_ESCAPES", "ANSI", "DB2", "MAXDB", "MSSQL", "ORACLE",
                                            "POSTGRESQL"};

// The client character sets whose characters may hold the byte of a
// backslash or a quote: the server reads strings in them otherwise.
bool ScanUnsafeCharset(const QByteArray &lower)
{
    for (const char *name : {"big5", "cp932", "gbk", "sjis", "gb18030"})
        if (lower == name)
            return true;
    return false;
}

// A system variable's name without its @@ and its scope: @@session.sql_mode.
QByteArray ScanSystemVariable(const QByteArray &variable)
{
    if (!variable.startsWith("@@"))
        return QByteArray();
    const QByteArray name = variable.mid(2);
    return name.mid(name.lastIndexOf('.') + 1);
}

bool ScanUserVariable(QByteArrayView variable)
{
    return variable.size() > 1 && variable[0] == '@' && variable[1] != '@';
}

// Where the line that holds `at` ends (its break, or the text's end).
qsizetype ScanLineEnd(QByteArrayView text, qsizetype at)
{
    const void *end = std::memchr(text.data() + at, '\n', size_t(text.size() - at));
    return end ? static_cast<const char *>(end) - text.data() : text.size();
}

// The end of the number that begins at `i` with a digit: digits, a
// fraction, an exponent; or of the hexadecimal and binary numbers. Returns
// `i` when a word begins there (a name may begin with digits).
qsizetype ScanNumberEnd(QByteArrayView text, qsizetype i)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    qsizetype end = i;
    while (end < n && ScanWordChar(p[end]))
        ++end;
    const qsizetype length = end - i;
    const auto all = [&](qsizetype from, auto accept) {
        for (qsizetype k = from; k < end; ++k)
            if (!accept(p[k]))
                return false;
        return true;
    };
    bool digitsOnly = false;
    if (length > 2 && p[i] == '0' && (p[i + 1] == 'x' || p[i + 1] == 'X')) {
        if (!all(i + 2, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            return i;
    } else if (length > 2 && p[i] == '0' && (p[i + 1] == 'b' || p[i + 1] == 'B')) {
        if (!all(i + 2, [](char c) { return c == '0' || c == '1'; }))
            return i;
    } else {
        // Digits, then an exponent's e and its digits.
        qsizetype k = i;
        while (k < end && ScanDigit(p[k]))
            ++k;
        if (k == i)
            return i;
        digitsOnly = k == end;
        if (k < end) {
            if (p[k] != 'e' && p[k] != 'E')
                return i;
            if (!all(k + 1, ScanDigit))
                return i;
        }
    }
    if (digitsOnly && end < n && p[end] == '.' && (end + 1 >= n || !ScanWordChar(p[end + 1]) || ScanDigit(p[end + 1]))) {
        ++end;
        while (end < n && ScanDigit(p[end]))
            ++end;
        if (end < n && (p[end] == 'e' || p[end] == 'E')) {
            ++end;
            while (end < n && ScanDigit(p[end]))
                ++end;
        }
    }
    // An exponent's sign: 1e+5, 1.5E-3.
    if (end > i && (p[end - 1] == 'e' || p[end - 1] == 'E') && end + 1 < n && (p[end] == '+' || p[end] == '-')
        && ScanDigit(p[end + 1])) {
        end += 2;
        while (end < n && ScanDigit(p[end]))
            ++end;
    }
    return end;
}

// The refusal's quote of a statement: its beginning, blanks made single,
// cut to the quote's length.
QString ScanQuote(const std::string &captured)
{
    QString quoted = QString::fromUtf8(captured.data(), qsizetype(captured.size())).simplified();
    if (quoted.size() > kScanQuotedLength)
        quoted = quoted.left(kScanQuotedLength - 3) + QStringLiteral("...");
    return quoted;
}

// The client's named commands and whether each takes parameters.
struct ScanNamedCommand
{
    const char *name;
    bool parameters;
};
constexpr ScanNamedCommand kScanNamedCommands[] = {
    {"?", true},        {"charset", true},  {"clear", false},     {"connect", true}, {"edit", false},
    {"ego", false},     {"exit", false},    {"go", false},        {"help", true},    {"nopager", false},
    {"notee", false},   {"nowarning", false}, {"pager", true},    {"print", false},  {"prompt", true},
    {"quit", false},    {"rehash", false},  {"sandbox", false},   {"source", true},  {"status", false},
    {"system", true},   {"tee", true},      {"use", true},        {"warnings", false},
};

} // namespace

bool CDumpScanner::Word::Is(const char *word) const
{
    const size_t length = std::strlen(word);
    return size >= 0 && size_t(size) == length && std::memcmp(text, word, length) == 0;
}

bool CDumpScanner::Word::operator==(const Word &other) const
{
    return size >= 0 && size == other.size && std::memcmp(text, other.text, size_t(size)) == 0;
}

CDumpScanner::CDumpScanner(const QString &database) : m_database(database.toUtf8())
{
    m_quoted.reserve(kScanKeptBytes);
    m_capture.reserve(kScanCaptureBytes + 8);
}

void CDumpScanner::Feed(QByteArrayView text)
{
    if (m_done)
        return;
    const qint64 start = m_fedBytes;
    m_fedBytes += text.size();
    // Whole lines only: what a token needs to be told (a comment's end, a
    // delimiter, an escape, a client command's parameters) never stands
    // beyond its line.
    const void *found = memrchr(text.data(), '\n', size_t(text.size()));
    const qsizetype lastBreak = found ? static_cast<const char *>(found) - text.data() : -1;
    if (lastBreak < 0) {
        m_rest += text;
        return;
    }
    if (m_rest.isEmpty()) {
        m_scanBase = start;
        ScanLines(text.first(lastBreak + 1));
    } else {
        m_scanBase = start - m_rest.size();
        m_rest += text.first(lastBreak + 1);
        ScanLines(m_rest);
        m_rest.clear();
    }
    m_rest = text.sliced(lastBreak + 1).toByteArray();
}

void CDumpScanner::Finish()
{
    m_scanBase = m_fedBytes - m_rest.size();
    ScanLines(m_rest);
    m_rest.clear();
    if (m_done)
        return;
    // The client sends the last statement at the file's end.
    if (m_definer == 3)
        AddDefiner(m_definerUser);
    if (!Found())
        EndStatement();
    if (Found())
        return;
    // The settings the opening statements saved: set back after the last
    // other statement (the dump's closing lines), set back before one (not
    // the dump's closing lines: a --compact dump's tables), or never.
    int open = 0, closed = 0;
    for (const QByteArray &variable : std::as_const(m_startSaves)) {
        if (m_setBackEarly.contains(variable))
            continue;
        if (m_setBackLately.contains(variable))
            ++closed;
        else
            ++open;
    }
    if ((m_isDump && !m_lastLineEnds) || open > 0) {
        m_capture.clear();
        Report(Kind::CutShort);
        m_found.line = m_lastLine;
        m_done = true;
        return;
    }
    m_found.showsItsEnd = closed > 0;
}

void CDumpScanner::ScanLines(QByteArrayView text)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !m_done) {
        const char c = p[i];
        if (c == '\n') {
            NewLine();
            ++i;
            continue;
        }
        if (m_atLineStart) {
            m_atLineStart = false;
            const qsizetype at = LineStart(text, i);
            if (at != i || m_done) {
                i = at;
                continue;
            }
        }
        if (m_mode != Mode::Code)
            i = QuotedAt(text, i);
        else
            i = CodeAt(text, i);
    }
}

void CDumpScanner::NewLine()
{
    if (m_mode == Mode::LineComment)
        m_mode = Mode::Code;
    // A client command named at a statement's start takes its line.
    if (m_mode == Mode::Code && m_endAtLineEnd && !Found())
        EndStatement();
    // The refusal quotes its statement up to the line of the finding.
    if (Found()) {
        m_done = true;
        return;
    }
    Capture(" ");
    ++m_line;
    m_atLineStart = true;
}

qsizetype CDumpScanner::LineStart(QByteArrayView text, qsizetype i)
{
    // mariadb-dump names itself in its first lines and ends with its
    // closing line.
    const QByteArrayView rest = text.sliced(i);
    const bool code = m_mode == Mode::Code && !m_inServerComment;
    if (code && m_line <= 3 && (rest.startsWith("-- MariaDB dump") || rest.startsWith("-- MySQL dump")))
        m_isDump = true;
    m_lastLineEnds = code && rest.startsWith("-- Dump completed");
    m_lastLine = m_line;
    // The client's commands that take a line stand where its statement
    // holds nothing yet.
    if (!code || m_clientHolds || Found())
        return i;
    if (DelimiterLine(text, i)) {
        m_mode = Mode::LineComment;
        return i;
    }
    return LineCommand(text, i);
}

// The client reads "DELIMITER x" as its command when its statement holds
// nothing yet.
bool CDumpScanner::DelimiterLine(QByteArrayView text, qsizetype i)
{
    const qsizetype at = SkipSpaceTab(text, i);
    constexpr QByteArrayView command("delimiter");
    if (text.size() - at <= command.size() || qstrnicmp(text.data() + at, command.data(), command.size()) != 0
        || !ScanBlank(text[at + command.size()]))
        return false;
    TakeDelimiter(text, at + command.size());
    return true;
}

// The new delimiter is the first word at or after `at` (blanks skipped); a
// command without one keeps the delimiter it had.
void CDumpScanner::TakeDelimiter(QByteArrayView text, qsizetype at)
{
    at = SkipSpaceTab(text, at);
    qsizetype end = at;
    while (end < text.size() && !ScanBlank(text[end]))
        ++end;
    if (end > at)
        m_delimiter = text.sliced(at, end - at).toByteArray();
}

// A line that begins with a named command of the client while its
// statement holds nothing, and holds neither the delimiter nor \g, is the
// command's: the client reads nothing else of it. Returns `i` when the line
// is read as statements, else the line's end.
qsizetype CDumpScanner::LineCommand(QByteArrayView text, qsizetype i)
{
    const qsizetype lineEnd = ScanLineEnd(text, i);
    const QByteArrayView line = text.sliced(i, lineEnd - i);
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    qsizetype end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
        ++end;
    const QByteArrayView name = line.sliced(at, end - at);
    if (name.isEmpty() || name.size() > 9 || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '?'))
        return i;
    const ScanNamedCommand *command = nullptr;
    for (const ScanNamedCommand &known : kScanNamedCommands)
        if (qstrnicmp(name.data(), name.size(), known.name, qsizetype(std::strlen(known.name))) == 0)
            command = &known;
    if (!command || line.contains(m_delimiter) || line.contains("\\g"))
        return i;
    // Its parameters, blanks around them out.
    QByteArrayView parameters = line.sliced(end);
    while (!parameters.isEmpty() && ScanBlank(parameters.front()))
        parameters = parameters.sliced(1);
    while (!parameters.isEmpty() && ScanBlank(parameters.back()))
        parameters.chop(1);
    const QByteArray word = QByteArray(command->name);
    const QByteArrayView quoted = line.sliced(at);
    if (!command->parameters && !parameters.isEmpty()) {
        // Not the command (the client sends such a line to the server):
        // read with care, it is refused.
        ReportLine(Kind::Unreadable, quoted);
        return lineEnd;
    }
    if (word == "use") {
        QByteArray database;
        if (parameters.size() >= 2 && parameters.front() == '`' && parameters.back() == '`'
            && !parameters.sliced(1, parameters.size() - 2).contains('`'))
            database = parameters.sliced(1, parameters.size() - 2).toByteArray();
        else if (!parameters.isEmpty() && std::all_of(parameters.begin(), parameters.end(), ScanWordChar))
            database = parameters.toByteArray();
        if (database.isEmpty())
            ReportLine(Kind::Unreadable, quoted);
        else if (database != m_database)
            ReportLine(Kind::SwitchesDatabase, quoted, database);
    } else if (word == "connect") {
        ReportLine(Kind::SwitchesDatabase, quoted);
    } else if (word == "quit" || word == "exit") {
        ReportLine(Kind::EndsEarly, quoted);
    } else if (word == "source") {
        ReportLine(Kind::LoadsOtherFile, quoted);
    } else if (word == "system" || word == "pager" || word == "edit") {
        ReportLine(Kind::RunsCommand, quoted);
    } else if (word == "tee") {
        ReportLine(Kind::WritesFile, quoted);
    } else if (word == "charset") {
        if (!std::all_of(parameters.begin(), parameters.end(), ScanWordChar))
            ReportLine(Kind::Unreadable, quoted);
        else if (ScanUnsafeCharset(ScanLower(parameters)))
            ReportLine(Kind::ChangesReading, quoted);
    }
    return lineEnd;
}

void CDumpScanner::Capture(QByteArrayView text)
{
    if (!m_started || m_capture.size() >= kScanCaptureBytes)
        return;
    for (const char c : text) {
        if (ScanBlank(c)) {
            if (!m_capture.empty() && m_capture.back() != ' ')
                m_capture.push_back(' ');
        } else {
            m_capture.push_back(c);
        }
        if (m_capture.size() >= kScanCaptureBytes)
            return;
    }
}

// Strings, quoted names and comments, up to their end or the line's.
qsizetype CDumpScanner::QuotedAt(QByteArrayView text, qsizetype i)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    const auto keep = [this](QByteArrayView part) {
        if (m_quoted.size() + size_t(part.size()) > kScanKeptBytes)
            m_quoteTooLong = true;
        else
            m_quoted.append(part.data(), size_t(part.size()));
    };
    switch (m_mode) {
    case Mode::SingleQuote:
    case Mode::DoubleQuote:
    case Mode::Backquote: {
        const Mode mode = m_mode;
        const char quote = mode == Mode::SingleQuote ? '\'' : mode == Mode::DoubleQuote ? '"' : '`';
        const quint8 stop = mode == Mode::SingleQuote ? kClassSingle : mode == Mode::DoubleQuote ? kClassDouble
                                                                                                : kClassBack;
        // The client reads a backslash as an escape in strings, not in names.
        const bool name = mode != Mode::SingleQuote;
        while (true) {
            const qsizetype from = i;
            i = ScanUntil(p, i, n, stop);
            if (m_quoteRuns && !m_quoteTooLong)
                keep(text.sliced(from, i - from));
            Capture(text.sliced(from, i - from));
            if (i >= n || p[i] == '\n')
                return i;
            if (p[i] == '\\') {
                // The escaped character, a line break too, belongs to the string.
                if (i + 1 < n && p[i + 1] != '\n') {
                    if (m_quoteRuns && !m_quoteTooLong)
                        keep(text.sliced(i + 1, 1));
                    Capture(text.sliced(i, 2));
                    i += 2;
                    continue;
                }
                Capture(text.sliced(i, 1));
                return i + 1;
            }
            if (i + 1 < n && p[i + 1] == quote) {
                if (m_quoteRuns && !m_quoteTooLong)
                    keep(text.sliced(i, 1));
                Capture(text.sliced(i, 2));
                i += 2;
                continue;
            }
            break;
        }
        Capture(text.sliced(i, 1));
        m_mode = Mode::Code;
        m_tokenStart = m_quoteStart;
        m_tokenEnd = m_scanBase + i + 1;
        if (m_quoteRuns) {
            const QByteArrayView quoted(m_quoted.data(), qsizetype(m_quoted.size()));
            if (m_quoteIsVariable) {
                OnToken(Token::Variable, "@" + quoted.toByteArray());
            } else if (!name || m_quoteTooLong || m_quoted.size() > kScanNameBytes) {
                OnToken(Token::String, quoted);
            } else {
                OnToken(Token::Name, quoted);
            }
        }
        m_quoteIsVariable = false;
        return i + 1;
    }
    case Mode::Comment:
        while (true) {
            i = ScanUntil(p, i, n, kClassComment);
            if (i >= n || p[i] == '\n')
                return i;
            if (i + 1 < n && p[i + 1] == '/') {
                m_mode = Mode::Code;
                return i + 2;
            }
            ++i;
        }
    case Mode::LineComment:
        return ScanLineEnd(text, i);
    case Mode::Code:
        break;
    }
    return i;
}

qsizetype CDumpScanner::CodeAt(QByteArrayView text, qsizetype i)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    const char c = p[i];
    if (m_values && (c == ',' || c == '(') && !m_nameOpen && Runs() && m_capture.size() >= kScanCaptureBytes
        && m_valuesDelimiter) {
        const qsizetype end = ValuesAt(text, i);
        if (end > i)
            return end;
    }
    const char next = i + 1 < n ? p[i + 1] : '\0';
    if (c == m_delimiter.front() && text.sliced(i).startsWith(m_delimiter)) {
        EndStatement();
        return i + m_delimiter.size();
    }
    if (ScanBlank(c)) {
        Capture(" ");
        return i + 1;
    }
    if (c == '#') {
        m_mode = Mode::LineComment;
        Capture(" ");
        return i + 1;
    }
    if (c == '-' && next == '-') {
        // The client drops "--" and the line's rest where its statement
        // holds nothing yet; elsewhere "--" and a blank (or the line's end)
        // begin a comment for the client and the server alike, and "--"
        // and a printable character are two minus signs for both. "--" and
        // another byte (a control character, a byte of a multi-byte
        // character) the server may read as a comment where the client
        // reads on: the text cannot be read for certain.
        const char third = i + 2 < n ? p[i + 2] : '\n';
        if (!m_clientHolds || ScanBlank(third)) {
            m_mode = Mode::LineComment;
            Capture(" ");
            return i + 2;
        }
        if (static_cast<unsigned char>(third) < 0x21 || static_cast<unsigned char>(third) > 0x7e) {
            if (Runs()) {
                if (!m_started)
                    StartStatement();
                Capture(text.sliced(i, 2));
                Report(Kind::Unreadable);
            }
            return i + 2;
        }
    }
    if (c == '/' && next == '*') {
        qsizetype at = i + 2;
        if (at + 1 < n && p[at] == 'M' && p[at + 1] == '!')
            ++at;
        if (at < n && p[at] == '!') {
            // The server runs what such a comment holds when it has reached
            // the version; the version goes. The client keeps it.
            m_clientHolds = true;
            const qsizetype digits = ++at;
            while (at < n && ScanDigit(p[at]))
                ++at;
            const qint64 version = at > digits ? text.sliced(digits, at - digits).toByteArray().toLongLong() : 0;
            m_inServerComment = true;
            m_neverRuns = version >= kScanNeverVersion;
            return at;
        }
        m_mode = Mode::Comment;
        Capture(" ");
        return i + 2;
    }
    if (c == '*' && next == '/' && m_inServerComment) {
        m_inServerComment = false;
        m_neverRuns = false;
        return i + 2;
    }
    m_clientHolds = true;
    // The client runs its commands in the comments the server runs too.
    if (c == '\\' && i + 1 < n && p[i + 1] != '\n')
        return ClientCommand(text, i);
    if (Runs() && !m_started)
        StartStatement();
    if (c == '\'' || c == '"' || c == '`') {
        m_mode = c == '\'' ? Mode::SingleQuote : c == '"' ? Mode::DoubleQuote : Mode::Backquote;
        if (!m_quoteIsVariable)
            m_quoteStart = m_scanBase + i;
        m_quoted.clear();
        m_quoteTooLong = false;
        m_quoteRuns = Runs();
        if (m_quoteRuns)
            Capture(text.sliced(i, 1));
        return i + 1;
    }
    if (!Runs())
        return i + 1;
    // A point after a name goes on with the name; elsewhere it may begin a number.
    if (ScanWordChar(c) || (c == '.' && ScanDigit(next) && !m_nameOpen))
        return WordAt(text, i);
    if (c == '@') {
        // @name, @@name, @@session.name; @`name` and @'name' end with their quote.
        qsizetype end = i + 1;
        if (end < n && p[end] == '@')
            ++end;
        while (end < n && (ScanWordChar(p[end]) || p[end] == '.'))
            ++end;
        Capture(text.sliced(i, end - i));
        // A quoted name is the variable's: the token comes with it.
        m_quoteIsVariable = end < n && (p[end] == '`' || p[end] == '\'' || p[end] == '"');
        m_quoteStart = m_tokenStart = m_scanBase + i;
        m_tokenEnd = m_scanBase + end;
        if (!m_quoteIsVariable)
            OnToken(Token::Variable, text.sliced(i, end - i));
        return end;
    }
    if (c == '=' || (c == ':' && next == '=')) {
        const qsizetype length = c == '=' ? 1 : 2;
        Capture(text.sliced(i, length));
        OnToken(Token::Equals, text.sliced(i, length));
        return i + length;
    }
    Capture(text.sliced(i, 1));
    switch (c) {
    case '.': OnToken(Token::Dot); break;
    case ',': OnToken(Token::Comma); break;
    case '(': OnToken(Token::Open); break;
    case ')': OnToken(Token::Close); break;
    case ';': OnToken(Token::Semicolon); break;
    case '*': OnToken(Token::Star, QByteArrayView("*")); break;
    default: OnToken(Token::Other); break;
    }
    return i + 1;
}

// The rows of an INSERT or REPLACE: parentheses, commas, blanks, strings,
// numbers and NULL, which reach nothing and change nothing the scan
// follows, read in a tight loop. Stops before anything else (a word, a
// name, a comment, a line's end, the delimiter), which is read as
// statements are, with the parentheses it stands in.
qsizetype CDumpScanner::ValuesAt(QByteArrayView text, qsizetype i)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    const qsizetype from = i;
    int depth = 0;
    qsizetype between = i;   // the last place between two rows
    while (i < n) {
        const char c = p[i];
        if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            if (depth == 0)
                break;
            if (--depth == 0)
                between = i + 1;
            ++i;
        } else if (c == ',' || c == ' ') {
            ++i;
            if (depth == 0)
                between = i;
        } else if (c == '\'') {
            // A string up to its quote on this line; escapes and doubled quotes stay in it.
            qsizetype k = i + 1;
            bool closed = false;
            while (true) {
                k = ScanUntil(p, k, n, kClassSingle);
                if (k >= n || p[k] == '\n')
                    break;
                if (p[k] == '\\') {
                    if (k + 1 >= n || p[k + 1] == '\n')
                        break;
                    k += 2;
                    continue;
                }
                if (k + 1 < n && p[k + 1] == '\'') {
                    k += 2;
                    continue;
                }
                closed = true;
                break;
            }
            if (!closed)
                break;
            i = k + 1;
        } else if (ScanDigit(c) || (c == '-' && i + 1 < n && ScanDigit(p[i + 1]))) {
            qsizetype k = c == '-' ? i + 1 : i;
            qsizetype end = k;
            while (end < n && ScanWordChar(p[end]))
                ++end;
            bool number = true;
            if (end - k > 2 && p[k] == '0' && (p[k + 1] == 'x' || p[k + 1] == 'X')) {
                for (qsizetype d = k + 2; d < end && number; ++d)
                    number = (ScanClass(p[d]) & kClassHex) != 0;
            } else {
                for (qsizetype d = k; d < end && number; ++d)
                    number = ScanDigit(p[d]);
                if (number && end < n && p[end] == '.') {
                    ++end;
                    while (end < n && ScanDigit(p[end]))
                        ++end;
                    number = end >= n || !ScanWordChar(p[end]);
                }
            }
            if (!number || (end < n && (p[end] == '.' || p[end] == '-' || p[end] == '+')))
                break;
            i = end;
        } else if (c == 'N' && n - i >= 5 && std::memcmp(p + i, "NULL", 4) == 0 && !ScanWordChar(p[i + 4])
                   && p[i + 4] != '.') {
            i += 4;
        } else {
            break;
        }
    }
    // What follows is read as statements are, from the last place between
    // two rows (a row's parts once more: they change nothing).
    if (between == from)
        return from;
    m_tokens += 2;
    m_partTokens += 2;
    m_innerTokens += 2;
    m_beforeToken = m_currentToken = Token::Comma;
    m_expect = Expect::Nothing;
    m_prev[0] = Word();
    m_prev[1] = Word();
    m_prepare = 0;
    m_definer = 0;
    return between;
}

// A word, or a number.
qsizetype CDumpScanner::WordAt(QByteArrayView text, qsizetype i)
{
    // After a name's point a name part comes, digits or not.
    if ((ScanDigit(text[i]) || text[i] == '.') && !m_nameWantsPart) {
        const qsizetype end = text[i] == '.' ? ScanNumberEnd(text, i + 1) : ScanNumberEnd(text, i);
        if (end > i) {
            Capture(text.sliced(i, end - i));
            OnToken(Token::Number);
            return end;
        }
    }
    qsizetype end = i + 1;
    while (end < text.size() && ScanWordChar(text[end]))
        ++end;
    Capture(text.sliced(i, end - i));
    m_tokenStart = m_scanBase + i;
    m_tokenEnd = m_scanBase + end;
    OnToken(Token::Word, text.sliced(i, end - i));
    return end;
}

// A backslash command of the client, which it runs wherever it stands in
// code. A command that takes parameters takes the rest of its line (up to
// the delimiter, or to the end of the server comment it stands in).
qsizetype CDumpScanner::ClientCommand(QByteArrayView text, qsizetype i)
{
    const char command = text[i + 1];
    const auto reportHere = [&](Kind kind) {
        if (m_nameOpen)
            FinishName(false);
        if (!Found())
            ReportLine(kind, text.sliced(i, ScanLineEnd(text, i) - i));
        return text.size();
    };
    switch (command) {
    case 'u':
    case 'r':
        return reportHere(Kind::SwitchesDatabase);
    case '.':
        return reportHere(Kind::LoadsOtherFile);
    case '!':
    case 'P':
        return reportHere(Kind::RunsCommand);
    case 'T':
        return reportHere(Kind::WritesFile);
    case 'q':
        return reportHere(Kind::EndsEarly);
    case 'd':
        // The new delimiter is the parameters' first word.
        TakeDelimiter(text, i + 2);
        return CommandParameters(text, i + 2);
    case 'C': {
        // The client's character set: what it reads strings in.
        const qsizetype at = SkipSpaceTab(text, i + 2);
        qsizetype end = at;
        while (end < text.size() && ScanWordChar(text[end]))
            ++end;
        if (ScanUnsafeCharset(ScanLower(text.sliced(at, end - at))))
            return reportHere(Kind::ChangesReading);
        return CommandParameters(text, i + 2);
    }
    case 'R':
    case 'h':
    case '?':
        return CommandParameters(text, i + 2);
    case 'g':
    case 'G':
    case 'c':
        EndStatement();
        break;
    case 'N':
        // NULL, not a command.
        if (Runs()) {
            if (!m_started)
                StartStatement();
            Capture(text.sliced(i, 2));
            OnToken(Token::Other);
        }
        break;
    default:
        break;
    }
    return i + 2;
}

qsizetype CDumpScanner::CommandParameters(QByteArrayView text, qsizetype at)
{
    const qsizetype lineEnd = ScanLineEnd(text, at);
    const QByteArrayView line = text.sliced(at, lineEnd - at);
    if (m_inServerComment) {
        const qsizetype end = line.indexOf("*/");
        return end < 0 ? lineEnd : at + end;
    }
    const qsizetype end = line.indexOf(m_delimiter);
    return end < 0 ? lineEnd : at + end + m_delimiter.size();
}

void CDumpScanner::StartStatement()
{
    m_started = true;
    m_startLine = m_line;
    m_capture.clear();
}

// The client sends the statement (or drops it): the server reads what follows
// as a statement of its own, outside any comment the last one opened.
void CDumpScanner::EndStatement()
{
    if (Found()) {
        m_done = true;
        return;
    }
    if (m_nameOpen)
        FinishName(false);
    if (!Found() && m_expect == Expect::DatabaseTarget)
        Report(m_databaseKind);
    if (!Found() && m_inSet && m_setValue)
        JudgeSetting();
    if (Found()) {
        m_done = true;
        return;
    }
    if (m_create == 3)
        RecordCreated();
    m_create = 0;
    if (m_tokens > 0 && (m_first.Is("INSERT") || m_first.Is("REPLACE")))
        m_holdsRows = true;
    // What the statement was for the closing lines: a SET, or another.
    if (m_tokens > 0) {
        if (m_first.Is("SET")) {
            if (m_statementSetsBack) {
                // Set back: counted as the closing lines while no other
                // statement follows.
            }
        } else {
            m_opening = false;
            for (const QByteArray &variable : std::as_const(m_setBackLately))
                if (!m_setBackEarly.contains(variable))
                    m_setBackEarly.append(variable);
            m_setBackLately.clear();
        }
    }
    m_statementSetsBack = false;
    m_started = false;
    m_clientHolds = false;
    m_tokens = 0;
    m_first = Word();
    m_capture.clear();
    m_endAtLineEnd = false;
    m_inServerComment = false;
    m_neverRuns = false;
    m_parens.clear();
    m_inBody = false;
    m_values = false;
    if (m_definer == 3)
        AddDefiner(m_definerUser);
    m_definer = 0;
    EndPart();
}

// A statement of a compound statement's body ends.
void CDumpScanner::EndPart()
{
    if (!Found() && m_inSet && m_setValue)
        JudgeSetting();
    m_inSet = false;
    m_partTokens = 0;
    m_prev[0] = Word();
    m_prev[1] = Word();
    m_expect = Expect::Nothing;
    m_aliases = 0;
    m_onIsObject = false;
    m_prepare = 0;
    m_tableList = false;
    m_statementStart = true;
    m_innerTokens = 0;
}

void CDumpScanner::OnToken(Token token, QByteArrayView text)
{
    if (Found())
        return;
    ++m_partTokens;
    m_beforeToken = std::exchange(m_currentToken, token);
    const Word upper = token == Token::Word ? ScanUpper(text) : Word();
    if (m_tokens++ == 0)
        m_first = token == Token::Word ? upper : ScanMark("(");   // a sign: no client command begins here
    // Where a statement begins inside a body too (after BEGIN, DO, THEN ...).
    const bool statementStart = std::exchange(m_statementStart, false);
    // A routine's characteristics come before its body's statement.
    if (statementStart && m_inBody
        && (token == Token::String
            || (token == Token::Word
                && ScanOneOf(upper, {"COMMENT", "LANGUAGE", "SQL", "NOT", "DETERMINISTIC", "CONTAINS", "NO", "READS",
                                     "MODIFIES", "DATA", "SECURITY", "DEFINER", "INVOKER"}))))
        m_statementStart = true;
    if (statementStart) {
        m_innerFirst = upper;
        m_innerTokens = 0;
    }
    ++m_innerTokens;
    TrackDefiner(token, text, upper);
    TrackCreated(token, text, upper);
    TrackSettings(token, text, upper, statementStart);
    if (Found())
        return;
    // A name goes on over its dots: database.table.column.
    if (m_nameOpen) {
        if (m_nameWantsPart && (token == Token::Word || token == Token::Star || token == Token::Name)) {
            if (size_t(m_nameCount) >= m_nameParts.size())
                m_nameParts.emplace_back();
            m_nameParts[size_t(m_nameCount++)].assign(text.data(), size_t(text.size()));
            m_nameWantsPart = false;
            return;
        }
        if (!m_nameWantsPart && token == Token::Dot) {
            m_nameWantsPart = true;
            return;
        }
        FinishName(token == Token::Open);
        if (Found())
            return;
    }
    switch (token) {
    case Token::Word:
        JudgeServerStatement(upper, statementStart);
        if (!Found())
            OnWord(text, upper);
        return;
    case Token::Name:
        OnName(text);
        return;
    case Token::Comma:
        // The next name of a list of tables.
        m_expect = m_expect == Expect::AfterObject || m_tableList ? Expect::Object : Expect::Nothing;
        break;
    case Token::Open: {
        // A derived table or a list of tables in parentheses stands where a
        // table's name would; the sequence functions take one.
        const bool object = m_expect == Expect::Object;
        const bool sequence = m_beforeToken == Token::Word && ScanOneOf(m_prev[0], {"NEXTVAL", "LASTVAL", "SETVAL"});
        m_parens.push_back(quint8((object ? 2 : 0) | (m_tableList ? 4 : 0)));
        m_tableList = false;
        m_expect = object || sequence ? Expect::Object : Expect::Nothing;
        m_prev[0] = Word();
        m_prev[1] = Word();
        m_prepare = 0;
        return;
    }
    case Token::Close:
        m_expect = Expect::Nothing;
        if (!m_parens.empty()) {
            const quint8 flags = m_parens.back();
            m_parens.pop_back();
            m_tableList = (flags & 4) != 0;
            if (flags & 2) {
                m_expect = Expect::AfterObject;
                m_aliases = 0;
            }
            // A procedure's parameters end: its body follows.
            if (m_inBody && m_parens.empty())
                m_statementStart = true;
        }
        break;
    case Token::Semicolon:
        EndPart();
        return;
    case Token::Variable:
        if (m_expect == Expect::DatabaseTarget) {
            Report(m_databaseKind);
            return;
        }
        m_expect = Expect::Nothing;
        break;
    default:
        if (m_expect == Expect::DatabaseTarget || m_expect == Expect::UseTarget) {
            Report(m_expect == Expect::UseTarget ? Kind::SwitchesDatabase : m_databaseKind);
            return;
        }
        m_expect = Expect::Nothing;
        break;
    }
    m_prev[0] = Word();
    m_prev[1] = Word();
    m_prepare = 0;
}

void CDumpScanner::OnName(QByteArrayView name)
{
    m_prepare = m_prepare == 1 ? 2 : 0;   // PREPARE `name` FROM
    m_prev[0] = Word();
    m_prev[1] = Word();
    switch (m_expect) {
    case Expect::UseTarget:
        m_expect = Expect::Nothing;
        if (name != m_database)
            Report(Kind::SwitchesDatabase, name.toByteArray());
        return;
    case Expect::DatabaseTarget:
        m_expect = Expect::Nothing;
        if (name != m_database)
            Report(m_databaseKind, name.toByteArray());
        return;
    case Expect::AlterDatabaseTarget:
        m_expect = Expect::Nothing;
        if (name != m_database)
            Report(Kind::NamesOtherDatabase, name.toByteArray());
        return;
    default:
        BeginName(name, m_expect == Expect::Object);
        return;
    }
}

void CDumpScanner::OnWord(QByteArrayView text, const Word &upper)
{
    switch (m_expect) {
    case Expect::UseTarget:
        // USE INDEX and USE KEY are a query's hints.
        m_expect = Expect::Nothing;
        if (!upper.Is("INDEX") && !upper.Is("KEY") && text != m_database) {
            Report(Kind::SwitchesDatabase, text.toByteArray());
            return;
        }
        ShiftWord(upper);
        return;
    case Expect::DatabaseTarget:
        if (ScanOneOf(upper, {"IF", "NOT", "EXISTS"})) {
            ShiftWord(upper);
            return;
        }
        m_expect = Expect::Nothing;
        if (text != m_database) {
            Report(m_databaseKind, text.toByteArray());
            return;
        }
        ShiftWord(upper);
        return;
    case Expect::AlterDatabaseTarget:
        // ALTER DATABASE without a name alters the current one.
        m_expect = Expect::Nothing;
        if (!ScanOneOf(upper, {"CHARACTER", "CHARSET", "DEFAULT", "COLLATE", "COMMENT", "UPGRADE", "READ"})
            && text != m_database) {
            Report(Kind::NamesOtherDatabase, text.toByteArray());
            return;
        }
        ShiftWord(upper);
        return;
    default:
        break;
    }
    JudgeWordReach(upper);
    if (Found() || m_expect == Expect::UseTarget || m_expect == Expect::DatabaseTarget
        || m_expect == Expect::AlterDatabaseTarget)
        return;

    // The words that begin a statement inside a body.
    if (ScanOneOf(upper, {"BEGIN", "DO", "THEN", "ELSE", "LOOP", "REPEAT"}) || (upper.Is("ROW") && m_prev[0].Is("EACH")))
        m_statementStart = true;
    if (m_first.Is("CREATE") || m_first.Is("ALTER")) {
        if (ScanOneOf(upper, {"PROCEDURE", "FUNCTION", "TRIGGER", "EVENT"}))
            m_inBody = true;
    }
    const bool query = ScanOneOf(upper, {"SELECT", "WITH", "VALUES", "VALUE"});
    if ((upper.Is("VALUES") || upper.Is("VALUE")) && m_parens.empty() && !m_inBody
        && (m_first.Is("INSERT") || m_first.Is("REPLACE"))) {
        // The rows' loop reads the delimiter as the scan does only when it
        // begins with none of the bytes the loop reads.
        const char first = m_delimiter.front();
        m_values = true;
        m_valuesDelimiter = !ScanWordChar(first) && !ScanBlank(first) && !std::strchr("(),'-.+\\", first);
    }
    if (upper.Is("SELECT") && !m_parens.empty())
        m_parens.back() |= 1;
    if (query && m_expect == Expect::Object) {
        // A derived table: its query.
        m_expect = Expect::Nothing;
        m_tableList = false;
        ShiftWord(upper);
        return;
    }
    // ON names the table a trigger or an index is made on.
    if (upper.Is("TRIGGER") && m_first.Is("CREATE") && m_parens.empty())
        m_onIsObject = true;
    if (upper.Is("INDEX")
        && ScanOneOf(m_prev[0], {"CREATE", "UNIQUE", "FULLTEXT", "SPATIAL", "ONLINE", "OFFLINE", "REPLACE", "DROP"}))
        m_onIsObject = true;
    // The clauses after a list of tables.
    if (ScanOneOf(upper, {"WHERE", "SET", "GROUP", "ORDER", "LIMIT", "HAVING", "WINDOW", "UNION", "EXCEPT",
                          "INTERSECT", "INTO", "RETURNING", "DUPLICATE", "SELECT", "VALUES", "VALUE", "PARTITION", "FOR",
                          "LOCK"}))
        m_tableList = false;

    if (ObjectKeyword(upper)) {
        if (upper.Is("ON"))
            m_onIsObject = false;
        if (ScanOneOf(upper, {"FROM", "JOIN", "STRAIGHT_JOIN", "UPDATE", "DELETE", "TABLE", "TABLES", "USING"}))
            m_tableList = true;
        m_expect = Expect::Object;
        ShiftWord(upper);
        return;
    }
    // Words between an object keyword and its name, and after the name the
    // words of a list of tables.
    if (m_expect == Expect::Object
        && ScanOneOf(upper, {"IF", "NOT", "EXISTS", "TEMPORARY", "IGNORE", "LOW_PRIORITY", "HIGH_PRIORITY", "DELAYED",
                             "QUICK", "ONLINE", "ONLY", "LOCAL", "NO_WRITE_TO_BINLOG", "CONCURRENT", "OR", "NATURAL",
                             "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "LATERAL"})) {
        ShiftWord(upper);
        return;
    }
    if (m_expect == Expect::AfterObject && ScanOneOf(upper, {"AS", "READ", "WRITE", "LOCAL", "LOW_PRIORITY"})) {
        ShiftWord(upper);
        return;
    }
    ShiftWord(upper);
    BeginName(text, m_expect == Expect::Object);
}

// The words that reach beyond the database wherever they stand, and the
// client commands named at a statement's start.
void CDumpScanner::JudgeWordReach(const Word &upper)
{
    if (m_tokens == 1) {
        if (upper.Is("CONNECT"))
            Report(Kind::SwitchesDatabase);
        else if (upper.Is("SOURCE"))
            Report(Kind::LoadsOtherFile);
        else if (upper.Is("SYSTEM") || upper.Is("PAGER"))
            Report(Kind::RunsCommand);
        else if (upper.Is("TEE"))
            Report(Kind::WritesFile);
        else if (ScanOneOf(upper, {"CHARSET", "PROMPT", "WARNINGS", "NOWARNING", "REHASH", "STATUS", "PRINT", "CLEAR",
                                   "GO", "EGO", "HELP", "NOTEE", "NOPAGER", "EDIT", "QUIT", "EXIT"}))
            m_endAtLineEnd = true;
    }
    if (m_tokens == 2 && m_first.Is("LOAD") && (upper.Is("DATA") || upper.Is("XML")))
        Report(Kind::LoadsOtherFile);
    if (m_tokens == 2 && m_first.Is("CHARSET") && ScanUnsafeCharset(QByteArray(upper.text, upper.size).toLower()))
        Report(Kind::ChangesReading);
    if (upper.Is("DATABASE") || upper.Is("SCHEMA")) {
        // The database named itself may be made, dropped and altered.
        if (m_prev[0].Is("DROP")) {
            m_expect = Expect::DatabaseTarget;
            m_databaseKind = Kind::DropsDatabase;
        } else if (m_prev[0].Is("CREATE") || (m_prev[0].Is("REPLACE") && m_prev[1].Is("OR"))) {
            m_expect = Expect::DatabaseTarget;
            m_databaseKind = Kind::CreatesDatabase;
        } else if (m_prev[0].Is("ALTER")) {
            m_expect = Expect::AlterDatabaseTarget;
        }
    }
    if (upper.Is("USE"))
        m_expect = Expect::UseTarget;
    if ((upper.Is("IMMEDIATE") && m_prev[0].Is("EXECUTE")) || (upper.Is("FROM") && m_prepare == 2))
        Report(Kind::RunsBuiltText);
    if ((upper.Is("OUTFILE") || upper.Is("DUMPFILE")) && m_prev[0].Is("INTO"))
        Report(Kind::WritesFile);
    m_prepare = upper.Is("PREPARE") ? 1 : m_prepare == 1 ? 2 : 0;
    if (Found() || m_expect == Expect::UseTarget || m_expect == Expect::DatabaseTarget
        || m_expect == Expect::AlterDatabaseTarget)
        ShiftWord(upper);
}

// Statements about the server: its accounts and roles, grants, global
// settings, plugins and libraries, replication, its threads and caches.
// The reserved words count wherever they stand; the others where a
// statement begins (a body's statements too).
void CDumpScanner::JudgeServerStatement(const Word &upper, bool statementStart)
{
    bool server = ScanOneOf(upper, {"GRANT", "REVOKE", "KILL", "PURGE", "SONAME"});
    if (statementStart)
        server = server
                 || ScanOneOf(upper, {"SHUTDOWN", "INSTALL", "UNINSTALL", "FLUSH", "BINLOG", "CHANGE", "RESET",
                                      "BACKUP"});
    if (m_innerTokens == 2) {
        if (ScanOneOf(m_innerFirst, {"START", "STOP"}))
            server = server || ScanOneOf(upper, {"SLAVE", "REPLICA", "ALL", "SLAVES", "REPLICAS"});
        if (ScanOneOf(m_innerFirst, {"CREATE", "ALTER", "DROP", "RENAME"}))
            server = server || ScanOneOf(upper, {"USER", "ROLE", "SERVER"});
        if (m_innerFirst.Is("SET"))
            server = server || ScanOneOf(upper, {"ROLE", "PASSWORD", "DEFAULT"});
    }
    if (m_innerTokens == 4 && m_innerFirst.Is("CREATE") && m_prev[1].Is("OR") && m_prev[0].Is("REPLACE"))
        server = server || ScanOneOf(upper, {"USER", "ROLE", "SERVER"});
    if (server)
        Report(Kind::ChangesServer);
}

// Whether the word makes the next name an object's (a table, a view, a
// routine, a sequence ...), whose qualifier is a database.
bool CDumpScanner::ObjectKeyword(const Word &upper) const
{
    // FROM in a query, not in EXTRACT(YEAR FROM d) or TRIM(x FROM s).
    if (upper.Is("FROM"))
        return m_parens.empty() || (m_parens.back() & 1);
    // ON DUPLICATE KEY UPDATE sets columns.
    if (upper.Is("UPDATE"))
        return !m_prev[0].Is("KEY");
    // CREATE TABLE t LIKE other, CREATE TABLE t (LIKE other).
    if (upper.Is("LIKE"))
        return m_expect == Expect::AfterObject || (m_beforeToken == Token::Open && m_first.Is("CREATE"));
    if (upper.Is("ON"))
        return m_onIsObject;
    // ALTER TABLE t RENAME AS other.t.
    if (upper.Is("AS"))
        return m_prev[0].Is("RENAME");
    // NEXT VALUE FOR other.s, PREVIOUS VALUE FOR other.s.
    if (upper.Is("FOR"))
        return m_prev[0].Is("VALUE") && (m_prev[1].Is("NEXT") || m_prev[1].Is("PREVIOUS"));
    return ScanOneOf(upper, {"JOIN", "STRAIGHT_JOIN", "INTO", "TABLE", "TABLES", "REFERENCES", "TO", "VIEW",
                             "TRIGGER", "PROCEDURE", "FUNCTION", "EVENT", "SEQUENCE", "CALL", "INSERT", "REPLACE",
                             "DELETE", "TRUNCATE", "RENAME", "DESCRIBE", "DESC", "EXPLAIN", "HANDLER", "USING"});
}

void CDumpScanner::ShiftWord(const Word &upper)
{
    m_prev[1] = m_prev[0];
    m_prev[0] = upper;
}

// DEFINER = user@host, 'user'@'host', `user`@`host`, CURRENT_USER[()], role.
void CDumpScanner::TrackDefiner(Token token, QByteArrayView text, const Word &upper)
{
    switch (m_definer) {
    case 1:
        if (token == Token::Equals && text == "=") {
            m_definer = 2;
            return;
        }
        m_definer = 0;
        break;
    case 2:
        m_definer = 0;
        m_definerStart = m_tokenStart;
        m_definerUserEnd = m_tokenEnd;
        if (token == Token::Word && upper.Is("CURRENT_USER")) {
            AddDefiner(QStringLiteral("CURRENT_USER"));
            return;
        }
        if (token == Token::Word || token == Token::Name || token == Token::String) {
            m_definerUser = QString::fromUtf8(text);
            m_definer = 3;
            return;
        }
        break;
    case 3:
        m_definer = 0;
        if (token == Token::Variable && ScanUserVariable(text)) {
            m_definerUserEnd = m_tokenEnd;
            AddDefiner(m_definerUser + QLatin1Char('@') + QString::fromUtf8(text.sliced(1)));
            return;
        }
        AddDefiner(m_definerUser);
        break;
    default:
        break;
    }
    if (token == Token::Word && upper.Is("DEFINER"))
        m_definer = 1;
}

// What a CREATE statement makes, when it is not in a body: its kind after
// the words before it (OR REPLACE, a DEFINER clause, ALGORITHM=, SQL
// SECURITY, AGGREGATE), then its name (the last part of a qualified one).
// A temporary table lasts only for the load.
void CDumpScanner::TrackCreated(Token token, QByteArrayView text, const Word &upper)
{
    if (m_tokens == 1) {
        m_create = token == Token::Word && upper.Is("CREATE") ? 1 : 0;
        m_statementPlaces = m_definerPlaces.size();
        return;
    }
    switch (m_create) {
    case 1:
        if (token != Token::Word)
            return;
        if (ScanOneOf(upper, {"TABLE", "VIEW", "TRIGGER", "PROCEDURE", "FUNCTION", "EVENT"})) {
            m_createKind = QByteArray(upper.text, upper.size).toLower();
            m_create = 2;
        } else if (ScanOneOf(upper, {"TEMPORARY", "DATABASE", "SCHEMA", "INDEX", "USER", "ROLE", "SERVER", "SEQUENCE",
                                     "PACKAGE", "UNIQUE", "FULLTEXT", "SPATIAL"})) {
            m_create = 0;
        }
        return;
    case 2:
        if (token == Token::Word && ScanOneOf(upper, {"IF", "NOT", "EXISTS"}))
            return;
        if (token == Token::Word || token == Token::Name) {
            m_createName = text.toByteArray();
            m_create = 3;
            return;
        }
        m_create = 0;
        return;
    case 3:
        if (token == Token::Dot) {
            m_create = 2;
            return;
        }
        RecordCreated();
        m_create = 0;
        return;
    default:
        return;
    }
}

void CDumpScanner::RecordCreated()
{
    const DumpObject object{QString::fromUtf8(m_createKind), QString::fromUtf8(m_createName)};
    m_objects.append(object);
    for (qsizetype i = m_statementPlaces; i < m_definerPlaces.size(); ++i)
        m_definerPlaces[i].object = object.kind + QLatin1Char(' ') + object.name;
}

void CDumpScanner::AddDefiner(const QString &account)
{
    m_definer = 0;
    m_definerPlaces.append({m_definerStart, m_definerUserEnd - m_definerStart, account, QString()});
    if (!m_definers.contains(account))
        m_definers.append(account);
}

// The SET statements: those that change how the statements after it are
// read (the SQL mode and the client character set), those that change the
// server (global settings, sql_log_bin), and the user variables that save
// the session's own settings and set them back. A value is allowed when the
// scan reads on as the server then reads: a mode without
// NO_BACKSLASH_ESCAPES and ANSI_QUOTES (nor a combination holding it), a
// character set whose characters hold no ASCII byte, or a user variable
// that holds the session's own setting. A user variable holds it when the
// last thing that could have set it was `SET @X=@@SQL_MODE` (or the
// character set's): any other place a statement names it (INTO, :=, a
// CALL's arguments, a SET of it to anything else) makes its value unknown,
// and a body (a routine, a trigger, an event: run later, at any time) that
// names it makes it unknown for good.
void CDumpScanner::TrackSettings(Token token, QByteArrayView text, const Word &upper, bool statementStart)
{
    if (token == Token::Variable && ScanUserVariable(text)) {
        const QByteArray variable = ScanLower(text);
        if (m_inBody && !m_tainted.contains(variable))
            m_tainted.append(variable);
        const bool target = m_inSet && !m_setValue && m_setTarget == Setting::None;
        const bool value = m_inSet && m_setValue && m_valueTokens == 0 && m_parens.size() == size_t(m_setDepth);
        if (!target && !value)
            ForgetVariable(variable);
    }
    if (token == Token::Word && statementStart && upper.Is("SET")) {
        m_inSet = true;
        m_setStatement = false;
        m_setTarget = Setting::None;
        m_setValue = false;
        m_setDepth = int(m_parens.size());
        return;
    }
    if (!m_inSet)
        return;
    const bool atDepth = m_parens.size() == size_t(m_setDepth);
    if (m_setValue) {
        if (token == Token::Comma && atDepth) {
            JudgeSetting();
            m_setTarget = Setting::None;
            m_setValue = false;
            return;
        }
        // SET STATEMENT ... FOR: a statement follows.
        if (token == Token::Word && m_setStatement && atDepth && upper.Is("FOR")) {
            JudgeSetting();
            m_inSet = false;
            m_statementStart = true;
            return;
        }
        if (m_valueTokens++ == 0) {
            m_valueToken = token;
            m_valueText = ScanLower(text);
            m_valueTooLong = token == Token::String && m_quoteTooLong;
        } else if (m_valueTokens == 2 && m_valueToken == Token::Variable && ScanUserVariable(m_valueText)) {
            ForgetVariable(m_valueText);
        }
        return;
    }
    const auto startValue = [this] {
        m_setValue = true;
        m_valueTokens = 0;
    };
    switch (token) {
    case Token::Word:
    case Token::Name: {
        if (ScanOneOf(upper, {"GLOBAL", "PERSIST", "PERSIST_ONLY"})) {
            Report(Kind::ChangesServer);
            return;
        }
        if (upper.Is("STATEMENT"))
            m_setStatement = true;
        if (ScanOneOf(upper, {"SESSION", "LOCAL", "STATEMENT"}))
            return;
        if (m_setTarget == Setting::ClientCharset && upper.Is("SET")) {
            startValue();   // CHARACTER SET x
        } else if (m_setTarget == Setting::None) {
            const QByteArray name = ScanLower(text);
            m_setSystem = name;
            if (name == "sql_mode") {
                m_setTarget = Setting::SqlMode;
            } else if (name == "character_set_client" || name == "character") {
                m_setTarget = Setting::ClientCharset;
                m_setSystem = "character_set_client";
            } else if (name == "names" || name == "charset") {
                m_setTarget = Setting::ClientCharset;
                startValue();
            } else if (name == "sql_log_bin") {
                Report(Kind::ChangesServer);
            } else {
                m_setTarget = Setting::Other;
            }
        }
        return;
    }
    case Token::Variable:
        if (m_setTarget == Setting::None) {
            const QByteArray variable = ScanLower(text);
            const QByteArray system = ScanSystemVariable(variable);
            if (variable.startsWith("@@global.") || variable.startsWith("@@persist")) {
                Report(Kind::ChangesServer);
                return;
            }
            if (system == "sql_mode")
                m_setTarget = Setting::SqlMode;
            else if (system == "character_set_client")
                m_setTarget = Setting::ClientCharset;
            else if (system == "sql_log_bin")
                Report(Kind::ChangesServer);
            else if (system.isEmpty())
                m_setTarget = Setting::UserVariable;
            else
                m_setTarget = Setting::Other;
            m_setVariable = variable;
            m_setSystem = system;
        }
        return;
    case Token::Equals:
        if (m_setTarget != Setting::None)
            startValue();
        return;
    default:
        return;
    }
}

void CDumpScanner::JudgeSetting()
{
    const bool fromUser = m_valueTokens == 1 && m_valueToken == Token::Variable && ScanUserVariable(m_valueText);
    switch (m_setTarget) {
    case Setting::SqlMode:
    case Setting::ClientCharset:
        if (!SafeValue()) {
            Report(Kind::ChangesReading);
            break;
        }
        [[fallthrough]];
    case Setting::Other:
        // A setting set back from the variable that saved it.
        if (fromUser && !m_inBody && !m_setSystem.isEmpty() && Held(m_valueText) == m_setSystem) {
            m_statementSetsBack = true;
            if (m_startSaves.contains(m_valueText) && !m_setBackLately.contains(m_valueText))
                m_setBackLately.append(m_valueText);
        }
        break;
    case Setting::UserVariable: {
        ForgetVariable(m_setVariable);
        const QByteArray system = m_valueTokens == 1 && m_valueToken == Token::Variable
                                      ? ScanSystemVariable(m_valueText)
                                      : QByteArray();
        if (!system.isEmpty() && !m_inBody && !m_tainted.contains(m_setVariable)) {
            m_held.append({m_setVariable, system});
            if (m_opening && !m_startSaves.contains(m_setVariable))
                m_startSaves.append(m_setVariable);
        }
        break;
    }
    case Setting::None:
        break;
    }
}

bool CDumpScanner::SafeValue() const
{
    const bool mode = m_setTarget == Setting::SqlMode;
    const QByteArray own = mode ? "sql_mode" : "character_set_client";
    if (m_valueTokens == 0 || m_valueTooLong)
        return false;
    if (m_valueToken == Token::Variable) {
        if (m_valueTokens != 1)
            return false;
        const QByteArray system = ScanSystemVariable(m_valueText);
        if (!system.isEmpty())
            return system == own;
        return !m_inBody && Held(m_valueText) == own;
    }
    if (m_valueToken != Token::Word && m_valueToken != Token::Name && m_valueToken != Token::String)
        return false;
    // SET NAMES x COLLATE y: its first word names the character set.
    if (!mode)
        return !ScanUnsafeCharset(m_valueText);
    if (m_valueTokens != 1)
        return false;
    const QByteArray modes = m_valueText.toUpper();
    return !std::any_of(std::begin(kScanUnsafeModes), std::end(kScanUnsafeModes),
                        [&](const char *unsafe) { return modes.contains(unsafe); });
}

void CDumpScanner::ForgetVariable(const QByteArray &variable)
{
    m_held.removeIf([&](const QPair<QByteArray, QByteArray> &held) { return held.first == variable; });
}

QByteArray CDumpScanner::Held(const QByteArray &variable) const
{
    for (const auto &held : m_held)
        if (held.first == variable)
            return held.second;
    return QByteArray();
}

void CDumpScanner::BeginName(QByteArrayView part, bool object)
{
    m_nameOpen = true;
    m_nameWantsPart = false;
    m_nameIsObject = object;
    if (m_nameParts.empty())
        m_nameParts.emplace_back();
    m_nameParts[0].assign(part.data(), size_t(part.size()));
    m_nameCount = 1;
}

// A name is read whole: a kept table in it, or a database other than the
// chosen one as its qualifier (database.table.column always; database.table
// where an object's name stands, or before a routine's parentheses), reach
// beyond the database.
void CDumpScanner::FinishName(bool followedByParen)
{
    m_nameOpen = false;
    m_nameWantsPart = false;
    const int count = std::exchange(m_nameCount, 0);
    const bool object = m_nameIsObject;
    const size_t prefix = std::strlen(kKeptTablePrefix);
    for (int k = 0; k < count; ++k) {
        const std::string &part = m_nameParts[size_t(k)];
        if (part.compare(0, prefix, kKeptTablePrefix) == 0) {
            Report(Kind::NamesKeptTable, QByteArray(part.data(), qsizetype(part.size())));
            return;
        }
    }
    const std::string &first = m_nameParts[0];
    const bool qualified = count >= 3 || (count == 2 && (object || followedByParen));
    if (qualified && QByteArrayView(first.data(), qsizetype(first.size())) != m_database) {
        Report(Kind::NamesOtherDatabase, QByteArray(first.data(), qsizetype(first.size())));
        return;
    }
    if (object) {
        m_expect = Expect::AfterObject;
        m_aliases = 0;
    } else if (!(m_expect == Expect::AfterObject && count == 1 && ++m_aliases <= 1)) {
        m_expect = Expect::Nothing;
    }
}

void CDumpScanner::Report(Kind kind, const QByteArray &name)
{
    if (Found())
        return;
    m_found.kind = kind;
    m_found.line = m_started ? m_startLine : m_line;
    m_found.name = QString::fromUtf8(name);
}

void CDumpScanner::ReportLine(Kind kind, QByteArrayView line, const QByteArray &name)
{
    if (Found())
        return;
    m_found.kind = kind;
    m_found.line = m_line;
    m_found.name = QString::fromUtf8(name);
    m_capture.assign(line.data(), size_t(line.size()));
    m_quoteFixed = true;
    m_done = true;
}

DumpReach CDumpScanner::Result() const
{
    DumpReach result = m_found;
    if (Found() && result.kind != Kind::CutShort)
        result.statement = ScanQuote(m_capture);
    result.definers = m_definers;
    result.definerPlaces = m_definerPlaces;
    result.objects = m_objects;
    result.holdsRows = m_holdsRows;
    return result;
}

bool DumpReach::MakesTables() const
{
    for (const DumpObject &object : objects)
        if (object.kind == QLatin1String("table"))
            return true;
    return false;
}

DumpReach ScanDumpText(QByteArrayView text, const QString &database)
{
    CDumpScanner scanner(database);
    scanner.Feed(text);
    scanner.Finish();
    return scanner.Result();
}

DumpReach ScanDump(QIODevice *device, const QString &database)
{
    CDumpScanner scanner(database);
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
    QString what;
    switch (reach.kind) {
    case Kind::None: return QString();
    case Kind::DropsDatabase:
        what = reach.name.isEmpty() ? QStringLiteral("drops a database")
                                    : QStringLiteral("drops the database \"%1\"").arg(reach.name);
        break;
    case Kind::CreatesDatabase:
        what = reach.name.isEmpty() ? QStringLiteral("creates a database")
                                    : QStringLiteral("creates the database \"%1\"").arg(reach.name);
        break;
    case Kind::SwitchesDatabase: what = QStringLiteral("switches to another database"); break;
    case Kind::NamesOtherDatabase: what = QStringLiteral("names the database \"%1\"").arg(reach.name); break;
    case Kind::NamesKeptTable:
        what = QStringLiteral("names the table \"%1\", which a restore or update that did not finish set aside")
                   .arg(reach.name);
        break;
    case Kind::LoadsOtherFile: what = QStringLiteral("loads another file"); break;
    case Kind::RunsCommand: what = QStringLiteral("runs a command"); break;
    case Kind::WritesFile: what = QStringLiteral("writes a file"); break;
    case Kind::RunsBuiltText: what = QStringLiteral("runs statements it builds while it loads"); break;
    case Kind::ChangesReading:
        what = QStringLiteral("changes how the statements after it are read (SQL mode or character set)");
        break;
    case Kind::ChangesServer:
        what = QStringLiteral("changes the server (accounts, rights, global settings, plugins or replication)");
        break;
    case Kind::Unreadable:
        what = QStringLiteral("cannot be read for certain (the client and the server may read it otherwise)");
        break;
    case Kind::EndsEarly:
        what = QStringLiteral("ends the load there (the client reads no further, so the rest of the file would "
                              "never load)");
        break;
    case Kind::CutShort:
        return QStringLiteral("The restore file %1 ends at line %2, before the end of the dump: it was cut short "
                              "(a copy or a transfer that stopped), and a restore would leave out what followed. "
                              "Copy the whole file again, or make the backup again, and restore that. Nothing was "
                              "changed.")
            .arg(file, QString::number(reach.line));
    }
    return QStringLiteral("Line %1 of the restore file %2 %3: %4\n"
                          "A restore loads the tables of one database into the database named here only. Make "
                          "the dump of that database alone (mariadb-dump NAME), as Backup does. Nothing was "
                          "changed.")
        .arg(QString::number(reach.line), file, what, reach.statement);
}
