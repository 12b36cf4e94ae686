#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class COptionSheet;
class CHexEdit;
class CNotifyIPAddressCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;

// The page orders of the template editor. The content pages' order is also
// their content kind, by which the General page shows and hides them.
namespace TemplatePageOrder {
inline constexpr int General = 0;
inline constexpr int System = 1;
inline constexpr int Wireless11a = 2;
inline constexpr int Wireless11g = 3;
inline constexpr int Security11a = 4;
inline constexpr int Security11g = 5;
inline constexpr int Filter11a = 6;
inline constexpr int Filter11g = 7;
inline constexpr int Device = 8;
inline constexpr int Schedule = 9;
inline constexpr int Count = 10;
} // namespace TemplatePageOrder

// The base of the editor's pages. The sheet moves a template into its pages
// once when it opens (ReadFromSheet) and out of them when it saves
// (WriteToSheet). The pages live as long as the sheet, so the save reads
// the widgets themselves.
class CProPageTemplet : public QWidget
{
    Q_OBJECT
public:
    explicit CProPageTemplet(const QString &caption, QWidget *parent = nullptr);

    void SetPageOrder(int order) { m_order = order; }
    int GetPageOrder() const { return m_order; }
    QString Caption() const { return m_caption; }
    void SetSheet(COptionSheet *sheet) { m_sheet = sheet; }

    // Fills the page from the sheet's template; a new template keeps the
    // page's first values. A content page that is not in the sheet reads
    // nothing and returns false.
    virtual bool ReadFromSheet(bool isNew, COptionSheet *source);
    // Puts the page's settings into the sheet (content pages append lines).
    virtual bool WriteToSheet(COptionSheet *sheet);
    // The page becomes the current one.
    virtual void OnSetActive() {}
    // The page is left (or the sheet is closed with OK or Finish): false
    // keeps it, after its message. Checks run only while the sheet's
    // page-check switch is on.
    virtual bool OnKillActive() { return true; }

protected:
    // The sheet a read takes its template from: the source, else the sheet
    // the page belongs to when the page is part of it.
    COptionSheet *ReadSource(COptionSheet *source) const;
    // A content page's read: true at once for a new template, false when
    // there is no sheet to read; else `take` gets the key and value of every
    // line, in order (a line without "=" has an empty key).
    bool ReadLines(bool isNew, COptionSheet *source, const std::function<void(const QString &, const QString &)> &take) const;
    // The item of a drop-down whose whole text matches `text`, letter case
    // ignored; none found: no selection.
    static void SelectText(QComboBox *box, const QString &text);
    bool Checking() const;
    void Say(const QString &text) const;

    COptionSheet *m_sheet = nullptr;

private:
    int m_order = 0;
    QString m_caption;
};

// Name, creator and creation time, and which groups of settings the
// template carries: ticking a box adds its page to the sheet.
class CProDlgGeneral : public CProPageTemplet
{
    Q_OBJECT
public:
    enum Box { System, Wireless, Wireless11a, Wireless11g, Security, Security11a, Security11g, Filter, Filter11a, Filter11g, BoxCount };

    explicit CProDlgGeneral(QWidget *parent = nullptr);

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    bool OnKillActive() override;
    bool ValidateName();
    // What a click on a box does (also after a read).
    void OnContentClicked(int box);

    QLineEdit *NameEdit() const { return m_name; }
    QCheckBox *ContentBox(int box) const { return m_boxes[box]; }

private:
    QLineEdit *m_name;
    QLineEdit *m_creator;
    QDateTimeEdit *m_time;
    QDateTime m_created;
    QCheckBox *m_boxes[BoxCount];
};

// The targets: groups (inventory groups, or every device of a model) or
// single devices by IP address.
class CProDlgDeviceSel : public CProPageTemplet
{
    Q_OBJECT
public:
    explicit CProDlgDeviceSel(QWidget *parent = nullptr);

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    bool OnKillActive() override;
    // The ticks (and, by IP, the changed-tick marks) into the sheet's template.
    void StoreSelection();

    QRadioButton *ByGroup() const { return m_byGroup; }
    QRadioButton *ByIp() const { return m_byIp; }
    QTreeWidget *GroupList() const { return m_groups; }
    QTreeWidget *DeviceList() const { return m_devices; }

private:
    void ShowLists();
    void ModeClicked();
    void BuildLists(COptionSheet *sheet);

    QRadioButton *m_byGroup;
    QRadioButton *m_byIp;
    QTreeWidget *m_groups;
    QTreeWidget *m_devices;
};

