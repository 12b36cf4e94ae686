#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The records a chart control is filled with. A host builds them, hands the
// series to CGraphCtrl::AddSeries (which owns them from then on) and adds
// colours and legend labels by value.

// One value of a series: its category position and the value.
struct CGraphPoint
{
    int index = 0;
    int value = 0;
};

// A series: a label (drawn under its slot, bar or pie) and its points. A
// point is found by its index, the first one added with that index winning.
class CGraphSeries
{
public:
    void SetLabel(const QString &label) { m_label = label; }
    QString GetLabel() const { return m_label; }

    void AddPoint(int index, int value) { m_points.append({index, value}); }

    // The value of the first point with this index; 0 when there is none.
    int GetValue(int index) const
    {
        for (const CGraphPoint &p : m_points)
            if (p.index == index)
                return p.value;
        return 0;
    }
    int GetPointCount() const { return int(m_points.size()); }
    int GetFirstIndex() const { return m_points.isEmpty() ? 0 : m_points.first().index; }
    int GetFirstValue() const { return m_points.isEmpty() ? 0 : m_points.first().value; }
    const QList<CGraphPoint> &Points() const { return m_points; }

private:
    QString m_label;
    QList<CGraphPoint> m_points;
};

// A colour entry: the face colour, and the top and side shades of the 3-D
// bars. Entries are looked up by position; the index is kept as given.
struct CGraphColor
{
    int index = 0;
    QColor face;
    QColor top;
    QColor side;
};

struct CGraphLabel
{
    int index = 0;
    QString text;
};

// The legend's labels, looked up by position, with the longest text length
// ever added (emptying the list keeps it: the legend keeps its width).
class CGraphLabelList
{
public:
    void AddLabel(int index, const QString &text)
    {
        m_labels.append({index, text});
        m_maxLength = std::max(m_maxLength, int(text.size()));
    }
    QString GetLabel(int position) const
    {
        return position >= 0 && position < m_labels.size() ? m_labels[position].text : QString();
    }
    int GetMaxLength() const { return m_maxLength; }
    int Count() const { return int(m_labels.size()); }
    void RemoveAll() { m_labels.clear(); }

private:
    QList<CGraphLabel> m_labels;
    int m_maxLength = 0;
};

// Everything a chart paint reads: the control's settings and data. The
// drawing functions of graph_geometry.h take it and nothing else.
struct GraphState
{
    explicit GraphState(int graphKind) : kind(graphKind) {}

    int kind;
    std::vector<std::unique_ptr<CGraphSeries>> series;
    int maxPoints = 0;
    QList<CGraphColor> colors;
    CGraphLabelList labels;
    bool labelsAdded = false;

    QString title;
    int titleFontSize = 12;
    QString yAxisTitle;
    int axisTitleFontSize = 16;
    int minimum = 0;
    int maximum = 100;
    int step = 10;
    int tickCount = 10;
    int tickLabelFontHeight = 12;
    int categoryFontHeight = 12;
    int labelAngle = 0;
    int legendFontSize = 12;
    int legendTitleFontSize = 16;
    double depthRatio = 0.05;
    int plotDx = 0;
    int plotDy = 0;
    // The legend's heading: the control gives it the user text 63004.
    QString legendHeading;

    // Colour entry `position`, black past the end of the list.
    QColor Face(int position) const
    {
        return position >= 0 && position < colors.size() ? colors[position].face : QColor(Qt::black);
    }
    QColor Top(int position) const
    {
        return position >= 0 && position < colors.size() ? colors[position].top : QColor(Qt::black);
    }
    QColor Side(int position) const
    {
        return position >= 0 && position < colors.size() ? colors[position].side : QColor(Qt::black);
    }
};
