// The progress window offscreen under a clock the test sets: the elapsed
// time, a cancel answered No and Yes, the drawn animations, modeless.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/wait_dlg.h"

#include <QApplication>
#include <QImage>
#include <QStatusBar>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window whose clock reads nowMs, so time stands still until a test moves
// it and no real seconds have to pass.
class WaitDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        window = std::make_unique<CWaitDlg>();
        window->SetClock([this] { return nowMs; });
    }

    // Reads the first status bar found among the window's children, so the window must have one.
    QString StatusText() const { return window->findChild<QStatusBar *>()->currentMessage(); }

    // Declared before window so that it is destroyed after it: the clock reads this field through
    // the fixture for as long as the window lives.
    qint64 nowMs = 5000000;
    std::unique_ptr<CWaitDlg> window;
};

// The hours wrap at a day: 86399 is its last second, 86405 - 86400 leaves 5 seconds, and 90061 -
// 86400 = 3661 gives 01:01:01.
TEST_F(WaitDlgTest, ElapsedTimeEachSecondHoursOfTheDay)
{
    window->Start();
    EXPECT_EQ(StatusText(), QStringLiteral("Elapsed Time\t\t00:00:00"));
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[] = {{59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {86405, "00:00:05"},
                 {90061, "01:01:01"}};
    for (const auto &c : cases) {
        // The extra 999 ms show that part seconds are cut off, not rounded: 59.999 s still reads
        // 00:00:59.
        nowMs = 5000000 + c.seconds * 1000 + 999;
        window->Tick();
        EXPECT_EQ(StatusText(), QStringLiteral("Elapsed Time\t\t") + QLatin1String(c.text)) << c.seconds;
    }
    EXPECT_TRUE(window->IsCounting());
    window->Finish();
    EXPECT_FALSE(window->IsCounting());
    EXPECT_FALSE(window->isVisible());
}

// Modeless: shown, it leaves the other windows their input.
TEST_F(WaitDlgTest, ShownWithoutTakingTheOtherWindowsInput)
{
    window->Start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    window->Finish();
}

TEST_F(WaitDlgTest, CancelAnsweredNoThenYes)
{
    int flag = 0;
    int calls = 0;
    window->SetCancelFlag(&flag);
    window->SetCancelFunction([&] {
        ++calls;
        EXPECT_EQ(flag, 0) << "the callback comes before the flag";
    });
    window->SetLabel(QStringLiteral("Discovering"));
    window->Start();
    apptest::ModalAnswers answers;
    // Set before close(), because the question is asked and answered inside that call. No must
    // leave the flag, the callback count, the label and the shown window as they were.
    answers.answer = QMessageBox::No;
    window->close();
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Label(), QStringLiteral("Discovering"));
    answers.answer = QMessageBox::Yes;
    window->close();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsCounting());
    EXPECT_EQ(window->Label(), QStringLiteral("Doing cancel this opetion,Please wait for..."));
    // Two entries, one for the No and one for the Yes, both with the same question.
    EXPECT_EQ(answers.messages, QStringList(2, CWaitDlg::CancelQuestion()));
    // Asked once only: a second close after the cancel does nothing.
    window->close();
    EXPECT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(calls, 1);
}

// The program's end cancels every progress window as Yes would, without
// asking: each owner's work learns of it, and a later close asks nothing.
TEST_F(WaitDlgTest, CancelEveryCancelsEachWindowWithoutAsking)
{
    // Held by pointer so that it can be destroyed before the second CancelEvery(). It gets a flag
    // but no callback, so the cancel must work without one.
    auto second = std::make_unique<CWaitDlg>();
    int flags[2] = {0, 0};
    int calls = 0;
    window->SetCancelFlag(&flags[0]);
    window->SetCancelFunction([&] { ++calls; });
    second->SetCancelFlag(&flags[1]);
    window->Start();
    second->Start();
    apptest::ModalAnswers answers;
    // If the question were put, No would leave the flags at 0, so the raised flags also show that
    // it was not.
    answers.answer = QMessageBox::No;
    CWaitDlg::CancelEvery();
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(second->isVisible());
    window->close();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('|')).toStdString();
    // A window that is gone is not reached.
    second.reset();
    // The window still alive was cancelled before, so calls staying at 1 also shows that its
    // callback does not run twice.
    CWaitDlg::CancelEvery();
    EXPECT_EQ(calls, 1);
}

// Each animation moves from frame to frame, and the two differ.
TEST_F(WaitDlgTest, AnimationsMoveAndDiffer)
{
    CProgressAnimation *animation = window->Animation();
    // The size is fixed before the first grab, since images of different sizes compare unequal
    // whatever they show.
    animation->resize(64, 48);
    const auto picture = [animation] { return animation->grab().toImage(); };
    const QImage none = picture();
    window->SetAnimation(CProgressAnimation::Kind::Discovery);
    const QImage discovery0 = picture();
    for (int i = 0; i < CProgressAnimation::kFrames / 2; ++i)
        animation->Step();
    EXPECT_EQ(animation->Frame(), CProgressAnimation::kFrames / 2);
    const QImage discovery6 = picture();
    EXPECT_NE(discovery0, none);
    EXPECT_NE(discovery0, discovery6);
    window->SetAnimation(CProgressAnimation::Kind::Firmware);
    // Choosing another animation starts at frame 0, though the one before had been stepped
    // halfway.
    EXPECT_EQ(animation->Frame(), 0);
    const QImage firmware0 = picture();
    animation->Step();
    animation->Step();
    animation->Step();
    EXPECT_NE(firmware0, picture());
    EXPECT_NE(firmware0, discovery0);
    // Three steps are done, so counting on from 3 makes kFrames in all and the frame wraps to 0,
    // where the picture must match the first one again.
    for (int i = 3; i < CProgressAnimation::kFrames; ++i)
        animation->Step();
    EXPECT_EQ(animation->Frame(), 0);
    EXPECT_EQ(picture(), firmware0);
}

} // namespace
