/*
 * Fits the radio kit's performance page to this model. A table of rows supplies labels and object
 * names through two lookup functions handed to the kit in the view, while the shared radio tables
 * describe the objects behind the rows. On a write, the number checks come first, then the kit's
 * own part, then the apply step opens; the outcome ends that step, and the page counts as busy
 * while the step does.
 */
#include "plugins/trx5720/pages/radio/performance_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/pages/apply_step.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QFormLayout>
#include <QLineEdit>

namespace Trx5720 {

namespace {

// Hundredths of a second.
constexpr int kTrxPerfTimeout = 1000;

#define TRX_PERF_TEXT(text) QT_TRANSLATE_NOOP("Trx5720::CPerformancePage", text)

// This model's labels and object names of the kit's rows.
struct TrxPerfRow
{
    const char *kitName;
    const char *label;
    const char *name;
};
// Lookups go by the first column, since two rows share the label "Wireless Mode"; a repeated kit
// name would hide the later row. The labels are translation keys, trailing spaces included, so
// trimming one loses its translation.
constexpr TrxPerfRow kTrxPerfRows[] = {
    {"radio", TRX_PERF_TEXT("Wireless "), "radioWave"},
    {"wirelessMode", TRX_PERF_TEXT("Wireless Mode"), "wifiModeA"},
    {"otherBandMode", TRX_PERF_TEXT("Wireless Mode"), "wifiModeG"},
    {"dataRate", TRX_PERF_TEXT("Data Rate (Mbps) "), nullptr},
    {"beacon", TRX_PERF_TEXT("Beacon interval (25-500) "), nullptr},
    {"dtim", TRX_PERF_TEXT("DTIM interval (1-15) "), nullptr},
    {"txPower", TRX_PERF_TEXT("Transmit Power "), nullptr},
    {"wmm", TRX_PERF_TEXT("WMM (Wi-Fi Multimedia) "), nullptr},
    {"shortGi", TRX_PERF_TEXT("Short GI "), nullptr},
    {"igmp", TRX_PERF_TEXT("IGMP Snooping "), nullptr},
    {"connectionLimit", TRX_PERF_TEXT("Connection Limit   "), nullptr},
    {"userLimit", TRX_PERF_TEXT("User Limit (0 - 64)  "), nullptr},
    {"linkIntegrity", TRX_PERF_TEXT("Link Integrity "), nullptr},
};

const TrxPerfRow *TrxPerfRowOf(const char *kitName)
{
    for (const TrxPerfRow &row : kTrxPerfRows) {
        if (qstrcmp(row.kitName, kitName) == 0)
            return &row;
    }
    return nullptr;
}

const char *TrxPerfLabel(const char *kitName)
{
    const TrxPerfRow *row = TrxPerfRowOf(kitName);
    return row ? row->label : nullptr;
}

// A row without a name of its own, or one missing from the table, keeps the kit's name: "radio"
// becomes "radioWave", "beacon" stays "beacon".
QString TrxPerfName(const char *kitName, int)
{
    const TrxPerfRow *row = TrxPerfRowOf(kitName);
    return QLatin1String(row && row->name ? row->name : kitName);
}

RadioPerformanceView TrxPerfView()
{
    RadioPerformanceView view;
    view.fieldName = TrxPerfName;
    view.fieldLabel = TrxPerfLabel;
    view.applyName = "perfApply";
    view.rateGroup = false;
    return view;
}

const RadioTables &TrxPerfTables()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the page.
    static const RadioTables tables(TrxRadio::Record());
    return tables;
}

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CRadioPerformancePage(TrxPerfTables(), TrxPerfView(), parent)
{
    // One radio, its band read from the device: no band selector.
    Form()->setRowVisible(BandSelector(), false);
    // In the page's typeface, as the other pages' captions: a font of its
    // own 6 pixels high showed only part of the letters.
    AddTitle(tr("Performance Settings"), 0, 0);
}

void CPerformancePage::SetApplyStep(CApplyStep *step)
{
    m_step.Join(this, step, [this] { NoteBusyChange(); });
}

int CPerformancePage::ApModeIndex(int) const
{
    return Sources().apModeIndex();
}

void CPerformancePage::PrepareRequests()
{
    // The base runs first so that the time-out set below is the one that stays: 1000 hundredths,
    // or 10 seconds.
    CRadioPerformancePage::PrepareRequests();
    for (CPageBinder *binder : {m_main, m_igmp})
        binder->request.timeout = kTrxPerfTimeout;
}

PageCheck CPerformancePage::Check()
{
    const RadioPerformanceModel &perf = Model().performance;
    const struct
    {
        QLineEdit *edit;
        int low;
        int high;
        const char *message;
    } checks[] = {
        {Fields(0)[kBeacon], perf.beaconLow, perf.beaconHigh, QT_TR_NOOP("Please input a number between 25 and 500.")},
        {Fields(0)[kDtim], 1, perf.dtimHigh, QT_TR_NOOP("Please input a number between 1 and 15.")},
        {Fields(0)[kAckTimeout], perf.ackLow, perf.ackHigh, QT_TR_NOOP("Please input a number between 25 and 200.")},
    };
    for (const auto &check : checks) {
        // Text that is no number, or overflows, reads as 0: "x" in the DTIM field gives 0, below
        // its low bound of 1, and fails. Both bounds are themselves allowed. The first failure
        // ends the loop, leaving later fields as typed.
        const int value = check.edit->text().toInt();
        if (check.edit->text().isEmpty() || value < check.low || value > check.high) {
            // Typed afresh: the field is emptied and takes the focus.
            check.edit->clear();
            return {tr(check.message), check.edit};
        }
    }
    return PageCheck::Pass();
}

bool CPerformancePage::WriteOwn()
{
    // When the kit refuses, the step is never opened here, so no wait is left without an end.
    if (!CRadioPerformancePage::WriteOwn())
        return false;
    // The checks have passed: the wait opens before anything is sent.
    m_step.Open(this);
    return true;
}

void CPerformancePage::EndWrites(bool written, StepDone answered)
{
    m_step.End(written, std::move(answered));
}

bool CPerformancePage::OwnRequestsBusy() const
{
    // The step can still be waiting when the page's own requests are done, so both are asked.
    return m_step.Busy() || CRadioPerformancePage::OwnRequestsBusy();
}

} // namespace Trx5720
