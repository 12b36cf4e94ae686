/*
 * Finds devices in two ways and merges them into the device model and the database.
 * DiscoverDevices sends passes through the taskline queue, whose replies reach OnDeviceDiscovered
 * through the adapter; new devices gather in a batch that FlushDiscovered appends to the model.
 * AdvancedDiscover starts a walk over an address range and returns, and the walk's signals do the
 * rest. Both ways share the cancel flag, the wait window and the set of MAC addresses heard from,
 * and both end by storing the rows through InsertOrUpdateDevice and emitting DiscoveryFinished.
 */
#include "app/inventory/device_discovery.h"

#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_loader.h"
#include "app/core/taskline_adapter.h"
#include "app/core/user_texts.h"
#include "app/inventory/address_checks.h"
#include "app/inventory/adv_discover_dlg.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_host.h"
#include "app/inventory/inventory_texts.h"
#include "app/widgets/wait_dlg.h"
#include "common/controls/modal_seam.h"
#include "common/snmp/snmp_request.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"

#include <QCoreApplication>

namespace {

// New devices reach the lists in batches while a discovery runs.
constexpr int kDiscoveryFlushMs = 50;
// Has to equal the number of enumerators below: it sizes the list of values and bounds the index a
// reply may use.
constexpr int kDiscoveryValueCount = 7;
enum DiscoveryIndex { kDescription, kModel, kFirmware, kMac, kIp, kMask, kLocation };

constexpr char kRangeStart[] = "172.0.0.0";
constexpr char kRangeEnd[] = "172.0.0.1";

} // namespace

CDeviceDiscovery::CDeviceDiscovery(CGroupView &view)
    : m_view(view),
      m_host(view.Host()),
      m_model(view.Model()),
      m_tasklineAdapter(std::make_unique<CTasklineAdapter>()),
      m_rangeStart(QLatin1String(kRangeStart)),
      m_rangeEnd(QLatin1String(kRangeEnd))
{
    connect(m_tasklineAdapter.get(), &CTasklineAdapter::DeviceDiscovered, this,
            &CDeviceDiscovery::OnDeviceDiscovered);
    // The timer runs once per batch, started by the first new device in it.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kDiscoveryFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { FlushDiscovered(); });
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
CDeviceDiscovery::~CDeviceDiscovery() = default;

// Whether the device's network is not a local subnet. The answer is kept per network, so many
// devices on one network cost a single IsLocalSubnet call; DiscoverDevices empties the cache, so a
// changed network setup is seen by the next run.
bool CDeviceDiscovery::IsOutside(const QString &ip, const QString &mask)
{
    const QString network = NetworkAddressText(ip, mask);
    auto it = m_networkIsLocal.constFind(network);
    if (it == m_networkIsLocal.constEnd())
        it = m_networkIsLocal.insert(network, IsLocalSubnet(network));
    return !*it;
}

void CDeviceDiscovery::DiscoverDevices()
{
    // The wait window and incoming events can lead back here during a run, and a second run would
    // reset the cancel flag and the MAC set the first one still uses.
    if (IsDiscovering())
        return;
    CDeviceCmdQueue *queue = m_host.TasklineQueue();
    const CmdQueueAttachCtrlFn attachCtrl = m_view.AttachCtrlEntry();
    const CmdQueueSendDiscoverFn sendDiscover = m_view.SendDiscoverEntry();
    if (!queue || !attachCtrl || !sendDiscover) {
        m_view.ShowError(UserText(UserTextId::LoadDriverFailed));
        return;
    }
    m_view.ShowAllDevices();
    attachCtrl(queue, &m_view);
    SetDiscoveryRunning(true);
    // While this is set, OnDeviceDiscovered leaves storing to the InsertOrUpdateDevice call at the
    // end.
    m_discovering = true;
    m_touchedMacs.clear();
    m_networkIsLocal.clear();
    // Has to be zero before the loop tests it, or a cancel left from the previous run would end
    // this one before its first pass.
    m_cancelFlag = 0;

    auto *wait = new CWaitDlg(&m_view);
    wait->setWindowTitle(InventoryText(InventoryTextId::DiscoverTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Discovering));
    wait->SetAnimation(CProgressAnimation::Kind::Discovery);
    wait->SetCancelFlag(&m_cancelFlag);
    // While it is shown it takes the input of the program's other windows.
    wait->setWindowModality(Qt::ApplicationModal);
    wait->Start();
    m_waitDlg = wait;

    const AppOptions &options = m_host.Options();
    // A cancel ends the discovery after the pass that runs.
    for (int pass = 0; pass <= options.discoveryRetry && m_cancelFlag == 0; ++pass) {
        // The retry count comes on top of the first pass: with discoveryRetry 2, passes 0, 1 and 2
        // run, and the fourth argument is 0, 1 and 1.
        sendDiscover(queue, CTasklineAdapter::Callback(), options.discoveryTimeout, pass > 0 ? 1 : 0,
                     m_tasklineAdapter->UserData());
        // Replies queued while the pass ended, and the new rows for the next
        // pass to name.
        QCoreApplication::sendPostedEvents(m_tasklineAdapter.get());
        FlushDiscovered();
    }
    wait->Finish();
    wait->deleteLater();

    // A cancelled run only lacks this line; what it found is still stored below.
    if (m_cancelFlag == 0)
        m_view.InfoLine(InventoryText(InventoryTextId::DiscoverCompleted));
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Do discover"));
    InsertOrUpdateDevice();
    // From here on OnDeviceDiscovered stores a reply itself, since no storing step follows for it.
    m_discovering = false;
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_DEVICE_POLL_NOW);
    SetDiscoveryRunning(false);
    emit DiscoveryFinished();
}

