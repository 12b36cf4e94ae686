#pragma once

#include "common/controls/page_field.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/radio/radio_tables.h"

#include <QString>

#include <array>
#include <vector>

class CNotifyComboBox;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// How a model's Performance page names its controls, beside its record.
struct RadioPerformanceView
{
    // Each radio's sub-page (by radio, 0 the first).
    const char *subPages[2] = {"perf11a", "perf11g"};
    // The object name of radio `radio`'s field whose kit name is `kitName`
    // ("beacon", "rate5.5", "rateGroup"); null: the kit's name on each
    // sub-page.
    QString (*fieldName)(const char *kitName, int radio) = nullptr;
    // The page's Apply button.
    const char *applyName = "apply";
    // Radios the page shows (0: the record's); a model whose record keeps
    // both radios' tables may show only the first.
    int radios = 0;
    // The page has the data-rate group (read and written with it).
    bool rateGroup = true;
    // The numbers are checked by the page's own Apply button only (a
    // window's apply across its pages does not check them).
    bool checksOnOwnApply = false;
    // The tables' reads and writes say how they went in the page's status
    // line (a failure too); otherwise a failure comes as a message box.
    bool statusLines = false;
    // The warning an apply gives for radios switched off ("%1" the radios:
    // "11a", "11g", "11a and 11g"); null: none.
    const char *radioOffWarning = nullptr;

    // A model's labels: the label of the field whose kit name is `kitName`
    // (marked for translation in the model's page class); null, or null
    // for a name: the kit's label.
    const char *(*fieldLabel)(const char *kitName) = nullptr;
};

// A model's Performance page over the radio kit's Performance tables: each
// radio's settings (frequency, data rate, beacon, DTIM, fragmentation and
// RTS lengths, power, channel, radio, WMM, super mode, antenna, 802.11b/g
// mode, preamble, IGMP snooping) and its data-rate group (control, the
// rates, Reset) on a sub-page of its own under a band selector. The rows
// are declared once (one table, added once per radio); refresh and apply
// are the contract's: the main table read, then super mode, data-rate
// control, rates and IGMP one after another; the numbers checked; the
// writes in that order, each after the device acknowledged the one
// before, the first refusal ending the apply with its text; success shown
// only once the device answered.
//
// What a family does besides (AP mode and scan from its Wireless page,
// turbo choices, Multi-SSID priorities) comes through the virtual hooks.
class CRadioPerformancePage : public CPluginPage
{
    Q_OBJECT
public:
    // `tables` outlive the page (a model keeps its tables for the module's life).
    CRadioPerformancePage(const RadioTables &tables, const RadioPerformanceView &view = {},
                          QWidget *parent = nullptr, const QString &title = QStringLiteral("Performance"));
    ~CRadioPerformancePage() override;

    // The data-rate group's section title (untranslated).
    static constexpr const char *kRateSection = "Advance Data Rate Settings";
    // A radio's rows, indexed by the handles below.
    const PageFieldSet &Fields(int radio) const { return m_fields[radio]; }
    static const PageField kRadioFields[];
    static const FieldHandle<QLabel> kFrequency;
    static const FieldHandle<QComboBox> kDataRate, kTransmitPower, kChannel, kRadioWave, kWmm, kSuperMode, kAntenna,
        kWirelessMode, kPreamble, kIgmp, kSuperModeValue, kRateDefault;
    static const FieldHandle<QLineEdit> kBeacon, kDtim, kFragment, kRts, kChannelValue, kChannelList,
        kWdsChannelList, kDataRateValue, kRateList, kBRateList, kDynamicChannelList;
    static const FieldHandle<QCheckBox> kRateControl;
    static const FieldHandle<QPushButton> kReset;
    // The rows a model adds by its record (RadioPerformanceModel).
    static const FieldHandle<QComboBox> kOtherBandMode, kShortGi, kConnectionLimit, kLinkIntegrity, kUtilization;
    static const FieldHandle<QLineEdit> kAckTimeout, kUserLimit, kBandValue;
    // Radio `radio`'s selector of rate `rate` (an index of RadioTables::kDataRates).
    QComboBox *Rate(int radio, int rate) const;
    QComboBox *Rate(int radio, const QString &mb) const;
    QLineEdit *TurboList(int radio, int k) const;

    const RadioTables &Tables() const { return m_tables; }
    const RadioModel &Model() const { return m_tables.Model(); }
    int Radios() const { return m_radios; }
    // The radio is the 802.11a radio (the first of two).
    bool IsARadio(int radio) const { return m_radios == 2 && radio == 0; }
    CNotifyComboBox *BandSelector() const { return m_band; }
    QWidget *SubPage(int radio) const { return m_sub[radio]; }
    QPushButton *ApplyButton() const { return m_apply; }
    // Shows radio `radio`'s sub-page (the band selector with it).
    void ShowRadio(int radio);

    // The device answered the read of the data-rate control, IGMP snooping.
    bool RateGroupRead() const { return m_rateGroupRead; }
    bool IgmpRead() const { return m_igmpRead; }

