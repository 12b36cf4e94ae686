#pragma once

#include "platform/message_window.h"

#include <QMutex>
#include <QString>

#include <functional>

class CADODatabase;

// The program's action log: every start-up step and user action as a row of
// HistoryTable and/or a line of "log.txt" in the data folder.
//
// "log.txt" line: "yyyy-MM-dd HH:mm:ss", two tabs, the category, two tabs,
// the action, CR LF; appended, the file created when missing.
class CActionLog
{
public:
    CActionLog();

    // "log.txt" of the data folder.
    static QString LogFilePath();
    // Deletes "log.txt" (start-up does so once no other instance runs).
    void DeleteLogFile();

    // Where AppLog writes; none: rows are skipped (before the database opens).
    void SetDatabase(CADODatabase *database);
    // The user AppLog records when its caller names none.
    void SetUserName(const QString &user);
    // Where the notice "the log reached its limit" goes (the main frame).
    void SetNoticeWindow(WindowHandle window);
    void SetCountLimit(int limit);
    // Shows a database error (the user-interface thread's message box in the
    // program; tests replace it).
    void SetErrorSink(std::function<void(const QString &)> sink) { m_errorSink = std::move(sink); }

    // Appends a HistoryTable row (category, user or the logged-in user, now,
    // action) and, when the table has reached the limit, sends the notice
    // window "System log recodes account to max". Any thread: a thread other
    // than the database's uses a connection of its own. False when the
    // database refused the row (its error went to the error sink).
    bool AppLog(const QString &category, const QString &action, const QString &user = QString());
    // Appends one "log.txt" line. Any thread. The first write that fails goes
    // to the error sink; later ones lose their lines quietly.
    void WriteLogFile(const QString &category, const QString &action);

private:
    QMutex m_fileMutex;
    bool m_writeErrorShown = false;
    QMutex m_stateMutex;
    CADODatabase *m_database = nullptr;
    QString m_userName;
    WindowHandle m_noticeWindow = 0;
    int m_countLimit = 1000;
    std::function<void(const QString &)> m_errorSink;
};
