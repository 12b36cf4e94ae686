#pragma once

#include "common/controls/notify_edit.h"

#include <functional>

// The device pages' filtering edits: each drops the characters its field
// cannot hold as they are typed (pasted text is filtered the same way).

// Digits (and a minus sign unless refused); with a range, the text is
// limited to the longer bound's length and clamped into the range when the
// field is left.
class CNumberEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget *parent = nullptr);

    // Refused, with "The Start number must less lan End number!", when max
    // is below min.
    bool SetRange(int min, int max, bool noMinus);
    // Called after the clamp each time the field loses the focus.
    void SetKillFocusCallback(std::function<void()> callback) { m_killFocus = std::move(callback); }
    // A value outside the range replaced by the bound it passed.
    void ClampValue();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_rangeSet = false;
    int m_min = 0;
    int m_max = 0;
    bool m_noMinus = false;
    std::function<void()> m_killFocus;
};

// Hexadecimal digits.
class CHexEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CHexEdit(QWidget *parent = nullptr);
};

// Letters, digits and - . @ _ (names a device accepts).
class CNameEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CNameEdit(QWidget *parent = nullptr);
};

// ASCII characters only.
class CAsciiEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CAsciiEdit(QWidget *parent = nullptr);
};
