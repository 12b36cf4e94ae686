#include "plugins/trx5720/pages/radio/performance_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace Trx5720 {

namespace {

using namespace TrxMaps;

#define TRX_PERF_OID(column) "1.3.6.1.4.1.38517.10.37.36.2.1.3.3.1.1.1." #column ".1"
#define TRX_PERF_LB_OID(column) "1.3.6.1.4.1.38517.10.37.36.3.2.1.1." #column ".1"

// The radio's advanced settings, one row. Both wireless-mode entries are
// the device's one mode object: its values differ by band, so each band
// has its own labels and only the band's entry is written.
enum PerfEntry { PerfRadioWave, PerfModeA, PerfModeG, PerfDataRate, PerfBeacon, PerfDtim, PerfFragment, PerfRts,
                 PerfTxPower, PerfWmm, PerfShortGi, PerfLoadBalance, PerfUserLimit, PerfIgmp, PerfRateList,
                 PerfAckTimeout, PerfLinkIntegrity, PerfUtilization };
const SnmpVarEntry kTrxPerformanceTable[] = {
    {TRX_PERF_OID(15), "dot11RadioWave", SyntaxInteger, AccessReadWrite, &dot11RadioWaveOptions},
    {TRX_PERF_OID(9), "dot11WifiModeA", SyntaxInteger, AccessReadWrite, &dot11WifiModeAOptions},
    {TRX_PERF_OID(9), "dot11WifiModeG", SyntaxInteger, AccessReadWrite, &dot11WifiModeGOptions},
    {TRX_PERF_OID(8), "dot11DataRate", SyntaxDisplayString, AccessReadWrite},
    {TRX_PERF_OID(10), "dot11BeaconInterval", SyntaxInteger, AccessReadWrite},
    {TRX_PERF_OID(11), "dot11Dtim", SyntaxInteger, AccessReadWrite},
    // This model neither shows nor sends the fragment and RTS lengths.
    {TRX_PERF_OID(12), "dot11FragmentLength", SyntaxInteger, AccessInvalid},
    {TRX_PERF_OID(13), "dot11RtsLength", SyntaxInteger, AccessInvalid},
    {TRX_PERF_OID(14), "dot11TransmitPower", SyntaxInteger, AccessReadWrite, &dot11TransmitPower2Options},
    {TRX_PERF_OID(17), "dot11Wmm", SyntaxInteger, AccessReadWrite, &dot11Wmm2Options},
    {TRX_PERF_OID(22), "dot11ShortGI", SyntaxInteger, AccessReadWrite, &dot11ShortGIOptions},
    {TRX_PERF_LB_OID(1), "dot11LoadBalance", SyntaxInteger, AccessReadWrite, &dot11LoadBalanceOptions},
    {TRX_PERF_LB_OID(2), "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    {TRX_PERF_OID(23), "dot11Igmpsnooping", SyntaxInteger, AccessReadWrite, &dot11IgmpsnoopingOptions},
    {TRX_PERF_OID(20), "dot11RateList", SyntaxDisplayString, AccessReadOnly},
    {TRX_PERF_OID(21), "dot11AckTimeout", SyntaxInteger, AccessReadWrite},
    {TRX_PERF_LB_OID(3), "dot11LinkIntegrate", SyntaxInteger, AccessReadWrite, &dot11LinkIntegrateOptions},
    {TRX_PERF_LB_OID(4), "dot11NetworkUtilization", SyntaxInteger, AccessReadWrite,
     &dot11NetworkUtilizationOptions},
    {},
};

#undef TRX_PERF_OID
#undef TRX_PERF_LB_OID

// Hundredths of a second.
constexpr int kPerfTimeout = 1000;
constexpr int kPerfBand5GHz = 1;
// The AP modes where the radio serves stations itself.
constexpr int kPerfAccessPoint = 0;
constexpr int kPerfWdsWithAp = 1;
// The connection limit's "Enable" item opens its two rows.
constexpr unsigned kPerfLimitOn = 0b10;
// Each band shows its own wireless-mode labels (2.4 GHz item 0, 5 GHz item 1).
constexpr unsigned kPerfShownAt24 = 0b01;
constexpr unsigned kPerfShownAt5 = 0b10;

struct PerfBounds
{
    int low;
    int high;
};
constexpr PerfBounds kPerfBeaconBounds{25, 500};
constexpr PerfBounds kPerfDtimBounds{1, 15};
constexpr PerfBounds kPerfAckBounds{25, 200};
// The ACK time-out's shortest text the device takes, and its floor at 2.4 GHz.
constexpr int kPerfAckShortest = 2;
constexpr int kPerfAck24Floor = 48;
constexpr char kPerfBestRate[] = "Best(Up to 300)";
constexpr char kPerfSection[] = QT_TRANSLATE_NOOP("Trx5720::CPerformancePage", "Performance Settings");

#define PERF_TEXT(text) QT_TRANSLATE_NOOP("Trx5720::CPerformancePage", text)

// The rows the user sets, then the values the device reports and is sent
// (the data rate and the rate list), then the Apply button.
constexpr PageField kPerfFields[] = {
    PageField{PERF_TEXT("Wireless "), "radioWave", FieldKind::Combo, PerfRadioWave}.In(kPerfSection),
    PageField{PERF_TEXT("Wireless Mode"), "wifiModeA", FieldKind::Combo, PerfModeA}
        .In(kPerfSection)
        .ShownWhen("perfBand", kPerfShownAt24),
    PageField{PERF_TEXT("Wireless Mode"), "wifiModeG", FieldKind::Combo, PerfModeG}
        .In(kPerfSection)
        .ShownWhen("perfBand", kPerfShownAt5),
    PageField{PERF_TEXT("Data Rate (Mbps) "), "dataRate", FieldKind::Combo}.In(kPerfSection),
    PageField{PERF_TEXT("Beacon interval (25-500) "), "beacon", FieldKind::Edit, PerfBeacon}.In(kPerfSection),
    PageField{PERF_TEXT("DTIM interval (1-15) "), "dtim", FieldKind::Edit, PerfDtim}.In(kPerfSection),
    PageField{PERF_TEXT("Transmit Power "), "txPower", FieldKind::Combo, PerfTxPower}.In(kPerfSection),
    PageField{PERF_TEXT("WMM (Wi-Fi Multimedia) "), "wmm", FieldKind::Combo, PerfWmm}.In(kPerfSection),
    PageField{PERF_TEXT("Short GI "), "shortGi", FieldKind::Combo, PerfShortGi}.In(kPerfSection),
    PageField{PERF_TEXT("IGMP Snooping "), "igmp", FieldKind::Combo, PerfIgmp}.In(kPerfSection),
    PageField{PERF_TEXT("Ack Time Out (2.4GHz, 48~200)"), "ackTimeout", FieldKind::Edit, PerfAckTimeout}
        .In(kPerfSection),
    PageField{PERF_TEXT("Connection Limit   "), "connectionLimit", FieldKind::Combo, PerfLoadBalance}.In(kPerfSection),
    PageField{PERF_TEXT("User Limit (0 - 64)  "), "userLimit", FieldKind::Edit, PerfUserLimit}
        .In(kPerfSection)
        .EnabledWhen("connectionLimit", kPerfLimitOn),
    PageField{PERF_TEXT("Link Integrity "), "linkIntegrity", FieldKind::Combo, PerfLinkIntegrity}.In(kPerfSection),
    PageField{PERF_TEXT("Network Utilization"), "utilization", FieldKind::Combo, PerfUtilization}
        .In(kPerfSection)
        .EnabledWhen("connectionLimit", kPerfLimitOn),
    PageField{"", "dataRateValue", FieldKind::Edit, PerfDataRate}.Hidden(),
    PageField{"", "rateList", FieldKind::Edit, PerfRateList}.Hidden(),
    PageField{PERF_TEXT("Apply"), "perfApply", FieldKind::Button},
};
constexpr auto kPerfModeA = FieldHandle<CNotifyComboBox>::Of(kPerfFields, "wifiModeA");
constexpr auto kPerfModeG = FieldHandle<CNotifyComboBox>::Of(kPerfFields, "wifiModeG");
constexpr auto kPerfRate = FieldHandle<CNotifyComboBox>::Of(kPerfFields, "dataRate");
constexpr auto kPerfBeacon = FieldHandle<QLineEdit>::Of(kPerfFields, "beacon");
constexpr auto kPerfDtim = FieldHandle<QLineEdit>::Of(kPerfFields, "dtim");
constexpr auto kPerfIgmp = FieldHandle<CNotifyComboBox>::Of(kPerfFields, "igmp");
constexpr auto kPerfAck = FieldHandle<QLineEdit>::Of(kPerfFields, "ackTimeout");
constexpr auto kPerfUserLimit = FieldHandle<QLineEdit>::Of(kPerfFields, "userLimit");
constexpr auto kPerfRateValue = FieldHandle<QLineEdit>::Of(kPerfFields, "dataRateValue");
constexpr auto kPerfRateList = FieldHandle<QLineEdit>::Of(kPerfFields, "rateList");

// The band alone, read beside the table (the band decides the mode entry).
constexpr PageField kPerfBandFields[] = {
    PageField{"", "perfBand", FieldKind::Combo, TrxRadioMib::BandBand}.Hidden(),
};
constexpr auto kPerfBandValue = FieldHandle<CNotifyComboBox>::Of(kPerfBandFields, "perfBand");

// Digits only, no longer than the highest value.
void PerfDigitsOnly(QLineEdit *edit, int high)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(int(QString::number(high).size()));
}

bool PerfOutside(const QLineEdit *edit, PerfBounds bounds)
{
    const int value = edit->text().toInt();
    return edit->text().isEmpty() || value < bounds.low || value > bounds.high;
}

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CTrxPage(QStringLiteral("Performance"), parent)
{
    m_band = AddTimedBinder(TrxRadioMib::kBand, MVT_SV, 0, kPerfTimeout, QStringLiteral("Band"));
    m_perf = AddTimedBinder(kTrxPerformanceTable, MVT_SV, 0, kPerfTimeout, QStringLiteral("Performance"));
    AddFields(kPerfBandFields, m_band);
    AddFields(kPerfFields, m_perf);
    PerfDigitsOnly(Field(kPerfBeacon), kPerfBeaconBounds.high);
    PerfDigitsOnly(Field(kPerfDtim), kPerfDtimBounds.high);
    PerfDigitsOnly(Field(kPerfAck), kPerfAckBounds.high);
    PerfDigitsOnly(Field(kPerfUserLimit), 64);
    for (const auto &mode : {kPerfModeA, kPerfModeG}) {
        connect(Field(mode), &CNotifyComboBox::SelectionChanged, this, [this] { UpdateRateList(); });
    }
    connect(FieldAs<QPushButton>("perfApply"), &QPushButton::clicked, this, [this] { RunApply(); });
}

int CPerformancePage::Band() const
{
    return Field(kPerfBandValue)->currentIndex() == kPerfBand5GHz ? kPerfBand5GHz : 0;
}

QComboBox *CPerformancePage::WirelessMode() const
{
    return Band() == kPerfBand5GHz ? Field(kPerfModeG) : Field(kPerfModeA);
}

void CPerformancePage::MarkEntries(Request request)
{
    CSnmpVarList &band = m_band->VarList();
    band.GetAt(TrxRadioMib::BandBand)->access = request == Request::Read ? AccessReadOnly : AccessInvalid;
    band.GetAt(TrxRadioMib::BandAccessProtection)->access = AccessInvalid;
    // A read asks for the mode object once per band's labels; a write sends
    // the band's entry and only reads the other.
    const bool fiveGHz = Band() == kPerfBand5GHz;
    CSnmpVarList &perf = m_perf->VarList();
    perf.GetAt(PerfModeA)->access = request == Request::Read || !fiveGHz ? AccessReadWrite : AccessReadOnly;
    perf.GetAt(PerfModeG)->access = request == Request::Read || fiveGHz ? AccessReadWrite : AccessReadOnly;
    if (request == Request::Write)
        Field(kPerfRateValue)->setText(TrxHelpers::RateWithoutMb(Field(kPerfRate)->currentText()));
}

PageCheck CPerformancePage::Check()
{
    const struct
    {
        QLineEdit *edit;
        PerfBounds bounds;
        int shortest;
        const char *message;
    } checks[] = {
        {Field(kPerfBeacon), kPerfBeaconBounds, 1, QT_TR_NOOP("Please input a number between 25 and 500.")},
        {Field(kPerfDtim), kPerfDtimBounds, 1, QT_TR_NOOP("Please input a number between 1 and 15.")},
        {Field(kPerfAck), kPerfAckBounds, kPerfAckShortest, QT_TR_NOOP("Please input a number between 25 and 200.")},
    };
    for (const auto &check : checks) {
        if (!check.edit->isVisibleTo(this) && check.edit == Field(kPerfAck))
            continue;
        if (check.edit->text().size() < check.shortest || PerfOutside(check.edit, check.bounds)) {
            // Typed afresh: the field is emptied and takes the focus.
            check.edit->clear();
            return {tr(check.message), check.edit};
        }
    }
    return PageCheck::Pass();
}

QList<PageStep> CPerformancePage::OrderedWrites()
{
    // The band is only read; the table alone is written (and read back).
    return {PageStep::Write(m_perf)};
}

void CPerformancePage::OnLoaded(const SnmpResult &result)
{
    ShowDeviceValues();
    if (!result.message.isEmpty())
        SendText(result.message);
}

void CPerformancePage::OnApplied(const SnmpResult &result)
{
    Q_UNUSED(result);
    // The table was read back with the write: its rules show it again.
    ShowDeviceValues();
}

void CPerformancePage::ShowDeviceValues()
{
    for (const auto &mode : {kPerfModeA, kPerfModeG}) {
        if (Field(mode)->currentIndex() < 0 && Field(mode)->count() > 0)
            Field(mode)->setCurrentIndex(0);
    }
    UpdateRateList();
    UpdateAckRange();
    UpdateIgmp();
}

void CPerformancePage::UpdateRateList()
{
    CNotifyComboBox *rate = Field(kPerfRate);
    // An 802.11n mode picks its rate itself: the best one is sent.
    if (WirelessMode()->currentText().contains(QLatin1String("11n"))) {
        rate->clear();
        rate->addItem(QLatin1String(kPerfBestRate));
        rate->setCurrentIndex(0);
        rate->setEnabled(false);
        return;
    }
    TrxHelpers::FillRateCombo(Field(kPerfRateList)->text(), rate, Field(kPerfRateValue)->text());
    rate->setEnabled(true);
}

void CPerformancePage::UpdateAckRange()
{
    // 5 GHz links take shorter acknowledgements; at 2.4 GHz a value below
    // the band's floor is raised to it as the page shows it.
    const bool fiveGHz = Band() == kPerfBand5GHz;
    const int low = fiveGHz ? kPerfAckBounds.low : kPerfAck24Floor;
    QLineEdit *ack = Field(kPerfAck);
    if (auto *form = qobject_cast<QFormLayout *>(ack->parentWidget()->layout())) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(ack)))
            label->setText(fiveGHz ? tr("Ack Time Out (5GHz, 25~200)") : tr("Ack Time Out (2.4GHz, 48~200)"));
    }
    if (ack->text().isEmpty())
        return;
    const int value = ack->text().toInt();
    if (value < low || value > kPerfAckBounds.high)
        ack->setText(QString::number(value < low ? low : kPerfAckBounds.high));
}

void CPerformancePage::UpdateIgmp()
{
    const int mode = Sources().apModeIndex();
    const bool servesStations = mode == kPerfAccessPoint || mode == kPerfWdsWithAp;
    CNotifyComboBox *igmp = Field(kPerfIgmp);
    if (!servesStations)
        igmp->setCurrentIndex(0);
    igmp->setEnabled(servesStations);
}

} // namespace Trx5720
