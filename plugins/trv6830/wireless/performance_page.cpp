#include "plugins/trv6830/wireless/performance_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/radio/radio_tables.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <iterator>
#include <vector>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;

// Every entry stays out of an exchange until the page marks it.
constexpr int kOff = AccessInvalid;

// The radio kit's Performance tables of the family's record: thirteen
// objects per radio in the main table (instance .1, then .2), then the
// shared ones (RadioTables::PerformanceShared).
enum MainEntry {
    Frequency = RadioTables::PerfFrequency, ChannelValue = RadioTables::PerfChannel,
    ChannelListValue = RadioTables::PerfChannelList, WdsChannelListValue = RadioTables::PerfWdsChannelList,
    WifiMode = RadioTables::PerfWifiMode, RadioWave = RadioTables::PerfRadioWave,
    kPerRadio = RadioTables::kPerformancePerRadio
};

const RadioTables &PerformanceKit()
{
    return Trv6830Mib::Radio();
}

int PerformanceShared(RadioTables::PerformanceShared entry, int radio = 0)
{
    return PerformanceKit().PerformanceIndex(entry, radio);
}

const char kOfdmRates[] = "6 9 12 18 24 36 48 54";

// Indices of the selectors the rules read (besides kAccessPoint).
constexpr int kStaticTurbo = 1;
constexpr int kDynamicTurbo = 2;
constexpr int kSuperModeOff = 3;
constexpr int kBOnly = 0;
constexpr int kGOnly = 1;
constexpr int kMixed = 2;
constexpr int kRadioOff = 0;
constexpr int kSet = 1;

const char kDisable[] = "Disable";
const char kEnable[] = "Enable";

void Mark(CPageBinder *binder, int entry, int access)
{
    binder->VarList().GetAt(entry)->access = access;
}

void MarkAll(CPageBinder *binder, int access)
{
    for (int entry = 0; entry < binder->VarList().GetCount(); ++entry)
        Mark(binder, entry, access);
}

// The edit of a number the Performance rule refused.
const char *PerformanceEditOf(RadioField field)
{
    switch (field) {
    case RadioField::BeaconInterval:
        return "beacon";
    case RadioField::Dtim:
        return "dtim";
    case RadioField::FragmentLength:
        return "fragment";
    default:
        return "rts";
    }
}

// A radio's four turbo channel lists are read, never written.
void MarkTurboLists(CPageBinder *binder, int radio)
{
    const int first = PerformanceShared(RadioTables::PerfTurboChannelLists, radio);
    for (int k = 0; k < RadioTables::kTurboChannelLists; ++k)
        Mark(binder, first + k, AccessReadOnly);
}

bool HasWritable(const CPageBinder *binder)
{
    const CSnmpVarList &list = binder->VarList();
    for (int entry = 0; entry < list.GetCount(); ++entry) {
        if (list.GetAt(entry)->access & AccessWriteOnly)
            return true;
    }
    return false;
}

