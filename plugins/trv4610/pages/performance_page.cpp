#include "plugins/trv4610/pages/performance_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/rogue_ap_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>

#include <memory>

namespace {

constexpr int kPerformanceAccessPoint = 0;
constexpr int kPerformanceWds = 2;
constexpr int kPerformanceRtsFloor = 256;

// The family's names: the kit's with the radio's number ("beacon1"), a few
// of its own ("power1"), the rates as "rate<radio>_<Mb>".
QString Trv4610PerformanceName(const char *kitName, int radio)
{
    static const QHash<QString, QString> kOwn = {
        {QStringLiteral("txPower"), QStringLiteral("power")},
        {QStringLiteral("wirelessMode"), QStringLiteral("wifiMode")},
        {QStringLiteral("dataRateValue"), QStringLiteral("rateValue")},
        {QStringLiteral("rateDefault"), QStringLiteral("setDefault")},
    };
    const QString kit = QLatin1String(kitName);
    const QString number = QString::number(radio + 1);
    if (kit.startsWith(QLatin1String("rate")) && kit.size() > 4 && (kit[4].isDigit()))
        return QStringLiteral("rate%1_%2").arg(number, kit.mid(4));
    // The device-wide rate lists: the 802.11a list on the first radio of
    // two, the 802.11b and 802.11g lists on the other.
    if (radio == 1 && kit == QLatin1String("rateList"))
        return QStringLiteral("gRateList") + number;
    if (radio == 1 && kit == QLatin1String("bRateList"))
        return QStringLiteral("rateList") + number;
    return kOwn.value(kit, kit) + number;
}

RadioPerformanceView Trv4610PerformanceView()
{
    RadioPerformanceView view;
    view.subPages[0] = "11a";
    view.subPages[1] = "11g";
    view.fieldName = Trv4610PerformanceName;
    view.applyName = "performanceApply";
    view.radios = Trv4610::IsDualBand() ? 2 : 1;
    view.statusLines = true;
    view.rateGroup = ThisModelIdentity().performanceExtraObjects;
    view.checksOnOwnApply = true;
    view.radioOffWarning = QT_TRANSLATE_NOOP("CPerformancePage",
                                             "%1 Radio has been turned off,the Rogue AP AP Detection will be invalid!");
    return view;
}

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent)
    : CRadioPerformancePage(TrvWirelessMib::Radio(), Trv4610PerformanceView(), parent)
{
    // The title's own font: 8 pixels high, its letters 8 wide; or the
    // page's, where the model's record says so.
    AddTitle(tr("Advance Wireless Settings"), ThisModelIdentity().performanceTitleOwnFont ? 8 : 0, 8);
    m_rts = new CPageBinder(this);
    m_rts->SetTable(Tables().Table(RadioTables::Group::Performance), MVT_SV, 0, QStringLiteral("RTS Length"));
    MarkAll(m_rts, AccessInvalid);
    Guard([this] {
        for (int radio = 0; radio < Radios(); ++radio)
            m_rts->Bind(radio * RadioTables::kPerformancePerRadio + RadioTables::PerfRts, Fields(radio)[kRts]);
    });
    connect(m_rts, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    connect(m_main, &CPageBinderBase::Loaded, this, &CPerformancePage::OnMainRead);
    connect(m_rateControl, &CPageBinderBase::Loaded, this, &CPerformancePage::OnDataRateControlLoaded);
}

CPerformancePage::~CPerformancePage() = default;

int CPerformancePage::ApModeIndex(int radio) const
{
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : kPerformanceAccessPoint;
}

bool CPerformancePage::AutoChannelScan(int radio) const
{
    return m_wireless && m_wireless->AutoChannelScanBox(radio)->isChecked();
}

bool CPerformancePage::OwnRequestsBusy() const
{
    return m_rts->IsBusy() || CRadioPerformancePage::OwnRequestsBusy();
}

void CPerformancePage::PrepareOwn(CPageBinder *binder)
{
    CPluginPage::PrepareRequests();
    AimAtModuleAgent(binder);
}

QList<PageStep> CPerformancePage::FollowingReads()
{
    // The AP-mode selectors and the automatic scan boxes show the device's
    // values before the rules read them; the WMM rows follow the
    // Multi-SSID page's priorities once everything is read.
    QList<PageStep> steps;
    if (m_wireless)
        steps << PageStep::Call([this] { m_wireless->LoadApMode(); }).ContinueOnFailure();
    // A revision with the radio settings alone reads nothing more.
    if (!ThisModelIdentity().performanceExtraObjects)
        return steps;
    steps << CRadioPerformancePage::FollowingReads();
    steps << PageStep::Call([this] { FollowPriorities(); }).ContinueOnFailure();
    return steps;
}

void CPerformancePage::FollowPriorities()
{
    // With priorities on, the networks' WMM follows their priority: the
    // radios' WMM boxes are the Multi-SSID page's to decide.
    const bool byPriority = m_multiSsid && m_multiSsid->LoadMssidState() && m_multiSsid->PriorityBox()->isChecked();
    for (int radio = 0; radio < Radios(); ++radio)
        Fields(radio)[kWmm]->setEnabled(!byPriority);
}

void CPerformancePage::OnMainRead(const SnmpResult &result)
{
    if (!m_radioCheck)
        return;
    m_radioCheck = false;
    // A read that failed says nothing of the radios.
    if (result.code != 0)
        return;
    const int first = Fields(0)[kRadioWave]->currentIndex();
    const int second = Radios() == 2 ? Fields(1)[kRadioWave]->currentIndex() : 1;
    // Every radio read tells the Rogue AP page, so that a radio switched on
    // again makes detection possible again.
    if (m_rogueAp)
        m_rogueAp->ApplyRadioState(first, second, false);
}

void CPerformancePage::OnDataRateControlLoaded(const SnmpResult &result)
{
    m_rateGroupRead = result.code == 0;
    SetRateGroupShown(HasRateGroup());
    // A read of its own (the Wireless page's) finds the radio settings shown.
    if (m_rateGroupRead && !m_main->IsBusy() && !m_rates->IsBusy())
        Guard([this] { UpdateRateRules(); });
}

PageCheck CPerformancePage::Refusal(int radio, const RadioVerdict &verdict, QLineEdit *field)
{
    PageCheck check = CRadioPerformancePage::Refusal(radio, verdict, field);
    // The first radio's DTIM refusal comes under its own caption.
    if (radio == 0 && verdict.field == RadioField::Dtim)
        check.caption = tr("wrong");
    return check;
}

void CPerformancePage::SetBasicChoice(QComboBox *combo, bool basic, bool keep)
{
    PageHelpers::SetBasicChoice(combo, basic, keep);
}

void CPerformancePage::LoadRtsLength()
{
    PrepareOwn(m_rts);
    MarkAll(m_rts, AccessInvalid);
    for (int radio = 0; radio < Radios(); ++radio)
        Mark(m_rts, radio * RadioTables::kPerformancePerRadio + RadioTables::PerfRts, AccessReadWrite);
    m_rts->Load();
}

QList<PageStep> CPerformancePage::RtsMinimumWrites()
{
    auto raised = std::make_shared<bool>(false);
    return {PageStep::Call([this, raised] {
                MarkAll(m_rts, AccessInvalid);
                *raised = false;
                for (int radio = 0; radio < Radios(); ++radio) {
                    if (ApModeIndex(radio) != kPerformanceAccessPoint)
                        continue;
                    QLineEdit *edit = Fields(radio)[kRts];
                    if (PageHelpers::ParseNumber(edit->text(), 0) < kPerformanceRtsFloor) {
                        edit->setText(QString::number(kPerformanceRtsFloor));
                        Mark(m_rts, radio * RadioTables::kPerformancePerRadio + RadioTables::PerfRts, AccessReadWrite);
                        *raised = true;
                    }
                }
            }),
            PageStep::Write(m_rts).When([raised] { return *raised; }).Before([this] { PrepareOwn(m_rts); })};
}

QList<PageStep> CPerformancePage::SuperModeWrites()
{
    // Super mode stays off outside the WDS modes; these devices never set
    // the flag that would write it.
    return {PageStep::Call([this] {
                MarkAll(m_superMode, AccessInvalid);
                for (int radio = 0; radio < Radios(); ++radio) {
                    if (ApModeIndex(radio) == kPerformanceWds)
                        continue;
                    for (QComboBox *combo : {Fields(radio)[kSuperMode], Fields(radio)[kSuperModeValue]})
                        combo->setCurrentIndex(combo->findText(QStringLiteral("Disable")));
                    Mark(m_superMode, radio, AccessReadWrite);
                }
            }),
            PageStep::Write(m_superMode)
                .When([this] { return m_superModeFlags[0]; })
                .Before([this] { PrepareOwn(m_superMode); })};
}

void CPerformancePage::LoadSuperMode()
{
    PrepareOwn(m_superMode);
    MarkAll(m_superMode, AccessInvalid);
    for (int radio = 0; radio < Radios(); ++radio)
        Mark(m_superMode, radio, AccessReadWrite);
    if (m_superModeFlags[0])
        m_superMode->Load();
}

void CPerformancePage::LoadRadioWave()
{
    if (m_main->IsBusy())
        return;
    PrepareOwn(m_main);
    Guard([this] {
        MarkAll(m_main, AccessInvalid);
        for (int radio = 0; radio < Radios(); ++radio)
            Mark(m_main, radio * RadioTables::kPerformancePerRadio + RadioTables::PerfRadioWave, AccessReadOnly);
        m_radioCheck = true;
        m_main->Load();
    });
}

bool CPerformancePage::LoadDataRateControl()
{
    if (!m_rateControl->IsBusy()) {
        PrepareOwn(m_rateControl);
        MarkAll(m_rateControl, AccessInvalid);
        for (int radio = 0; radio < Radios(); ++radio)
            Mark(m_rateControl, radio, AccessReadWrite);
        try {
            m_rateControl->Load();
        } catch (const CNVException &) {
        }
    }
    return true;
}

QList<PageStep> CPerformancePage::DataRateControlWrites(std::function<std::array<bool, 2>()> wdsModes)
{
    // A device that did not answer the read has nothing to write to.
    return {PageStep::Write(m_rateControl).When([this] { return m_rateGroupRead; }).Before([this, wdsModes] {
        PrepareOwn(m_rateControl);
        const std::array<bool, 2> wds = wdsModes();
        for (int radio = 0; radio < Radios(); ++radio) {
            if (wds[radio])
                Fields(radio)[kRateControl]->setChecked(false);
        }
        MarkAll(m_rateControl, AccessInvalid);
        for (int radio = 0; radio < Radios(); ++radio)
            Mark(m_rateControl, radio, AccessReadWrite);
    })};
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
