/*
 * Collects chart data and settings in one GraphState and paints the chart from it. The setters and
 * the Add functions change that state and nothing else; Scene turns it, with the widget's present
 * size, into a list of shapes, and paintEvent draws that list. Nothing is cached between paints,
 * so a change appears with the next repaint, which the host has to ask for.
 */
#include "app/widgets/graph_ctrl.h"

#include "common/controls/modal_seam.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

namespace {

// The legend's heading is the program's numbered user text 63004: a loaded
// language catalogue gives it under that number.
constexpr struct
{
    const char *source;
    const char *number;
} kGraphLegendHeading = QT_TRANSLATE_NOOP3("UserText", "Legend", "63004");

} // namespace

CGraphCtrl::CGraphCtrl(int graphType, QWidget *parent) : QWidget(parent), m_state(graphType)
{
    // Qt does not clear the background before a paint, so the shapes have to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The number is passed as the disambiguation; when no catalogue has a match, the source text
    // "Legend" comes back.
    m_state.legendHeading = QCoreApplication::translate("UserText", kGraphLegendHeading.source,
                                                         kGraphLegendHeading.number);
}

CGraphCtrl::~CGraphCtrl() = default;

// These setters store their value unchecked and do not repaint, so a host can call several and
// then update() once.
void CGraphCtrl::SetTitle(const QString &title) { m_state.title = title; }
void CGraphCtrl::SetTitleFontSize(int height) { m_state.titleFontSize = height; }
void CGraphCtrl::SetYAxisTitle(const QString &title) { m_state.yAxisTitle = title; }
void CGraphCtrl::SetAxisTitleFontSize(int height) { m_state.axisTitleFontSize = height; }
void CGraphCtrl::SetLegendTitleFontSize(int height) { m_state.legendTitleFontSize = height; }
void CGraphCtrl::SetLegendFontSize(int height) { m_state.legendFontSize = height; }
void CGraphCtrl::SetDepthRatio(double ratio) { m_state.depthRatio = ratio; }
void CGraphCtrl::SetXAxisLabelAngle(int degrees) { m_state.labelAngle = degrees; }
void CGraphCtrl::SetLegendHeading(const QString &heading) { m_state.legendHeading = heading; }

void CGraphCtrl::SetPlotOffset(int dx, int dy)
{
    m_state.plotDx = dx;
    m_state.plotDy = dy;
}

int CGraphCtrl::SetYAxisRange(int minimum, int maximum, int step)
{
    // The tick count divides by the step and the value scales by the span.
    if (step <= 0 || maximum <= minimum)
        return 0;
    // Reached with a valid range alone, so the four values change together and a refused call
    // leaves the old tick count in place too.
    m_state.minimum = minimum;
    m_state.maximum = maximum;
    m_state.step = step;
    m_state.tickCount = TickCount(minimum, maximum, step);
    return m_state.tickCount;
}

void CGraphCtrl::RemoveAll()
{
    // Titles, font sizes and the axis range stay, so a refill needs just series, labels and
    // colours.
    m_state.series.clear();
    m_state.labels.RemoveAll();
    m_state.colors.clear();
    m_state.maxPoints = 0;
}

void CGraphCtrl::AddSeries(std::unique_ptr<CGraphSeries> series)
{
    if (!series)
        return;
    // The count must be read before the move on the next line, which leaves `series` null.
    m_state.maxPoints = std::max(m_state.maxPoints, series->GetPointCount());
    m_state.series.push_back(std::move(series));
}

void CGraphCtrl::AddXAxisLabel(int index, const QString &text)
{
    // Returns before labelsAdded is set, so a call for this kind leaves the state untouched.
    if (m_state.kind == kPoints)
        return;
    m_state.labels.AddLabel(index, text);
    m_state.labelsAdded = true;
}

void CGraphCtrl::AddColor(int index, const QColor &face, const QColor &top, const QColor &side)
{
    // An earlier entry with the same index is not replaced; both stay in the list until RemoveAll.
    m_state.colors.append({index, face, top, side});
}

GraphScene CGraphCtrl::Scene() const
{
    // Built anew on each call from the current state and size, so a caller gets what a paint at
    // that moment would draw.
    return BuildGraphScene(m_state, size(), ScreenMetrics());
}

void CGraphCtrl::paintEvent(QPaintEvent *)
{
    const GraphScene scene = Scene();
    QPainter painter(this);
    PaintGraphShapes(painter, scene.shapes);
    // A kind without a drawing is said once, after the paint, never from
    // inside it.
    if (scene.unknownKind && !m_unknownKindShown) {
        // Set before the timer starts, so repaints while the message waits or is open do not queue
        // a second one. It is not reset, not even by RemoveAll, so a control shows the message
        // once in its life.
        m_unknownKindShown = true;
        // With `this` as the context the call is dropped if the control is destroyed first.
        QTimer::singleShot(0, this, [this] {
            ModalSeam::Message(this, ModalSeam::Icon::Information, QStringLiteral("No graph type to display"));
        });
    }
}
