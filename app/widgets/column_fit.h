#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QHeaderView;

// Keeps a list's columns as wide as what they show: after each fill every
// column but the last grows to its widest text and heading (never below the
// width it was given first), and the last one takes the rest of the view.
// Columns only grow between fills, so a list filling row by row does not
// jump; a column the user narrowed widens again on the next fill.
class CColumnFit : public QObject
{
    Q_OBJECT
public:
    // Watches `view`'s model from now on; the columns' present widths are
    // their least widths. Belongs to the view.
    static CColumnFit *Attach(QAbstractItemView *view, QHeaderView *header);

    // Sizes the columns now (the view does it by itself after a fill, once
    // the event loop turns).
    void Fit();

private:
    CColumnFit(QAbstractItemView *view, QHeaderView *header);
    void Watch();
    void FitLater();

    QPointer<QAbstractItemView> m_view;
    QPointer<QHeaderView> m_header;
    QList<int> m_leastWidths;
    bool m_pending = false;
};
