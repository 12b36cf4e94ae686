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
    CNotifyComboBox *State(int radio) const;
    CNotifyListCtrl *SsidList() const;
    // The index ("1" to "7") of an enabled Multi-SSID of the radio that uses
    // `ssid`, while the radio's Multi-SSID is on; else empty.
    QString SsidInUse(int radio, const QString &ssid) const;
    QStringList ConfigKeys() const override;
};
