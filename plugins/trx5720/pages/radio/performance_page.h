#pragma once

#include "plugins/trx5720/pages/trx_page.h"

class QComboBox;
class QLineEdit;

namespace Trx5720 {

// The "Performance" page of the TRX-5720: the radio's advanced settings in
// one single-row table (radio on/off, wireless mode, data rate, beacon and
// DTIM intervals, transmit power, WMM, short guard interval, IGMP snooping,
// ACK time-out, connection limit with its user limit, link integrity and
// network utilization). The device keeps one wireless-mode object whose
// labels follow the band, so the page reads the band with its table and
// offers (and writes) the mode of that band only. The data rate is chosen
// from the device's rate list unless the mode is an 802.11n one, which
// sends the best rate. IGMP snooping only works where the radio serves
// stations itself (Access Point and WDS with AP); elsewhere it is shown off
// and sent off. A write ends with the device's apply.
class CPerformancePage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);

    // The band the last read found: 0 2.4 GHz, 1 5 GHz.
    int Band() const;
    // The wireless-mode selector of the band the page shows.
    QComboBox *WirelessMode() const;

    PageCheck Check() override;

protected:
    void MarkEntries(Request request) override;
    void OnLoaded(const SnmpResult &result) override;
    QList<PageStep> OrderedWrites() override;
    void OnApplied(const SnmpResult &result) override;

private:
    void ShowDeviceValues();
    void UpdateRateList();
    void UpdateAckRange();
    void UpdateIgmp();

    CPageBinder *m_band = nullptr;
    CPageBinder *m_perf = nullptr;
};

} // namespace Trx5720
