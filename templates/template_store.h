#pragma once

#include "templates/template_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CADODatabase;

// One row of TempletTable as the manager lists it.
struct TemplateListRow
{
    QString name;
    QString creator;
    QDateTime creatTime;
    int deviceType = kSelectByGroup;
    ScheduleFields schedule;
    QString configFilePath;
};

// A device a run sends the template to.
struct ApplyTarget
{
    QString ip;
    QString model;
    friend bool operator==(const ApplyTarget &, const ApplyTarget &) = default;
};

// The three template tables (TempletTable, TempletDeviceSelTable,
// TempletGroupSelTable) on the host's connection, on the user-interface
// thread. Every value travels as a bound parameter, so a name with an
// apostrophe is a name like any other. Failures throw CADOException.
class TemplateStore
{
public:
    explicit TemplateStore(CADODatabase *database) : m_db(database) {}

    // Every template, in the table's order.
    QList<TemplateListRow> Rows() const;
    bool Exists(const QString &name) const;
    // The row of `name` into `record` (LastRunTime not read); false when
    // there is none, leaving `record` as it was.
    bool ReadRow(const QString &name, TemplateRecord *record) const;
    // The group and device rows of a template, into the record's lists.
    void ReadSelection(const QString &name, TemplateRecord *record) const;
    // Adds the template or replaces the one of the same name: its row and its
    // group and device rows, in one transaction.
    void Write(const TemplateRecord &record);
    // The editor's save, in one transaction: the row of `loadedName` (a new
    // row when it is empty) gets the record's fields; device rows found by
    // the loaded name are renamed, or deleted when their tick changed, and a
    // device with a changed tick and no row gets one; group rows follow
    // their selected flag the same way. `beforeCommit` runs last inside the
    // transaction (a throw from it undoes everything). False, with nothing
    // changed, when the loaded name has no row any more or a new template's
    // name is taken.
    bool SaveEdited(const QString &loadedName, const TemplateRecord &record,
                    const std::function<void()> &beforeCommit = {});
    // The sheet's target lists: every model of the plug-ins (sort "Model"),
    // then every group of every category; every inventory device once per
    // IP address and model. Nothing selected.
    QList<GroupSelection> GroupChoices(const QStringList &models) const;
    QList<DeviceSelection> DeviceChoices() const;
    bool HasGroupRow(const QString &templateName, const GroupSelection &group) const;
    bool HasDeviceRow(const QString &templateName, const DeviceSelection &device) const;
    // Deletes the device rows of every template whose IP address is no
    // longer in the inventory.
    void RemoveOrphanDeviceRows();
    // Stores the template's last run time (nothing when it has no row).
    void SetLastRunTime(const QString &name, const QDateTime &when);
    // Removes the template's rows in one transaction.
    void Remove(const QString &name);
    // The devices a run of the template reaches: its device rows (by IP), or
    // the inventory's devices of its groups and models (by group), each
    // device once, in the inventory's order.
    QList<ApplyTarget> Targets(const QString &name, int deviceType) const;

private:
    CADODatabase *m_db;
};

// Loads a template the way the editor opens one: the row (when there is
// one) and the lines of the configuration file the record then names, each
// without its line end. A missing file gives no lines.
void LoadTemplate(TemplateStore &store, const QString &name, TemplateRecord *record, QStringList *lines);