// The first item that begins with `text` (letter case ignored); -1 for none.
int FindPrefix(const QComboBox *combo, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool SelectPrefix(QComboBox *combo, const QString &text)
{
    const int index = FindPrefix(combo, text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    return index >= 0;
}

// The channel lists of ChannelField order after the channel: their edits.
const char *const kChannelEdits[] = {"channelValue", "channelList", "wdsChannelList", "dynamicChannelList",
                                     "staticChannelList", "wdsDynamicChannelList", "wdsStaticChannelList"};

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CPluginPage(QStringLiteral("Performance"), parent)
{
    auto *title = new QLabel(tr("Advanced Wireless Settings"), this);
    title->setObjectName(QStringLiteral("performanceTitle"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    Form()->addRow(title);
    m_band = new CNotifyComboBox(this);
    m_band->setObjectName(QStringLiteral("band"));
    Form()->addRow(tr("Wireless Band"), m_band);
    if (IsDualBand()) {
        m_band->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    } else {
        m_band->addItem(tr("IEEE 802.11g"));
        m_band->setEnabled(false);
    }
    m_band->setCurrentIndex(0);
    m_stack = new QStackedWidget(this);
    Form()->addRow(m_stack);
    for (int radio = 0; radio < 2; ++radio)
        BuildSubPage(radio);
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    Form()->addRow(m_apply);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(1000);
    connect(m_retry, &QTimer::timeout, this, [this] { Guard([this] { UpdateRadioControls(); }); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_band, &CNotifyComboBox::SelectionChanged, this, &CPerformancePage::OnSelchangeBand);
    SetStatusTexts({});
    CreateBinders();
    ShowSubPage(0);
}

CPerformancePage::~CPerformancePage() = default;

void CPerformancePage::SetPages(CInfoPage *info, CWirelessPage *wireless)
{
    m_info = info;
    m_wireless = wireless;
}

bool CPerformancePage::SecondRadio() const
{
    return m_band->isEnabled();
}

QComboBox *CPerformancePage::Combo(int radio, const char *name) const
{
    return F<QComboBox>(radio, name);
}

QLineEdit *CPerformancePage::Edit(int radio, const char *name) const
{
    return F<QLineEdit>(radio, name);
}

QComboBox *CPerformancePage::Rate(int radio, const QString &mb) const
{
    return m_sub[radio]->findChild<QComboBox *>(QStringLiteral("rate") + mb);
}

QCheckBox *CPerformancePage::RateControl(int radio) const
{
    return F<QCheckBox>(radio, "rateControl");
}

void CPerformancePage::BuildSubPage(int radio)
{
    auto *page = new QWidget(m_stack);
    page->setObjectName(QLatin1String(radio == 0 ? "perf11a" : "perf11g"));
    m_sub[radio] = page;
    m_stack->addWidget(page);
    auto *form = new QFormLayout(page);
    m_forms[radio] = form;
    const auto named = [page](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto combo = [&](const char *name) {
        return static_cast<CNotifyComboBox *>(named(new CNotifyComboBox(page), name));
    };
    const auto number = [&](const char *name, int low, int high) {
        auto *edit = static_cast<CNumberEdit *>(named(new CNumberEdit(page), name));
        edit->SetRange(low, high, true);
        return edit;
    };
    auto *frequencyRow = new QWidget(page);
    auto *frequencyLine = new QHBoxLayout(frequencyRow);
    frequencyLine->setContentsMargins(0, 0, 0, 0);
    frequencyLine->addWidget(named(new QLabel(frequencyRow), "frequency"));
    frequencyLine->addWidget(new QLabel(tr("GHz "), frequencyRow));
    frequencyLine->addStretch();
    form->addRow(tr("Frequency"), frequencyRow);
    form->addRow(tr("Data Rate"), combo("dataRate"));
    form->addRow(tr("Beacon Interval (20 - 1000)"), number("beacon", 20, 1000));
    form->addRow(tr("DTIM (1 - 255)"), number("dtim", 1, 255));
    form->addRow(tr("Fragment Length (256 - 2346)"), number("fragment", 256, 2346));
    form->addRow(tr("RTS Length (256 - 2346)"), number("rts", 256, 2346));
    form->addRow(tr("Transmit Power"), combo("txPower"));
    form->addRow(tr("Channel"), combo("channel"));
    form->addRow(tr("Radio"), combo("radio"));
    form->addRow(tr("WMM"), combo("wmm"));
    form->addRow(tr("Super Mode"), combo("superMode"));
    form->addRow(tr("Antenna Diversity"), combo("antenna"));
    form->addRow(tr("Wireless B/G Mode"), combo("wirelessMode"));
    form->addRow(tr("Preamble"), combo("preamble"));
    form->addRow(tr("IGMP Snooping"), combo("igmp"));
    // The 802.11g copy of the antenna setting shows the device's one value.
    FillCombo(Performance::Dot11Antenna, Combo(radio, "antenna"));
    FillCombo(Performance::Dot11IgmpSnooping, Combo(radio, "igmp"));
    // The rows a model shows: the 802.11a page's B/G mode only on a
    // one-radio model, its antenna and preamble only on the other; IGMP
    // once the device answered its read.
    const bool dual = IsDualBand();
    if (radio == 0) {
        form->setRowVisible(Combo(0, "wirelessMode"), !dual);
        form->setRowVisible(Combo(0, "antenna"), dual);
        form->setRowVisible(Combo(0, "preamble"), !dual);
    } else {
        form->setRowVisible(Combo(1, "antenna"), true);
    }
    form->setRowVisible(Combo(radio, "igmp"), false);

    // Value holders between the binders and the visible selectors.
    auto *superModeValue = combo("superModeValue");
    superModeValue->hide();
    for (const char *holder : kChannelEdits)
        named(new QLineEdit(page), holder)->hide();
    named(new QLineEdit(page), "dataRateValue")->hide();
    if (radio == 0) {
        combo("wifiModeA")->hide();
        named(new QLineEdit(page), "rateListA")->hide();
    } else {
        named(new QLineEdit(page), "rateListB")->hide();
        named(new QLineEdit(page), "rateListG")->hide();
    }
    auto *group = new QGroupBox(tr("Advance Data Rate Settings"), page);
    group->setObjectName(QStringLiteral("rateGroup"));
    auto *rateForm = new QFormLayout(group);
    m_rateForms[radio] = rateForm;
    form->addRow(group);
    BuildRates(radio, rateForm);

    connect(qobject_cast<CNotifyComboBox *>(Combo(radio, "superMode")), &CNotifyComboBox::SelectionChanged, this,
            [this, radio] { OnSelchangeSuperMode(radio); });
    connect(qobject_cast<CNotifyComboBox *>(Combo(radio, "wirelessMode")), &CNotifyComboBox::SelectionChanged, this,
            [this, radio] { OnSelchangeWirelessMode(radio); });
    auto *antenna = qobject_cast<CNotifyComboBox *>(Combo(radio, "antenna"));
    connect(antenna, &CNotifyComboBox::SelectionChanged, this, [this, radio] { MirrorAntenna(radio); });
}

void CPerformancePage::BuildRates(int radio, QFormLayout *form)
{
    QWidget *owner = form->parentWidget();
    auto *control = new QCheckBox(tr("Enable Data Rate Control"), owner);
    control->setObjectName(QStringLiteral("rateControl"));
    form->addRow(control);
    for (int k = 0; k < kRadioDataRates; ++k) {
        if (!PerformanceKit().HasDataRate(radio, k))
            continue;
        const RadioTables::DataRate &rate = RadioTables::kDataRates[k];
        auto *combo = new CNotifyComboBox(owner);
        combo->setObjectName(QStringLiteral("rate") + QLatin1String(rate.mb));
        FillCombo(*PerformanceKit().Model().lists.dataRates[k], combo);
        form->addRow(tr(rate.label), combo);
    }
    // Fixed by the rules: the 802.11a radio's basic rates, the 802.11g
    // radio's 802.11b rates.
    const char *fixed = radio == 0 ? "6 12 24" : "1 2 5.5 11";
    for (const QString &mb : QString::fromLatin1(fixed).split(u' '))
        Rate(radio, mb)->setEnabled(false);
    auto *reset = new QPushButton(tr("Reset"), owner);
    reset->setObjectName(QStringLiteral("reset"));
    form->addRow(reset);
    auto *rateDefault = new CNotifyComboBox(owner);
    rateDefault->setObjectName(QStringLiteral("rateDefault"));
    rateDefault->hide();
    connect(control, &QCheckBox::clicked, this, [this] { Guard([this] { UpdateRateControl(); }); });
    connect(reset, &QPushButton::clicked, this, [this, radio] {
        Combo(radio, "rateDefault")->setCurrentIndex(kSet);
        ResetRates(radio);
    });
}

void CPerformancePage::CreateBinders()
{
    const RadioTables &t = PerformanceKit();
    using G = RadioTables::Group;
    const bool dual = IsDualBand();
    const auto make = [this](const SnmpVarEntry *table, const char *name) {
        auto *binder = new CPageBinder(this);
        binder->SetTable(table, MVT_SV, 0, QLatin1String(name));
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        return binder;
    };
    Try([&] {
        m_superMode = make(t.Table(G::SuperMode), "Super Mode");
        m_superMode->Bind(0, Combo(0, "superModeValue"));
        if (dual)
            m_superMode->Bind(1, Combo(1, "superModeValue"));
        connect(m_superMode, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
            for (int radio = 0; radio < 2; ++radio)
                m_read[radio] = result.code == 0 && (radio == 0 || SecondRadio());
            OnSuperModeLoaded();
        });

        m_main = make(t.Table(G::Performance), "Performance");
        connect(m_main, &CPageBinderBase::Loaded, this, &CPerformancePage::OnRunComplete);
        const char *fields[] = {"frequency", "channelValue", "channelList", "wdsChannelList", "dataRateValue",
                                "wifiModeA", "beacon", "dtim", "fragment", "rts", "txPower", "radio", "wmm"};
        for (int e = 0; e < kPerRadio; ++e)
            m_main->Bind(e, m_sub[0]->findChild<QWidget *>(QLatin1String(fields[e])));
        if (dual) {
            for (int e = 0; e < kPerRadio; ++e)
                m_main->Bind(kPerRadio + e, m_sub[1]->findChild<QWidget *>(
                                                QLatin1String(e == WifiMode ? "wirelessMode" : fields[e])));
            m_main->Bind(PerformanceShared(RadioTables::PerfAntenna), Combo(0, "antenna"));
            m_main->Bind(PerformanceShared(RadioTables::PerfPreamble, 1), Combo(1, "preamble"));
        } else {
            m_main->Bind(kPerRadio + WifiMode, Combo(0, "wirelessMode"));
            m_main->Bind(PerformanceShared(RadioTables::PerfPreamble, 0), Combo(0, "preamble"));
        }
        m_main->Bind(PerformanceShared(RadioTables::PerfARateList), Edit(0, "rateListA"));
        m_main->Bind(PerformanceShared(RadioTables::PerfBRateList), Edit(1, "rateListB"));
        m_main->Bind(PerformanceShared(RadioTables::PerfGRateList), Edit(1, "rateListG"));
        for (int radio = 0; radio < (dual ? 2 : 1); ++radio) {
            for (int k = 0; k < 4; ++k)
                m_main->Bind(PerformanceShared(RadioTables::PerfTurboChannelLists, radio) + k, Edit(radio, kChannelEdits[3 + k]));
        }

        m_rateControl = make(t.Table(G::DataRateControl), "Data Rate Control");
        m_rateDefault = make(t.Table(G::DataRateDefault), "Data Rate Default");
        m_rates = make(t.Table(G::DataRates), "Data Rates");
        connect(m_rateDefault, &CPageBinderBase::Applied, this, &CPerformancePage::OnRateDefaultSet);
        if (dual) {
            for (int radio = 0; radio < 2; ++radio) {
                m_rateControl->Bind(radio, RateControl(radio));
                m_rateDefault->Bind(radio, Combo(radio, "rateDefault"));
            }
            int entry = 0;
            for (int radio = 0; radio < 2; ++radio) {
                for (int k = 0; k < kRadioDataRates; ++k) {
                    if (t.HasDataRate(radio, k))
                        m_rates->Bind(entry++, Rate(radio, QLatin1String(RadioTables::kDataRates[k].mb)));
                }
            }
        } else {
            MarkAll(m_rateDefault, kOff);
            // A one-radio model has no per-rate settings.
            m_forms[0]->setRowVisible(m_sub[0]->findChild<QGroupBox *>(QStringLiteral("rateGroup")), false);
        }

        m_igmp = make(t.Table(G::IgmpSnooping), "IGMP Snooping");
        m_igmp->Bind(0, Combo(0, "igmp"));
        m_igmp->Bind(1, Combo(1, "igmp"));
        if (!dual)
            Mark(m_igmp, 1, kOff);
        connect(m_igmp, &CPageBinderBase::Loaded, this, &CPerformancePage::OnIgmpLoaded);
    });
}

QList<CPageBinder *> CPerformancePage::OwnBinders() const
{
    QList<CPageBinder *> binders{m_main, m_superMode, m_rateControl, m_rates, m_rateDefault, m_igmp};
    binders.removeAll(nullptr);
    return binders;
}

bool CPerformancePage::OwnRequestsBusy() const
{
    if (m_applying)
        return true;
    for (const CPageBinder *binder : OwnBinders()) {
        if (binder->IsBusy())
            return true;
    }
    return false;
}

bool CPerformancePage::Try(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const CNVException &error) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, error.GetErrorText());
        return false;
    }
}

void CPerformancePage::MarkEntries()
{
    Try([this] {
        const bool dual = SecondRadio();
        MarkAll(m_main, kOff);
        const auto markRadio = [this](int base, std::initializer_list<int> readOnly) {
            for (int e = 0; e < kPerRadio; ++e)
                Mark(m_main, base + e, std::find(readOnly.begin(), readOnly.end(), e) != readOnly.end()
                                           ? AccessReadOnly : AccessReadWrite);
        };
        markRadio(0, {Frequency, ChannelListValue, WdsChannelListValue, WifiMode});
        if (dual) {
            markRadio(kPerRadio, {Frequency, ChannelListValue, WdsChannelListValue});
            Mark(m_main, PerformanceShared(RadioTables::PerfAntenna), AccessReadWrite);
        } else {
            Mark(m_main, kPerRadio + WifiMode, AccessReadWrite);
        }
        for (auto e : {RadioTables::PerfARateList, RadioTables::PerfBRateList, RadioTables::PerfGRateList})
            Mark(m_main, PerformanceShared(e), AccessReadOnly);
        Mark(m_main, PerformanceShared(RadioTables::PerfPreamble, dual ? 1 : 0), AccessReadWrite);
        for (int radio = 0; radio < (dual ? 2 : 1); ++radio)
            MarkTurboLists(m_main, radio);
        if (dual) {
            MarkAll(m_rateControl, AccessReadWrite);
            MarkAll(m_rateDefault, AccessReadWrite);
            MarkAll(m_rates, AccessReadWrite);
        }
    });
}

void CPerformancePage::OnSelchangeBand()
{
    ShowSubPage(m_band->currentIndex() == 1 ? 1 : 0);
}

void CPerformancePage::ShowSubPage(int radio)
{
    m_stack->setCurrentIndex(radio);
}

void CPerformancePage::OnLoaded(const SnmpResult &)
{
    // The connection test has passed (the base ran it).
    OnSelchangeBand();
    for (CPageBinder *binder : OwnBinders())
        AimAtModuleAgent(binder);
    Try([this] {
        UpdateBasicRates(true);
        Mark(m_superMode, 0, AccessReadWrite);
        Mark(m_superMode, 1, SecondRadio() ? AccessReadWrite : kOff);
        MarkEntries();
        if (m_info)
            m_info->LoadTurboModes();
        if (!m_superMode->IsBusy())
            m_superMode->Load();
        if (m_wireless) {
            m_wireless->LoadApMode();
            m_wireless->LoadMssidState();
        }
        for (CPageBinder *binder : {m_rateControl, m_main, m_rates, m_igmp}) {
            if (!binder->IsBusy())
                binder->Load();
        }
    });
    // No page of this window reads priority by SSID: WMM stays a setting of
    // both radios.
    for (int radio = 0; radio < 2; ++radio)
        Combo(radio, "wmm")->setEnabled(true);
}

int CPerformancePage::ApMode(int radio) const
{
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : -1;
}

bool CPerformancePage::AutoChannelScan(int radio) const
{
    if (!m_wireless)
        return false;
    return m_wireless->BandPage(radio)->F().autoChannel->isChecked();
}

void CPerformancePage::OnRunComplete(const SnmpResult &result)
{
    const bool dual = SecondRadio();
    Guard([&] {
        if (dual)
            UpdateRateControlAvailability();
        for (int radio = 0; radio < (dual ? 2 : 1); ++radio)
            Combo(radio, "channel")->setEnabled(!AutoChannelScan(radio));
        if (dual)
            Combo(1, "antenna")->setCurrentIndex(Combo(0, "antenna")->currentIndex());
        UpdateRadioControls();
    });
    if (!m_radioStateRequested)
        return;
    m_radioStateRequested = false;
    // A read that failed says nothing of the radios.
    if (result.code == 0)
        emit RadioStatesRead(RadioState(0), dual ? RadioState(1) : 1);
}

int CPerformancePage::RadioState(int radio) const
{
    return Combo(radio, "radio")->currentIndex();
}

void CPerformancePage::OnIgmpLoaded(const SnmpResult &result)
{
    m_igmpSupported = result.code == 0;
    ShowIgmpRows();
}

void CPerformancePage::ShowIgmpRows()
{
    for (int radio = 0; radio < 2; ++radio)
        m_forms[radio]->setRowVisible(Combo(radio, "igmp"), m_igmpSupported);
}

void CPerformancePage::FillSuperModeChoices(int firstKind, int secondKind)
{
    const int kinds[] = {firstKind, secondKind};
    for (int radio = 0; radio < (SecondRadio() ? 2 : 1); ++radio) {
        QComboBox *choices = SuperModeChoices(radio);
        choices->clear();
        switch (kinds[radio]) {
        case 0:
            choices->addItems({tr("Disable"), tr("Enable")});
            break;
        case 1:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Static Turbo"),
                               tr("Enable with Dynamic Turbo")});
            break;
        case 2:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Dynamic Turbo")});
            break;
        default:
            break;
        }
        // Filled, nothing chosen: the device's value chooses.
        choices->setCurrentIndex(-1);
    }
    // The choices may arrive after the device's values: they show again
    // (unless a read of newer values is still out).
    if (m_read[0] && !m_superMode->IsBusy())
        OnSuperModeLoaded();
}

