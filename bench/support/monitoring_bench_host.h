#pragma once

// The program as the monitoring views see it in a benchmark: an
// administrator on the benchmark's database, no action log, no tree, no
// plug-ins and no frame.

#include "app/monitoring/monitoring_host.h"

namespace benchsupport {

class MonitoringBenchHost : public CMonitoringHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return 0; }
    void AppLog(const QString &, const QString &) override {}
    CWorkspaceViewBase *Workspace() const override { return nullptr; }

    CADODatabase *db = nullptr;
};

} // namespace benchsupport
