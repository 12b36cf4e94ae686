#pragma once

#include "app/core/view_base.h"
#include "app/inventory/device_list_model.h"
#include "app/inventory/device_pictures.h"
#include "app/inventory/device_store.h"
#include "app/inventory/plugin_entries.h"
#include "app/inventory/range_discovery.h"
#include "app/inventory/set_ip_request.h"
#include "app/inventory/wait_dlg.h"
#include "taskline/device_list_host.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

class CDeviceTableView;
class CInventoryHost;
class CSnmpRequest;
class CTasklineAdapter;
class CZempGatewayReader;
class QAbstractItemView;
class QListView;
class QMenu;
struct DiscoveredValue;

// The commands of the device view (menus, toolbars, the main frame).
namespace DeviceCmd {
constexpr int SetIp = 32852;
constexpr int Properties = 32853;
constexpr int UpdateConfig = 32856;
constexpr int UpgradeFirmware = 32857;
constexpr int Refresh = 32865;
constexpr int Delete = 32874;
constexpr int Discover = 32876;
constexpr int AdvancedDiscover = 32877;
constexpr int ToggleMark = 32878;
constexpr int SignRogueAp = 32880;
constexpr int WebManagement = 32881;
constexpr int Telnet = 32882;
constexpr int SetPassword = 32883;
constexpr int SortByIp = 32884;
constexpr int SortByLocation = 32885;
constexpr int SortByModel = 32886;
constexpr int SortByType = 32887;
constexpr int ViewIcon = 32890;
constexpr int ViewSmallIcon = 32891;
constexpr int ViewList = 32892;
constexpr int ViewReport = 32893;
constexpr int ShowActive = 32894;
constexpr int ShowAll = 32895;
constexpr int First = SetIp;
constexpr int Last = 32902;
} // namespace DeviceCmd

// Compares two rows for the sort commands: by IP address text (key 0), model
// name (1) or location (5), without regard to case, in the program-wide
// direction; or by type (kSortByType): an inactive device before an active
// one, of two active ones the higher type first. Negative: r1 comes first.
int CompareDeviceRows(const DeviceRowRecord &r1, const DeviceRowRecord &r2, int sortKey);

// The device management view: the access points of the inventory in two
// lists over one model (a report list and a picture list, shown one at a
// time), and every command on them: discovery over ZEMP and over an SNMP
// address range, new addresses over ZEMP, device passwords, telnet and web
// access, properties, deleting, type marks, sorting and the view modes.
//
// The view lends itself to Taskline as its device list (DeviceListHost) and
// receives what the frame passes on: the workspace tree's choice
// (WM_COPYDATA 13, 4001, 4004, 4005), its commands (WM_COMMAND), device
// state changes (WM_DEVICE_STATE) and the tree's request to refill after a
// drop (WM_REFILL_DEVICE_LISTS).
class CGroupView : public CViewBase, public DeviceListHost, public SetIPOwner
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

    // SetIPOwner
    int FindRowByMac(const QString &mac) const override;
    void OnSetIPResult(const CSetIPRequest &request, bool ok, int row, const QString &text) override;
    void ShowError(const QString &text) override;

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
    // A device's new active state (the device polls).
    void OnDeviceActive(bool active, int deviceId);
    int FindRowByIp(const QString &ip) const;

    // Commands
    void OnDeviceCommand(int id);
    // Command 32852: the Set IP dialog for the first selected row, then new
    // addresses for every selected row.
    void OnSetIp();
    void DiscoverDevices();
    void AdvancedDiscover();
    // Writes the rows that a discovery touched into DeviceTable.
    void InsertOrUpdateDevice();
    void ShowAllDevices();
    void SetIPForDevices(const QString &startIp, const QString &mask, const QString &gateway);
    void SetDevicePassword();
    void OpenTelnet();
    void OpenWeb();
    void OpenAddresses(const QList<int> &rows, const QString &scheme);
    void ShowProperties();
    void DeleteDevices();
    // 0: the mark of command 32878; 2: the rogue mark of 32880.
    void ToggleTypeMark(int index);
    // 0 to 3: IP address, location, model name, type.
    void SortBy(int index);
    void OnColumnClick(int column);
    // 0 to 5: icon, small icon, list, report, active only, all.
    void SetViewMode(int index);
    // Update Config (and a double click on a row) or Upgrade Firmware; a
    // guest gets neither.
    void OnPluginCommand(int id);
    // Command 32856: the plug-in window of the first selected row's model for
    // the selected devices (several devices: the plug-in's multi-device
    // mode). The window stays open after the command returns; the plug-in
    // takes the frame's input meanwhile.
    void UpdateConfiguration();
    // Command 32857: a firmware file per model (CUpFirmwareDlg), then each
    // model's plug-in upgrades its selected devices, showing the progress in
    // their rows, behind a progress window that can cancel.
    void UpgradeFirmware();
    // Binds the exports that open the model's plug-in window, closing the
    // window of the plug-in bound before; false when no plug-in serves the
    // model.
    bool BindPluginForModel(const QString &model);
    const PluginWindowEntries &BoundPlugin() const { return m_plugin; }
    // The drag check: false (with the message) when a selected row may not
    // be dragged.
    bool OnBeginDrag();

    // The view's context menu for the current selection; null for a guest.
    QMenu *BuildContextMenu();

    // State, for the frame's neighbours and for tests.
    CDeviceListModel *Model() const { return m_model; }
    CDeviceTableView *ReportList() const { return m_report; }
    QListView *PictureList() const { return m_pictureList; }
    const CDevicePictures &Pictures() const { return m_pictures; }
    // The selected rows by the selection rule: of the picture list while it
    // is shown, else of the report list; ascending.
    QList<int> SelectedRows() const;
    const DeviceQuery &StoredQuery() const { return m_storedQuery; }
    ListingMode Mode() const { return m_mode; }
    QString CurrentNodeText() const { return m_currentNode; }
    QString RangeStart() const { return m_rangeStart; }
    QString RangeEnd() const { return m_rangeEnd; }
    int PendingSetIpCount() const { return int(m_pendingSetIp.size()); }
    bool IsDiscovering() const { return m_discovering || m_rangeDiscovery; }
    // The sort mark a column's header shows: SmallPicture::SortDescending,
    // SortAscending, or 0.
    int HeaderMark(int column) const { return m_headerMarks.value(column, 0); }
    static int SortDirection();

    // The pause of the SNMP discovery after each address (default 2 s).
    void SetAddressPause(int ms) { m_addressPause = ms; }

