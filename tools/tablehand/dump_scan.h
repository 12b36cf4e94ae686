#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QIODevice;

// What keeps an SQL file from being restored: a statement that reaches
// beyond the database the file is loaded into (a restore loads a file only
// into the database the user named), or the end of a dump that was cut short
// (a transfer that stopped), which would load without an error and leave
// tables out. Such a file is refused before anything is asked or sent.
// Where a DEFINER clause's account stands in the file: the byte offset of
// its first byte and its length (the 18 bytes of `root`@`localhost`, the
// 12 of CURRENT_USER), and the account as DumpReach::definers names it.
struct DumpDefinerPlace
{
    qint64 offset = 0;
    qint64 length = 0;
    QString account;
    QString object;   // what the clause's statement makes: "view v", "trigger t" ... (empty when not told)
};

// What a CREATE statement of the file makes: its kind ("table", "view",
// "trigger", "procedure", "function", "event") and its name.
struct DumpObject
{
    QString kind;
    QString name;
    bool operator==(const DumpObject &other) const = default;
};

struct DumpReach
{
    enum class Kind {
        None,
        DropsDatabase,        // DROP DATABASE / SCHEMA
        CreatesDatabase,      // CREATE [OR REPLACE] DATABASE / SCHEMA
        SwitchesDatabase,     // USE, and the client's use, connect, \u and \r
        NamesOtherDatabase,   // a name qualified with another database: name is that database
        NamesKeptTable,       // a table a run that did not end set aside: name is the table
        LoadsOtherFile,       // the client's source and \., LOAD DATA and LOAD XML
        RunsCommand,          // the client's system, \!, pager and \P
        WritesFile,           // the client's tee and \T, SELECT ... INTO OUTFILE / DUMPFILE
        RunsBuiltText,        // PREPARE ... FROM and EXECUTE IMMEDIATE: text the scan cannot read
        ChangesReading,       // an SQL mode or client character set that reads quotes otherwise
        CutShort,             // a dump without its closing lines: line is the file's last
        ChangesServer,        // accounts, roles, grants, global settings, plugins, replication, KILL, FLUSH ...
        Unreadable,           // text the client and the server may read otherwise: it cannot be read for certain
        EndsEarly,            // the client's quit, exit and \q: it stops reading there, the rest never loads
    };
    Kind kind = Kind::None;
    qint64 line = 0;     // where the statement begins, from 1
    QString statement;   // its beginning as written, without comment marks
    QString name;        // the database or table named, for the Names kinds
    bool showsItsEnd = false;   // no finding, and the file sets back at its end the session settings it saved
                                // at its start (mariadb-dump's closing lines): it ran to its end
    QStringList definers;       // the accounts DEFINER clauses name, as written without quotes: "user@host",
                                // "CURRENT_USER" for CURRENT_USER/CURRENT_USER(); file order, no repeats
    QList<DumpDefinerPlace> definerPlaces;   // every DEFINER clause the server runs, in file order
    QList<DumpObject> objects;  // what the CREATE statements the server runs make (not in a body), file order
    bool holdsRows = false;     // an INSERT or REPLACE statement runs (not in a body)

    bool MakesTables() const;
};

// Reads SQL text as the mariadb client and the server read it, and finds the
// first statement that reaches beyond `database`, the database the text is
// loaded into; or, at Finish, that a dump was cut short.
//
// The client: its delimiter and the DELIMITER command, its backslash
// commands wherever they stand in code, its named commands (a line that
// begins a statement with one and holds no delimiter is the command's), its
// quotes with their escapes and its comments: "#", "--" and a blank, and
// "--" followed by anything where its statement holds nothing yet (the
// client drops the line's rest; elsewhere "--" and a printable character
// are two minus signs for the client and the server alike, and "--" and
// another byte, which they may read otherwise, is refused). The server: the
// /*!NNNNN ... */ and /*M!NNNNNN ... */ comments, whose contents it runs
// (those of version 999999 it never runs); and every name of every
// statement, routine and trigger bodies included: a name qualified with
// another database (other.t, `other`.`t`, other.t.column, other.f(),
// NEXTVAL(other.s)) reaches that database whatever statement holds it. The
// database itself may be named, created, dropped and used. Statements about
// the server (accounts, roles, grants, global settings, plugins,
// replication, KILL, SHUTDOWN, FLUSH) are refused. A statement that would
// make the client or the server read the statements after it otherwise than
// the scan does (the SQL modes NO_BACKSLASH_ESCAPES and ANSI_QUOTES, a
// client character set whose characters may hold a backslash or a quote's
// byte) is refused too; a user variable that holds the session's own
// setting (saved by `SET @X=@@SQL_MODE` and written nowhere since) may set
// it back, as a dump does at its end.
//
// A dump was cut short when it names itself in its first lines and lacks
// the "-- Dump completed" line, or when it saves session settings in its
// opening SET statements and does not set them all back after its last
// other statement. A file that sets them back so shows its end
// (`showsItsEnd`); one without such marks (a --compact dump) cannot.
//
// The text comes in pieces of any length, and Finish reads what follows the
// last line break.
class CDumpScanner
{
public:
    explicit CDumpScanner(const QString &database);