void CPerformancePage::OnSuperModeLoaded()
{
    const int radios = SecondRadio() ? 2 : 1;
    for (int radio = 0; radio < radios; ++radio)
        SelectPrefix(SuperModeChoices(radio), Combo(radio, "superModeValue")->currentText());
    for (int radio = 0; radio < radios; ++radio) {
        QComboBox *choices = SuperModeChoices(radio);
        if (choices->currentIndex() < 0)
            SelectPrefix(choices, QLatin1String(kEnable));
    }
    // Rules that waited for the super mode run now.
    if (m_retry->isActive()) {
        m_retry->stop();
        Guard([this] { UpdateRadioControls(); });
    }
}

bool CPerformancePage::LoadSuperMode()
{
    if (!m_superMode || m_superMode->IsBusy())
        return false;
    Mark(m_superMode, 1, kOff);
    Mark(m_superMode, 0, AccessReadWrite);
    if (SecondRadio())
        Mark(m_superMode, 1, AccessReadWrite);
    AimAtModuleAgent(m_superMode);
    m_superMode->SetMode(CPageBinderBase::Synchronous);
    const bool ok = Guard([this] { m_superMode->Load(); });
    m_superMode->SetMode(CPageBinderBase::Asynchronous);
    for (int radio = 0; radio < 2; ++radio)
        m_read[radio] = ok && (radio == 0 || SecondRadio());
    if (ok)
        OnSuperModeLoaded();
    return ok;
}

