#pragma once

#include "plugins/shell/plugin_page.h"

class CMainView;
class QPushButton;

// The console page ("Misc."): its Apply button hands the settings of the
// window's pages to the host for the selected devices.
class CConsolePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CConsolePage(CMainView *view, QWidget *parent = nullptr);
    QPushButton *ApplyButton() const { return m_apply; }

private:
    QPushButton *m_apply;
};
