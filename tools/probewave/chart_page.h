#pragma once

#include "app/widgets/scroll_dialog.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <array>

class CTimeGraph;

// The run's signal charts, scrolled: the Total chart with a line per
// selected access point and, from two access points on, one chart per
// access point below it, each in the access point's colour.
class CChartPage : public CScrollDialog
{
public:
    static constexpr int kMaxAps = 8;
    static constexpr int kChartWidth = 482;    // 241 dialog units
    static constexpr int kChartHeight = 179;   // 110 dialog units
    static constexpr int kChartPitch = 220;
    static constexpr int kTopMargin = 5;

    explicit CChartPage(QWidget *parent = nullptr);

    // The scrolled height for `count` access points: count x 220 + 226.
    void FitToApCount(int count);
    void SetupCharts(const QStringList &keys, const QString &startText, int interval);
    void AddScanSample(const QString &key, int rssi, const QString &timeText);

    // Index 0 the Total chart, 1 to 8 the access points' charts.
    CTimeGraph *Chart(int index) const { return m_charts.at(std::size_t(index)); }
    int ApCount() const { return m_apCount; }
    static const QList<QColor> &SeriesColours();

private:
    void PrepareChart(CTimeGraph *chart, const QString &title, const QDateTime &start, int interval);

    std::array<CTimeGraph *, kMaxAps + 1> m_charts{};
    int m_apCount = 0;
};
