#pragma once

#include "plugins/shell/plugin_page.h"

// A page of the TRX-5720 window before its fields come: its title (the
// banner's text and the page's object name), an empty area, the page
// contract's Refresh and IsBusy over no binder.
class CBarePage : public CPluginPage
{
    Q_OBJECT
public:
    using CPluginPage::CPluginPage;
};
