// The TRX-5720 pages' controls offscreen: the shell's edits under the
// model's paste rule with typed keys (each filter, ranges and their text
// limits, clamping as the field loses the focus, the leave callback), the
// push button (default frame, check mode,
// double-click, focus when disabled) and the layout moves.

#include "plugins/shell/input_edits.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/controls/layout_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with the control under test, under the TRX-5720's paste rule, and
// a plain edit after it to take the focus.
template <class Edit> struct Form
{
    Form()
    {
        shelltest::App();
        auto *layout = new QVBoxLayout(&dialog);
        edit = new Edit(&dialog, PasteRule::TakenWhole);
        other = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(other);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        QApplication::processEvents();
    }
    // Types the text key by key into the edit.
    QString Typed(const QString &keys)
    {
        edit->clear();
        edit->setFocus();
        // One key event a character, as the keyboard sends it (the test
        // library maps only ASCII to keys).
        for (const QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        return edit->text();
    }
    void Leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }
    QDialog dialog;
    Edit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST(TrxEdits, EachFilterKeepsOnlyItsCharactersAsTheyAreTyped)
{
    struct Case
    {
        const char *typed;
        const char *number;
        const char *hex;
        const char *name;
    } const cases[] = {
        {"12-3", "12-3", "123", "12-3"},
        {"0x1F:aG", "01", "01Fa", "0x1FaG"},
        {"a b.c@d_e", "", "abcde", "ab.c@d_e"},
        {"+7 %", "7", "7", "7"},
    };
    Form<CNumberEdit> number;
    Form<CHexEdit> hex;
    Form<CNameEdit> name;
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(number.Typed(typed), QLatin1String(c.number)) << c.typed;
        EXPECT_EQ(hex.Typed(typed), QLatin1String(c.hex)) << c.typed;
        EXPECT_EQ(name.Typed(typed), QLatin1String(c.name)) << c.typed;
    }
    Form<CAsciiEdit> ascii;
    EXPECT_EQ(ascii.Typed(QStringLiteral("Caf\u00e9 \u00fcber~")), QStringLiteral("Caf ber~"));

    // Backspace and the keys without a character still edit.
    EXPECT_EQ(hex.Typed(QStringLiteral("abc")), QStringLiteral("abc"));
    QTest::keyClick(hex.edit, Qt::Key_Backspace);
    QTest::keyClick(hex.edit, Qt::Key_Home);
    QTest::keyClick(hex.edit, Qt::Key_Delete);
    EXPECT_EQ(hex.edit->text(), QStringLiteral("b"));

    // The program's own text is shown whole.
    number.edit->setText(QStringLiteral("abc"));
    EXPECT_EQ(number.edit->text(), QStringLiteral("abc"));
}

TEST(TrxEdits, ARangeLimitsTheTextAndTheMinusSign)
{
    Form<CNumberEdit> form;
    form.edit->SetRange(-50, 200, false);
    EXPECT_EQ(form.edit->maxLength(), 3);
    EXPECT_EQ(form.Typed(QStringLiteral("-123")), QStringLiteral("-12"));
    form.edit->SetRange(0, 65535, true);
    EXPECT_EQ(form.edit->maxLength(), 5);
    EXPECT_EQ(form.Typed(QStringLiteral("-1234567")), QStringLiteral("12345"));
    form.edit->SetRange(-1000, 5, false);
    EXPECT_EQ(form.edit->maxLength(), 5);

    // A reversed range is refused and the range before it stays.
    shelltest::AnsweredBoxes boxes;
    form.edit->SetRange(10, 5, false);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Start number must less lan End number!")});
    EXPECT_EQ(form.edit->maxLength(), 5);
    form.edit->setText(QStringLiteral("7"));
    form.edit->ClampValue(false);
    EXPECT_EQ(form.edit->text(), QStringLiteral("5"));
    form.edit->SetRange(3, 3, false);
    EXPECT_EQ(boxes.texts.size(), 1) << "an equal minimum and maximum is a range";
}

TEST(TrxEdits, LeavingARangedFieldClampsItAndCallsBack)
{
    struct Case
    {
        const char *text;
        const char *left;
        bool focusBack;
    } const cases[] = {
        {"abc", "10", true}, {"", "10", true}, {"5", "10", true}, {"250", "200", true},
        {"150", "150", false}, {"10", "10", false}, {"42x", "42x", false},
    };
    Form<CNumberEdit> form;
    form.edit->SetRange(10, 200, true);
    int calls = 0;
    form.edit->SetKillFocusCallback([&calls] { ++calls; });
    for (const Case &c : cases) {
        form.edit->setFocus();
        QApplication::processEvents();
        form.edit->setText(QLatin1String(c.text));
        const int before = calls;
        form.Leave();
        EXPECT_EQ(form.edit->text(), QLatin1String(c.left)) << c.text;
        EXPECT_EQ(calls, before + 1) << c.text;
        EXPECT_EQ(form.edit->hasFocus(), c.focusBack) << c.text;
        if (c.focusBack) {
            EXPECT_EQ(form.edit->selectedText(), QLatin1String(c.left)) << c.text;
        }
    }

    // A callback taken away is not run; without a range nothing is clamped.
    form.edit->SetKillFocusCallback([] { FAIL() << "called after it was taken away"; });
    form.edit->SetKillFocusCallback(nullptr);
    form.edit->setFocus();
    form.Leave();
    Form<CNumberEdit> plain;
    plain.edit->setText(QStringLiteral("-99999"));
    plain.Leave();
    EXPECT_EQ(plain.edit->text(), QStringLiteral("-99999"));
}

