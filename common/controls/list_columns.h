#pragma once

#include "common/controls/controls_export.h"

class QHeaderView;

// The last column of a list whose header stretches it to the list's right
// edge. Qt keeps such a column no narrower than the width it was last given,
// so a list a few pixels narrower than its columns were made scrolls
// sideways by those few pixels. These let it narrow instead, down to what
// its heading needs: the columns then fit the list once it has settled, and
// the list scrolls only where the other columns alone do not fit.
namespace ListColumns {

// The last column shown (a logical index); -1 when none shows.
AWCONTROLS_EXPORT int LastShown(const QHeaderView *header);

// Lets the last column shown narrow to what its heading needs; it still
// takes the room the other columns leave. Call once its width is set, and
// again after a column is added, removed or hidden.
AWCONTROLS_EXPORT void LetLastNarrow(QHeaderView *header);

// Before a column is added after the last one shown, or that one is removed
// or hidden: gives it back `madeWidth` as its least width. Qt gives the
// column that stops being the last its least width as the last one, which
// LetLastNarrow lowered.
AWCONTROLS_EXPORT void HoldLast(QHeaderView *header, int madeWidth);

} // namespace ListColumns
