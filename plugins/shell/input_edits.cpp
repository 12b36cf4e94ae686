#include "plugins/shell/input_edits.h"

#include "common/controls/modal_seam.h"

#include <QRegularExpression>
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
    void SetAccepts(std::function<bool(QChar)> accepts) { m_accepts = std::move(accepts); }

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
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

CNumberEdit::CNumberEdit(QWidget *parent) : CNotifyEdit(parent)
{
    setValidator(new CharFilter([this](QChar c) { return IsDigit(c) || (c == QLatin1Char('-') && !m_noMinus); },
                                this));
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
    setMaxLength(int(std::max(QString::number(min).size(), QString::number(max).size())));
    return true;
}

void CNumberEdit::ClampValue()
{
    if (!m_rangeSet)
        return;
    // As atoi reads it: the leading number, 0 when there is none.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text());
    const qlonglong value = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    if (value < m_min)
        setText(QString::number(m_min));
    else if (value > m_max)
        setText(QString::number(m_max));
}

void CNumberEdit::focusOutEvent(QFocusEvent *event)
{
    CNotifyEdit::focusOutEvent(event);
    ClampValue();
    if (m_killFocus)
        m_killFocus();
}

CHexEdit::CHexEdit(QWidget *parent) : CNotifyEdit(parent)
{
    setValidator(new CharFilter(
        [](QChar c) {
            const QChar u = c.toUpper();
            return IsDigit(c) || (u >= QLatin1Char('A') && u <= QLatin1Char('F'));
        },
        this));
}

CNameEdit::CNameEdit(QWidget *parent) : CNotifyEdit(parent)
{
    setValidator(new CharFilter(
        [](QChar c) { return IsLetter(c) || IsDigit(c) || QStringLiteral("-.@_").contains(c); }, this));
}

CAsciiEdit::CAsciiEdit(QWidget *parent) : CNotifyEdit(parent)
{
    setValidator(new CharFilter([](QChar c) { return c.unicode() < 128; }, this));
}
