#include "plugins/trv4610/pages/performance_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/rogue_ap_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Every entry stays out of an exchange until the page marks it.
constexpr int kOff = AccessInvalid;

// The radio kit's Performance tables of the model's record: thirteen
// objects per radio in the main table (instance .1, then .2), then the
// shared ones (RadioTables::PerformanceShared).
enum MainEntry {
    Frequency = RadioTables::PerfFrequency, Channel = RadioTables::PerfChannel,
    ChannelList = RadioTables::PerfChannelList, WdsChannelList = RadioTables::PerfWdsChannelList,
    DataRate = RadioTables::PerfDataRate, WifiMode = RadioTables::PerfWifiMode, Beacon = RadioTables::PerfBeacon,
    Dtim = RadioTables::PerfDtim, Fragment = RadioTables::PerfFragment, Rts = RadioTables::PerfRts,
    TransmitPower = RadioTables::PerfTransmitPower, RadioWave = RadioTables::PerfRadioWave,
    Wmm = RadioTables::PerfWmm, kPerRadio = RadioTables::kPerformancePerRadio
};

const RadioTables &PerfKitTables()
{
    return TrvWirelessMib::Radio();
}

const SnmpVarEntry *PerfKitTable(RadioTables::Group group)
{
    return PerfKitTables().Table(group);
}

int PerfKitShared(RadioTables::PerformanceShared entry)
{
    return PerfKitTables().PerformanceIndex(entry);
}

// Whether the rate table entry `entry` is radio `radio`'s.
bool IsRadiosRateEntry(int radio, int entry)
{
    for (int k = 0; k < kRadioDataRates; ++k) {
        if (PerfKitTables().DataRateIndex(radio, k) == entry)
            return true;
    }
    return false;
}

constexpr int kBandA = 0;
constexpr int kBandG = 1;
constexpr int kPerformanceAccessPoint = 0;
constexpr int kWds = 2;
constexpr int kOffIndex = 0;
constexpr int kBOnly = 0;
constexpr int kGOnly = 1;
constexpr int kMixed = 2;
constexpr int kSet = 1;
constexpr int kRtsFloor = 256;
constexpr int kRtsMax = 2346;

QString Name(const char *base, int radio)
{
    return QLatin1String(base) + QString::number(radio + 1);
}

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CPluginPage(QStringLiteral("Performance"), parent)
{
    auto *band = new CNotifyComboBox(this);
    band->setObjectName(QStringLiteral("band"));
    band->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    Form()->addRow(tr("Wireless Band"), band);
    auto *host = new QStackedWidget(this);
    Form()->addRow(host);
    for (int radio = 0; radio < 2; ++radio)
        BuildRadio(radio, host);
    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("performanceApply"));
    Form()->addRow(apply);
    if (!Trv4610::IsDualBand()) {
        band->clear();
        band->addItem(tr("IEEE 802.11g"));
        band->setEnabled(false);
    }
    connect(band, &QComboBox::currentIndexChanged, this, &CPerformancePage::ShowBand);
    connect(apply, &QPushButton::clicked, this, &CPerformancePage::OnApplyClicked);
    CreateBinders();
}

CPerformancePage::~CPerformancePage() = default;

CNotifyComboBox *CPerformancePage::BandSelector() const
{
    return FieldAs<CNotifyComboBox>("band");
}

int CPerformancePage::Radios() const
{
    return Trv4610::IsDualBand() ? 2 : 1;
}

