#pragma once

#include "common/controls/notify_edit.h"

#include <functional>

// The device pages' filtering edits: each drops the characters its field
// cannot hold. What happens to text that is not typed key by key is the
// model's paste rule.

enum class PasteRule {
    // Pasted text, and text the program sets, lose the characters the field
    // cannot hold, as typed keys do (the pages of the TRV families).
    Filtered,
    // Only typed keys are filtered; text the user pastes or the program
    // sets is taken whole, and a ranged number edit that corrects it as the
    // field is left selects the bound and takes the focus back, so that the
    // user sees the correction (the TRX-5720's pages).
    TakenWhole,
};

// The base of the edits: the characters `accepts` takes, under `rule`.
// Keys without a character (arrows, Delete, Home) and backspace always work.
class CFilterEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    CFilterEdit(std::function<bool(QChar)> accepts, PasteRule rule, QWidget *parent);
    PasteRule Rule() const { return m_rule; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(QChar)> m_accepts;
    PasteRule m_rule;
};

// Digits (and a minus sign unless refused); with a range, the text is
// limited to the longer bound's length and clamped into the range when the
// field is left.
class CNumberEdit : public CFilterEdit
{
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget *parent = nullptr, PasteRule rule = PasteRule::Filtered);

    // Refused, with "The Start number must less lan End number!", when max
    // is below min (an earlier range stays).
    bool SetRange(int min, int max, bool noMinus);
    bool HasRange() const { return m_rangeSet; }
    // Called after the clamp each time the field loses the focus.
    void SetKillFocusCallback(std::function<void()> callback) { m_killFocus = std::move(callback); }
    // A value outside the range (read as atoi reads it) replaced by the
    // bound it passed; `refocus` then selects it and gives the field the
    // focus back.
    void ClampValue(bool refocus = false);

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
class CHexEdit : public CFilterEdit
{
    Q_OBJECT
public:
    explicit CHexEdit(QWidget *parent = nullptr, PasteRule rule = PasteRule::Filtered);
};

// Letters, digits and - . @ _ (names a device accepts).
class CNameEdit : public CFilterEdit
{
    Q_OBJECT
public:
    explicit CNameEdit(QWidget *parent = nullptr, PasteRule rule = PasteRule::Filtered);
};

// ASCII characters only (codes 0 to 127).
class CAsciiEdit : public CFilterEdit
{
    Q_OBJECT
public:
    explicit CAsciiEdit(QWidget *parent = nullptr, PasteRule rule = PasteRule::Filtered);
};
