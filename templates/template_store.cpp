/*
 * Reads and writes a template's main row and the group and device rows that say where it is sent.
 * Reads walk a CADORecordset and turn its fields into records through DateOf, IntOf and TextOf,
 * which replace missing values. The saves and the removal hold a TransactionGuard, so that an
 * early return or an exception undoes them. Group and device rows belong to a template by its
 * name, not by an ID, so a rename has to carry them along. Targets turns the stored selection into
 * the devices of a run.
 */
#include "templates/template_store.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "templates/template_files.h"

#include <QSet>

namespace {

// A failed read leaves the local at its default, which is an invalid date, so one test covers both
// a missing and an unusable value.
QDateTime DateOf(const CADORecordset &set, const char *field)
{
    QDateTime value;
    set.GetFieldValue(QLatin1String(field), value);
    return value.isValid() ? value : TemplateZeroDate();
}

// The fallback is returned whenever the read reports failure, whatever the local holds by then.
// IntervalDays is read with 1, so a row without an interval counts as daily; the other fields fall
// back to 0.
int IntOf(const CADORecordset &set, const char *field, int fallback = 0)
{
    int value = fallback;
    return set.GetFieldValue(QLatin1String(field), value) ? value : fallback;
}

QString TextOf(const CADORecordset &set, const char *field)
{
    QString value;
    set.GetFieldValue(QLatin1String(field), value);
    return value;
}

// Ends a transaction that did not reach its commit.
class TransactionGuard
{
public:
    // If BeginTransaction throws, the object was never built and its destructor does not run, so
    // no rollback is tried without a transaction.
    explicit TransactionGuard(CADODatabase *db) : m_db(db) { m_db->BeginTransaction(); }
    ~TransactionGuard()
    {
        if (m_open) {
            // A failed rollback is swallowed because an exception that leaves a destructor ends
            // the program.
            try {
                m_db->RollbackTransaction();
            } catch (const CADOException &) {
            }
        }
    }
    void Commit()
    {
        // The flag falls only after the commit has returned: a commit that throws leaves it set,
        // and the destructor then rolls back.
        m_db->CommitTransaction();
        m_open = false;
    }

private:
    CADODatabase *m_db;
    bool m_open = true;
};

// The record's fields into the row the set is adding or editing, stored.
void WriteFields(CADORecordset &set, const TemplateRecord &record)
{
    // The set must already be adding or editing; Update at the end stores the row. The last run
    // time is written with the rest, so the record must hold the value the row is to keep.
    set.SetFieldValue(QStringLiteral("Name"), record.name);
    set.SetFieldValue(QStringLiteral("Creator"), record.creator);
    set.SetFieldValue(QStringLiteral("CreatTime"), record.creatTime);
    set.SetFieldValue(QStringLiteral("ContentSel"), record.contentSel);
    set.SetFieldValue(QStringLiteral("DeviceType"), record.deviceType);
    set.SetFieldValue(QStringLiteral("RunStatus"), record.runStatus);
    set.SetFieldValue(QStringLiteral("WeekDay"), record.weekDay);
    set.SetFieldValue(QStringLiteral("IntervalDays"), record.intervalDays);
    set.SetFieldValue(QStringLiteral("RunTime"), record.runTime);
    set.SetFieldValue(QStringLiteral("LastRunTime"), record.lastRunTime);
    set.SetFieldValue(QStringLiteral("ConfigFilePath"), record.configFilePath);
    set.Update();
}

// Whether a template other than `own` has the name (on a back end that
// compares names without regard to case, a template is not its own rival).
bool NameTakenByOther(CADODatabase *db, const QString &name, const QString &own)
{
    CADORecordset set(db);
    set.Open(QStringLiteral("SELECT Name FROM TempletTable WHERE Name = ?"), {name});
    for (; !set.IsEOF(); set.MoveNext()) {
        // This comparison is exact, whatever the back end's is. Renaming "Core" to "core" may
        // return the template's own row "Core", which is passed over, while a row "CORE" counts as
        // a rival.
        if (TextOf(set, "Name") != own)
            return true;
    }
    return false;
}

} // namespace

