// Where dialogs open, and that a wait off the interface thread leaves the
// cursor alone (the wait cursor on a silent device: binder_device_test.cpp).
#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "common/snmp/blocking_wait.h"
#include "controls_test_support.h"
#include "tests/support/wheel_turn.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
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

namespace {

// A page taller than its scroll area, with one control of each kind that a
// wheel turn changes, and a text field that holds the focus.
struct WheelPage
{
    WheelPage()
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        text = new QLineEdit(page);
        combo = new QComboBox(page);
        combo->addItems({QStringLiteral("Static Turbo"), QStringLiteral("Dynamic Turbo"), QStringLiteral("Disabled")});
        spin = new QSpinBox(page);
        spin->setRange(0, 100);
        spin->setValue(50);
        slider = new QSlider(Qt::Horizontal, page);
        slider->setRange(0, 100);
        slider->setValue(50);
        date = new QDateTimeEdit(QDateTime(QDate(2024, 3, 2), QTime(10, 0)), page);
        for (QWidget *w : std::initializer_list<QWidget *>{text, combo, spin, slider, date})
            layout->addWidget(w);
        layout->addSpacing(2000);
        area.setWidget(page);
        area.resize(300, 200);
        area.show();
        area.activateWindow();
        text->setFocus();
    }
    int Value(QWidget *w) const
    {
        if (w == combo)
            return combo->currentIndex();
        if (w == spin)
            return spin->value();
        if (w == slider)
            return slider->value();
        return int(date->dateTime().toSecsSinceEpoch() / 60);
    }
    QScrollArea area;
    QLineEdit *text;
    QComboBox *combo;
    QSpinBox *spin;
    QSlider *slider;
    QDateTimeEdit *date;
};

} // namespace

// Rolling the wheel over a page scrolls it past its selectors, spin boxes
// and sliders; the one that has the focus still takes the wheel.
TEST(WheelGuard, AnUnfocusedControlLeavesTheWheelToThePage)
{
    controlstest::App();
    WheelPage made;   // made before the guard: it still counts
    WheelGuard::Install();
    WheelGuard::Install();
    WheelPage page;
    for (WheelPage *p : {&made, &page}) {
        QScrollBar *bar = p->area.verticalScrollBar();
        for (QWidget *control : std::initializer_list<QWidget *>{p->combo, p->spin, p->slider, p->date}) {
            SCOPED_TRACE(control->metaObject()->className());
            EXPECT_TRUE(WheelGuard::TakesWheelForValue(control));
            EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);
            const int before = p->Value(control);
            const int scrolled = bar->value();
            awtest::TurnWheel(control);
            EXPECT_EQ(p->Value(control), before);
            EXPECT_GT(bar->value(), scrolled);
        }
    }
    // The scroll bars themselves keep the wheel.
    EXPECT_FALSE(WheelGuard::TakesWheelForValue(page.area.verticalScrollBar()));

    // With the focus, the wheel sets the value as ever.
    page.combo->setFocus();
    ASSERT_TRUE(awtest::PumpUntil([&] { return page.combo->hasFocus(); }, 5000));
    const int scrolled = page.area.verticalScrollBar()->value();
    awtest::TurnWheel(page.combo);
    EXPECT_EQ(page.combo->currentIndex(), 1);
    EXPECT_EQ(page.area.verticalScrollBar()->value(), scrolled);
}

namespace {

// A dialog as narrow as its contents shows its whole title once the fit is
// installed: it widens as it shows and again when its title grows; a dialog
// of fixed width and a dialog wide enough keep their widths.
TEST(TitleFit, ANarrowDialogWidensToItsWholeTitle)
{
    TitleFit::Install();
    TitleFit::Install();  // once is enough; a second call changes nothing
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Airwarden"));

    QDialog narrow;
    narrow.setWindowTitle(QStringLiteral("Please wait..."));
    auto *layout = new QVBoxLayout(&narrow);
    layout->addWidget(new QLineEdit(QStringLiteral("Apply"), &narrow));
    narrow.resize(80, 40);
    narrow.show();
    const int needed = TitleFit::TitleBarWidth(&narrow);
    EXPECT_GT(needed, 80);
    EXPECT_GE(narrow.width(), needed);
    narrow.setWindowTitle(QStringLiteral("Please wait while the device applies its settings..."));
    EXPECT_GT(TitleFit::TitleBarWidth(&narrow), needed);
    EXPECT_GE(narrow.width(), TitleFit::TitleBarWidth(&narrow));

    QDialog fixed;
    fixed.setWindowTitle(narrow.windowTitle());
    fixed.setFixedWidth(90);
    fixed.show();
    EXPECT_EQ(fixed.width(), 90);

    QDialog wide;
    wide.setWindowTitle(QStringLiteral("A"));
    wide.resize(900, 60);
    wide.show();
    EXPECT_EQ(wide.width(), 900);
    QGuiApplication::setApplicationDisplayName(QString());
}

} // namespace

namespace {

// Forms at two depths (the second inside a group box) start their fields in
// one column; a row hidden does not widen it, and shown it moves every
// form's fields along.
TEST(FormColumns, FormsAtEveryDepthStartTheirFieldsInOneColumn)
{
    QWidget root;
    auto *stack = new QVBoxLayout(&root);
    auto *top = new QFormLayout;
    auto *mode = new QLineEdit(&root);
    top->addRow(QStringLiteral("Mode"), mode);
    stack->addLayout(top);
    auto *box = new QGroupBox(QStringLiteral("Settings"), &root);
    auto *inner = new QFormLayout(box);
    auto *cipher = new QLineEdit(box);
    auto *interval = new QLineEdit(box);
    inner->addRow(QStringLiteral("Cipher"), cipher);
    inner->addRow(QStringLiteral("A rather long label of the interval (300-9999999 seconds)"), interval);
    inner->setRowVisible(interval, false);
    stack->addWidget(box);
    FormColumns::Align(&root);
    FormColumns::Align(&root);  // once is enough
    root.resize(900, 300);
    root.show();
    const auto left = [&root](const QWidget *field) { return field->mapTo(&root, QPoint(0, 0)).x(); };
    const auto aligned = [&] { return left(mode) == left(cipher); };
    ASSERT_TRUE(awtest::PumpUntil(aligned, 5000)) << left(mode) << " " << left(cipher);
    const int narrow = left(mode);
    inner->setRowVisible(interval, true);
    ASSERT_TRUE(awtest::PumpUntil([&] { return left(mode) > narrow && aligned() && left(interval) == left(mode); },
                                  2000))
        << left(mode) << " " << left(cipher) << " " << left(interval);
}

} // namespace
