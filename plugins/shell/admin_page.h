#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CListBinder;
class CPageBinder;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QGroupBox;
class QRadioButton;

// The Admin page's lengths, in the octets the device counts: the longest
// user name it takes, the longest password (each field takes as many
// characters; a text longer in octets is refused).
namespace AdminPageLimits {
inline constexpr int kUserName = 64;
inline constexpr int kPassword = 12;
} // namespace AdminPageLimits

// What one model's Admin page reads and writes, and where its firmware
// families differ. The tables are the model's; every one but the users'
// (name, password) and the console's (telnet, ssh, time-out) is optional on
// the device and probed at each refresh.
struct AdminPageModel
{
    const SnmpVarEntry *users = nullptr;      // usersName, usersPassword
    const SnmpVarEntry *console = nullptr;    // telnet, ssh, timeout (with its options)
    const SnmpVarEntry *limit = nullptr;      // managerIpAddressStatus
    const SnmpVarEntry *singles = nullptr;    // the two managerIpAddress of older firmware
    const SnmpVarEntry *ping = nullptr;       // pingcontrol
    const SnmpVarEntry *wlan = nullptr;       // adminAPwithWlan
    const SnmpVarEntry *vlan = nullptr;       // managerVLANIDStatus, managerVLANID
    const SnmpVarEntry *ranges = nullptr;     // the range table: ID (key), From, To
    const SnmpVarEntry *rangeRow = nullptr;   // From, To of one row; the row's ID goes after them
    // The Multi-SSID VLAN state (dot11VlanState) read with the VLAN probe;
    // none: the page asks SetVlanStateSource's callback.
    const SnmpVarEntry *vlanState = nullptr;

    // A device that answers neither the VLAN objects nor the single
    // addresses hides the whole address group; one without ping control
    // hides its group. Otherwise both stay, as older firmware shows them.
    bool hideUnanswered = false;
    // The single addresses count as answered only when their read succeeds.
    bool probeSingles = false;
    // An unticked Multi-SSID VLAN state stops Apply (otherwise the VID box
    // is unticked and the rest is written).
    bool vlanStateStops = false;
    // Add refuses a full list before it looks at the addresses.
    bool fullCheckedFirst = false;
    // Add refuses a range the table holds already.
    bool refuseSameRange = false;
    // Ping control is written before the VLAN and WLAN objects.
    bool pingBeforeVlan = false;

    const char *rangeEmptyText = nullptr;  // the limit is on and no range is listed
    const char *rangeFullText = nullptr;   // Add with no free row
    const char *vlanStateText = nullptr;   // the VID limit without the Multi-SSID VLAN state

    // --- one status for both limits, the system's name, a range delete ---
    // managerIpAddressStatus says which limits are on (0 none, 1 the VID, 2
    // the addresses, 3 both); the VLAN table then holds the VID alone.
    bool limitHoldsVid = false;
    // The range rows' delete object (the row's ID goes after it; 1 frees the
    // row); none: a row is freed by writing 0.0.0.0 into it.
    const SnmpVarEntry *rangeDelete = nullptr;
    // The system's name and location (sysName.0, sysLocation.0), written
    // last; an empty name is refused. None: the page has no such group.
    const SnmpVarEntry *systemName = nullptr;

    // --- ping control on every device ---
    // Ping control is written even when the refresh could not read it.
    bool pingAlwaysWritten = false;
};

