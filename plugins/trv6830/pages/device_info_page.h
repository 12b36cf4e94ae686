#pragma once

#include "plugins/shell/plugin_page.h"

namespace Trv6830 {

class CPerformancePage;

// A read-only summary of the access point: firmware, Ethernet MAC and the
// radios' MAC ranges derived from it, the wired address settings, each
// radio's main settings and super mode, CPU and memory utilisation.
class CDeviceInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CDeviceInfoPage(QWidget *parent = nullptr);

    // The page whose super-mode read this page shows.
    void SetPerformancePage(CPerformancePage *page) { m_performance = page; }

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowMacRanges();
    void ShowSuperModes();
    QString AddToMac(const QString &mac, int n);

    CPerformancePage *m_performance = nullptr;
    // The wireless summary's binder, and the time-out (hundredths) it waits
    // where the model gives it the host's; 0: the session's, as the rest.
    CPageBinder *m_summary = nullptr;
    int m_summaryTimeout = 0;
};

} // namespace Trv6830
