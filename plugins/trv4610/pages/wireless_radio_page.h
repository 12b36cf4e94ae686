#pragma once

#include <QScrollArea>
#include <QString>

class CNotifyComboBox;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class CWirelessPage;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The settings of one radio on the Wireless page, in a scroll area: AP mode,
// SSID, channel, WDS partners, site survey, and one of three security
// sections (Key Settings, RADIUS / pass phrase, 802.1x) by the chosen
// authentication. A pure view: the Wireless page binds its controls, reads
// and writes them; the page keeps its sections, choices and copies in step.
//
// Every control's object name is its dialog id ("1040" the first radio's AP
// mode, "1528" the second's); Control names them for code, IdOf gives the id.
class CWirelessRadioPage : public QScrollArea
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
    // The section the security layout shows.
    enum Section { NoSection = -1, KeySection, RadiusSection, Dot1xSection };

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
    // section.
    void FillSecurityView();
    // Empties every WDS partner field that holds the device's "no partner".
    void BlankZeroWdsMacs();
    // Before a read: the key fields take any length, and the keys count as
    // the device's.
    void PrepareForLoad();
    // Refills both valid-key selectors: "First" and "Fourth" only, or all
    // four; the previous choice kept by its text.
    void LimitKeySlots(bool firstAndFourth);
    Section ShownSection() const { return m_section; }
    // The key the valid-key selector names (0 to 3), -1 for none.
    int ActiveKey() const;
    // A click in the survey list: the selected row's BSSID goes into the
    // first empty partner field, unless a field holds it already.
    void OnSurveyRowClick();
    // The user chose an AP mode: Multi-SSID and data-rate warnings, the
    // survey listed under the mode's filter, the relayout.
    void OnSelchangeApMode();
    // Each page's security fields into its 802.1x section, and the first
    // radio's device-wide server settings (this page's) into every copy.
    void MirrorSecurityInto(CWirelessRadioPage *other);

    // Whether the device knows the secondary RADIUS and accounting servers.
    int m_secondaryServers = 0;
    // The group key interval as last loaded.
    QString m_groupKeyText;
    // 1 while Multi-SSID is in use on this radio.
    int m_mssidActive = 0;
    // The key fields still hold the text the device returned.
    bool m_keysFromDevice = true;

protected:
    CWirelessRadioPage(int radio, const char *const *ids, CWirelessPage *container, QWidget *parent);

private:
    void Build();
    QWidget *BuildBasic(QWidget *parent);
    QWidget *BuildSecurity(QWidget *parent);
    void BuildServers(QWidget *parent, class QVBoxLayout *into, bool dot1x);
    template <class T> T *Make(Control c, QWidget *parent);
    void ConnectRules();
    void ApplySecurityLayout();
    void ShowSection(Section section);
    void FillCipherList();
    bool IsWdsMode() const;
    void OnEncryption(bool dot1x);
    void OnValidKey(bool dot1x);
    void OnKeyShape(Control changed, Control twin);
    void OnWepKeyType();
    void ApplyKeyLimits();
    void DeriveKeySize();
    void CopyKeysToDot1x();
    void CopyKeysFromDot1x();
    void OnSharedChanged(Control item, bool dot1x);
    // The page's own bound security fields into its 802.1x section.
    void MirrorOwnSecurity();
    void ApplyAccountingRule(bool dot1x);
    void ApplySecRadiusRule(bool dot1x);
    void ApplySecAccRule(bool dot1x);
    Control InSection(Control c, bool dot1x) const { return dot1x ? X(c) : c; }

    int m_radio;
    const char *const *m_ids;
    CWirelessPage *m_container;
    CWirelessRadioPage *m_partner = nullptr;
    QWidget *m_controls[kControls] = {};
    Section m_section = NoSection;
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
