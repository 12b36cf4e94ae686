#pragma once

#include <QStringList>
#include <QWidget>

class CAdminPage;
class CClientInfoPage;
class CConfigFilePage;
class CConsolePage;
class CDeviceInfoPage;
class CDhcpServerPage;
class CFilterPage;
class CFirmwarePage;
class CGroupingPage;
class CIndicationPage;
class CInfoPage;
class CLanPage;
class CLogPage;
class CMainFrame;
class CMultiSsidPage;
class CPageTitle;
class CPerformancePage;
class CPluginPage;
class CRogueApPage;
class CSntpPage;
class CStatsPage;
class CSystemPage;
class CWdsInfoPage;
class CWirelessPage;
class QLineEdit;
class QStackedWidget;

// The right-hand pane of the plug-in window: the title strip over the page
// area, which shows one settings page at a time (the frame chooses which).
// It also runs the multi-device apply: it checks what the pages hold and
// hands the host the list of settings to apply to the selected devices.
class CMainView : public QWidget
{
    Q_OBJECT
public:
    explicit CMainView(CMainFrame *frame, QWidget *parent = nullptr);
    ~CMainView() override;

    // Loads the message files, makes the pages and shows the Information page.
    void OnInitialUpdate();
    // When the device answers: reads the Information page, then the LAN page.
    void RefreshFirstPage();
    // The multi-device apply: false (with the offending page in front and a
    // message) when a check fails; else the host is told and the window goes.
    bool ApplyToSelectedDevices();
    QStringList ConfigKeyList() const { return m_configKeys; }

    CPageTitle *Title() const { return m_title; }
    void ShowPage(CPluginPage *page);
    CPluginPage *VisiblePage() const;
    QList<CPluginPage *> Pages() const;

    CInfoPage *InfoPage() const { return m_info; }
    CLanPage *LanPage() const { return m_lan; }
    CPerformancePage *PerformancePage() const { return m_performance; }
    CFilterPage *FilterPage() const { return m_filter; }
    CGroupingPage *GroupingPage() const { return m_grouping; }
    CRogueApPage *RogueApPage() const { return m_rogueAp; }
    CAdminPage *AdminPage() const { return m_admin; }
    CFirmwarePage *FirmwarePage() const { return m_firmware; }
    CSystemPage *SystemPage() const { return m_system; }
    CConfigFilePage *ConfigFilePage() const { return m_configFile; }
    CConsolePage *ConsolePage() const { return m_console; }
    CDeviceInfoPage *DeviceInfoPage() const { return m_deviceInfo; }
    CIndicationPage *IndicationPage() const { return m_indication; }
    CStatsPage *StatsPage() const { return m_stats; }
    CClientInfoPage *ClientInfoPage() const { return m_clientInfo; }
    CWdsInfoPage *WdsInfoPage() const { return m_wdsInfo; }
    CLogPage *LogPage() const { return m_log; }
    CSntpPage *SntpPage() const { return m_sntp; }
    CWirelessPage *WirelessPage() const { return m_wireless; }
    CDhcpServerPage *DhcpServerPage() const { return m_dhcpServer; }
    CMultiSsidPage *MultiSsidPage() const { return m_multiSsid; }

private:
    // Each page's checks, in page order: the first refusal brings its page
    // to the front (where it asks to) and tells the user.
    bool CheckPages();
    // The configuration keys of every page, in page order.
    void BuildConfigKeys();
    CPluginPage *AddPage(CPluginPage *page);

    CMainFrame *m_frame;
    CPageTitle *m_title;
    QStackedWidget *m_pages;
    QStringList m_configKeys;

    CWirelessPage *m_wireless = nullptr;
    CInfoPage *m_info = nullptr;
    CLanPage *m_lan = nullptr;
    CPerformancePage *m_performance = nullptr;
    CFilterPage *m_filter = nullptr;
    CGroupingPage *m_grouping = nullptr;
    CDhcpServerPage *m_dhcpServer = nullptr;
    CMultiSsidPage *m_multiSsid = nullptr;
    CRogueApPage *m_rogueAp = nullptr;
    CAdminPage *m_admin = nullptr;
    CFirmwarePage *m_firmware = nullptr;
    CSystemPage *m_system = nullptr;
    CConfigFilePage *m_configFile = nullptr;
    CConsolePage *m_console = nullptr;
    CDeviceInfoPage *m_deviceInfo = nullptr;
    CIndicationPage *m_indication = nullptr;
    CStatsPage *m_stats = nullptr;
    CClientInfoPage *m_clientInfo = nullptr;
    CWdsInfoPage *m_wdsInfo = nullptr;
    CLogPage *m_log = nullptr;
    CSntpPage *m_sntp = nullptr;
};