    void Feed(QByteArrayView text);
    void Finish();
    bool Found() const { return m_found.kind != DumpReach::Kind::None; }
    DumpReach Result() const;

    // An upper-case word of up to 31 bytes (a longer one equals no keyword).
    struct Word
    {
        char text[32] = {};
        qint8 size = 0;
        bool Is(const char *word) const;
        bool operator==(const Word &other) const;
    };

private:
    enum class Mode { Code, SingleQuote, DoubleQuote, Backquote, Comment, LineComment };
    // The pieces of run code the names are judged from.
    enum class Token { Word, Name, String, Number, Variable, Dot, Comma, Open, Close, Semicolon, Star, Equals, Other };
    // The target of a SET assignment.
    enum class Setting { None, Other, SqlMode, ClientCharset, UserVariable };
    // What the statement waits for next: a table or another object's name
    // (after FROM, INTO, TABLE ...), the words that may follow such a name
    // (an alias, READ, WRITE, a comma and the next name), the database of a
    // USE, of a CREATE / DROP DATABASE or of an ALTER DATABASE.
    enum class Expect { Nothing, Object, AfterObject, UseTarget, DatabaseTarget, AlterDatabaseTarget };

    void ScanLines(QByteArrayView text);
    void NewLine();
    qsizetype LineStart(QByteArrayView text, qsizetype i);
    qsizetype LineCommand(QByteArrayView text, qsizetype i);
    bool DelimiterLine(QByteArrayView text, qsizetype i);
    void TakeDelimiter(QByteArrayView text, qsizetype at);
    qsizetype QuotedAt(QByteArrayView text, qsizetype i);
    qsizetype CodeAt(QByteArrayView text, qsizetype i);
    qsizetype WordAt(QByteArrayView text, qsizetype i);
    qsizetype ValuesAt(QByteArrayView text, qsizetype i);
    qsizetype ClientCommand(QByteArrayView text, qsizetype i);
    qsizetype CommandParameters(QByteArrayView text, qsizetype i);
    bool Runs() const { return !m_neverRuns; }
    void Capture(QByteArrayView text);
    void StartStatement();
    void EndStatement();
    void EndPart();
    void OnToken(Token token, QByteArrayView text = {});
    void OnWord(QByteArrayView text, const Word &upper);
    void OnName(QByteArrayView name);
    void JudgeWordReach(const Word &upper);
    void JudgeServerStatement(const Word &upper, bool statementStart);
    bool ObjectKeyword(const Word &upper) const;
    void BeginName(QByteArrayView part, bool object);
    void FinishName(bool followedByParen);
    void ShiftWord(const Word &upper);
    void TrackDefiner(Token token, QByteArrayView text, const Word &upper);
    void TrackCreated(Token token, QByteArrayView text, const Word &upper);
    void RecordCreated();
    void AddDefiner(const QString &account);
    void TrackSettings(Token token, QByteArrayView text, const Word &upper, bool statementStart);
    void JudgeSetting();
    bool SafeValue() const;
    void ForgetVariable(const QByteArray &variable);
    QByteArray Held(const QByteArray &variable) const;
    void Report(DumpReach::Kind kind, const QByteArray &name = QByteArray());
    void ReportLine(DumpReach::Kind kind, QByteArrayView line, const QByteArray &name = QByteArray());

    QByteArray m_database;
    Mode m_mode = Mode::Code;
    bool m_inServerComment = false;   // inside /*! ... */
    bool m_neverRuns = false;         // inside a server comment no server runs
    bool m_atLineStart = true;
    // The client holds text of the statement it is putting together (what
    // it sends at the delimiter): code, strings, server comments. Blanks
    // before it and plain comments it drops.
    bool m_clientHolds = false;
    bool m_isDump = false;            // its first lines name the dump program
    bool m_lastLineEnds = false;      // its last line is the dump's closing one
    qint64 m_lastLine = 0;            // the last line that holds more than a break
    QByteArray m_rest;                // the text after the last line break fed
    QByteArray m_delimiter = ";";
    qint64 m_line = 1;
    bool m_done = false;              // found, and the quote finished
    bool m_quoteFixed = false;        // the finding's quote is made

    // A quoted name or string being read, decoded (the first bytes).
    std::string m_quoted;
    bool m_quoteRuns = false;
    bool m_quoteIsVariable = false;   // @`name`
    bool m_quoteTooLong = false;      // longer than a name can be: a string

