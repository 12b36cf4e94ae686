/*
 * Keeps the series, ranges and titles of a line chart over time and turns them into a list of
 * shapes that the widget paints. The setters change m_state, and each paint builds a new scene
 * from it, so no drawn result is kept between paints. BuildTimeGraphScene passes one PanelFrame
 * through layout, legend, axes, ticks and lines; the legend comes before the last three because it
 * narrows the plot they measure. SetTimeRange must have succeeded before a time axis or any line
 * appears, and a series must exist before samples can be added to it.
 */
#include "app/widgets/time_graph.h"

#include "app/widgets/panel_graph.h"
#include "platform/survey_file.h"

#include <QLocale>
#include <QPainter>

namespace {

constexpr int kTitleHeight = 16;
// Tied to the factor 0.1 in both tick widths and in SetTimeRange, and to the 10 in the label
// count: change them together.
constexpr int kTicksPerDivision = 10;
constexpr int kLegendWidth = 116;
constexpr int kLegendHeadingOffset = 58;

// Seconds from one time to a sample's; a time that does not read counts as
// on time, so its sample takes the tick it comes to.
qint64 SecondsTo(const QDateTime &from, const QString &sampleText)
{
    const QDateTime at = ParseSampleTime(sampleText);
    return at.isValid() ? from.secsTo(at) : 0;
}

void AddTimeTicks(QList<GraphShape> &shapes, const TimeGraphState &s, const PanelFrame &f)
{
    const double tick = ((f.plotWidth - 10) / s.divisions) * 0.1;
    // The tick that stands for the next whole minute. From 10:00:30 with 6-second ticks, (60 - 30)
    // / 6 + 1 = 6, so tick 6 reads 10:01 and tick 16 reads 10:02; from 10:00:00 it is tick 11.
    // tickSeconds divides here, and SetTimeRange keeps it at 1 or more.
    const int firstLabel = (60 - s.start.time().second()) / s.tickSeconds + 1;
    QDateTime t = s.start;
    int counter = 1;
    bool labelled = false;
    for (int r = 1; r <= s.divisions * kTicksPerDivision; ++r) {
        const int x = Trunc(r * tick - tick / 2 + f.left);
        shapes.append(MakeLine(x, f.bottom - 3, x, f.bottom + 3, ShapeRole::Tick));
        t = t.addSecs(s.tickSeconds);
        if (!labelled && r == firstLabel) {
            counter = 10;
            labelled = true;
        }
        // Before the first label's tick, a label only a whole division
        // ahead of it: from a start on the whole minute the count reaches
        // ten one tick early, and two labels would be written over each
        // other.
        const bool roomBeforeFirst = labelled || firstLabel - r >= kTicksPerDivision;
        if (counter % 10 == 0 && roomBeforeFirst) {
            shapes.append(MakeLine(x, f.bottom - 6, x, f.bottom + 6, ShapeRole::Tick));
            const QString text = t.toString(QStringLiteral("HH:mm"));
            // Moves the text left by 4 pixels a character, less 4, to sit about its tick: the five
            // characters of a time start at x - 16.
            shapes.append(MakeText(x - 4 * int(text.size()) + 4, f.bottom + 8, text, ShapeRole::CategoryLabel,
                                   kPanelLabelHeight));
        }
        ++counter;
    }
}

// Walks the ticks and the added samples together, placing at most one sample on a tick. A sample
// not yet due waits for a later tick; one whose time has passed, even before the start, takes the
// tick it comes to. Drawing ends when the axis or the samples run out.
void AddLines(QList<GraphShape> &shapes, const TimeGraphState &s, const PanelFrame &f)
{
    // The lines are scaled from 0 to the maximum.
    if (s.maximum <= 0)
        return;
    const double scale = double(f.plotHeight - 10) / s.maximum;
    const double tick = ((f.plotWidth - 10) / s.divisions) * 0.1;
    for (int k = 0; k < int(s.series.size()); ++k) {
        const TimeSeries &series = *s.series[k];
        const int count = series.Count();
        // With only the initial sample there is no samples[1] to read below.
        if (count < 1)
            continue;
        int prevX = f.left;
        int prevY = Trunc(series.samples[1].value * scale);
        QDateTime t = s.start;
        int j = 1;
        for (int i = 1; i <= s.divisions * kTicksPerDivision && j <= count; ++i) {
            const int x = Trunc(i * tick - tick / 2 + f.left);
            const int y = Trunc(series.samples[j].value * scale);
            // With 6-second ticks from 10:00:00, a second sample at 10:00:20 is 14 and 8 seconds
            // ahead at ticks 2 and 3, which stay empty, and is drawn at tick 4, where it is 2
            // ahead. prevX moves on over empty ticks while prevY stays, so the gap is left open
            // and the line resumes from tick 3 at the old height.
            if (SecondsTo(t, series.samples[j].timeText) <= s.tickSeconds) {
                GraphShape line = MakeLine(prevX, f.bottom - prevY, x, f.bottom - y, ShapeRole::Line, series.colour, 2);
                // The series and sample positions let a reader of the scene trace a segment back
                // to its value.
                line.series = k;
                line.index = j;
                shapes.append(line);
                prevY = y;
                ++j;
            }
            prevX = x;
            t = t.addSecs(s.tickSeconds);
        }
    }
}

} // namespace

