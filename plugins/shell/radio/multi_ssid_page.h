#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/multi_ssid_list.h"
#include "plugins/shell/radio/radio_model.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Multi-SSID list of a model's radios, made from its record (RadioModel
// with its `multiSsid` part): each radio's Multi-SSID state, the device's
// VLAN state, each radio's priority by SSID, and the SSID slots of each
// radio (the primary SSID and the Multi-SSIDs).
//
// The Multi-SSID table is read into the hidden list "mssidTable", one row
// per table row in walk order and one column per entry (Column). The
// visible list "ssids" shows the enabled SSIDs of the radios whose
// Multi-SSID is on.
//
// "Apply" writes, one after another as the device takes each, the states,
// the VLAN state, the priority states, then (after the checks, which come
// first: a refused save writes nothing; a record may have the states
// written before the checks) the selected slot's group key interval and the
// slot in two writes: its SSID alone, then the rest. "Del"
// switches a slot off. Success is shown once the device took the last
// write. The page is busy from the first write of a save to the end of its
// last one, and refuses a new save or delete meanwhile.
//
// The record's `multiSsid` part names what differs between models: how the
// list reads the table and what a save writes (MultiSsidList), the AP
// modes' place in a save, the secrets' "Show" boxes, state selectors of
// each radio shown at the top, when the slot is checked, the list's object
// name, and which server rows the enterprise kinds and 802.1x show.
//
// What the page needs of the model's other radio pages (AP modes, super
// modes, WEP key type, the accounting server) it asks through the virtual
// "neighbour" functions; a model whose pages share them overrides those in
// its own small subclass, and the defaults serve a model without them.
class CRadioMultiSsidPage : public CPluginPage
{
    Q_OBJECT
public:
    using Column = MultiSsidList::Column;
    using enum MultiSsidList::Column;

    explicit CRadioMultiSsidPage(const RadioModel &model, QWidget *parent = nullptr);
    ~CRadioMultiSsidPage() override;

    const RadioModel &Model() const { return m_model; }

    // Services of the other pages.
    // Reads the state and the table for another page: the state's reply
    // leaves this page's controls, the table's goes to TableReadForNeighbour.
    // 1 when both reads run, else 0 (the reason in the status line).
    int LoadForNeighbour();
    // Whether the device answered the last read of priority by SSID.
    bool PrioritySupported() const { return m_prioritySupported; }
    // Reads each radio's priority by SSID at once (synchronously: for a
    // page whose own read needs it before it goes on); the priority boxes
    // show it. 1 when the device answered, else 0 (firmware without
    // priority by SSID; nothing is told).
    int LoadPriorityNow();
    // Radio 0 (the first) or 1: index 0 "Disable", 1 "Enable", -1 unread.
    CNotifyComboBox *StateSelector(int radio) const;
    CNotifyListCtrl *TableList() const { return m_table; }
    QList<QStringList> Rows() const;
    QCheckBox *PriorityBox(int radio) const;
    CPageBinder *StateBinder() const { return m_stateBinder; }
    CPageBinder *TableBinder() const { return m_tableBinder; }

    // The controls a model's page reads besides: the band selector, the
    // visible list, the Multi-SSID and VLAN switches, the accounting mode.
    CNotifyComboBox *BandChoice() const;
    CNotifyListCtrl *VisibleList() const { return m_list; }
    QCheckBox *MultiSsidSwitch() const;
    QCheckBox *VlanSwitch() const;
    CNotifyComboBox *AccountingModeChoice() const;

    // Security kind of the security selector: 0-2 WEP, 3/5/7 pass phrase,
    // 4/6/8 enterprise, 9 802.1x, -1 none.
    int SecurityKind() const;

