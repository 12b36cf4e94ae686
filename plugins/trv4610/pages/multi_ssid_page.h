#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
class QCheckBox;

// The Multi-SSID page: the Multi-SSID, VLAN and priority state of each
// radio, the networks of the chosen band and the switches over them.
//
// The Multi-SSID table (two radios by eight networks, network 1 a radio's
// primary SSID) is read into a hidden list, "mssidTable", one row per table
// row with one column per entry (column 0 the radio, 1 the network index,
// 2 its state, 3 the SSID ...). The visible list, "networks", shows the
// enabled networks of the chosen band.
//
// The list "ssids" (column 1 the radio and index, "a:1"; column 2 the state;
// column 3 the SSID) is the one the multi-device apply fills.
class CMultiSsidPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    // Per radio (0 the first, 1 the second); entry 0: disabled.
    CNotifyComboBox *State(int radio) const;
    CNotifyListCtrl *SsidList() const;
    // The index ("1" to "7") of an enabled Multi-SSID of the radio that uses
    // `ssid`, while the radio's Multi-SSID is on; else empty.
    QString SsidInUse(int radio, const QString &ssid) const;
    QStringList ConfigKeys() const override;

    // The band the page shows: 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    CNotifyListCtrl *TableList() const;
    CNotifyListCtrl *NetworkList() const;
    QCheckBox *MultiSsidBox() const;
    QCheckBox *VlanBox() const;
    QCheckBox *PriorityBox() const;
    // Whether the device answered the last priority read.
    bool PriorityFlag() const { return m_priority; }

    // Rebuilds the network list and the switches from what was read.
    void UpdateFromState();
    void FillSsidList();
    // The chosen network (0 the primary, 1 to 7 the Multi-SSIDs) of the
    // chosen band, its values shown from the table.
    int CurrentNetwork() const;
    void ShowSelectedSsid();

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    CNotifyComboBox *BandBox(const char *first, const char *second) const;
    void OnClickSsidList();
    void OnEnableMultiSsid();
    void OnEnableVlan();
    void OnEnablePriority();

    CPageBinder *m_priorityBinder = nullptr;
    CPageBinder *m_stateBinder = nullptr;
    CPageBinder *m_vlanBinder = nullptr;
    CPageBinder *m_table = nullptr;
    bool m_ready = false;
    bool m_priority = false;
    // The WMM choice of each band's primary network, as last listed.
    std::array<int, 2> m_primaryWmm{};
};