// The Admin page of the family's models: the administrator addresses, login
// name and password, console protocol with its time-out, ping control,
// management over the wireless side and the management VLAN. Each refresh
// probes the optional objects: a device that answers the VLAN objects keeps
// up to four administrator ranges in fixed rows (range mode: the range list
// with Add and Del, the VID controls); an older one keeps two single
// addresses. The device's password stays in memory only: the three password
// fields start empty, and the password is written only when a new one is
// given.
class CAdminSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CAdminSettingsPage(const AdminPageModel &model, QWidget *parent = nullptr);
    ~CAdminSettingsPage() override;

    // Whether the device's VLAN state is on (the Multi-SSID page's), asked
    // before the management VLAN is written when the model reads no state of
    // its own; none: not asked. A model that reads one too takes the state
    // as on when either says so (the page holding it may not have read yet).
    void SetVlanStateSource(std::function<bool()> source) { m_vlanState = std::move(source); }

    bool RangeMode() const { return m_vlanFlag; }
    bool PingReadable() const { return m_pingFlag; }
    bool WlanReadable() const { return m_wlanFlag; }
    // No range row is free.
    bool RangeListFull() const { return m_rangeFull; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void ProbeOptional();
    void ShowLayout();
    void OnLimitClicked();
    void OnRadioClicked();
    void OnApplyClicked();
    // The checks of Apply in their order; the first refusal.
    PageCheck CheckApply();
    // The writes of Apply, each only after the previous one succeeded (a
    // failure throws).
    void WriteAll();
    void ClearNullAddresses();
    // After a write failed between the console's reset and its own write:
    // the console values read at the last refresh go back to the device.
    void RestoreConsole();
    bool VlanStateOn();
    static bool ReadProbe(CPageBinder *binder);
    // The VLAN table's entry of the VID.
    int VidEntry() const;

    // The range table: the used rows listed, every row in a hidden list.
    void LoadRanges();
    void OnRangeRowsLoaded(const SnmpResult &result);
    void OnRangeClicked();
    void OnAddClicked();
    void OnDelClicked();
    PageCheck CheckRange();
    void WriteRange(const QString &from, const QString &to);
    void OnRangeWritten(const SnmpResult &result);
    // The hidden list's row `row` becomes the one the next write changes;
    // its addresses go into the two fields.
    void ChooseRangeRow(int row);

    AdminPageModel m_model;
    CPageBinder *m_users = nullptr;
    CPageBinder *m_console = nullptr;
    CPageBinder *m_limit = nullptr;
    CPageBinder *m_singles = nullptr;
    CPageBinder *m_ping = nullptr;
    CPageBinder *m_wlan = nullptr;
    CPageBinder *m_vlan = nullptr;
    CPageBinder *m_vlanStateBinder = nullptr;
    CPageBinder *m_rangeRows = nullptr;
    CListBinder *m_rangeList = nullptr;
    CPageBinder *m_rangeWrite = nullptr;
    CPageBinder *m_rangeDelete = nullptr;
    CPageBinder *m_systemName = nullptr;
    QGroupBox *m_limitGroup = nullptr;
    QGroupBox *m_pingGroup = nullptr;
    QCheckBox *m_limitBox = nullptr;
    QCheckBox *m_wlanBox = nullptr;
    QCheckBox *m_vidBox = nullptr;
    QCheckBox *m_pingBox = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_telnet = nullptr;
    QRadioButton *m_ssh = nullptr;
    // The page's own controls, held from their making.
    CNotifyIPAddressCtrl *m_ip[2] = {};
    CNotifyListCtrl *m_rangeListCtrl = nullptr;
    CNotifyListCtrl *m_rangeRowsCtrl = nullptr;
    QWidget *m_rangeButtons = nullptr;
    QPushButton *m_rangeAdd = nullptr;
    QPushButton *m_rangeDel = nullptr;
    QLineEdit *m_vid = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_oldPassword = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QLineEdit *m_confirmPassword = nullptr;
    QWidget *m_consoleTimeout = nullptr;
    QLineEdit *m_systemFields[2] = {};
    QString m_devicePassword;
    bool m_wlanFlag = false;
    bool m_vlanFlag = false;
    bool m_singlesFlag = false;
    bool m_pingFlag = false;
    bool m_rangeFull = true;
    // The ID of the range row the next write changes; 0: none.
    int m_rangeTarget = 0;
    // telnet, ssh and the time-out as the last refresh read them, and whether
    // the device's console is reset and not yet written again.
    QStringList m_consoleRead;
    bool m_consoleCleared = false;
    std::function<bool()> m_vlanState;
};
