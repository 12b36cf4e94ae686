#pragma once

#include "plugins/shell/radio/multi_ssid_page.h"

class CInfoPage;
class CPerformancePage;
class CWirelessPage;

// The TRV-4610's Multi-SSID page: the shell's Multi-SSID list over the
// family's record (Trv4610Radio::MultiSsidRecord: switches per band, the
// states written before the network is checked, the accounting status kept
// by the Wireless page), tied to the Wireless, Information and Performance
// pages, whose AP modes, WDS support, super modes, WEP key types and
// accounting settings its rules read and write.
//
// The list "ssids" (column 1 the radio and index, "a:1"; column 2 the state;
// column 3 the SSID) is the one the multi-device apply fills, on a build that
// has it (ModelIdentity::mssidMultiDeviceList); the page's own list of
// networks is "networks".
class CMultiSsidPage : public CRadioMultiSsidPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    void SetWirelessPage(CWirelessPage *page) { m_wireless = page; }
    void SetInfoPage(CInfoPage *page) { m_info = page; }
    void SetPerformancePage(CPerformancePage *page) { m_performance = page; }

    // Reads the priority state of both radios (synchronous); the
    // Performance page's refresh asks for it.
    int LoadMssidState() { return LoadPriorityNow(); }
    // Reads the Multi-SSID state and table for the Wireless page, whose
    // table reply is announced by TableReadForWirelessPage.
    int LoadForWirelessPage() { return LoadForNeighbour(); }

    CNotifyComboBox *State(int radio) const { return StateSelector(radio); }
    // The multi-device list; null on a build without it.
    CNotifyListCtrl *SsidList() const;
    // The index ("1" to "7") of an enabled Multi-SSID of the radio that uses
    // `ssid`, while the radio's Multi-SSID is on; else empty.
    QString SsidInUse(int radio, const QString &ssid) const;
    QStringList ConfigKeys() const override;

    CNotifyComboBox *BandSelector() const;
    CNotifyListCtrl *NetworkList() const;
    QCheckBox *MultiSsidBox() const;
    QCheckBox *VlanBox() const;
    using CRadioMultiSsidPage::PriorityBox;
    // The chosen band's priority box.
    QCheckBox *PriorityBox() const;
    bool PriorityFlag() const { return PrioritySupported(); }
    // A save is one ordered run: no second step is ever left pending.
    bool TwoPhasePending() const { return false; }

signals:
    void TableReadForWirelessPage(const SnmpResult &result);

protected:
    int RadiosAnswering() const override;
    int ApModeIndex(int radio) const override;
    int MssidWdsSupport() const override;
    bool SuperModeOn(int radio) const override;
    void BringRadioInLine(int radio, bool keepWdsWithAp) override;
    QList<PageStep> ApModeWrites() override;
    QList<PageStep> AfterSlotWrites() override;
    int WepKeyType(int radio) const override;
    QList<PageStep> NeighbourReads() override;
    QStringList AccountingServer() const override;
    int AccountingStatus() const override;
    void StatesRead() override;
    void TableReadForNeighbour(const SnmpResult &result) override;

private:
    // The record's page weighs the other pages' AP modes alone.
    bool ApModesAlone() const;

    CWirelessPage *m_wireless = nullptr;
    CInfoPage *m_info = nullptr;
    CPerformancePage *m_performance = nullptr;
};
