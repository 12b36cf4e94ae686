#include "tools/mapwright/mapwright_model.h"

#include <algorithm>

namespace mapwright {

int NextPageId(const PageList &pages)
{
    int next = 0;
    for (const auto &page : pages)
        next = std::max(next, page->m_nId + 1);
    return next;
}

} // namespace mapwright
