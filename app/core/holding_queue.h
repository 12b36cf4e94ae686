#pragma once

#include "platform/ado_database.h"

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

// What an item weighs against a byte bound; items of a queue without one
// weigh nothing.
struct CNoItemWeight
{
    template<typename Item>
    static qsizetype Of(const Item &) { return 0; }
};

// Items waiting for a thread that stores them, oldest first, and kept while
// storing is stopped (a database server that cannot be reached). Room is
// bounded by a count of items and, when `Bounds::bytes` is not 0, by what
// they weigh (`Weight::Of`). `Bounds::always` applies the bounds at every
// push; otherwise they apply only while storing is stopped and the queue
// takes everything while it runs. Beyond the bounds the newest items are
// dropped and counted, so what is kept stays in order. Items taken for a
// batch count as waiting until Done() or PutBack(). Not locked: its owner
// guards it.
template<typename Item, typename Weight = CNoItemWeight>
class CHoldingQueue
{
public:
    struct Bounds
    {
        qsizetype items = 0;
        qsizetype bytes = 0;   // 0: no byte bound
        bool always = false;
    };

    explicit CHoldingQueue(Bounds bounds) : m_bounds(bounds) {}
    explicit CHoldingQueue(qsizetype items) : m_bounds{items, 0, false} {}

    // Queues an item at the end; false when it was dropped.
    bool Push(Item item)
    {
        const qsizetype weight = Weight::Of(item);
        if ((m_bounds.always || m_stopped) && !Fits(weight)) {
            ++m_dropped;
            return false;
        }
        m_queue.push_back(std::move(item));
        m_queuedBytes += weight;
        return true;
    }

    // Moves at most `count` items from the front into `items`, and, when
    // `bytes` is not 0, no more than weigh that much (the first one always).
    void Take(std::vector<Item> *items, qsizetype count, qsizetype bytes = 0)
    {
        qsizetype taken = 0;
        qsizetype weight = 0;
        const qsizetype most = std::min<qsizetype>(count, qsizetype(m_queue.size()));
        for (; taken < most; ++taken) {
            const qsizetype next = Weight::Of(m_queue[size_t(taken)]);
            if (bytes != 0 && taken > 0 && weight + next > bytes)
                break;
            weight += next;
        }
        const auto end = m_queue.begin() + std::ptrdiff_t(taken);
        items->assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(end));
        m_queue.erase(m_queue.begin(), end);
        m_taken = taken;
        m_takenBytes = weight;
        m_queuedBytes -= weight;
    }

    // The items taken were stored, or given up.
    void Done()
    {
        m_taken = 0;
        m_takenBytes = 0;
    }

    // The items taken could not be stored: they go back to the front in
    // their order and storing counts as stopped. `items` may be fewer than
    // were taken (the first ones were stored); those are done. The newest
    // items beyond the bounds are dropped.
    void PutBack(std::vector<Item> &items)
    {
        for (const Item &item : items)
            m_queuedBytes += Weight::Of(item);
        m_queue.insert(m_queue.begin(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.clear();
        Done();
        m_stopped = true;
        // Items that came while storing still ran may exceed the bounds: the
        // oldest are kept.
        while (!m_queue.empty() && (Waiting() > m_bounds.items || (m_bounds.bytes && m_queuedBytes > m_bounds.bytes))) {
            m_queuedBytes -= Weight::Of(m_queue.back());
            m_queue.pop_back();
            ++m_dropped;
        }
    }

    // Storing works again: unless the bounds always apply, they no longer do.
    void Resume() { m_stopped = false; }

    // Drops every waiting item (not those taken); returns how many.
    qsizetype Clear()
    {
        const qsizetype count = qsizetype(m_queue.size());
        std::deque<Item>().swap(m_queue);
        m_queuedBytes = 0;
        return count;
    }

    bool Stopped() const { return m_stopped; }
    bool HasQueued() const { return !m_queue.empty(); }
    // Queued and taken.
    qsizetype Waiting() const { return qsizetype(m_queue.size()) + m_taken; }
    qsizetype WaitingBytes() const { return m_queuedBytes + m_takenBytes; }
    qsizetype Bound() const { return m_bounds.items; }
    qsizetype ByteBound() const { return m_bounds.bytes; }
    // Items dropped since the last call.
    quint64 TakeDropped() { return std::exchange(m_dropped, 0); }

private:
    bool Fits(qsizetype weight) const
    {
        return Waiting() < m_bounds.items && (m_bounds.bytes == 0 || WaitingBytes() + weight <= m_bounds.bytes);
    }

    Bounds m_bounds;
    std::deque<Item> m_queue;   // grows without moving what it holds
    qsizetype m_queuedBytes = 0;
    qsizetype m_taken = 0;
    qsizetype m_takenBytes = 0;
    bool m_stopped = false;
    quint64 m_dropped = 0;
};

// Whether a batch that failed on `db`, the storing thread's connection to
// `shared`'s database, waits for the server: the connection to a server is
// gone (none could be made, or it is still broken after the second try).
// Any other failure, and every failure on the embedded file, is the batch's
// own.
inline bool DatabaseServerAway(const CADODatabase &shared, CADODatabase *db)
{
    if (shared.GetBackend() != CADODatabase::Backend::Odbc)
        return false;
    return !db || !db->IsOpen();
}
