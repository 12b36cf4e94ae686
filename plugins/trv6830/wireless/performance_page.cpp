#include "plugins/trv6830/wireless/performance_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace Trv6830 {

namespace {

// Indices of the selectors the rules read (besides kAccessPoint).
constexpr int kPerfSuperModeOff = 3;
constexpr int kPerfBOnly = 0;
constexpr int kPerfGOnly = 1;
constexpr int kPerfMixed = 2;
constexpr char kPerfDisable[] = "Disable";
constexpr char kPerfEnable[] = "Enable";
constexpr char kPerfOfdmRates[] = "6 9 12 18 24 36 48 54";
constexpr char kPerfCckRates[] = "1 2 5.5 11";
constexpr int kPerfRadioOff = 0;
constexpr int kPerfLongPreamble = 0;
// The ACK time-out's range (microseconds).
constexpr int kPerfAckTimeMax = 4095;

// The single-band build's one radio has the per-rate settings.
bool PerfOneRadioRateGroup()
{
    return !IsDualBand() && ThisModelIdentity().perfOneRadioRateGroup;
}

RadioPerformanceView Trv6830PerformanceView()
{
    RadioPerformanceView view;
    view.radios = IsDualBand() ? 2 : 1;
    // A one-radio model has no per-rate settings, except the single-band build.
    view.rateGroup = IsDualBand() || PerfOneRadioRateGroup();
    view.statusLines = PerfOneRadioRateGroup();
    // The single-band build names its one radio itself (CPerformancePage::WriteOwn).
    if (!PerfOneRadioRateGroup())
        view.radioOffWarning = QT_TRANSLATE_NOOP("Trv6830::CPerformancePage",
                                                 "%1 Radio has been turned off,the Rogue AP AP Detection will be invalid!");
    return view;
}

// The ACK time (mode and time-out) of the single-band build's radio: kept
// in the page, never read or written.
const SnmpVarEntry *PerfAckTimeTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.1.1.1.31.1", "dot11ACKTimeMode", SyntaxInteger, AccessInvalid},
        {"2.1.3.3.1.1.1.32.1", "dot11ACKTimeOut", SyntaxInteger, AccessInvalid},
    });
    return table;
}

// The RTS length of each radio instance (the radio table's entries of
// dot11RtsLength .1 and .2), copied out of the radio table: the
// single-band build's page keeps a binder over them beside the main one.
const SnmpVarEntry *PerfRtsTable(const RadioTables &tables)
{
    static const std::vector<SnmpVarEntry> table = [&tables] {
        const SnmpVarEntry *radio = tables.Table(RadioTables::Group::Performance);
        return std::vector<SnmpVarEntry>{radio[RadioTables::PerfRts],
                                         radio[RadioTables::kPerformancePerRadio + RadioTables::PerfRts], {}};
    }();
    return table.data();
}