void CPerformancePage::ApplySuperMode()
{
    // Nothing of the super mode is written: its entries leave every write
    // until they are read again.
    if (m_superMode)
        MarkAll(m_superMode, kOff);
}

bool CPerformancePage::SuperModeEnabled(int radio) const
{
    const auto *value = Combo(radio, "superModeValue");
    return value->currentIndex() >= 0 && value->currentIndex() != kSuperModeOff;
}

QComboBox *CPerformancePage::SuperModeChoices(int radio) const
{
    return Combo(radio, "superMode");
}

int CPerformancePage::SuperModeIndex(int radio) const
{
    return m_read[radio] ? Combo(radio, "superModeValue")->currentIndex() : -1;
}

bool CPerformancePage::LoadChannelLists()
{
    if (!m_main || m_main->IsBusy())
        return false;
    const bool dual = SecondRadio();
    MarkAll(m_main, kOff);
    for (int radio = 0; radio < (dual ? 2 : 1); ++radio) {
        for (int e : {ChannelValue, ChannelListValue, WdsChannelListValue, WifiMode})
            Mark(m_main, radio * kPerRadio + e, AccessReadOnly);
        MarkTurboLists(m_main, radio);
    }
    AimAtModuleAgent(m_main);
    m_main->SetMode(CPageBinderBase::Synchronous);
    const bool ok = Guard([this] { m_main->Load(); });
    m_main->SetMode(CPageBinderBase::Asynchronous);
    if (ok)
        Guard([this] { UpdateRadioControls(); });
    return ok;
}

