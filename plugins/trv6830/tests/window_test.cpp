// The TRV-6830 window until its pages come: the model's title, Close and
// About, the host's frame disabled while it is open and enabled again on
// every way out.

#include "common/controls/modal_seam.h"
#include "common/controls/settings_page.h"
#include "platform/message_window.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

namespace trvtest {
namespace {

using shelltest::HostFrame;

// Drives the plug-in through its exported init, setAsIndividual, show and exit calls and checks
// the window they produce. Open makes the first three calls in that order and waits until no
// settings page is busy, while Frame looks the window up afresh by object name. The host member
// records each disabling and enabling of the host's frame, and the first test compares that record
// after each way of closing. TearDown calls exit first, so a window that a test left open is
// closed before the base class tears down.
class Trv6830Window : public DeviceTest
{
protected:
    Trv6830Window() : DeviceTest(1) {}

    void TearDown() override
    {
        Plugin().exit();
        // Lets events that the exit posted run before the base class tears down.
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }

    // Only a visible window counts, so one that is closed but not yet deleted gives null already.
    static QMainWindow *Frame()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                return qobject_cast<QMainWindow *>(widget);
        }
        return nullptr;
    }

    // Opens the window; its first pages are read by the time it returns
    // (the window will not close while they are).
    QMainWindow *Open()
    {
        EXPECT_EQ(Plugin().init("", 0, 0, nullptr), 0);
        EXPECT_EQ(Plugin().setAsIndividual(), 0);
        EXPECT_EQ(Plugin().show(), 0);
        QMainWindow *frame = Frame();
        if (frame) {
            // A null frame skips the wait and goes back to the caller, whose ASSERT stops the
            // test.
            EXPECT_TRUE(WaitFor([frame] {
                const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
                return std::none_of(pages.begin(), pages.end(), [](CSettingsPage *p) { return p->IsBusy(); });
            }));
        }
        return frame;
    }

    // Texts are compared with their ampersands, so callers pass "&Home" and not "Home". Null means
    // that no item matched.
    static QAction *MenuItem(QMainWindow *frame, const QString &menuTitle, const QString &item)
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            if (menu->text() != menuTitle || !menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (action->text() == item)
                    return action;
            }
        }
        return nullptr;
    }

    HostFrame host;
};

TEST_F(Trv6830Window, OpensOverTheHostAndEveryWayOutEnablesItAgain)
{
    // QPointer turns null when the window is deleted, so the isNull checks below prove deletion
    // and not just hiding.
    QPointer<QMainWindow> frame(Open());
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TRV-6830"));
    EXPECT_EQ(host.enables, QList<int>{0});
    // PlugExit closes it.
    EXPECT_EQ(Plugin().exit(), 1);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
    EXPECT_EQ(Plugin().exit(), 1) << "no window: nothing to close";
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));

    // The Close command.
    frame = Open();
    ASSERT_FALSE(frame.isNull());
    QAction *close = MenuItem(frame, QStringLiteral("&Home"), QStringLiteral("&Close"));
    ASSERT_NE(close, nullptr);
    close->trigger();
    // The close posts the deletion as an event; sending it by hand makes frame null before the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1}));

    // The window's own close.
    frame = Open();
    ASSERT_FALSE(frame.isNull());
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1, 0, 1}));
}

TEST_F(Trv6830Window, AboutNamesTheModelAndItsRelease)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    QStringList texts;
    // Answers the dialog in place of a user, so trigger returns, and collects its texts while it
    // still exists.
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        if (request.dialog) {
            texts << request.dialog->windowTitle();
            for (const QLabel *label : request.dialog->findChildren<QLabel *>())
                texts << label->text();
        }
        return int(QDialog::Accepted);
    });
    QAction *about = MenuItem(frame, QStringLiteral("H&elp"), QStringLiteral("&About"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    ModalSeam::SetResponder(previous);
    EXPECT_TRUE(texts.contains(QStringLiteral("About TRV-6830"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("TRV-6830 Management Module")));
    // Joined, because the version and the release may stand inside longer labels; the two checks
    // above need a whole text to match.
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("v2.10")));
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("r07")));
}

} // namespace
} // namespace trvtest
