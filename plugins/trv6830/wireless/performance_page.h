#pragma once

#include "plugins/shell/radio/performance_page.h"

#include <functional>

class CNotifyComboBox;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Trv6830 {

class CInfoPage;
class CWirelessPage;

// The Performance page: the radio kit's page over the family's record, one
// sub-page per radio ("perf11a" for the 802.11a radio, instance .1, and
// "perf11g" for the 802.11g radio, instance .2; a one-radio model shows the
// first only, without the per-rate settings). What is the family's own: the
// super-mode choices by the radio's turbo kind (the Information page tells
// them), the channel lists by super mode, the rate rules by AP mode and
// super mode (the Wireless page's AP modes and automatic scan), the
// warning that super mode ends a radio's Multi-SSID.
//
// Other pages call its services: the super mode and its choices (the
// Information, Device Information and Wireless pages), the channel lists
// (the Wireless page) and the radio states (the Rogue AP page).
class CPerformancePage : public CRadioPerformancePage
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
    bool HasSuperMode(int radio) const { return m_superModeRead && radio < Radios(); }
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

    bool SecondRadio() const { return Radios() == 2; }
    // Has the device restore a radio's default rates, then reads them back.
    using CRadioPerformancePage::ResetRates;
    // The single-band build's binder of both radio instances' RTS lengths
    // (null in other builds): made and deleted with the page, never read
    // or written.
    CPageBinder *RtsBinder() const { return m_rtsLengths; }

signals:
    // Every read of the radios' state: each radio's "Radio" selection (0
    // off, 1 on; the second is 1 on a one-radio model).
    void RadioStatesRead(int first, int second);

protected:
    int ApModeIndex(int radio) const override;
    bool AutoChannelScan(int radio) const override;
    void UpdateRules() override;
    void UpdateRateRules() override;
    QList<PageStep> FollowingReads() override;
    bool WritesSuperMode() const override;
    void ShowSuperMode(int radio) override;
    void TakeSuperMode(int radio) override;
    PageCheck Refusal(int radio, const RadioVerdict &verdict, QLineEdit *field) override;
    bool WriteOwn() override;
    void OnApplied(const SnmpResult &result) override;
    void PrepareRequests() override;

private:
    // The single-band build's rows besides the kit's: the antenna on its
    // one radio, the hidden ACK time, the RTS lengths' own binder.
    void BuildOneRadioRows();
    void MarkOneRadioAntenna();
    // The radio whose 802.11b/g mode rules the rates: the second of two, or
    // the one radio.
    int BgRadio() const;
    // The preamble by the 802.11b/g mode of the radio.
    void FollowBgMode(int radio);
    std::function<QComboBox *(const QString &mb)> OneRadioRate() const;
    void UpdateRateControlAvailability();
    // The basic rates of both radios by the second radio's B/G mode.
    void UpdateBasicRates();
    void OnSelchangeWirelessMode(int radio);
    void WarnOfMultiSsid(int radio);
    void OnMainRead(const SnmpResult &result);

    CInfoPage *m_info = nullptr;
    CWirelessPage *m_wireless = nullptr;
    bool m_superModeWrites = true;
    bool m_radioStateRequested = false;
    CPageBinder *m_ackTime = nullptr;
    CPageBinder *m_rtsLengths = nullptr;
    QCheckBox *m_ackMode = nullptr;
    QLineEdit *m_ackTimeout = nullptr;
};

} // namespace Trv6830
