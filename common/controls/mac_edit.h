#pragma once

#include "common/controls/controls_export.h"

#include <QLineEdit>

// The MAC address field: always six pairs of upper-case hexadecimal digits
// separated by colons ("00:00:00:00:00:00"). A typed hexadecimal digit
// overwrites the digit at the caret (stepping over a colon), every other
// character is dropped; Delete and Backspace turn digits into "0" instead of
// removing them; colons never change. Paste types the pasted digits in the
// same way, and no other edit (drop, context menu) can break the form.
class AWCONTROLS_EXPORT CMacEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kTextLength = 17;

    explicit CMacEdit(QWidget *parent = nullptr);

    // Back to "00:00:00:00:00:00" with the length limit (what a new field shows).
    void InitControl();
    // Shows twelve hexadecimal digits as six pairs. Digits beyond twelve are
    // not shown, missing ones show as 0 and other characters are left out, so
    // the field keeps its form whatever value it is given.
    void SetMacText(const QString &digits);
    // The twelve digits without colons.
    QString GetMacText() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void TypeDigits(const QString &digits);
    void ZeroSelection();
    void DeleteForward();
    void DeleteBackward();
    // Puts `text` in place of the whole text as a user edit (undo, modified
    // flag and textEdited as for typing) and moves the caret.
    void Replace(const QString &text, int caret);
    void EnsureForm();
};