void CPerformancePage::BuildRadio(int radio, QStackedWidget *host)
{
    auto *page = new QWidget(host);
    page->setObjectName(QLatin1String(radio == 0 ? "11a" : "11g"));
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    host->addWidget(page);
    m_subPages[radio] = page;
    m_forms[radio] = form;

    const auto named = [&](QWidget *w, const char *base) {
        w->setObjectName(Name(base, radio));
        return w;
    };
    const auto combo = [&](const char *base) { return static_cast<CNotifyComboBox *>(named(new CNotifyComboBox(page), base)); };
    const auto number = [&](const char *base, int low, int high) {
        auto *edit = static_cast<CNumberEdit *>(named(new CNumberEdit(page), base));
        if (low > 0)
            edit->SetRange(low, high, true);
        return edit;
    };
    auto *frequency = static_cast<QLabel *>(named(new QLabel(page), "frequency"));
    frequency->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Frequency"), frequency);
    form->addRow(tr("GHz "), named(new QLabel(page), "frequencyUnit"));
    form->setRowVisible(1, false);
    form->addRow(tr("Data Rate"), combo("dataRate"));
    form->addRow(tr("Beacon Interval (20 - 1000)"), number("beacon", 20, 1000));
    form->addRow(tr("DTIM (1 - 255)"), number("dtim", 0, 0));
    form->addRow(tr("Fragment Length (256 - 2346)"), number("fragment", 256, 2346));
    form->addRow(tr("RTS Length (256 - 2346)"), number("rts", kRtsFloor, kRtsMax));
    form->addRow(tr("Transmit Power"), combo("power"));
    form->addRow(tr("Channel"), combo("channel"));
    form->addRow(tr("Radio"), combo("radio"));
    form->addRow(tr("WMM"), combo("wmm"));
    form->addRow(tr("Super Mode"), combo("superMode"));
    form->addRow(tr("Antenna Diversity"), combo("antenna"));
    form->addRow(tr("Wireless B/G Mode"), combo("wifiMode"));
    form->addRow(tr("IGMP Snooping"), combo("igmp"));
    // Super mode stays hidden on these devices; the antenna row belongs to
    // single-band devices; the first radio's B/G mode is a value holder.
    form->setRowVisible(Field(Name("superMode", radio).toLatin1()), false);
    form->setRowVisible(Field(Name("antenna", radio).toLatin1()), false);
    form->setRowVisible(Field(Name("igmp", radio).toLatin1()), false);
    if (radio == 0)
        form->setRowVisible(Field("wifiMode1"), Trv4610::IsDualBand() ? false : true);

    // Value holders between the binder and the visible selectors.
    for (const char *holder : {"channelValue", "channelList", "wdsChannelList", "rateValue", "rateList"}) {
        auto *edit = static_cast<QLineEdit *>(named(new QLineEdit(page), holder));
        edit->hide();
    }
    if (radio == 1)
        named(new QLineEdit(page), "gRateList")->hide();

    auto *group = new QGroupBox(tr("Advance Data Rate Settings"), page);
    group->setObjectName(Name("rateGroup", radio));
    auto *rateForm = new QFormLayout(group);
    m_rateGroups[radio] = group;
    m_rateForms[radio] = rateForm;
    form->addRow(group);
    BuildRates(radio, rateForm, group);

    auto *rates = FieldAs<CNotifyComboBox>(Name("wifiMode", radio).toLatin1());
    connect(rates, &CNotifyComboBox::SelectionChanged, this, [this] { Guard([this] { UpdateRadioControls(); }); });
    auto *igmp = FieldAs<CNotifyComboBox>(Name("igmp", radio).toLatin1());
    connect(igmp, &CNotifyComboBox::SelectionChanged, this, [this, radio] { IgmpMirror(radio); });
}

void CPerformancePage::BuildRates(int radio, QFormLayout *form, QWidget *owner)
{
    auto *control = new QCheckBox(tr("Enable Data Rate Control"), owner);
    control->setObjectName(Name("rateControl", radio));
    form->addRow(control);
    for (const RadioTables::DataRate &rate : RadioTables::kDataRates) {
        auto *combo = new CNotifyComboBox(owner);
        combo->setObjectName(QStringLiteral("rate%1_%2").arg(radio + 1).arg(QLatin1String(rate.mb)));
        form->addRow(tr(rate.label), combo);
        // The first radio's 802.11b rates have no objects on dual-band
        // devices; the second radio's start disabled (the rules enable 5.5
        // and 11 Mb where they apply).
        if (radio == 0 && rate.bRate)
            form->setRowVisible(combo, false);
        else if (rate.bRate)
            combo->setEnabled(false);
    }
    auto *reset = new QPushButton(tr("Reset"), owner);
    reset->setObjectName(Name("reset", radio));
    form->addRow(reset);
    auto *setDefault = new CNotifyComboBox(owner);
    setDefault->setObjectName(Name("setDefault", radio));
    setDefault->hide();
    connect(control, &QCheckBox::clicked, this, [this] { Guard([this] { UpdateDataRateControls(); }); });
    connect(reset, &QPushButton::clicked, this, [this, radio] { ResetDataRates(radio); });
}

