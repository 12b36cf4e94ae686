#pragma once

#include "app/core/view_base.h"
#include "app/widgets/menu_strip.h"

#include <QString>

class CEventListModel;
struct EventFilter;
class CMonitoringHost;
class QModelIndex;
class QTreeView;

// The list of recorded events ("CFaultForm"): the events of the chosen item
// of the device tree's event branch (all, one kind, or one watch list),
// newest first, with read and unread pictures. New events come in at the top
// as the recorder announces them (WM_NEW_EVENT). The fault toolbar's
// commands (EventCmd) mark, delete, search and export events and open the
// watch-list, event-settings and notice dialogs; a guest's do nothing. A
// double click shows an event's details and marks it read.
class CEventView : public CViewBase
{
    Q_OBJECT
public:
    // Exports name their file after this report name.
    static constexpr char kReportName[] = "Export Event";

    explicit CEventView(CMonitoringHost &host, QWidget *parent = nullptr);

    qintptr OnViewMessage(const WindowMessage &message) override;

    QTreeView *List() const { return m_list; }
    CEventListModel *Model() const { return m_model; }

    // Shows the events of the event-branch item named `name`: the branch's
    // root, a kind folder, or else a watch list.
    void ReloadFor(const QString &name);
    void OnEventCommand(int command);
    // Puts newly stored events that belong to the list at its top.
    void OnNewEvent();
    // The detail of the row under `index`, which then turns read.
    void ShowDetail(const QModelIndex &index);

private:
    void Show(const EventFilter &filter);
    void OnCreateWatchList();
    void OnUpdateWatchList();
    void OnDeleteWatchList();
    void OnSignUnread();
    void OnDeleteEvents();
    void OnEventSettings();
    void OnNoticeSettings();
    void OnEventSearch();
    void OnExport(int command);
    QString ChosenWatchList(int refusal);
    QList<int> SelectedRows() const;
    void ShowError(const QString &text);

    CMonitoringHost &m_host;
    QTreeView *m_list;
    CEventListModel *m_model;
    // A menu strip the view holds; nothing puts titles into it, so it stays
    // empty and hidden (the fault toolbar carries the view's commands).
    CMenuStrip m_menuStrip{this};
};
