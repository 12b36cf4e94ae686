#pragma once

#include "plugins/shell/plugin_page.h"

// The Information page: what the device says about itself, and the test
// whether the device answers at all. The window runs that test before the
// first pages are read; the model sets no connection test for its pages, so
// a page shown later reads (and is busy) even while the device is silent.
class CInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CInfoPage(QWidget *parent = nullptr);

    // A synchronous read of the device's description: true when it answers,
    // else the error goes to the status pane.
    bool TestConnection();
    // The same read, fit for CPluginPage::SetModelConnectionTest; the error
    // text into `error`.
    static bool ProbeDevice(QString *error);
    void RefreshExtras() {}
};