CPageBinder *CPerformancePage::OwnBinder(const SnmpVarEntry *table, const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, MVT_SV, 0, name);
    return binder;
}

void CPerformancePage::CreateBinders()
{
    const bool dual = Trv4610::IsDualBand();
    const bool ok = Guard([&] {
        // Refresh reads these four through the page's protocol, in this
        // order; super mode, RTS and set-default are read and written on
        // request only. Every table holds its objects with their instances.
        using G = RadioTables::Group;
        m_rateControl = AddBinder(PerfKitTable(G::DataRateControl), MVT_SV, 0, QStringLiteral("Data Rate Control"));
        m_rates = AddBinder(PerfKitTable(G::DataRates), MVT_SV, 0, QStringLiteral("Data Rate"));
        m_igmpBinder = AddBinder(PerfKitTable(G::IgmpSnooping), MVT_SV, 0, QStringLiteral("IGMP Snooping"));
        m_main = AddBinder(PerfKitTable(G::Performance), MVT_SV, 0, QStringLiteral("Performance"));
        m_superModeBinder = OwnBinder(PerfKitTable(G::SuperMode), QStringLiteral("Super Mode"));
        m_rts = OwnBinder(PerfKitTable(G::Performance), QStringLiteral("RTS Length"));
        m_setDefault = OwnBinder(PerfKitTable(G::DataRateDefault), QStringLiteral("Data Rate Default"));

        for (int radio = 0; radio < Radios(); ++radio) {
            const int base = radio * kPerRadio;
            const auto bind = [&](int entry, const char *name) { m_main->Bind(base + entry, Field(Name(name, radio).toLatin1())); };
            bind(Frequency, "frequency");
            bind(Channel, "channelValue");
            bind(ChannelList, "channelList");
            bind(WdsChannelList, "wdsChannelList");
            bind(DataRate, "rateValue");
            bind(WifiMode, "wifiMode");
            bind(Beacon, "beacon");
            bind(Dtim, "dtim");
            bind(Fragment, "fragment");
            bind(TransmitPower, "power");
            bind(RadioWave, "radio");
            bind(Wmm, "wmm");
            bind(Rts, "rts");
            m_rts->Bind(base + Rts, Field(Name("rts", radio).toLatin1()));
            m_superModeBinder->Bind(radio, Field(Name("superMode", radio).toLatin1()));
            m_igmpBinder->Bind(radio, Field(Name("igmp", radio).toLatin1()));
            m_rateControl->Bind(radio, Field(Name("rateControl", radio).toLatin1()));
            m_setDefault->Bind(radio, Field(Name("setDefault", radio).toLatin1()));
            for (int k = 0; k < kRadioDataRates; ++k) {
                const int entry = PerfKitTables().DataRateIndex(radio, k);
                if (entry >= 0)
                    m_rates->Bind(entry, Rate(radio, QLatin1String(RadioTables::kDataRates[k].mb)));
            }
        }
        m_main->Bind(PerfKitShared(RadioTables::PerfARateList), Field("rateList1"));
        if (dual) {
            m_main->Bind(PerfKitShared(RadioTables::PerfBRateList), Field("rateList2"));
            m_main->Bind(PerfKitShared(RadioTables::PerfGRateList), Field("gRateList2"));
        } else {
            m_main->Bind(PerfKitShared(RadioTables::PerfBRateList), Field("rateList1"));
            m_main->Bind(PerfKitShared(RadioTables::PerfGRateList), Field("rateList1"));
        }
        m_superModeBinder->VarList().GetAt(0)->access = AccessReadWrite;
        m_rts->VarList().GetAt(Rts)->access = AccessReadWrite;
        connect(m_main, &CPageBinderBase::Loaded, this, &CPerformancePage::OnRunComplete);
        connect(m_rateControl, &CPageBinderBase::Loaded, this, &CPerformancePage::OnDataRateControlLoaded);
        connect(m_igmpBinder, &CPageBinderBase::Loaded, this, &CPerformancePage::OnIgmpLoaded);
        connect(m_setDefault, &CPageBinderBase::Applied, this, &CPerformancePage::OnRateDefaultsSet);
    });
    m_ready = ok;
    if (!ok) {
        // The page stays as it is, its error in the status line, and can
        // neither read nor write.
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        return;
    }
    SetGroupShown(0, false);
    SetGroupShown(1, false);
    MarkEntries();
}