    PageCheck Check() override;

protected:
    // The radio's AP mode as the Wireless page shows it (0 Access Point,
    // 1 WDS with AP, 2 WDS; -1 unknown); Access Point by default.
    virtual int ApModeIndex(int radio) const;
    // The radio's automatic channel scan is on (its channel is fixed).
    virtual bool AutoChannelScan(int radio) const;
    // The rules after a read and a change: the rate and channel choices,
    // the RTS floor, the data-rate group.
    virtual void UpdateRules();
    // The data-rate group's rules alone (the control box, a B/G mode).
    virtual void UpdateRateRules();
    // The steps that read the tables besides the main one (super mode,
    // data-rate control, rates, IGMP) after a refresh.
    virtual QList<PageStep> FollowingReads();
    // What to write of the super mode in the next apply.
    virtual bool WritesSuperMode() const;
    // The radio's super-mode choice shows the device's value (the holder),
    // and takes the user's choice into it.
    virtual void ShowSuperMode(int radio);
    virtual void TakeSuperMode(int radio);
    // How a refused number of the radio is put to the user.
    virtual PageCheck Refusal(int radio, const RadioVerdict &verdict, QLineEdit *field);
    // The model's title above the page's rows, in a font of its own: `height`
    // pixels high, its letters `letterWidth` pixels wide on average (a
    // height of 0: the page's font).
    QLabel *AddTitle(const QString &text, int height, int letterWidth);

    void PrepareRequests() override;
    // The main table and the others are read one after another from OnLoaded.
    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;
    bool WriteOwn() override;
    QList<PageStep> OrderedWrites() override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

    // Entries of a table in or out of the next exchange.
    static void Mark(CPageBinder *binder, int entry, int access);
    static void MarkAll(CPageBinder *binder, int access);
    // Every entry the page shows, to be read; with `write`, what it writes.
    void MarkEntries(bool write);
    // Has the device restore the radio's default rates, then reads them.
    void ResetRates(int radio);
    // The rates of the radio's band for its B/G mode: 0 11b only, 1 11g
    // only, 2 mixed (the 802.11a radio is always "mixed").
    int RateMode(int radio) const;

    // The radios' channel choices by AP mode (and super mode, where the
    // model has turbo channel lists).
    void FillChannelChoices(int radio);
    // The device-wide objects bound on the first radio shown on the others.
    void ShowShared();
    // The data-rate group of every radio shown or hidden.
    void SetRateGroupShown(bool shown);
    // The page has the data-rate group now (by the view, and by the
    // device's answer where the record waits for it).
    bool HasRateGroup() const;
    // The page reads and writes the super mode (the record has it and
    // the page's row for it).
    bool HasSuperModeRow() const;

    CPageBinder *m_main = nullptr;
    CPageBinder *m_superMode = nullptr;
    CPageBinder *m_rateControl = nullptr;
    CPageBinder *m_rates = nullptr;
    CPageBinder *m_rateDefault = nullptr;
    CPageBinder *m_igmp = nullptr;
    // What the last reads found.
    bool m_rateGroupRead = false;
    bool m_igmpRead = false;
    bool m_superModeRead = false;

    // The band the last read found where the model's record has it (0
    // 2.4 GHz, 1 5 GHz; 0 without it), and the radio's mode row of that band.
    int Band() const;
    QComboBox *BandMode(int radio) const;

private:
    class NumberClamp;
    // Digits only; with `clamped` the edit keeps to its range (its clamp,
    // returned), otherwise what was typed stays for the apply's check to
    // refuse (null).
    static NumberClamp *NumberRow(QLineEdit *edit, int low, int high, bool clamped = true);
    void BuildRadio(int radio);
    void TakeModelRows(std::vector<PageField> &rows) const;
    void ShowOptionalRows(int radio);
    void MarkModelEntries(bool write);
    void FillRates(int radio, const QLineEdit *list);
    void TakeRate(int radio);
    void UpdateModelRules(int radio);
    void ShowAckRange(int radio);
    void BindRadio(int radio);
    void ShowFrequencyUnit(int radio);
    CPageBinder *OwnBinder(RadioTables::Group group, const char *name);
    void NameControls(int radio);
    void ShowModelRows(int radio);
    void MirrorShared(int from, const FieldHandle<QComboBox> &handle);
    void UpdateRtsFloor(int radio);
    void OnRateDefaultSet(const SnmpResult &result);
    void WarnRadiosOff();

    const RadioTables &m_tables;
    RadioPerformanceView m_view;
    int m_radios = 1;
    CNotifyComboBox *m_band = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPushButton *m_apply = nullptr;
    std::array<QWidget *, 2> m_sub{};
    std::array<QFormLayout *, 2> m_forms{};
    // Each radio's copy of kRadioFields (its entries, its option lists).
    std::array<std::vector<PageField>, 2> m_rows;
    std::array<PageFieldSet, 2> m_fields;
    // Each radio's RTS clamp, whose floor follows the AP mode (owned by its edit).
    std::array<NumberClamp *, 2> m_rtsClamps{};
    // The page's own Apply button started the apply under way.
    bool m_ownApply = false;
};