// Handles one reply: a device with a row in the model is updated in place, and any other is queued
// as a new row. The reply's values arrive as indexed nodes and are sorted into fixed positions
// first.
void CDeviceDiscovery::OnDeviceDiscovered(int status, const QList<DiscoveredValue> &values)
{
    if (status != 0 && status != 1)
        return;
    QStringList value(kDiscoveryValueCount);
    for (const DiscoveredValue &node : values) {
        if (node.status == 1)
            return;   // a value the reply lacked: the whole reply is dropped
        // Keeps indexes 1 to 6. The description at 0 is not used, and an index outside the list is
        // ignored instead of written past its end. A position no node fills stays empty.
        if (node.index > kDescription && node.index < kDiscoveryValueCount)
            value[node.index] = node.value;
    }
    if (m_host.Plugins().GetPluginBandCount(value[kModel]) == 0)
        return;   // no plug-in serves the model
    const bool outside = IsOutside(value[kIp], value[kMask]);
    const QString &mac = value[kMac];
    // Noted for new and known devices alike; InsertOrUpdateDevice picks the rows to store by this
    // set.
    m_touchedMacs.insert(mac);

    // Finds only rows already in the model; a device still waiting in the batch is looked up in
    // m_discoveredByMac further down.
    const int row = m_model->FindRowByMac(mac);
    if (row >= 0) {
        UpdateDiscoveredRow(row, value, outside);
        if (!m_discovering)
            StoreRows({row});
        return;
    }
    DeviceListRow fresh;
    fresh.texts[DeviceColumn::IpAddress] = value[kIp];
    fresh.texts[DeviceColumn::ModelName] = value[kModel];
    fresh.texts[DeviceColumn::Location] = value[kLocation];
    fresh.texts[DeviceColumn::MacAddress] = mac;
    fresh.texts[DeviceColumn::NetMask] = value[kMask];
    fresh.texts[DeviceColumn::Firmware] = value[kFirmware];
    fresh.smallPicture = outside ? SmallPicture::Outside : SmallPicture::ActiveUnmanaged;
    fresh.largePicture = m_view.Pictures().ActiveModelImage(value[kModel]);
    DeviceRowRecord &record = fresh.record;
    record.accessName = QLatin1String(kDefaultAccessName);
    record.ipAddress = value[kIp];
    record.location = value[kLocation];
    record.modelName = value[kModel];
    record.active = true;
    record.outside = outside;
    // The map holds each queued device's position in m_discoveredRows. A device that answers again
    // before the flush replaces its queued row, so it does not show up twice.
    const auto known = m_discoveredByMac.constFind(mac);
    if (known != m_discoveredByMac.constEnd()) {
        m_discoveredRows[*known] = fresh;
    } else {
        m_discoveredByMac.insert(mac, int(m_discoveredRows.size()));
        m_discoveredRows.append(fresh);
    }
    if (m_discovering) {
        // A running timer is not restarted, so a steady stream of replies cannot put off the
        // flush.
        if (!m_flushTimer.isActive())
            m_flushTimer.start();
        return;
    }
    // A late reply, after the discovery wrote its results: stored at once.
    StoreRows(FlushDiscovered());
}

