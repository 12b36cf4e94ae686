#pragma once

#include <QDialog>

// The plug-in application's empty dialog: made with each plug-in window,
// never shown, and gone with that window. It has no behaviour of its own:
// 512 x 339 dialog units, captioned "Dialog", holding one static text.
class CHiddenDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CHiddenDlg(QWidget *parent = nullptr);
};
