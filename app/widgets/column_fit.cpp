/*
 * Widens the sections of a header to fit their contents whenever the view's model reports a
 * change. Attach creates the object as a child of the view and connects it to the model; each
 * signal then leads to FitLater, which puts off the work until the event loop runs and calls Fit
 * once. Fit compares the least width, the content and the heading, and it never narrows a section.
 */
#include "app/widgets/column_fit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace {

// Rows measured beyond the visible ones: enough for a list's sample,
// bounded for lists of a million rows.
constexpr int kMeasuredRows = 200;

} // namespace

CColumnFit::CColumnFit(QAbstractItemView *view, QHeaderView *header)
    : QObject(view), m_view(view), m_header(header)
{
    // Widths are stored by logical index; a column added later has no entry and counts as 0 in
    // Fit.
    for (int column = 0; column < header->count(); ++column)
        m_leastWidths << header->sectionSize(column);
    header->setResizeContentsPrecision(kMeasuredRows);
    header->setStretchLastSection(true);
}

CColumnFit *CColumnFit::Attach(QAbstractItemView *view, QHeaderView *header)
{
    auto *fit = new CColumnFit(view, header);
    fit->Watch();
    return fit;
}

void CColumnFit::Watch()
{
    // The model is looked up once, so the view needs its model before Attach, and one set
    // afterwards is not watched.
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &CColumnFit::FitLater);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CColumnFit::FitLater);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CColumnFit::FitLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &CColumnFit::FitLater);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &CColumnFit::FitLater);
}

void CColumnFit::FitLater()
{
    // A fill adds rows one by one: one fit when it is done.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Fit, so a change signalled while it runs can still schedule another fit.
        m_pending = false;
        Fit();
    });
}

void CColumnFit::Fit()
{
    // Both pointers turn null when their object is destroyed, which may happen before Fit is
    // called.
    if (!m_view || !m_header)
        return;
    // The last column is the last one in visual order, which may differ from the logical order the
    // loop counts in.
    const int last = m_header->logicalIndex(m_header->count() - 1);
    for (int column = 0; column < m_header->count(); ++column) {
        if (column == last || m_header->isSectionHidden(column))
            continue;
        const int least = column < m_leastWidths.size() ? m_leastWidths[column] : 0;
        // The sections of a vertical header are rows, so their content size is a row height.
        const int content = m_header->orientation() == Qt::Horizontal ? m_view->sizeHintForColumn(column)
                                                                        : m_view->sizeHintForRow(column);
        // With least 80, content 120 and heading 95 the column grows to 120; one already 150 wide
        // stays at 150.
        const int wanted = std::max({least, content, m_header->sectionSizeHint(column)});
        if (wanted > m_header->sectionSize(column))
            m_header->resizeSection(column, wanted);
    }
}
