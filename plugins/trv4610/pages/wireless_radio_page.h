#pragma once

#include "plugins/shell/radio/band_page.h"

#include <QScrollArea>
#include <QString>

class CNotifyComboBox;
class CWirelessPage;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The settings of one radio on the Wireless page, in a scroll area: the
// radio kit's band panel (CRadioBandPanel over the family's radio record:
// AP mode, SSID, channel, WDS partners, site survey, and the security block
// with its Key Settings, RADIUS / pass phrase and 802.1x sections). A pure
// view: the Wireless page binds its controls, reads and writes them; the
// panel keeps its sections, choices and copies in step, and this page keeps
// the server settings equal with the other radio's.
//
// Every control's object name is its dialog id ("1040" the first radio's AP
// mode, "1528" the second's); Control names them for code, IdOf gives the id.
class CWirelessRadioPage : public QScrollArea, public RadioBandHost
{
    Q_OBJECT
public:
    // The server settings come in one block per section, in the same order:
    // X(c) is the 802.1x section's copy of RADIUS-section control c.
    enum Control {
        ApMode, Ssid, SsidBroadcast, Channel, Frequency, AutoScan, ChannelValue, ChannelList, WdsChannelList,
        SurveyRefresh, WdsGroup, Wds1, Wds2, Wds3, Wds4, Wds5, Wds6, Wds7, Wds8, RepeaterGroup, RootMac,
        RepeaterSsid, SurveyGroup, SurveyList, Scan, Authentication, AuthValue,
        KeyGroup, Encryption, KeySize, KeyType, ValidKey, Key1, Key2, Key3, Key4,
        RadiusGroup, Cipher, CipherValue, GroupKey, PassPhrase,
        PrimaryRadiusGroup, RadiusServer, RadiusPort, RadiusSecret,
        SecRadiusGroup, SecRadiusMode, SecRadiusServer, SecRadiusPort, SecRadiusSecret,
        AccGroup, AccMode, AccServer, AccPort, SecAccGroup, SecAccMode, SecAccServer, SecAccPort,
        Dot1xGroup, XEncryption, XKeySize, WepKeyType, XKeyType, XValidKey, XKey1, XKey2, XKey3, XKey4, XCipher,
        XPrimaryRadiusGroup, XRadiusServer, XRadiusPort, XRadiusSecret,
        XSecRadiusGroup, XSecRadiusMode, XSecRadiusServer, XSecRadiusPort, XSecRadiusSecret,
        XAccGroup, XAccMode, XAccServer, XAccPort, XSecAccGroup, XSecAccMode, XSecAccServer, XSecAccPort,
        kControls
    };
    static constexpr Control X(Control c) { return Control(c - PrimaryRadiusGroup + XPrimaryRadiusGroup); }
    // The section the security layout shows (the security block's).
    using Section = CSecurityFrame::Section;
    static constexpr Section NoSection = CSecurityFrame::NoSection;
    static constexpr Section KeySection = CSecurityFrame::KeySection;
    static constexpr Section RadiusSection = CSecurityFrame::RadiusSection;
    static constexpr Section Dot1xSection = CSecurityFrame::Dot1xSection;

    QString IdOf(Control c) const { return QLatin1String(m_ids[c]); }
    QWidget *W(Control c) const { return m_controls[c]; }
    template <class T> T *As(Control c) const { return qobject_cast<T *>(m_controls[c]); }
    QLineEdit *Edit(Control c) const;
    CNotifyComboBox *Combo(Control c) const;
    QComboBox *PlainCombo(Control c) const;
    QGroupBox *Group(Control c) const;
    QLineEdit *WdsMac(int index) const;    // 0 to 7, in reading order
    QLineEdit *Key(int index, bool dot1x = false) const;
    int Radio() const { return m_radio; }
    CRadioBandPanel *Panel() const { return m_panel; }
    CSecurityFrame *Security() const { return m_panel->Security(); }

    // The other radio's page, which holds the other two copies of every
    // server setting.
    void SetPartner(CWirelessRadioPage *partner) { m_partner = partner; }

    // The full relayout for the AP mode and security choice: sections,
    // captions, channel and cipher lists.
    void ApplyApModeLayout();
    // The channel selector filled from the list of the AP mode, the channel
    // read selected.
    void FillChannelList();
    // After a read of the security entries: an ASCII key fresh from the
    // device shown as its characters, and the keys copied into the 802.1x
    // section (the second radio keeps the valid key alone and copies with
    // the next call).
    void FillSecurityView();
    // Empties every WDS partner field that holds the device's "no partner".
    void BlankZeroWdsMacs();
    // Before a read: the key fields take any length, and the keys count as
    // the device's.
    void PrepareForLoad();
    // Refills both valid-key selectors: "First" and "Fourth" only, or all
    // four; the previous choice kept by its text.
    void LimitKeySlots(bool firstAndFourth);
    Section ShownSection() const;
    // The key the valid-key selector names (0 to 3), -1 for none.
    int ActiveKey() const;
    // A click in the survey list (in a WDS mode): the selected row's BSSID
    // goes into the first empty partner field, unless a field holds it.
    void OnSurveyRowClick();
    // Each page's security fields into its 802.1x section, and the first
    // radio's device-wide server settings (this page's) into every copy.
    void MirrorSecurityInto(CWirelessRadioPage *other);

    // RadioBandHost
    void FillChannelChoices(int radio) override;
    // The container's country code, where this build's rules follow it.
    QString CountryCode() const override;
    // The user chose an AP mode: Multi-SSID and data-rate warnings, the
    // survey listed under the mode's filter (the panel lays itself out).
    void OnApModeChosen(int radio) override;
    void StartSiteSurvey(int radio) override;
    void OnServerItemChanged(int radio, int item, QWidget *source, bool byUser) override;

protected:
    CWirelessRadioPage(int radio, const char *const *ids, CWirelessPage *container, QWidget *parent);

private:
    void TakeControls();
    void ConnectRules();

    int m_radio;
    const char *const *m_ids;
    CWirelessPage *m_container;
    CWirelessRadioPage *m_partner = nullptr;
    CRadioBandPanel *m_panel = nullptr;
    QWidget *m_controls[kControls] = {};
};

// The first radio (instance .1): the 802.11a radio of a dual-band device,
// the only radio of a single-band one.
class CWireless11aPage : public CWirelessRadioPage
{
    Q_OBJECT
public:
    explicit CWireless11aPage(CWirelessPage *container, QWidget *parent = nullptr);
};

// The second radio (instance .2), the 802.11g radio of a dual-band device.
class CWireless11gPage : public CWirelessRadioPage
{
    Q_OBJECT
public:
    explicit CWireless11gPage(CWirelessPage *container, QWidget *parent = nullptr);
};