QString CPerformancePage::ChannelText(int radio, ChannelField field) const
{
    const QLineEdit *edit = Edit(radio, kChannelEdits[field]);
    return edit ? edit->text() : QString();
}

bool CPerformancePage::LoadRadioWave()
{
    if (!m_main || m_main->IsBusy())
        return false;
    MarkAll(m_main, kOff);
    Mark(m_main, RadioWave, AccessReadOnly);
    if (SecondRadio())
        Mark(m_main, kPerRadio + RadioWave, AccessReadOnly);
    m_radioStateRequested = true;
    AimAtModuleAgent(m_main);
    const bool ok = Try([this] { m_main->Load(); });
    if (!ok)
        m_radioStateRequested = false;
    return ok;
}

void CPerformancePage::UpdateRadioControls()
{
    // The rate and channel choices follow the super mode: they wait for its read.
    if (m_superMode && m_superMode->IsBusy()) {
        m_retry->start();
        return;
    }
    const bool dual = SecondRadio();
    const auto text = [this](int radio, const char *name) { return Edit(radio, name)->text(); };
    // The radio whose 802.11b/g mode decides its rates: the 802.11g radio,
    // or the one radio of a one-radio model.
    const int bg = dual ? 1 : 0;
    if (dual)
        PageHelpers::FillRateCombo(text(0, "rateListA"), Combo(0, "dataRate"), text(0, "dataRateValue"));
    if (Combo(bg, "wirelessMode")->currentIndex() == kBOnly) {
        SelectPrefix(Combo(bg, "superMode"), QLatin1String(kDisable));
        SelectPrefix(Combo(bg, "superModeValue"), QLatin1String(kDisable));
        Combo(bg, "superMode")->setEnabled(false);
        PageHelpers::FillRateCombo(text(1, "rateListB"), Combo(bg, "dataRate"), text(bg, "dataRateValue"));
    } else {
        PageHelpers::FillRateCombo(text(1, "rateListG"), Combo(bg, "dataRate"), text(bg, "dataRateValue"));
        Combo(bg, "superMode")->setEnabled(true);
    }
    for (int radio = 0; radio < (dual ? 2 : 1); ++radio)
        FillChannelChoices(radio);
    UpdateRateControl();
}