    // Save and delete.
    void OnSave();
    // The band's name where the record shows the one radio's band.
    void ShowBandName(const QString &name);
    void OnDelete();

protected:
    // The neighbours. Radios asked for at each read (a model whose second
    // radio is not fitted asks for the first only).
    virtual int RadiosAnswering() const;
    // The AP mode selector's index of a radio (0 "Access Point"), and the
    // device's Multi-SSID-with-WDS support (1: together).
    virtual int ApModeIndex(int radio) const;
    virtual int MssidWdsSupport() const;
    // Whether a radio's super mode is on.
    virtual bool SuperModeOn(int radio) const;
    // A radio covered by a save: its AP mode to "Access Point" (a radio in
    // "WDS with AP" stays so where `keepWdsWithAp`), its super mode off.
    virtual void BringRadioInLine(int radio, bool keepWdsWithAp);
    // The save's last steps but one: the writes of the AP modes brought in
    // line (PageStep::AfterRequestsOf the page that holds them).
    virtual QList<PageStep> ApModeWrites();
    // The save's last steps: what the model writes once the slot (and its
    // AP modes) are written; none by default.
    virtual QList<PageStep> AfterSlotWrites();
    // A radio's WEP key type (0 static, 1 dynamic, -1 unknown).
    virtual int WepKeyType(int radio) const;
    // The reads of the other pages a refresh needs before the list's own
    // (AP modes, super modes, the accounting server).
    virtual QList<PageStep> NeighbourReads();
    // The accounting server and port the enterprise kinds show.
    virtual QStringList AccountingServer() const;
    // The first radio's accounting status on the page that writes it (0
    // off, 1 on), where the record's save leaves it to that page; -1 none.
    // The accounting mode shows it after each read, and may change while
    // it is on or the accounting server is set.
    virtual int AccountingStatus() const;
    // The states were read (each radio's state in StateSelector).
    virtual void StatesRead();
    // A table read that LoadForNeighbour started has ended (`result` its
    // outcome; the rows in Rows() when it succeeded).
    virtual void TableReadForNeighbour(const SnmpResult &result);
    // "Apply" has run the save (whether it went out, a message stopped it
    // or it still runs): what the model does besides; nothing by default.
    virtual void AfterApply();

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool ReadsInTurn() const override { return true; }
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    // The controls, reached through the field tables' handles once.
    struct Controls;

    // The editing rules.
    void OnEnableMultiSsid();
    void OnBandRadio();
    void OnSelchangeBand();
    void FollowMultiSsidSwitch(bool setStates);
    void OnVlanClicked();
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
    void OnApply();
    void OnSelchangeKeySize();
    void OnSelchangeKeyType();
    void OnSelchangeKeyIndex();
    void OnSelchangeCipher();
    void OnEthernetPort();
    void WarnModeChanges();

    void BuildTables();
    void MakeFields();
    PageFieldSet AddCaptioned(const PageField *fields, int count, QFormLayout *form, QWidget *owner);
    template <int N> PageFieldSet AddCaptioned(const PageField (&fields)[N], QFormLayout *form, QWidget *owner)
    {
        return AddCaptioned(fields, N, form, owner);
    }
    PageFieldSet AddServers(QFormLayout *form);
    QFormLayout *FramedForm(const char *title, const char *name, QWidget **owner);
    void MakeBinders();
    void Connect();
    void LeaveOutLaterColumns();
    void UseRecordTimeouts();
    int Radios() const;
    int Slots() const;
    int Band() const;
    int Slot() const;
    QString BandTag(int band) const;
    QLineEdit *BandInterval() const;
    static void Enable(std::initializer_list<QWidget *> fields, bool enable);
    bool Shown(const QWidget *field) const;
    bool Usable(const QWidget *field) const;
    void OnStateRead(const SnmpResult &result);
    void OnTableRead(const SnmpResult &result);
    void SyncFromState();
    void ShowBandSwitches();
    bool AccountingModeOpen() const;
    void ShowStateOnRadios(int a, int g);
    void ShowPriorityControls(bool shown);
    void UpdateSsidEnables();
    void UpdateSecurityEnables();
    void ShowKeySize();
    void ShowEthernetPort();
    void MarkTable(int from, int to, int access);
    void Mark(int entry, int access);
    void MarkBand(CPageBinder *binder, int otherAccess);
    bool Refuse(const QString &message, QWidget *field, bool selectAll = true);
    bool CheckSlot();
    void MarkPriorityEntries();
    void FillPrioritySave(MultiSsidList::SlotSave &save) const;
    void ApplyMarks(const QMap<int, int> &marks);
    bool CheckVlanTagPorts();
    bool CheckDuplicateSsid();
    bool CheckKeyAndMarkEntries();
    void WarnKeyInUse();
    void WarnIntervalAndKeySlots();
    void BringModesInLine();
    bool CoversRadio(int radio) const;
    void SaveMarks();
    void RestoreMarks();
    QList<PageStep> SlotWrites();
    void OnSaved(const SnmpResult &result, bool slotWritten);
    void ReadTableAfterWrite();
    // The table list's row of a band's slot (-1: none), as the model finds it.
    int TableRow(int band, int slot) const;
    int TableRowOfListRow(int listRow) const;
    void EndSave(const QString &status);

