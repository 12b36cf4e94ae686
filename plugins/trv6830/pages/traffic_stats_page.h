#pragma once

#include "plugins/shell/plugin_page.h"

class QRadioButton;

namespace Trv6830 {

class CStatsPage;

// The counters of the one Ethernet port: frames and bytes each way, read
// afresh (one synchronous get) every time the page is shown.
class CEthernetTrafficPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CEthernetTrafficPage(QWidget *parent = nullptr);
};

// The statistics of a single-band model: two radio buttons choose the
// radio's counters or the Ethernet port's, and only the page chosen is read.
class CTrafficStatsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CTrafficStatsPage(QWidget *parent = nullptr);
    ~CTrafficStatsPage() override;

    CStatsPage *WlanPage() const { return m_wlan; }
    CEthernetTrafficPage *EthernetPage() const { return m_ethernet; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    // Shows the page of the button chosen and reads it.
    void OnSelectStatsKind();

    QRadioButton *m_ethernetKind = nullptr;
    CStatsPage *m_wlan = nullptr;
    CEthernetTrafficPage *m_ethernet = nullptr;
};

} // namespace Trv6830
