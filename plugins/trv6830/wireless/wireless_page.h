#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/band_page.h"

#include <QStringList>

class CListBinder;
class CNotifyComboBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace Trv6830 {

// The AP mode selectors' index of "Access Point".
inline constexpr int kAccessPoint = 0;

class CGroupingPage;
class CInfoPage;
class CMultiSsidPage;
class CPerformancePage;
class CWirelessValuesDlg;

// The Wireless page: a band selector over the radio kit's panels of the
// two radios (the 802.11a radio, instance .1, and the 802.11g radio,
// instance .2; BandRecord, BandViewOf) and one Apply for both. The panels own no
// binder: every object they show is bound, read and written here, their
// security blocks check themselves. The RADIUS and accounting servers are
// device-wide: their four copies (two per radio) are kept equal. The
// second radio is present exactly when the band selector is enabled (a
// dual-band model).
class CWirelessPage : public CPluginPage, public RadioBandHost
{
    Q_OBJECT
public:
    explicit CWirelessPage(QWidget *parent = nullptr);
    ~CWirelessPage() override;

    // The TRV-6830's radio record as its band panels take it (its servers
    // under the family's address rule), and how each radio shows.
    static RadioModel BandRecord();
    static RadioBandView BandViewOf(int radio);

    void SetPages(CInfoPage *info, CPerformancePage *performance);
    // The Grouping page, whose load balancing an apply may switch off.
    void SetGroupingPage(CGroupingPage *grouping);
    CRadioBandPanel *BandPage(int radio) const { return m_bands[radio]; }
    CNotifyComboBox *BandSelector() const { return m_bandSelector; }
    bool SecondRadio() const;
    // Shows the band page of the selector's index.
    void OnSelchangeBand();
    void SelectBand(int band);

    // Services of the other pages.
    bool LoadApMode();
    // The write of the radios' AP modes alone, for another page's ordered
    // writes: a refusal is the step's failure, its text on the status line.
    PageStep ApModeWrite();
    bool LoadAccounting();
    CNotifyComboBox *ApModeSelector(int radio) const;
    void SetSupportedApModes(const QString &first, const QString &second);
    QString SupportedApModes(int radio) const { return m_supported[radio]; }
    // The Multi-SSID state of a radio as last read (-1 unknown, 0 off, 1 on).
    int MultiSsidState(int radio) const;
    // Reads the Multi-SSID state of both radios and the Multi-SSID table:
    // the state sets the band pages' `multiSsidOn`, the table ends in
    // OnMultiSsidTableRead. 1 when both reads run, else 0 (the reason in
    // the status line).
    int LoadMssidState();
    // The Multi-SSID page, whose state selectors and table list this page
    // reads.
    void SetMultiSsidPage(CMultiSsidPage *page);
    CMultiSsidPage *MultiSsid() const { return m_mssid; }
    // The Multi-SSID table as listed (interface, SSID index, state, SSID,
    // authentication, encryption): restricts each radio's valid keys to
    // "First" and "Fourth" while an enabled secondary SSID uses WPA.
    void OnMultiSsidTableRead(const QList<QStringList> &rows);

    // Site survey of a radio (0 or 1): start it on the device; list it.
    void StartSiteSurvey(int radio) override;
    void LoadSiteSurvey(int radio);
    // RadioBandHost
    void FillChannelChoices(int radio) override;
    QString CountryCode() const override;
    void OnApModeChosen(int radio) override;
    void OnCountryChosen() override { OnCountryChanged(); }
    void OnServerItemChanged(int radio, int item, QWidget *source, bool byUser) override;
    // Services no page of this plug-in calls yet: the first radio's country
    // with the device's country list (which shows the country row), the
    // root AP MAC address of the repeater rows, the Multi-SSID-over-WDS
    // consistency of each radio. 1 when the read runs (or ran), else 0.
    Q_INVOKABLE int LoadCountry();
    Q_INVOKABLE int LoadRootApMac();
    Q_INVOKABLE int LoadWdsConsistency();
    // The user chose a country: its ID is written with the next apply, and
    // a country without WDS fixes the first radio at "Access Point".
    void OnCountryChanged();
    QString MssidWdsSupport() const;