    RadioModel m_model;
    std::unique_ptr<Controls> m_c;

    // The tables of the page's binders and the OID texts they point to.
    std::deque<std::string> m_oids;
    std::deque<std::vector<SnmpVarEntry>> m_tables;
    const SnmpVarEntry *m_priorityTable = nullptr;
    const SnmpVarEntry *m_stateTable = nullptr;
    const SnmpVarEntry *m_vlanTable = nullptr;
    const SnmpVarEntry *m_ssidTable = nullptr;
    const SnmpVarEntry *m_intervalTable = nullptr;
    const SnmpVarEntry *m_radiusTable = nullptr;

    // The field tables in the model's words, as the page's rows use them.
    std::deque<std::vector<PageField>> m_fieldTables;
    // The form of the settings below the switches (the page's own, or the
    // model's group around them).
    QFormLayout *m_settingsForm = nullptr;
    CNotifyListCtrl *m_table = nullptr;
    CNotifyListCtrl *m_list = nullptr;
    QGroupBox *m_security = nullptr;
    QWidget *m_bands = nullptr;
    QRadioButton *m_both = nullptr;
    QRadioButton *m_11a = nullptr;
    QRadioButton *m_11g = nullptr;
    QWidget *m_ports = nullptr;
    QRadioButton *m_lan1 = nullptr;
    QRadioButton *m_lan2 = nullptr;

    CPageBinder *m_priorityBinder = nullptr;
    CPageBinder *m_intervalBinder = nullptr;
    CPageBinder *m_radiusBinder = nullptr;
    CPageBinder *m_stateBinder = nullptr;
    CPageBinder *m_vlanBinder = nullptr;
    CPageBinder *m_tableBinder = nullptr;

    bool m_prioritySupported = false;
    // The priority by SSID as the last refresh found it (a record may drop
    // m_prioritySupported while editing).
    bool m_priorityCapability = false;
    bool m_tableRedirect = false;
    bool m_stateRedirect = false;
    QString m_loadedInterval[2];
    bool m_warningPending[2] = {false, false};
    QList<int> m_savedMarks;
    // From a save's first write (or a delete's) to its last completion.
    bool m_saving = false;
    // What a failed write of the table reports.
    QString m_failure;
    int m_primaryWmm[2] = {0, 0};
    int m_selectedRow = 0;
    // The table binder's entry of each Column (-1: the table lacks it), and
    // its index columns.
    int m_entryOf[MultiSsidList::kColumns] = {};
    int m_tableKeys = 0;
    // A save writes a WEP key (the record's keyPartsFirst).
    bool m_keyWrite = false;
    // A save's writes opened the window's wait (BeginSettingsWrite).
    bool m_writeOpen = false;
    // The hidden list's cell of a column.
    QString Cell(int row, int column) const;
    bool HasColumn(int column) const { return m_entryOf[column] >= 0; }
    bool CheckOwnServersAndMark();
    void ShowKeySizeAsTyped();
    void ShowOwnServers();
    void EnableOwnServers(bool wep, bool passPhrase, bool enterprise, bool accounting);
    void OnAdd();
};