void CPerformancePage::FillChannelChoices(int radio)
{
    const int mode = ApMode(radio);
    if (mode < 0)
        return;
    const int super = Combo(radio, "superModeValue")->currentIndex();
    ChannelField list;
    if (mode == kAccessPoint)
        list = super == kStaticTurbo ? StaticChannelList : super == kDynamicTurbo ? DynamicChannelList : ChannelList;
    else
        list = super == kStaticTurbo    ? WdsStaticChannelList
               : super == kDynamicTurbo ? WdsDynamicChannelList
                                        : WdsChannelList;
    auto *channel = Combo(radio, "channel");
    PageHelpers::FillComboFromList(ChannelText(radio, list), channel, ChannelText(radio, Channel));
    channel->setEnabled(!AutoChannelScan(radio));
}

void CPerformancePage::UpdateRateControlAvailability()
{
    const int radios = SecondRadio() ? 2 : 1;
    for (int radio = 0; radio < radios; ++radio) {
        const bool off = Combo(radio, "superModeValue")->currentIndex() == kSuperModeOff;
        QCheckBox *control = RateControl(radio);
        if (ApMode(radio) == kAccessPoint && off) {
            control->setEnabled(true);
        } else {
            control->setChecked(false);
            control->setEnabled(false);
        }
    }
    for (int radio = 0; radio < radios; ++radio) {
        const bool off = Combo(radio, "superModeValue")->currentIndex() == kSuperModeOff;
        QComboBox *rate = Combo(radio, "dataRate");
        if (off && !RateControl(radio)->isChecked()) {
            rate->setEnabled(true);
        } else {
            rate->setCurrentIndex(0);
            rate->setEnabled(false);
        }
    }
}

