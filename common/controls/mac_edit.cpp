/*
 * Holds a line edit to 17 characters by overwriting digits instead of inserting or removing them.
 * keyPressEvent sorts the keys; typing, pasting, cutting and deleting each work out a whole new
 * text and a caret, which Replace puts in. EnsureForm comes before the positions are used, because
 * they rely on a colon at every third place.
 */
#include "common/controls/mac_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr int kDigitCount = 12;
const QLatin1Char kSeparator(':');

// Counted from 0, the colons stand at 2, 5, 8, 11 and 14. 17, the place after the last digit,
// passes the test too, so callers check the length as well.
bool IsSeparatorPosition(int position)
{
    return position % 3 == 2;
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString HexDigitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (IsHexDigit(c))
            digits += c.toUpper();
    }
    return digits;
}

// "1A2B" gives "1A:2B:00:00:00:00", and an empty text gives all zeros.
QString Formatted(QString digits)
{
    digits = digits.left(kDigitCount).leftJustified(kDigitCount, u'0');
    QString text;
    for (int i = 0; i < kDigitCount; i += 2) {
        if (i > 0)
            text += kSeparator;
        text += digits.mid(i, 2);
    }
    return text;
}

} // namespace

CMacEdit::CMacEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-F]{2}(:[0-9A-F]{2}){5}")), this));
    // Dropped text would enter without passing through keyPressEvent.
    setAcceptDrops(false);
    InitControl();
}

void CMacEdit::InitControl()
{
    setMaxLength(kTextLength);
    setText(Formatted(QString()));
}

void CMacEdit::SetMacText(const QString &digits)
{
    setText(Formatted(HexDigitsOf(digits)));
}

QString CMacEdit::GetMacText() const
{
    return QString(text()).remove(kSeparator);
}

QSize CMacEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    const int textWidth = fontMetrics().horizontalAdvance(Formatted(QString()));
    size.setWidth(textWidth + 2 * fontMetrics().averageCharWidth() + 8);
    return size;
}

void CMacEdit::keyPressEvent(QKeyEvent *event)
{
    // Paste and cut are caught here because keys with Ctrl go on to the base class below, which
    // would insert or remove characters.
    if (event == QKeySequence::Paste) {
        TypeDigits(HexDigitsOf(QApplication::clipboard()->text()));
        return;
    }
    if (event == QKeySequence::Cut) {
        // Copying comes first: ZeroSelection overwrites the digits and drops the selection.
        copy();
        ZeroSelection();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        EnsureForm();
        if (hasSelectedText())
            ZeroSelection();
        else if (event->key() == Qt::Key_Delete)
            DeleteForward();
        else
            DeleteBackward();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        if (IsHexDigit(typed[0]))
            TypeDigits(typed);
        return;   // every other character is dropped
    }
    QLineEdit::keyPressEvent(event);
}

// Overwrites from the caret or the start of a selection, and digits that run past the end are
// dropped. With the caret at 1 in an all-zero field, "AB" gives "0A:B0:00:00:00:00" and leaves the
// caret at 4.
void CMacEdit::TypeDigits(const QString &digits)
{
    EnsureForm();
    QString t = text();
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    for (QChar digit : digits) {
        if (caret < kTextLength && IsSeparatorPosition(caret))
            ++caret;
        if (caret >= kTextLength)
            break;
        t[caret++] = digit.toUpper();
        if (caret < kTextLength && IsSeparatorPosition(caret))
            ++caret;
    }
    Replace(t, caret);
}

void CMacEdit::ZeroSelection()
{
    EnsureForm();
    // Tested after EnsureForm, which may set the text anew and so lose the selection.
    if (!hasSelectedText())
        return;
    const int start = selectionStart();
    const int end = start + selectedText().size();
    QString t = text();
    for (int i = start; i < end && i < kTextLength; ++i) {
        if (!IsSeparatorPosition(i))
            t[i] = u'0';
    }
    Replace(t, start);
}

// On a colon only the caret moves on, so the next Delete reaches the digit behind it.
void CMacEdit::DeleteForward()
{
    const int caret = cursorPosition();
    if (caret >= kTextLength)
        return;
    QString t = text();
    if (!IsSeparatorPosition(caret))
        t[caret] = u'0';
    Replace(t, caret + 1);
}

// From caret 3 the first Backspace only steps back over the colon to 2; the second zeroes the
// digit at 1.
void CMacEdit::DeleteBackward()
{
    const int caret = cursorPosition() - 1;
    if (caret < 0)
        return;
    QString t = text();
    if (!IsSeparatorPosition(caret))
        t[caret] = u'0';
    Replace(t, caret);
}

void CMacEdit::Replace(const QString &t, int caret)
{
    // Inserting over a full selection leaves room within the length limit and keeps the undo
    // history, which setText would clear. An equal text is not inserted, so only the caret moves.
    if (t != text()) {
        selectAll();
        insert(t);
    }
    deselect();
    setCursorPosition(caret);
}

// Rebuilds a broken text from the digits left in it: "1A:2" becomes "1A:20:00:00:00:00".
void CMacEdit::EnsureForm()
{
    if (text().size() != kTextLength || !hasAcceptableInput())
        SetMacText(text());
}
