#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CMultiSsidPage;
class CNotifyComboBox;
class CPageBinder;
class CRogueApPage;
class CWirelessPage;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QStackedWidget;

// The Performance page: each radio's performance settings on a sub-page of
// its own (object names "11a" and "11g"), the band selector choosing which
// one shows, and each radio's data-rate settings. The Wireless page reads
// and corrects the RTS length, super mode and data-rate control through it;
// the Rogue AP page asks it for the radio state.
//
// Field names carry the radio: "beacon1" is the first radio's beacon
// interval, "beacon2" the second's; a rate selector is "rate<radio>_<Mb>"
// ("rate2_5.5").
class CPerformancePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);
    ~CPerformancePage() override;

    void SetWirelessPage(CWirelessPage *page) { m_wireless = page; }
    void SetRogueApPage(CRogueApPage *page) { m_rogueAp = page; }
    // Its priority state decides whether the radios' WMM may be changed here.
    void SetMultiSsidPage(CMultiSsidPage *page) { m_multiSsid = page; }

    // Entry 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    QStringList ConfigKeys() const override;

    // True while a read or write of the page, or one another page asked
    // for, is under way.
    bool Busy() const;
    // While the device answered the last data-rate-control read.
    bool DataRateControl() const { return m_dataRateControl; }
    // Never set on these devices; the rules that depend on it run as if clear.
    bool SuperModeFlag(int radio) const { return m_superMode[radio]; }

    // The operations other pages call. A CNVException they do not catch
    // goes to the caller.
    void LoadRtsLength();
    void ApplyRtsMinimum();
    void ApplySuperMode();
    void LoadSuperMode();
    // Reads the radio state for the Rogue AP page, which hears of a radio
    // that is off once the read is complete.
    void LoadRadioWave();
    bool LoadDataRateControl();
    void ApplyDataRateControl(bool first, bool second);

    // The data-rate rules (the check box and Reset of each sub-page).
    void UpdateDataRateControls();
    void UpdateBasicRates(bool refreshing);
    static void SetBasicChoice(QComboBox *combo, bool basic, bool keep);
    void ResetDataRates(int radio);

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;

private:
    struct Radio;
    void BuildRadio(int radio, QStackedWidget *host);
    void BuildRates(int radio, QFormLayout *form, QWidget *owner);
    void CreateBinders();
    CPageBinder *OwnBinder(const SnmpVarEntry *table, const QString &name);
    // Aims every binder at the module's agent.
    void AimAll();
    void MarkEntries();
    static CSnmpVarList &ClearMarks(CPageBinder *binder);
    void ShowBand(int band);
    void OnRunComplete(const SnmpResult &result);
    void OnDataRateControlLoaded(const SnmpResult &result);
    void OnIgmpLoaded(const SnmpResult &result);
    void OnRateDefaultsSet(const SnmpResult &result);
    void UpdateRadioControls();
    void UpdateRadioRates(int radio, bool checked);
    void OnApplyClicked();
    PageCheck CheckRadio(int radio);
    void RunWrites(QList<CPageBinder *> chain);
    void IgmpMirror(int from);
    int ApModeIndex(int radio) const;
    bool AutoChannelScan(int radio) const;
    void SetGroupShown(int radio, bool shown);
    void SetRateRowShown(int radio, const QString &mb, bool shown);
    QComboBox *Rate(int radio, const QString &mb) const;
    int Radios() const;

    CWirelessPage *m_wireless = nullptr;
    CRogueApPage *m_rogueAp = nullptr;
    CMultiSsidPage *m_multiSsid = nullptr;
    std::array<QWidget *, 2> m_subPages{};
    std::array<QFormLayout *, 2> m_forms{};
    std::array<QFormLayout *, 2> m_rateForms{};
    std::array<QGroupBox *, 2> m_rateGroups{};
    std::array<bool, 2> m_igmp{};
    std::array<bool, 2> m_superMode{};
    bool m_dataRateControl = false;
    bool m_radioCheck = false;
    bool m_ready = false;
    // Main, super-mode, RTS, rate, data-rate-control, set-default, IGMP.
    CPageBinder *m_main = nullptr;
    CPageBinder *m_superModeBinder = nullptr;
    CPageBinder *m_rts = nullptr;
    CPageBinder *m_rates = nullptr;
    CPageBinder *m_rateControl = nullptr;
    CPageBinder *m_setDefault = nullptr;
    CPageBinder *m_igmpBinder = nullptr;
};
