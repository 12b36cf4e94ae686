#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/radio_tables.h"
#include "plugins/shell/radio/security_frame.h"

#include <QString>
#include <QWidget>

class CListBinder;
class CPageFieldRows;
class CNotifyComboBox;
class CNotifyListCtrl;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// How one radio of a model shows on its band panel, beside what its radio
// record says (radio_model.h).
struct RadioBandView
{
    const char *objectName = "band11g";      // the panel's object name
    const char *ssidLabel = "SSID";          // the SSID row's label (translated in CRadioBandPanel)
    // The radio's band tag in the messages ("Please Input SSID in 11g",
    // "The length of 802.11g PassPhrase ...").
    QString band = QStringLiteral("11g");
    bool upperCaseMacs = false;   // partner MACs turn upper case as typed
    bool countryRow = false;      // the country row (hidden until its list is read)
    // The radio's frequency ("2.437 GHz") beside its channel; a model that
    // does not show it has neither the value nor its unit.
    bool frequencyShown = true;
    // The 802.1x section shows for the device's 802.1x value (else the
    // section follows the authentication offered).
    bool dot1xByValue = false;

    // How the radio shows its keys fresh from the device
    // (CSecurityFrame::SetLoadedKeyRule): the keys other than the valid one
    // kept, and all copied into the 802.1x section at once.
    bool keepOtherLoadedKeys = false;
    bool copyLoadedKeysToDot1x = true;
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
// checks; the panel keeps its choices consistent. Its rows (the channel
// line among them) and sections are the page contract's field rows and
// groups, shown and enabled by their conditions (the panel's
// CPageFieldRows and the security frame's, which a CSettingsPage holding
// the panel hosts).
class CRadioBandPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWdsPartners = 8;
    static constexpr int kSurveyColumns = 9;
    // The survey columns with the BSSID and the SSID.
    static constexpr int kSurveyBssid = 4;
    static constexpr int kSurveySsid = 6;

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

    CRadioBandPanel(const RadioModel &model, const RadioBandView &view, int radio, RadioBandHost *host,
                    QWidget *parent = nullptr);

    int Radio() const { return m_radio; }
    const RadioModel &Model() const { return m_model; }
    const RadioBandView &View() const { return m_view; }
    const Fields &F() const { return m_f; }
    CSecurityFrame *Security() const { return m_security; }
    // The panel's field rows (the security frame has its own).
    CPageFieldRows *Rows() const { return m_rows; }
    bool IsWdsMode() const;
    // The AP mode is one the model's radio joins another access point in
    // (RadioModel::repeaterModes).
    bool IsRepeaterMode() const;

    // Re-evaluates the panel for its AP mode and authentication.
    void UpdateLayout();
    // Shows the country row (once its list is read).
    void ShowCountryRow();
    // Empties every WDS partner field holding the device's empty address.
    void ClearZeroMacs();
    // Auto channel scan: off and fixed in the WDS modes; checked and fixed
    // for country "GB" on the first radio.
    void ApplyAutoChannelRule();
    // The user chose a survey row: its BSSID becomes a partner (a WDS
    // mode), or it becomes the root AP with its SSID (a repeating mode).
    void OnSurveyRowClick();

    // The radio's Multi-SSID use as the page knows it (1 in use), and the
    // group key interval as last read.
    int multiSsidOn = 0;
    QString loadedGroupKeyInterval;

private:
    void Build();
    void BuildBasic(class QVBoxLayout *stack);
    void BuildWds(QFormLayout *sections);
    void BuildSurvey(QFormLayout *sections);
    void BuildRepeater(QFormLayout *sections);
    void OnApModeChanged();

    RadioModel m_model;
    RadioBandView m_view;
    int m_radio;
    RadioBandHost *m_host;
    Fields m_f;
    CPageFieldRows *m_rows = nullptr;
    CSecurityFrame *m_security = nullptr;
};

// A model's one-radio band page: the panel over the radio kit's tables of
// the model's first radio (instance .1). The fields are the panel's;
// refresh and apply are the contract's, the tables written one after
// another (radio, security, WDS partners, keys, accounting) in the
// contract's ordered write, which stops at the first the device refuses;
// the apply's success is shown only once the device answered.
class CRadioBandPage : public CPluginPage, public RadioBandHost
{
    Q_OBJECT
public:
    // `tables` outlive the page (a model keeps its tables for the module's life).
    CRadioBandPage(const RadioTables &tables, const RadioBandView &view, QWidget *parent = nullptr);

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
    QList<PageStep> OrderedWrites() override;

private:
    void BindFields();
    void MarkAll();
    void Mark(CPageBinder *binder, int entry, bool write);
    void LoadSurvey();
    void OnSurveyRefreshed(const SnmpResult &result);
    void OnSurveyRead(const SnmpResult &result);
    PageCheck CheckSsid() const;
    PageCheck CheckWdsMacs();

    const RadioTables &m_tables;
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
