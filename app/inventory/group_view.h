#pragma once

#include "app/core/view_base.h"
#include "app/inventory/device_store.h"
#include "app/inventory/inventory_commands.h"
#include "app/models/device_list_model.h"
#include "app/models/device_pictures.h"
#include "taskline/device_list_host.h"

#include <QHash>
#include <QList>

#include <memory>

class CDeviceCommands;
class CDeviceDiscovery;
class CDeviceTableView;
class CInventoryHost;
class QAbstractItemView;
class QListView;
class QMenu;

// Compares two rows for the sort commands: by IP address text (key 0), model
// name (1) or location (5), without regard to case, in `direction`
// (SmallPicture::SortDescending reverses; anything else keeps the ascending
// order); or by type (kSortByType): an inactive device before an active one,
// of two active ones the higher type first. Negative: r1 comes first.
int CompareDeviceRows(const DeviceRowRecord &r1, const DeviceRowRecord &r2, int sortKey, int direction);

// The device management view: the access points of the inventory in two
// lists over one model (a report list and a picture list, shown one at a
// time), what the workspace tree's choice lists, sorting and the view modes.
// Its helpers do the rest: CDeviceDiscovery finds devices (over ZEMP and over
// an SNMP address range), CDeviceCommands runs the commands on the selected
// devices (new addresses, passwords, telnet and web access, properties,
// deleting, type marks, the plug-in window and firmware upgrades), and
// CDeviceContextMenu offers them.
//
// The view lends itself to Taskline as its device list (DeviceListHost) and
// receives what the frame passes on: the workspace tree's choice
// (WM_COPYDATA 13, 4001, 4004, 4005), its commands (WM_COMMAND), device
// state changes (WM_DEVICE_STATE) and the tree's request to refill after a
// drop (WM_REFILL_DEVICE_LISTS).
class CGroupView : public CViewBase, public DeviceListHost
{
    Q_OBJECT
public:
    enum class ListingMode { AllDevices, Group };
    // Sort keys beside the column numbers.
    static constexpr int kSortByType = -1;
    // The user level that may run no command.
    static constexpr int kGuestLevel = 2;

    explicit CGroupView(CInventoryHost &host, QWidget *parent = nullptr);
    ~CGroupView() override;

    // CViewBase
    void OnInitialUpdate() override;
    qintptr OnViewMessage(const WindowMessage &message) override;

    // DeviceListHost (Taskline reads and writes the report list through it)
    int RowCount() const override;
    QString ItemText(int row, int column) const override;
    void SetItemText(int row, int column, const QString &text) override;
    bool IsRowSelected(int row) const override;
    DeviceRowAccess RowAccess(int row) const override;
    void ShowMessage(const QString &text) override;
    void SendInfoLine(const QString &text) override;
    QObject *ListWindow() override { return this; }

    // Listing
    // Appends the rows of the query; returns the index of the last row added
    // (0 when none was, or on a database error, which is shown).
    int FillFromQuery(const DeviceQuery &query);
    // Empties both lists.
    void FreeRowRecords();
    // Lists what the tree's choice stands for (WM_COPYDATA from the frame).
    void OnCopyData(qintptr kind, const QString &text);
    // Refills both lists from the stored query.
    void OnReloadList();
    // Command 32865: lists what the tree's current item stands for.
    void RefreshFromTree();
    // Lists every device under the Group category (a discovery starts so).
    void ShowAllDevices();
    // A device's new active state (the device polls).
    void OnDeviceActive(bool active, int deviceId);
    // The row's pictures for a device that answers, or does not.
    void ShowRowActive(int row, bool active);
    int FindRowByMac(const QString &mac) const;
    int FindRowByIp(const QString &ip) const;

    // Commands: the view's own, and its helpers'.
    void OnDeviceCommand(int id);
    // 0 to 3: IP address, location, model name, type.
    void SortBy(int index);
    void OnColumnClick(int column);
    // 0 to 5: icon, small icon, list, report, active only, all.
    void SetViewMode(int index);
    // The drag check: false (with the message) when a selected row may not
    // be dragged.
    bool OnBeginDrag();
    // The view's context menu for the current selection; null for a guest.
    QMenu *BuildContextMenu();
    CDeviceDiscovery &Discovery() const { return *m_discovery; }
    CDeviceCommands &Commands() const { return *m_commands; }

    // What the helpers share with the view.
    CInventoryHost &Host() const { return m_host; }
    CDeviceStore Store() const;
    bool IsGuest() const;
    // The selected rows, or the message that none is (false).
    bool RequireSelection(QList<int> *rows);
    void ShowError(const QString &text);
    // A short line for the message bar.
    void InfoLine(const QString &text);
    // The Taskline driver's entries that take the view as the queue's device
    // list and start a discovery; null when the driver lacks them.
    CmdQueueAttachCtrlFn AttachCtrlEntry() const { return m_attachCtrl; }
    CmdQueueSendDiscoverFn SendDiscoverEntry() const { return m_sendDiscover; }

    // State, for the frame's neighbours and for tests.
    CDeviceListModel *Model() const { return m_model; }
    CDeviceTableView *ReportList() const { return m_report; }
    QListView *PictureList() const { return m_pictureList; }
    const CDevicePictures &Pictures() const { return m_pictures; }
    // The selected rows by the selection rule: of the picture list while it
    // is shown, else of the report list; ascending.
    QList<int> SelectedRows() const;
    // The selected rows of the report list, shown or not.
    QList<int> SelectedReportRows() const;
    const DeviceQuery &StoredQuery() const { return m_storedQuery; }
    ListingMode Mode() const { return m_mode; }
    int ListedGroup() const { return m_listedGroup; }
    int ListedCategory() const { return m_listedCategory; }
    QString CurrentNodeText() const { return m_currentNode; }
    // The sort mark a column's header shows: SmallPicture::SortDescending,
    // SortAscending, or 0.
    int HeaderMark(int column) const { return m_headerMarks.value(column, 0); }
    // The direction of this view's text sorts: SmallPicture::SortDescending
    // or SortAscending; 0 before its first sort.
    int SortDirection() const { return m_sortDirection; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    const QAbstractItemView *ShownList() const;
    static QList<int> SelectedRowsOf(const QAbstractItemView *list);
    void CreateLists();
    void BindCmdQueue();
    void ListQuery(const DeviceQuery &query);
    DeviceListRow MakeRow(const StoredDevice &device) const;
    void SortRows(int key);
    void SetHeaderMark(int column, int mark);
    // A text a command writes into the report list shows whole: its column
    // widens to it (never narrows).
    void WidenColumnFor(int row, int column);

    CInventoryHost &m_host;
    CDevicePictures m_pictures;
    CDeviceListModel *m_model;
    CDeviceIconModel *m_iconModel;
    CDeviceTableView *m_report;
    QListView *m_pictureList;

    QString m_currentNode;
    DeviceQuery m_storedQuery;
    ListingMode m_mode = ListingMode::AllDevices;
    int m_listedGroup = -1;      // the group or category the group listing shows
    int m_listedCategory = -1;
    QHash<int, int> m_headerMarks;
    int m_sortDirection = 0;

    CmdQueueAttachCtrlFn m_attachCtrl = nullptr;
    CmdQueueSendDiscoverFn m_sendDiscover = nullptr;

    std::unique_ptr<CDeviceCommands> m_commands;
    std::unique_ptr<CDeviceDiscovery> m_discovery;
};
