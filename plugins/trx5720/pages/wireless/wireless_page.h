#pragma once

#include "plugins/shell/radio/band_page.h"
#include "plugins/trx5720/pages/trx_page.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QStringList>

class CListBinder;
class CNotifyComboBox;
class CNotifyListCtrl;
class QComboBox;
class QLineEdit;
class CImageButton;
class QScrollArea;

namespace Trx5720 {

class CSecondRadioPage;

// The "Wireless" page of the TRX-5720: the radio kit's band panel and
// security block (CRadioBandPanel over this model's radio record) with the
// device's band, channel width, Network Access Protection and accounting
// secrets beside them, scrolled on its own. The page owns every binder of
// the radio's settings: a refresh reads them all and the device's WDS
// partner list; an apply checks the fields in this model's order (nothing
// is sent on a refusal), writes the tables one after another, stopping at
// the first the device refuses, clears the device's partner list right
// before the partners are added (writing the loaded ones back when the add
// is refused), switches load balancing off outside Access Point mode, and
// ends in the device's apply step. The site survey sets the survey's
// refresh object and then walks the survey of the AP mode.
class CWirelessPage : public CTrxPage, public RadioBandHost
{
    Q_OBJECT
public:
    explicit CWirelessPage(QWidget *parent = nullptr);

    CRadioBandPanel *Panel() const { return m_panel; }
    // The AP mode selector's index (0 "Access Point").
    int ApModeIndex() const;
    // Reads the AP mode and the automatic scan, then the band (the
    // performance, Multi-SSID and filter pages ask it before their own
    // reads); false when the read could not start.
    bool LoadApMode();
    // The partners as the last read of the device's list gave them.
    QStringList LoadedPartners() const { return m_loadedPartners; }

    PageCheck Check() override;

    // RadioBandHost
    void FillChannelChoices(int radio) override;
    void OnApModeChosen(int radio) override;
    void StartSiteSurvey(int radio) override;

protected:
    void MarkEntries(Request request) override;
    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;
    QList<PageStep> OrderedWrites() override;

private:
    void BuildView();
    void BuildExtras(class QFormLayout *form, QWidget *owner);
    void AddAccountingSecrets();
    void ConfigureSurveyList();
    void BindFields();
    void MarkRead();
    void MarkAll(CPageBinder *binder, int access);
    void Mark(CPageBinder *binder, int entry, bool write);
    void ShowLoaded();
    // Starts the reads of the Multi-SSID networks' encryption and
    // authentication, whose values the page holds without using them.
    void LoadMssidValues();
    void PreparePartnerList();
    void CopyIntoSecondRadio(int item, QWidget *source);
    void OnPartnerListRead(const SnmpResult &result);
    void RestorePartners();
    void OnSurveyRefreshed(const SnmpResult &result);
    void OnSurveyRead(const SnmpResult &result);
    void OnSurveyClick();
    void UpdateChannelWidth();
    void ShowApMode();
    void ClearZeroAddresses();
    void UpdateAccessProtectionRow();
    // The group key interval as loaded, and the client mode's fixed fields.
    void RestartSecurityChoice();
    void WarnVlanAccessProtection();
    void SyncKeyTypeFromMethod();
    PageCheck CheckSsid() const;
    PageCheck CheckPartners();
    PageCheck CheckServerSecrets() const;
    void MarkSecurity(const CSecurityFrame::Marks &marks);
    // The secondary servers' modes: in use always, or only where an
    // address is given (the checks and marks of an apply).
    void UseSecondaryServers(bool always);

    CRadioBandPanel *m_panel = nullptr;
    CSecondRadioPage *m_secondRadio = nullptr;
    QScrollArea *m_scroll = nullptr;
    CImageButton *m_apply = nullptr;
    CNotifyComboBox *m_band = nullptr;
    CNotifyComboBox *m_channelWidth = nullptr;
    CNotifyComboBox *m_accessProtection = nullptr;
    QWidget *m_accessProtectionRow = nullptr;
    QLineEdit *m_acctSecret = nullptr;
    QLineEdit *m_backupAcctSecret = nullptr;
    // Hidden holders: the device's channel lists, the four keys' entry
    // methods, the delete-all switch, the device's partner list.
    QLineEdit *m_list24 = nullptr, *m_list5 = nullptr, *m_wdsList5 = nullptr;
    CNotifyComboBox *m_keyMethods[4] = {};
    QLineEdit *m_deleteAll = nullptr;
    QLineEdit *m_wifiMode = nullptr;
    CNotifyComboBox *m_apModeValue = nullptr;
    QLineEdit *m_loadBalanceOff = nullptr;
    CNotifyListCtrl *m_partnerRows = nullptr;
    // The Multi-SSID networks' encryption and authentication as read.
    CNotifyComboBox *m_mssidEncryptionValues[TrxRadioMib::kMssidSlots] = {};
    CNotifyComboBox *m_mssidAuthenticationValues[TrxRadioMib::kMssidSlots] = {};

    CPageBinder *m_bandBinder = nullptr;
    CPageBinder *m_basic = nullptr;
    CPageBinder *m_wirelessMode = nullptr;
    CPageBinder *m_security = nullptr;
    CPageBinder *m_wepKeys = nullptr;
    CPageBinder *m_keyMethodBinder = nullptr;
    CPageBinder *m_accounting = nullptr;
    CPageBinder *m_backupRadius = nullptr;
    CPageBinder *m_backupAccounting = nullptr;
    CPageBinder *m_partnerAdd = nullptr;
    CPageBinder *m_partnerDelete = nullptr;
    CPageBinder *m_loadBalance = nullptr;
    CPageBinder *m_apMode = nullptr;
    CPageBinder *m_surveyRefresh = nullptr;
    CPageBinder *m_wdsSurveyRefresh = nullptr;
    CPageBinder *m_mssidEncryption = nullptr;
    CPageBinder *m_mssidAuthentication = nullptr;
    CListBinder *m_partnerList = nullptr;
    CListBinder *m_survey = nullptr;
    CListBinder *m_wdsSurvey = nullptr;
    QStringList m_loadedPartners;
    // A check passed: the write that follows sends what it marked.
    bool m_checked = false;
};

} // namespace Trx5720
