#pragma once

// Widget tests: lists whose column header stops short of the list's right
// edge (the sections end before the list does, leaving a blank strip in the
// header row), lists that scroll sideways by a few pixels (their columns
// overrun the list by less than a column), and values that do not sit under
// their column's heading. Header only, so that aw_test_support stays free of
// widgets.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace awtest {

// The column header of a table or tree list; null for other views.
inline QHeaderView *ColumnHeader(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// Where the header's sections end in the list's viewport, and whether that
// leaves part of the viewport without a header above it.
inline bool HeaderStopsShort(QAbstractItemView *view, int *end = nullptr)
{
    QHeaderView *header = ColumnHeader(view);
    if (!header || header->isHidden() || header->count() == header->hiddenSectionCount())
        return false;
    const int sectionsEnd = header->length() - header->offset();
    if (end)
        *end = sectionsEnd;
    return sectionsEnd < view->viewport()->width();
}

// The lists shown in `root` (itself included), headers left out.
inline QList<QAbstractItemView *> ShownLists(QWidget *root)
{
    QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    if (auto *self = qobject_cast<QAbstractItemView *>(root))
        views.prepend(self);
    views.removeIf([](QAbstractItemView *view) { return qobject_cast<QHeaderView *>(view) || !view->isVisible(); });
    return views;
}

// A list as a finding names it: "window title > list name (class)".
inline QString ListName(const QAbstractItemView *view)
{
    return QStringLiteral("%1 > %2 (%3)")
        .arg(view->window()->windowTitle(), view->objectName(), QLatin1String(view->metaObject()->className()));
}

// The lists shown in `root` (itself included) whose header stops short,
// each as "window title > list name (class): header ends at X of W".
inline QStringList ShortListHeaders(QWidget *root)
{
    QStringList found;
    for (QAbstractItemView *view : ShownLists(root)) {
        int end = 0;
        if (HeaderStopsShort(view, &end))
            found << ListName(view) + QStringLiteral(": header ends at %1 of %2").arg(end).arg(view->viewport()->width());
    }
    return found;
}

// How far the columns of a list overrun its viewport, in pixels, while the
// list shows a horizontal scroll bar for it; 0 otherwise.
inline int SidewaysOverrun(QAbstractItemView *view)
{
    QHeaderView *header = ColumnHeader(view);
    const QScrollBar *bar = view->horizontalScrollBar();
    if (!header || !bar->isVisible() || bar->maximum() <= 0)
        return 0;
    return std::max(0, header->length() - view->viewport()->width());
}

// The width of the narrowest column shown; 0 for a list without one.
inline int NarrowestColumn(QHeaderView *header)
{
    int narrowest = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
            continue;
        if (narrowest == 0 || header->sectionSize(column) < narrowest)
            narrowest = header->sectionSize(column);
    }
    return narrowest;
}

// Whether a list scrolls sideways by less than a column's worth (its
// narrowest column): a scroll bar for a few pixels, which fitting the
// columns would have spared.
inline bool ScrollsSidewaysByLittle(QAbstractItemView *view, int *overrun = nullptr)
{
    QHeaderView *header = ColumnHeader(view);
    const int by = SidewaysOverrun(view);
    if (overrun)
        *overrun = by;
    return header && by > 0 && by < NarrowestColumn(header);
}

// The lists shown in `root` (itself included) that scroll sideways by less
// than a column's worth, each as "window title > list name (class): columns
// overrun the list by N of W".
inline QStringList LittleSidewaysScrolls(QWidget *root)
{
    QStringList found;
    for (QAbstractItemView *view : ShownLists(root)) {
        int overrun = 0;
        if (ScrollsSidewaysByLittle(view, &overrun))
            found << ListName(view)
                         + QStringLiteral(": columns overrun the list by %1 of %2")
                               .arg(overrun)
                               .arg(view->viewport()->width());
    }
    return found;
}

// The left and right end of the dark pixels (text) in `rect` of `image`;
// an empty pair (-1, -1) when there are none.
inline QPair<int, int> InkSpan(const QImage &image, const QRect &rect)
{
    QPair<int, int> span(-1, -1);
    const QRect inside = rect.intersected(image.rect());
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 110) {
                if (span.first < 0)
                    span.first = x;
                span.second = x;
                break;
            }
        }
    }
    return span;
}

// The columns of a list's row whose value does not sit under its heading:
// the text drawn in the cell and the heading's text share no pixel column.
// Each as "Heading: value at L-R, heading at L-R" (viewport coordinates).
// The row must be shown and not selected.
inline QStringList ValuesBesideTheirHeadings(QAbstractItemView *view, int row)
{
    QStringList found;
    QHeaderView *header = ColumnHeader(view);
    QAbstractItemModel *model = view->model();
    if (!header || !model)
        return {QStringLiteral("no header")};
    // Both pictures in the viewport's columns: the header scrolls with it.
    const QImage cells = view->viewport()->grab().toImage();
    const QImage headings = header->viewport()->grab().toImage();
    const qreal ratio = cells.devicePixelRatio();
    const auto scaled = [ratio](const QRect &rect) {
        return QRect((rect.topLeft() * ratio), rect.size() * ratio);
    };
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QModelIndex index = model->index(row, column, view->rootIndex());
        const QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1);
        const QRect section(header->sectionViewportPosition(column) + 1, 1, header->sectionSize(column) - 2,
                            header->height() - 2);
        const QPair<int, int> value = InkSpan(cells, scaled(cell));
        const QPair<int, int> heading = InkSpan(headings, scaled(section));
        if (value.first < 0 || heading.first < 0)
            continue;
        if (value.second < heading.first || heading.second < value.first) {
            found << QStringLiteral("%1: value at %2-%3, heading at %4-%5")
                         .arg(model->headerData(column, Qt::Horizontal).toString())
                         .arg(value.first)
                         .arg(value.second)
                         .arg(heading.first)
                         .arg(heading.second);
        }
    }
    return found;
}

// The lists shown in `root` (itself included) with a value beside its
// heading in their first row that is neither selected nor current, each as
// "window title > list name (class): " and what ValuesBesideTheirHeadings
// found.
inline QStringList ValuesBesideHeadings(QWidget *root)
{
    QStringList found;
    for (QAbstractItemView *view : ShownLists(root)) {
        QAbstractItemModel *model = view->model();
        if (!ColumnHeader(view) || ColumnHeader(view)->isHidden() || !model)
            continue;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            const bool marked = (view->selectionModel() && view->selectionModel()->isRowSelected(row, view->rootIndex()))
                                || view->currentIndex().row() == row;
            if (marked || !view->viewport()->rect().intersects(view->visualRect(index)))
                continue;
            for (const QString &beside : ValuesBesideTheirHeadings(view, row))
                found << ListName(view) + QStringLiteral(": ") + beside;
            break;
        }
    }
    return found;
}

} // namespace awtest
