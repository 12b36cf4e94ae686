#include "tools/tablehand/dump_scan.h"

#include "db/schema.h"

#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

// How much of a statement the refusal quotes.
constexpr int kScanQuotedLength = 80;
// The piece a device is read in.
constexpr qint64 kScanPieceBytes = 1 << 20;
// The version of a /*M!NNNNNN ... */ comment that no server reaches: its
// contents never run (mariadb-dump's first line is one).
constexpr qint64 kScanNeverVersion = 999999;
// A name is at most 64 characters of up to four bytes; a quoted text longer
// than that is a string. Of a string, what a setting's value may need.
constexpr qsizetype kScanNameBytes = 256;
constexpr qsizetype kScanKeptBytes = 1024;

using Kind = DumpReach::Kind;

bool ScanWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool ScanDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool ScanBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The SQL modes that read quotes otherwise: NO_BACKSLASH_ESCAPES, and
// ANSI_QUOTES with the combinations that hold it.
constexpr const char *kScanUnsafeModes[] = {"NO_BACKSLASH_ESCAPES", "ANSI", "DB2", "MAXDB", "MSSQL", "ORACLE",
                                            "POSTGRESQL"};

bool ScanOneOf(const QByteArray &word, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return word == w; });
}

// The client character sets whose characters may hold the byte of a
// backslash or a quote: the server reads strings in them otherwise.
bool ScanUnsafeCharset(const QByteArray &lower)
{
    return ScanOneOf(lower, {"big5", "cp932", "gbk", "sjis", "gb18030"});
}

// A system variable's name without its @@ and its scope: @@session.sql_mode.
QByteArray ScanSystemVariable(const QByteArray &variable)
{
    if (!variable.startsWith("@@"))
        return QByteArray();
    const QByteArray name = variable.mid(2);
    return name.mid(name.lastIndexOf('.') + 1);
}

// Where the line that holds `at` ends (its break, or the text's end).
qsizetype ScanLineEnd(QByteArrayView text, qsizetype at)
{
    const qsizetype end = text.indexOf('\n', at);
    return end < 0 ? text.size() : end;
}

