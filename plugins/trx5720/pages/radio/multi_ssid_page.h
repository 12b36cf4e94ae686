#pragma once

#include "plugins/shell/radio/multi_ssid_page.h"

class CNotifyComboBox;

namespace Trx5720 {

// The "Multi-SSID" page of the TRX-5720: the radio kit's Multi-SSID page
// over this model's radio record (TrxRadio::Record()), whose Multi-SSID part
// says how this model differs: its table's own layout (no interface column;
// each SSID with its group key interval and its RADIUS, backup RADIUS,
// accounting and backup accounting servers), security shown as a choice
// and a WPA mode (TrxMaps::MultiSsidSecurity), keys as typed, a WEP key
// written after its type, encryption and slot, an "Add" button, and one
// radio whose band the page shows as the device reports it.
//
// What stays this model's own: the band read, the AP mode and WDS link the
// mode warning weighs (the wireless page's), and the Multi-SSID state as
// the wireless page reads it. The saves run under the window's apply step
// (CPluginPage::SetWriteHooks); the device takes these objects without its
// apply.
class CMultiSsidPage : public CRadioMultiSsidPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);

    // The radio's Multi-SSID state as last read: 1 enabled, else 0.
    int MssidState() const { return m_mssidState; }
    // Reads the state and the table for the wireless page's refresh: the
    // page shows neither.
    void LoadForWireless() { LoadForNeighbour(); }

protected:
    int ApModeIndex(int radio) const override;
    int MssidWdsSupport() const override;
    QList<PageStep> NeighbourReads() override;
    void StatesRead() override;
    void PrepareRequests() override;
    bool OwnRequestsBusy() const override;

private:
    CPageBinder *m_band = nullptr;
    CNotifyComboBox *m_bandValue = nullptr;
    int m_mssidState = 0;
};

} // namespace Trx5720