void CPerformancePage::UpdateRateControl()
{
    UpdateRateControlAvailability();
    const bool dual = SecondRadio();
    const auto enable = [this](int radio, const char *rates, bool on) {
        for (const QString &mb : QString::fromLatin1(rates).split(u' '))
            Rate(radio, mb)->setEnabled(on);
    };
    if (dual) {
        const bool checked = RateControl(0)->isChecked();
        enable(0, "9 18 36 48 54", checked);
        F<QPushButton>(0, "reset")->setEnabled(checked);
    } else if (!RateControl(0)->isChecked()) {
        enable(0, "9 18 36 48 54", false);
        F<QPushButton>(0, "reset")->setEnabled(false);
    }
    enable(0, "6 12 24", false);
    if (dual) {
        const bool checked = RateControl(1)->isChecked();
        const int mode = Combo(1, "wirelessMode")->currentIndex();
        auto *reset = F<QPushButton>(1, "reset");
        const auto showOfdm = [this](bool shown) {
            for (const QString &mb : QString::fromLatin1(kOfdmRates).split(u' '))
                m_rateForms[1]->setRowVisible(Rate(1, mb), shown);
        };
        if (mode == kBOnly) {
            // Only the 802.11b rows remain; 11 Mb follows 5.5 Mb.
            showOfdm(false);
            m_rateForms[1]->setRowVisible(reset, true);
            enable(1, "5.5 11", checked);
        } else if (mode >= 0) {
            showOfdm(true);
            m_rateForms[1]->setRowVisible(reset, true);
            if (checked) {
                if (mode == kGOnly)
                    enable(1, "5.5 11 6 12 24", false);
                else if (mode == kMixed) {
                    enable(1, "5.5 11", false);
                    enable(1, "6 12 24", true);
                }
                enable(1, "9 18 36 48 54", true);
                reset->setEnabled(true);
            } else {
                enable(1, kOfdmRates, false);
                reset->setEnabled(false);
            }
        }
    }
    UpdateBasicRates(false);
}

void CPerformancePage::UpdateBasicRates(bool keepSelection)
{
    if (SecondRadio())
        PageHelpers::UpdateBasicRates([this](int radio, const QString &mb) { return Rate(radio, mb); },
                                      Combo(1, "wirelessMode")->currentIndex(), keepSelection);
}

void CPerformancePage::ResetRates(int radio)
{
    if (!m_rateDefault || m_rateDefault->IsBusy() || m_rates->IsBusy())
        return;
    AimAtModuleAgent(m_rateDefault);
    AimAtModuleAgent(m_rates);
    Guard([&] {
        MarkAll(m_rateDefault, kOff);
        MarkAll(m_rates, kOff);
        Mark(m_rateDefault, radio, AccessReadWrite);
        for (int k = 0; k < kRadioDataRates; ++k) {
            if (PerformanceKit().HasDataRate(radio, k))
                Mark(m_rates, PerformanceKit().DataRateIndex(radio, k), AccessReadWrite);
        }
        m_rateDefault->Apply(true, true);
    });
}

void CPerformancePage::OnRateDefaultSet(const SnmpResult &result)
{
    // The rates are read again only once the device restored them: the
    // marked radio's alone.
    if (result.code == 0)
        Guard([this] { m_rates->Load(); });
}

