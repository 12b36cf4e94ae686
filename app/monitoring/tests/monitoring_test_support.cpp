/*
 * Gives the event view's tests their host and their events. The host hands its database to the
 * action log in its constructor, so AppLog works from then on. AddEvent inserts a row with
 * ReadFlag 0.
 */
#include "app/monitoring/tests/monitoring_test_support.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

namespace monitoringtest {

FakeMonitoringHost::FakeMonitoringHost(CADODatabase *database) : db(database)
{
    log.SetDatabase(database);
    log.SetUserName(QStringLiteral("admin"));
}

void FakeMonitoringHost::AppLog(const QString &category, const QString &action)
{
    log.AppLog(category, action);
}

qint64 AddEvent(CADODatabase &db, const QString &name, const QDateTime &at, const QString &source,
                const QString &content)
{
    db.Execute(QStringLiteral("INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, "
                              "ReadFlag, Content) VALUES (?, ?, ?, ?, 0, ?)"),
               {name, at, source, name + QStringLiteral(" happened"), content});
    // The highest ID is the new row's only while nothing else inserts in between.
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT MAX(ID) FROM EventInformationTable"));
    return rs.GetFieldValue(0).toLongLong();
}

} // namespace monitoringtest
