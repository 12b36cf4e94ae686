#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/security_frame.h"

#include <QString>
#include <QWidget>

class CListBinder;
class CNotifyComboBox;
class CNotifyListCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a model's radio shows on its band page and how it differs: the
// option lists of its radio objects, its security block, its names.
struct BandModel
{
    NvOptionList *apMode = nullptr;          // dot11ApMode (1 AP, 2 WDS with AP, 3 WDS)
    NvOptionList *ssidBroadcast = nullptr;   // dot11SsidBroadcast
    NvOptionList *surveyRefresh = nullptr;   // the site survey's refresh object
    SecurityModel security;
    const char *objectName = "band11g";      // the panel's object name
    const char *ssidLabel = "SSID";          // the SSID row's label (translated in CRadioBandPanel)
    // The radio in messages: "802.11g" ("The length of 802.11g PassPhrase ...",
    // "IEEE802.11g" in the key and MAC messages).
    QString bandName = QStringLiteral("802.11g");
    bool upperCaseMacs = false;   // partner MACs turn upper case as typed
    bool countryRow = false;      // the country row (hidden until its list is read)
    // The 802.1x section shows for the device's 802.1x value (else the
    // section follows the authentication offered).
    bool dot1xByValue = false;
};

// What a panel asks of the page that holds it.
class RadioBandHost
{
public:
    virtual ~RadioBandHost() = default;
    // The channel selector's choices for the radio's AP mode.
    virtual void FillChannelChoices(int radio) = 0;
    // The device's country code ("GB" fixes the first radio's automatic scan).
    virtual QString CountryCode() const { return {}; }
    // The user chose an AP mode: the host's warnings and the survey list.
    virtual void OnApModeChosen(int radio) = 0;
    virtual void StartSiteSurvey(int radio) = 0;
    virtual void OnCountryChosen() {}
    // A server item changed in the radio's security block (the host keeps
    // the other radios' copies equal).
    virtual void OnServerItemChanged(int radio, int item, QWidget *source, bool byUser)
    {
        Q_UNUSED(radio);
        Q_UNUSED(item);
        Q_UNUSED(source);
        Q_UNUSED(byUser);
    }
};

// The controls of one radio: AP mode, SSID, channel with its automatic
// scan, WDS partners, the site survey with its Scan, and the security
// block, in sections stacked so that a hidden one takes no space. A pure
// view: the page binds the controls, reads and writes them and runs the
// checks; the panel keeps its sections and choices consistent.
class CRadioBandPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWdsPartners = 8;
    static constexpr int kSurveyColumns = 9;
    // The survey column with the BSSID.
    static constexpr int kSurveyBssid = 4;

    struct Fields
    {
        CNotifyComboBox *apMode = nullptr, *ssidBroadcast = nullptr, *surveyRefresh = nullptr;
        QLineEdit *ssid = nullptr;
        QComboBox *channel = nullptr;
        QLabel *frequency = nullptr;
        QCheckBox *autoChannel = nullptr;
        // Value holders: the channel written, the device's channel lists.
        QLineEdit *channelValue = nullptr, *channelList = nullptr, *wdsChannelList = nullptr;
        QWidget *countryRow = nullptr;
        CNotifyComboBox *country = nullptr;
        QLineEdit *countryId = nullptr;
        QGroupBox *wdsGroup = nullptr;
        QLineEdit *wdsMacs[kWdsPartners] = {};
        QGroupBox *surveyGroup = nullptr;
        CNotifyListCtrl *surveyList = nullptr;
        QPushButton *scan = nullptr;
        QGroupBox *repeaterGroup = nullptr;
        QLineEdit *rootApMac = nullptr, *repeaterSsid = nullptr;
    };

    CRadioBandPanel(const BandModel &model, int radio, RadioBandHost *host, QWidget *parent = nullptr);

    int Radio() const { return m_radio; }
    const BandModel &Model() const { return m_model; }
    const Fields &F() const { return m_f; }
    CSecurityFrame *Security() const { return m_security; }
    bool IsWdsMode() const;

    // Re-evaluates the panel for its AP mode and authentication.
    void UpdateLayout();
    // Shows the country row (once its list is read).
    void ShowCountryRow();
    // Empties every WDS partner field holding the device's empty address.
    void ClearZeroMacs();
    // Auto channel scan: off and fixed in the WDS modes; checked and fixed
    // for country "GB" on the first radio.
    void ApplyAutoChannelRule();
    // The user chose a survey row: its BSSID becomes a partner.
    void OnSurveyRowClick();

    // The radio's Multi-SSID use as the page knows it (1 in use), and the
    // group key interval as last read.
    int multiSsidOn = 0;
    QString loadedGroupKeyInterval;

