#include "common/controls/list_columns.h"

#include <QHeaderView>

#include <algorithm>

namespace ListColumns {

int LastShown(const QHeaderView *header)
{
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void LetLastNarrow(QHeaderView *header)
{
    const int last = LastShown(header);
    if (!header->stretchLastSection() || last < 0)
        return;
    // The width given to the stretched column while it is the last becomes
    // its least; the stretch widens it again at the next layout.
    const int least = std::max(header->minimumSectionSize(), header->sectionSizeHint(last));
    if (header->sectionSize(last) > least)
        header->resizeSection(last, least);
}

void HoldLast(QHeaderView *header, int madeWidth)
{
    const int last = LastShown(header);
    if (!header->stretchLastSection() || last < 0 || madeWidth <= 0)
        return;
    // Qt records the least width only from a change of width.
    if (header->sectionSize(last) == madeWidth)
        header->resizeSection(last, madeWidth + 1);
    header->resizeSection(last, madeWidth);
}

} // namespace ListColumns
