/*
 * Line edits that refuse the characters their field cannot hold. CFilterEdit keeps one predicate
 * and applies it in one of two ways: under Filtered a validator strips whatever enters the text,
 * under TakenWhole keyPressEvent drops refused keys and other text enters untouched. The derived
 * edits supply the predicate. The number edit adds a range, which focusOutEvent enforces by
 * clamping before it calls the kill-focus callback.
 */
#include "plugins/shell/input_edits.h"

#include "common/controls/modal_seam.h"
#include "common/text_helpers.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// A validator that keeps only the accepted characters of what is typed or
// pasted, so a refused key leaves the text as it was.
class CharFilter : public QValidator
{
public:
    CharFilter(std::function<bool(QChar)> accepts, QObject *parent)
        : QValidator(parent), m_accepts(std::move(accepts))
    {
    }

    // Drops refused characters and moves the cursor back by one for each one dropped before it: in
    // a digit field, 1a2 with the cursor at 3 becomes 12 with the cursor at 2.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        int keptPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (m_accepts(input[i]))
                kept += input[i];
            else if (i < pos)
                --keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> m_accepts;
};

bool IsDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also take the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsHexDigit(QChar c)
{
    const QChar u = c.toUpper();
    return IsDigit(c) || (u >= QLatin1Char('A') && u <= QLatin1Char('F'));
}

// Characters that edit rather than insert: a key that sends one is never
// refused.
bool IsEditingCharacter(QChar c)
{
    return c == u'\b' || c == u'\t';
}

} // namespace

CFilterEdit::CFilterEdit(std::function<bool(QChar)> accepts, PasteRule rule, QWidget *parent)
    : CNotifyEdit(parent), m_accepts(std::move(accepts)), m_rule(rule)
{
    if (m_rule == PasteRule::Filtered)
        setValidator(new CharFilter([this](QChar c) { return m_accepts(c); }, this));
}

void CFilterEdit::keyPressEvent(QKeyEvent *event)
{
    // Under the Filtered rule the validator filters whatever is inserted.
    const QString text = event->text();
    if (m_rule == PasteRule::TakenWhole && !text.isEmpty() && event->key() != Qt::Key_Delete
        && !std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return IsEditingCharacter(c) || m_accepts(c); })) {
        event->accept();
        return;
    }
    CNotifyEdit::keyPressEvent(event);
}

// The predicate reads m_noMinus at each character, so a later SetRange takes effect at once.
CNumberEdit::CNumberEdit(QWidget *parent, PasteRule rule)
    : CFilterEdit([this](QChar c) { return IsDigit(c) || (c == QLatin1Char('-') && !m_noMinus); }, rule, parent)
{
}

bool CNumberEdit::SetRange(int min, int max, bool noMinus)
{
    if (max < min) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("The Start number must less lan End number!"));
        return false;
    }
    m_rangeSet = true;
    m_min = min;
    m_max = max;
    m_noMinus = noMinus;
    // A range of -5 to 100 allows three characters.
    setMaxLength(int(std::max(QString::number(min).size(), QString::number(max).size())));
    return true;
}

void CNumberEdit::ClampValue(bool refocus)
{
    if (!m_rangeSet)
        return;
    // Text without a leading number counts as 0: an empty field becomes 1 in a range of 1 to 10
    // but stays empty in 0 to 10.
    const int value = AtoiText(text());
    if (value >= m_min && value <= m_max)
        return;
    setText(QString::number(value < m_min ? m_min : m_max));
    if (refocus) {
        selectAll();
        setFocus();
    }
}

void CNumberEdit::focusOutEvent(QFocusEvent *event)
{
    CFilterEdit::focusOutEvent(event);
    // The callback comes after the clamp, so it reads the corrected text.
    ClampValue(Rule() == PasteRule::TakenWhole);
    if (m_killFocus)
        m_killFocus();
}

CHexEdit::CHexEdit(QWidget *parent, PasteRule rule) : CFilterEdit(IsHexDigit, rule, parent) {}

CNameEdit::CNameEdit(QWidget *parent, PasteRule rule)
    : CFilterEdit([](QChar c) { return IsLetter(c) || IsDigit(c) || QStringLiteral("-.@_").contains(c); }, rule,
                  parent)
{
}

CAsciiEdit::CAsciiEdit(QWidget *parent, PasteRule rule)
    : CFilterEdit([](QChar c) { return c.unicode() < 128; }, rule, parent)
{
}
