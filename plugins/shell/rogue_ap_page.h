#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// What one model's Rogue AP page reads and writes, and where the models
// differ. Every table is the model's own (its MIB root and option lists).
struct RogueApModel
{
    const SnmpVarEntry *filters = nullptr;         // BSS type, band type, security type
    const SnmpVarEntry *surveyRefresh = nullptr;   // with its labels: 0 nothing, 1 refresh
    const SnmpVarEntry *add = nullptr;             // the detected row to copy into the AP list
    const SnmpVarEntry *deleteDetected = nullptr;  // the detected row to delete
    const SnmpVarEntry *deleteListed = nullptr;    // the AP list entry to delete
    // The two lists, keyed by their index: Index, Type, CH, BSSID,
    // Security, Mode, SSID.
    const SnmpVarEntry *detectedList = nullptr;
    const SnmpVarEntry *apList = nullptr;

    // Under "Ad Hoc": the WPA boxes are cleared and only OFF and WEP are
    // written; otherwise they are only disabled, keep their state and are
    // written as they stand.
    bool adHocClearsWpa = true;
    // "Detect" writes the filters before it starts the survey.
    bool detectWritesFilters = false;

    // A single-band model's page ----
    // The device's rogue AP protection (one object, with its labels): read
    // after the filters at every refresh, written after them by "Apply" and
    // "Detect". Null: the model has none, and the page no row for it.
    const SnmpVarEntry *protection = nullptr;
    // The 802.11a box is not shown; it is still enabled, read and counted
    // in the band filter as the device holds it.
    bool hide11aBand = false;
};

// The Rogue AP page of the family's models: the filters of the device's
// rogue access point survey (BSS type, bands, security kinds), the survey
// itself ("Detect"), the list of detected access points, and the device's
// AP list, into which a detected one is moved ("Add"); "Del" removes an
// entry from either list. Every command is one set followed by a read of
// the list it changed; the buttons stay disabled meanwhile, and come back
// when a command cannot be started or fails. Whether detection is possible
// follows the radio state (ApplyRadioState), which the model reads at every
// refresh (LoadRadioState).
class CRogueApSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    // The AP list holds at most this many access points.
    static constexpr int kMaxApList = 30;
    // The device's survey needs this long before its list is read.
    static constexpr int kSurveyPauseMs = 500;

    explicit CRogueApSettingsPage(const RogueApModel &model, QWidget *parent = nullptr);
    ~CRogueApSettingsPage() override;

    // `firstRadio` and `secondRadio`: 0 off, otherwise on. A radio that is
    // off takes its bands out of the filters (11a the first, 11b and 11g
    // the second); both off stop detection, with a message, until a later
    // radio state has one on again.
    void ApplyRadioState(int firstRadio, int secondRadio);
    // Whether "Detect" may be used: a radio was on at the last radio state.
    bool CanDetect() const { return m_detect; }
    // True while a read or write of the page is under way.
    bool Busy() const { return IsBusy(); }

    CNotifyListCtrl *DetectedList() const;
    CNotifyListCtrl *ApList() const;

protected:
    // Asks for the radio state at each refresh, after the lists; the answer
    // comes back through ApplyRadioState.
    virtual void LoadRadioState() {}
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    CPageBinder *OwnBinder(const SnmpVarEntry *table, int listType, int keyCount, const QString &name);
    QList<CPageBinder *> OwnBinders() const;
    void FiltersToControls();
    void ApplyBssRule();
    bool WriteFilters();
    void OnDetect();
    void OnAdd();
    void OnDeleteDetected();
    void OnDeleteRecord();
    void EnableButtons(bool enable);
    void ButtonsBack();
    // Writes `index` through `binder`; `text` goes to the status line. A
    // write that cannot start gives the buttons back.
    void WriteIndex(CPageBinder *binder, QLineEdit *holder, const QString &index, const QString &text);
    static QString RowIndex(const CNotifyListCtrl *list, int row);
    void AfterWrite(const SnmpResult &result, bool detected, bool apList);
    // Starts a read of an own binder; false (the buttons back) when it could not.
    bool LoadList(CPageBinder *binder);
    void AddProtectionRow();

    RogueApModel m_model;
    // Filter, detect, add, delete-detected, detected-list, delete-record, AP-list.
    CPageBinder *m_filter = nullptr;
    CPageBinder *m_detectBinder = nullptr;
    CPageBinder *m_add = nullptr;
    CPageBinder *m_deleteDetected = nullptr;
    CPageBinder *m_detected = nullptr;
    CPageBinder *m_deleteRecord = nullptr;
    CPageBinder *m_apList = nullptr;
    // The protection setting (with RogueApModel::protection).
    CPageBinder *m_protection = nullptr;
    // The wait between the survey's start and the read of its list.
    QTimer *m_surveyPause = nullptr;
    // The page's controls, held from when they are made: the BSS types (AP
    // BSS, Ad Hoc, Both), the band and security boxes in the order of their
    // filter bits, the lists and their buttons.
    QList<QRadioButton *> m_bssButtons;
    QList<QCheckBox *> m_bandBoxes;
    QList<QCheckBox *> m_securityBoxes;
    CNotifyListCtrl *m_detectedListCtrl = nullptr;
    CNotifyListCtrl *m_apListCtrl = nullptr;
    QPushButton *m_detectButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteDetectedButton = nullptr;
    QPushButton *m_deleteRecordButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    // Value holders between the binders and the controls (never shown).
    QLineEdit *m_bssHolder = nullptr;
    QLineEdit *m_bandHolder = nullptr;
    QLineEdit *m_securityHolder = nullptr;
    QLineEdit *m_addHolder = nullptr;
    QLineEdit *m_deleteHolder = nullptr;
    QLineEdit *m_recordHolder = nullptr;
    CNotifyComboBox *m_refreshHolder = nullptr;
    bool m_detect = true;
    bool m_ready = false;
};
