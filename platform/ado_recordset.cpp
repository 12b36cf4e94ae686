/*
 * Keeps the whole result of a query in memory and lets the caller walk, read and change it row by
 * row. Open fills m_rows; the moves and Find shift m_pos between -1 (before the first row) and the
 * row count (past the last). Changes gather in m_pending, marked in m_changed, until Update or a
 * move writes them as an INSERT or UPDATE. Meanwhile m_rows keeps the values as read, from which
 * the WHERE condition is built. Changes need a source that stands on one table, whose key and
 * columns the connection supplies.
 */
#include "platform/ado_recordset.h"

#include "platform/ado_database.h"
#include "platform/ado_database_p.h"

#include <QRegularExpression>

namespace {

// A bare table name: the record set holds the whole table.
bool IsTableName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return name.match(text).hasMatch();
}

// The table of "SELECT ... FROM table [WHERE|ORDER|GROUP|HAVING|LIMIT ...]";
// empty for joins, several tables, aliases and sub-selects before the FROM,
// whose rows cannot be told apart for an update.
QString SingleTableOf(const QString &sql)
{
    // The name must be followed by the end or one of the listed words. SELECT a FROM t WHERE b=1
    // gives t, while FROM t, u and FROM t x and FROM t JOIN u do not match and leave the set
    // read-only.
    static const QRegularExpression select(
        QStringLiteral("^\\s*select\\s.+?\\sfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)\\s*"
                       "(?:$|;|(?:where|order|group|having|limit)\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = select.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Both MariaDB and SQLite accept backticks around names. A backtick inside the name is doubled, so
// it does not end the quoting.
QString QuoteIdentifier(QString name)
{
    return QLatin1Char('`') + name.replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

// "column = ?" for a value equal to the bound one in every character: no
// collation, trailing blanks significant, NULL equal to NULL. MariaDB compares
// texts as their UTF-8 bytes; SQLite's BINARY collation compares them so.
QString ExactlyEquals(const QString &quotedColumn, bool embedded, bool text)
{
    // IS treats two NULLs as equal, and COLLATE BINARY overrides the collation the column was
    // declared with.
    if (embedded)
        return quotedColumn + QStringLiteral(" COLLATE BINARY IS ?");
    // Compared as bytes, a and A differ, and so do texts with and without a trailing blank. The
    // term keeps exactly one placeholder, as the caller adds one value for it.
    if (text)
        return QStringLiteral("CAST(CONVERT(%1 USING utf8mb4) AS BINARY) <=> CAST(CONVERT(? USING utf8mb4) AS BINARY)")
            .arg(quotedColumn);
    return quotedColumn + QStringLiteral(" <=> ?");
}

// Serves both the text readers and the comparisons of Find, so a date has the same form in both.
// NULL becomes an empty text.
QString TextOf(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QLatin1String(CADORecordset::kDateTimeFormat));
    case QMetaType::QDate:
        return value.toDate().toString(QLatin1String("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

// A text such as 12.7 is no int, so it is read as a double and rounded to 13; a text that is no
// number gives 0.
int IntOf(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number;
    const double real = value.toDouble(&ok);
    return ok ? qRound(real) : 0;
}

// A text is tried in the fixed formats first and as ISO last; one that fits none gives an invalid
// QDateTime. A date alone means the start of that day.
QDateTime DateTimeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    for (const char *format : {CADORecordset::kDateTimeFormat, "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime time = QDateTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// QVariant's own conversion would take the texts no and 0.0 for true. Here a numeric text counts
// by its value, and of the other texts just true and yes are true.
bool BoolOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return number != 0;
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }
    return value.toBool();
}

} // namespace

CADORecordset::CADORecordset(CADODatabase *database) : m_database(database)
{
}

// The old content goes first, an unsaved edit included, so a failing query leaves the set closed
// and empty. The values in params are ignored when a bare table name is given.
void CADORecordset::Open(const QString &sqlOrTable, const QVariantList &params)
{
    Close();
    if (!m_database)
        throw Error(QStringLiteral("The record set has no database."));
    const QString source = sqlOrTable.trimmed();
    const bool wholeTable = IsTableName(source);
    const QString sql = wholeTable ? QStringLiteral("SELECT * FROM ") + source : source;
    AdoResult result = m_database->d->Run(sql, wholeTable ? QVariantList() : params);
    m_source = sqlOrTable;
    // Stays empty for a source that cannot be changed, which is what CheckUpdatable tests.
    m_table = wholeTable ? source : SingleTableOf(source);
    m_fields = result.fields;
    m_rows = std::move(result.rows);
    m_open = true;
}

// Unlike the moves, this drops a pending edit without saving it.
void CADORecordset::Close()
{
    m_open = false;
    m_source.clear();
    m_table.clear();
    m_fields.clear();
    m_rows.clear();
    m_pos = 0;
    m_currentDeleted = false;
    m_editMode = EditMode::None;
    m_pending.clear();
    m_changed.clear();
}

// Counts the rows held in memory, so rows added or deleted through the set show at once.
int CADORecordset::GetRecordCount() const
{
    return m_rows.size();
}

QString CADORecordset::GetFieldName(int index) const
{
    CheckField(index);
    return m_fields.at(index);
}

// A closed or empty set is at its start and at its end at once.
bool CADORecordset::IsEOF() const
{
    return !m_open || m_pos >= m_rows.size();
}

bool CADORecordset::IsBOF() const
{
    return !m_open || m_pos < 0 || m_rows.isEmpty();
}

// The pending edit is saved before the position changes, because UpdatePending writes to the row
// at m_pos. The other moves keep the same order.
void CADORecordset::MoveFirst()
{
    LeavePendingEdit();
    m_currentDeleted = false;
    m_pos = 0;
}

void CADORecordset::MoveNext()
{
    LeavePendingEdit();
    // With rows A, B, C and B deleted at position 1, C now stands at 1; stepping on would skip it.
    if (m_currentDeleted) {
        // Delete already brought the next row into place.
        m_currentDeleted = false;
        return;
    }
    if (m_pos < m_rows.size())
        ++m_pos;
}

// After a Delete the row before is still one position back, so no special case is needed. The
// position stops at -1, from where MoveNext reaches the first row.
void CADORecordset::MovePrevious()
{
    LeavePendingEdit();
    m_currentDeleted = false;
    if (m_pos >= 0)
        --m_pos;
}

void CADORecordset::MoveLast()
{
    LeavePendingEdit();
    m_currentDeleted = false;
    m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
}

// Searches from the current row on, that row included, so a caller who wants the next match must
// move on first. Values are compared as texts regardless of case. Without a match, or for a NULL
// value, the set ends up past its last row.
bool CADORecordset::Find(const QString &field, const QVariant &value)
{
    // An unknown field throws here, before the pending edit is written.
    const int index = FieldIndex(field);
    LeavePendingEdit();
    m_currentDeleted = false;
    if (!value.isNull()) {
        const QString wanted = TextOf(value);
        // The position may be -1, before the first row.
        for (int row = qMax(m_pos, 0); row < m_rows.size(); ++row) {
            const QVariant &candidate = m_rows.at(row).at(index);
            if (!candidate.isNull() && TextOf(candidate).compare(wanted, Qt::CaseInsensitive) == 0) {
                m_pos = row;
                return true;
            }
        }
    }
    m_pos = m_rows.size();
    return false;
}

bool CADORecordset::IsFieldNull(int index) const
{
    return CurrentValue(index).isNull();
}

bool CADORecordset::IsFieldNull(const QString &name) const
{
    return IsFieldNull(FieldIndex(name));
}

QVariant CADORecordset::GetFieldValue(int index) const
{
    return CurrentValue(index);
}

QVariant CADORecordset::GetFieldValue(const QString &name) const
{
    return CurrentValue(FieldIndex(name));
}

// The typed readers return false for NULL and then set value to an empty text, zero, false or an
// invalid time. True just says that the field was not NULL: the text abc read as an int gives 0
// and true.
bool CADORecordset::GetFieldValue(int index, QString &value) const
{
    const QVariant &v = CurrentValue(index);
    value = TextOf(v);
    return !v.isNull();
}

bool CADORecordset::GetFieldValue(int index, int &value) const
{
    const QVariant &v = CurrentValue(index);
    value = v.isNull() ? 0 : IntOf(v);
    return !v.isNull();
}

bool CADORecordset::GetFieldValue(int index, double &value) const
{
    const QVariant &v = CurrentValue(index);
    value = v.isNull() ? 0.0 : v.toDouble();
    return !v.isNull();
}

bool CADORecordset::GetFieldValue(int index, QDateTime &value) const
{
    const QVariant &v = CurrentValue(index);
    value = v.isNull() ? QDateTime() : DateTimeOf(v);
    return !v.isNull();
}

bool CADORecordset::GetFieldValue(int index, bool &value) const
{
    const QVariant &v = CurrentValue(index);
    value = !v.isNull() && BoolOf(v);
    return !v.isNull();
}

// The readers by name search the field names anew on each call and throw for an unknown one.
bool CADORecordset::GetFieldValue(const QString &name, QString &value) const
{
    return GetFieldValue(FieldIndex(name), value);
}

bool CADORecordset::GetFieldValue(const QString &name, int &value) const
{
    return GetFieldValue(FieldIndex(name), value);
}

bool CADORecordset::GetFieldValue(const QString &name, double &value) const
{
    return GetFieldValue(FieldIndex(name), value);
}

bool CADORecordset::GetFieldValue(const QString &name, QDateTime &value) const
{
    return GetFieldValue(FieldIndex(name), value);
}

bool CADORecordset::GetFieldValue(const QString &name, bool &value) const
{
    return GetFieldValue(FieldIndex(name), value);
}

// The position stays where it is until the new row is stored, so CancelUpdate returns to the row
// that was current. Fields not set are left out of the INSERT, and the database fills them.
void CADORecordset::AddNew()
{
    CheckUpdatable();
    LeavePendingEdit();
    m_pending = QVariantList(m_fields.size());
    m_changed = QList<bool>(m_fields.size(), false);
    m_editMode = EditMode::AddNew;
}

void CADORecordset::Edit()
{
    CheckUpdatable();
    // Saving a pending new row makes that row the current one, so the check for a current row
    // comes afterwards.
    LeavePendingEdit();
    CheckCurrentRow();
    // A copy: m_rows keeps the original values that RowCondition needs.
    m_pending = m_rows.at(m_pos);
    m_changed = QList<bool>(m_fields.size(), false);
    m_editMode = EditMode::Edit;
}

// Without AddNew or Edit before it, the first call starts an edit of the current row. Setting a
// field to the value it already has still marks it as changed.
void CADORecordset::SetFieldValue(int index, const QVariant &value)
{
    CheckField(index);
    if (m_editMode == EditMode::None)
        Edit();
    m_pending[index] = value;
    m_changed[index] = true;
}

void CADORecordset::SetFieldValue(const QString &name, const QVariant &value)
{
    SetFieldValue(FieldIndex(name), value);
}

// When the INSERT or UPDATE throws, CancelUpdate is not reached: the edit stays pending, and a
// later move tries to save it again unless CancelUpdate drops it first.
void CADORecordset::Update()
{
    const EditMode mode = m_editMode;
    if (mode == EditMode::AddNew)
        InsertPending();
    else if (mode == EditMode::Edit)
        UpdatePending();
    CancelUpdate();
}

void CADORecordset::CancelUpdate()
{
    m_editMode = EditMode::None;
    m_pending.clear();
    m_changed.clear();
}

// A pending edit is dropped, not saved. The row leaves m_rows after the database has carried out
// the deletion, so a failing statement keeps it in the set.
void CADORecordset::Delete()
{
    CheckUpdatable();
    CancelUpdate();
    CheckCurrentRow();
    QVariantList params;
    const QList<int> keys = KeyFields();
    const QString condition = RowCondition(keys, params);
    RunOnCurrentRow(keys, QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuoteIdentifier(m_table), condition), params);
    m_rows.removeAt(m_pos);
    // m_pos now points to the following row; the flag keeps that row from being read as the
    // current one until the next move.
    m_currentDeleted = true;
}

int CADORecordset::FieldIndex(const QString &name) const
{
    if (!m_open)
        throw Error(QStringLiteral("The record set is not open."));
    const int index = FindField(name);
    if (index < 0)
        throw Error(QStringLiteral("No field named '%1' in the record set.").arg(name));
    return index;
}

// Names match regardless of case. Where a query yields the same name twice, the first one is
// found.
int CADORecordset::FindField(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CADORecordset::CheckField(int index) const
{
    if (!m_open)
        throw Error(QStringLiteral("The record set is not open."));
    if (index < 0 || index >= m_fields.size())
        throw Error(QStringLiteral("No field at position %1 in the record set.").arg(index));
}

// While an edit is pending its values are read, changed or not; after AddNew they are NULL until
// set. The reference points into the set and holds just until the set changes.
const QVariant &CADORecordset::CurrentValue(int index) const
{
    CheckField(index);
    if (m_editMode != EditMode::None)
        return m_pending.at(index);
    CheckCurrentRow();
    return m_rows.at(m_pos).at(index);
}

void CADORecordset::CheckCurrentRow() const
{
    if (!m_open)
        throw Error(QStringLiteral("The record set is not open."));
    // Tested before the position: after deleting the last row m_pos is past the end as well, and
    // the message should name the deletion.
    if (m_currentDeleted)
        throw Error(QStringLiteral("The current row has been deleted."));
    if (IsEOF() || IsBOF())
        throw Error(QStringLiteral("There is no current row: the record set stands at its start or end."));
}

void CADORecordset::CheckUpdatable() const
{
    if (!m_open)
        throw Error(QStringLiteral("The record set is not open."));
    if (m_table.isEmpty())
        throw Error(QStringLiteral("The record set cannot be updated: it does not stand on one table."));
}

// Moving off a row with changes saves them first.
void CADORecordset::LeavePendingEdit()
{
    if (m_editMode != EditMode::None)
        Update();
}

// Inserts the fields that were set, then puts the row at the end of the set, whatever order the
// query asked for, and makes it the current one.
void CADORecordset::InsertPending()
{
    const CADODatabasePrivate::TableInfo info = m_database->d->GetTableInfo(m_table);
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_changed.at(i)) {
            columns.append(QuoteIdentifier(m_fields.at(i)));
            marks.append(QStringLiteral("?"));
            params.append(m_pending.at(i));
        }
    }
    QString sql;
    if (!columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QuoteIdentifier(info.name), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else if (m_database->GetBackend() == CADODatabase::Backend::Embedded) {
        // SQLite accepts no empty column list, so a row without any set field takes this form
        // there.
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(info.name));
    } else {
        sql = QStringLiteral("INSERT INTO %1 () VALUES ()").arg(QuoteIdentifier(info.name));
    }
    const AdoResult insert = m_database->d->Run(sql, params);

    QVariantList row = m_pending;
    const int autoIndex = info.autoColumn.isEmpty() ? -1 : FindField(info.autoColumn);
    // The number the database gave completes the key that ReadBack searches by: for a new ID of 7
    // it selects the row WHERE ID=? with 7. A number set by the caller is left alone.
    if (autoIndex >= 0 && !m_changed.at(autoIndex))
        row[autoIndex] = m_database->d->LastInsertId(insert);
    const QList<int> keys = KeyFields();
    QVariantList keyValues;
    for (int k : keys)
        keyValues.append(row.at(k));
    ReadBack(keys, keyValues, row);
    m_rows.append(row);
    m_pos = m_rows.size() - 1;
    m_currentDeleted = false;
}

void CADORecordset::UpdatePending()
{
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_changed.at(i)) {
            assignments.append(QuoteIdentifier(m_fields.at(i)) + QStringLiteral("=?"));
            params.append(m_pending.at(i));
        }
    }
    // An Edit without a changed field sends no statement.
    if (assignments.isEmpty())
        return;
    const QList<int> keys = KeyFields();
    // RowCondition appends its values after the new ones, which matches the order of the
    // placeholders: those of SET before those of WHERE.
    const QString condition = RowCondition(keys, params);
    RunOnCurrentRow(keys,
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(QuoteIdentifier(m_table), assignments.join(QLatin1Char(',')), condition),
                    params);
    QVariantList row = m_pending;
    // The new key values pick the row now: when ID went from 3 to 5, the UPDATE searched for 3 and
    // reading back asks for 5.
    QVariantList keyValues;
    for (int k : keys)
        keyValues.append(row.at(k));
    ReadBack(keys, keyValues, row);
    m_rows[m_pos] = row;
}

// The WHERE condition that picks the current row as it was read: by its
// primary key, or, without one in the set, by every column of the table the
// set holds, each compared exactly (a case-blind collation or MariaDB's
// trailing-blank padding would let rows in that only look alike).
QString CADORecordset::RowCondition(const QList<int> &keys, QVariantList &params) const
{
    QStringList terms;
    // Taken from m_rows, not from m_pending, because the table still holds the old values.
    const QVariantList &original = m_rows.at(m_pos);
    for (int i : keys) {
        terms.append(QuoteIdentifier(m_fields.at(i)) + m_database->d->NullSafeEquals() + QStringLiteral("?"));
        params.append(original.at(i));
    }
    if (!keys.isEmpty())
        return terms.join(QStringLiteral(" AND "));
    const CADODatabasePrivate::TableInfo info = m_database->d->GetTableInfo(m_table);
    const bool embedded = m_database->GetBackend() == CADODatabase::Backend::Embedded;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString &field = m_fields.at(i);
        // A computed field, such as a+1 AS b, is no column of the table and cannot stand in the
        // condition.
        if (!info.columns.contains(field, Qt::CaseInsensitive))
            continue;
        terms.append(ExactlyEquals(QuoteIdentifier(field), embedded, info.textColumns.contains(field.toLower())));
        params.append(original.at(i));
    }
    // Without a single term there is nothing to pick the row by, so the change is refused.
    if (terms.isEmpty())
        throw Error(QStringLiteral("The record set cannot be updated: none of its fields is a column of %1.")
                        .arg(m_table));
    return terms.join(QStringLiteral(" AND "));
}

