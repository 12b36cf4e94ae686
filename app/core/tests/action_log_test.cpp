/*
 * Tests the action log, which appends text lines to a file and writes rows to the history table,
 * giving notices and error reports on the way. The fixture opens an embedded database with the
 * schema but does not attach it to the log, so a test that wants rows calls SetDatabase itself.
 * Results are read back from the file and the table, or caught by a window handler or an error
 * sink.
 */
#include "app/core/action_log.h"

#include "app/core/main_frame_protocol.h"
#include "app_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ActionLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
    }

    // Declared first, so that it is built before the database and the log and destroyed after
    // them.
    awtest::TempHome home;
    CADODatabase db;
    CActionLog log;
};

} // namespace

TEST_F(ActionLogTest, LogFileLinesInOrderWithCrLf)
{
    log.WriteLogFile(QStringLiteral("System"), QStringLiteral("LoadParam"));
    log.WriteLogFile(QStringLiteral("LogIn"), QStringLiteral("Execute the SQL:x"));
    log.WriteLogFile(QStringLiteral("MainForm"), QStringLiteral("initial the ZEMP CmdQueue "));
    EXPECT_EQ(CActionLog::LogFilePath(), home.FilePath(QStringLiteral("log.txt")));
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              (QStringList{QStringLiteral("System|LoadParam"), QStringLiteral("LogIn|Execute the SQL:x"),
                           QStringLiteral("MainForm|initial the ZEMP CmdQueue ")}));
    // The comparison above does not show the line ends, so the raw bytes are counted: three lines,
    // three CR LF pairs.
    QFile file(CActionLog::LogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 3);
}

TEST_F(ActionLogTest, LinesAreAppendedToAnExistingFileAndDeletingStartsAfresh)
{
    log.WriteLogFile(QStringLiteral("System"), QStringLiteral("one"));
    // A second log object acts like a later run of the program: it must add to the file and not
    // truncate it.
    CActionLog other;
    other.WriteLogFile(QStringLiteral("System"), QStringLiteral("two"));
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()).size(), 2);
    log.DeleteLogFile();
    EXPECT_FALSE(QFile::exists(CActionLog::LogFilePath()));
    // The same object has written to the deleted file before, so this shows that it starts a new
    // file and does not go on with the old one.
    log.WriteLogFile(QStringLiteral("System"), QStringLiteral("three"));
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()), QStringList{QStringLiteral("System|three")});
}

TEST_F(ActionLogTest, RowsCarryTheGivenOrTheLoggedInUser)
{
    // No database is set yet, so this action leaves no row: the expected rows begin with the next
    // call.
    log.AppLog(QStringLiteral("System"), QStringLiteral("before the database"));
    log.SetDatabase(&db);
    log.SetUserName(QStringLiteral("operator"));
    log.AppLog(QStringLiteral("System"), QStringLiteral("System startup"));
    // A user given with the call wins over the logged-in one, and the apostrophe must reach the
    // table unchanged although it is also SQL's quote character.
    log.AppLog(QStringLiteral("LogIn"), QStringLiteral("Login failure"), QStringLiteral("O'Brien"));
    EXPECT_EQ(apptest::HistoryRows(db),
              (QStringList{QStringLiteral("System|operator|System startup"),
                           QStringLiteral("LogIn|O'Brien|Login failure")}));
    // Rows only: the file holds nothing of them.
    EXPECT_FALSE(QFile::exists(CActionLog::LogFilePath()));
}

TEST_F(ActionLogTest, TheLimitNoticeGoesToTheNoticeWindow)
{
    MessageWindow frame;
    QStringList notices;
    frame.SetHandler([&notices](const WindowMessage &m) {
        if (m.message == WM_MAINFRAME_NOTICE && m.wParam == kNoticeTextLine)
            notices << reinterpret_cast<const MainFrameNotice *>(m.lParam)->text;
        return qintptr(0);
    });
    log.SetDatabase(&db);
    log.SetNoticeWindow(frame.Handle());
    log.SetCountLimit(3);
    for (int i = 0; i < 4; ++i)
        log.AppLog(QStringLiteral("System"), QStringLiteral("step %1").arg(i));
    // Four actions against a limit of 3 give two notices, so the notice is due when the limit is
    // reached and not only once it is passed.
    EXPECT_EQ(notices, QStringList(2, QStringLiteral("System log recodes account to max")));
    // A limit of 0: every action also gives the notice.
    notices.clear();
    log.SetCountLimit(0);
    log.AppLog(QStringLiteral("System"), QStringLiteral("again"));
    EXPECT_EQ(notices.size(), 1);
}

// A row logged on another thread goes through that thread's own connection.
TEST_F(ActionLogTest, RowsFromAnotherThread)
{
    log.SetDatabase(&db);
    log.SetUserName(QStringLiteral("admin"));
    std::unique_ptr<QThread> worker(QThread::create([this] {
        log.AppLog(QStringLiteral("GetClientCallBack"), QStringLiteral("from the poll"));
        log.WriteLogFile(QStringLiteral("GetClientCallBack"), QStringLiteral("from the poll"));
    }));
    worker->start();
    // Waiting for the worker to end means that its row and its line are complete before this
    // thread reads them.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(apptest::HistoryRows(db), QStringList{QStringLiteral("GetClientCallBack|admin|from the poll")});
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              QStringList{QStringLiteral("GetClientCallBack|from the poll")});
}

TEST_F(ActionLogTest, ADatabaseErrorIsReportedAndNoNoticeFollows)
{
    QStringList errors;
    int notices = 0;
    MessageWindow frame;
    frame.SetHandler([&notices](const WindowMessage &) {
        ++notices;
        return qintptr(0);
    });
    log.SetDatabase(&db);
    log.SetNoticeWindow(frame.Handle());
    // A limit of 0 gives a notice for each logged action, so the count of 0 below shows that a
    // failed insert gives none.
    log.SetCountLimit(0);
    log.SetErrorSink([&errors](const QString &text) { errors << text; });
    // The connection stays open and only the table is gone, so it is the insert itself that fails.
    db.Execute(QStringLiteral("DROP TABLE HistoryTable"));
    log.AppLog(QStringLiteral("System"), QStringLiteral("lost"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0].isEmpty());
    EXPECT_EQ(notices, 0);
}

// A full disk: the first failed line is shown once, the program goes on.
TEST_F(ActionLogTest, AFailedLogWriteIsShownOnceAndTheProgramGoesOn)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full opens like a normal file but fails writes with "no space left", so through this
    // link the log can be opened and not written.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), CActionLog::LogFilePath()));
    QStringList shown;
    log.SetErrorSink([&](const QString &text) { shown << text; });
    log.WriteLogFile(QStringLiteral("System"), QStringLiteral("one"));
    log.WriteLogFile(QStringLiteral("System"), QStringLiteral("two"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("log.txt"))) << shown[0].toStdString();
    // A file that cannot be opened at all stays quiet.
    QFile::remove(CActionLog::LogFilePath());
    // A directory at the log's path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(CActionLog::LogFilePath()));
    // A new log object is needed, as the first has already shown its one message and would stay
    // quiet in any case.
    CActionLog other;
    other.SetErrorSink([&](const QString &text) { shown << text; });
    other.WriteLogFile(QStringLiteral("System"), QStringLiteral("three"));
    EXPECT_EQ(shown.size(), 1);
}

