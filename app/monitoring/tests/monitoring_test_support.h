#pragma once

#include "app/core/action_log.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/view_base.h"
#include "app/monitoring/monitoring_host.h"

#include <QDateTime>
#include <QStringList>

class CADODatabase;

namespace monitoringtest {

// The device tree as the event view sees it: the chosen item is set by the
// test, the watch-list items it is told to add and remove are kept.
class FakeWorkspace : public CWorkspaceViewBase
{
public:
    void DropHighlightCategory(int) override {}
    WorkspaceSelection CurrentSelection() const override { return selection; }
    bool AddWatchListItem(const QString &name) override
    {
        watchLists << name;
        return true;
    }
    bool RemoveWatchListItem(const QString &name) override { return watchLists.removeOne(name); }

    // The event-branch item named `text`: its root ("Fault Manage") or a child.
    void Choose(const QString &text, bool root = false)
    {
        selection.kind = kNavFault;
        selection.text = text;
        selection.isCategory = root;
    }

    WorkspaceSelection selection;
    QStringList watchLists;
};

// The program as the event view sees it; the action log writes HistoryTable
// of the test's database.
class FakeMonitoringHost : public CMonitoringHost
{
public:
    explicit FakeMonitoringHost(CADODatabase *database);
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return level; }
    void AppLog(const QString &category, const QString &action) override;
    CWorkspaceViewBase *Workspace() const override { return &const_cast<FakeWorkspace &>(workspace); }

    CADODatabase *db;
    int level = 0;
    FakeWorkspace workspace;
    CActionLog log;
};

// Stores an event; returns its ID.
qint64 AddEvent(CADODatabase &db, const QString &name, const QDateTime &at, const QString &source,
                const QString &content = QString());

} // namespace monitoringtest
