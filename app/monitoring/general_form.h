#pragma once

#include "app/core/view_base.h"
#include "app/monitoring/dashboard_data.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class CADODatabase;
class CGraphCtrl;
class CMonitoringHost;
class QMenu;
class QStandardItemModel;
class QTableView;
class QTabWidget;
class QThread;
class QTimer;

// The dashboard ("CGeneralForm"), the first view after log-in: four 3-D pies
// on the pages of a tab control (access points managed and unmanaged,
// stations per band, devices per model, access points per band) above the
// "Station Detail" list of the stations the last client poll found.
//
// Coming on screen it empties TempStationTable, asks the frame for a client
// poll (WM_CLIENT_POLL) and redraws; the poll's notices (WM_VIEW_NOTICE)
// refill the list and the station pie once per turn of the event loop. With
// auto refresh on, the 30-second timer renews the list every 30, 60 or 90
// seconds. The list's context menu switches auto refresh, chooses the
// interval and kicks the selected stations off their access points through
// their model's plug-in, on a thread of its own; an administrator or a
// manager only.
class CGeneralForm : public CViewBase
{
    Q_OBJECT
public:
    // The pies in tab order.
    enum Graph { AccessPointGraph = 0, StationGraph = 1, ModelGraph = 2, BandGraph = 3 };
    static constexpr int kTimerPeriodMs = 30000;

    explicit CGeneralForm(CMonitoringHost &host, QWidget *parent = nullptr);
    ~CGeneralForm() override;

    void OnInitialUpdate() override;
    qintptr OnViewMessage(const WindowMessage &message) override;

    CGraphCtrl *GraphCtrl(int graph) const { return m_graphs[size_t(graph)]; }
    QTabWidget *GraphTabs() const { return m_tabs; }
    QTableView *StationList() const { return m_list; }
    QStandardItemModel *StationModel() const { return m_stations; }
    bool AutoRefresh() const { return m_autoRefresh; }
    // 0, 1, 2: every 30, 60, 90 seconds.
    int RefreshInterval() const { return m_refreshInterval; }
    bool IsKicking() const { return m_kickThread != nullptr; }

    // Empties and refills the four pies, then the station list.
    void RefreshAll();
    void FillStationList();
    void ClearStationList();
    // One tick of the refresh timer.
    void OnTimer();
    // The station list's context menu as it stands now (the caller owns it).
    QMenu *BuildContextMenu();
    void OnAutoRefresh();
    void OnRefreshInterval(int index);
    // Asks, then kicks the selected stations off on the kick-off thread.
    void OnKickOff();

signals:
    // The kick-off thread ended and the list was emptied and a poll asked.
    void KickOffDone();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FillGraph(int graph, const DashboardSlices &slices);
    void SetAPGraph();
    void SetSTAGraph();
    void SetModelGraph();
    void SetAPBandGraph();
    void OnNoticeRefresh();
    // Empties TempStationTable; false (the user told) when that failed.
    bool ClearStationTable();
    void RequestClientPoll();
    void OnKickThreadEnded();
    // Runs `read` on the program's connection; a failure is shown as the
    // prefix followed by the database's text (what was read before stays
    // with the caller). False on failure or without a connection.
    bool ReadDatabase(const char *prefix, const std::function<void(CADODatabase &)> &read);

    CMonitoringHost &m_host;
    QTabWidget *m_tabs;
    std::array<CGraphCtrl *, 4> m_graphs{};
    QTableView *m_list;
    QStandardItemModel *m_stations;
    QTimer *m_timer;
    QThread *m_kickThread = nullptr;
    bool m_initialised = false;
    bool m_shown = false;
    bool m_autoRefresh = true;
    int m_refreshInterval = 0;
    int m_tickCount = 0;
    bool m_refillQueued = false;
};
