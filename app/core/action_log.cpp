/*
 * Records the program's actions in two independent places, a database table and a text file, from
 * whichever thread calls. One mutex guards the settings that the setters change and AppLog copies;
 * the other keeps work on the file to one thread at a time. Neither is held while an error is
 * reported or the notice window is called, so a slow message box does not block other threads'
 * logging. Failures reach the user through the error sink and are not thrown to the caller.
 */
#include "app/core/action_log.h"

#include "app/core/main_frame_protocol.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

namespace {

constexpr char kLogFile[] = "log.txt";
constexpr char kLimitNotice[] = "System log recodes account to max";

} // namespace

CActionLog::CActionLog() = default;

QString CActionLog::LogFilePath()
{
    return AppPaths::DataFile(QLatin1String(kLogFile));
}

void CActionLog::DeleteLogFile()
{
    // Keeps the deletion from falling between another thread's opening of the file and its write,
    // which would lose that line.
    QMutexLocker locker(&m_fileMutex);
    QFile::remove(LogFilePath());
}

// AppLog goes on using the pointer after it has released the mutex, so the database object must
// outlive the calls still running, even once another one is set here.
void CActionLog::SetDatabase(CADODatabase *database)
{
    QMutexLocker locker(&m_stateMutex);
    m_database = database;
}

void CActionLog::SetNoticeWindow(WindowHandle window)
{
    QMutexLocker locker(&m_stateMutex);
    m_noticeWindow = window;
}

void CActionLog::SetCountLimit(int limit)
{
    QMutexLocker locker(&m_stateMutex);
    m_countLimit = limit;
}

void CActionLog::SetUserName(const QString &user)
{
    QMutexLocker locker(&m_stateMutex);
    m_userName = user;
}

bool CActionLog::AppLog(const QString &category, const QString &action, const QString &user)
{
    const QDateTime now = QDateTime::currentDateTime();
    CADODatabase *database;
    QString who;
    WindowHandle noticeWindow;
    int countLimit;
    {
        // Held only while copying, so that neither the SQL nor the notice below makes other
        // threads wait.
        QMutexLocker locker(&m_stateMutex);
        database = m_database;
        who = user.isEmpty() ? m_userName : user;
        noticeWindow = m_noticeWindow;
        countLimit = m_countLimit;
    }
    // A skipped row counts as success, so callers that report a refused row, such as
    // CAirwardenApp::LogEnding, stay quiet.
    if (!database || !database->IsOpen())
        return true;
    int rows = 0;
    try {
        CADODatabase &db = database->ForCurrentThread();
        db.Execute(QStringLiteral("INSERT INTO HistoryTable (Category, UserName, DateTime, Action) "
                                  "VALUES (?, ?, ?, ?)"),
                   {category, who, now, action});
        CADORecordset count(&db);
        count.Open(QStringLiteral("SELECT COUNT(*) FROM HistoryTable"));
        count.GetFieldValue(0, rows);
    } catch (const CADOException &e) {
        if (m_errorSink)
            m_errorSink(e.GetErrorText());
        return false;
    }
    // The count includes the row just added. With a limit of 1000 the 1000th row sends the notice,
    // and so does each later one while the table stays that full.
    if (rows >= countLimit && noticeWindow) {
        // The notice is a local object passed by address, so the receiver may use the pointer only
        // during the call and must copy what it keeps.
        MainFrameNotice notice{0, 0, QString::fromLatin1(kLimitNotice)};
        MessageWindows::SendMessage(noticeWindow, WM_MAINFRAME_NOTICE, kNoticeTextLine,
                                    reinterpret_cast<qintptr>(&notice));
    }
    return true;
}

void CActionLog::WriteLogFile(const QString &category, const QString &action)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Encoded before writing, so that the size compared below is in bytes, not characters.
    const QByteArray line = (stamp + QLatin1String("\t\t") + category + QLatin1String("\t\t")
                             + action + QLatin1String("\r\n")).toUtf8();
    QString failure;
    {
        QMutexLocker locker(&m_fileMutex);
        QFile file(LogFilePath());
        // A line that cannot be written is lost: the log must never stop the
        // program. A file that cannot be opened loses it quietly; a write that
        // fails (a full disk) is shown once, then the program goes on.
        // The log names users and devices: the owner's only from its creation.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        // The flush pushes buffered data out now, so a full disk shows up here and not unnoticed
        // when the file closes.
        const bool written = file.write(line) == line.size() && file.flush();
        if (!written && !m_writeErrorShown) {
            m_writeErrorShown = true;
            failure = QStringLiteral("An error occurred while writing %1: %2.")
                          .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        }
    }
    // Reported after the block has released the file mutex: the sink may show a box or write to
    // this log, and the mutex is not recursive.
    if (!failure.isEmpty() && m_errorSink)
        m_errorSink(failure);
}
