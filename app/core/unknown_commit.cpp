/*
 * Keeps a batch's row IDs in m_ids across its COMMIT, so that after a COMMIT that threw, Settle()
 * can compare the table with the batch.
 */
#include "app/core/unknown_commit.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

void CUnknownCommit::Commit(CADODatabase &db, QList<int> ids)
{
    m_ids = std::move(ids);
    db.CommitTransaction();
    // Skipped when the COMMIT throws, which is what leaves the IDs for Settle().
    m_ids.clear();
}

bool CUnknownCommit::Settle(CADODatabase &db, const QString &table, const QString &columns,
                            const RowMatches &matches)
{
    if (m_ids.isEmpty())
        return false;
    // The table and column names are the caller's own constants, never input.
    CADORecordset rows(&db);
    rows.Open(QStringLiteral("SELECT ID, %1 FROM %2 WHERE ID >= ? AND ID <= ? ORDER BY ID").arg(columns, table),
              {m_ids.first(), m_ids.last()});
    qsizetype next = 0;
    bool stored = true;
    for (; stored && next < m_ids.size() && !rows.IsEOF(); rows.MoveNext()) {
        int id = 0;
        rows.GetFieldValue(0, id);
        if (id < m_ids[next])
            continue;   // another writer's row
        // With 5, 7 and 9 noted, reading 9 while 7 is awaited shows that 7 is missing and ends the
        // loop.
        stored = id == m_ids[next] && matches(next, rows);
        ++next;
    }
    rows.Close();
    stored = stored && next == m_ids.size();
    m_ids.clear();
    return stored;
}
