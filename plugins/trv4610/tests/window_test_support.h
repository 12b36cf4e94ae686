/*
 * Lets a test play both the program around the plug-in window and the person using it. Open takes
 * the plug-in through init, setAsIndividual and show, in that order, and returns the visible
 * frame. From then on the window's messages to the host collect in `host`, and the boxes and
 * dialogs it raises are answered at once and collect in `boxes`. The remaining helpers find
 * widgets by object name or by their text, click them and wait for values to arrive. TearDown
 * closes whatever window is left before the device fixture ends.
 */
#pragma once

// The family's plug-in window under a bare host (offscreen): the host's
// frame and hidden window, answered message boxes and a fixture that opens
// the window of the program's build and finds its parts.

#include "common/controls/modal_seam.h"
#include "platform/message_window.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>

namespace trvtest {

// The host's main frame and its hidden window, recording what the plug-in
// window tells it.
struct WindowHostFrame
{
    // The handler keeps a pointer to this object, so the object must stay where it was built and
    // not be copied. Other messages are answered with 0 and leave no record.
    WindowHostFrame() : hidden(QStringLiteral("Airwarden"))
    {
        hidden.SetParentWindow(frame.Handle());
        frame.SetHandler([this](const WindowMessage &m) {
            if (m.message == WM_ENABLE)
                enables << int(m.wParam);
            else if (m.message == WM_CONFIG_COMMAND)
                applies << QPair<int, int>(int(m.wParam), int(m.lParam));
            return qintptr(0);
        });
    }
    MessageWindow frame;
    MessageWindow hidden;
    // The wParam of each WM_ENABLE in order of arrival: 0 for disabled, 1 for enabled.
    QList<int> enables;
    // The wParam and lParam of each WM_CONFIG_COMMAND.
    QList<QPair<int, int>> applies;
};

// Answers message boxes (keeping their texts) and dialogs (keeping their titles).
class Boxes
{
public:
    // Takes the seam over for as long as the object lives. A request with a dialog is accepted and
    // any other is answered with Ok, so code that would wait for a person carries on.
    Boxes()
    {
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            if (request.dialog) {
                dialogs << request.dialog->windowTitle();
                return int(QDialog::Accepted);
            }
            texts << request.text;
            return int(QMessageBox::Ok);
        });
    }
    // Puts the earlier responder back; otherwise the seam would go on calling a lambda whose
    // object is gone.
    ~Boxes() { ModalSeam::SetResponder(m_previous); }
    QStringList texts;
    QStringList dialogs;

private:
    ModalSeam::Responder m_previous;
};

inline QString WindowPictureFolder()
{
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

class FamilyWindowTest : public DeviceTest
{
protected:
    FamilyWindowTest() : DeviceTest(1) {}

    // Also runs after a failed ASSERT, when the window may still be open. The drain delivers
    // deletions that exit left queued, before the base class takes down its part.
    void TearDown() override
    {
        Plugin().exit();
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }

    // A failed step is reported but doesn't stop the test, so callers must check the result for
    // null.
    QMainWindow *Open()
    {
        EXPECT_EQ(Plugin().init("", 0, 0, nullptr), 0);
        EXPECT_EQ(Plugin().setAsIndividual(), 0);
        EXPECT_EQ(Plugin().show(), 0);
        return Frame();
    }

    static QMainWindow *Frame()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // A closed window waiting for its deletion is still a top-level widget; the visibility
            // test keeps it from being returned.
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                return qobject_cast<QMainWindow *>(widget);
        }
        return nullptr;
    }

    static QWidget *Page(QMainWindow *frame, const QString &title)
    {
        return frame->findChild<QWidget *>(title);
    }

    static QString Title(QMainWindow *frame)
    {
        auto *title = frame->findChild<QLabel *>(QStringLiteral("pageTitle"));
        return title ? title->text() : QString();
    }

    static QWidget *VisiblePage(QMainWindow *frame)
    {
        for (auto *stack : frame->findChildren<QStackedWidget *>()) {
            if (stack->objectName() == QLatin1String("pageStack"))
                return stack->currentWidget();
        }
        return nullptr;
    }

    static void ClickItem(QMainWindow *frame, int folder, const QString &text)
    {
        auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        ASSERT_NE(bar, nullptr);
        bar->setCurrentIndex(folder);
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // Item views take mouse input on their viewport, and visualItemRect is in the viewport's
        // coordinates. The folder is opened first so that the item is laid out and visible.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }

    static void TriggerMenu(QMainWindow *frame, const QString &menuTitle, const QString &item)
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            // Texts must match in full with their ampersands, as in "&Status".
            if (menu->text() != menuTitle || !menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (action->text() == item) {
                    action->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
    }

    void Grab(QMainWindow *frame, const QString &name)
    {
        const QString path = QDir(WindowPictureFolder()).filePath(name);
        EXPECT_TRUE(frame->grab().save(path)) << path.toStdString();
    }

    // Waits until the page's reads have ended.
    bool WaitUntilValue(QMainWindow *frame, const QString &field, const QString &value)
    {
        // Looks the widgets up afresh on every try, so fields created late are found. A match on
        // any page counts, in front or not.
        return WaitFor([&] {
            for (auto *label : frame->findChildren<QLabel *>(field)) {
                if (label->text() == value)
                    return true;
            }
            for (auto *edit : frame->findChildren<QLineEdit *>(field)) {
                if (edit->text() == value)
                    return true;
            }
            return false;
        });
    }

    WindowHostFrame host;
    Boxes boxes;
};

} // namespace trvtest
