/*
 * Collects a result's header, rows and texts, and hands them to a host callback as a plain pointer
 * array built at delivery.
 */
#include "plugins/shell/result_set.h"

#include <cstring>

CPlugResultSet::CPlugResultSet()
{
    std::memset(&m_header, 0, sizeof m_header);
}

const char *CPlugResultSet::Keep(const QString &text)
{
    // A QByteArray's characters stay where they are while the object moves
    // inside the vector.
    m_texts.push_back(text.toUtf8());
    return m_texts.back().constData();
}

PlugResultItem &CPlugResultSet::AddRow()
{
    // Each row is allocated by itself, so a reference from AddRow stays valid while later rows
    // make the vector grow.
    auto row = std::make_unique<PlugResultItem>();
    std::memset(row.get(), 0, sizeof(PlugResultItem));
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

PlugResultItem **CPlugResultSet::Rows()
{
    if (m_rows.empty())
        return nullptr;
    // Rebuilt at each call, so a second delivery does not list rows twice.
    m_pointers.clear();
    for (const auto &row : m_rows)
        m_pointers.push_back(row.get());
    return m_pointers.data();
}

void CPlugResultSet::Deliver(PlugResultCallback callback, void *user)
{
    if (callback)
        callback(&m_header, Count(), Rows(), user);
}

void CPlugResultSet::Deliver(PlugCmdCallback callback, int command, void *user)
{
    if (callback)
        callback(command, &m_header, Count(), Rows(), user);
}