QList<TemplateListRow> TemplateStore::Rows() const
{
    QList<TemplateListRow> rows;
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT * FROM TempletTable ORDER BY ID"));
    for (; !set.IsEOF(); set.MoveNext()) {
        TemplateListRow row;
        row.name = TextOf(set, "Name");
        row.creator = TextOf(set, "Creator");
        row.creatTime = DateOf(set, "CreatTime");
        row.deviceType = IntOf(set, "DeviceType");
        row.schedule.runStatus = IntOf(set, "RunStatus");
        row.schedule.weekDay = IntOf(set, "WeekDay");
        row.schedule.intervalDays = IntOf(set, "IntervalDays", 1);
        row.schedule.runTime = DateOf(set, "RunTime");
        row.schedule.lastRunTime = DateOf(set, "LastRunTime");
        row.configFilePath = TextOf(set, "ConfigFilePath");
        rows << row;
    }
    return rows;
}

void TemplateStore::SetLastRunTime(const QString &name, const QDateTime &when)
{
    m_db->Execute(QStringLiteral("UPDATE TempletTable SET LastRunTime = ? WHERE Name = ?"), {when, name});
}

bool TemplateStore::Exists(const QString &name) const
{
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT Name FROM TempletTable WHERE Name = ?"), {name});
    return !set.IsEOF();
}

bool TemplateStore::ReadRow(const QString &name, TemplateRecord *record) const
{
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT * FROM TempletTable WHERE Name = ?"), {name});
    if (set.IsEOF())
        return false;
    record->name = TextOf(set, "Name");
    record->creator = TextOf(set, "Creator");
    record->creatTime = DateOf(set, "CreatTime");
    record->contentSel = IntOf(set, "ContentSel");
    record->deviceType = IntOf(set, "DeviceType");
    record->runStatus = IntOf(set, "RunStatus");
    record->weekDay = IntOf(set, "WeekDay");
    record->intervalDays = IntOf(set, "IntervalDays", 1);
    record->runTime = DateOf(set, "RunTime");
    record->configFilePath = TextOf(set, "ConfigFilePath");
    return true;
}

void TemplateStore::ReadSelection(const QString &name, TemplateRecord *record) const
{
    // Entries are appended, so a record read twice would hold each selection twice. A stored row
    // means selected, hence the 1; the device's last 0 says that its tick has not changed.
    CADORecordset groups(m_db);
    groups.Open(QStringLiteral("SELECT * FROM TempletGroupSelTable WHERE TempletName = ? ORDER BY ID"), {name});
    for (; !groups.IsEOF(); groups.MoveNext())
        record->groups << GroupSelection{TextOf(groups, "Sort"), TextOf(groups, "GroupName"), 1};
    CADORecordset devices(m_db);
    devices.Open(QStringLiteral("SELECT * FROM TempletDeviceSelTable WHERE TemplateName = ? ORDER BY ID"), {name});
    for (; !devices.IsEOF(); devices.MoveNext())
        record->devices << DeviceSelection{TextOf(devices, "DeviceIP"), TextOf(devices, "Model"), 1, 0};
}

void TemplateStore::Write(const TemplateRecord &record)
{
    TransactionGuard transaction(m_db);
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT * FROM TempletTable WHERE Name = ?"), {record.name});
    if (set.IsEOF())
        set.AddNew();
    else
        set.Edit();
    WriteFields(set, record);
    set.Close();
    // The selection is rebuilt rather than compared, so stored rows missing from the record
    // vanish. The name column is spelled TempletName in the group table but TemplateName in the
    // device table.
    m_db->Execute(QStringLiteral("DELETE FROM TempletGroupSelTable WHERE TempletName = ?"), {record.name});
    m_db->Execute(QStringLiteral("DELETE FROM TempletDeviceSelTable WHERE TemplateName = ?"), {record.name});
    for (const GroupSelection &group : record.groups) {
        if (group.selected)
            m_db->Execute(QStringLiteral("INSERT INTO TempletGroupSelTable (TempletName, Sort, GroupName) "
                                         "VALUES (?, ?, ?)"),
                          {record.name, group.sort, group.groupName});
    }
    for (const DeviceSelection &device : record.devices) {
        if (device.selected)
            m_db->Execute(QStringLiteral("INSERT INTO TempletDeviceSelTable (TemplateName, DeviceIP, Model) "
                                         "VALUES (?, ?, ?)"),
                          {record.name, device.ip, device.model});
    }
    transaction.Commit();
}

