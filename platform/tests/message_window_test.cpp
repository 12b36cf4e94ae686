/*
 * Checks how messages reach windows: sends that return the handler's answer, posts that wait for
 * the event loop, records copied along with a message, and targets that are destroyed or whose
 * thread is blocked. Handlers note what they saw in locals of the test, which are then compared
 * with the result the sender got. Windows created in a test body belong to the main thread, so it
 * matters whether that thread pumps its loop, sits in a send or blocks outright at a given step.
 */
#include "platform/message_window.h"

#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Saves the send time-out before each test and puts it back afterwards, because some tests set it
// to values from 200 to 10000 ms and it is not tied to a single window.
class MessageWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        awtest::EnsureApp();
        previousTimeout = MessageWindows::SendTimeout();
    }
    void TearDown() override { MessageWindows::SetSendTimeout(previousTimeout); }

    int previousTimeout = 0;
};

// A thread with its own event loop and a window living on it.
class WindowThread
{
public:
    WindowThread()
    {
        anchor.moveToThread(&thread);
        thread.start();
        // The functor runs on the thread that owns anchor, so the window is created there. The
        // blocking call returns after the assignment, so window is set once the constructor ends.
        QMetaObject::invokeMethod(
            &anchor, [this] { window = new MessageWindow(); }, Qt::BlockingQueuedConnection);
    }
    ~WindowThread()
    {
        // The window is deleted on its own thread, which needs a running event loop; after quit()
        // this blocking call would have nobody to serve it.
        QMetaObject::invokeMethod(
            &anchor, [this] { delete window; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    QObject anchor;
    MessageWindow *window = nullptr;
};

} // namespace

TEST_F(MessageWindowTest, FindsWindowsByTitleAndParent)
{
    MessageWindow frame;
    MessageWindow hidden(QStringLiteral("Airwarden"));
    hidden.SetParentWindow(frame.Handle());
    EXPECT_EQ(MessageWindows::FindWindow(QStringLiteral("Airwarden")), hidden.Handle());
    EXPECT_EQ(MessageWindows::GetParent(MessageWindows::FindWindow(QStringLiteral("Airwarden"))),
              frame.Handle());
    // The title match is case-sensitive, and 0 means that no window was found.
    EXPECT_EQ(MessageWindows::FindWindow(QStringLiteral("airwarden")), 0u);
    // The lambda ends the window's life but lets its handle value escape, giving a handle that was
    // valid once.
    const WindowHandle gone = [] {
        MessageWindow temporary(QStringLiteral("Temporary"));
        return temporary.Handle();
    }();
    EXPECT_FALSE(MessageWindows::IsWindow(gone));
    EXPECT_EQ(MessageWindows::FindWindow(QStringLiteral("Temporary")), 0u);
}

TEST_F(MessageWindowTest, SendOnTheSameThreadRunsAtOnceAndPostWaitsForTheLoop)
{
    MessageWindow window;
    QList<quint32> seen;
    window.SetHandler([&seen](const WindowMessage &m) {
        seen << m.message;
        return qintptr(m.wParam * 2);
    });
    // The handler doubles wParam, so 21 comes back as 42 without the loop being pumped.
    EXPECT_EQ(MessageWindows::SendMessage(window.Handle(), WM_USER + 1, 21), 42);
    EXPECT_EQ(seen, QList<quint32>{WM_USER + 1});
    EXPECT_TRUE(MessageWindows::PostMessage(window.Handle(), WM_USER + 2));
    EXPECT_TRUE(MessageWindows::PostMessage(window.Handle(), WM_USER + 3));
    // Both posts are still queued here, since nothing has turned the event loop since the send.
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(awtest::PumpUntil([&seen] { return seen.size() == 3; }, 5000));
    EXPECT_EQ(seen, (QList<quint32>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(MessageWindowTest, AWindowThatIsGoneAnswersZero)
{
    WindowHandle handle;
    {
        MessageWindow window;
        window.SetHandler([](const WindowMessage &) { return qintptr(7); });
        handle = window.Handle();
        EXPECT_EQ(MessageWindows::SendMessage(handle, WM_USER), 7);
    }
    // The same handle answered 7 while the window lived, so 0 shows that the handler was not
    // reached.
    EXPECT_EQ(MessageWindows::SendMessage(handle, WM_USER), 0);
    EXPECT_EQ(MessageWindows::SendCopyData(handle, CopyDataRecord::FromText(3005, QStringLiteral("x"))), 0);
    EXPECT_FALSE(MessageWindows::PostMessage(handle, WM_USER));
    EXPECT_EQ(MessageWindows::SendMessage(0, WM_USER), 0);
}

TEST_F(MessageWindowTest, PostedMessagesToAWindowDestroyedMeanwhileAreDropped)
{
    int handled = 0;
    auto window = std::make_unique<MessageWindow>();
    window->SetHandler([&handled](const WindowMessage &) {
        ++handled;
        return qintptr(0);
    });
    EXPECT_TRUE(MessageWindows::PostMessage(window->Handle(), WM_USER));
    // Destroys the window while its message is still in the queue.
    window.reset();
    // A thread's posted events run in order: once a later post has run, the
    // dropped one would have run before it.
    MessageWindow later;
    bool laterRan = false;
    later.SetHandler([&laterRan](const WindowMessage &) {
        laterRan = true;
        return qintptr(0);
    });
    EXPECT_TRUE(MessageWindows::PostMessage(later.Handle(), WM_USER));
    EXPECT_TRUE(awtest::PumpUntil([&laterRan] { return laterRan; }, 5000));
    EXPECT_EQ(handled, 0);
}

TEST_F(MessageWindowTest, CopyDataTravelsByValueAndCutsAtItsLength)
{
    MessageWindow window;
    QList<CopyDataRecord> received;
    window.SetHandler([&received](const WindowMessage &m) {
        received << m.copyData;
        return qintptr(1);
    });
    // The length 5 cuts "Hello world" to "Hello"; the rest is not carried.
    EXPECT_EQ(MessageWindows::SendCopyData(window.Handle(),
                                           CopyDataRecord::FromBytes(3006, "Hello world", 5)),
              1);
    // All 7 bytes are passed, yet Text() ends at the embedded zero and gives "Hi".
    EXPECT_EQ(MessageWindows::SendCopyData(window.Handle(), CopyDataRecord::FromBytes(1, "Hi\0junk", 7)), 1);
    // Posted: the sender's record is gone by the time the window reads it.
    {
        CopyDataRecord record = CopyDataRecord::FromText(3005, QStringLiteral("Grüße"));
        EXPECT_TRUE(MessageWindows::PostCopyData(window.Handle(), record));
    }
    // The two sends were handled at once, so the pump waits for the posted record. The assertion
    // is fatal because the indexing below needs three entries.
    ASSERT_TRUE(awtest::PumpUntil([&received] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received[0].dwData, 3006);
    EXPECT_EQ(received[0].Text(), QStringLiteral("Hello"));
    EXPECT_EQ(received[1].Text(), QStringLiteral("Hi"));
    EXPECT_EQ(received[2].Text(), QStringLiteral("Grüße"));
}

TEST_F(MessageWindowTest, SendFromAnotherThreadRunsOnTheWindowsThreadAndWaits)
{
    MessageWindow window;
    QThread *handlerThread = nullptr;
    window.SetHandler([&handlerThread](const WindowMessage &m) {
        handlerThread = QThread::currentThread();
        return qintptr(m.wParam + 1);
    });
    // Starts at -1, which neither the handler's answer (41 + 1 = 42) nor a failed send (0) can
    // produce.
    std::atomic<qintptr> result{-1};
    std::unique_ptr<QThread> sender(QThread::create([&] {
        result = MessageWindows::SendMessage(window.Handle(), WM_USER, 41);
    }));
    sender->start();
    // Pumping is what lets the handler run: the sender stays blocked until this thread, the
    // window's own, serves the message.
    ASSERT_TRUE(awtest::PumpUntil([&] { return sender->isFinished(); }, 5000));
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(handlerThread, QThread::currentThread());
}

// The window's thread waits for the sender (it does not turn its event
// loop): the send gives up after the time-out instead of hanging both.
TEST_F(MessageWindowTest, SendToAThreadThatWaitsForTheSenderIsWithdrawn)
{
    // Short enough to run out well within the 5000 ms that the main thread waits for the sender.
    MessageWindows::SetSendTimeout(200);
    MessageWindow window;
    bool handled = false;
    bool markerRan = false;
    window.SetHandler([&handled, &markerRan](const WindowMessage &m) {
        if (m.message == WM_USER + 9)
            markerRan = true;
        else
            handled = true;
        return qintptr(5);
    });
    std::atomic<qintptr> result{-1};
    std::unique_ptr<QThread> sender(QThread::create([&] {
        result = MessageWindows::SendMessage(window.Handle(), WM_USER);
    }));
    QElapsedTimer timer;
    timer.start();
    sender->start();
    // QThread::wait blocks without processing events, so the send cannot be served and has to time
    // out.
    ASSERT_TRUE(sender->wait(5000));
    EXPECT_EQ(result.load(), 0);
    // The bound lies below the 200 ms time-out to leave room for timer inaccuracy, yet still rules
    // out a send that failed at once.
    EXPECT_GE(timer.elapsed(), 150);
    // The withdrawn message never runs afterwards: a message posted after it
    // runs after it would have.
    EXPECT_TRUE(MessageWindows::PostMessage(window.Handle(), WM_USER + 9));
    EXPECT_TRUE(awtest::PumpUntil([&markerRan] { return markerRan; }, 5000));
    EXPECT_FALSE(handled);
}

// Two threads send to each other's windows at once: each answers the other
// while it waits, as a window thread in a send must.
TEST_F(MessageWindowTest, CrossedSendsBetweenTwoThreadsComplete)
{
    // Longer than the 2000 ms limit checked at the end, so a deadlock broken by the time-out would
    // not pass as success.
    MessageWindows::SetSendTimeout(5000);
    // Declared before the worker, so it is destroyed after the worker's thread has been joined.
    MessageWindow mainWindow;
    WindowThread other;
    std::atomic<qintptr> fromWorker{-1};
    // The worker's window, when asked, asks the main window back.
    QMetaObject::invokeMethod(
        &other.anchor,
        [&] {
            // The handler is installed on the window's own thread, and the blocking call makes
            // sure it is in place before the main thread sends.
            other.window->SetHandler([&](const WindowMessage &) {
                fromWorker = MessageWindows::SendMessage(mainWindow.Handle(), WM_USER + 1);
                return qintptr(fromWorker + 100);
            });
        },
        Qt::BlockingQueuedConnection);
    mainWindow.SetHandler([](const WindowMessage &) { return qintptr(7); });

    QElapsedTimer timer;
    timer.start();
    // The main thread blocks in this send; the worker's nested send to the
    // main window is served from within it.
    const qintptr result = MessageWindows::SendMessage(other.window->Handle(), WM_USER);
    EXPECT_EQ(fromWorker.load(), 7);
    // The nested send brings back 7 and the worker's handler adds 100.
    EXPECT_EQ(result, 107);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST_F(MessageWindowTest, ASendWaitingForAWindowThatIsDestroyedReturnsZero)
{
    // Far above the 2000 ms limit below, so a zero that arrives in time comes from the window's
    // destruction and not from the time-out.
    MessageWindows::SetSendTimeout(10000);
    auto window = std::make_unique<MessageWindow>();
    window->SetHandler([](const WindowMessage &) { return qintptr(9); });
    const WindowHandle handle = window->Handle();
    std::atomic<qintptr> result{-1};
    std::unique_ptr<QThread> sender(QThread::create([&] {
        result = MessageWindows::SendMessage(handle, WM_USER);
    }));
    QElapsedTimer timer;
    timer.start();
    sender->start();
    // The send has arrived; the window goes before the loop runs.
    QElapsedTimer arriving;
    arriving.start();
    // Waits by yielding instead of pumping; a turn of the event loop could run the handler, and
    // the sender would get 9.
    while (MessageWindows::WaitingSends(handle) == 0 && arriving.elapsed() < 5000)
        QThread::yieldCurrentThread();
    ASSERT_EQ(MessageWindows::WaitingSends(handle), 1);
    // Destroying the window releases the blocked sender with 0 and brings the count of waiting
    // sends back to 0, with no event loop turned.
    window.reset();
    EXPECT_EQ(MessageWindows::WaitingSends(handle), 0);
    ASSERT_TRUE(sender->wait(5000));
    EXPECT_EQ(result.load(), 0);
    EXPECT_LT(timer.elapsed(), 2000);
}
