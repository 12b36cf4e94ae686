/*
 * A scroll area around one contents widget whose minimum size sets when scroll bars appear. On a
 * resize it scales the scroll positions with the visible extent.
 */
#include "app/widgets/scroll_dialog.h"

#include <QResizeEvent>
#include <QScrollBar>

CScrollDialog::CScrollDialog(QWidget *parent) : QScrollArea(parent), m_contents(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The contents fill the window when it is larger than they need.
    setWidgetResizable(true);
    setWidget(m_contents);
    SetSteps();
}

void CScrollDialog::SetScrollSize(int cx, int cy)
{
    m_scrollSize = QSize(qMax(0, cx), qMax(0, cy));
    m_contents->setMinimumSize(m_scrollSize);
    SetSteps();
}

void CScrollDialog::SetSteps()
{
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
}

void CScrollDialog::resizeEvent(QResizeEvent *event)
{
    // Page steps and positions are read before the base class handles the resize, as that changes
    // them. A page of 0 marks an axis that could not scroll.
    QScrollBar *bars[] = {horizontalScrollBar(), verticalScrollBar()};
    int oldPage[2];
    int oldPos[2];
    for (int i = 0; i < 2; ++i) {
        oldPage[i] = bars[i]->maximum() > 0 ? bars[i]->pageStep() : 0;
        oldPos[i] = bars[i]->value();
    }
    QScrollArea::resizeEvent(event);
    // QScrollArea sets each page step to the visible extent on its axis.
    for (int i = 0; i < 2; ++i) {
        const int page = bars[i]->pageStep();
        if (bars[i]->maximum() <= 0 || oldPage[i] <= 0 || oldPos[i] <= 0)
            continue;
        // At position 100, a page growing from 200 to 300 gives 150, capped at the new maximum.
        // The 64-bit product cannot overflow.
        bars[i]->setValue(qMin(int(qint64(oldPos[i]) * page / oldPage[i]), bars[i]->maximum()));
    }
    SetSteps();
}
