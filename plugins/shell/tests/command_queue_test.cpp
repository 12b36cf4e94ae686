// The command queue's own commands, its reply timer, its row rules and its
// cancel, against a device list in memory (no device answers here; the
// firmware upgrade against simulated devices is in the TRV-4610 tests).

#include "common/controls/modal_seam.h"
#include "platform/message_window.h"
#include "plugins/shell/command_queue.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using shelltest::FakeDeviceList;

// The tables are handed over without a length, so an empty entry closes each one.
const SnmpVarEntry kFtp[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.1", "ftpServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.3", "ftpUserName", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.4", "ftpPassword", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.5", "ftpRemoteFileName", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.7", "ftpCommand", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kUpgrade[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.3.3.8", "ftpUpgradeSettingCommand", SyntaxInteger, AccessReadWrite},
    {},
};
const QueueVariables kVariables{kFtp, kUpgrade, nullptr};

// Answers every message box, keeping its text.
class Boxes
{
public:
    // Without a responder a message box would wait for a user and hold up the test. The lambda
    // captures this object, so the destructor has to put the previous responder back.
    Boxes()
    {
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            texts << request.text;
            return int(QMessageBox::Ok);
        });
    }
    ~Boxes() { ModalSeam::SetResponder(m_previous); }
    QStringList texts;

private:
    ModalSeam::Responder m_previous;
};

class CommandQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { shelltest::App(); }

    // Adds a row whose status, cell 7, is "....."; the tests that need a row still waiting for its
    // reply change that to "..". The rows differ by IP address only, as they all get the same
    // third cell text.
    int ReadyRow(const QString &ip = QStringLiteral("127.1.0.1"))
    {
        const int row = list.AddRow(ip, QStringLiteral("TRV-9150"), QStringLiteral("024E56000001"));
        list.rows[row].cells[7] = QStringLiteral(".....");
        return row;
    }

    FakeDeviceList list;
};

TEST_F(CommandQueueTest, TheReplyTimerMarksTheFirstRowToo)
{
    const int row = ReadyRow();
    // The test is only worth something with index 0, a valid row that must not be mistaken for the
    // -1 other commands pass when they concern no row.
    ASSERT_EQ(row, 0);
    list.rows[row].cells[7] = QStringLiteral("..");
    CommandQueue queue(nullptr, &list, kVariables);
    queue.AddCommand(QueueCode::StartTimer, row, 0, 10);
    // The queue waits for a running timer before its next command.
    queue.AddCommand(QueueCode::Pause, -1, 0, 0);
    queue.Run();
    EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("No Response!"));
}

// The last argument of AddRow leaves the row unselected, so there is nothing to wait for, and no
// timer may be left running afterwards.
TEST_F(CommandQueueTest, WaitForRowsEndsAtOnceWithoutSelectedRows)
{
    list.AddRow(QStringLiteral("127.1.0.1"), QStringLiteral("TRV-9150"), QString(), QString(), false);
    CommandQueue queue(nullptr, &list, kVariables);
    queue.AddCommand(QueueCode::WaitForRows, -1, 0, 500, {QStringLiteral("..")});
    QElapsedTimer clock;
    clock.start();
    queue.Run();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(queue.TimerRunning());
}

// Both rows are candidates, but only the one whose status equals the given ".." is marked. The
// other one's "....." begins with the same dots and must still not match, so the whole text
// counts.
TEST_F(CommandQueueTest, WaitForRowsMarksTheRowsStillWaitingWhenItsTimeIsUp)
{
    const int waiting = ReadyRow();
    const int answered = ReadyRow(QStringLiteral("127.1.0.2"));
    list.rows[waiting].cells[7] = QStringLiteral("..");
    CommandQueue queue(nullptr, &list, kVariables);
    queue.AddCommand(QueueCode::WaitForRows, -1, 0, 40, {QStringLiteral("..")});
    queue.Run();
    EXPECT_EQ(list.ItemText(waiting, 7), QStringLiteral("No Response!"));
    EXPECT_EQ(list.ItemText(answered, 7), QStringLiteral("....."));
}

// The counter starts at 0, and the loop brings it to 2 because the failed row is passed over. The
// first DropRestAt "3" therefore does nothing. SetRetry on row a raises the counter to 3, so the
// second DropRestAt "3" drops what follows: b keeps "2" instead of getting "9", and the counter
// ends at 3.
TEST_F(CommandQueueTest, CountedCommandsSkipRowsThatFailedAndTheCounterDropsTheRest)
{
    const int a = ReadyRow();
    const int b = ReadyRow(QStringLiteral("127.1.0.2"));
    const int failed = ReadyRow(QStringLiteral("127.1.0.3"));
    list.rows[failed].cells[7] = QStringLiteral("No Response!");
    CommandQueue queue(nullptr, &list, kVariables);
    queue.AddCommand(QueueCode::ResetCounter, -1, 0, 0);
    for (const int row : {a, b, failed})
        queue.AddCommand(QueueCode::SetRetry, row, 0, 0, {QStringLiteral("2")});
    // Two rows counted: "3" does not drop, "2" does.
    queue.AddCommand(QueueCode::DropRestAt, -1, 0, 0, {QStringLiteral("3")});
    queue.AddCommand(QueueCode::SetRetry, a, 0, 0, {QStringLiteral("1")});
    queue.AddCommand(QueueCode::DropRestAt, -1, 0, 0, {QStringLiteral("3")});
    queue.AddCommand(QueueCode::SetRetry, b, 0, 0, {QStringLiteral("9")});
    queue.Run();
    EXPECT_EQ(list.ItemText(a, 8), QStringLiteral("1"));
    EXPECT_EQ(list.ItemText(b, 8), QStringLiteral("2"));
    // A skipped row is not written to either, so its retry cell stays empty.
    EXPECT_EQ(list.ItemText(failed, 8), QString());
    EXPECT_EQ(queue.Counter(), 3);
}