// A change picked by key meets one row; one picked by its values may meet
// rows that cannot be told apart from it, and is then refused.
void CADORecordset::RunOnCurrentRow(const QList<int> &keys, const QString &sql, const QVariantList &params)
{
    // RunOnOneRow throws when more than one row was met, which ends the caller before it touches
    // the row in memory.
    if (keys.isEmpty())
        m_database->d->RunOnOneRow(sql, params);
    else
        m_database->d->Run(sql, params);
}

// Positions of the table's primary key in the set; empty when the table has
// none or the set lacks one of its columns.
QList<int> CADORecordset::KeyFields() const
{
    const QStringList key = m_database->d->GetTableInfo(m_table).primaryKey;
    QList<int> fields;
    for (const QString &column : key) {
        const int index = FindField(column);
        // Part of a key is not enough: of a key made of A and B, A alone may match several rows.
        if (index < 0)
            return {};
        // The positions follow the order of the key columns; the callers build their terms and
        // values in that same order.
        fields.append(index);
    }
    return fields;
}

// Reads the row as stored (defaults, numbers the database gave, its own form
// of dates). Leaves the row as written when it cannot be picked out by key or
// the set holds fields that are no columns of the table.
bool CADORecordset::ReadBack(const QList<int> &keyFields, const QVariantList &keyValues, QVariantList &row)
{
    if (keyFields.isEmpty())
        return false;
    // In SQL a comparison with = does not hold for NULL, so such a key would find nothing.
    for (const QVariant &value : keyValues)
        if (value.isNull())
            return false;
    const QStringList columns = m_database->d->GetTableInfo(m_table).columns;
    QStringList names;
    for (int i = 0; i < m_fields.size(); ++i) {
        // The SELECT lists the fields in the order of the set, so the row it returns fits m_fields
        // by position; a field that is no column would break that.
        if (!columns.contains(m_fields.at(i), Qt::CaseInsensitive))
            return false;
        names.append(QuoteIdentifier(m_fields.at(i)));
    }
    QStringList terms;
    for (int k : keyFields)
        terms.append(QuoteIdentifier(m_fields.at(k)) + QStringLiteral("=?"));
    const AdoResult result = m_database->d->Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                 .arg(names.join(QLatin1Char(',')), QuoteIdentifier(m_table),
                                                      terms.join(QStringLiteral(" AND "))),
                                             keyValues);
    if (result.rows.isEmpty())
        return false;
    row = result.rows.first();
    return true;
}

// Returns the exception for the caller to throw. Its statement is the source given to Open, not
// the SQL built here, and is empty once the set is closed.
CADOException CADORecordset::Error(const QString &text) const
{
    return CADOException(text, m_source);
}
