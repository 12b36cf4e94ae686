#pragma once

#include "plugins/shell/radio/performance_page.h"

#include <array>
#include <functional>

class CMultiSsidPage;
class CNotifyComboBox;
class CPageBinder;
class CRogueApPage;
class CWirelessPage;
class QComboBox;

// The Performance page: the radio kit's page over the family's record,
// each radio on a sub-page of its own (object names "11a" and "11g") under
// the band selector, with its data-rate settings once the device answered
// for them. The Wireless page reads and corrects the RTS length, super mode
// and data-rate control through it; the Rogue AP page asks it for the
// radio state. What is the family's own: the RTS floor by AP mode, the
// super mode left to the Wireless page, WMM left to the Multi-SSID page
// while it gives priorities.
//
// Field names carry the radio: "beacon1" is the first radio's beacon
// interval, "beacon2" the second's; a rate selector is "rate<radio>_<Mb>"
// ("rate2_5.5").
class CPerformancePage : public CRadioPerformancePage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);
    ~CPerformancePage() override;

    void SetWirelessPage(CWirelessPage *page) { m_wireless = page; }
    void SetRogueApPage(CRogueApPage *page) { m_rogueAp = page; }
    // Its priority state decides whether the radios' WMM may be changed here.
    void SetMultiSsidPage(CMultiSsidPage *page) { m_multiSsid = page; }

    QStringList ConfigKeys() const override;

    // True while a read or write of the page, or one another page asked
    // for, is under way.
    bool Busy() const { return IsBusy(); }
    // While the device answered the last data-rate-control read.
    bool DataRateControl() const { return m_rateGroupRead; }
    // Never set on these devices; the rules that depend on it run as if clear.
    bool SuperModeFlag(int radio) const { return m_superModeFlags[radio]; }

    // The operations other pages call. A CNVException they do not catch
    // goes to the caller.
    void LoadRtsLength();
    void LoadSuperMode();
    // The writes the Wireless page's apply ends with, as steps of its run
    // (a refusal is the write step's failure): the RTS length raised to the
    // floor of the radios in Access Point mode that are below it; super mode
    // off outside the WDS modes (written only where the flag is set); data
    // rate control off for the radios `wdsModes` names (first, second),
    // written only while the device answered its last read.
    QList<PageStep> RtsMinimumWrites();
    QList<PageStep> SuperModeWrites();
    QList<PageStep> DataRateControlWrites(std::function<std::array<bool, 2>()> wdsModes);
    // Reads the radio state for the Rogue AP page, which hears of a radio
    // that is off once the read is complete.
    void LoadRadioWave();
    bool LoadDataRateControl();

    // The data-rate rules (the check box and Reset of each sub-page).
    void UpdateDataRateControls() { UpdateRateRules(); }
    static void SetBasicChoice(QComboBox *combo, bool basic, bool keep);
    void ResetDataRates(int radio) { ResetRates(radio); }

protected:
    int ApModeIndex(int radio) const override;
    bool AutoChannelScan(int radio) const override;
    QList<PageStep> FollowingReads() override;
    PageCheck Refusal(int radio, const RadioVerdict &verdict, QLineEdit *field) override;
    bool OwnRequestsBusy() const override;

private:
    void OnMainRead(const SnmpResult &result);
    void OnDataRateControlLoaded(const SnmpResult &result);
    void FollowPriorities();
    void PrepareOwn(CPageBinder *binder);

    CWirelessPage *m_wireless = nullptr;
    CRogueApPage *m_rogueAp = nullptr;
    CMultiSsidPage *m_multiSsid = nullptr;
    std::array<bool, 2> m_superModeFlags{};
    bool m_radioCheck = false;
    // The RTS lengths alone, read and raised for the Wireless page.
    CPageBinder *m_rts = nullptr;
};
