#pragma once

#include "app/widgets/graph_geometry.h"

#include <QDateTime>
#include <QWidget>

// One timed sample of a time-graph line. The time is kept as the text it was
// given (a date and time as the locale or ISO 8601 writes it).
struct TimeSample
{
    int index = 0;
    quint32 value = 0;
    QString timeText;
    quint8 flag = 0;
};

// One line: sample 0 is made with the series, samples 1 .. count are added.
struct TimeSeries
{
    QList<TimeSample> samples;
    QColor colour;
    QString name;

    int Count() const { return int(samples.size()) - 1; }
};

struct TimeGraphState
{
    std::vector<std::unique_ptr<TimeSeries>> series;
    QString title;
    QString yAxisTitle;
    int minimum = 0, maximum = 100, step = 10, stepCount = 10;
    QDateTime start;
    int divisions = 0;
    int divisionSeconds = 0;
    int tickSeconds = 0;
    bool grid = true;
    bool legend = true;

    // Whether SetTimeRange has been called: before it there is no time axis.
    bool HasTimeRange() const { return divisions > 0; }
};

// Reads a sample's time text: ISO 8601, a survey record's time text,
// "yyyy-MM-dd hh:mm:ss", or the locale's short and long forms. Invalid when none fits.
QDateTime ParseSampleTime(const QString &text);

// What a time graph of `size` draws.
GraphScene BuildTimeGraphScene(const TimeGraphState &state, QSize size, const MetricsSource &metrics);

// A line chart over a clock: each series is a list of timed samples, the
// time axis starts at a chosen time and has a number of divisions of ten
// ticks each, and a legend names each line in its colour.
class CTimeGraph : public QWidget
{
    Q_OBJECT
public:
    // A series holds its initial sample and at most this many added ones.
    static constexpr int kMaxAddedSamples = 1023;
    static constexpr int kMinDivisionSeconds = 10;

    explicit CTimeGraph(QWidget *parent = nullptr);
    ~CTimeGraph() override;

    void SetTitle(const QString &title);
    void SetYAxisTitle(const QString &caption);
    // Refuses a step of 0 or less and a maximum not above the minimum.
    bool SetYAxisRange(int minimum, int maximum, int step);
    // Refuses no divisions and a division under 10 seconds (a tick is a
    // tenth of a division, in whole seconds).
    bool SetTimeRange(const QDateTime &start, int divisions, int divisionSeconds);
    int AddSeries(int unused, const QString &name, const QColor &colour, const QString &startText);
    // False when no series has that name, or its 1023 sample slots are used.
    bool AddSample(int unused, const QString &seriesName, quint32 value, const QString &timeText, quint8 flag);
    void RemoveAllSeries();
    // Whether the legend box is drawn (it is unless turned off); without it
    // the plot takes the chart's full width.
    void SetLegend(bool shown);

    const TimeGraphState &State() const { return m_state; }
    GraphScene Scene() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimeGraphState m_state;
};