    PageCheck Check() override;

protected:
    void OnLoaded(const SnmpResult &result) override;
    QList<PageStep> OrderedWrites() override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void CreateBinders();
    void MarkForRefresh();
    void MirrorSecurityControls();
    void CopyServerItem(int item, QWidget *source);
    void SetSurveyControlsEnabled(bool enabled);
    void OnSiteSurveyRefreshed(const SnmpResult &result);
    void OnSiteSurveyListRead(const SnmpResult &result);
    void OnCountryListRead(const SnmpResult &result);
    void SyncBoundSecurity(int radio);
    PageCheck CheckSsids();
    PageCheck CheckDuplicateWdsMacs();
    PageCheck CheckWdsMacs();
    // The radio's SSID into its root AP's SSID field (after a read and as
    // the user chooses an AP mode), in a build with the repeating modes.
    void ShowSsidAsRootAp(int radio);
    // The repeater's and the client's rows of the radios in those modes:
    // the root AP MAC marked for writing where it is to be sent.
    PageCheck CheckRootApRows();
    // The repeater's root AP MAC, the secondary servers, the consistency
    // and the secondary modes, in the order the build writes them.
    QList<CPageBinder *> ServerWrites();
    // After an apply: no super mode in the Performance page's writes, and
    // load balancing off while a radio is not an access point; false when
    // the device refused that write (its text on the status line).
    bool EndWithLoadBalance();
    PageCheck CheckSecurity();
    // Before the primary settings are written: secondary SSIDs the new
    // primary security would break are switched off on the device, radio by
    // radio, and the user is told of the conflicts. A refused reset ends the
    // apply (m_resetRefused).
    QList<PageStep> MultiSsidResets();
    void MarkSecurity(int radio, const CSecurityFrame::Marks &marks);
    PageCheck Refusal(int band, const QString &message, QWidget *field, bool selectAll = false);
    void Mark(CPageBinder *binder, int entry, int access);
    QList<CPageBinder *> OwnBinders() const;

    CNotifyComboBox *m_bandSelector = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPushButton *m_apply = nullptr;
    CRadioBandPanel *m_bands[2] = {};
    CWirelessValuesDlg *m_values = nullptr;
    CInfoPage *m_info = nullptr;
    CPerformancePage *m_performance = nullptr;
    QString m_supported[2];
    CMultiSsidPage *m_mssid = nullptr;
    CGroupingPage *m_grouping = nullptr;
    // Whether the band selector was enabled when a survey took it.
    bool m_secondRadioAtSurvey = true;

    CPageBinder *m_radio = nullptr;
    CPageBinder *m_apMode = nullptr;
    CPageBinder *m_wdsMac = nullptr;
    CPageBinder *m_surveyRefresh = nullptr;
    CListBinder *m_surveyList[2] = {};
    CPageBinder *m_security = nullptr;
    CPageBinder *m_wepKey = nullptr;
    CPageBinder *m_accounting = nullptr;
    CPageBinder *m_mssidEncryption = nullptr;
    CPageBinder *m_mssidAuthentication = nullptr;
    CPageBinder *m_secondaryRadius = nullptr;
    CPageBinder *m_secondaryAccounting = nullptr;
    CPageBinder *m_secondaryStatus = nullptr;
    CPageBinder *m_country = nullptr;
    CPageBinder *m_countryList = nullptr;
    CPageBinder *m_rootApMac = nullptr;
    CPageBinder *m_wdsConsistency = nullptr;
    // Written by the apply only once set: a country chosen, the
    // consistency read.
    bool m_countryChanged = false;
    bool m_wdsConsistencyLoaded = false;
    bool m_resetRefused = false;
    // The device answered the secondary servers' modes at the last refresh.
    bool m_secondaryModesRead = false;
};

} // namespace Trv6830
