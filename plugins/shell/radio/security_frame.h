#pragma once

#include "common/controls/settings_page.h"
#include "plugins/shell/radio/radio_model.h"

#include <QString>
#include <QWidget>

#include <functional>

class CNotifyComboBox;
class CNotifyIPAddressCtrl;
class CPageFieldRows;
class NvOptionList;
class QComboBox;
class QGroupBox;
class QLineEdit;

// One radio's security block: the authentication, and below it the one
// section it needs: Key Settings (the WEP kinds), RADIUS or pass phrase
// settings (the WPA kinds), 802.1x Settings. The RADIUS and accounting
// servers appear in two copies, the server section's and the 802.1x
// section's, kept equal. The frame's rows are the page contract's field
// rows (its own CPageFieldRows, which the page holding it hosts): sections
// and the shown/enabled conditions are declared on the rows; the frame
// decides which section shows (switches), keeps its choices and copies
// consistent and runs the security checks (CheckSecurity, by the radio
// rules); the page that holds it binds the controls and writes what a check
// marks. What the model has and offers comes from its radio record: a
// model without the 802.1x objects or the secondary servers never shows
// their sections.
class CSecurityFrame : public QWidget
{
    Q_OBJECT
public:
    // The device-wide server settings, in each copy.
    enum ServerItem {
        RadiusServer, RadiusPort, RadiusSecret, AccountingMode, AccountingServer, AccountingPort,
        SecRadiusMode, SecRadiusServer, SecRadiusPort, SecRadiusSecret, SecAccountingMode,
        SecAccountingServer, SecAccountingPort, kServerItems
    };
    enum Copy { MainCopy, Dot1xCopy, kCopies };
    enum Section { NoSection = -1, KeySection, RadiusSection, Dot1xSection };
    // The security table's entries a check marks for the write, by the
    // order of the radio's security table.
    enum Entry { Authentication, Encryption, KeyIndex, PassPhrase, Cipher, GroupKey, KeyMethod,
                 RadiusServerEntry, RadiusPortEntry, RadiusSecretEntry, WepType, kEntries };

    struct ServerCopy
    {
        QGroupBox *primaryRadius = nullptr, *secondaryRadius = nullptr;
        QGroupBox *primaryAccounting = nullptr, *secondaryAccounting = nullptr;
        QWidget *items[kServerItems] = {};
        CNotifyIPAddressCtrl *Address(ServerItem item) const;
        QLineEdit *Edit(ServerItem item) const;
        CNotifyComboBox *Combo(ServerItem item) const;
    };

    // The controls, each declared once in the frame's tables.
    struct Fields
    {
        QComboBox *authentication = nullptr;        // the choices offered
        CNotifyComboBox *authenticationValue = nullptr;  // the device's value (bound, hidden)
        QGroupBox *keyGroup = nullptr;
        CNotifyComboBox *encryption = nullptr, *keySize = nullptr, *keyType = nullptr, *validKey = nullptr;
        QLineEdit *keys[4] = {};
        QGroupBox *radiusGroup = nullptr;
        CNotifyComboBox *cipher = nullptr, *cipherValue = nullptr;
        QLineEdit *groupKeyInterval = nullptr;
        QWidget *passPhraseRow = nullptr, *serverRows = nullptr;
        QLineEdit *passPhrase = nullptr;
        QGroupBox *dot1xGroup = nullptr;
        CNotifyComboBox *xencryption = nullptr, *wepKeyType = nullptr, *xkeySize = nullptr, *xkeyType = nullptr,
                        *xvalidKey = nullptr, *xcipher = nullptr;
        QLineEdit *xkeys[4] = {};
        ServerCopy servers[kCopies];
        // Security by two selectors (the record's securityBySelectors):
        // the visible choices, the key typed once and confirmed, the pass
        // phrase confirmed.
        CNotifyComboBox *securityChoice = nullptr, *wpaMode = nullptr;
        QLineEdit *networkKey = nullptr, *confirmKey = nullptr, *confirmPassPhrase = nullptr;
    };

    // What a passed check leaves for the write: the security entries, the
    // WEP key (-1: none), and the server groups.
    struct Marks
    {
        bool entries[kEntries] = {};
        int key = -1;
        bool accountingStatus = false;
        bool accountingServer = false;      // server and port
        bool secondaryRadius = false;       // server, port, secret
        bool secondaryAccounting = false;   // server
    };
    // A refusal and whether the window shows the radio's page first.
    struct Refusal
    {
        PageCheck check;
        bool showRadio = true;
    };

    // `band` names the radio in the messages (its band tag, "11a");
    // `dot1xByValue`: the 802.1x section shows for the device's 802.1x
    // value (else the section follows the authentication offered).
    CSecurityFrame(const RadioModel &model, const QString &band, bool dot1xByValue, QWidget *parent = nullptr);

    const Fields &F() const { return m_f; }
    // The frame's field rows (a page holding the frame hosts them).
    CPageFieldRows *Rows() const { return m_rows; }
    const RadioModel &Model() const { return m_model; }
    Section ShownSection() const { return m_section; }

