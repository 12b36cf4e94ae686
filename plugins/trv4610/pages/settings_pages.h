#pragma once

#include "plugins/shell/plugin_page.h"

// The plug-in window's other pages. Those whose MIB objects the window
// already knows show them; the rest show their title until their settings
// are built.

class CFilterPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CFilterPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Filter"), parent) {}
};