// When the template runs: never, on weekdays, every N days or once.
class CProSchdulePage : public CProPageTemplet
{
    Q_OBJECT
public:
    explicit CProSchdulePage(QWidget *parent = nullptr);

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    // The wizard's Finish: a weekday schedule needs a day.
    bool OnWizardFinish();
    void UpdateControls();

    QRadioButton *Mode(int runStatus) const;
    QCheckBox *Day(int index) const { return m_days[index]; }
    QSpinBox *Interval() const { return m_interval; }
    // The note that the stored interval lies outside what the page offers.
    QLabel *IntervalNote() const { return m_intervalNote; }
    QDateEdit *DateEdit() const { return m_date; }
    QTimeEdit *TimeEdit() const { return m_time; }

private:
    int RunMode() const;
    void SetRunMode(int mode);
    // Shows a stored interval: one outside 1 to 30 days as it is, with the
    // note, and kept until the user chooses another.
    void ShowInterval(int days);
    void OnIntervalChanged(int value);

    QButtonGroup *m_modes;
    QCheckBox *m_days[7];
    QSpinBox *m_interval;
    QLabel *m_intervalNote;
    // A stored interval outside the page's range, as long as the user has
    // not chosen another.
    std::optional<int> m_storedInterval;
    QDateEdit *m_date;
    QTimeEdit *m_time;
    QDateTime m_runTime;
};

// Device-wide settings in three sections, each written only when ticked:
// LAN settings, administrator account, console access.
class CProSystemPage : public CProPageTemplet
{
    Q_OBJECT
public:
    explicit CProSystemPage(QWidget *parent = nullptr);

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    bool OnKillActive() override;
    bool ValidateAddresses();
    // The user name and password, when the admin section is ticked: no
    // longer in octets than a device takes.
    bool ValidateLogin();

    QCheckBox *Lan() const { return m_lan; }
    QCheckBox *Admin() const { return m_admin; }
    QCheckBox *Misc() const { return m_misc; }
    CNotifyIPAddressCtrl *Mask() const { return m_mask; }
    CNotifyIPAddressCtrl *Gateway() const { return m_gateway; }
    QLineEdit *UserName() const { return m_user; }
    QLineEdit *Password() const { return m_password; }
    QRadioButton *None() const { return m_none; }
    QRadioButton *Telnet() const { return m_telnet; }
    QComboBox *Timeout() const { return m_timeout; }
    QPushButton *CheckAll() const { return m_checkAll; }
    QPushButton *ClearAll() const { return m_clearAll; }

private:
    void ProtocolClicked();

    QCheckBox *m_lan;
    CNotifyIPAddressCtrl *m_mask;
    CNotifyIPAddressCtrl *m_gateway;
    QCheckBox *m_admin;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_misc;
    QRadioButton *m_none;
    QRadioButton *m_telnet;
    QComboBox *m_timeout;
    QPushButton *m_checkAll;
    QPushButton *m_clearAll;
};

// The wireless security settings of one radio band: WEP keys, WPA with a
// pass phrase, or WPA with a RADIUS server. The two bands write the same
// keys under their own prefix ("80211a_", "80211g_"); only the 11a page
// puts the stored number back into an emptied interval or port field.
class CSecurityTemplatePage : public CProPageTemplet
{
    Q_OBJECT
public:
    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    bool OnKillActive() override;
    bool CheckSettings();
    void UpdateAuthControls();
    void UpdateKeyControls();
    void UpdateKeyLimit();