TEST_F(CommandQueueTest, StatusChangeAndSuccessReportTellTheHost)
{
    // The hidden window bears the title HostWindow defines and has the frame as its parent; the
    // information line is expected at the frame.
    MessageWindow frame;
    MessageWindow hidden(QLatin1String(HostWindow::kHiddenWindowTitle));
    hidden.SetParentWindow(frame.Handle());
    QStringList lines;
    frame.SetHandler([&](const WindowMessage &m) {
        // Other messages may reach the frame as well, so only copy-data messages marked as
        // information lines are collected.
        if (m.message == WM_COPYDATA && m.copyData.dwData == kCopyDataInfoLine)
            lines << m.copyData.Text();
        return qintptr(0);
    });
    const int row = ReadyRow();
    list.rows[row].cells[7] = QStringLiteral("..");
    CommandQueue queue(nullptr, &list, kVariables);
    // ChangeStatus takes the text to be replaced and then the new one, which is why the row was
    // set to ".." above. SuccessReport then moves the row on to "OK".
    queue.AddCommand(QueueCode::ChangeStatus, row, 0, 0, {QStringLiteral(".."), QStringLiteral(".....")});
    queue.AddCommand(QueueCode::SuccessReport, row, 0, 0);
    queue.Run();
    EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("OK"));
    EXPECT_EQ(list.ItemText(row, 6), QStringLiteral("Update F/W"));
    EXPECT_EQ(list.ItemText(row, 4), QStringLiteral("UpdatedFW"));
    // The line is put together from the row's third cell, the action and the result.
    EXPECT_EQ(lines, QStringList{QStringLiteral("024E56000001 Update F/W OK.")});
}

TEST_F(CommandQueueTest, AnEmptyServerAddressIsRefusedWithoutARequest)
{
    const int row = ReadyRow();
    CommandQueue queue(nullptr, &list, kVariables);
    // The first text is the server address. The row is marked without the reply timer being
    // started, since no reply can come when nothing was sent.
    queue.AddCommand(QueueCode::FtpTransfer, row, 100, 200,
                     {QString(), QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("/tmp/fw.bin")});
    queue.Run();
    EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("Invalid IP!"));
    EXPECT_FALSE(queue.TimerRunning());
}

TEST_F(CommandQueueTest, ARequestThatCannotBeSentIsUnsuccessful)
{
    // Has to exist before Run, because the failed send brings up a message box; exactly one is
    // expected.
    Boxes boxes;
    // No plug-in SNMP session runs in this test: the set cannot be sent.
    const int row = ReadyRow();
    CommandQueue queue(nullptr, &list, kVariables);
    queue.AddCommand(QueueCode::FirmwareUpdate, row, 100, 0);
    queue.Run();
    EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("Unsuccess!"));
    EXPECT_EQ(list.ItemText(row, 6), QStringLiteral("Update F/W:2"));
    EXPECT_EQ(boxes.texts.size(), 1);
}

// Three rows show whom a cancel touches: one already "OK" keeps its result, one with a command
// still queued becomes "Aborted!", and one the queue holds no command for stays untouched.
TEST_F(CommandQueueTest, CancelAbortsTheRowsOfTheQueueAndDropsTheRest)
{
    const int done = ReadyRow();
    const int running = ReadyRow(QStringLiteral("127.1.0.2"));
    const int other = list.AddRow(QStringLiteral("127.1.0.3"), QStringLiteral("TRX-4873"));
    list.rows[done].cells[7] = QStringLiteral("OK");
    CommandQueue queue(nullptr, &list, kVariables);
    EXPECT_EQ(queue.Cancel(), 1);  // nothing queued yet: nothing changes
    EXPECT_EQ(list.ItemText(running, 7), QStringLiteral("....."));
    // The pause keeps both reports queued until the cancel arrives; had they run first, the second
    // row would read "OK".
    queue.AddCommand(QueueCode::Pause, -1, 0, 30);
    queue.AddCommand(QueueCode::SuccessReport, done, 0, 0);
    queue.AddCommand(QueueCode::SuccessReport, running, 0, 0);
    int cancelled = 0;
    // Run keeps handling events while it pauses, so this timer can call Cancel from inside it. The
    // locals captured by reference are still alive then.
    QTimer::singleShot(50, [&] { cancelled = queue.Cancel(); });
    queue.Run();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(list.ItemText(done, 7), QStringLiteral("OK"));
    EXPECT_EQ(list.ItemText(running, 7), QStringLiteral("Aborted!"));
    EXPECT_EQ(list.ItemText(other, 7), QString());
}

} // namespace