// Appends the queued devices to the model and returns their row numbers: with 10 rows listed and 3
// queued, that is 10, 11 and 12. An empty queue gives an empty list. The late-reply path needs the
// numbers for storing; the other callers ignore them.
QList<int> CDeviceDiscovery::FlushDiscovered()
{
    m_flushTimer.stop();
    QList<int> rows;
    if (m_discoveredRows.isEmpty())
        return rows;
    const int first = m_model->rowCount();
    m_model->AppendRows(m_discoveredRows);
    for (int row = first; row < m_model->rowCount(); ++row)
        rows << row;
    // Both are cleared together, because the map's values are positions in the list.
    m_discoveredRows.clear();
    m_discoveredByMac.clear();
    return rows;
}

// Address, model and location are held twice, as the row's texts and in its record, and both
// copies are set here. The MAC address is left alone, as it is the key that found the row.
void CDeviceDiscovery::UpdateDiscoveredRow(int row, const QStringList &value, bool outside)
{
    m_model->SetText(row, DeviceColumn::IpAddress, value[kIp]);
    m_model->SetText(row, DeviceColumn::ModelName, value[kModel]);
    m_model->SetText(row, DeviceColumn::Location, value[kLocation]);
    m_model->SetText(row, DeviceColumn::NetMask, value[kMask]);
    m_model->SetText(row, DeviceColumn::Firmware, value[kFirmware]);
    DeviceRowRecord &record = m_model->Record(row);
    record.ipAddress = value[kIp];
    record.location = value[kLocation];
    record.modelName = value[kModel];
    record.active = true;
    record.outside = outside;
    // A device whose address change still runs stays busy.
    record.setIpPending = m_view.Commands().HasRunningRequest(value[kMac]);
    // The outside picture takes precedence over the one for the type mark.
    m_model->SetSmallPicture(row, outside ? SmallPicture::Outside : TypePicture(record.type));
    m_model->SetLargePicture(row, m_view.Pictures().ActiveModelImage(value[kModel]));
    // Comes last, once the fields written directly through the record reference are in place.
    m_model->RowChanged(row);
}

void CDeviceDiscovery::InsertOrUpdateDevice()
{
    // Has to come before the scan, which sees only rows in the model and would miss devices still
    // queued.
    FlushDiscovered();
    // The devices this discovery heard from, and rows never stored. Rows of
    // devices that did not answer keep what the table holds: writing back
    // their listed values would undo what the polls stored meanwhile.
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->Record(row).deviceId <= 0
            || m_touchedMacs.contains(m_model->Text(row, DeviceColumn::MacAddress)))
            rows << row;
    }
    m_touchedMacs.clear();
    StoreRows(rows);
}

// Writes the given rows in one transaction. The device's texts come from the model's columns, and
// type, active and outside from the record.
void CDeviceDiscovery::StoreRows(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    CADODatabase *db = m_host.Database();
    const CDeviceStore store(db);
    try {
        // One transaction: a thousand rows are one write to the disk.
        db->BeginTransaction();
        for (int row : rows) {
            DeviceRowRecord &record = m_model->Record(row);
            DeviceWrite device;
            device.modelName = m_model->Text(row, DeviceColumn::ModelName);
            device.macAddress = m_model->Text(row, DeviceColumn::MacAddress);
            device.ipAddress = m_model->Text(row, DeviceColumn::IpAddress);
            device.netMask = m_model->Text(row, DeviceColumn::NetMask);
            device.firmware = m_model->Text(row, DeviceColumn::Firmware);
            device.location = m_model->Text(row, DeviceColumn::Location);
            device.type = record.type;
            device.active = record.active;
            device.outside = record.outside;
            // The id marks the row as stored; InsertOrUpdateDevice picks up rows with an id of 0
            // or less even when their device was not heard from.
            record.deviceId = store.InsertOrUpdate(device);
        }
        db->CommitTransaction();
    } catch (const CADOException &e) {
        // The rows written before the failure stay written.
        try {
            db->CommitTransaction();
        } catch (const CADOException &) {
            // A rollback is tried only when this commit fails as well. Its own error is swallowed,
            // so the message shown below is that of the first failure.
            try {
                db->RollbackTransaction();
            } catch (const CADOException &) {
            }
        }
        m_view.ShowError(e.GetErrorText());
    }
}

