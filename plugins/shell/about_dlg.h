#pragma once

#include <QDialog>

struct PluginModelDescription;

// The About box of the plug-in: its name, version and release.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(const PluginModelDescription &model, QWidget *parent = nullptr);
};
