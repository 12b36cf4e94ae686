#pragma once

#include "plugins/shell/plugin_page.h"

class QPushButton;
class QRadioButton;

// The console page ("Misc."): protocol and time-out of the device's console,
// no MIB object of its own; its Apply asks the window for the multi-device
// apply (ApplyRequested). The models that make it (the TRV-4610 family, the
// TRV-6840) give it no bar item and no menu item, so it never shows.
class CConsolePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CConsolePage(QWidget *parent = nullptr);
    QPushButton *ApplyButton() const;

private:
    void UpdateTimeout();

    // The "None" protocol: no console, so no time-out to choose.
    QRadioButton *m_noConsole = nullptr;
};