// The first form that fits wins. The forms that depend on the locale are tried last.
QDateTime ParseSampleTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        t = SurveyFile::ParseTime(text);
    if (!t.isValid())
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QLocale locale;
    if (!t.isValid())
        t = locale.toDateTime(text, QLocale::ShortFormat);
    if (!t.isValid())
        t = locale.toDateTime(text, QLocale::LongFormat);
    return t;
}

GraphScene BuildTimeGraphScene(const TimeGraphState &s, QSize size, const MetricsSource &metrics)
{
    GraphScene scene;
    QList<GraphShape> &shapes = scene.shapes;
    PanelFrame f = LayOutPanel(shapes, size, s.yAxisTitle, metrics);
    // Without a time range there is no time axis to draw on.
    if (!s.HasTimeRange()) {
        // Keeps the first shape made by LayOutPanel and drops the rest; the scene's layout is not
        // filled in.
        shapes = shapes.mid(0, 1);
        return scene;
    }
    if (!s.title.isEmpty()) {
        const int len = int(s.title.size());
        const int h = FitFontHeight(kTitleHeight, len, f.W);
        const int a = metrics(h, 700).averageWidth;
        shapes.append(MakeText(size.width() / 2 - (len / 2) * a - 20, 10, s.title, ShapeRole::Title, h));
        scene.layout.titleFontHeight = h;
    }
    if (!s.series.empty() && s.legend) {
        QList<PanelLegendRow> rows;
        for (const auto &series : s.series)
            rows.append({series->name, series->colour});
        const int left = AddPanelLegend(shapes, f, kLegendWidth, kLegendHeadingOffset, rows, metrics);
        // Ends the plot 10 pixels short of the legend: with the legend at 484 and the plot's left
        // at 60, the width is 414. The narrowed frame is also the one stored in the layout at the
        // end.
        f.plotWidth = left - f.left - 10;
        scene.layout.legendLeft = left;
    }
    AddPanelAxes(shapes, f, s.yAxisTitle);
    scene.layout.lastValueTickY = AddPanelValueTicks(shapes, f, s.stepCount, s.minimum, s.step, s.grid);
    // The label of the axis foot, beside the axis like the others.
    shapes.append(MakeText(f.left - 6 - 10, f.bottom - 6, QStringLiteral("0"), ShapeRole::TickLabel,
                           kPanelLabelHeight));
    AddTimeTicks(shapes, s, f);
    AddLines(shapes, s, f);
    StorePanelFrame(scene.layout, f);
    return scene;
}

CTimeGraph::CTimeGraph(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background before paintEvent, so the shapes have to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTimeGraph::~CTimeGraph() = default;

void CTimeGraph::SetTitle(const QString &title) { m_state.title = title; }
void CTimeGraph::SetYAxisTitle(const QString &caption) { m_state.yAxisTitle = caption; }

bool CTimeGraph::SetYAxisRange(int minimum, int maximum, int step)
{
    // Checked before anything is stored, so a refused call leaves the old range in force.
    if (step <= 0 || maximum <= minimum)
        return false;
    m_state.minimum = minimum;
    m_state.maximum = maximum;
    m_state.step = step;
    m_state.stepCount = TickCount(minimum, maximum, step);
    return true;
}

bool CTimeGraph::SetTimeRange(const QDateTime &start, int divisions, int divisionSeconds)
{
    // The least division, 10 seconds, gives a tick of 1 second, so tickSeconds never becomes 0.
    // Part seconds are cut off: 125 gives 12.
    if (divisions < 1 || divisionSeconds < kMinDivisionSeconds || !start.isValid())
        return false;
    m_state.start = start;
    m_state.divisions = divisions;
    m_state.divisionSeconds = divisionSeconds;
    m_state.tickSeconds = Trunc(divisionSeconds * 0.1);
    return true;
}

int CTimeGraph::AddSeries(int, const QString &name, const QColor &colour, const QString &startText)
{
    auto series = std::make_unique<TimeSeries>();
    series->name = name;
    series->colour = colour;
    // Fills position 0, which AddLines skips, so that added samples count from 1.
    series->samples.append({0, 0, startText, 1});
    m_state.series.push_back(std::move(series));
    return 0;
}

// The first series of that name takes the sample; a later one with the same name is not reached,
// even when the first is full. The time text is stored unread, and parsed when the scene is built.
bool CTimeGraph::AddSample(int, const QString &seriesName, quint32 value, const QString &timeText, quint8 flag)
{
    for (const auto &series : m_state.series) {
        if (series->name != seriesName)
            continue;
        if (series->Count() >= kMaxAddedSamples)
            return false;
        series->samples.append({series->Count() + 1, value, timeText, flag});
        return true;
    }
    return false;
}

void CTimeGraph::RemoveAllSeries()
{
    m_state.series.clear();
}

void CTimeGraph::SetLegend(bool shown)
{
    m_state.legend = shown;
    // The other setters do not ask for a repaint; what they change shows at the next one.
    update();
}

GraphScene CTimeGraph::Scene() const
{
    return BuildTimeGraphScene(m_state, size(), ScreenMetrics());
}

void CTimeGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintGraphShapes(painter, Scene().shapes);
}
