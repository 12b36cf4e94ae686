/*
 * Keeps nine stacked time graphs and reuses them for each run, hiding those a run does not need.
 * SetupCharts clears the old series, fixes the number of access points and gives each key a colour
 * by its position; AddScanSample then relies on that number to pick the charts it feeds. The
 * scrolled height is separate: SetupCharts leaves it alone and FitToApCount sets it.
 */
#include "tools/probewave/chart_page.h"

#include "app/widgets/time_graph.h"

namespace {

constexpr int kChartDivisions = 12;
constexpr int kChartDivisionIntervals = 10;   // one division spans ten scan intervals
constexpr int kChartIdleDivisionSeconds = 60;
constexpr int kChartRssiMax = 100;
constexpr int kChartRssiStep = 20;
constexpr int kChartInitialHeight = 666;
constexpr int kChartExtraHeight = 226;

} // namespace

CChartPage::CChartPage(QWidget *parent) : CScrollDialog(parent)
{
    for (int i = 0; i <= kMaxAps; ++i) {
        auto *chart = new CTimeGraph(Contents());
        chart->SetLegend(false);
        chart->setGeometry(0, kTopMargin + i * kChartPitch, kChartWidth, kChartHeight);
        chart->setVisible(i == 0);
        m_charts.at(std::size_t(i)) = chart;
    }
    SetScrollSize(kChartWidth, kChartInitialHeight);
    PrepareChart(Chart(0), QStringLiteral("Total"), QDateTime::currentDateTime(), 0);
}

const QList<QColor> &CChartPage::SeriesColours()
{
    static const QList<QColor> colours = {{255, 0, 0},    {0, 255, 0},    {0, 0, 255},   {100, 0, 100},
                                          {255, 153, 51}, {255, 51, 153}, {153, 0, 204}, {0, 255, 255}};
    return colours;
}

// The charts have a fixed width: the page scrolls only up and down.
void CChartPage::FitToApCount(int count)
{
    // With 8 access points this is 8 x 220 + 226 = 1986; the last chart ends at 5 + 8 x 220 + 179
    // = 1944.
    SetScrollSize(kChartWidth, count * kChartPitch + kChartExtraHeight);
}

// The axis covers the 120 intervals of a full run: 12 divisions of ten
// intervals; before any run, 12 minutes.
void CChartPage::PrepareChart(CTimeGraph *chart, const QString &title, const QDateTime &start, int interval)
{
    chart->SetTitle(title);
    chart->SetYAxisRange(0, kChartRssiMax, kChartRssiStep);
    chart->SetYAxisTitle(QStringLiteral("RSSI"));
    const int divisionSeconds = interval > 0 ? kChartDivisionIntervals * interval : kChartIdleDivisionSeconds;
    chart->SetTimeRange(start, kChartDivisions, divisionSeconds);
}

void CChartPage::SetupCharts(const QStringList &keys, const QString &startText, int interval)
{
    const QDateTime start = QDateTime::currentDateTime();
    // Keys past the eighth get no line: the loops below index the eight colours and the nine
    // charts by this count.
    m_apCount = int(std::min<qsizetype>(keys.size(), kMaxAps));
    // All charts are reset, or those of an earlier, larger run would stay visible with their old
    // lines.
    for (CTimeGraph *chart : m_charts) {
        chart->RemoveAllSeries();
        chart->hide();
    }
    PrepareChart(Chart(0), QStringLiteral("Total"), start, interval);
    Chart(0)->show();
    for (int i = 0; i < m_apCount; ++i)
        Chart(0)->AddSeries(0, keys.at(i), SeriesColours().at(i), startText);
    // With one access point its line in the Total chart says it all.
    if (m_apCount >= 2) {
        for (int i = 1; i <= m_apCount; ++i) {
            PrepareChart(Chart(i), keys.at(i - 1), start, interval);
            Chart(i)->AddSeries(0, keys.at(i - 1), SeriesColours().at(i - 1), startText);
            Chart(i)->show();
        }
    }
    for (CTimeGraph *chart : m_charts)
        chart->update();
}

void CChartPage::AddScanSample(const QString &key, int rssi, const QString &timeText)
{
    // Charts 1 and up have a series only from two access points on; a single one feeds just the
    // Total chart.
    const int last = m_apCount >= 2 ? m_apCount : 0;
    for (int i = 0; i <= last; ++i) {
        // Raised to 0 before the cast, since a negative figure would turn into a huge unsigned
        // one.
        Chart(i)->AddSample(0, key, quint32(std::max(0, rssi)), timeText, 1);
        Chart(i)->update();
    }
}
