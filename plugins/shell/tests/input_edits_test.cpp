// The filtering edits under both paste rules, offscreen: what typed keys,
// pasted text and the program's own text leave in each kind of edit, and
// how a ranged number edit shows the correction it makes as it is left.

#include "plugins/shell/input_edits.h"
#include "plugins/shell/tests/shell_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class EditKind { Number, Hex, Name, Ascii };

std::unique_ptr<CFilterEdit> MakeEdit(EditKind kind, PasteRule rule, QWidget *parent)
{
    switch (kind) {
    case EditKind::Number:
        return std::make_unique<CNumberEdit>(parent, rule);
    case EditKind::Hex:
        return std::make_unique<CHexEdit>(parent, rule);
    case EditKind::Name:
        return std::make_unique<CNameEdit>(parent, rule);
    case EditKind::Ascii:
        break;
    }
    return std::make_unique<CAsciiEdit>(parent, rule);
}

// Types the text key by key, as the keyboard sends it.
void TypeKeys(QWidget *edit, const QString &keys)
{
    for (const QChar c : keys)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST(InputEdits, ThePasteRuleDecidesWhatBecomesOfPastedText)
{
    shelltest::App();
    struct Case
    {
        EditKind kind;
        PasteRule rule;
        const char *typed;
        const char *pasted;
        const char *shown;   // after the keys, then the paste
        const char *set;     // after the program sets "x-y 2"
    } const cases[] = {
        {EditKind::Number, PasteRule::Filtered, "1a2", "3-x4", "123-4", "-2"},
        {EditKind::Number, PasteRule::TakenWhole, "1a2", "3-x4", "123-x4", "x-y 2"},
        {EditKind::Hex, PasteRule::Filtered, "0fgZ", "a b:C", "0fabC", "2"},
        {EditKind::Hex, PasteRule::TakenWhole, "0fgZ", "a b:C", "0fa b:C", "x-y 2"},
        {EditKind::Name, PasteRule::Filtered, "ap 1", "x y!", "ap1xy", "x-y2"},
        {EditKind::Name, PasteRule::TakenWhole, "ap 1", "x y!", "ap1x y!", "x-y 2"},
        {EditKind::Ascii, PasteRule::Filtered, "\xc3\xa9" "1", "\xc3\xbc" "2", "12", "x-y 2"},
        {EditKind::Ascii, PasteRule::TakenWhole, "\xc3\xa9" "1", "\xc3\xbc" "2", "1\xc3\xbc" "2", "x-y 2"},
    };
    QWidget window;
    for (const Case &c : cases) {
        const auto edit = MakeEdit(c.kind, c.rule, &window);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(edit->Rule(), c.rule);
        TypeKeys(edit.get(), QString::fromUtf8(c.typed));
        // The context menu's paste.
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        edit->paste();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        // Backspace always edits.
        QTest::keyClick(edit.get(), Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown).chopped(1));
        // The program's own text is filtered as pasted text is.
        edit->setText(QStringLiteral("x-y 2"));
        EXPECT_EQ(edit->text(), QLatin1String(c.set));
    }
}

TEST(InputEdits, LeavingARangedNumberShowsTheCorrectionUnderTheTakenWholeRule)
{
    shelltest::App();
    struct Case
    {
        PasteRule rule;
        const char *text;
        const char *left;
        bool focusBack;   // the bound selected and the focus taken back
    } const cases[] = {
        {PasteRule::Filtered, "5", "10", false},
        {PasteRule::Filtered, "250", "200", false},
        {PasteRule::Filtered, "42", "42", false},
        {PasteRule::TakenWhole, "5", "10", true},
        {PasteRule::TakenWhole, "250", "200", true},
        {PasteRule::TakenWhole, "x", "10", true},
        {PasteRule::TakenWhole, "42x", "42x", false},
    };
    for (const Case &c : cases) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new CNumberEdit(&dialog, c.rule);
        auto *other = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(other);
        ASSERT_TRUE(edit->SetRange(10, 200, true));
        int left = 0;
        edit->SetKillFocusCallback([&left] { ++left; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        QApplication::processEvents();
        edit->setText(QLatin1String(c.text));
        other->setFocus();
        QApplication::processEvents();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(edit->text(), QLatin1String(c.left));
        EXPECT_EQ(left, 1);
        EXPECT_EQ(edit->hasFocus(), c.focusBack);
        EXPECT_EQ(edit->selectedText(), QLatin1String(c.focusBack ? c.left : ""));
    }
}

} // namespace