void CPerformancePage::AimAll()
{
    CPluginPage::PrepareRequests();
    for (CPageBinder *binder : {m_superModeBinder, m_rts, m_setDefault}) {
        if (binder)
            AimAtModuleAgent(binder);
    }
}

void CPerformancePage::PrepareRequests()
{
    AimAll();
    if (!m_ready)
        return;
    ShowBand(BandSelector()->currentIndex());
    Guard([&] {
        UpdateBasicRates(true);
        m_superModeBinder->VarList().GetAt(0)->access = AccessReadWrite;
        if (Trv4610::IsDualBand())
            m_superModeBinder->VarList().GetAt(1)->access = AccessReadWrite;
        MarkEntries();
    });
}

void CPerformancePage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
}

void CPerformancePage::MarkEntries()
{
    Guard([&] {
        CSnmpVarList &main = ClearMarks(m_main);
        const auto mark = [&](std::initializer_list<int> entries, int access) {
            for (int entry : entries)
                main.GetAt(entry)->access = access;
        };
        for (int radio = 0; radio < Radios(); ++radio) {
            const int b = radio * kPerRadio;
            mark({b + Frequency, b + ChannelList, b + WdsChannelList}, AccessReadOnly);
            mark({b + Channel, b + DataRate, b + Beacon, b + Dtim, b + Fragment, b + Rts, b + TransmitPower,
                  b + RadioWave, b + Wmm},
                 AccessReadWrite);
            // The second radio's 802.11b/g mode is a setting; the first's only shows its mode.
            mark({b + WifiMode}, radio == 1 || !Trv4610::IsDualBand() ? AccessReadWrite : AccessReadOnly);
        }
        mark({PerfKitShared(RadioTables::PerfARateList), PerfKitShared(RadioTables::PerfBRateList),
              PerfKitShared(RadioTables::PerfGRateList)},
             AccessReadOnly);
        for (CPageBinder *binder : {m_rateControl, m_setDefault}) {
            for (int radio = 0; radio < 2; ++radio)
                binder->VarList().GetAt(radio)->access = radio < Radios() ? AccessReadWrite : kOff;
        }
        CSnmpVarList &rates = m_rates->VarList();
        for (int entry = 0; entry < rates.GetCount(); ++entry)
            rates.GetAt(entry)->access = IsRadiosRateEntry(0, entry) || Radios() == 2 ? AccessReadWrite : kOff;
        for (int radio = 0; radio < 2; ++radio)
            m_igmpBinder->VarList().GetAt(radio)->access = radio < Radios() ? AccessReadWrite : kOff;
    });
}

// Takes every entry of the binder out of its next exchange.
CSnmpVarList &CPerformancePage::ClearMarks(CPageBinder *binder)
{
    CSnmpVarList &list = binder->VarList();
    for (int entry = 0; entry < list.GetCount(); ++entry)
        list.GetAt(entry)->access = kOff;
    return list;
}

void CPerformancePage::ShowBand(int band)
{
    auto *host = qobject_cast<QStackedWidget *>(m_subPages[0]->parentWidget());
    host->setCurrentIndex(band == kBandG && Radios() == 2 ? 1 : 0);
}

