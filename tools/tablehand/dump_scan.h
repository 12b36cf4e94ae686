#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

// What keeps an SQL file from being restored: a statement that reaches
// beyond the database the file is loaded into (a restore loads a file only
// into the database the user named), or the end of a dump that was cut short
// (a transfer that stopped), which would load without an error and leave
// tables out. Such a file is refused before anything is asked or sent.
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
        CutShort,             // a dump without its last line: line is the file's last
    };
    Kind kind = Kind::None;
    qint64 line = 0;     // where the statement begins, from 1
    QString statement;   // its beginning as written, without comment marks
    QString name;        // the database or table named, for the Names kinds
    bool showsItsEnd = false;   // no finding, and the file sets back at its end the session settings it saved
                                // at its start (mariadb-dump's closing lines): it ran to its end
    QStringList definers;       // the accounts DEFINER clauses name, as written without quotes: "user@host",
                                // "CURRENT_USER" for CURRENT_USER/CURRENT_USER(); file order, no repeats
};

// Reads SQL text as the mariadb client and the server read it, and finds the
// first statement that reaches beyond `database`, the database the text is
// loaded into; or, at Finish, that a text that begins as mariadb-dump's (or
// mysqldump's) dump lacks the line the dump ends with.
//
// The client: its delimiter and the DELIMITER command, its backslash
// commands wherever they stand in code (a command ends at its line's end;
// what follows on the next lines is read as statements), its commands named
// at a statement's start, quotes with their escapes, and its comments (--,
// # and /* */). The server: the /*!NNNNN ... */ and /*M!NNNNNN ... */
// comments, whose contents it runs (those of version 999999 it never runs);
// and every name of every statement, routine and trigger bodies included,
// since a name qualified with another database (other.t, `other`.`t`,
// other.t.column, other.f()) reaches that database whatever statement holds
// it. A name qualified with `database` itself stays allowed. A statement
// that would make the client or the server read the statements after it
// otherwise than the scan does (the SQL modes NO_BACKSLASH_ESCAPES and
// ANSI_QUOTES, a client character set whose characters may hold a
// backslash or a quote's byte) is refused too; the values a dump saves
// from the session and sets back stay allowed.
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
    DumpReach Result() const { return m_found; }

private:
    enum class Mode { Code, SingleQuote, DoubleQuote, Backquote, Comment, LineComment };
    // The pieces of run code the names are judged from.
    enum class Token { Word, Name, String, Number, Variable, Dot, Comma, Open, Close, Semicolon, Star, Equals, Other };
    // The session settings that change how statements are read.
    enum class Setting { None, Other, SqlMode, ClientCharset, UserVariable };
    // What the statement waits for next: a table or another object's name
    // (after FROM, INTO, TABLE ...), the words that may follow such a name
    // (an alias, READ, WRITE, a comma and the next name), the database of a
    // USE or of an ALTER DATABASE.
    enum class Expect { Nothing, Object, AfterObject, UseTarget, AlterDatabaseTarget };

    void ScanLines(QByteArrayView text);
    qsizetype QuotedAt(QByteArrayView text, qsizetype i);
    qsizetype CodeAt(QByteArrayView text, qsizetype i);
    qsizetype WordAt(QByteArrayView text, qsizetype i);
    qsizetype ClientCommand(QByteArrayView text, qsizetype i);
    qsizetype CommandParameters(QByteArrayView text, qsizetype i);
    bool DelimiterLine(QByteArrayView text, qsizetype i);
    bool Runs() const { return !m_neverRuns; }
    void StartStatement(QByteArrayView text, qsizetype at);
    void EndStatement();
    void EndPart();
    void OnToken(Token token, QByteArrayView text = {});
    void OnWord(QByteArrayView text);
    void OnQuotedName(const QByteArray &name);
    void JudgeWordReach(const QByteArray &upper);
    bool ObjectKeyword(const QByteArray &upper) const;
    void BeginName(QByteArrayView part, bool object);
    void FinishName(bool followedByParen);
    void ShiftWord(const QByteArray &upper);
    void TrackSettings(Token token, QByteArrayView text);
    void JudgeSetting();
    bool SafeValue(Setting setting) const;
    void Report(DumpReach::Kind kind, const QByteArray &name = QByteArray());

    QByteArray m_database;
    Mode m_mode = Mode::Code;
    bool m_inServerComment = false;   // inside /*! ... */
    bool m_neverRuns = false;         // inside a server comment no server runs
    bool m_atLineStart = true;
    bool m_lineHasCode = false;       // this line held code before the place read
    bool m_isDump = false;            // its first lines name the dump program
    bool m_lastLineEnds = false;      // its last line is the dump's closing one
    qint64 m_lastLine = 0;            // the last line that holds more than a break
    QByteArray m_rest;                // the text after the last line break fed
    QByteArray m_delimiter = ";";
    qint64 m_line = 1;

    // A quoted name being read (backquotes, or double quotes), decoded.
    QByteArray m_quoted;
    bool m_quoteRuns = false;
    bool m_quoteIsVariable = false;   // @`name`
    bool m_quoteTooLong = false;      // longer than a name can be: a string

    // The statement being read: whether its code began, where, its first
    // token (upper case, empty for a sign), whether it ends with its line
    // (a client command named at its start).
    bool m_started = false;
    int m_tokens = 0;
    int m_partTokens = 0;   // of the body's statement being read
    QByteArray m_first;
    qint64 m_startLine = 0;
    QByteArray m_startText;
    bool m_endAtLineEnd = false;

    // What the statement's grammar knows: the last two words (upper case,
    // reset by any other token), what comes next, the aliases after an
    // object's name, whether each open parenthesis holds a SELECT, whether
    // ON names the table of a CREATE TRIGGER / INDEX or a GRANT, and where a
    // PREPARE stands (1: after PREPARE, 2: after its name).
    QByteArray m_prev[2];
    Expect m_expect = Expect::Nothing;
    int m_aliases = 0;
    QList<bool> m_selects;
    bool m_onIsObject = false;
    int m_prepare = 0;

    // The assignment of a SET statement being read: its target (and the user
    // variable's name), whether its value is read, the value's first token
    // and how many it has. The user variables that hold a value saved from
    // the session's SQL mode or client character set.
    bool m_inSet = false;
    Setting m_setTarget = Setting::None;
    QByteArray m_setVariable;
    bool m_setValue = false;
    Token m_valueToken = Token::Other;
    QByteArray m_valueText;
    bool m_valueTooLong = false;
    int m_valueTokens = 0;
    int m_setDepth = 0;
    QList<QByteArray> m_savedModes;
    QList<QByteArray> m_savedCharsets;
    Token m_lastToken = Token::Other;
    QByteArray m_lastVariable;

    // A name being read over its dots.
    bool m_nameOpen = false;
    bool m_nameWantsPart = false;
    bool m_nameIsObject = false;
    QList<QByteArray> m_nameParts;

    DumpReach m_found;
};

// Scans what a device gives until its end or the first finding; `database`
// is the database the text is to be loaded into.
DumpReach ScanDump(QIODevice *device, const QString &database);
DumpReach ScanDumpText(QByteArrayView text, const QString &database);

// The message that refuses the restore file `file` for what the scan found.
QString DumpReachProblem(const QString &file, const DumpReach &reach);
