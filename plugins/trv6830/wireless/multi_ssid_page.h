#pragma once

#include "plugins/shell/radio/multi_ssid_page.h"

namespace Trv6830 {

class CInfoPage;
class CPerformancePage;
class CWirelessPage;

// The TRV-6830's Multi-SSID page: the shell's Multi-SSID list over the
// model's radio record (eight SSID slots on each of the 802.11a and 802.11g
// radios), tied to the family's Wireless, Information and Performance pages,
// which hold the AP modes, super modes, WEP key type and accounting server
// the list's rules read and bring in line. The Wireless page reads the
// state selectors and the table through the list's services.
class CMultiSsidPage : public CRadioMultiSsidPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    void SetPages(CWirelessPage *wireless, CInfoPage *info, CPerformancePage *performance);

protected:
    int RadiosAnswering() const override;
    int ApModeIndex(int radio) const override;
    int MssidWdsSupport() const override;
    bool SuperModeOn(int radio) const override;
    void BringRadioInLine(int radio, bool keepWdsWithAp) override;
    QList<PageStep> ApModeWrites() override;
    int WepKeyType(int radio) const override;
    QList<PageStep> NeighbourReads() override;
    QStringList AccountingServer() const override;
    void StatesRead() override;
    void TableReadForNeighbour(const SnmpResult &result) override;
    void AfterApply() override;

private:
    CWirelessPage *m_wireless = nullptr;
    CInfoPage *m_info = nullptr;
    CPerformancePage *m_performance = nullptr;
};

} // namespace Trv6830
