#pragma once

#include "app/reports/report_host.h"

#include <QList>
#include <QStringList>

class CADODatabase;

namespace reporttest {

// The program as the reports see it: the test's database, user and
// plug-ins; the messages posted to the frame are kept.
class FakeReportHost : public CReportHost
{
public:
    explicit FakeReportHost(CADODatabase *database) : db(database) {}
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return level; }
    QString UserName() const override { return user; }
    QStringList GroupCategoryNames() const override { return categories; }
    QList<PluginExports> Plugins() const override { return plugins; }
    void PostToFrame(quint32 message) override { posted << message; }

    CADODatabase *db;
    int level = 0;
    QString user = QStringLiteral("admin");
    QStringList categories{QStringLiteral("Region"), QStringLiteral("Building"), QStringLiteral("Floor")};
    QList<PluginExports> plugins;
    QList<quint32> posted;
};

// Seeding: a device, a radio of a device, a group with members.
int AddDevice(CADODatabase &db, const QString &model, const QString &mac, const QString &ip, bool active = true);
void AddRadio(CADODatabase &db, const QString &mac, const QString &band, const QString &channel,
              const QString &ssid = QString(), int authLevel = 0, const QString &auth = QString());
int AddGroup(CADODatabase &db, const QString &name, int category, const QList<int> &devices);

} // namespace reporttest
