#pragma once

#include <QList>
#include <QString>

#include <functional>

class CADODatabase;
class CADORecordset;

// The rows of a batch whose COMMIT went unanswered. When the connection to
// the server breaks at a COMMIT, whether it took is not known: a server going
// down finishes the COMMIT it has, then drops the connection. A storing
// thread that wrote the batch again would then store it twice. So the IDs the
// transaction gave the batch's rows are noted just before the COMMIT, and
// before the batch is written again the rows are looked for under those IDs.
// A transaction is stored whole or not at all: when every row is there with
// the batch's contents the batch counts as stored, and a row missing or
// different means none of it was. Kept by the storing thread.
class CUnknownCommit
{
public:
    // Whether the row read back (column 0 its ID, then the columns asked
    // for) is the batch's row `index`.
    using RowMatches = std::function<bool(qsizetype index, const CADORecordset &row)>;

    // Commits the open transaction of `db`, whose batch has the rows `ids`
    // (in the order written, increasing). Should the COMMIT throw, they stay
    // noted until Settle() or Clear().
    void Commit(CADODatabase &db, QList<int> ids);

    // Whether a batch's COMMIT went unanswered (a batch without rows leaves
    // nothing to look for: it is written again).
    bool IsPending() const { return !m_ids.isEmpty(); }
    qsizetype Count() const { return m_ids.size(); }
    int FirstId() const { return m_ids.value(0); }
    void Clear() { m_ids.clear(); }

    // Looks for the noted rows in `table`, reading `columns` besides the ID:
    // true when each is there under its ID and `matches` it. Rows of other
    // writers between the batch's IDs are passed over. The note is cleared
    // either way; a failure to read throws and keeps it.
    bool Settle(CADODatabase &db, const QString &table, const QString &columns, const RowMatches &matches);

private:
    QList<int> m_ids;
};
