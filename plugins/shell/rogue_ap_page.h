#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CNotifyListCtrl;
class CPageBinder;
class CPerformancePage;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The Rogue AP page: the filters of the device's rogue access point survey
// (BSS type, bands, security kinds), the survey itself ("Detect"), the list
// of detected access points, and the device's AP list, into which a
// detected one is moved ("Add"); "Del" removes an entry from either list.
// Whether detection is possible follows the radio state the Performance
// page reads (ApplyRadioState).
class CRogueApPage : public CPluginPage
{
    Q_OBJECT
public:
    // The AP list holds at most this many access points.
    static constexpr int kMaxApList = 30;

    explicit CRogueApPage(QWidget *parent = nullptr);
    ~CRogueApPage() override;

    void SetPerformancePage(CPerformancePage *page) { m_performance = page; }

    // `firstRadio` and `secondRadio`: 0 off, 1 on. Unless `skip`, a radio
    // that is off takes its bands out of the filters, and both off stop
    // detection until a later radio read finds one on again.
    void ApplyRadioState(int firstRadio, int secondRadio, bool skip);
    // Whether "Detect" may be used: a radio was on at the last radio read.
    bool CanDetect() const { return m_detect; }
    // True while a read or write of the page is under way.
    bool Busy() const;

    CNotifyListCtrl *DetectedList() const;
    CNotifyListCtrl *ApList() const;

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;

private:
    CPageBinder *OwnBinder(const SnmpVarEntry *table, int listType, int keyCount, const QString &name);
    void FiltersToControls();
    void ApplyBssRule();
    void OnApplyClicked();
    void OnDetect();
    void OnAdd();
    void OnDeleteDetected();
    void OnDeleteRecord();
    void EnableButtons(bool enable);
    void ButtonsBack();
    // Writes `index` through `binder`; `text` goes to the status line.
    void WriteIndex(CPageBinder *binder, const char *holder, const QString &index, const QString &text);
    static QString RowIndex(const CNotifyListCtrl *list, int row);
    void AfterWrite(const SnmpResult &result, bool detected, bool apList);
    void ReloadDetected();

    CPerformancePage *m_performance = nullptr;
    // Filter, detect, add, delete-detected, detected-list, delete-record, AP-list.
    CPageBinder *m_filter = nullptr;
    CPageBinder *m_detectBinder = nullptr;
    CPageBinder *m_add = nullptr;
    CPageBinder *m_deleteDetected = nullptr;
    CPageBinder *m_detected = nullptr;
    CPageBinder *m_deleteRecord = nullptr;
    CPageBinder *m_apList = nullptr;
    bool m_detect = true;
    bool m_ready = false;
};