bool TemplateStore::SaveEdited(const QString &loadedName, const TemplateRecord &record,
                               const std::function<void()> &beforeCommit)
{
    // The refusals below simply return: the guard's destructor rolls back.
    TransactionGuard transaction(m_db);
    CADORecordset set(m_db);
    if (loadedName.isEmpty()) {
        set.Open(QStringLiteral("SELECT * FROM TempletTable WHERE Name = ?"), {record.name});
        if (!set.IsEOF())
            return false;
        set.AddNew();
    } else {
        set.Open(QStringLiteral("SELECT * FROM TempletTable WHERE Name = ?"), {loadedName});
        if (set.IsEOF())
            return false;
        // Only a real rename is checked. Taking another template's name would mix the group and
        // device rows of both, since these are found by name alone.
        if (record.name != loadedName && NameTakenByOther(m_db, record.name, loadedName))
            return false;
        set.Edit();
    }
    WriteFields(set, record);
    set.Close();
    for (const DeviceSelection &device : record.devices) {
        // The stored row and the changed mark decide together. No row and 1 inserts, a row and 0
        // moves to the new name, a row and another mark is deleted, no row and 0 does nothing. A
        // stored device that was unticked has a row and 1, so its row goes. Devices missing from
        // the list are not looked at and their rows keep the old name, so the list must be
        // complete.
        const bool stored = HasDeviceRow(loadedName, device);
        if (!stored && device.changed == 1) {
            m_db->Execute(QStringLiteral("INSERT INTO TempletDeviceSelTable (TemplateName, DeviceIP, Model) VALUES (?, ?, ?)"),
                          {record.name, device.ip, device.model});
        } else if (stored && device.changed == 0) {
            m_db->Execute(QStringLiteral("UPDATE TempletDeviceSelTable SET TemplateName = ? "
                                         "WHERE TemplateName = ? AND DeviceIP = ? AND Model = ?"),
                          {record.name, loadedName, device.ip, device.model});
        } else if (stored) {
            m_db->Execute(QStringLiteral("DELETE FROM TempletDeviceSelTable WHERE TemplateName = ? AND DeviceIP = ? AND Model = ?"),
                          {loadedName, device.ip, device.model});
        }
    }
    for (const GroupSelection &group : record.groups) {
        // For groups the selected flag is weighed against the stored row; one that is neither
        // stored nor selected needs nothing.
        const bool stored = HasGroupRow(loadedName, group);
        if (!stored && group.selected) {
            m_db->Execute(QStringLiteral("INSERT INTO TempletGroupSelTable (TempletName, Sort, GroupName) VALUES (?, ?, ?)"),
                          {record.name, group.sort, group.groupName});
        } else if (stored && group.selected) {
            m_db->Execute(QStringLiteral("UPDATE TempletGroupSelTable SET TempletName = ? "
                                         "WHERE TempletName = ? AND Sort = ? AND GroupName = ?"),
                          {record.name, loadedName, group.sort, group.groupName});
        } else if (stored) {
            m_db->Execute(QStringLiteral("DELETE FROM TempletGroupSelTable WHERE TempletName = ? AND Sort = ? AND GroupName = ?"),
                          {loadedName, group.sort, group.groupName});
        }
    }
    // The commit can still fail after the callback has succeeded, and the rollback reaches only
    // the database, not other effects of the callback such as written files.
    if (beforeCommit)
        beforeCommit();
    transaction.Commit();
    return true;
}

QList<GroupSelection> TemplateStore::GroupChoices(const QStringList &models) const
{
    QList<GroupSelection> groups;
    // Models are filed under the sort kSortModel, which Targets later tests to tell a model from a
    // group of a category.
    for (const QString &model : models)
        groups << GroupSelection{QLatin1String(kSortModel), model, 0};
    CADORecordset categories(m_db);
    categories.Open(QStringLiteral("SELECT Name, ID FROM bigGroupTable ORDER BY ID"));
    for (; !categories.IsEOF(); categories.MoveNext()) {
        const QString category = TextOf(categories, "Name");
        CADORecordset members(m_db);
        members.Open(QStringLiteral("SELECT GroupName FROM GroupTable WHERE cFlag = ? ORDER BY GroupID"),
                     {IntOf(categories, "ID")});
        for (; !members.IsEOF(); members.MoveNext())
            groups << GroupSelection{category, TextOf(members, "GroupName"), 0};
    }
    return groups;
}

QList<DeviceSelection> TemplateStore::DeviceChoices() const
{
    QList<DeviceSelection> devices;
    QSet<QPair<QString, QString>> seen;
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT IPAddress, ModelName FROM DeviceTable ORDER BY DeviceID"));
    for (; !set.IsEOF(); set.MoveNext()) {
        const QString ip = TextOf(set, "IPAddress");
        const QString model = TextOf(set, "ModelName");
        // The same address with another model is a separate choice, so the pair is the key. Of
        // equal pairs, the one with the lowest DeviceID keeps its place.
        if (seen.contains({ip, model}))
            continue;
        seen.insert({ip, model});
        devices << DeviceSelection{ip, model, 0, 0};
    }
    return devices;
}