// Asks for an address range and starts the walk over it. The method returns while the walk runs;
// OnRangeFinished closes the wait window and stores the result.
void CDeviceDiscovery::AdvancedDiscover()
{
    if (IsDiscovering())
        return;
    const AppOptions &options = m_host.Options();
    CAdvDiscoverDlg dialog(m_rangeStart, m_rangeEnd, options.publicString, options.snmpResponseTimeOut, &m_view);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;

    CRangeDiscovery::Settings settings;
    settings.first = dialog.StartAddress();
    settings.last = dialog.EndAddress();
    settings.agent = options.AgentOptions();
    settings.pauseMs = m_addressPause;
    // Created on first use and kept for later walks. The walk gets a bare pointer, so the request
    // has to outlive it.
    if (!m_snmp)
        m_snmp = std::make_unique<CSnmpRequest>();
    m_touchedMacs.clear();
    m_cancelFlag = 0;
    auto *walk = new CRangeDiscovery(m_snmp.get(), m_host.Plugins(), settings, this);
    m_rangeDiscovery = walk;

    auto *wait = new CWaitDlg(&m_view);
    wait->setWindowTitle(InventoryText(InventoryTextId::DiscoverTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Refreshing));
    wait->SetCancelFlag(&m_cancelFlag);
    wait->SetAnimation(CProgressAnimation::Kind::Discovery);
    // The walk is told of a cancel directly, as no loop here tests the flag.
    wait->SetCancelFunction([walk] { walk->Cancel(); });
    wait->setWindowModality(Qt::ApplicationModal);
    wait->Start();
    m_waitDlg = wait;

    connect(walk, &CRangeDiscovery::Searching, this, [this, first = true](const QString &address) mutable {
        if (first)
            m_rangeStart = address;
        first = false;
        m_rangeEnd = address;
        m_view.InfoLine(QStringLiteral("Search Device:") + address);
    });
    connect(walk, &CRangeDiscovery::DeviceFound, this, &CDeviceDiscovery::OnRangeDeviceFound);
    connect(walk, &CRangeDiscovery::AddressFailed, this, [this](const QString &address, const QString &text) {
        m_view.InfoLine(InventoryText(InventoryTextId::FindDevicesFailed).replace(QLatin1String("%s"), address)
                        + text);
    });
    connect(walk, &CRangeDiscovery::Finished, this, &CDeviceDiscovery::OnRangeFinished);
    // Started after the connections are made, so that no signal sent during the start is lost.
    walk->Start();
}

// Puts each device found by the walk into the model at once, without the batch. Storing waits for
// OnRangeFinished, which finds the row through the MAC address noted here.
void CDeviceDiscovery::OnRangeDeviceFound(const RangeDevice &device)
{
    m_touchedMacs.insert(device.macAddress);
    const int row = m_model->FindRowByMac(device.macAddress);
    if (row >= 0) {
        DeviceRowRecord &record = m_model->Record(row);
        record.ipAddress = device.ipAddress;
        record.location = device.location;
        record.modelName = device.modelName;
        record.active = true;
        record.setIpPending = m_view.Commands().HasRunningRequest(device.macAddress);
        m_model->SetText(row, DeviceColumn::IpAddress, device.ipAddress);
        m_model->SetSmallPicture(row, TypePicture(record.type));
        m_model->RowChanged(row);
        return;
    }
    DeviceListRow fresh;
    fresh.texts[DeviceColumn::IpAddress] = device.ipAddress;
    fresh.texts[DeviceColumn::ModelName] = device.modelName;
    fresh.texts[DeviceColumn::MacAddress] = device.macAddress;
    fresh.texts[DeviceColumn::NetMask] = device.netMask;
    fresh.texts[DeviceColumn::Firmware] = device.firmware;
    fresh.texts[DeviceColumn::Location] = device.location;
    fresh.smallPicture = SmallPicture::ActiveUnmanaged;
    fresh.largePicture = m_view.Pictures().ActiveModelImage(device.modelName);
    fresh.record.ipAddress = device.ipAddress;
    fresh.record.location = device.location;
    fresh.record.modelName = device.modelName;
    fresh.record.active = true;
    m_model->AppendRows({fresh});
}

// Runs after a cancelled walk too, so the devices found up to then are stored.
void CDeviceDiscovery::OnRangeFinished(bool cancelled)
{
    if (m_waitDlg) {
        m_waitDlg->Finish();
        m_waitDlg->deleteLater();
    }
    if (cancelled)
        m_view.InfoLine(InventoryText(InventoryTextId::UserAbort));
    else
        m_view.InfoLine(InventoryText(InventoryTextId::DiscoverCompleted));
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Do discover"));
    InsertOrUpdateDevice();
    // Deleted later and not at once, because this slot is called from the walk's own signal.
    if (m_rangeDiscovery)
        m_rangeDiscovery->deleteLater();
    m_rangeDiscovery = nullptr;
    // Emitted last, when the rows have been handed to the database and the walk pointer is reset,
    // so a listener sees the finished state.
    emit DiscoveryFinished();
}
