#include "templates/template_store.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "templates/template_files.h"

#include <QSet>

namespace {

QDateTime DateOf(const CADORecordset &set, const char *field)
{
    QDateTime value;
    set.GetFieldValue(QLatin1String(field), value);
    return value.isValid() ? value : TemplateZeroDate();
}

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
    explicit TransactionGuard(CADODatabase *db) : m_db(db) { m_db->BeginTransaction(); }
    ~TransactionGuard()
    {
        if (m_open) {
            try {
                m_db->RollbackTransaction();
            } catch (const CADOException &) {
            }
        }
    }
    void Commit()
    {
        m_db->CommitTransaction();
        m_open = false;
    }

private:
    CADODatabase *m_db;
    bool m_open = true;
};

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
    set.Close();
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

void TemplateStore::Remove(const QString &name)
{
    TransactionGuard transaction(m_db);
    m_db->Execute(QStringLiteral("DELETE FROM TempletTable WHERE Name = ?"), {name});
    m_db->Execute(QStringLiteral("DELETE FROM TempletDeviceSelTable WHERE TemplateName = ?"), {name});
    m_db->Execute(QStringLiteral("DELETE FROM TempletGroupSelTable WHERE TempletName = ?"), {name});
    transaction.Commit();
}

QList<ApplyTarget> TemplateStore::Targets(const QString &name, int deviceType) const
{
    QList<ApplyTarget> targets;
    if (deviceType == kSelectByIp) {
        CADORecordset set(m_db);
        set.Open(QStringLiteral("SELECT * FROM TempletDeviceSelTable WHERE TemplateName = ? ORDER BY ID"), {name});
        for (; !set.IsEOF(); set.MoveNext())
            targets << ApplyTarget{TextOf(set, "DeviceIP"), TextOf(set, "Model")};
        return targets;
    }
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
            params << group << sort;
        }
    }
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
    store.ReadRow(name, record);
    QStringList read;
    if (TemplateFiles::ReadLines(record->configFilePath, &read))
        *lines = read;
}
