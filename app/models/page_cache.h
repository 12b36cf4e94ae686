#pragma once

#include <QHash>
#include <QList>

#include <utility>

// The pages a paged list model keeps of a long result: at most `maxPages`,
// the least recently used one dropped first.
template <typename Row>
class CPageCache
{
public:
    explicit CPageCache(int maxPages) : m_maxPages(maxPages) {}

    void Clear()
    {
        m_pages.clear();
        m_use.clear();
    }

    // The page, read by `read()` (a QList<Row>) when it is not kept.
    template <typename Read>
    QList<Row> *Get(int page, Read read)
    {
        const auto found = m_pages.find(page);
        if (found != m_pages.end()) {
            m_use.removeOne(page);
            m_use << page;
            return &*found;
        }
        QList<Row> rows = read();
        if (m_use.size() >= m_maxPages)
            m_pages.remove(m_use.takeFirst());
        m_use << page;
        return &*m_pages.insert(page, std::move(rows));
    }

private:
    int m_maxPages;
    QHash<int, QList<Row>> m_pages;
    QList<int> m_use;   // least recently used first
};
