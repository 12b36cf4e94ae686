#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/security_frame.h"

#include <QPointer>

#include <array>
#include <functional>

class CListBinder;
class CMainView;
class CInfoPage;
class CMultiSsidPage;
class CPerformancePage;
class CWirelessRadioPage;
class CNotifyListCtrl;
class QPushButton;
class CNotifyComboBox;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;

// The Wireless page: the settings of each radio on a radio page of its own
// (CWireless11aPage "802.11a", CWireless11gPage "802.11g"), the band
// selector choosing which one shows. The page owns every binder of both
// radio pages, reads both radios and runs the site survey. Its checks need
// the Multi-SSID page: a primary SSID must not be one of the radio's enabled
// Multi-SSIDs.
class CWirelessPage : public CPluginPage
{
    Q_OBJECT
public:
    // Both radios when the revision has two (Trv4610::IsDualBand()).
    explicit CWirelessPage(QWidget *parent = nullptr);
    // One radio or two, as a revision profile decides.
    CWirelessPage(bool secondRadio, QWidget *parent);
    // Ends the page's own reads before the page goes: their completions
    // must not reach a page half taken apart.
    ~CWirelessPage() override;

    void SetView(CMainView *view) { m_view = view; }
    CMainView *View() const { return m_view; }
    // The Multi-SSID page; its table read for this page ends in UpdateKeySlots.
    void SetMultiSsidPage(CMultiSsidPage *page);
    // Where the device's Multi-SSID-with-WDS support is read.
    void SetInfoPage(CInfoPage *page);
    // Where the data-rate control of each radio is read.
    void SetPerformancePage(CPerformancePage *page);
    // The user chose an AP mode on a radio's page: warns when it switches
    // the radio's Multi-SSID off, keeps the radio's Multi-SSID flag, and
    // lists the survey again under the mode's filter.
    void OnApModeChosen(int radio);
    // The radio pages (0 the first radio, 1 the second).
    CWirelessRadioPage *RadioPage(int radio) const { return m_radios[radio]; }
    // What the radio pages ask: the radio's Multi-SSID state on the
    // Multi-SSID page, the device's Multi-SSID-with-WDS support, whether the
    // radio's data rate is under control (the warning of a WDS mode).
    bool RadioMssidOn(int radio) const;
    int MssidWdsSupport() const;
    bool DataRateControlled(int radio) const;
    // The first radio's accounting fields, which the Multi-SSID page shares.
    QComboBox *AccountingStatusBox() const;
    QLineEdit *AccountingServerField() const;
    QLineEdit *AccountingPortField() const;
    // The valid-key choices of each radio: "First" and "Fourth" only while
    // an enabled Multi-SSID of the radio uses WPA (the Multi-SSID table).
    void UpdateKeySlots();
    // Copies the first radio's security fields into the 802.1x sections and
    // its device-wide server settings into every copy.
    void MirrorSecuritySettings();
    // Shows the radio page of the band selector's choice.
    void OnSelchangeBand();
    // Entry 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    // The band (radio) whose page holds `field`; -1 for none.
    int BandOf(const QWidget *field) const;

    // What other pages read and set of each radio (0 the first, 1 the
    // second): the AP-mode selector (0 "Access Point", 1 "WDS with AP",
    // 2 "WDS"), the automatic channel scan box and the key WEP type box.
    CNotifyComboBox *ApModeSelector(int radio) const;
    QCheckBox *AutoChannelScanBox(int radio) const;
    QComboBox *KeyWepTypeBox(int radio) const;
    // Reads the radios' AP mode, automatic scan and key WEP type
    // (synchronous); 0 with the error in the status line when it failed.
    int LoadApMode();
    // The write of the AP modes the selectors hold, for another page's
    // ordered writes: a refusal is the step's failure, its text on the
    // status line.
    PageStep ApModeWrite();
    // The first radio's accounting status, server and port (synchronous).
    int LoadAccounting();
    CPageBinder *GetAccountingBinder() const { return m_accounting; }
    // Whether a radio's Multi-SSID is switched on, as the Multi-SSID page
    // last showed it.
    int MssidFlag(int radio) const;
    void SetMssidFlag(int radio, int on);