private:
    void Build();
    void BuildBasic(class QVBoxLayout *stack);
    void BuildWds(QVBoxLayout *stack);
    void BuildSurvey(QVBoxLayout *stack);
    void BuildRepeater(QVBoxLayout *stack);
    void OnApModeChanged();

    BandModel m_model;
    int m_radio;
    RadioBandHost *m_host;
    Fields m_f;
    CSecurityFrame *m_security = nullptr;
};

// The tables of a one-radio band page, each an MVT_SV table ended by {}
// (full OIDs under the model's root, with the radio's instance): the radio entry (SSID, SSID
// broadcast, channel, channel list, WDS channel list, frequency, AP mode,
// automatic scan), the security entry (by CSecurityFrame::Entry; WepType
// only where the model has it), the four WEP keys, the eight WDS partners,
// the accounting server (status, server, port), the survey's refresh
// object; and the survey table (MVT_UMV, one key; nine columns: index, BSS
// type, channel, RSSI, BSSID, encryption, SSID, mode, WDS support).
struct RadioPageTables
{
    const SnmpVarEntry *radio = nullptr;
    const SnmpVarEntry *security = nullptr;
    const SnmpVarEntry *wepKey = nullptr;
    const SnmpVarEntry *wdsMac = nullptr;
    const SnmpVarEntry *accounting = nullptr;
    const SnmpVarEntry *surveyRefresh = nullptr;
    const SnmpVarEntry *survey = nullptr;
};

// A model's one-radio band page: the panel over the model's tables. The
// fields are the panel's; refresh and apply are the contract's, the
// tables written one after another (radio, security, WDS partners, keys,
// accounting), the apply's success shown only once the device answered.
class CRadioBandPage : public CPluginPage, public RadioBandHost
{
    Q_OBJECT
public:
    CRadioBandPage(const BandModel &model, const RadioPageTables &tables, QWidget *parent = nullptr);

    CRadioBandPanel *Panel() const { return m_panel; }

    PageCheck Check() override;

    // RadioBandHost
    void FillChannelChoices(int radio) override;
    void OnApModeChosen(int radio) override;
    void StartSiteSurvey(int radio) override;

protected:
    // A refresh reads every entry again; an apply writes what its check
    // marked.
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    enum RadioEntry { Ssid, SsidBroadcast, Channel, ChannelList, WdsChannelList, Frequency, ApMode, AutoScan };
    void BindFields();
    void MarkAll();
    void Mark(CPageBinder *binder, int entry, bool write);
    void LoadSurvey();
    void OnSurveyRefreshed(const SnmpResult &result);
    void OnSurveyRead(const SnmpResult &result);
    PageCheck CheckSsid() const;
    PageCheck CheckWdsMacs();

    RadioPageTables m_tables;
    CRadioBandPanel *m_panel = nullptr;
    CPageBinder *m_radio = nullptr;
    CPageBinder *m_security = nullptr;
    CPageBinder *m_wepKey = nullptr;
    CPageBinder *m_wdsMac = nullptr;
    CPageBinder *m_accounting = nullptr;
    CPageBinder *m_surveyRefresh = nullptr;
    CListBinder *m_survey = nullptr;
    // A check passed: the apply that follows writes what it marked.
    bool m_marked = false;
};
