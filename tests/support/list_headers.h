#pragma once

// Widget tests: lists whose column header stops short of the list's right
// edge (the sections end before the list does, leaving a blank strip in the
// header row). Header only, so that aw_test_support stays free of widgets.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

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

// The lists shown in `root` (itself included) whose header stops short,
// each as "window title > list name (class): header ends at X of W".
inline QStringList ShortListHeaders(QWidget *root)
{
    QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    if (auto *self = qobject_cast<QAbstractItemView *>(root))
        views.prepend(self);
    QStringList found;
    for (QAbstractItemView *view : views) {
        int end = 0;
        if (qobject_cast<QHeaderView *>(view) || !view->isVisible() || !HeaderStopsShort(view, &end))
            continue;
        found << QStringLiteral("%1 > %2 (%3): header ends at %4 of %5")
                     .arg(view->window()->windowTitle(), view->objectName(),
                          QLatin1String(view->metaObject()->className()))
                     .arg(end)
                     .arg(view->viewport()->width());
    }
    return found;
}

} // namespace awtest
