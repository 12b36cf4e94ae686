#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/multi_ssid_list.h"

#include <array>

class CInfoPage;
class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
class CPerformancePage;
class CWirelessPage;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

// The Multi-SSID page: the Multi-SSID, VLAN and priority state of each
// radio, the networks of the chosen band and the switches over them.
//
// The Multi-SSID table (two radios by eight networks, network 1 a radio's
// primary SSID) is read into a hidden list, "mssidTable", one row per table
// row with one column per entry (column 0 the radio, 1 the network index,
// 2 its state, 3 the SSID ...). The visible list, "networks", shows the
// enabled networks of the chosen band.
//
// The list "ssids" (column 1 the radio and index, "a:1"; column 2 the state;
// column 3 the SSID) is the one the multi-device apply fills.
//
// A network's security is one of four classes (WEP keys, pass phrase,
// RADIUS, 802.1x) chosen in "security"; the group "securityGroup" shows the
// class's fields only. The pass phrase and the RADIUS secret are masked
// until their "Show" box is ticked. "Apply" writes the switches, then the
// chosen network in two steps (its SSID and VLAN tag mode first, then the
// rest), the group key interval and, through the Wireless page, the AP
// modes and the accounting status; "Del" switches a network off.
class CMultiSsidPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    // The neighbours whose values the page reads and writes.
    void SetWirelessPage(CWirelessPage *page) { m_wireless = page; }
    void SetInfoPage(CInfoPage *page) { m_info = page; }
    void SetPerformancePage(CPerformancePage *page) { m_performance = page; }

    // Reads the priority state of both radios (synchronous): the priority
    // flag; the Performance page's refresh asks for it.
    int LoadMssidState();
    // Reads the Multi-SSID state and table for the Wireless page: the
    // replies fill the values but leave this page's list and switches, and
    // the table's reply is announced by TableReadForWirelessPage. 1 when
    // both reads started, else 0 with the error in the status line.
    int LoadForWirelessPage();

    // Per radio (0 the first, 1 the second); entry 0: disabled.
    CNotifyComboBox *State(int radio) const;
    CNotifyListCtrl *SsidList() const;
    // The index ("1" to "7") of an enabled Multi-SSID of the radio that uses
    // `ssid`, while the radio's Multi-SSID is on; else empty.
    QString SsidInUse(int radio, const QString &ssid) const;
    QStringList ConfigKeys() const override;

    // The band the page shows: 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    CNotifyListCtrl *TableList() const;
    CNotifyListCtrl *NetworkList() const;
    QCheckBox *MultiSsidBox() const;
    QCheckBox *VlanBox() const;
    QCheckBox *PriorityBox() const;
    // Whether the device answered the last priority read.
    bool PriorityFlag() const { return m_priority; }

    // Rebuilds the network list and the switches from what was read.
    void UpdateFromState();
    void FillSsidList();
    // The chosen network (0 the primary, 1 to 7 the Multi-SSIDs) of the
    // chosen band, its values shown from the table.
    int CurrentNetwork() const;
    void ShowSelectedSsid();

    // The security part: the choices a network may take, the fields of its
    // class, the free WEP key slots and the key length.
    void FillSecurityChoices();
    void OnSelchangeSecurity();
    void SyncKeySize();
    void SetKeyLimit();
    void FillKeyIndexChoices();
    void OnSelchangeKeyType();
    void OnSelchangeCipher();
    void OnSelchangeKeyIndex();
    void UpdateEnabling();
    void UpdateSecurityEnabling();
    void EnableSecurityFields();

    // "Apply" and "Del". A check that refuses writes nothing of the table.
    void OnSave();
    void OnDelete();
    bool ValidateSsidUnique();
    bool ValidateKeyAndMark();
    // Whether the second step of a network's write is still to come.
    bool TwoPhasePending() const { return m_twoPhase; }

signals:
    // The table read LoadForWirelessPage started has ended.
    void TableReadForWirelessPage(const SnmpResult &result);

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    enum SecurityClass { WepKeys, PassPhraseClass, RadiusClass, Dot1xClass, NoClass };
    CNotifyComboBox *BandBox(const char *first, const char *second) const;
    int Band() const;
    QComboBox *Combo(const char *name) const;
    QLineEdit *Edit(const char *name) const;
    SecurityClass ClassOf(const QString &security, bool notFoundAsKeys) const;
    void ShowSecurityFields(SecurityClass kind);
    void SetShown(const char *name, bool shown);
    bool Shown(const char *name) const;
    bool Usable(const char *name) const;
    void Enable(std::initializer_list<const char *> names, bool enable);
    bool RadiusBased() const;
    int KeyWepType() const;
    void WarnMultiSsidEffects();
    void ShowVlanPriorityControls(bool shown);
    void UpdateAccountingMode();
    void CopyAccountingSettings();
    void LoadNeighbours();
    void MarkTable(int from, int access);
    void OnStateLoaded(const SnmpResult &result);
    void OnSsidTableLoaded(const SnmpResult &result);
    void OnSsidTableWritten(const SnmpResult &result);
    void WriteStates(QList<CPageBinder *> chain);
    void SaveNetwork();
    PageCheck CheckNetwork();
    bool WriteGroupKey();
    void WarnKeyInUse();
    void WarnGroupKeyInUse();
    void WarnWpaKeySlots();
    int HiddenRowOf(const QString &indexLabel) const;
    // The hidden table's rows, as the list's rules read them.
    MultiSsidList::Rows TableRows() const;
    // What a save sees of the priority controls, and the marks it makes.
    MultiSsidList::SlotSave PrioritySave() const;
    void ApplyMarks(const QMap<int, int> &marks);
    void OnClickSsidList();
    void OnEnableMultiSsid();
    void OnEnableVlan();
    void OnEnablePriority();

    // The model's Multi-SSID record: how its list reads the table and what
    // a save writes.
    MultiSsidModel m_mssid;
    CPageBinder *m_priorityBinder = nullptr;
    CPageBinder *m_stateBinder = nullptr;
    CPageBinder *m_vlanBinder = nullptr;
    CPageBinder *m_table = nullptr;
    CPageBinder *m_groupKey = nullptr;
    CPageBinder *m_radius = nullptr;
    CWirelessPage *m_wireless = nullptr;
    CInfoPage *m_info = nullptr;
    CPerformancePage *m_performance = nullptr;
    QGroupBox *m_securityGroup = nullptr;
    QFormLayout *m_securityForm = nullptr;
    bool m_ready = false;
    bool m_priority = false;
    // The priority flag as the last refresh found it; it survives editing.
    bool m_priorityCapability = false;
    std::array<QString, 2> m_savedGroupKey;
    bool m_warningPending = false;
    // Reads the Wireless page asked for: their replies leave the list.
    bool m_forWirelessState = false;
    bool m_forWirelessTable = false;
    bool m_twoPhase = false;
    // From the network's write to the last write an apply makes.
    bool m_saving = false;
    // The table read after a write, whose reply rebuilds the list.
    bool m_rereading = false;
    QList<int> m_savedAccess;
    int m_accountingStatus = 0;
    // The WMM choice of each band's primary network, as last listed.
    std::array<int, 2> m_primaryWmm{};
};