bool TemplateStore::HasGroupRow(const QString &templateName, const GroupSelection &group) const
{
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT ID FROM TempletGroupSelTable WHERE TempletName = ? AND Sort = ? AND GroupName = ?"),
             {templateName, group.sort, group.groupName});
    return !set.IsEOF();
}

bool TemplateStore::HasDeviceRow(const QString &templateName, const DeviceSelection &device) const
{
    CADORecordset set(m_db);
    set.Open(QStringLiteral("SELECT ID FROM TempletDeviceSelTable WHERE TemplateName = ? AND DeviceIP = ? AND Model = ?"),
             {templateName, device.ip, device.model});
    return !set.IsEOF();
}

void TemplateStore::RemoveOrphanDeviceRows()
{
    // Only the address is compared: a row whose model has changed in the inventory stays.
    m_db->Execute(QStringLiteral("DELETE FROM TempletDeviceSelTable WHERE DeviceIP NOT IN (SELECT IPAddress FROM DeviceTable)"));
}

void TemplateStore::Remove(const QString &name)
{
    // Group and device rows left behind would be picked up by a later template of the same name.
    TransactionGuard transaction(m_db);
    m_db->Execute(QStringLiteral("DELETE FROM TempletTable WHERE Name = ?"), {name});
    m_db->Execute(QStringLiteral("DELETE FROM TempletDeviceSelTable WHERE TemplateName = ?"), {name});
    m_db->Execute(QStringLiteral("DELETE FROM TempletGroupSelTable WHERE TempletName = ?"), {name});
    transaction.Commit();
}

QList<ApplyTarget> TemplateStore::Targets(const QString &name, int deviceType) const
{
    QList<ApplyTarget> targets;
    // The addresses come from the selection itself, without a look at the inventory, so a device
    // that has left it is still returned as long as its row exists.
    if (deviceType == kSelectByIp) {
        CADORecordset set(m_db);
        set.Open(QStringLiteral("SELECT * FROM TempletDeviceSelTable WHERE TemplateName = ? ORDER BY ID"), {name});
        for (; !set.IsEOF(); set.MoveNext())
            targets << ApplyTarget{TextOf(set, "DeviceIP"), TextOf(set, "Model")};
        return targets;
    }
    // Any other deviceType is handled as a selection by group. The conditions are joined with OR
    // into one query, so a device that matches two groups is returned once; a query for each group
    // would repeat it. One model and one group give two conditions and three parameters.
    QStringList conditions;
    QVariantList params;
    CADORecordset groups(m_db);
    groups.Open(QStringLiteral("SELECT * FROM TempletGroupSelTable WHERE TempletName = ? ORDER BY ID"), {name});
    for (; !groups.IsEOF(); groups.MoveNext()) {
        const QString sort = TextOf(groups, "Sort");
        const QString group = TextOf(groups, "GroupName");
        if (sort == QLatin1String(kSortModel)) {
            conditions << QStringLiteral("ModelName = ?");
            params << group;
        } else {
            conditions << QStringLiteral(
                "DeviceID IN (SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID IN "
                "(SELECT GroupID FROM GroupTable WHERE GroupName = ? AND cFlag IN "
                "(SELECT ID FROM bigGroupTable WHERE Name = ?)))");
            // The order must follow the placeholders above: the group's name, then its category's.
            // The category keeps equally named groups of other categories out.
            params << group << sort;
        }
    }
    // Without a condition the WHERE clause would be left bare, which is invalid SQL.
    if (conditions.isEmpty())
        return targets;
    CADORecordset devices(m_db);
    devices.Open(QStringLiteral("SELECT IPAddress, ModelName FROM DeviceTable WHERE ") + conditions.join(QStringLiteral(" OR "))
                     + QStringLiteral(" ORDER BY DeviceID"),
                 params);
    for (; !devices.IsEOF(); devices.MoveNext())
        targets << ApplyTarget{TextOf(devices, "IPAddress"), TextOf(devices, "ModelName")};
    return targets;
}

void LoadTemplate(TemplateStore &store, const QString &name, TemplateRecord *record, QStringList *lines)
{
    lines->clear();
    // The result is not needed: without a row the record keeps the path the caller put there, and
    // that file is read.
    store.ReadRow(name, record);
    // Reading into a local list keeps `lines` empty when ReadLines reports failure.
    QStringList read;
    if (TemplateFiles::ReadLines(record->configFilePath, &read))
        *lines = read;
}
