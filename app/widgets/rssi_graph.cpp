/*
 * Turns locations and records into a scene of shapes and paints it. The scene is rebuilt from
 * m_state for each paint and each call of Scene(), so nothing cached can go stale; the methods
 * that change the data request no repaint themselves. The legend is placed before the rest because
 * its left edge decides how wide the plot may be. Location ticks and bars use the same group width
 * and so line up.
 */
#include "app/widgets/rssi_graph.h"

#include "app/widgets/panel_graph.h"

#include <QPainter>

namespace {

const QString kCaption = QStringLiteral("RSSI");
constexpr int kMinimum = 0;
constexpr int kMaximum = 100;
constexpr int kStep = 10;
constexpr int kStepCount = 10;
constexpr int kRssiLegendWidth = 115;
constexpr int kRssiLegendHeadingOffset = 57;

void AddLocations(QList<GraphShape> &shapes, const QStringList &locations, const PanelFrame &f)
{
    // Divides by the number of locations, so the list must not be empty; the caller checks that. A
    // plot 300 wide with 3 locations gives groups of 100, with ticks 50, 150 and 250 right of the
    // axis.
    const int g = f.plotWidth / int(locations.size());
    for (int w = 1; w <= locations.size(); ++w) {
        const int x = g * w + f.left - g / 2;
        shapes.append(MakeLine(x, f.bottom - 3, x, f.bottom + 3, ShapeRole::Tick));
        const QString &text = locations[w - 1];
        // Four pixels per character stand for half its width, which roughly centres the label
        // under its tick.
        shapes.append(MakeText(x - 4 * int(text.size()), f.bottom + 8, text, ShapeRole::CategoryLabel, kPanelLabelHeight));
    }
}

void AddBars(QList<GraphShape> &shapes, const RssiGraphState &s, const PanelFrame &f)
{
    const int n = int(s.records.size());
    if (n == 0)
        return;
    const int g = f.plotWidth / int(s.locations.size());
    // The bars of a group share 60% of its width: a group of 100 with 2 records gives bars of 30,
    // leaving gaps between groups.
    const int b = int(g * 0.6 / n);
    // The 10 pixels left free match those in AddPanelValueTicks, so bars and ticks share one scale
    // apart from rounding.
    const double scale = double(f.plotHeight - 10) / (kMaximum - kMinimum);
    for (int i = 0; i < s.locations.size(); ++i) {
        const int c = g * (i + 1) + f.left - g / 2;
        for (int k = 0; k < n; ++k) {
            const RssiRecord &record = *s.records[k];
            const int v = record.ValueAt(i);
            // A negative value draws no bar, but its slot in the group stays empty, so the other
            // bars keep their places.
            if (v < 0)
                continue;
            const int height = int((v - kMinimum) * scale);
            // A value beyond the scale is cut off at the plot's top: with a plot height of 210 the
            // scale is 2, and 120 would need 240 pixels.
            const int top = height > f.plotHeight ? f.bottom - f.plotHeight : f.bottom - height;
            // Centres the group on its tick: two bars of 30 start at c - 30 and c.
            const int x = c + k * b - (n * b) / 2;
            GraphShape bar = MakeRect(x, top, x + b, f.bottom, ShapeRole::Bar, record.GetColor());
            bar.series = k;
            bar.index = i;
            shapes.append(bar);
        }
    }
}

} // namespace

void RssiRecord::SetValue(int value)
{
    if (m_position < 0)
        return;
    // Positions skipped so far are filled with 0: setting position 2 of an empty record stores 0,
    // 0 and the value.
    while (m_values.size() <= m_position)
        m_values.append(0);
    m_values[m_position] = value;
}

GraphScene BuildRssiGraphScene(const RssiGraphState &s, QSize size, const MetricsSource &metrics)
{
    GraphScene scene;
    QList<GraphShape> &shapes = scene.shapes;
    PanelFrame f = LayOutPanel(shapes, size, kCaption, metrics);
    if (!s.locations.isEmpty()) {
        QList<PanelLegendRow> rows;
        for (const auto &record : s.records)
            rows.append({record->GetName(), record->GetColor()});
        const int left = AddPanelLegend(shapes, f, kRssiLegendWidth, kRssiLegendHeadingOffset, rows, metrics);
        // Has to come before the axes, ticks and bars, which read plotWidth; the plot then ends 10
        // pixels short of the legend.
        f.plotWidth = left - f.left - 10;
        scene.layout.legendLeft = left;
    }
    AddPanelAxes(shapes, f, kCaption);
    scene.layout.lastValueTickY = AddPanelValueTicks(shapes, f, kStepCount, kMinimum, kStep, false);
    if (!s.locations.isEmpty()) {
        AddLocations(shapes, s.locations, f);
        AddBars(shapes, s, f);
    }
    StorePanelFrame(scene.layout, f);
    return scene;
}

CRssiGraph::CRssiGraph(QWidget *parent) : QWidget(parent)
{
    // Qt need not erase the background, since the first shape of the scene is a white rectangle
    // over the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRssiGraph::~CRssiGraph() = default;

void CRssiGraph::AddLocation(const QString &location) { m_state.locations.append(location); }

int CRssiGraph::GetLocationCount() const { return int(m_state.locations.size()); }

void CRssiGraph::AddRecord(const QString &name, const QColor &colour)
{
    m_state.records.push_back(std::make_unique<RssiRecord>(name, colour));
}

bool CRssiGraph::SetRecordValue(const QString &location, const QString &name, int value)
{
    const int p = int(m_state.locations.indexOf(location));
    if (p < 0)
        return false;
    for (const auto &record : m_state.records) {
        if (record->GetName() == name) {
            // The record keeps this position afterwards, so its GetValue() returns the value just
            // set.
            record->SetPosition(p);
            record->SetValue(value);
            return true;
        }
    }
    return false;
}

void CRssiGraph::RemoveAll()
{
    m_state.locations.clear();
    // Destroys the records, so pointers to them taken through State() must not be used afterwards.
    m_state.records.clear();
}

GraphScene CRssiGraph::Scene() const
{
    return BuildRssiGraphScene(m_state, size(), ScreenMetrics());
}

void CRssiGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintGraphShapes(painter, Scene().shapes);
}