    // The statement being read: whether its code began, where, its first
    // word (empty for a sign), whether it ends with its line (a client
    // command named at its start), and its beginning as the refusal quotes
    // it (blanks made single, comments and server-comment marks out).
    bool m_started = false;
    int m_tokens = 0;
    int m_partTokens = 0;   // of the body's statement being read
    Word m_first;
    qint64 m_startLine = 0;
    std::string m_capture;
    bool m_endAtLineEnd = false;

    // What the statement's grammar knows: the last two words (reset by any
    // other token), what comes next, the aliases after an object's name,
    // for each open parenthesis whether it holds a SELECT, stands where an
    // object's name would (a derived table, a list of tables) and whether
    // the level it opened in read a list of tables; whether this level
    // reads one (after FROM, JOIN, UPDATE ...: a comma brings the next
    // table), whether ON names the table of a CREATE TRIGGER / INDEX, where
    // a PREPARE stands (1: after PREPARE, 2: after its name), the words
    // that begin statements inside a body, and whether the statement
    // defines a body (a routine, trigger or event) run later.
    Word m_prev[2];
    Expect m_expect = Expect::Nothing;
    DumpReach::Kind m_databaseKind = DumpReach::Kind::None;
    int m_aliases = 0;
    std::vector<quint8> m_parens;
    bool m_tableList = false;
    bool m_onIsObject = false;
    int m_prepare = 0;
    bool m_statementStart = true;
    Word m_innerFirst;
    int m_innerTokens = 0;
    bool m_inBody = false;
    // An INSERT's or REPLACE's rows follow (VALUES read): literals only are
    // read in a tight loop, anything else as statements are.
    bool m_values = false;
    bool m_valuesDelimiter = false;
    Token m_currentToken = Token::Other;
    Token m_beforeToken = Token::Other;   // the token before the one being read

    // The assignment of a SET statement being read: its target (the user
    // variable's or the system variable's name), whether its value is read,
    // the value's first token and how many it has.
    bool m_inSet = false;
    Setting m_setTarget = Setting::None;
    QByteArray m_setVariable;
    QByteArray m_setSystem;
    bool m_setValue = false;
    Token m_valueToken = Token::Other;
    QByteArray m_valueText;
    bool m_valueTooLong = false;
    int m_valueTokens = 0;
    int m_setDepth = 0;
    bool m_setStatement = false;   // SET STATEMENT ... FOR
    bool m_statementSetsBack = false;
    // The user variables that hold the session's own value of a system
    // variable (lower case, "@name" -> "sql_mode"), those a body names (any
    // call may write them: never trusted again), those the opening SET
    // statements saved, and of these the ones set back since the last other
    // statement and those set back before one.
    QList<QPair<QByteArray, QByteArray>> m_held;
    QList<QByteArray> m_tainted;
    QList<QByteArray> m_startSaves;
    QList<QByteArray> m_setBackLately;
    QList<QByteArray> m_setBackEarly;
    bool m_opening = true;

    // The DEFINER clause being read (1: after DEFINER, 2: after its "=",
    // 3: after the user's name) and the accounts named.
    int m_definer = 0;
    QString m_definerUser;
    QStringList m_definers;
    // Byte offsets in the file: of the text ScanLines reads, of the bytes
    // fed so far, of the token being told (its first byte and the byte after
    // it), of the quote or @ that began the token being read, and of the
    // DEFINER clause's account (its first byte, the end of its user part).
    qint64 m_scanBase = 0;
    qint64 m_fedBytes = 0;
    qint64 m_tokenStart = 0;
    qint64 m_tokenEnd = 0;
    qint64 m_quoteStart = 0;
    qint64 m_definerStart = 0;
    qint64 m_definerUserEnd = 0;
    QList<DumpDefinerPlace> m_definerPlaces;

    // What the statement makes (0: nothing known, 1: a CREATE before its
    // kind, 2: after its kind, 3: after its name), the kind and the name,
    // and the first of the statement's DEFINER clauses; what was made.
    int m_create = 0;
    QByteArray m_createKind;
    QByteArray m_createName;
    qsizetype m_statementPlaces = 0;
    QList<DumpObject> m_objects;
    bool m_holdsRows = false;

    // A name being read over its dots.
    bool m_nameOpen = false;
    bool m_nameWantsPart = false;
    bool m_nameIsObject = false;
    std::vector<std::string> m_nameParts;
    int m_nameCount = 0;

    DumpReach m_found;
};

// Scans what a device gives until its end or the first finding; `database`
// is the database the text is to be loaded into.
DumpReach ScanDump(QIODevice *device, const QString &database);
DumpReach ScanDumpText(QByteArrayView text, const QString &database);

// The message that refuses the restore file `file` for what the scan found.
QString DumpReachProblem(const QString &file, const DumpReach &reach);
