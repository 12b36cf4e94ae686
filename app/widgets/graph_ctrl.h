#pragma once

#include "app/widgets/graph_geometry.h"
#include "app/widgets/graph_records.h"

#include <QWidget>

#include <memory>

// The program's chart control: a widget that a form fills with series,
// legend labels and colours and that paints itself as one of eleven graph
// kinds (GraphKind). The host fills it, calls update() and refills it after
// RemoveAll whenever its data change; painting never changes the data.
class CGraphCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CGraphCtrl(int graphType, QWidget *parent = nullptr);
    ~CGraphCtrl() override;

    void SetTitle(const QString &title);
    void SetTitleFontSize(int height);
    void SetYAxisTitle(const QString &title);
    void SetAxisTitleFontSize(int height);
    void SetLegendTitleFontSize(int height);
    void SetLegendFontSize(int height);
    void SetDepthRatio(double ratio);
    void SetPlotOffset(int dx, int dy);
    void SetXAxisLabelAngle(int degrees);
    // Stores the range and returns the tick count. A step of 0 or less, or
    // a maximum not above the minimum, is refused: the range stays as it
    // was and the answer is 0.
    int SetYAxisRange(int minimum, int maximum, int step);
    // The heading of the legend (the user text 63004, "Legend", unless the
    // host gives its own).
    void SetLegendHeading(const QString &heading);

    // Deletes every series, legend label and colour; the legend keeps the
    // width of its longest label.
    void RemoveAll();
    // Takes the series; the largest point count grows to its point count now
    // (points added to it afterwards are not counted).
    void AddSeries(std::unique_ptr<CGraphSeries> series);
    // Appends a legend label (kind 3 has no legend and ignores it).
    void AddXAxisLabel(int index, const QString &text);
    void AddColor(int index, const QColor &face, const QColor &top, const QColor &side);

    QColor GetFaceColor(int position) const { return m_state.Face(position); }
    QColor GetTopColor(int position) const { return m_state.Top(position); }
    QColor GetSideColor(int position) const { return m_state.Side(position); }
    int GraphType() const { return m_state.kind; }
    const GraphState &State() const { return m_state; }

    // What a paint of the current size draws.
    GraphScene Scene() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GraphState m_state;
    bool m_unknownKindShown = false;
};
