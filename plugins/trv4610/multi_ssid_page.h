#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class CNotifyListCtrl;

// The Multi-SSID page: the Multi-SSID state of each radio and the list of
// SSIDs (column 1 the radio and index, "a:1"; column 2 the state; column 3
// the SSID).
class CMultiSsidPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);

    // Per radio (0 the first, 1 the second); entry 0: disabled.
    CNotifyComboBox *State(int radio) const { return radio == 0 ? m_stateA : m_stateG; }
    CNotifyListCtrl *SsidList() const { return m_list; }

private:
    CNotifyComboBox *m_stateA;
    CNotifyComboBox *m_stateG;
    CNotifyListCtrl *m_list;
};