bool CPerformancePage::Busy() const
{
    if (IsBusy())
        return true;
    for (const CPageBinder *binder : {m_superModeBinder, m_rts, m_setDefault}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

int CPerformancePage::ApModeIndex(int radio) const
{
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : kPerformanceAccessPoint;
}

bool CPerformancePage::AutoChannelScan(int radio) const
{
    return m_wireless && m_wireless->AutoChannelScanBox(radio)->isChecked();
}

QComboBox *CPerformancePage::Rate(int radio, const QString &mb) const
{
    return findChild<QComboBox *>(QStringLiteral("rate%1_%2").arg(radio + 1).arg(mb));
}

void CPerformancePage::OnRunComplete(const SnmpResult &result)
{
    Guard([&] {
        // The AP-mode selectors and the automatic scan boxes show the
        // device's values before the rules below read them.
        if (m_wireless)
            m_wireless->LoadApMode();
        for (int radio = 0; radio < Radios(); ++radio) {
            Field(Name("rateControl", radio).toLatin1())->setEnabled(true);
            Field(Name("channel", radio).toLatin1())->setEnabled(!AutoChannelScan(radio));
            Field(Name("superMode", radio).toLatin1())->setEnabled(ApModeIndex(radio) == kWds);
        }
        UpdateRadioControls();
        // With priorities on, the networks' WMM follows their priority: the
        // radios' WMM boxes are the Multi-SSID page's to decide.
        const bool byPriority =
            m_multiSsid && m_multiSsid->LoadMssidState() && m_multiSsid->PriorityBox()->isChecked();
        for (int radio = 0; radio < 2; ++radio)
            Field(Name("wmm", radio).toLatin1())->setEnabled(!byPriority);
    });
    if (!m_radioCheck)
        return;
    m_radioCheck = false;
    // A read that failed says nothing of the radios.
    if (result.code != 0)
        return;
    const int first = FieldAs<QComboBox>("radio1")->currentIndex();
    const int second = Radios() == 2 ? FieldAs<QComboBox>("radio2")->currentIndex() : 1;
    // Every radio read tells the Rogue AP page, so that a radio switched on
    // again makes detection possible again.
    if (m_rogueAp)
        m_rogueAp->ApplyRadioState(first, second, false);
}

void CPerformancePage::UpdateRadioControls()
{
    if (!m_ready || m_superModeBinder->IsBusy())
        return;
    const auto text = [this](const char *name) { return FieldAs<QLineEdit>(name)->text(); };
    if (Radios() == 2) {
        PageHelpers::FillRateCombo(text("rateList1"), FieldAs<QComboBox>("dataRate1"), text("rateValue1"));
        const bool bOnly = FieldAs<QComboBox>("wifiMode2")->currentIndex() == kBOnly;
        PageHelpers::FillRateCombo(text(bOnly ? "rateList2" : "gRateList2"), FieldAs<QComboBox>("dataRate2"),
                                   text("rateValue2"));
    } else {
        PageHelpers::FillRateCombo(text("rateList1"), FieldAs<QComboBox>("dataRate1"), text("rateValue1"));
    }
    for (int radio = 0; radio < Radios(); ++radio) {
        Field(Name("rateControl", radio).toLatin1())->setEnabled(true);
        const bool accessPoint = ApModeIndex(radio) == kPerformanceAccessPoint;
        auto *channel = FieldAs<QComboBox>(Name("channel", radio).toLatin1());
        PageHelpers::FillComboFromList(text(Name(accessPoint ? "channelList" : "wdsChannelList", radio).toLatin1()),
                                       channel, text(Name("channelValue", radio).toLatin1()));
        auto *rts = FieldAs<CNumberEdit>(Name("rts", radio).toLatin1());
        const int floor = accessPoint ? kRtsFloor : 1;
        rts->SetRange(floor, kRtsMax, true);
        if (auto *label = qobject_cast<QLabel *>(m_forms[radio]->labelForField(rts)))
            label->setText(tr("RTS Length (%1 - 2346)").arg(floor));
        channel->setEnabled(!AutoChannelScan(radio));
    }
    UpdateDataRateControls();
}

void CPerformancePage::OnDataRateControlLoaded(const SnmpResult &result)
{
    m_dataRateControl = result.code == 0;
    for (int radio = 0; radio < Radios(); ++radio)
        SetGroupShown(radio, m_dataRateControl);
    // A read of its own (the Wireless page's) finds the radio settings shown.
    if (m_dataRateControl && !m_main->IsBusy() && !m_rates->IsBusy())
        Guard([this] { UpdateDataRateControls(); });
}

void CPerformancePage::SetGroupShown(int radio, bool shown)
{
    m_forms[radio]->setRowVisible(m_rateGroups[radio], shown);
    for (const RadioTables::DataRate &rate : RadioTables::kDataRates)
        SetRateRowShown(radio, QLatin1String(rate.mb), shown && !(radio == 0 && rate.bRate));
}

void CPerformancePage::SetRateRowShown(int radio, const QString &mb, bool shown)
{
    m_rateForms[radio]->setRowVisible(Rate(radio, mb), shown);
}

void CPerformancePage::UpdateDataRateControls()
{
    if (!m_dataRateControl)
        return;
    for (int radio = 0; radio < Radios(); ++radio) {
        const bool checked = FieldAs<QCheckBox>(Name("rateControl", radio).toLatin1())->isChecked();
        auto *rate = FieldAs<QComboBox>(Name("dataRate", radio).toLatin1());
        if (checked)
            rate->setCurrentIndex(0);
        rate->setEnabled(!checked);
        UpdateRadioRates(radio, checked);
    }
    UpdateBasicRates(false);
}

void CPerformancePage::UpdateRadioRates(int radio, bool checked)
{
    const auto enable = [&](const char *rates, bool on) {
        for (const QString &mb : QString::fromLatin1(rates).split(u' '))
            Rate(radio, mb)->setEnabled(on);
    };
    const char *ofdm = "6 9 12 18 24 36 48 54";
    auto *reset = Field(Name("reset", radio).toLatin1());
    if (radio == 0 && Radios() == 2) {
        enable("9 18 36 48 54", checked);
        enable("6 12 24", false);
        reset->setEnabled(checked);
        return;
    }
    if (radio == 0) {
        const bool shown = FieldAs<QComboBox>("wifiMode1")->currentIndex() != kBOnly;
        for (const QString &mb : QString::fromLatin1(ofdm).split(u' '))
            SetRateRowShown(0, mb, shown);
        m_rateForms[0]->setRowVisible(reset, shown);
        if (shown) {
            enable(ofdm, checked);
            reset->setEnabled(checked);
        }
        return;
    }
    const int mode = FieldAs<QComboBox>("wifiMode2")->currentIndex();
    if (mode == kBOnly) {
        // Only the 802.11b rows remain; 11 Mb follows 5.5 Mb directly.
        for (const QString &mb : QString::fromLatin1(ofdm).split(u' '))
            SetRateRowShown(1, mb, false);
        m_rateForms[1]->setRowVisible(reset, false);
        enable("5.5 11", checked);
        return;
    }
    if (mode != kGOnly && mode != kMixed)
        return;
    for (const QString &mb : QString::fromLatin1(ofdm).split(u' '))
        SetRateRowShown(1, mb, true);
    m_rateForms[1]->setRowVisible(reset, true);
    if (!checked) {
        enable(ofdm, false);
        reset->setEnabled(false);
        return;
    }
    enable("5.5 11", false);
    enable("6 12 24", mode == kMixed);
    enable("9 18 36 48 54", true);
    reset->setEnabled(true);
}

void CPerformancePage::SetBasicChoice(QComboBox *combo, bool basic, bool keep)
{
    PageHelpers::SetBasicChoice(combo, basic, keep);
}

void CPerformancePage::UpdateBasicRates(bool refreshing)
{
    if (Radios() < 2)
        return;
    PageHelpers::UpdateBasicRates([this](int radio, const QString &mb) { return Rate(radio, mb); },
                                  FieldAs<QComboBox>("wifiMode2")->currentIndex(), refreshing);
}

void CPerformancePage::ResetDataRates(int radio)
{
    if (!m_ready)
        return;
    AimAll();
    Guard([&] {
        FieldAs<QComboBox>(Name("setDefault", radio).toLatin1())->setCurrentIndex(kSet);
        for (int entry = 0; entry < 2; ++entry)
            m_setDefault->VarList().GetAt(entry)->access = entry == radio ? AccessReadWrite : kOff;
        CSnmpVarList &rates = m_rates->VarList();
        for (int entry = 0; entry < rates.GetCount(); ++entry)
            rates.GetAt(entry)->access = IsRadiosRateEntry(radio, entry) ? AccessReadWrite : kOff;
        m_setDefault->Apply(true, true);
    });
}

void CPerformancePage::OnRateDefaultsSet(const SnmpResult &result)
{
    // The rates are read again only once the device restored them.
    if (result.code == 0)
        Guard([&] { m_rates->Load(); });
}

void CPerformancePage::OnIgmpLoaded(const SnmpResult &result)
{
    for (int radio = 0; radio < 2; ++radio) {
        m_igmp[radio] = result.code == 0;
        if (radio < Radios())
            m_forms[radio]->setRowVisible(Field(Name("igmp", radio).toLatin1()), m_igmp[radio]);
    }
}

void CPerformancePage::IgmpMirror(int from)
{
    if (Radios() < 2)
        return;
    const int index = FieldAs<QComboBox>(Name("igmp", from).toLatin1())->currentIndex();
    auto *other = FieldAs<QComboBox>(Name("igmp", 1 - from).toLatin1());
    const QSignalBlocker quiet(other);
    other->setCurrentIndex(index);
}

PageCheck CPerformancePage::CheckRadio(int radio)
{
    const auto text = [&](const char *base) { return FieldAs<QLineEdit>(Name(base, radio).toLatin1())->text(); };
    const RadioVerdict verdict = RadioRules::CheckPerformanceNumbers(
        PerfKitTables().Model(), radio, {text("beacon"), text("dtim"), text("fragment"), text("rts")});
    if (verdict.Passed())
        return PageCheck::Pass();
    const char *base = verdict.field == RadioField::BeaconInterval ? "beacon"
                       : verdict.field == RadioField::Dtim         ? "dtim"
                       : verdict.field == RadioField::FragmentLength ? "fragment"
                                                                     : "rts";
    auto *edit = FieldAs<QLineEdit>(Name(base, radio).toLatin1());
    edit->clear();
    // The first radio's DTIM refusal comes under its own caption.
    const bool captioned = radio == 0 && verdict.field == RadioField::Dtim;
    return {verdict.message, edit, false, captioned ? tr("wrong") : QString()};
}

void CPerformancePage::OnApplyClicked()
{
    if (!m_ready || Busy())
        return;
    for (int radio = 0; radio < Radios(); ++radio) {
        const PageCheck refusal = CheckRadio(radio);
        if (!refusal.Passed()) {
            BandSelector()->setCurrentIndex(radio);
            ShowBand(radio);
            Refuse(refusal);
            return;
        }
        const auto copy = [this, radio](const char *from, const char *to) {
            PageHelpers::TakeChoice(FieldAs<QComboBox>(Name(from, radio).toLatin1()),
                                    FieldAs<QLineEdit>(Name(to, radio).toLatin1()));
        };
        copy("channel", "channelValue");
        copy("dataRate", "rateValue");
    }
    MarkEntries();
    const bool firstOff = FieldAs<QComboBox>("radio1")->currentIndex() == kOffIndex;
    const bool secondOff = Radios() == 2 && FieldAs<QComboBox>("radio2")->currentIndex() == kOffIndex;
    if (firstOff || secondOff) {
        const QString which = firstOff && secondOff ? QStringLiteral("11a and 11g") : firstOff ? QStringLiteral("11a")
                                                                                              : QStringLiteral("11g");
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("%1 Radio has been turned off,the Rogue AP AP Detection will be invalid!").arg(which));
    }
    AimAll();
    if (!PassesConnectionTest())
        return;
    QList<CPageBinder *> chain{m_main};
    if (m_superMode[0])
        chain << m_superModeBinder;
    if (m_dataRateControl)
        chain << m_rateControl << m_rates;
    if (m_igmp[0])
        chain << m_igmpBinder;
    RunWrites(chain);
}

// Writes each binder of the chain after the one before it has been
// acknowledged; a refused write ends the chain with its text.
void CPerformancePage::RunWrites(QList<CPageBinder *> chain)
{
    QList<PageStep> steps;
    for (CPageBinder *binder : std::as_const(chain))
        steps << PageStep::Write(binder);
    RunInOrder(steps, [this](const SnmpResult &result) {
        ShowStatus(result.code == 0 ? tr("Setting Success!") : tr("Setting Error!"));
    });
}

void CPerformancePage::LoadRtsLength()
{
    if (!m_ready)
        return;
    AimAll();
    CSnmpVarList &list = ClearMarks(m_rts);
    list.GetAt(Rts)->access = AccessReadWrite;
    if (Radios() == 2)
        list.GetAt(kPerRadio + Rts)->access = AccessReadWrite;
    m_rts->Load();
}

void CPerformancePage::ApplyRtsMinimum()
{
    if (!m_ready)
        return;
    AimAll();
    CSnmpVarList &list = ClearMarks(m_rts);
    bool raised = false;
    for (int radio = 0; radio < Radios(); ++radio) {
        if (ApModeIndex(radio) != kPerformanceAccessPoint)
            continue;
        auto *edit = FieldAs<QLineEdit>(Name("rts", radio).toLatin1());
        if (PageHelpers::ParseNumber(edit->text(), 0) < kRtsFloor) {
            edit->setText(QString::number(kRtsFloor));
            list.GetAt(radio * kPerRadio + Rts)->access = AccessReadWrite;
            raised = true;
        }
    }
    if (raised)
        m_rts->Apply(true, true);
}

void CPerformancePage::ApplySuperMode()
{
    if (!m_ready)
        return;
    AimAll();
    CSnmpVarList &list = m_superModeBinder->VarList();
    for (int radio = 0; radio < 2; ++radio)
        list.GetAt(radio)->access = kOff;
    for (int radio = 0; radio < Radios(); ++radio) {
        if (ApModeIndex(radio) == kWds)
            continue;
        auto *combo = FieldAs<QComboBox>(Name("superMode", radio).toLatin1());
        combo->setCurrentIndex(combo->findText(QStringLiteral("Disable")));
        list.GetAt(radio)->access = AccessReadWrite;
    }
    if (m_superMode[0])
        m_superModeBinder->Apply(true, true);
}

void CPerformancePage::LoadSuperMode()
{
    if (!m_ready)
        return;
    AimAll();
    CSnmpVarList &list = m_superModeBinder->VarList();
    list.GetAt(1)->access = kOff;
    list.GetAt(0)->access = AccessReadWrite;
    if (Radios() == 2)
        list.GetAt(1)->access = AccessReadWrite;
    if (m_superMode[0])
        m_superModeBinder->Load();
}

void CPerformancePage::LoadRadioWave()
{
    if (!m_ready || m_main->IsBusy())
        return;
    AimAll();
    Guard([&] {
        CSnmpVarList &list = ClearMarks(m_main);
        list.GetAt(RadioWave)->access = AccessReadOnly;
        if (Radios() == 2)
            list.GetAt(kPerRadio + RadioWave)->access = AccessReadOnly;
        m_radioCheck = true;
        m_main->Load();
    });
}

bool CPerformancePage::LoadDataRateControl()
{
    if (m_ready && !m_rateControl->IsBusy()) {
        AimAll();
        try {
            m_rateControl->Load();
        } catch (const CNVException &) {
        }
    }
    return true;
}

void CPerformancePage::ApplyDataRateControl(bool first, bool second)
{
    if (!m_ready)
        return;
    AimAll();
    if (first)
        FieldAs<QCheckBox>("rateControl1")->setChecked(false);
    if (second && Radios() == 2)
        FieldAs<QCheckBox>("rateControl2")->setChecked(false);
    try {
        m_rateControl->Apply(true, true);
    } catch (const CNVException &) {
    }
}

QStringList CPerformancePage::ConfigKeys() const
{
    QStringList keys;
    for (const char *key : {"rate", "beacon_interval", "dtim", "frag_threshold", "rts_threshold", "tx_power",
                            "supera", "radio_wave", "acl_mode", "unipkt_sta2sta", "broadpkt_ap2sta"}) {
        for (const char *radio : {"a", "g"})
            keys << QStringLiteral("config/%1/%2").arg(QLatin1String(radio), QLatin1String(key));
    }
    keys << QStringLiteral("config/connection11a_11b") << QStringLiteral("config/load_balance")
         << QStringLiteral("config/user_limit");
    return keys;
}