void CPerformancePage::OnSelchangeSuperMode(int radio)
{
    auto *value = Combo(radio, "superModeValue");
    if (!SelectPrefix(value, SuperModeChoices(radio)->currentText()))
        value->setCurrentIndex(0);
    Guard([this] { UpdateRadioControls(); });
    if (value->currentIndex() == kSuperModeOff || !m_wireless)
        return;
    // Super mode and Multi-SSID exclude each other on a radio.
    const bool dual = SecondRadio();
    if (m_wireless->MultiSsidState(radio) != 1)
        return;
    const bool first = radio == 0 && dual;
    ModalSeam::Message(this, ModalSeam::Icon::Warning,
                       first ? tr("If you Enable Super Mode,IEEE802.11a MSSID will be disabled!")
                             : tr("If you Enable Super Mode,IEEE802.11g MSSID will be disabled!"));
}

void CPerformancePage::OnSelchangeWirelessMode(int radio)
{
    if (radio == 1) {
        auto *preamble = Combo(1, "preamble");
        if (Combo(1, "wirelessMode")->currentIndex() == kBOnly) {
            preamble->setCurrentIndex(0);
            preamble->setEnabled(false);
        } else {
            preamble->setEnabled(true);
        }
    }
    Guard([this] { UpdateRadioControls(); });
}

void CPerformancePage::MirrorAntenna(int from)
{
    if (!SecondRadio())
        return;
    auto *other = Combo(1 - from, "antenna");
    const QSignalBlocker quiet(other);
    other->setCurrentIndex(Combo(from, "antenna")->currentIndex());
}

PageCheck CPerformancePage::Check()
{
    for (int radio = 0; radio < (SecondRadio() ? 2 : 1); ++radio) {
        const auto text = [&](const char *name) { return Edit(radio, name)->text(); };
        const RadioVerdict verdict = RadioRules::CheckPerformanceNumbers(
            PerformanceKit().Model(), radio, {text("beacon"), text("dtim"), text("fragment"), text("rts")});
        if (verdict.Passed())
            continue;
        m_band->setCurrentIndex(radio);
        ShowSubPage(radio);
        QLineEdit *edit = Edit(radio, PerformanceEditOf(verdict.field));
        edit->clear();
        PageCheck check(verdict.message, edit);
        check.bringToFront = false;
        return check;
    }
    return PageCheck::Pass();
}

bool CPerformancePage::WriteOwn()
{
    if (m_applying)
        return false;
    const bool dual = SecondRadio();
    for (int radio = 0; radio < (dual ? 2 : 1); ++radio) {
        PageHelpers::TakeChoice(Combo(radio, "channel"), Edit(radio, "channelValue"));
        PageHelpers::TakeChoice(Combo(radio, "dataRate"), Edit(radio, "dataRateValue"));
    }
    MarkEntries();
    const bool firstOff = RadioState(0) == kRadioOff;
    const bool secondOff = dual && RadioState(1) == kRadioOff;
    if (firstOff || secondOff) {
        const QString text = firstOff && secondOff
                                 ? tr("11a and 11g Radio has been turned off,the Rogue AP AP Detection will be invalid!")
                             : firstOff ? tr("11a Radio has been turned off,the Rogue AP AP Detection will be invalid!")
                                        : tr("11g Radio has been turned off,the Rogue AP AP Detection will be invalid!");
        ModalSeam::Message(this, ModalSeam::Icon::Warning, text);
    }
    // IGMP snooping is one setting for both radios: the shown radio's.
    if (dual) {
        const int shown = m_band->currentIndex() == 1 ? 1 : 0;
        Combo(1 - shown, "igmp")->setCurrentIndex(Combo(shown, "igmp")->currentIndex());
    }
    QList<CPageBinder *> chain;
    for (CPageBinder *binder : {m_main, m_superMode, m_rateControl, m_rates}) {
        if (HasWritable(binder))
            chain << binder;
    }
    if (m_igmpSupported)
        chain << m_igmp;
    for (CPageBinder *binder : std::as_const(chain))
        AimAtModuleAgent(binder);
    ShowStatus(tr("Send SNMP packet,Please wait!"));
    SetApplyRunning(true);
    QList<PageStep> steps;
    for (CPageBinder *binder : std::as_const(chain))
        steps << PageStep::Write(binder);
    RunInOrder(steps, [this](const SnmpResult &result) {
        FinishApply(result.code == 0 ? tr("Setting Success!") : tr("Setting Error!") + QLatin1Char(' ') + result.message);
    });
    return true;
}

void CPerformancePage::FinishApply(const QString &status)
{
    SetApplyRunning(false);
    ShowStatus(status);
}

void CPerformancePage::SetApplyRunning(bool running)
{
    m_applying = running;
    m_apply->setEnabled(!running);
    for (int radio = 0; radio < 2; ++radio) {
        if (running)
            F<QPushButton>(radio, "reset")->setEnabled(false);
    }
    if (!running)
        Guard([this] { UpdateRateControl(); });
    NoteBusyChange();
}

} // namespace Trv6830