signals:
    // A discovery (either kind) has written its results.
    void DiscoveryFinished();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CDeviceStore Store() const;
    const QAbstractItemView *ShownList() const;
    static QList<int> SelectedRowsOf(const QAbstractItemView *list);
    void CreateLists();
    void BindCmdQueue();
    void ListQuery(const DeviceQuery &query);
    DeviceListRow MakeRow(const StoredDevice &device) const;
    bool IsGuest() const;
    bool RequireSelection(QList<int> *rows);
    QString ZempPassword(int row) const;
    void InfoLine(const QString &text);
    // The row's pictures for a device that answers, or does not.
    void ShowRowActive(int row, bool active);
    void SortRows(int key);
    void SetHeaderMark(int column, int mark);

    // Discovery
    void OnDeviceDiscovered(int status, const QList<DiscoveredValue> &values);
    // Moves the new devices of a discovery into the lists; returns their rows.
    QList<int> FlushDiscovered();
    void UpdateDiscoveredRow(int row, const QStringList &values, bool outside);
    bool HasRunningRequest(const QString &mac) const;
    bool IsOutside(const QString &ip, const QString &mask);
    void StoreRows(const QList<int> &rows);
    void OnRangeDeviceFound(const RangeDevice &device);
    void OnRangeFinished(bool cancelled);

    // Plug-in commands
    // The devices can fetch files: the program runs its FTP server, or the
    // options name a remote one.
    bool IsFtpServerAvailable() const;
    // One synchronous get of the system group: whether the device answers.
    bool IsReachable(const QString &ip);
    // Hands one row to its model's plug-in; false when the upgrade ends
    // (no file for the model).
    bool UpgradeRow(int row, const QMap<QString, QString> &files, CWaitDlg *wait);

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

    CmdQueueAttachCtrlFn m_attachCtrl = nullptr;
    CmdQueueSendDiscoverFn m_sendDiscover = nullptr;

    QList<QPointer<CSetIPRequest>> m_pendingSetIp;
    std::unique_ptr<CZempGatewayReader> m_gatewayReader;
    std::unique_ptr<CSnmpRequest> m_snmp;
    PluginWindowEntries m_plugin;

    // Discovery state
    bool m_discovering = false;
    std::unique_ptr<CTasklineAdapter> m_tasklineAdapter;
    QList<DeviceListRow> m_discoveredRows;       // new devices not yet in the lists
    QHash<QString, int> m_discoveredByMac;        // MAC -> index in m_discoveredRows
    QSet<QString> m_touchedMacs;                  // devices this discovery heard from
    QTimer m_flushTimer;
    QHash<QString, bool> m_networkIsLocal;        // network address -> local
    QPointer<CRangeDiscovery> m_rangeDiscovery;
    QPointer<CWaitDlg> m_waitDlg;
    int m_cancelFlag = 0;
    QString m_rangeStart;
    QString m_rangeEnd;
    int m_addressPause = 2000;
};