// The first item that begins with `text` (letter case ignored) chosen;
// false when there is none.
bool SelectPrefix(QComboBox *combo, const QString &text)
{
    for (int i = 0; !text.isEmpty() && i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent)
    : CRadioPerformancePage(Trv6830Mib::Radio(), Trv6830PerformanceView(), parent)
{
    // The title's own font, 8 pixels high, its letters 8 wide; the
    // single-band build's title keeps the page's font.
    AddTitle(tr("Advanced Wireless Settings"), PerfOneRadioRateGroup() ? 0 : 8, 8);
    for (int radio = 0; radio < Radios(); ++radio) {
        // The choices come with the radio's turbo kind (FillSuperModeChoices).
        Fields(radio)[kSuperMode]->clear();
        connect(qobject_cast<CNotifyComboBox *>(Fields(radio)[kWirelessMode]), &CNotifyComboBox::SelectionChanged,
                this, [this, radio] { OnSelchangeWirelessMode(radio); });
        // Fixed by the rules: the 802.11a radio's basic rates, the 802.11g
        // radio's 802.11b rates (the rules free 5.5 and 11 Mb where they apply).
        const bool bgRadio = radio == BgRadio() && (SecondRadio() || PerfOneRadioRateGroup());
        for (const QString &mb : QString::fromLatin1(bgRadio ? kPerfCckRates : "6 12 24").split(u' '))
            Rate(radio, mb)->setEnabled(false);
    }
    connect(m_main, &CPageBinderBase::Loaded, this, &CPerformancePage::OnMainRead);
    if (PerfOneRadioRateGroup())
        BuildOneRadioRows();
}

void CPerformancePage::BuildOneRadioRows()
{
    // The device-wide antenna is this radio's row.
    QComboBox *antenna = Fields(0)[kAntenna];
    Guard([&] { m_main->Bind(Tables().PerformanceIndex(RadioTables::PerfAntenna), antenna); });
    qobject_cast<QFormLayout *>(SubPage(0)->layout())->setRowVisible(antenna, true);
    // The ACK time: its binder and fields exist, hidden; nothing of it is
    // offered, read or written.
    auto *ackGroup = new QGroupBox(tr("ACK Time"), SubPage(0));
    ackGroup->setObjectName(QStringLiteral("ackTimeGroup"));
    auto *ackForm = new QFormLayout(ackGroup);
    m_ackMode = new QCheckBox(tr("Enable ACK Time"), ackGroup);
    m_ackMode->setObjectName(QStringLiteral("ackTimeMode"));
    m_ackTimeout = new QLineEdit(ackGroup);
    m_ackTimeout->setObjectName(QStringLiteral("ackTimeOut"));
    m_ackTimeout->setValidator(new QIntValidator(0, kPerfAckTimeMax, m_ackTimeout));
    m_ackTimeout->setEnabled(false);
    ackForm->addRow(m_ackMode);
    ackForm->addRow(tr("ACK Time Out"), m_ackTimeout);
    connect(m_ackMode, &QCheckBox::toggled, m_ackTimeout, &QLineEdit::setEnabled);
    ackGroup->hide();
    m_ackTime = new CPageBinder(this);
    // The RTS lengths: a binder of their own over the radio's RTS field,
    // beside the main binder that reads and writes it; the page neither
    // reads nor writes through it.
    m_rtsLengths = new CPageBinder(this);
    Guard([&] {
        m_ackTime->SetTable(PerfAckTimeTable(), MVT_SV, 0, QStringLiteral("ACK Time"));
        m_ackTime->Bind(0, m_ackMode);
        m_ackTime->Bind(1, m_ackTimeout);
        m_rtsLengths->SetTable(PerfRtsTable(Tables()), MVT_SV, 0, QStringLiteral("RTS"));
        m_rtsLengths->Bind(0, Fields(0)[kRts]);
    });
}

int CPerformancePage::BgRadio() const
{
    return SecondRadio() ? 1 : 0;
}

void CPerformancePage::PrepareRequests()
{
    CRadioPerformancePage::PrepareRequests();
    MarkOneRadioAntenna();
}

void CPerformancePage::MarkOneRadioAntenna()
{
    if (PerfOneRadioRateGroup())
        Mark(m_main, Tables().PerformanceIndex(RadioTables::PerfAntenna), AccessReadWrite);
}

CPerformancePage::~CPerformancePage() = default;

void CPerformancePage::SetPages(CInfoPage *info, CWirelessPage *wireless)
{
    m_info = info;
    m_wireless = wireless;
}

int CPerformancePage::ApModeIndex(int radio) const
{
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : -1;
}

bool CPerformancePage::AutoChannelScan(int radio) const
{
    return m_wireless && m_wireless->BandPage(radio)->F().autoChannel->isChecked();
}

QList<PageStep> CPerformancePage::FollowingReads()
{
    // A refresh writes the super mode again; the turbo kinds, AP modes and
    // Multi-SSID states the rules read come first.
    m_superModeWrites = true;
    QList<PageStep> steps;
    // Every rate may be basic: the choice is back before the device's values.
    if (PerfOneRadioRateGroup())
        steps << PageStep::Call([this] { PageHelpers::UpdateBgBasicRates(OneRadioRate(), RateMode(0), true); });
    if (m_info)
        steps << PageStep::AfterRequestsOf(m_info, [this] { m_info->LoadTurboModes(); });
    if (m_wireless) {
        steps << PageStep::AfterRequestsOf(m_wireless, [this] {
            m_wireless->LoadApMode();
            m_wireless->LoadMssidState();
        });
    }
    return steps << CRadioPerformancePage::FollowingReads();
}

void CPerformancePage::OnMainRead(const SnmpResult &result)
{
    if (!m_radioStateRequested)
        return;
    m_radioStateRequested = false;
    // A read that failed says nothing of the radios.
    if (result.code == 0)
        emit RadioStatesRead(RadioState(0), SecondRadio() ? RadioState(1) : 1);
}

void CPerformancePage::FillSuperModeChoices(int firstKind, int secondKind)
{
    const int kinds[] = {firstKind, secondKind};
    for (int radio = 0; radio < Radios(); ++radio) {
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
    if (m_superModeRead && !m_superMode->IsBusy()) {
        for (int radio = 0; radio < Radios(); ++radio)
            ShowSuperMode(radio);
    }
}

void CPerformancePage::ShowSuperMode(int radio)
{
    QComboBox *choices = SuperModeChoices(radio);
    if (!SelectPrefix(choices, Fields(radio)[kSuperModeValue]->currentText()))
        SelectPrefix(choices, QLatin1String(kPerfEnable));
}

void CPerformancePage::TakeSuperMode(int radio)
{
    QComboBox *value = Fields(radio)[kSuperModeValue];
    if (!SelectPrefix(value, SuperModeChoices(radio)->currentText()))
        value->setCurrentIndex(0);
    WarnOfMultiSsid(radio);
}

void CPerformancePage::WarnOfMultiSsid(int radio)
{
    // Super mode and Multi-SSID exclude each other on a radio.
    if (Fields(radio)[kSuperModeValue]->currentIndex() == kPerfSuperModeOff || !m_wireless
        || m_wireless->MultiSsidState(radio) != 1)
        return;
    ModalSeam::Message(this, ModalSeam::Icon::Warning,
                       radio == 0 && SecondRadio() ? tr("If you Enable Super Mode,IEEE802.11a MSSID will be disabled!")
                                                   : tr("If you Enable Super Mode,IEEE802.11g MSSID will be disabled!"));
}

bool CPerformancePage::LoadSuperMode()
{
    if (m_superMode->IsBusy())
        return false;
    MarkAll(m_superMode, AccessInvalid);
    for (int radio = 0; radio < Radios(); ++radio)
        Mark(m_superMode, radio, AccessReadWrite);
    m_superModeWrites = true;
    AimAtModuleAgent(m_superMode);
    m_superMode->SetMode(CPageBinderBase::Synchronous);
    const bool ok = Guard([this] { m_superMode->Load(); });
    m_superMode->SetMode(CPageBinderBase::Asynchronous);
    m_superModeRead = ok;
    for (int radio = 0; ok && radio < Radios(); ++radio)
        ShowSuperMode(radio);
    return ok;
}

void CPerformancePage::ApplySuperMode()
{
    // Nothing of the super mode is written: its entries leave every write
    // until they are read again.
    m_superModeWrites = false;
    MarkAll(m_superMode, AccessInvalid);
}

bool CPerformancePage::WritesSuperMode() const
{
    return m_superModeWrites && CRadioPerformancePage::WritesSuperMode();
}

bool CPerformancePage::SuperModeEnabled(int radio) const
{
    if (radio >= Radios())
        return false;
    const int index = Fields(radio)[kSuperModeValue]->currentIndex();
    return index >= 0 && index != kPerfSuperModeOff;
}

QComboBox *CPerformancePage::SuperModeChoices(int radio) const
{
    return radio < Radios() ? Fields(radio)[kSuperMode] : nullptr;
}

int CPerformancePage::SuperModeIndex(int radio) const
{
    return HasSuperMode(radio) ? Fields(radio)[kSuperModeValue]->currentIndex() : -1;
}

bool CPerformancePage::LoadChannelLists()
{
    if (m_main->IsBusy())
        return false;
    MarkAll(m_main, AccessInvalid);
    for (int radio = 0; radio < Radios(); ++radio) {
        const int base = radio * RadioTables::kPerformancePerRadio;
        for (int e : {RadioTables::PerfChannel, RadioTables::PerfChannelList, RadioTables::PerfWdsChannelList,
                      RadioTables::PerfWifiMode})
            Mark(m_main, base + e, AccessReadOnly);
        const int turbo = Tables().PerformanceIndex(RadioTables::PerfTurboChannelLists, radio);
        for (int k = 0; k < RadioTables::kTurboChannelLists; ++k)
            Mark(m_main, turbo + k, AccessReadOnly);
    }
    AimAtModuleAgent(m_main);
    m_main->SetMode(CPageBinderBase::Synchronous);
    const bool ok = Guard([this] { m_main->Load(); });
    m_main->SetMode(CPageBinderBase::Asynchronous);
    if (ok)
        Guard([this] { UpdateRules(); });
    return ok;
}

QString CPerformancePage::ChannelText(int radio, ChannelField field) const
{
    if (radio >= Radios())
        return {};
    const PageFieldSet &f = Fields(radio);
    switch (field) {
    case Channel:
        return f[kChannelValue]->text();
    case ChannelList:
        return f[kChannelList]->text();
    case WdsChannelList:
        return f[kWdsChannelList]->text();
    default:
        return TurboList(radio, field - DynamicChannelList)->text();
    }
}

bool CPerformancePage::LoadRadioWave()
{
    if (m_main->IsBusy())
        return false;
    MarkAll(m_main, AccessInvalid);
    for (int radio = 0; radio < Radios(); ++radio)
        Mark(m_main, radio * RadioTables::kPerformancePerRadio + RadioTables::PerfRadioWave, AccessReadOnly);
    m_radioStateRequested = true;
    AimAtModuleAgent(m_main);
    try {
        m_main->Load();
        return true;
    } catch (const CNVException &error) {
        m_radioStateRequested = false;
        if (PerfOneRadioRateGroup())
            ShowStatus(error.GetErrorText());
        else
            ModalSeam::Message(this, ModalSeam::Icon::Warning, error.GetErrorText());
        return false;
    }
}

int CPerformancePage::RadioState(int radio) const
{
    return radio < Radios() ? Fields(radio)[kRadioWave]->currentIndex() : -1;
}

void CPerformancePage::UpdateRules()
{
    // The rate and channel choices follow the super mode: a read of it
    // still out runs them again when it ends.
    if (m_superMode->IsBusy())
        return;
    // The radio whose 802.11b/g mode decides its rates: the 802.11g radio,
    // or the one radio of a one-radio model.
    const int bg = SecondRadio() ? 1 : 0;
    const PageFieldSet &g = Fields(bg);
    if (SecondRadio()) {
        const PageFieldSet &a = Fields(0);
        PageHelpers::FillRateCombo(a[kRateList]->text(), a[kDataRate], a[kDataRateValue]->text());
    }
    const bool bOnly = g[kWirelessMode]->currentIndex() == kPerfBOnly;
    if (bOnly) {
        SelectPrefix(g[kSuperMode], QLatin1String(kPerfDisable));
        SelectPrefix(g[kSuperModeValue], QLatin1String(kPerfDisable));
    }
    g[kSuperMode]->setEnabled(!bOnly);
    PageHelpers::FillRateCombo((bOnly ? g[kBRateList] : g[kRateList])->text(), g[kDataRate], g[kDataRateValue]->text());
    for (int radio = 0; radio < Radios(); ++radio)
        FillChannelChoices(radio);
    if (PerfOneRadioRateGroup()) {
        // The single-band build's channel is chosen on its Wireless page only.
        g[kChannel]->setEnabled(false);
        FollowBgMode(bg);
    }
    UpdateRateRules();
}

void CPerformancePage::FollowBgMode(int radio)
{
    // 802.11b alone has only the long preamble.
    QComboBox *preamble = Fields(radio)[kPreamble];
    const bool bOnly = Fields(radio)[kWirelessMode]->currentIndex() == kPerfBOnly;
    if (bOnly)
        preamble->setCurrentIndex(kPerfLongPreamble);
    preamble->setEnabled(!bOnly);
}

void CPerformancePage::UpdateRateControlAvailability()
{
    // Rate control only as an access point without super mode; the data
    // rate only without either.
    for (int radio = 0; radio < Radios(); ++radio) {
        const PageFieldSet &f = Fields(radio);
        const bool off = f[kSuperModeValue]->currentIndex() == kPerfSuperModeOff;
        QCheckBox *control = f[kRateControl];
        const bool free = ApModeIndex(radio) == kAccessPoint && off;
        if (!free)
            control->setChecked(false);
        control->setEnabled(free);
    }
    for (int radio = 0; radio < Radios(); ++radio) {
        const PageFieldSet &f = Fields(radio);
        const bool off = f[kSuperModeValue]->currentIndex() == kPerfSuperModeOff;
        QComboBox *rate = f[kDataRate];
        const bool free = off && !f[kRateControl]->isChecked();
        if (!free)
            rate->setCurrentIndex(0);
        rate->setEnabled(free);
    }
}

void CPerformancePage::UpdateRateRules()
{
    UpdateRateControlAvailability();
    const auto enable = [this](int radio, const char *rates, bool on) {
        for (const QString &mb : QString::fromLatin1(rates).split(u' '))
            Rate(radio, mb)->setEnabled(on);
    };
    const PageFieldSet &a = Fields(0);
    if (!PerfOneRadioRateGroup()) {
        if (SecondRadio() || !a[kRateControl]->isChecked()) {
            const bool checked = SecondRadio() && a[kRateControl]->isChecked();
            enable(0, "9 18 36 48 54", checked);
            a[kReset]->setEnabled(checked);
        }
        enable(0, "6 12 24", false);
    }
    if (SecondRadio() || PerfOneRadioRateGroup()) {
        const int bg = BgRadio();
        const PageFieldSet &g = Fields(bg);
        const bool checked = g[kRateControl]->isChecked();
        const int mode = g[kWirelessMode]->currentIndex();
        auto *rateForm = qobject_cast<QFormLayout *>(g.Section(kRateSection)->layout());
        const auto showOfdm = [&](bool shown) {
            for (const QString &mb : QString::fromLatin1(kPerfOfdmRates).split(u' '))
                rateForm->setRowVisible(Rate(bg, mb), shown);
        };
        if (mode == kPerfBOnly) {
            // Only the 802.11b rows remain; 11 Mb follows 5.5 Mb.
            showOfdm(false);
            // The single-band build's Reset goes with the rows it resets.
            if (PerfOneRadioRateGroup())
                rateForm->setRowVisible(g[kReset], false);
            enable(bg, "5.5 11", checked);
        } else if (mode >= 0) {
            showOfdm(true);
            rateForm->setRowVisible(g[kReset], true);
            if (checked) {
                if (mode == kPerfGOnly) {
                    enable(bg, "5.5 11 6 12 24", false);
                } else if (mode == kPerfMixed) {
                    enable(bg, "5.5 11", false);
                    enable(bg, "6 12 24", true);
                }
                enable(bg, "9 18 36 48 54", true);
            } else {
                enable(bg, kPerfOfdmRates, false);
            }
            g[kReset]->setEnabled(checked);
        }
    }
    UpdateBasicRates();
}

void CPerformancePage::UpdateBasicRates()
{
    if (PerfOneRadioRateGroup())
        PageHelpers::UpdateBgBasicRates(OneRadioRate(), Fields(0)[kWirelessMode]->currentIndex(), false);
    if (SecondRadio())
        PageHelpers::UpdateBasicRates([this](int radio, const QString &mb) { return Rate(radio, mb); },
                                      Fields(1)[kWirelessMode]->currentIndex(), false);
}

std::function<QComboBox *(const QString &mb)> CPerformancePage::OneRadioRate() const
{
    return [this](const QString &mb) { return Rate(0, mb); };
}

void CPerformancePage::OnSelchangeWirelessMode(int radio)
{
    if (PerfOneRadioRateGroup())
        return;  // UpdateRules follows the mode, after every read too
    if (radio != 1)
        return;
    // 802.11b alone has only the long preamble.
    QComboBox *preamble = Fields(1)[kPreamble];
    const bool bOnly = Fields(1)[kWirelessMode]->currentIndex() == kPerfBOnly;
    if (bOnly)
        preamble->setCurrentIndex(0);
    preamble->setEnabled(!bOnly);
}

PageCheck CPerformancePage::Refusal(int radio, const RadioVerdict &verdict, QLineEdit *field)
{
    // The page shows the radio's sub-page itself.
    PageCheck check = CRadioPerformancePage::Refusal(radio, verdict, field);
    check.bringToFront = false;
    return check;
}

bool CPerformancePage::WriteOwn()
{
    if (!CRadioPerformancePage::WriteOwn())
        return false;
    MarkOneRadioAntenna();
    // The single-band build's warning names its one (802.11g) radio; the
    // settings are sent all the same.
    if (PerfOneRadioRateGroup() && RadioState(0) == kPerfRadioOff)
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("11g Radio has been turned off,the Rogue AP AP Detection will be invalid!"));
    // IGMP snooping is one setting for both radios: the shown radio's.
    const int shown = BandSelector()->currentIndex() == 1 ? 1 : 0;
    for (int radio = 0; radio < Radios(); ++radio)
        Fields(radio)[kIgmp]->setCurrentIndex(Fields(shown)[kIgmp]->currentIndex());
    ShowStatus(tr("Send SNMP packet,Please wait!"));
    return true;
}

void CPerformancePage::OnApplied(const SnmpResult &result)
{
    CRadioPerformancePage::OnApplied(result);
    if (result.code != 0)
        ShowStatus(tr("Setting Error!") + QLatin1Char(' ') + result.message);
}

} // namespace Trv6830