// The end of the number that begins at `i` with a digit or a point: digits,
// a fraction, an exponent; or of the hexadecimal and binary numbers.
// Returns `i` when a word begins there (a name may begin with digits).
qsizetype ScanNumberEnd(QByteArrayView text, qsizetype i)
{
    static const QRegularExpression numeric(QStringLiteral("^(0[xX][0-9a-fA-F]+|0[bB][01]+|[0-9]+([eE][0-9]*)?)$"));
    const qsizetype n = text.size();
    qsizetype end = i;
    while (end < n && ScanWordChar(text[end]))
        ++end;
    const QByteArrayView word = text.sliced(i, end - i);
    if (!word.isEmpty() && !numeric.match(QLatin1String(word.data(), word.size())).hasMatch())
        return i;
    const bool digitsOnly = std::all_of(word.begin(), word.end(), ScanDigit);
    if (digitsOnly && end < n && text[end] == '.'
        && (end + 1 >= n || !ScanWordChar(text[end + 1]) || ScanDigit(text[end + 1]))) {
        ++end;
        while (end < n && ScanDigit(text[end]))
            ++end;
        if (end < n && (text[end] == 'e' || text[end] == 'E')) {
            ++end;
            while (end < n && ScanDigit(text[end]))
                ++end;
        }
    }
    // An exponent's sign: 1e+5, 1.5E-3.
    if (end > i && (text[end - 1] == 'e' || text[end - 1] == 'E') && end + 1 < n
        && (text[end] == '+' || text[end] == '-') && ScanDigit(text[end + 1])) {
        end += 2;
        while (end < n && ScanDigit(text[end]))
            ++end;
    }
    return end;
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

CDumpScanner::CDumpScanner(const QString &database) : m_database(database.toUtf8()) {}

void CDumpScanner::Feed(QByteArrayView text)
{
    if (Found())
        return;
    // Whole lines only: what a token needs to be told (a comment's end, a
    // delimiter, an escape, a client command's parameters) never stands
    // beyond its line.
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
    // The client sends the last statement at the file's end.
    if (!Found() && m_nameOpen)
        FinishName(false);
    if (!Found() && m_isDump && !m_lastLineEnds) {
        m_startLine = m_lastLine;
        m_startText.clear();
        Report(Kind::CutShort);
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
            // A client command named at a statement's start takes its line.
            if (m_mode == Mode::Code && m_endAtLineEnd)
                EndStatement();
            ++m_line;
            m_atLineStart = true;
            m_lineHasCode = false;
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
        if (m_mode != Mode::Code) {
            i = QuotedAt(text, i);
            continue;
        }
        if (lineStart && DelimiterLine(text, i)) {
            m_mode = Mode::LineComment;
            continue;
        }
        i = CodeAt(text, i);
    }
}

// Strings, quoted names and comments, up to their end or the line's.
qsizetype CDumpScanner::QuotedAt(QByteArrayView text, qsizetype i)
{
    const qsizetype n = text.size();
    const auto keep = [this](QByteArrayView part) {
        if (m_quoted.size() + part.size() > kScanKeptBytes)
            m_quoteTooLong = true;
        else
            m_quoted += part;
    };
    switch (m_mode) {
    case Mode::SingleQuote:
    case Mode::DoubleQuote:
    case Mode::Backquote: {
        const Mode mode = m_mode;
        const char quote = mode == Mode::SingleQuote ? '\'' : mode == Mode::DoubleQuote ? '"' : '`';
        // The client reads a backslash as an escape in strings, not in names.
        const bool escapes = mode != Mode::Backquote;
        const bool name = mode != Mode::SingleQuote;
        const qsizetype from = i;
        while (i < n && text[i] != quote && text[i] != '\n' && !(escapes && text[i] == '\\'))
            ++i;
        keep(text.sliced(from, i - from));
        if (i >= n || text[i] == '\n')
            return i;
        if (text[i] == '\\') {
            // The escaped character, a line break too, belongs to the string.
            if (i + 1 < n && text[i + 1] != '\n') {
                keep(text.sliced(i + 1, 1));
                return i + 2;
            }
            return i + 1;
        }
        if (i + 1 < n && text[i + 1] == quote) {
            keep(text.sliced(i, 1));
            return i + 2;
        }
        m_mode = Mode::Code;
        if (m_quoteRuns) {
            if (m_quoteIsVariable)
                OnToken(Token::Variable, "@" + m_quoted.toLower());
            else if (!name || m_quoteTooLong || m_quoted.size() > kScanNameBytes)
                OnToken(Token::String, m_quoted);
            else
                OnQuotedName(m_quoted);
        }
        m_quoteIsVariable = false;
        return i + 1;
    }
    case Mode::Comment:
        while (i < n && text[i] != '\n' && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'))
            ++i;
        if (i < n && text[i] == '*') {
            m_mode = Mode::Code;
            i += 2;
        }
        return i;
    case Mode::LineComment:
        return ScanLineEnd(text, i);
    case Mode::Code:
        break;
    }
    return i;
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
        m_lineHasCode = true;
        EndStatement();
        return i + m_delimiter.size();
    }
    if (ScanBlank(c))
        return i + 1;
    // "--" and a blank begin a comment, and so does "--" where a statement
    // would begin on its line; "#" always.
    if (c == '#'
        || (c == '-' && next == '-'
            && (i + 2 >= n || static_cast<unsigned char>(text[i + 2]) <= ' ' || (!m_started && !m_lineHasCode)))) {
        m_mode = Mode::LineComment;
        return i + 1;
    }
    m_lineHasCode = true;
    if (c == '/' && next == '*') {
        qsizetype at = i + 2;
        if (at + 1 < n && text[at] == 'M' && text[at + 1] == '!')
            ++at;
        if (at < n && text[at] == '!') {
            // The server runs what such a comment holds when it has reached
            // the version; the version goes.
            const qsizetype digits = ++at;
            while (at < n && ScanDigit(text[at]))
                ++at;
            const qint64 version = at > digits ? text.sliced(digits, at - digits).toByteArray().toLongLong() : 0;
            m_inServerComment = true;
            m_neverRuns = version >= kScanNeverVersion;
            return at;
        }
        m_mode = Mode::Comment;
        return i + 2;
    }
    if (c == '*' && next == '/' && m_inServerComment) {
        m_inServerComment = false;
        m_neverRuns = false;
        return i + 2;
    }
    // The client runs its commands in the comments the server runs too.
    if (c == '\\' && i + 1 < n && text[i + 1] != '\n')
        return ClientCommand(text, i);
    if (Runs() && !m_started)
        StartStatement(text, i);
    if (c == '\'' || c == '"' || c == '`') {
        m_mode = c == '\'' ? Mode::SingleQuote : c == '"' ? Mode::DoubleQuote : Mode::Backquote;
        m_quoted.clear();
        m_quoteTooLong = false;
        m_quoteRuns = Runs();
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
        if (end < n && text[end] == '@')
            ++end;
        while (end < n && (ScanWordChar(text[end]) || text[end] == '.'))
            ++end;
        // A quoted name is the variable's: the token comes with it.
        m_quoteIsVariable = end < n && (text[end] == '`' || text[end] == '\'' || text[end] == '"');
        if (!m_quoteIsVariable)
            OnToken(Token::Variable, text.sliced(i, end - i).toByteArray().toLower());
        return end;
    }
    if (c == '=' || (c == ':' && next == '=')) {
        OnToken(Token::Equals, text.sliced(i, c == '=' ? 1 : 2));
        return i + (c == '=' ? 1 : 2);
    }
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

// A word, or a number.
qsizetype CDumpScanner::WordAt(QByteArrayView text, qsizetype i)
{
    // After a name's point a name part comes, digits or not.
    if ((ScanDigit(text[i]) || text[i] == '.') && !m_nameWantsPart) {
        const qsizetype end = text[i] == '.' ? ScanNumberEnd(text, i + 1) : ScanNumberEnd(text, i);
        if (end > i) {
            OnToken(Token::Number);
            return end;
        }
    }
    qsizetype end = i + 1;
    while (end < text.size() && ScanWordChar(text[end]))
        ++end;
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
        if (Found())
            return text.size();
        m_startLine = m_line;
        m_startText = text.sliced(i).toByteArray();
        Report(kind);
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
    case 'd': {
        // The new delimiter is the parameters' first word.
        qsizetype at = i + 2;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        qsizetype end = at;
        while (end < text.size() && !ScanBlank(text[end]))
            ++end;
        if (end > at)
            m_delimiter = text.sliced(at, end - at).toByteArray();
        return CommandParameters(text, i + 2);
    }
    case 'C': {
        // The client's character set: what it reads strings in.
        qsizetype at = i + 2;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        qsizetype end = at;
        while (end < text.size() && ScanWordChar(text[end]))
            ++end;
        if (ScanUnsafeCharset(text.sliced(at, end - at).toByteArray().toLower()))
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
                StartStatement(text, i);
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

void CDumpScanner::StartStatement(QByteArrayView text, qsizetype at)
{
    m_started = true;
    m_startLine = m_line;
    const qsizetype lineEnd = ScanLineEnd(text, at);
    m_startText = text.sliced(at, std::min<qsizetype>(lineEnd - at, 4 * kScanQuotedLength)).toByteArray();
}

// The client sends the statement (or drops it): the server reads what follows
// as a statement of its own, outside any comment the last one opened.
void CDumpScanner::EndStatement()
{
    if (m_nameOpen)
        FinishName(false);
    if (!Found() && m_inSet && m_setValue)
        JudgeSetting();
    if (Found())
        return;
    m_started = false;
    m_tokens = 0;
    m_first.clear();
    m_startText.clear();
    m_endAtLineEnd = false;
    m_inServerComment = false;
    m_neverRuns = false;
    m_selects.clear();
    EndPart();
}

// A statement of a compound statement's body ends.
void CDumpScanner::EndPart()
{
    if (!Found() && m_inSet && m_setValue)
        JudgeSetting();
    m_inSet = false;
    m_partTokens = 0;
    m_prev[0].clear();
    m_prev[1].clear();
    m_expect = Expect::Nothing;
    m_aliases = 0;
    m_onIsObject = false;
    m_prepare = 0;
}

void CDumpScanner::OnToken(Token token, QByteArrayView text)
{
    if (Found())
        return;
    ++m_partTokens;
    TrackSettings(token, text);
    if (Found())
        return;
    if (m_tokens++ == 0 && token != Token::Word)
        m_first = "(";   // a sign: no client command begins here
    // A name goes on over its dots: database.table.column.
    if (m_nameOpen) {
        if (m_nameWantsPart && (token == Token::Word || token == Token::Star)) {
            m_nameParts.append(text.toByteArray());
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
        OnWord(text);
        return;
    case Token::Name:
        // Only OnQuotedName brings these.
        return;
    case Token::Comma:
        // The next name of a list of tables.
        m_expect = m_expect == Expect::AfterObject ? Expect::Object : Expect::Nothing;
        break;
    case Token::Open:
        m_selects.append(false);
        m_expect = Expect::Nothing;
        break;
    case Token::Close:
        if (!m_selects.isEmpty())
            m_selects.removeLast();
        m_expect = Expect::Nothing;
        break;
    case Token::Semicolon:
        EndPart();
        return;
    default:
        m_expect = Expect::Nothing;
        break;
    }
    m_prev[0].clear();
    m_prev[1].clear();
    m_prepare = 0;
}

void CDumpScanner::OnQuotedName(const QByteArray &name)
{
    if (Found())
        return;
    ++m_partTokens;
    TrackSettings(Token::Name, name);
    if (Found())
        return;
    if (m_tokens++ == 0)
        m_first = "(";
    if (m_nameOpen && m_nameWantsPart) {
        m_nameParts.append(name);
        m_nameWantsPart = false;
        return;
    }
    if (m_nameOpen) {
        FinishName(false);
        if (Found())
            return;
    }
    m_prepare = m_prepare == 1 ? 2 : 0;   // PREPARE `name` FROM
    m_prev[0].clear();
    m_prev[1].clear();
    switch (m_expect) {
    case Expect::UseTarget:
        Report(Kind::SwitchesDatabase, name);
        return;
    case Expect::AlterDatabaseTarget:
        m_expect = Expect::Nothing;
        if (name != m_database)
            Report(Kind::NamesOtherDatabase, name);
        return;
    default:
        BeginName(name, m_expect == Expect::Object);
        return;
    }
}

void CDumpScanner::OnWord(QByteArrayView text)
{
    const QByteArray upper = text.toByteArray().toUpper();
    if (m_tokens == 1)
        m_first = upper;
    switch (m_expect) {
    case Expect::UseTarget:
        // USE INDEX and USE KEY are a query's hints.
        if (upper != "INDEX" && upper != "KEY") {
            Report(Kind::SwitchesDatabase, text.toByteArray());
            return;
        }
        m_expect = Expect::Nothing;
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
    if (Found() || m_expect == Expect::UseTarget || m_expect == Expect::AlterDatabaseTarget)
        return;

    if (upper == "SELECT" && !m_selects.isEmpty())
        m_selects.last() = true;
    // ON names the table a trigger or an index is made on, and the objects
    // of a GRANT or REVOKE.
    const int depth = int(m_selects.size());
    if (upper == "TRIGGER" && m_first == "CREATE" && depth == 0)
        m_onIsObject = true;
    if (upper == "INDEX"
        && ScanOneOf(m_prev[0], {"CREATE", "UNIQUE", "FULLTEXT", "SPATIAL", "ONLINE", "OFFLINE", "REPLACE", "DROP"}))
        m_onIsObject = true;
    if (m_tokens == 1 && (upper == "GRANT" || upper == "REVOKE"))
        m_onIsObject = true;

    if (ObjectKeyword(upper)) {
        if (upper == "ON")
            m_onIsObject = false;
        m_expect = Expect::Object;
        ShiftWord(upper);
        return;
    }
    // Words between an object keyword and its name, and after the name the
    // words of a list of tables.
    if (m_expect == Expect::Object
        && ScanOneOf(upper, {"IF", "NOT", "EXISTS", "TEMPORARY", "IGNORE", "LOW_PRIORITY", "HIGH_PRIORITY", "DELAYED",
                             "QUICK", "ONLINE", "ONLY", "LOCAL", "NO_WRITE_TO_BINLOG", "CONCURRENT", "OR"})) {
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
void CDumpScanner::JudgeWordReach(const QByteArray &upper)
{
    if (m_tokens == 1) {
        if (upper == "CONNECT")
            Report(Kind::SwitchesDatabase);
        else if (upper == "SOURCE")
            Report(Kind::LoadsOtherFile);
        else if (upper == "SYSTEM" || upper == "PAGER")
            Report(Kind::RunsCommand);
        else if (upper == "TEE")
            Report(Kind::WritesFile);
        else if (ScanOneOf(upper, {"CHARSET", "PROMPT", "WARNINGS", "NOWARNING", "REHASH", "STATUS", "PRINT", "CLEAR",
                                   "GO", "EGO", "HELP", "NOTEE", "NOPAGER", "EDIT", "QUIT", "EXIT"}))
            m_endAtLineEnd = true;
    }
    if (m_tokens == 2 && m_first == "LOAD" && (upper == "DATA" || upper == "XML"))
        Report(Kind::LoadsOtherFile);
    if (m_tokens == 2 && m_first == "CHARSET" && ScanUnsafeCharset(upper.toLower()))
        Report(Kind::ChangesReading);
    if (upper == "DATABASE" || upper == "SCHEMA") {
        if (m_prev[0] == "DROP")
            Report(Kind::DropsDatabase);
        else if (m_prev[0] == "CREATE" || (m_prev[0] == "REPLACE" && m_prev[1] == "OR"))
            Report(Kind::CreatesDatabase);
        else if (m_prev[0] == "ALTER")
            m_expect = Expect::AlterDatabaseTarget;
    }
    if (upper == "USE")
        m_expect = Expect::UseTarget;
    if ((upper == "IMMEDIATE" && m_prev[0] == "EXECUTE") || (upper == "FROM" && m_prepare == 2))
        Report(Kind::RunsBuiltText);
    if ((upper == "OUTFILE" || upper == "DUMPFILE") && m_prev[0] == "INTO")
        Report(Kind::WritesFile);
    m_prepare = upper == "PREPARE" ? 1 : m_prepare == 1 ? 2 : 0;
    if (Found() || m_expect == Expect::UseTarget || m_expect == Expect::AlterDatabaseTarget)
        ShiftWord(upper);
}

// Whether the word makes the next name an object's (a table, a view, a
// routine ...), whose qualifier is a database.
bool CDumpScanner::ObjectKeyword(const QByteArray &upper) const
{
    // FROM in a query, not in EXTRACT(YEAR FROM d) or TRIM(x FROM s).
    if (upper == "FROM")
        return m_selects.isEmpty() || m_selects.last();
    // ON DUPLICATE KEY UPDATE sets columns.
    if (upper == "UPDATE")
        return m_prev[0] != "KEY";
    // CREATE TABLE t LIKE other.
    if (upper == "LIKE")
        return m_expect == Expect::AfterObject;
    if (upper == "ON")
        return m_onIsObject;
    return ScanOneOf(upper, {"JOIN", "STRAIGHT_JOIN", "INTO", "TABLE", "TABLES", "REFERENCES", "TO", "VIEW",
                             "TRIGGER", "PROCEDURE", "FUNCTION", "EVENT", "SEQUENCE", "CALL", "INSERT", "REPLACE",
                             "DELETE", "TRUNCATE", "RENAME", "DESCRIBE", "DESC", "EXPLAIN", "HANDLER", "USING"});
}

void CDumpScanner::ShiftWord(const QByteArray &upper)
{
    m_prev[1] = std::exchange(m_prev[0], upper);
}

// The SET statements that change how the statements after them are read:
// the SQL mode and the client character set. A value is allowed when the
// scan reads on as the server then reads: a mode without
// NO_BACKSLASH_ESCAPES and ANSI_QUOTES (nor a combination holding it), a
// character set whose characters hold no ASCII byte, or what a user
// variable saved from the session's own setting (a dump saves them first
// and sets them back at its end). A user variable set otherwise holds no
// saved setting.
void CDumpScanner::TrackSettings(Token token, QByteArrayView text)
{
    const QByteArray word = text.toByteArray();
    const Token last = std::exchange(m_lastToken, token);
    if (token == Token::Equals && word == ":=" && last == Token::Variable) {
        m_savedModes.removeAll(m_lastVariable);
        m_savedCharsets.removeAll(m_lastVariable);
    }
    if (token == Token::Variable) {
        if (last == Token::Word && m_prev[0] == "INTO") {
            m_savedModes.removeAll(word);
            m_savedCharsets.removeAll(word);
        }
        m_lastVariable = word;
    }
    const QByteArray upper = word.toUpper();
    if (token == Token::Word && m_partTokens == 1 && upper == "SET") {
        m_inSet = true;
        m_setTarget = Setting::None;
        m_setValue = false;
        m_setDepth = int(m_selects.size());
        return;
    }
    if (!m_inSet)
        return;
    const bool atDepth = m_selects.size() == m_setDepth;
    if (m_setValue) {
        if (token == Token::Comma && atDepth) {
            JudgeSetting();
            m_setTarget = Setting::None;
            m_setValue = false;
            return;
        }
        if (m_valueTokens++ == 0) {
            m_valueToken = token;
            m_valueText = word.toLower();
            m_valueTooLong = token == Token::String && m_quoteTooLong;
        }
        return;
    }
    const auto startValue = [this] {
        m_setValue = true;
        m_valueTokens = 0;
    };
    switch (token) {
    case Token::Word:
    case Token::Name:
        if (ScanOneOf(upper, {"GLOBAL", "SESSION", "LOCAL", "PERSIST", "STATEMENT"}))
            return;
        if (m_setTarget == Setting::ClientCharset && upper == "SET") {
            startValue();   // CHARACTER SET x
        } else if (m_setTarget == Setting::None) {
            if (upper == "SQL_MODE") {
                m_setTarget = Setting::SqlMode;
            } else if (upper == "CHARACTER_SET_CLIENT" || upper == "CHARACTER") {
                m_setTarget = Setting::ClientCharset;
            } else if (upper == "NAMES" || upper == "CHARSET") {
                m_setTarget = Setting::ClientCharset;
                startValue();
            } else {
                m_setTarget = Setting::Other;
            }
        }
        return;
    case Token::Variable:
        if (m_setTarget == Setting::None) {
            const QByteArray system = ScanSystemVariable(word);
            if (system == "sql_mode")
                m_setTarget = Setting::SqlMode;
            else if (system == "character_set_client")
                m_setTarget = Setting::ClientCharset;
            else if (system.isEmpty())
                m_setTarget = Setting::UserVariable;
            else
                m_setTarget = Setting::Other;
            m_setVariable = word;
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
    switch (m_setTarget) {
    case Setting::SqlMode:
    case Setting::ClientCharset:
        if (!SafeValue(m_setTarget))
            Report(Kind::ChangesReading);
        break;
    case Setting::UserVariable: {
        m_savedModes.removeAll(m_setVariable);
        m_savedCharsets.removeAll(m_setVariable);
        const QByteArray system = m_valueTokens == 1 && m_valueToken == Token::Variable
                                      ? ScanSystemVariable(m_valueText)
                                      : QByteArray();
        if (system == "sql_mode")
            m_savedModes.append(m_setVariable);
        else if (system == "character_set_client")
            m_savedCharsets.append(m_setVariable);
        break;
    }
    case Setting::None:
    case Setting::Other:
        break;
    }
}

bool CDumpScanner::SafeValue(Setting setting) const
{
    const bool mode = setting == Setting::SqlMode;
    if (m_valueTokens == 0 || m_valueTooLong)
        return false;
    if (m_valueToken == Token::Variable) {
        const QByteArray system = ScanSystemVariable(m_valueText);
        if (!system.isEmpty())
            return system == (mode ? "sql_mode" : "character_set_client");
        return (mode ? m_savedModes : m_savedCharsets).contains(m_valueText);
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

void CDumpScanner::BeginName(QByteArrayView part, bool object)
{
    m_nameOpen = true;
    m_nameWantsPart = false;
    m_nameIsObject = object;
    m_nameParts = {part.toByteArray()};
}

// A name is read whole: a kept table in it, or a database other than the
// chosen one as its qualifier (database.table.column always; database.table
// where an object's name stands, or before a routine's parentheses), reach
// beyond the database.
void CDumpScanner::FinishName(bool followedByParen)
{
    m_nameOpen = false;
    m_nameWantsPart = false;
    const QList<QByteArray> parts = std::exchange(m_nameParts, {});
    const bool object = m_nameIsObject;
    for (const QByteArray &part : parts) {
        if (part.startsWith(kKeptTablePrefix)) {
            Report(Kind::NamesKeptTable, part);
            return;
        }
    }
    const bool qualified = parts.size() >= 3 || (parts.size() == 2 && (object || followedByParen));
    if (qualified && parts.first() != m_database) {
        Report(Kind::NamesOtherDatabase, parts.first());
        return;
    }
    if (object) {
        m_expect = Expect::AfterObject;
        m_aliases = 0;
    } else if (!(m_expect == Expect::AfterObject && parts.size() == 1 && ++m_aliases <= 1)) {
        m_expect = Expect::Nothing;
    }
}

void CDumpScanner::Report(Kind kind, const QByteArray &name)
{
    m_found.kind = kind;
    m_found.line = m_startLine;
    m_found.statement = ScanQuote(m_startText, m_delimiter);
    m_found.name = QString::fromUtf8(name);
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
    case Kind::DropsDatabase: what = QStringLiteral("drops a database"); break;
    case Kind::CreatesDatabase: what = QStringLiteral("creates a database"); break;
    case Kind::SwitchesDatabase: what = QStringLiteral("switches to a database"); break;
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
    case Kind::CutShort:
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
        .arg(file, what, reach.statement);
}