    // Site survey of a radio (0 the first, 1 the second): sets the radio's
    // refresh object, then walks its survey table into the radio's list.
    // The Scan buttons, the band selector and the window stay disabled
    // until the walk or a refused set has ended. 1 when the set started.
    int StartSiteSurvey(int radio);
    // Walks the radio's survey table (in the WDS modes without the access
    // points that do not support WDS).
    void LoadSiteSurvey(int radio);
    CNotifyListCtrl *SurveyList(int radio) const;
    // The radio's WDS partner fields, in reading order (0 to 7).
    QLineEdit *WdsMac(int radio, int index) const;
    // A click in the radio's survey list: the selected row's BSSID goes into
    // the first empty partner field, unless a field holds it already.
    void OnSurveyRowClick(int radio);
    // Empties the partner fields that hold the device's "no partner".
    void BlankZeroWdsMacs(int radio);
    QPushButton *ScanButton(int radio) const;
    // "Apply" (OnApply). Disabled while the page reads, writes or surveys.
    QPushButton *ApplyButton() const { return m_applyButton; }
    // Hidden holders of what the refresh reads for the apply: each radio's
    // Multi-SSID-over-WDS consistency, and the encryption and
    // authentication of its Multi-SSID 1 to 7 (slot 0 to 6).
    CNotifyComboBox *OverWdsBox(int radio) const { return m_overWdsBox[radio]; }
    CNotifyComboBox *MssidEncryptionBox(int radio, int slot) const;
    CNotifyComboBox *MssidAuthenticationBox(int radio, int slot) const;
    // Whether the last refresh read the over-WDS consistency.
    int OverWdsSupported() const { return m_overWdsSupported; }
    // The device's country code where this build's rules follow it (the
    // Information page's), else empty.
    QString CountryCode() const;
    // A country whose first radio is an access point only: its AP-mode
    // selector offers "Access Point" alone (all modes again elsewhere).
    void ApplyCountryRule();
    // Whether the second radio is shown, read and written: decided once,
    // when the page is made.
    bool SecondRadio() const { return m_secondRadio; }
    // Whether the refresh's reads are filling the radio pages.
    bool FillingFromDevice() const { return m_chainRunning; }

    // Each radio's SSID, then each radio's security settings.
    PageCheck Check() override;

    // The page's own Apply: PrepareApply, the checks (a fault sends
    // nothing), Multi-SSID switched off where a radio's AP mode leaves it
    // no room, the shown channel into the bound one, the Multi-SSID scans
    // and their warnings (OK only), the connection test (a silent device:
    // nothing sent), then the write as one chain of requests on the
    // user-interface thread, each after the one before has been answered:
    // the Multi-SSID resets the scans found, then "Send SNMP packet,please
    // wait!" and the radio tables, WEP key types, security, WDS partners,
    // WEP keys, accounting and (where the device has them) the secondary
    // servers, one request each; "Setting Success!" or, after any refusal,
    // "Setting Error!"; then the Performance page's super mode, RTS minimum
    // and data-rate control, and a Refresh. A refused reset ends it with
    // "Setting Error!" before anything else is sent. ASCII keys go out as
    // hexadecimal digits and empty WDS partners as "000000000000"; the
    // fields keep what the user typed. IsBusy holds from the first request
    // to the end of the Refresh.
    void OnApply();

