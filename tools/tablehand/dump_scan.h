#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// A statement of an SQL file that reaches beyond the database the file is
// loaded into. A restore loads a file only into the database the user named,
// so a file that holds one is refused before anything is asked or sent.
struct DumpReach
{
    enum class Kind {
        None,
        DropsDatabase,      // DROP DATABASE / SCHEMA
        CreatesDatabase,    // CREATE [OR REPLACE] DATABASE / SCHEMA
        SwitchesDatabase,   // USE, and the client's use, connect, \u and \r
        LoadsOtherFile,     // the client's source and \.
        RunsCommand,        // the client's system and \!
    };
    Kind kind = Kind::None;
    qint64 line = 0;     // where the statement begins, from 1
    QString statement;   // its beginning as written, without comment marks
};

// Reads SQL text as the mariadb client does (its delimiter and the DELIMITER
// command, quotes, comments, and the /*!...*/ comments whose contents the
// server runs) and finds the first statement that reaches beyond the database
// the text is loaded into. The text comes in pieces of any length.
class CDumpScanner
{
public:
    void Feed(QByteArrayView text);
    bool Found() const { return m_found.kind != DumpReach::Kind::None; }
    DumpReach Result() const { return m_found; }

private:
    enum class Mode { Code, SingleQuote, DoubleQuote, Backquote, Comment, LineComment };

    qsizetype CodeAt(QByteArrayView text, qsizetype i);
    qsizetype ClientCommand(QByteArrayView text, qsizetype i);
    bool DelimiterLine(QByteArrayView text, qsizetype i);
    void StartStatement(QByteArrayView text, qsizetype at);
    void EndStatement();
    void Word(QByteArrayView word);
    void Judge();
    void Report(DumpReach::Kind kind);

    Mode m_mode = Mode::Code;
    bool m_inServerComment = false;   // inside /*! ... */
    bool m_atLineStart = true;
    bool m_escapePending = false;   // a piece ended on a string's backslash
    QByteArray m_delimiter = ";";
    qint64 m_line = 1;
    // The statement being read: whether its code began, its first words
    // (upper case), and where it begins.
    bool m_started = false;
    int m_words = 0;
    QByteArray m_first[4];
    qint64 m_startLine = 0;
    QByteArray m_startText;
    DumpReach m_found;
};

// Scans what a device gives until its end or the first finding.
DumpReach ScanDump(QIODevice *device);
DumpReach ScanDumpText(QByteArrayView text);

// The message that refuses the restore file `file` for what the scan found.
QString DumpReachProblem(const QString &file, const DumpReach &reach);
