#pragma once

#include "common/controls/notify_edit.h"

// The TRX-5720 pages' filtering edits. They filter what the user types, key
// by key; text the program sets or the user pastes from the context menu is
// taken whole (a ranged number edit corrects it when the user leaves it).
namespace Trx5720 {

// A base that lets a typed character through only when Accepts() says so;
// keys without a character (arrows, Delete, Home) always work.
class CTypedFilterEdit : public CNotifyEdit
{
    Q_OBJECT
public:
    using CNotifyEdit::CNotifyEdit;

protected:
    virtual bool Accepts(QChar c) const = 0;
    void keyPressEvent(QKeyEvent *event) override;
};

// Digits, backspace and, unless refused, a minus sign. With a range the text
// is limited to the longer bound's length and the value clamped when the
// user leaves the field.
class CNumberEdit : public CTypedFilterEdit
{
    Q_OBJECT
public:
    using LeaveCallback = void (*)(void *user);

    explicit CNumberEdit(QWidget *parent = nullptr);

    // Refused with "The Start number must less lan End number!" when
    // minimum > maximum (an earlier range stays).
    void SetRange(int minimum, int maximum, bool noMinus);
    bool HasRange() const { return m_rangeSet; }
    // A value outside the range (read as atoi reads it) becomes the nearer
    // bound; `refocus` then selects it and gives the field the focus back.
    void ClampValue(bool refocus);
    // Run after every focus loss, once the value is clamped; only with a
    // non-null `user`.
    void SetKillFocusCallback(LeaveCallback callback, void *user);

protected:
    bool Accepts(QChar c) const override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_rangeSet = false;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_noMinus = false;
    LeaveCallback m_callback = nullptr;
    void *m_user = nullptr;
};

// Hexadecimal digits, backspace and tab.
class CHexEdit : public CTypedFilterEdit
{
    Q_OBJECT
public:
    using CTypedFilterEdit::CTypedFilterEdit;

protected:
    bool Accepts(QChar c) const override;
};

// Letters, digits, "@", ".", "_", "-", backspace and tab.
class CNameEdit : public CTypedFilterEdit
{
    Q_OBJECT
public:
    using CTypedFilterEdit::CTypedFilterEdit;

protected:
    bool Accepts(QChar c) const override;
};

// Characters of codes 0 to 127.
class CAsciiEdit : public CTypedFilterEdit
{
    Q_OBJECT
public:
    using CTypedFilterEdit::CTypedFilterEdit;

protected:
    bool Accepts(QChar c) const override;
};

} // namespace Trx5720