    // The checks of the page's own Apply, in order: the SSIDs, each radio's
    // primary SSID against its enabled Multi-SSIDs, the WDS partners, then
    // the security settings. The first fault shows its message, brings its
    // radio to the front and puts the focus on its field; nothing is sent.
    // On the way they mark, in the binders, exactly the entries that each
    // radio's AP mode and authentication need (the others are left out).
    // The fields keep what the user typed.
    bool CheckWirelessSettings();
    // What the Apply settles before its checks, per radio: the bound cipher
    // follows the authentication chosen (WEP for 802.1x, the shown cipher for
    // the WPA kinds), the over-WDS consistency is asked for where the device
    // reads it, and a WDS mode falls back from an Enterprise kind or 802.1x
    // to Open System.
    void PrepareApply();
    // What the Apply finds among a radio's Multi-SSIDs (1 to 7) that its new
    // primary settings disturb: Enterprise Multi-SSIDs to be reset to no
    // security, dynamic-WEP resets of those on key 1, a shared key, a WEP
    // Multi-SSID on a slot the WPA kinds take, a changed group key interval.
    // The resets are recorded per slot (-1: none) and marked in the
    // Multi-SSID encryption and authentication binders; nothing is sent.
    struct MultiSsidScan
    {
        bool enterprise = false;
        bool dynamic = false;
        bool sharedKey = false;
        bool keySlot = false;
        bool groupKey = false;
        std::array<int, 7> encryption{-1, -1, -1, -1, -1, -1, -1};
        std::array<int, 7> authentication{-1, -1, -1, -1, -1, -1, -1};
    };
    // `active`: the radio's Multi-SSID in use, as the Apply takes it.
    MultiSsidScan ScanMultiSsids(int radio, bool active);
    // The warnings of the scans, in order, each at most once (OK only).
    void WarnMultiSsidChanges(const MultiSsidScan &first, const MultiSsidScan &second);
    bool CheckSsids();
    // Against the radio's enabled Multi-SSIDs while its Multi-SSID is on.
    bool CheckPrimarySsid(int radio);
    bool CheckDuplicateWdsMacs();
    // Marks the partner entries of the radios in a WDS mode.
    bool CheckApModeAddresses();
    // Marks the security, key and server entries; calls CheckWepKeyLengths.
    bool CheckSecuritySettings();
    // The selected key of each radio asked for has its key size's length,
    // where the radio uses a WEP key (its security block's check).
    bool CheckWepKeyLengths(bool first, bool second);
    // "11a" for the first radio of a dual-band device, else "11g".
    QString BandTag(int radio) const;
    QStringList ConfigKeys() const override;

protected:
    bool OwnRequestsBusy() const override;
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    // The connection test alone goes before OnLoaded, which reads the rest
    // one request after another.
    bool ReadsInTurn() const override { return true; }

private:
    void CreateBinders();
    void SetSurveyControlsEnabled(bool enabled);
    void OnSiteSurveyStarted(const SnmpResult &result);
    void OnSiteSurveyLoaded(const SnmpResult &result);
    PageCheck CheckSsid(int radio) const;
    // The pass phrase and group key checks of the window's apply.
    PageCheck PassPhraseRefusal(int radio) const;
    PageCheck GroupKeyRefusal(int radio) const;
    // Shows `radio` (none for -1), then the refusal's message; its field
    // gets the focus. Always false.
    bool Fault(int radio, const PageCheck &refusal);
    void ShowRadio(int radio);
    // What a radio's security check left for the write, into the binders.
    void MarkSecurity(int radio, const CSecurityFrame::Marks &marks);
    PageCheck CheckSecurity(int radio) const;
    QStringList SecurityKeys(int radio) const;
    // The write of OnApply, from its first request to the closing Refresh.
    void RunWrite(const std::array<MultiSsidScan, 2> &scans);
    // Marks, in the Multi-SSID binders, only the resets of `radio`.
    void MarkResets(int radio, const MultiSsidScan &scan);
    // Gives the tables the refresh reads the marks they were made with (the
    // checks and the write leave theirs in the binders' copies).
    void RestoreReadMarks();

    CMainView *m_view = nullptr;
    // Pages of the same window, which may go first when it closes.
    QPointer<CMultiSsidPage> m_multiSsid;
    QPointer<CInfoPage> m_info;
    QPointer<CPerformancePage> m_performance;
    QStackedWidget *m_stack = nullptr;
    std::array<CWirelessRadioPage *, 2> m_radios{};
    CPageBinder *m_basic = nullptr;
    CPageBinder *m_security = nullptr;
    CPageBinder *m_wepKeys = nullptr;
    CPageBinder *m_secRadius = nullptr;
    CPageBinder *m_secAccounting = nullptr;
    CPageBinder *m_secStatus = nullptr;
    // Whether the last read of the secondary-server status succeeded.
    bool m_secStatusRead = false;
    // Set while the page is taken apart.
    bool m_closing = false;
    CPageBinder *m_apMode = nullptr;
    CPageBinder *m_accounting = nullptr;
    CPageBinder *m_wdsMac = nullptr;
    CPageBinder *m_surveyRefresh = nullptr;
    std::array<CListBinder *, 2> m_surveyList{};
    CPageBinder *m_mssidEncryption = nullptr;
    CPageBinder *m_mssidAuthentication = nullptr;
    CPageBinder *m_rootMac = nullptr;
    CPageBinder *m_overWds = nullptr;
    std::array<CNotifyComboBox *, 2> m_overWdsBox{};
    // Per radio the encryption (slots 0-6), then the authentication (7-13).
    std::array<std::array<CNotifyComboBox *, 2 * 7>, 2> m_mssidBoxes{};
    int m_overWdsSupported = 0;
    QPushButton *m_applyButton = nullptr;
    // Set while the refresh's reads run one after another.
    bool m_chainRunning = false;
    // Set while OnApply's write runs.
    bool m_writeRunning = false;
    // The key WEP types go out with the write once LoadApMode has read them.
    bool m_wepTypesRead = false;
    // Each table the refresh reads, with the marks it was made with.
    QList<QPair<CPageBinder *, QList<int>>> m_readMarks;
    bool m_secondRadio = true;
    // The first radio's AP modes as its binder made them.
    QStringList m_apModeChoices;
};
