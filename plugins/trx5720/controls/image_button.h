#pragma once

#include <QPushButton>

// The push button of the TRX-5720 pages, drawn by the application's style:
// the default-button frame follows the dialog's default button, a button
// made in check mode keeps a checked state that each click turns over, a
// double-click gives two clicks (its second press is a press, as Qt delivers
// it), and every click reaches the page (clicked). A button disabled while it holds the focus passes the focus to
// the next control of the tab order.
class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    enum Mode { PushMode, CheckMode };

    explicit CImageButton(const QString &text, QWidget *parent = nullptr, Mode mode = PushMode);
};
