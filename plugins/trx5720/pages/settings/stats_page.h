#pragma once

#include "plugins/trx5720/pages/trx_page.h"

class QGroupBox;
class QRadioButton;

namespace Trx5720 {

// The traffic counters of the wireless LAN or of the Ethernet port, as the
// two choices above them say; "Refresh" reads the counters shown, "Clear"
// resets them on the device (its clear object set to 1) and reads them
// again. Only the counters shown are read.
class CTrafficStatsPage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CTrafficStatsPage(QWidget *parent = nullptr);

    bool ShowsEthernet() const;

protected:
    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowSelected();
    void ReadSelected();
    void ClearSelected();
    CPageBinder *Selected() const;
    template <int N>
    QGroupBox *AddCounterGroup(const PageField (&fields)[N], CPageBinder *binder, const char *title);

    CPageBinder *m_wlan = nullptr;
    CPageBinder *m_ethernet = nullptr;
    QGroupBox *m_wlanSection = nullptr;
    QGroupBox *m_ethernetSection = nullptr;
    QRadioButton *m_wlanChoice = nullptr;
    QRadioButton *m_ethernetChoice = nullptr;
};

} // namespace Trx5720
