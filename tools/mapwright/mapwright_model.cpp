/*
 * Hands out page ids by one scan for the maximum: pages 0, 4, 2 give 5, and gaps stay unused.
 */
#include "tools/mapwright/mapwright_model.h"

#include <algorithm>
#include <limits>

namespace mapwright {

std::optional<int> NextPageId(const PageList &pages)
{
    int highest = -1;
    for (const auto &page : pages)
        highest = std::max(highest, page->m_nId);
    if (highest == std::numeric_limits<int>::max())
        return std::nullopt;
    return highest + 1;
}

} // namespace mapwright
