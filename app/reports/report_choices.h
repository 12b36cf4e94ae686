#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class CReportHost;
struct PluginExports;

// The group choices the association and channel reports share, and the
// statements that pick devices by them. Every value is a bound parameter.

// The group-type choice: text 62579 (the models), then the device tree's
// group categories; entry i from 1 on is category number (cFlag) i.
QStringList GroupTypeEntries(const CReportHost &host);

// The group choice of group type `type`: "All Group", then for type 0 the
// model name of every loaded plug-in in load order, for another type the
// groups of that category the user may see (an administrator all of them,
// another user his own followed by the shared ones). Throws CADOException.
QStringList GroupEntries(CReportHost &host, int type);

inline constexpr char kAllGroup[] = "All Group";

// A statement and its values.
struct ReportQuery
{
    QString sql;
    QVariantList params;
};

// The selection of devices (DeviceTable IDs, as a sub-query) that group
// type `type` and group `group` stand for, with `entries` the group choice's
// entries after "All Group": nothing for type 0 and "All Group", the model
// for type 0 and a model name, the group's or all listed groups' members of
// category `type` otherwise. No value for a type outside 0 to 3.
struct DeviceFilter
{
    bool valid = false;
    QString where;          // empty, or a condition over DeviceTable's columns
    QVariantList params;
};
DeviceFilter DevicesOfChoice(int type, const QString &group, const QStringList &entries);

// The model name a plug-in reports (PlugGetModuleCaps); empty without the entry.
QString PluginModelName(const PluginExports &plugin);
// The model name of each plug-in, in load order.
QStringList PluginModelNames(const CReportHost &host);