    // The layout for the AP mode (its index in the model's AP modes; a WDS
    // mode offers fewer kinds and ciphers).
    void UpdateLayout(int apModeIndex);
    // The key the valid key names (0 to 3; -1 none).
    int SelectedKeyIndex() const;
    // Text limit of a key by key size and type: 0 when no size is chosen.
    int KeyLength() const;
    // After a read: a key the device returns as hexadecimal text shown in
    // the key type's form, the other keys emptied; the copies follow.
    void ConvertLoadedKeys();
    // Before a read: the keys count as the device's again (and take any
    // length where the model's keys keep what the device sent).
    void PrepareForLoad();
    // Whether the keys still hold what the device sent.
    bool KeysAsLoaded() const { return m_keysAsLoaded; }
    // How ConvertLoadedKeys treats the keys fresh from the device: the keys
    // other than the valid one kept (else emptied), and the keys copied
    // into the 802.1x section at once (else with the next conversion).
    void SetLoadedKeyRule(bool keepOthers, bool copyToDot1x);
    void SyncKeysToDot1x();
    void SyncKeysFromDot1x();
    // The bound values into the 802.1x copies.
    void MirrorIntoDot1x();
    // Refills both valid key selectors: "First" and "Fourth" only, or all four.
    void RestrictValidKeys(bool firstAndFourth);
    // Whether the device has the secondary servers (the rows show).
    void SetSecondaryServers(bool present);
    bool SecondaryServers() const { return m_secondaryServers; }
    bool SecondaryRadiusUsable(Copy copy) const;
    bool SecondaryAccountingUsable(Copy copy) const;
    // The chosen authentication and cipher into the bound values; a WDS
    // mode keeps only the kinds a WDS link can use.
    void SyncBoundSecurity(bool wdsMode);
    // The authentication's device value less one (-1: none).
    int Kind() const;
    // The device's kind is one a WDS mode replaces by its first (an
    // Enterprise kind or 802.1x; not a kind no item names).
    bool WdsWritesFirstKind() const;
    // The WEP key length check (only for a WEP key in use).
    Refusal CheckKeyLength() const;
    // The checks of the chosen kind; `marks` what to write. `radio`: the
    // model's radio the frame serves (its record's per-radio rules).
    Refusal CheckSecurity(Marks *marks, int radio = 0);
    // A WEP key's value as the device takes it: hexadecimal digits (an
    // ASCII key typed as characters, where the model sends it so).
    QString KeyForDevice(const QString &value) const;
    // Copies a server item's value into the other copy of this frame.
    void CopyServerItem(ServerItem item, const QWidget *source);
    // Security by two selectors: whether the radio's Multi-SSID is on (no
    // "Shared Key" then outside the plain WDS mode); the chosen WEP key
    // into Network Key and Confirm Key, or Network Key into the chosen key.
    void SetMultiSsidSource(std::function<bool()> multiSsidOn);
    void CopyNetworkKey(bool toNetworkKey);
    // Whether the page holding the frame is filling the fields from the
    // device: meanwhile a server field the user leaves is not copied (the
    // page evens out the copies after its read).
    void SetDeviceFillSource(std::function<bool()> filling);

signals:
    // A server item changed in one of the copies (`byUser`: the user
    // changed it; else a check took the 802.1x copy's value).
    void ServerItemChanged(int item, QWidget *source, bool byUser);
    // The user chose an authentication (the bound value follows): the
    // panel lays itself out again.
    void AuthenticationChosen();
    // The user changed one of the two visible selectors (before the
    // layout follows).
    void SelectorsChosen();

private:
    void Build();
    void AddServers(class QFormLayout *form, QWidget *owner, Copy copy);
    void ConnectRules();
    void FillAuthChoices(int apModeIndex);
    void ChooseKindOfMode(QString kind);
    void ShowSelectors(int apModeIndex);
    void OnSelectorChosen();
    void ShowSection(Section section);
    void TitleRadiusSection();
    void OnEncryptionChanged(bool dot1x);
    void ApplyKeyUse(bool dot1x);
    void OnValidKeyChanged(bool dot1x);
    void OnKeyShapeChanged(CNotifyComboBox *changed, CNotifyComboBox *twin);
    void ApplyKeyLimits();
    void SelectKeySizeFromKey();
    void ResetSecondaryAccounting(Copy copy);
    Refusal ConvertAndMarkKey(Marks *marks);
    Refusal CheckAccounting(Copy copy, Marks *marks, int radio) const;
    Refusal CheckSecondaryRadius(Copy copy, Marks *marks) const;
    bool IsValidServer(const QString &address) const;
    bool IsValidServer(const CNotifyIPAddressCtrl *server) const;
    // The group key interval's refusal, under the record's caption.
    PageCheck GroupKeyRefusal(const QString &message) const;

    RadioModel m_model;
    QString m_band;
    bool m_dot1xByValue;
    CPageFieldRows *m_rows;
    Fields m_f;
    Section m_section = NoSection;
    bool m_secondaryServers = false;
    bool m_keysAsLoaded = true;
    bool m_keepOtherLoadedKeys = false;
    bool m_copyLoadedKeys = true;
    std::function<bool()> m_multiSsidOn;
    std::function<bool()> m_deviceFilling;
};
