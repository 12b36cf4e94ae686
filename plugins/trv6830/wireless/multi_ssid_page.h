#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>
#include <QStringList>

class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace Trv6830 {

class CInfoPage;
class CPerformancePage;
class CWirelessPage;

// The Multi-SSID page: each radio's Multi-SSID state, the device's VLAN
// state, each radio's priority by SSID, and the eight SSID slots of each
// radio (the primary SSID and Multi-SSID 1 to 7).
//
// The Multi-SSID table is read into the hidden list "mssidTable", one row
// per table row in walk order and one column per entry (Column); rows 0-7
// are the 802.11a radio's slots, 8-15 the 802.11g radio's. The Wireless
// page reads it, and the state selectors, as the page's services. The
// visible list "ssids" shows the enabled SSIDs of the radios whose
// Multi-SSID is on.
//
// "Apply" writes the states, then (after the checks) the selected slot in
// two writes: its SSID alone, then the rest; "Del" switches a slot off. The
// page is busy from the first write of a save to the end of its last one,
// and refuses a new save or delete meanwhile.
class CMultiSsidPage : public CPluginPage
{
    Q_OBJECT
public:
    enum Column {
        ColInterface, ColIndex, ColState, ColSsid, ColAuthentication, ColEncryption, ColKeyIndex, ColKey, ColVlanId,
        ColCipher, ColPassPhrase, ColKeyType, ColSuppress, ColEthernet, ColWmm, ColAccounting, ColDynamicVlan,
        ColEthNoTag, ColPriority, kColumns
    };
    static constexpr int kSlots = 8;

    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    void SetPages(CWirelessPage *wireless, CInfoPage *info, CPerformancePage *performance);

    // Services of the other pages.
    // Reads the state and the table for the Wireless page: the state's reply
    // leaves this page's controls, the table's goes to the Wireless page.
    // 1 when both reads run, else 0 (the reason in the status line).
    int LoadMssidState();
    // Reads the priority by SSID of both radios (synchronous): whether the
    // device has it.
    bool LoadPrioritySupport();
    bool PrioritySupported() const { return m_prioritySupported; }
    // Radio 0 (802.11a) or 1: index 0 "Disable", 1 "Enable", -1 unread.
    CNotifyComboBox *StateSelector(int radio) const;
    CNotifyListCtrl *TableList() const { return m_table; }
    QList<QStringList> Rows() const;
    QCheckBox *PriorityBox(int radio) const;
    CPageBinder *StateBinder() const { return m_stateBinder; }
    CPageBinder *TableBinder() const { return m_tableBinder; }

    // The editing rules.
    void OnEnableMultiSsid();
    void OnBandRadio();
    void OnSelchangeBand();
    void OnVlanState();
    void EnableVlanTagFields();
    void UpdateEnables();
    void OnSelchangeSsidIndex();
    void OnSelchangeSecurity();
    void FillSecurityCombo();
    void FillKeyIndexCombo();
    void FillSsidList();
    void OnClickSsidList(int row);
    void OnEnablePriority();
    void OnSelchangeKeySize();
    void OnSelchangeKeyType();
    void OnSelchangeKeyIndex();
    void OnSelchangeCipher();
    void OnEthernetPort();
    void WarnModeChanges();
    // Security kind of the security selector: 0-2 WEP, 3/5/7 pass phrase,
    // 4/6/8 enterprise, 9 802.1x, -1 none.
    int SecurityKind() const;

    // Save and delete.
    void OnSave();
    void OnDelete();
    bool SecondPhasePending() const { return m_secondPhase; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    QComboBox *Combo(const char *name) const;
    QLineEdit *Edit(const char *name) const;
    int Band() const;
    int Slot() const;
    QString BandText() const;
    QLineEdit *BandInterval() const;
    void Enable(std::initializer_list<const char *> names, bool enable);
    void SetShown(std::initializer_list<const char *> names, bool shown);
    bool Usable(const char *name) const;
    bool Visible(const char *name) const;
    void CreateBinders();
    void OnStateRead(const SnmpResult &result);
    void OnTableRead(const SnmpResult &result);
    void OnTableWritten(const SnmpResult &result);
    void SyncFromState();
    void ShowStateOnRadios(int a, int g);
    void ShowPriorityControls(bool shown);
    void UpdateSsidEnables();
    void UpdateSecurityEnables();
    void ShowKeySize();
    void ShowEthernetPort();
    void CopyAccountingServer();
    void MarkTable(int from, int to, int access);
    void Mark(int entry, int access);
    bool Refuse(const QString &message, QWidget *field, bool selectAll = true);
    void WriteStates();
    bool WriteBandEntry(CPageBinder *binder, int otherAccess, const QString &name);
    void SaveSlot();
    bool CheckSlot();
    void MarkPriorityEntries();
    bool CheckVlanTagPorts();
    bool CheckDuplicateSsid();
    bool CheckKeyAndMarkEntries();
    void WarnKeyInUse();
    void WarnIntervalAndKeySlots();
    // The table list's row of a band's slot: the band's rows in walk order
    // (-1: none).
    int TableRow(int band, int slot) const;
    int TableRowOfListRow(int listRow) const;
    void BringModesInLine();
    void EndSave(const QString &status);
    CNotifyComboBox *WepKeyType() const;

    CWirelessPage *m_wireless = nullptr;
    CInfoPage *m_info = nullptr;
    CPerformancePage *m_performance = nullptr;

    CNotifyListCtrl *m_table = nullptr;
    CNotifyListCtrl *m_list = nullptr;
    QGroupBox *m_security = nullptr;
    QFormLayout *m_securityForm = nullptr;
    QRadioButton *m_both = nullptr;
    QRadioButton *m_11a = nullptr;
    QRadioButton *m_11g = nullptr;
    QRadioButton *m_lan1 = nullptr;
    QRadioButton *m_lan2 = nullptr;

    CPageBinder *m_priorityBinder = nullptr;
    CPageBinder *m_securityBinder = nullptr;
    CPageBinder *m_radiusBinder = nullptr;
    CPageBinder *m_stateBinder = nullptr;
    CPageBinder *m_vlanBinder = nullptr;
    CPageBinder *m_tableBinder = nullptr;

    bool m_prioritySupported = false;
    bool m_tableRedirect = false;
    bool m_stateRedirect = false;
    QString m_loadedInterval[2];
    bool m_warningPending[2] = {false, false};
    QList<int> m_savedMarks;
    bool m_secondPhase = false;
    // From a save's first write (or a delete's) to its last completion.
    bool m_saving = false;
    bool m_deleting = false;
    int m_primaryWmm[2] = {0, 0};
    int m_selectedRow = 0;
};

} // namespace Trv6830