TEST(TrxButton, TheDefaultFrameFollowsTheDialogsDefaultAndEnterPressesIt)
{
    shelltest::App();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *apply = new CImageButton(QStringLiteral("Apply"), &dialog);
    auto *refresh = new CImageButton(QStringLiteral("Refresh"), &dialog);
    apply->setDefault(true);
    layout->addWidget(apply);
    layout->addWidget(refresh);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QSignalSpy applied(apply, &QPushButton::clicked);
    QSignalSpy refreshed(refresh, &QPushButton::clicked);

    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(applied.size(), 1);
    // The focus moves the default frame with it, and Enter presses the
    // button that has it.
    refresh->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(refresh->isDefault());
    EXPECT_FALSE(apply->isDefault());
    QTest::keyClick(refresh, Qt::Key_Return);
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_EQ(applied.size(), 1);
}

TEST(TrxButton, ClicksReachThePageInPushAndCheckMode)
{
    shelltest::App();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *push = new CImageButton(QStringLiteral("Apply"), &dialog);
    auto *check = new CImageButton(QStringLiteral("Enable"), &dialog, CImageButton::CheckMode);
    layout->addWidget(push);
    layout->addWidget(check);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QSignalSpy pushes(push, &QPushButton::clicked);
    QSignalSpy checks(check, &QPushButton::clicked);

    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(pushes.size(), 1);
    EXPECT_TRUE(push->hasFocus()) << "a click takes the focus";
    EXPECT_FALSE(push->isChecked());

    // A double-click as the window system delivers it: press, release,
    // press, double-click, release. Two clicks.
    const QPointF centre = QRectF(push->rect()).center();
    QTest::mousePress(push, Qt::LeftButton);
    QTest::mouseRelease(push, Qt::LeftButton);
    QTest::mousePress(push, Qt::LeftButton);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, push->mapToGlobal(centre), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(push, &doubleClick);
    QTest::mouseRelease(push, Qt::LeftButton);
    EXPECT_EQ(pushes.size(), 3);

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(checks.size(), 2);
    check->setChecked(true);
    EXPECT_TRUE(check->isChecked());
}

TEST(TrxButton, DisablingTheFocusedButtonPassesTheFocusOn)
{
    shelltest::App();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit(&dialog);
    auto *button = new CImageButton(QStringLiteral("Apply"), &dialog);
    auto *next = new QLineEdit(&dialog);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addWidget(next);
    dialog.show();
    QApplication::setActiveWindow(&dialog);

    // The user types in a field while the page disables the button: the
    // focus stays in the field.
    field->setFocus();
    QApplication::processEvents();
    button->setEnabled(false);
    EXPECT_TRUE(field->hasFocus());
    button->setEnabled(true);

    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    button->setEnabled(false);
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
}

TEST(TrxLayout, ControlsMoveInTheirParentsCoordinates)
{
    shelltest::App();
    QWidget page;
    page.resize(400, 300);
    QWidget box(&page);
    box.setGeometry(20, 40, 300, 200);
    QWidget ref(&page);
    ref.setGeometry(10, 30, 80, 14);
    QWidget ctrl(&box);
    ctrl.setGeometry(5, 100, 60, 14);
    page.show();

    using namespace TrxLayout;
    EXPECT_EQ(ShiftCtrlUp(&ctrl, 20), 20);
    EXPECT_EQ(ctrl.geometry(), QRect(5, 80, 60, 14));
    EXPECT_EQ(ShiftCtrlLeft(&ctrl, -5), -5);
    EXPECT_EQ(ctrl.geometry(), QRect(10, 80, 60, 14));
    EXPECT_EQ(MoveCtrlTopTo(50, &ctrl), 30);
    EXPECT_EQ(ctrl.geometry(), QRect(10, 50, 60, 14));
    EXPECT_EQ(MoveCtrlLeftTo(15, &ctrl), -5);
    // ref (page 10,30) is at (-10,-10) in the box's coordinates.
    EXPECT_EQ(AlignCtrlTop(&ref, &ctrl), 60);
    EXPECT_EQ(ctrl.geometry(), QRect(15, -10, 60, 14));
    EXPECT_EQ(AlignCtrlLeft(&ref, &ctrl), 25);
    EXPECT_EQ(PlaceCtrlBelow(&ref, &ctrl, 6), -20);
    EXPECT_EQ(ctrl.geometry(), QRect(-10, 10, 60, 14));
    GrowCtrlHeight(&ctrl, 6);
    GrowCtrlWidth(&ctrl, -10);
    EXPECT_EQ(ctrl.geometry(), QRect(-10, 10, 50, 20));
    SetCtrlHeight(&ctrl, 14);
    MatchCtrlWidth(&ref, &ctrl);
    EXPECT_EQ(ctrl.geometry(), QRect(-10, 10, 80, 14));

    // On the screen: ctrl's top (box 40 + 10) is 20 below ref's (30), 6
    // below its end.
    EXPECT_EQ(CtrlTopDistance(&ref, &ctrl, true), 20);
    EXPECT_EQ(CtrlTopDistance(&ref, &ctrl, false), 6);
    EXPECT_EQ(CtrlTopDistance(&ctrl, &ref, true), -20);
}

} // namespace
