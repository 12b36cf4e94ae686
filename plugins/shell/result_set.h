#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The header and rows of one result handed to a host callback, with copies
// of every text they point to. The set owns all of it: the callback reads it
// while it runs, and it is freed when the set is destroyed afterwards.
// Unset words stay null.
class CPlugResultSet
{
public:
    CPlugResultSet();
    CPlugResultSet(const CPlugResultSet &) = delete;
    CPlugResultSet &operator=(const CPlugResultSet &) = delete;

    // A copy of the text (UTF-8) that lives as long as the set.
    const char *Keep(const QString &text);

    PlugResultHeader &Header() { return m_header; }
    // A new zeroed row.
    PlugResultItem &AddRow();
    int Count() const { return int(m_rows.size()); }
    // The row array (null when there are no rows).
    PlugResultItem **Rows();

    void Deliver(PlugResultCallback callback, void *user);
    void Deliver(PlugCmdCallback callback, int command, void *user);

private:
    PlugResultHeader m_header;
    std::vector<QByteArray> m_texts;
    std::vector<std::unique_ptr<PlugResultItem>> m_rows;
    std::vector<PlugResultItem *> m_pointers;
};
