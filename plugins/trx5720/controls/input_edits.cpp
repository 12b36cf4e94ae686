/*
 * Filters typed characters and corrects numbers when the user leaves the field. The base class
 * receives the key press and asks the subclass's Accepts() about its characters, so a subclass
 * supplies little more than its character set. Text set by setText() bypasses that filter.
 */
#include "plugins/trx5720/controls/input_edits.h"

#include "common/controls/modal_seam.h"
#include "plugins/trx5720/controls/trx_helpers.h"

#include <QKeyEvent>

#include <algorithm>

namespace Trx5720 {

namespace {

constexpr char kBadRange[] = "The Start number must less lan End number!";
constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;

bool IsDigit(QChar c)
{
    // Plain ASCII range: QChar::isDigit() would also let digits of other scripts through.
    return c >= u'0' && c <= u'9';
}

bool IsHexLetter(QChar c)
{
    return (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool IsLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

void CTypedFilterEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Delete is tested by key because its event can carry a character that Accepts() would refuse.
    if (text.isEmpty() || event->key() == Qt::Key_Delete) {
        CNotifyEdit::keyPressEvent(event);
        return;
    }
    // An event may carry several characters; one refused character drops them all.
    if (!std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return Accepts(c); })) {
        event->accept();
        return;
    }
    CNotifyEdit::keyPressEvent(event);
}

CNumberEdit::CNumberEdit(QWidget *parent) : CTypedFilterEdit(parent) {}

void CNumberEdit::SetRange(int minimum, int maximum, bool noMinus)
{
    if (minimum > maximum) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, QLatin1String(kBadRange));
        return;
    }
    m_rangeSet = true;
    m_minimum = minimum;
    m_maximum = maximum;
    m_noMinus = noMinus;
    // For -5 to 100 the limit is 3 characters, so 999 can still be typed and needs the clamp.
    setMaxLength(int(std::max(QString::number(minimum).size(), QString::number(maximum).size())));
}

void CNumberEdit::ClampValue(bool refocus)
{
    if (!m_rangeSet)
        return;
    const long long value = TrxHelpers::AtoiNumber(text());
    // Text already in range stays as typed; with 1 to 10, 0 becomes 1 and 25 becomes 10.
    if (value >= m_minimum && value <= m_maximum)
        return;
    setText(QString::number(value < m_minimum ? m_minimum : m_maximum));
    if (refocus) {
        selectAll();
        setFocus();
    }
}

void CNumberEdit::SetKillFocusCallback(LeaveCallback callback, void *user)
{
    m_callback = callback;
    m_user = user;
}

bool CNumberEdit::Accepts(QChar c) const
{
    return c == kBackspace || IsDigit(c) || (c == u'-' && !m_noMinus);
}

void CNumberEdit::focusOutEvent(QFocusEvent *event)
{
    CTypedFilterEdit::focusOutEvent(event);
    ClampValue(true);
    // Runs even when the clamp has just asked for the focus back.
    if (m_callback && m_user)
        m_callback(m_user);
}

bool CHexEdit::Accepts(QChar c) const
{
    return c == kBackspace || c == kTab || IsDigit(c) || IsHexLetter(c);
}

bool CNameEdit::Accepts(QChar c) const
{
    return c == kBackspace || c == kTab || IsDigit(c) || IsLetter(c) || c == u'@' || c == u'.' || c == u'_'
           || c == u'-';
}

bool CAsciiEdit::Accepts(QChar c) const
{
    // Backspace and tab lie within this range, so they need no separate test.
    return c.unicode() <= 127;
}

} // namespace Trx5720
