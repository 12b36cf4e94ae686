#pragma once

#include <QString>
#include <QWidget>

class CNotifyComboBox;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Trv6830 {

class CWirelessPage;

// The settings of one radio on the Wireless page (radio 0 the 802.11a radio,
// instance .1; radio 1 the 802.11g radio, instance .2): AP mode, SSID,
// channel, WDS partners, site survey and security. A pure view: the
// container binds its controls, reads and writes them and runs the checks;
// the page keeps its sections, choices and copies consistent. Sections are
// stacked in a layout, so a hidden one takes no space.
class CWirelessBandPage : public QWidget
{
    Q_OBJECT
public:
    enum Group { KeyGroup, RadiusGroup, Dot1xGroup };

    CWirelessBandPage(int radio, CWirelessPage *container, QWidget *parent = nullptr);

    int Radio() const { return m_radio; }
    template <class T> T *F(const char *name) const { return findChild<T *>(QLatin1String(name)); }
    QLineEdit *Edit(const char *name) const;
    CNotifyComboBox *Combo(const char *name) const;
    CNotifyIPAddressCtrl *Address(const char *name) const;
    QLineEdit *WdsMac(int index) const;       // 0 to 7, in screen order
    QLineEdit *Key(int index) const;          // 0 to 3
    QLineEdit *Dot1xKey(int index) const;     // 0 to 3
    CNotifyListCtrl *SurveyList() const;
    QPushButton *ScanButton() const;

    // Re-evaluates the page for its AP mode and authentication.
    void UpdateLayout();
    // Shows the first radio's "Country" row (hidden until its list is read).
    void ShowCountryRow();
    // After a read: keys the device returns as hexadecimal text shown in
    // the key type's form.
    void ConvertLoadedKeys();
    // Empties every WDS partner field holding the device's empty address.
    void ClearZeroMacs();
    // The security group UpdateLayout shows (-1 before the first).
    int ShownGroup() const { return m_group; }
    // The key edit the valid key names (-1: none chosen).
    int SelectedKeyIndex() const;
    // Text limit of a key by key size and type: 0 when no size is chosen.
    int KeyLength() const;
    // Copies the four keys into the 802.1x group, and back.
    void SyncKeysToDot1x();
    void SyncKeysFromDot1x();
    // Whether the secondary server rows are visible and the row enabled.
    bool SecondaryRadiusUsable(bool dot1x) const;
    bool SecondaryAccountingUsable(bool dot1x) const;
    // The user chose a survey row (the list's selected row).
    void OnSurveyRowClick();
    // Refills both valid key selectors: "First" and "Fourth" only, or all four.
    void RestrictValidKeys(bool firstAndFourth);
    // Auto channel scan: checked and fixed for country "GB" on the first
    // radio in "Access Point" mode, off and fixed in the WDS modes.
    void ApplyAutoChannelRule();

    int secondaryServersSupported = 0;
    QString loadedGroupKeyInterval;
    int multiSsidOn = 0;
    bool keysAsLoaded = true;

private:
    void Build();
    QWidget *BuildSecurity();
    void OnApModeChanged();
    void FillAuthChoices();
    void FillCipherChoices();
    void ShowGroup(int group);
    void ShowRadiusContent();
    void OnEncryptionChanged(bool dot1x);
    void OnWepKeyTypeChanged();
    void OnValidKeyChanged(bool dot1x);
    void OnKeyShapeChanged(const char *changed, const char *twin);
    void ApplyKeyLimits();
    void SelectKeySizeFromKey();
    void ApplyAccountingRule(bool dot1x);
    void ApplySecondaryRadiusRule(bool dot1x);
    void ApplySecondaryAccountingRule(bool dot1x);
    bool IsWdsMode() const;

    int m_radio;
    CWirelessPage *m_container;
    int m_group = -1;
};

} // namespace Trv6830
