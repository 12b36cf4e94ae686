#pragma once

#include "plugins/shell/plugin_page.h"

// The Information page: what the device says about itself.
class CInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CInfoPage(QWidget *parent = nullptr);

    // A synchronous read of the device's description: true when it answers,
    // else the error goes to the status pane.
    bool TestConnection();
    void RefreshExtras() {}
};
