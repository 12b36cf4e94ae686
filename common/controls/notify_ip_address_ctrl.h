#pragma once

#include "common/controls/controls_export.h"

#include <QLineEdit>

// The IPv4 address field of the pages: four decimal fields separated by
// dots. Typing a fourth digit into a full field moves on to the next field;
// anything but digits and dots, a fourth digit or a fifth field is refused.
// A number above 255 is kept as typed (Address gives it, and the page's
// address check refuses it with its message). A blank field reads as 0, so
// a blank control reads "0.0.0.0", as the pages expect.
// Changed follows every change the user makes (not the program's).
class AWCONTROLS_EXPORT CNotifyIPAddressCtrl : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNotifyIPAddressCtrl(QWidget *parent = nullptr);

    // Shows a dotted address (blank fields allowed: "10.1"); any other text
    // (an empty value, "(NULL)", a host name) leaves the control blank.
    void SetAddress(const QString &address);
    // The four fields as dotted text, blank fields as 0.
    QString Address() const;
    void ClearAddress();
    bool IsBlank() const;

    QSize sizeHint() const override;

signals:
    void Changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
