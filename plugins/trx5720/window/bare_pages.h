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

// The Filters page before its lists come: which of its four lists it shows.
// The menu's Filter command turns it to the wireless MAC list.
class CFilterPage : public CBarePage
{
    Q_OBJECT
    Q_PROPERTY(int selection READ SelectionIndex)
public:
    enum Selection { EthernetMacAcl, WirelessMacAcl, WirelessIpAcl, WlanPartition };

    using CBarePage::CBarePage;
    Selection CurrentSelection() const { return m_selection; }
    void SetSelection(Selection selection) { m_selection = selection; }
    int SelectionIndex() const { return m_selection; }

private:
    Selection m_selection = EthernetMacAcl;
};
