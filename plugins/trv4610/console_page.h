#pragma once

#include "plugins/shell/plugin_page.h"

class QPushButton;

// The console page ("Misc."): its Apply button asks the window for the
// multi-device apply (ApplyRequested).
class CConsolePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CConsolePage(QWidget *parent = nullptr);
    QPushButton *ApplyButton() const;
};