    QComboBox *Authentication() const { return m_auth; }
    QComboBox *Encryption() const { return m_encryption; }
    QComboBox *KeySize() const { return m_keySize; }
    QComboBox *KeyType() const { return m_keyType; }
    QComboBox *ValidKey() const { return m_validKey; }
    QLineEdit *KeyValue() const { return m_key; }
    QComboBox *Cipher() const { return m_cipher; }
    QLineEdit *Interval() const { return m_interval; }
    QLineEdit *PassPhrase() const { return m_passPhrase; }
    CNotifyIPAddressCtrl *RadiusServer() const { return m_server; }
    QLineEdit *Port() const { return m_port; }
    QLineEdit *Secret() const { return m_secret; }

protected:
    CSecurityTemplatePage(const QString &caption, char band, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString Key(const char *name) const;

    char m_band;
    QString m_prefix;
    QComboBox *m_auth;
    QComboBox *m_encryption;
    QComboBox *m_keySize;
    QComboBox *m_keyType;
    QComboBox *m_validKey;
    QLineEdit *m_key;
    QComboBox *m_cipher;
    QLineEdit *m_interval;
    QLineEdit *m_passPhrase;
    CNotifyIPAddressCtrl *m_server;
    QLineEdit *m_port;
    QLineEdit *m_secret;
    // The numbers as last taken from their fields.
    int m_intervalValue = 1800;
    int m_portValue = 1812;
};

class CProSecurityPageA : public CSecurityTemplatePage
{
    Q_OBJECT
public:
    explicit CProSecurityPageA(QWidget *parent = nullptr);
};

class CProSecPageG : public CSecurityTemplatePage
{
    Q_OBJECT
public:
    explicit CProSecPageG(QWidget *parent = nullptr);
};

// The basic radio settings of one band, each written only when its box is
// ticked. The two bands write the same keys under their own prefix and
// differ only in their channel list and texts.
class CWirelessTemplatePage : public CProPageTemplet
{
    Q_OBJECT
public:
    // The settings in the order of their lines.
    enum Setting { Ssid, Channel, SsidBroadcast, Rate, Rts, Beacon, Fragment, Dtim, Radio, SettingCount };

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    bool OnKillActive() override;
    bool CheckSettings();

    QCheckBox *Box(int setting) const { return m_boxes[setting]; }
    QLineEdit *SsidEdit() const { return m_ssid; }
    QComboBox *ChannelList() const { return m_channel; }
    QCheckBox *BroadcastEnable() const { return m_broadcast; }
    QComboBox *RateList() const { return m_rate; }
    // The number field of Rts, Beacon, Fragment or Dtim.
    QLineEdit *Number(int setting) const;
    QComboBox *RadioList() const { return m_radio; }
    QPushButton *CheckAll() const { return m_checkAll; }
    QPushButton *ClearAll() const { return m_clearAll; }

protected:
    CWirelessTemplatePage(const QString &caption, char band, QWidget *parent);

private:
    // The number fields into their values; an emptied field first gets its
    // value back.
    void TakeNumbers();

    char m_band;
    QString m_prefix;
    QCheckBox *m_boxes[SettingCount];
    QLineEdit *m_ssid;
    QComboBox *m_channel;
    QCheckBox *m_broadcast;
    QComboBox *m_rate;
    QLineEdit *m_numbers[4];
    QComboBox *m_radio;
    QPushButton *m_checkAll;
    QPushButton *m_clearAll;
    // RTS threshold, beacon interval, fragmentation threshold, DTIM as
    // last taken from their fields.
    int m_values[4] = {2346, 100, 2346, 1};
};

class CProWirelessPageA : public CWirelessTemplatePage
{
    Q_OBJECT
public:
    explicit CProWirelessPageA(QWidget *parent = nullptr);
};

class CProWirelessPageG : public CWirelessTemplatePage
{
    Q_OBJECT
public:
    explicit CProWirelessPageG(QWidget *parent = nullptr);
};

// The MAC access list of one band: the access control and up to 256
// addresses. The 11g list keeps its addresses sorted; the 11a list keeps
// them in the order they came.
class CFilterTemplatePage : public CProPageTemplet
{
    Q_OBJECT
public:
    static constexpr int kMaxAddresses = 256;

    bool ReadFromSheet(bool isNew, COptionSheet *source) override;
    bool WriteToSheet(COptionSheet *sheet) override;
    // "Save": adds the typed address after its checks.
    void OnSaveMac();
    // "Del": removes the selected address.
    void OnDeleteMac();
    // The edit and both buttons work only while the access control is not
    // "Disable".
    void UpdateControls();
    QStringList Addresses() const;

    QComboBox *AccessControl() const { return m_acl; }
    CHexEdit *MacEdit() const { return m_mac; }
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *DeleteButton() const { return m_delete; }
    QListWidget *MacList() const { return m_list; }

protected:
    CFilterTemplatePage(const QString &caption, char band, QWidget *parent);

private:
    void Refuse(const QString &text, bool focus);
    // Adds at the end (11a) or at its place in the order (11g).
    void AddAddress(const QString &mac);

    char m_band;
    QString m_prefix;
    QComboBox *m_acl;
    CHexEdit *m_mac;
    QPushButton *m_save;
    QListWidget *m_list;
    QPushButton *m_delete;
};

class CProFilterPageA : public CFilterTemplatePage
{
    Q_OBJECT
public:
    explicit CProFilterPageA(QWidget *parent = nullptr);
};

class CProFilterPageG : public CFilterTemplatePage
{
    Q_OBJECT
public:
    explicit CProFilterPageG(QWidget *parent = nullptr);
};
