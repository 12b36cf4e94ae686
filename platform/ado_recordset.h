#pragma once

#include "platform/ado_exception.h"
#include "platform/platform_export.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

class CADODatabase;

// The rows of one statement, or of a whole table opened by its name. Every row
// is read when the record set opens, so the connection is free for other
// statements while the rows are walked (and an embedded reader holds no lock).
//
// Fields are read by position or by name (names match without regard to
// case). The typed GetFieldValue forms return false for NULL and then leave
// the neutral value ("", 0, 0.0, an invalid date-time, false).
//
// A record set on one table (opened by the table's name, or a SELECT from one
// table without joins) is updatable: AddNew or Edit, SetFieldValue, Update;
// Delete removes the current row. After Update the row is read back, so a
// number the database assigned (an ID) can be read at once.
//
// Edit and Delete change exactly the row that was read: the one with its
// primary key when the set holds the key's columns, else the one whose every
// column of the set equals the row read character for character. When other
// rows hold the same values, nothing is changed and CADOException says so.
class AWPLATFORM_EXPORT CADORecordset
{
public:
    explicit CADORecordset(CADODatabase *database);
    ~CADORecordset() = default;
    CADORecordset(const CADORecordset &) = delete;
    CADORecordset &operator=(const CADORecordset &) = delete;

    // A SELECT statement with "?" placeholders and its values, or the name of
    // a table (all its rows). The first row becomes the current one.
    void Open(const QString &sqlOrTable, const QVariantList &params = {});
    void Close();
    bool IsOpen() const { return m_open; }

    int GetRecordCount() const;
    int GetFieldCount() const { return m_fields.size(); }
    QString GetFieldName(int index) const;

    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Searches from the current row on for the first row whose field equals
    // the value (texts without regard to case). On a miss the set stands at
    // its end and false comes back.
    bool Find(const QString &field, const QVariant &value);

    bool IsFieldNull(int index) const;
    bool IsFieldNull(const QString &name) const;
    QVariant GetFieldValue(int index) const;
    QVariant GetFieldValue(const QString &name) const;
    bool GetFieldValue(int index, QString &value) const;
    bool GetFieldValue(int index, int &value) const;
    bool GetFieldValue(int index, double &value) const;
    bool GetFieldValue(int index, QDateTime &value) const;
    bool GetFieldValue(int index, bool &value) const;
    bool GetFieldValue(const QString &name, QString &value) const;
    bool GetFieldValue(const QString &name, int &value) const;
    bool GetFieldValue(const QString &name, double &value) const;
    bool GetFieldValue(const QString &name, QDateTime &value) const;
    bool GetFieldValue(const QString &name, bool &value) const;

    void AddNew();
    void Edit();
    // Outside AddNew the current row is edited (as Edit would).
    void SetFieldValue(int index, const QVariant &value);
    void SetFieldValue(const QString &name, const QVariant &value);
    void Update();
    void CancelUpdate();
    void Delete();

    // Text form of a date-time value, as the record set renders it.
    static constexpr const char *kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

private:
    enum class EditMode { None, Edit, AddNew };

    int FieldIndex(const QString &name) const;
    int FindField(const QString &name) const;
    void CheckField(int index) const;
    void CheckCurrentRow() const;
    const QVariant &CurrentValue(int index) const;
    void CheckUpdatable() const;
    void LeavePendingEdit();
    void InsertPending();
    void UpdatePending();
    QString RowCondition(const QList<int> &keys, QVariantList &params) const;
    void RunOnCurrentRow(const QList<int> &keys, const QString &sql, const QVariantList &params);
    QList<int> KeyFields() const;
    bool ReadBack(const QList<int> &keyFields, const QVariantList &keyValues, QVariantList &row);
    CADOException Error(const QString &text) const;

    CADODatabase *m_database = nullptr;
    bool m_open = false;
    QString m_source;     // the statement or table name it was opened with
    QString m_table;      // the one table an updatable set stands on
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    bool m_currentDeleted = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_pending;
    QList<bool> m_changed;
};
