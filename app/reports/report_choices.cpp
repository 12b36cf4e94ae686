/*
 * Supplies the entries of the group-type and group choices and turns a selection into a condition
 * over devices. The position in GroupTypeEntries serves as the type that GroupEntries and
 * DevicesOfChoice take: 0 works with plug-in model names, a higher one with the groups stored
 * under that cFlag. Conditions carry placeholders, and their values must be listed in the order
 * the placeholders appear.
 */
#include "app/reports/report_choices.h"

#include "app/reports/report_host.h"
#include "app/reports/report_texts.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <cstring>

namespace {

// Appends to the names already there, so several queries can build one list; a database error
// passes to the caller.
void AddGroupNames(CADODatabase &db, const QString &sql, const QVariantList &params, QStringList &names)
{
    CADORecordset rs(&db);
    rs.Open(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext())
        names << rs.GetFieldValue(QStringLiteral("GroupName")).toString();
}

} // namespace

QStringList GroupTypeEntries(const CReportHost &host)
{
    return QStringList{ReportText(ReportTextId::Model)} + host.GroupCategoryNames();
}

QString PluginModelName(const PluginExports &plugin)
{
    if (!plugin.getModuleCaps)
        return QString();
    PlugModuleCaps caps;
    // Zeroed first, so a plug-in that leaves the name unset yields an empty one.
    std::memset(&caps, 0, sizeof caps);
    plugin.getModuleCaps(&caps);
    // Ends the text inside the array even if the plug-in filled it completely.
    caps.modelName[sizeof caps.modelName - 1] = '\0';
    return QString::fromUtf8(caps.modelName);
}

QStringList PluginModelNames(const CReportHost &host)
{
    QStringList names;
    for (const PluginExports &plugin : host.Plugins()) {
        // Plug-ins without this entry are skipped rather than listed as an empty line.
        if (plugin.getModuleCaps)
            names << PluginModelName(plugin);
    }
    return names;
}

QStringList GroupEntries(CReportHost &host, int type)
{
    QStringList entries{QLatin1String(kAllGroup)};
    // Model names need no connection, so this comes before the database check.
    if (type == 0)
        return entries + PluginModelNames(host);
    CADODatabase *db = host.Database();
    if (type < 0 || !db)
        return entries;
    if (host.UserLevel() == 0) {
        AddGroupNames(*db, QStringLiteral("SELECT GroupName FROM GroupTable WHERE cFlag=? ORDER BY GroupID"), {type},
                      entries);
        return entries;
    }
    AddGroupNames(*db,
                  QStringLiteral("SELECT GroupName FROM GroupTable WHERE GroupID IN "
                                 "(SELECT GroupID FROM UserToGroupTable WHERE UserID IN "
                                 "(SELECT UserID FROM UserTable WHERE UserName=?)) AND cFlag=? ORDER BY GroupID"),
                  {host.UserName(), type}, entries);
    AddGroupNames(*db,
                  QStringLiteral("SELECT GroupName FROM GroupTable WHERE GroupID IN "
                                 "(SELECT GroupID FROM UserToGroupTable WHERE UserID=0) AND cFlag=? ORDER BY GroupID"),
                  {type}, entries);
    return entries;
}

DeviceFilter DevicesOfChoice(int type, const QString &group, const QStringList &entries)
{
    DeviceFilter filter;
    if (type < 0 || type > 3)
        return filter;
    // Valid with an empty condition means no restriction, as for type 0 with "All Group".
    filter.valid = true;
    const bool all = group == QLatin1String(kAllGroup);
    if (type == 0) {
        if (!all) {
            filter.where = QStringLiteral("ModelName=?");
            filter.params = {group};
        }
        return filter;
    }
    QString groups;
    if (!all) {
        groups = QStringLiteral("GroupName=?");
        filter.params << group;
    } else if (!entries.isEmpty()) {
        QStringList names;
        for (const QString &entry : entries) {
            names << QStringLiteral("GroupName=?");
            filter.params << entry;
        }
        // AND binds tighter than OR: without the parentheses cFlag would restrict only the last
        // name. Type 2 with entries A and B gives (GroupName=? OR GroupName=?) AND cFlag=? with
        // the values A, B, 2.
        groups = QLatin1Char('(') + names.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }
    filter.where = QStringLiteral("DeviceID IN (SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID IN "
                                  "(SELECT GroupID FROM GroupTable WHERE ")
                   + (groups.isEmpty() ? QString() : groups + QLatin1String(" AND ")) + QStringLiteral("cFlag=?))");
    // Added last because its placeholder follows the group names.
    filter.params << type;
    return filter;
}
