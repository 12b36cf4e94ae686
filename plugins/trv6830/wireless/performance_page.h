#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CNotifyComboBox;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace Trv6830 {

class CInfoPage;
class CWirelessPage;

// The Performance page: the radio settings of both radios (data rate,
// beacon, DTIM, fragmentation and RTS thresholds, power, channel, radio,
// WMM, super mode, antenna, 802.11b/g mode, preamble, IGMP snooping and the
// per-rate settings), one sub-page per radio (object names "perf11a" for the
// 802.11a radio, instance .1, and "perf11g" for the 802.11g radio, instance
// .2) under a band selector, and one Apply for both. Its six binders read
// asynchronously; the rules between its controls and the Wireless page's AP
// mode and automatic channel scan run on the controls' current values.
//
// Other pages call its services: the super mode and its choices (the
// Information, Device Information and Wireless pages), the channel lists
// (the Wireless page) and the radio states (the Rogue AP page).
class CPerformancePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);
    ~CPerformancePage() override;

    // The pages whose values the rules read: the turbo kinds come from the
    // Information page, the AP modes, automatic scan and Multi-SSID states
    // from the Wireless page.
    void SetPages(CInfoPage *info, CWirelessPage *wireless);

    // Refills each radio's super-mode choices from its turbo kind: 0
    // "Disable", "Enable"; 1 "Disable" and the three enables; 2 "Disable",
    // "Enable without Turbo", "Enable with Dynamic Turbo"; any other kind
    // leaves the choices empty. The second radio's only on a dual-band model.
    void FillSuperModeChoices(int firstKind, int secondKind);
    // Reads both radios' super mode at once (its callers use it when this
    // returns); false when the read failed (its text is in the status pane).
    bool LoadSuperMode();
    // An apply after which no super mode is written: both super-mode
    // entries stay out of every write until the next refresh or
    // LoadSuperMode.
    void ApplySuperMode();
    // Whether the page has read the radio's super mode, and whether it is on.
    bool HasSuperMode(int radio) const { return m_read[radio]; }
    bool SuperModeEnabled(int radio) const;
    QComboBox *SuperModeChoices(int radio) const;
    // The device's super mode of a radio as an index (0 without turbo, 1
    // static turbo, 2 dynamic turbo, 3 off); -1 before it was read.
    int SuperModeIndex(int radio) const;

    // Each radio's current channel and the channel lists it offers.
    enum ChannelField { Channel, ChannelList, WdsChannelList, DynamicChannelList, StaticChannelList,
                        WdsDynamicChannelList, WdsStaticChannelList, kChannelFields };
    // Reads both radios' channels and channel lists at once and rebuilds
    // the channel and rate choices; false when the read failed (its text is
    // in the status pane).
    bool LoadChannelLists();
    QString ChannelText(int radio, ChannelField field) const;

    // Reads the radios' on/off state; RadioStatesRead follows with both.
    Q_INVOKABLE bool LoadRadioWave();
    // A radio's "Radio" selection: 0 off, 1 on, -1 unknown.
    int RadioState(int radio) const;

    // The sub-page of a radio (0 the 802.11a radio, 1 the 802.11g radio).
    QWidget *SubPage(int radio) const { return m_sub[radio]; }
    CNotifyComboBox *BandSelector() const { return m_band; }
    bool SecondRadio() const;

    // The rules of the sub-pages' controls.
    void UpdateRadioControls();
    void UpdateRateControl();
    void UpdateRateControlAvailability();
    void UpdateBasicRates(bool keepSelection);
    // Has the device restore a radio's default rates, then reads them back.
    void ResetRates(int radio);

    PageCheck Check() override;

signals:
    // Every read of the radios' state: each radio's "Radio" selection (0
    // off, 1 on; the second is 1 on a one-radio model).
    void RadioStatesRead(int first, int second);

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool WriteOwn() override;
    bool OwnRequestsBusy() const override;

private:
    void BuildSubPage(int radio);
    void BuildRates(int radio, QFormLayout *form);
    void CreateBinders();
    void MarkEntries();
    void OnSelchangeBand();
    void ShowSubPage(int radio);
    void OnRunComplete(const SnmpResult &result);
    void OnSuperModeLoaded();
    void OnIgmpLoaded(const SnmpResult &result);
    void OnRateDefaultSet(const SnmpResult &result);
    void OnSelchangeSuperMode(int radio);
    void OnSelchangeWirelessMode(int radio);
    void MirrorAntenna(int from);
    void FillChannelChoices(int radio);
    void ShowIgmpRows();
    // Runs `step`; a CNVException goes to a message box (false).
    bool Try(const std::function<void()> &step);
    void FinishApply(const QString &status);
    void SetApplyRunning(bool running);
    QList<CPageBinder *> OwnBinders() const;
    int ApMode(int radio) const;
    bool AutoChannelScan(int radio) const;

    template <class T> T *F(int radio, const char *name) const
    {
        return m_sub[radio]->findChild<T *>(QLatin1String(name));
    }
    QComboBox *Combo(int radio, const char *name) const;
    QLineEdit *Edit(int radio, const char *name) const;
    QComboBox *Rate(int radio, const QString &mb) const;
    QCheckBox *RateControl(int radio) const;

    CInfoPage *m_info = nullptr;
    CWirelessPage *m_wireless = nullptr;
    CNotifyComboBox *m_band = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_sub[2] = {};
    QFormLayout *m_forms[2] = {};
    QFormLayout *m_rateForms[2] = {};
    QPushButton *m_apply = nullptr;
    QTimer *m_retry = nullptr;
    bool m_read[2] = {false, false};
    bool m_igmpSupported = false;
    bool m_radioStateRequested = false;
    bool m_applying = false;

    CPageBinder *m_main = nullptr;
    CPageBinder *m_superMode = nullptr;
    CPageBinder *m_rateControl = nullptr;
    CPageBinder *m_rates = nullptr;
    CPageBinder *m_rateDefault = nullptr;
    CPageBinder *m_igmp = nullptr;
};

} // namespace Trv6830
