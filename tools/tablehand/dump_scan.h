#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
        DropsDatabase,      // DROP DATABASE / SCHEMA
        CreatesDatabase,    // CREATE [OR REPLACE] DATABASE / SCHEMA
        SwitchesDatabase,   // USE, and the client's use, connect, \u and \r
        LoadsOtherFile,     // the client's source and \.
        RunsCommand,        // the client's system and \!
        CutShort,           // a dump without its last line: line is the file's last
    };
    Kind kind = Kind::None;
    qint64 line = 0;     // where the statement begins, from 1
    QString statement;   // its beginning as written, without comment marks
};

// Reads SQL text as the mariadb client does (its delimiter and the DELIMITER
// command, quotes, comments, and the /*!...*/ comments whose contents the
// server runs) and finds the first statement that reaches beyond the database
// the text is loaded into; or, at Finish, that a text that begins as
// mariadb-dump's (or mysqldump's) dump lacks the line the dump ends with.
// The text comes in pieces of any length, and Finish reads what follows the
// last line break.
class CDumpScanner
{
public:
    void Feed(QByteArrayView text);
    void Finish();
    bool Found() const { return m_found.kind != DumpReach::Kind::None; }
    DumpReach Result() const { return m_found; }

private:
    enum class Mode { Code, SingleQuote, DoubleQuote, Backquote, Comment, LineComment };

    void ScanLines(QByteArrayView text);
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
    bool m_isDump = false;          // its first lines name the dump program
    bool m_lastLineEnds = false;    // its last line is the dump's closing one
    qint64 m_lastLine = 0;          // the last line that holds more than a break
    QByteArray m_rest;   // the text after the last line break fed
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
