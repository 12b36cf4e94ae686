#pragma once

#include <QDialog>

// The About box of the plug-in: its name, version and release.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
