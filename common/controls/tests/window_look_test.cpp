// Where dialogs open, and that a wait off the interface thread leaves the
// cursor alone (the wait cursor on a silent device: binder_device_test.cpp).
#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "common/snmp/blocking_wait.h"
#include "controls_test_support.h"

#include <QDialog>
#include <QMainWindow>
#include <QThread>

namespace {

// The main window at a place of its own, away from the screen's centre.
struct MainWindow
{
    MainWindow()
    {
        window.setGeometry(40, 30, 900, 640);
        window.show();
        window.activateWindow();
    }
    QMainWindow window;
};

int Distance(QPoint a, QPoint b)
{
    return (a - b).manhattanLength();
}

class DialogPlacement : public ::testing::Test
{
protected:
    void SetUp() override { controlstest::App(); }
    void TearDown() override { ModalSeam::SetResponder({}); }

    // Runs the dialog through the seam; the centre it has when it would show.
    static QPoint CentreWhenRun(QDialog *dialog)
    {
        QPoint centre;
        ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
            if (request.dialog)
                centre = request.dialog->geometry().center();
            return int(QDialog::Accepted);
        });
        ModalSeam::Exec(dialog);
        return centre;
    }
};

TEST_F(DialogPlacement, ADialogOpensCentredOnItsMainWindow)
{
    MainWindow main;
    struct Case
    {
        const char *name;
        QSize size;
        bool child;
    };
    for (const Case &c : {Case{"child of a widget inside the window", QSize(300, 200), true},
                          Case{"no parent", QSize(420, 260), false},
                          Case{"larger than usual, no parent", QSize(700, 500), false}}) {
        QWidget *inner = main.window.centralWidget();
        if (!inner) {
            inner = new QWidget(&main.window);
            main.window.setCentralWidget(inner);
        }
        QDialog dialog(c.child ? inner : nullptr);
        dialog.resize(c.size);
        dialog.move(0, 0);
        const QPoint centre = CentreWhenRun(&dialog);
        EXPECT_LE(Distance(centre, main.window.geometry().center()), 1)
            << c.name << ": at " << centre.x() << "," << centre.y();
        EXPECT_EQ(dialog.size(), c.size) << c.name << ": the placement keeps the size";
    }
}

TEST_F(DialogPlacement, ADialogWithoutASizeOfItsOwnIsCentredAtTheSizeItWillShow)
{
    MainWindow main;
    QDialog dialog(&main.window);
    auto *inner = new QWidget(&dialog);
    inner->setMinimumSize(350, 180);
    const QPoint centre = CentreWhenRun(&dialog);
    EXPECT_GE(dialog.width(), 350);
    EXPECT_LE(Distance(centre, main.window.geometry().center()), 1);
}

TEST(BusyCursor, AWaitOnAnotherThreadLeavesTheCursorAlone)
{
    controlstest::App();
    BusyCursor::Install();
    bool sawCursorFromWorker = false;
    // A synchronous exchange on a worker thread: the interface stays free.
    QThread *worker = QThread::create([&] {
        BlockingWait::Scope wait;
        for (int turn = 0; turn < 8; ++turn) {
            QThread::msleep(BlockingWait::kTurnMs);
            wait.Turn();
        }
        sawCursorFromWorker = QApplication::overrideCursor() != nullptr;
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(sawCursorFromWorker);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
