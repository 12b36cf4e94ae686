#include "chimer/note_cmd.h"
#include "chimer/tests/chimer_test_support.h"

#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSoundEffect>

#include <gtest/gtest.h>

#include <future>

namespace {

QList<QMessageBox *> OpenBoxes()
{
    QList<QMessageBox *> boxes;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

// Raises `count` notices, cycling through the levels, on a thread of its
// own; true when that thread is done within `ms` while this thread has not
// run its event loop (so no box can have been closed meanwhile).
bool RaiseOnAnotherThread(int count, int ms)
{
    std::future<void> done = std::async(std::launch::async, [count] {
        for (int i = 0; i < count; ++i)
            CNoteCmd().Cmd(static_cast<NoticeLevel>(i % 4));
    });
    return done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

class DesktopPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chimertest::EnsureGuiApp();
        CNoteCmd().Read(awtest::WriteFile(
            m_dir, QStringLiteral("fault.ini"),
            "[Critical]\nShowMessage=1\n[Error]\nShowMessage=1\n"
            "[Warning]\nShowMessage=1\n[Notice]\nShowMessage=1\n"));
    }

    void TearDown() override
    {
        for (QMessageBox *box : OpenBoxes())
            box->close();
        awtest::DrainEvents();   // the closed boxes go
    }

    QTemporaryDir m_dir;
};

} // namespace

// The box of a notice raised on another thread opens on the user-interface
// thread, without owner and without blocking anything; the raising call has
// long returned while the box is still open.
TEST_F(DesktopPresenterTest, BoxOfAnotherThreadsNoticeDoesNotBlock)
{
    std::future<int> mask = std::async(std::launch::async,
                                       [] { return CNoteCmd().Cmd(NoticeLevelWarning); });
    ASSERT_EQ(mask.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(mask.get(), kNoticeBoxShown);

    ASSERT_TRUE(awtest::PumpUntil([] { return OpenBoxes().size() == 1; }, 5000));
    QMessageBox *box = OpenBoxes().first();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(box->text(), QStringLiteral("Receive event notice message, please check it."));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A burst of notices from the polling thread: one box per level, the rest
// counted into it; OK closes the box and the next notice opens a new one.
TEST_F(DesktopPresenterTest, BurstShowsOneBoxPerLevel)
{
    ASSERT_TRUE(RaiseOnAnotherThread(500, 10000));
    const QString counted = QStringLiteral("124 more notices came in since this message was shown.");
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            const QList<QMessageBox *> boxes = OpenBoxes();
            return boxes.size() == 4
                   && std::all_of(boxes.begin(), boxes.end(),
                                  [&](QMessageBox *b) { return b->informativeText() == counted; });
        },
        5000));
    // All 500 notices are counted in: what they posted has run.
    awtest::DrainEvents();
    ASSERT_EQ(OpenBoxes().size(), 4);

    QPointer<QMessageBox> first = OpenBoxes().first();
    first->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(awtest::PumpUntil([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(OpenBoxes().size(), 3);

    ASSERT_TRUE(RaiseOnAnotherThread(4, 10000));
    ASSERT_TRUE(awtest::PumpUntil([] { return OpenBoxes().size() == 4; }, 5000));
    int fresh = 0;
    for (QMessageBox *box : OpenBoxes())
        fresh += box->informativeText().isEmpty();
    EXPECT_EQ(fresh, 1);
}

// Without an audio device (as here) a sound is skipped quietly; nothing is
// left behind playing or waiting.
TEST_F(DesktopPresenterTest, SoundWithoutAudioDeviceIsSkipped)
{
    // A valid 8 kHz mono 16-bit WAVE file of 100 samples of silence.
    QByteArray wave("RIFF");
    const quint32 dataBytes = 200;
    auto word = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave.append(char((v >> (8 * i)) & 0xff));
    };
    word(36 + dataBytes, 4);
    wave += "WAVEfmt ";
    word(16, 4), word(1, 2), word(1, 2), word(8000, 4), word(16000, 4), word(2, 2), word(16, 2);
    wave += "data";
    word(dataBytes, 4);
    wave += QByteArray(dataBytes, '\0');
    const QString soundFile = awtest::WriteFile(m_dir, QStringLiteral("beep.wav"), wave);
    CNoteCmd().Read(awtest::WriteFile(m_dir, QStringLiteral("sound.ini"),
                                      "[Critical]\nPlaySound=1\nSoundFile=" + soundFile.toUtf8()
                                          + "\n"));

    EXPECT_EQ(CNoteCmd().Cmd(NoticeLevelCritical), kNoticeSoundStarted);
    EXPECT_TRUE(awtest::PumpUntil(
        [] { return qApp->findChildren<QSoundEffect *>().isEmpty(); }, 5000));
}
