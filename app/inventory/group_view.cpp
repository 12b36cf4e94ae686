#include "app/inventory/group_view.h"

#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_loader.h"
#include "app/core/taskline_adapter.h"
#include "app/core/user_texts.h"
#include "app/inventory/address_checks.h"
#include "app/inventory/adv_discover_dlg.h"
#include "app/inventory/device_properties_dlg.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/inventory_host.h"
#include "app/inventory/inventory_texts.h"
#include "app/core/system_group.h"
#include "app/inventory/range_discovery.h"
#include "app/inventory/set_ip_dlg.h"
#include "app/inventory/set_password_dlg.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/inventory/wait_dlg.h"
#include "app/inventory/zemp_gateway_reader.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

// WM_COPYDATA's data word that empties the lists.
constexpr qintptr kSelectedNothing = 13;
// The lists' text and background colour.
const QColor kListColor(153, 202, 211);
constexpr int kColumnWidths[DeviceColumn::Count] = {120, 100, 100, 100, 80, 160, 80, 80, 0};
// New devices reach the lists in batches while a discovery runs.
constexpr int kDiscoveryFlushMs = 50;
constexpr int kDiscoveryValueCount = 7;
enum DiscoveryIndex { kDescription, kModel, kFirmware, kMac, kIp, kMask, kLocation };

constexpr char kCategoryGroup[] = "Group";
constexpr char kCategoryConfigure[] = "Configure";
// The listing text of the unmanaged devices in a 4004 choice.
constexpr char kUnmanagedChoice[] = "Un-manage";
constexpr char kDefaultAccessName[] = "admin";
constexpr char kRangeStart[] = "172.0.0.0";
constexpr char kRangeEnd[] = "172.0.0.1";
constexpr char kQueuedMark[] = ".....";
// FtpMethod: the program runs its own FTP server.
constexpr int kOwnFtpServer = 0;

// The program-wide direction of the text sorts: SmallPicture::SortDescending
// or SortAscending; neither before the first sort.
int g_sortDirection = 0;

QStringList PluginModels(const CPluginRegistry &plugins)
{
    QStringList models;
    for (const PluginRecord &record : plugins.Records())
        models << record.model;
    return models;
}

template <typename Fn>
Fn Entry(void *module, const char *name)
{
    return module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
}

} // namespace

int CompareDeviceRows(const DeviceRowRecord &r1, const DeviceRowRecord &r2, int sortKey)
{
    if (sortKey == CGroupView::kSortByType) {
        if (r1.active != r2.active)
            return r1.active ? 1 : -1;
        if (!r1.active)
            return 0;
        return r1.type > r2.type ? -1 : (r1.type < r2.type ? 1 : 0);
    }
    const QString *a = &r1.ipAddress;
    const QString *b = &r2.ipAddress;
    if (sortKey == DeviceColumn::ModelName) {
        a = &r1.modelName;
        b = &r2.modelName;
    } else if (sortKey == DeviceColumn::Location) {
        a = &r1.location;
        b = &r2.location;
    }
    const int order = QString::compare(*a, *b, Qt::CaseInsensitive);
    return g_sortDirection == SmallPicture::SortDescending ? -order : order;
}

int CGroupView::SortDirection()
{
    return g_sortDirection;
}

CGroupView::CGroupView(CInventoryHost &host, QWidget *parent)
    : CViewBase(parent),
      m_host(host),
      m_pictures(PluginModels(host.Plugins())),
      m_currentNode(UserText(UserTextId::Group)),
      m_tasklineAdapter(std::make_unique<CTasklineAdapter>()),
      m_rangeStart(QLatin1String(kRangeStart)),
      m_rangeEnd(QLatin1String(kRangeEnd))
{
    CreateLists();
    connect(m_tasklineAdapter.get(), &CTasklineAdapter::DeviceDiscovered, this, &CGroupView::OnDeviceDiscovered);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kDiscoveryFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { FlushDiscovered(); });
    FillFromQuery(DeviceQuery::AllDevices());
    BindCmdQueue();
    m_storedQuery = DeviceQuery::AllDevices();
}

CGroupView::~CGroupView()
{
    // Address changes still running end before the list they write to.
    for (const QPointer<CSetIPRequest> &request : std::as_const(m_pendingSetIp))
        delete request.data();
    FreeRowRecords();
    // A plug-in window still open closes with the view.
    m_plugin.Release();
}

CDeviceStore CGroupView::Store() const
{
    return CDeviceStore(m_host.Database());
}

void CGroupView::CreateLists()
{
    m_model = new CDeviceListModel(&m_pictures, this);
    m_iconModel = new CDeviceIconModel(&m_pictures, this);
    m_iconModel->setSourceModel(m_model);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, kListColor);
    colours.setColor(QPalette::AlternateBase, kListColor);
    // The selection shows also while another window has the focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));

    m_report = new CDeviceTableView(this);
    m_report->setObjectName(QStringLiteral("reportList"));
    m_report->setModel(m_model);
    m_report->setPalette(colours);
    m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_report->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_report->setDragEnabled(true);
    m_report->setDragDropMode(QAbstractItemView::DragOnly);
    m_report->setDefaultDropAction(Qt::CopyAction);
    m_report->setShowGrid(false);
    m_report->setWordWrap(false);
    m_report->verticalHeader()->hide();
    m_report->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_report->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = m_report->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    for (int column = 0; column < DeviceColumn::Count; ++column)
        m_report->setColumnWidth(column, kColumnWidths[column]);
    m_report->setColumnHidden(DeviceColumn::Try, true);
    m_report->setItemDelegateForColumn(DeviceColumn::Result, new CProgressCellDelegate(m_report));
    m_report->SetDragCheck([this] { return OnBeginDrag(); });
    connect(header, &QHeaderView::sectionClicked, this, &CGroupView::OnColumnClick);
    connect(m_report, &QAbstractItemView::doubleClicked, this,
            [this] { OnPluginCommand(DeviceCmd::UpdateConfig); });

    m_pictureList = new QListView(this);
    m_pictureList->setObjectName(QStringLiteral("pictureList"));
    m_pictureList->setModel(m_iconModel);
    m_pictureList->setModelColumn(DeviceColumn::IpAddress);
    m_pictureList->setPalette(colours);
    m_pictureList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pictureList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pictureList->setMovement(QListView::Static);
    m_pictureList->setResizeMode(QListView::Adjust);
    m_pictureList->setUniformItemSizes(true);
    m_pictureList->setLayoutMode(QListView::Batched);
    m_pictureList->setWrapping(true);
    m_pictureList->setViewMode(QListView::IconMode);
    m_pictureList->hide();
    connect(m_pictureList, &QAbstractItemView::doubleClicked, this,
            [this] { OnPluginCommand(DeviceCmd::UpdateConfig); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_report);
    layout->addWidget(m_pictureList);
}

void CGroupView::BindCmdQueue()
{
    void *module = m_host.TasklineModule();
    m_attachCtrl = Entry<CmdQueueAttachCtrlFn>(module, "CmdQueue_AttachCtrl");
    m_sendDiscover = Entry<CmdQueueSendDiscoverFn>(module, "CmdQueue_SendDiscover");
}

void CGroupView::OnInitialUpdate()
{
    m_report->viewport()->update();
}

qintptr CGroupView::OnViewMessage(const WindowMessage &message)
{
    switch (message.message) {
    case WM_COPYDATA:
        OnCopyData(message.copyData.dwData, message.copyData.Text());
        return 0;
    case WM_COMMAND:
        if (int(message.wParam) >= DeviceCmd::First && int(message.wParam) <= DeviceCmd::Last)
            OnDeviceCommand(int(message.wParam));
        return 0;
    case WM_DEVICE_STATE:
        OnDeviceActive(message.wParam != 0, int(message.lParam));
        return 0;
    case WM_REFILL_DEVICE_LISTS:
        OnReloadList();
        return 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- the lists

int CGroupView::RowCount() const
{
    return m_model->rowCount();
}

QString CGroupView::ItemText(int row, int column) const
{
    return m_model->Text(row, column);
}

void CGroupView::SetItemText(int row, int column, const QString &text)
{
    m_model->SetText(row, column, text);
}

bool CGroupView::IsRowSelected(int row) const
{
    const QAbstractItemView *list = ShownList();
    return list->selectionModel()->isSelected(list->model()->index(row, DeviceColumn::IpAddress));
}

DeviceRowAccess CGroupView::RowAccess(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const DeviceRowRecord &record = m_model->Record(row);
    return {record.type, record.accessName, record.accessPassword};
}

void CGroupView::ShowMessage(const QString &text)
{
    ModalSeam::Information(this, text);
}

void CGroupView::SendInfoLine(const QString &text)
{
    MessageWindows::SendTextLine(FindMainFrameWindow(), kCopyDataInfoLine, text);
}

void CGroupView::ShowError(const QString &text)
{
    ModalSeam::Error(this, text);
}

void CGroupView::InfoLine(const QString &text)
{
    MessageWindows::SendTextLine(FindMainFrameWindow(), kCopyDataInfoShort, text);
}

int CGroupView::FindRowByMac(const QString &mac) const
{
    return m_model->FindRowByMac(mac);
}

int CGroupView::FindRowByIp(const QString &ip) const
{
    return m_model->FindRowByIp(ip);
}

const QAbstractItemView *CGroupView::ShownList() const
{
    return m_pictureList->isVisible() ? static_cast<QAbstractItemView *>(m_pictureList) : m_report;
}

QList<int> CGroupView::SelectedRows() const
{
    return SelectedRowsOf(ShownList());
}

QList<int> CGroupView::SelectedRowsOf(const QAbstractItemView *list)
{
    // The picture list selects the first column only, the report list whole rows.
    QList<int> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes()) {
        if (index.column() == DeviceColumn::IpAddress)
            rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CGroupView::RequireSelection(QList<int> *rows)
{
    *rows = SelectedRows();
    if (rows->isEmpty()) {
        ShowMessage(InventoryText(InventoryTextId::NoDeviceSelected));
        return false;
    }
    return true;
}

bool CGroupView::IsGuest() const
{
    return m_host.UserLevel() == kGuestLevel;
}

bool CGroupView::HasRunningRequest(const QString &mac) const
{
    for (const QPointer<CSetIPRequest> &request : m_pendingSetIp) {
        if (request && !request->IsFinished() && request->Mac() == mac)
            return true;
    }
    return false;
}

DeviceListRow CGroupView::MakeRow(const StoredDevice &device) const
{
    DeviceListRow row;
    row.record = device.record;
    row.texts[DeviceColumn::IpAddress] = device.record.ipAddress;
    row.texts[DeviceColumn::ModelName] = device.record.modelName;
    row.texts[DeviceColumn::MacAddress] = device.macAddress;
    row.texts[DeviceColumn::NetMask] = device.netMask;
    row.texts[DeviceColumn::Firmware] = device.firmware;
    row.texts[DeviceColumn::Location] = device.record.location;
    row.smallPicture = FillRulePicture(row.record);
    row.largePicture = m_pictures.LargeImageIndex(row.record.active, row.record.type, device.record.modelName);
    // An address change under way shows over what the table still says.
    for (const QPointer<CSetIPRequest> &request : m_pendingSetIp) {
        if (!request || request->IsFinished() || request->Mac() != device.macAddress)
            continue;
        row.texts[DeviceColumn::Action] = request->StepText();
        row.texts[DeviceColumn::IpAddress] = request->NewIp();
        row.texts[DeviceColumn::NetMask] = request->NewMask();
        row.progress = request->Progress();
        row.record.setIpPending = true;
    }
    return row;
}

int CGroupView::FillFromQuery(const DeviceQuery &query)
{
    if (query.IsEmpty())
        return 0;
    QList<StoredDevice> devices;
    try {
        devices = Store().Read(query);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return 0;
    }
    QList<DeviceListRow> rows;
    rows.reserve(devices.size());
    for (const StoredDevice &device : std::as_const(devices))
        rows.append(MakeRow(device));
    m_model->AppendRows(rows);
    m_headerMarks.remove(DeviceColumn::Location);
    m_headerMarks.remove(DeviceColumn::IpAddress);
    SetHeaderMark(-1, 0);
    m_report->viewport()->update();
    return std::max(0, m_model->rowCount() - 1);
}

void CGroupView::FreeRowRecords()
{
    m_model->Clear();
}

void CGroupView::ListQuery(const DeviceQuery &query)
{
    FreeRowRecords();
    FillFromQuery(query);
    m_storedQuery = query;
}

void CGroupView::OnCopyData(qintptr kind, const QString &text)
{
    switch (kind) {
    case kSelectedNothing:
        FreeRowRecords();
        return;
    case kSelectedGroupCategory:
    case kSelectedAllGroups: {
        m_mode = ListingMode::AllDevices;
        m_listedGroup = m_listedCategory = -1;
        DeviceQuery query;
        if (text == UserText(UserTextId::Group) || text == InventoryText(InventoryTextId::Model)) {
            query = DeviceQuery::AllDevices();
        } else if (text == QLatin1String(kUnmanagedChoice)) {
            query = DeviceQuery::Unmanaged();
        } else {
            query = DeviceQuery::OfModel(text);
            m_currentNode = text;
        }
        ListQuery(query);
        return;
    }
    case kSelectedGroup: {
        m_mode = ListingMode::Group;
        m_storedQuery = DeviceQuery();
        const WorkspaceSelection selection = m_host.TreeSelection();
        DeviceQuery query;
        m_listedGroup = m_listedCategory = -1;
        if (selection.categoryId >= 0) {
            m_listedCategory = selection.categoryId;
            query = DeviceQuery::OfCategory(selection.categoryId, m_host.UserName(), m_host.UserLevel());
        } else if (selection.groupId >= 0) {
            m_listedGroup = selection.groupId;
            query = DeviceQuery::OfGroup(selection.groupId);
        }
        m_currentNode = text;
        ListQuery(query);
        return;
    }
    default:
        return;
    }
}

void CGroupView::OnReloadList()
{
    FreeRowRecords();
    FillFromQuery(m_storedQuery);
}

void CGroupView::RefreshFromTree()
{
    FreeRowRecords();
    const WorkspaceSelection selection = m_host.TreeSelection();
    if (selection.kind < 0)
        return;   // nothing chosen, or the tree's root
    DeviceQuery query;
    if (selection.groupId >= 0) {
        query = DeviceQuery::OfGroup(selection.groupId);
    } else if (selection.categoryId >= 0) {
        query = DeviceQuery::OfCategory(selection.categoryId, m_host.UserName(), m_host.UserLevel());
    } else if (selection.kind == kNavGroup && !selection.isCategory
               && selection.text != InventoryText(InventoryTextId::Model)) {
        query = selection.text == InventoryText(InventoryTextId::Unmanaged) ? DeviceQuery::Unmanaged()
                                                                             : DeviceQuery::OfModel(selection.text);
    } else {
        query = DeviceQuery::AllDevices();
    }
    m_storedQuery = query;
    FillFromQuery(query);
}

void CGroupView::OnDeviceActive(bool active, int deviceId)
{
    const int row = m_model->FindRowByDeviceId(deviceId);
    if (row >= 0)
        ShowRowActive(row, active);
}

void CGroupView::ShowRowActive(int row, bool active)
{
    const DeviceRowRecord &record = m_model->Record(row);
    m_model->SetSmallPicture(row, active ? MarkedTypePicture(record.type) : SmallPicture::Inactive);
    m_model->SetLargePicture(row, m_pictures.LargeImageIndex(active, record.type,
                                                             m_model->Text(row, DeviceColumn::ModelName)));
}

// ---------------------------------------------------------------- commands

void CGroupView::OnDeviceCommand(int id)
{
    if (IsGuest())
        return;
    switch (id) {
    case DeviceCmd::SetIp:
        OnSetIp();
        break;
    case DeviceCmd::Properties:
        ShowProperties();
        break;
    case DeviceCmd::UpdateConfig:
    case DeviceCmd::UpgradeFirmware:
        OnPluginCommand(id);
        break;
    case DeviceCmd::Refresh:
        RefreshFromTree();
        break;
    case DeviceCmd::Delete:
        DeleteDevices();
        break;
    case DeviceCmd::Discover:
        DiscoverDevices();
        break;
    case DeviceCmd::AdvancedDiscover:
        AdvancedDiscover();
        break;
    case DeviceCmd::ToggleMark:
        ToggleTypeMark(0);
        break;
    case DeviceCmd::SignRogueAp:
        ToggleTypeMark(2);
        break;
    case DeviceCmd::WebManagement:
        OpenWeb();
        break;
    case DeviceCmd::Telnet:
        OpenTelnet();
        break;
    case DeviceCmd::SetPassword:
        SetDevicePassword();
        break;
    case DeviceCmd::SortByIp:
    case DeviceCmd::SortByLocation:
    case DeviceCmd::SortByModel:
    case DeviceCmd::SortByType:
        SortBy(id - DeviceCmd::SortByIp);
        break;
    case DeviceCmd::ViewIcon:
    case DeviceCmd::ViewSmallIcon:
    case DeviceCmd::ViewList:
    case DeviceCmd::ViewReport:
    case DeviceCmd::ShowActive:
    case DeviceCmd::ShowAll:
        SetViewMode(id - DeviceCmd::ViewIcon);
        break;
    case WorkspaceCmd::CreateGroup:
    case WorkspaceCmd::ExportGroups:
    case WorkspaceCmd::ImportGroups:
        // Groups belong to the workspace tree's area.
        m_host.RunWorkspaceCommand(id);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- plug-in commands

void CGroupView::OnPluginCommand(int id)
{
    // A guest changes no device (the double click comes here directly).
    if (IsGuest())
        return;
    if (id == DeviceCmd::UpdateConfig)
        UpdateConfiguration();
    else if (id == DeviceCmd::UpgradeFirmware)
        UpgradeFirmware();
}

bool CGroupView::IsFtpServerAvailable() const
{
    return m_host.Options().ftpMethod != kOwnFtpServer || m_host.FtpServer();
}

bool CGroupView::BindPluginForModel(const QString &model)
{
    // Closes the window of the plug-in bound before.
    m_plugin.Release();
    return m_plugin.Bind(m_host.Plugins(), model);
}

bool CGroupView::IsReachable(const QString &ip)
{
    const AppOptions &options = m_host.Options();
    if (!m_snmp)
        m_snmp = std::make_unique<CSnmpRequest>();
    try {
        m_snmp->SetDefaults();
        ApplyAgentOptions(m_snmp.get(), ip, options.AgentOptions());
        m_snmp->varList = CSnmpVarList(SystemGroupTable(), MVT_SV);
        m_snmp->Get(true);
        return true;
    } catch (const CNVException &) {
        return false;
    }
}

void CGroupView::UpdateConfiguration()
{
    if (!IsFtpServerAvailable()) {
        ShowMessage(InventoryText(InventoryTextId::FtpServerIncorrect));
        return;
    }
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    const int first = rows.first();
    // Only the first row's model chooses the plug-in.
    const QString model = m_model->Text(first, DeviceColumn::ModelName);
    for (int row : std::as_const(rows)) {
        if (m_model->Record(row).setIpPending) {
            ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
            return;
        }
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return;
        }
    }
    m_host.WriteLogFile(QStringLiteral("UPconfig"), QStringLiteral("before initPlugbyModule"));
    if (!BindPluginForModel(model)) {
        ShowMessage(InventoryText(InventoryTextId::ModuleNotSupported));
        return;
    }
    const FirmwareVersion version = ParseFirmwareVersion(m_model->Text(first, DeviceColumn::Firmware));
    const QString ip = m_model->Text(first, DeviceColumn::IpAddress);
    // A device that does not answer still gets its window, under the
    // inactive picture.
    ShowRowActive(first, IsReachable(ip));

    const AppOptions &options = m_host.Options();
    if (m_plugin.setSnmpParameter)
        m_plugin.setSnmpParameter(PluginAgentAddress(ip), options.publicString.toUtf8().constData(),
                                  options.privateString.toUtf8().constData(), options.snmpPort,
                                  options.snmpResponseTimeOut);
    if (m_plugin.init)
        m_plugin.init(version.region.toUtf8().constData(), version.major, version.minor, m_host.FtpServer());
    const PlugSetAsFn setAs = rows.size() > 1 ? m_plugin.setAsMultiple : m_plugin.setAsIndividual;
    if (setAs)
        setAs();
    if (m_plugin.show)
        m_plugin.show();
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Update Configuration for some devices"));
}

void CGroupView::UpgradeFirmware()
{
    if (!IsFtpServerAvailable()) {
        ShowMessage(InventoryText(InventoryTextId::FtpServerIncorrect));
        return;
    }
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    QStringList models;
    for (int row : std::as_const(rows)) {
        const QString model = m_model->Text(row, DeviceColumn::ModelName);
        if (!models.contains(model))
            models << model;
        // A row takes part only while its command column is empty.
        m_model->SetText(row, DeviceColumn::Action, QString());
    }
    CUpFirmwareDlg dialog(m_host.Database(), m_host.Options().ftpMethod, this);
    dialog.SetModels(models);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    const QMap<QString, QString> files = dialog.Files();

    // The progress window takes the program's input while the plug-ins work;
    // their queues keep the events turning, so it can cancel.
    m_cancelFlag = 0;
    auto *wait = new CWaitDlg(this);
    wait->setWindowTitle(InventoryText(InventoryTextId::UpgradeTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Upgrading));
    wait->SetCancelFlag(&m_cancelFlag);
    wait->Start();
    bool completed = true;
    for (int row : std::as_const(rows)) {
        if (!UpgradeRow(row, files, wait)) {
            completed = false;
            break;
        }
        if (m_cancelFlag != 0) {
            InfoLine(InventoryText(InventoryTextId::UserAbort));
            break;
        }
    }
    wait->hide();
    wait->deleteLater();
    if (completed)
        m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Update firmware for some devices"));
}

bool CGroupView::UpgradeRow(int row, const QMap<QString, QString> &files, CWaitDlg *wait)
{
    const QString model = m_model->Text(row, DeviceColumn::ModelName);
    const QString path = files.value(model);
    if (path.isEmpty()) {
        wait->hide();
        ShowMessage(InventoryText(InventoryTextId::FirmwareFileMissing).replace(QLatin1String("%s"), model));
        return false;
    }
    const PluginUpgradeEntries plugin = FindUpgradeEntries(m_host.Plugins(), model);
    if (!plugin.found)
        return true;
    const PlugUpFirCallBackFn cancel = plugin.upFirCallBack;
    wait->SetCancelFunction([cancel] {
        if (cancel)
            cancel();
    });
    const AppOptions &options = m_host.Options();
    if (plugin.setSnmpParameter)
        plugin.setSnmpParameter(0, options.publicString.toUtf8().constData(),
                                options.privateString.toUtf8().constData(), options.snmpPort,
                                options.snmpResponseTimeOut);
    // A plug-in without the export is passed over. The call upgrades every
    // selected row of its model at once and returns when its queue has run;
    // for the model's further rows it finds them busy and returns at once.
    if (plugin.upgradeFirmware)
        plugin.upgradeFirmware(m_host.FtpServer(), this, row, QFile::encodeName(path).constData(),
                               options.fwDownloadTime, options.fwFlashUpdateTime, options.timingTolerance,
                               options.rebootTime);
    return true;
}

QString CGroupView::ZempPassword(int row) const
{
    const DeviceRowRecord &record = m_model->Record(row);
    const QString model = m_model->Text(row, DeviceColumn::ModelName);
    // "both": the login name and the password together, without a separator.
    if (m_host.Plugins().GetPluginAuthMethod(model) == 1)
        return record.accessName + record.accessPassword;
    return record.accessPassword;
}

void CGroupView::OnSetIp()
{
    if (m_attachCtrl && m_host.TasklineQueue())
        m_attachCtrl(m_host.TasklineQueue(), this);
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    const int row = rows.first();
    SetIpDevice device;
    device.mac = m_model->Text(row, DeviceColumn::MacAddress);
    device.ipAddress = m_model->Text(row, DeviceColumn::IpAddress);
    device.netMask = m_model->Text(row, DeviceColumn::NetMask);
    device.modelName = m_model->Text(row, DeviceColumn::ModelName);
    device.zempPassword = ZempPassword(row);
    try {
        if (!m_gatewayReader)
            m_gatewayReader = std::make_unique<CZempGatewayReader>(m_host.ZempLocalAddress());
    } catch (const CNVException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    CSetIPDlg dialog(m_gatewayReader.get(), m_host.Plugins(), device, m_host.Options().voraSetTimeout, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    SetIPForDevices(dialog.IpAddress(), dialog.SubnetMask(), dialog.Gateway());
}

void CGroupView::SetIPForDevices(const QString &startIp, const QString &mask, const QString &gateway)
{
    const QList<int> rows = SelectedRows();
    CAddressRange range(startIp);
    // How many rows show each address now.
    QHash<QString, int> shown;
    for (int row = 0; row < m_model->rowCount(); ++row)
        ++shown[m_model->Text(row, DeviceColumn::IpAddress)];
    const CPluginRegistry &plugins = m_host.Plugins();
    const AppOptions &options = m_host.Options();
    for (int row : rows) {
        DeviceRowRecord &record = m_model->Record(row);
        if (record.setIpPending) {
            ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
            return;
        }
        m_model->SetText(row, DeviceColumn::Result, QLatin1String(kQueuedMark));
        const QString own = m_model->Text(row, DeviceColumn::IpAddress);
        const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
        const QString address = range.Next([&](const QString &candidate) {
            return shown.value(candidate) - (candidate == own ? 1 : 0) > 0;
        });
        if (address.isEmpty()) {
            ShowMessage(QStringLiteral("Error: No free IP address left from %1 to %2%3 for %4!")
                            .arg(startIp, range.Prefix())
                            .arg(CAddressRange::kLastHost)
                            .arg(mac));
            return;
        }
        const QString model = m_model->Text(row, DeviceColumn::ModelName);
        const QString password = ZempPassword(row);
        int setTimeout = options.voraSetTimeout;
        int rebootTime = options.rebootTime;
        int getTimeout = options.voraSetTimeout;
        plugins.GetPluginZempTimes(model, setTimeout, rebootTime, getTimeout);
        record.setIpPending = true;
        try {
            auto *request = new CSetIPRequest(m_model, row, password, address, mask, gateway,
                                              plugins.GetPluginAuthFlag(model), 1, m_host.ZempLocalAddress(), this);
            request->SetTiming(setTimeout, rebootTime);
            request->SetOwner(this);
            connect(request, &CSetIPRequest::Finished, request, &QObject::deleteLater);
            m_pendingSetIp.append(request);
            request->Start();
        } catch (const CNVException &e) {
            m_model->Record(row).setIpPending = false;
            ShowError(e.GetErrorText());
            return;
        }
    }
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Setting IP Address for devices"));
}

void CGroupView::OnSetIPResult(const CSetIPRequest &request, bool ok, int row, const QString &text)
{
    if (ok) {
        if (row >= 0)
            m_model->SetText(row, DeviceColumn::Action, QStringLiteral("OK"));
        // The device has its new address whether or not it is listed now.
        try {
            Store().SetAddress(request.Mac(), request.NewIp(), request.NewMask());
        } catch (const CADOException &e) {
            ShowError(e.GetErrorText());
        }
        if (row >= 0)
            m_model->Record(row).ipAddress = request.NewIp();
    } else if (row >= 0) {
        m_model->SetText(row, DeviceColumn::Action, QStringLiteral("Unsuccess!"));
    }
    if (row >= 0)
        m_model->Record(row).setIpPending = false;
    for (qsizetype i = 0; i < m_pendingSetIp.size(); ++i) {
        if (m_pendingSetIp[i] == &request) {
            m_pendingSetIp.removeAt(i);
            break;
        }
    }
    MessageWindows::SendTextLine(FindMainFrameWindow(), kCopyDataInfoLine, QStringLiteral(": Set IP ") + text);
}

void CGroupView::SetDevicePassword()
{
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    CSetPasswordDlg dialog(this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    const QString user = dialog.UserName();
    const QString password = dialog.Password();
    QString macs;
    try {
        for (int row : rows) {
            const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
            Store().SetAccess(mac, user, password);
            DeviceRowRecord &record = m_model->Record(row);
            record.accessName = user;
            record.accessPassword = password;
            macs += mac + QLatin1Char(' ');
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Set Password for  ") + macs);
}

void CGroupView::OpenTelnet()
{
    const QList<int> rows = SelectedRowsOf(m_report);
    if (rows.isEmpty()) {
        ShowMessage(InventoryText(InventoryTextId::CannotConnect));
        return;
    }
    OpenAddresses(rows, QStringLiteral("telnet://"));
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Open telnet "));
}

void CGroupView::OpenWeb()
{
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    OpenAddresses(rows, QStringLiteral("http://"));
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Open web "));
}

// Hands each row's address, after `scheme`, to the desktop's program for it;
// a row without a usable address says it cannot be reached.
void CGroupView::OpenAddresses(const QList<int> &rows, const QString &scheme)
{
    for (int row : rows) {
        const QString ip = m_model->Text(row, DeviceColumn::IpAddress);
        if (!IsDottedIpv4(ip)) {
            ShowMessage(InventoryText(InventoryTextId::CannotConnect));
            continue;
        }
        QDesktopServices::openUrl(QUrl(scheme + ip));
    }
}

void CGroupView::ShowProperties()
{
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    const int row = rows.first();
    DeviceProperties device;
    device.ipAddress = m_model->Text(row, DeviceColumn::IpAddress);
    device.modelName = m_model->Text(row, DeviceColumn::ModelName);
    device.macAddress = m_model->Text(row, DeviceColumn::MacAddress);
    device.location = m_model->Text(row, DeviceColumn::Location);
    device.deviceId = m_model->Record(row).deviceId;
    if (!m_snmp)
        m_snmp = std::make_unique<CSnmpRequest>();
    const CDeviceStore store = Store();
    CDevicePropertiesDlg dialog(m_snmp.get(), m_host.Options(), store, m_model, device, this);
    ModalSeam::Exec(&dialog);
}

void CGroupView::DeleteDevices()
{
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    if (m_model->Record(rows.first()).setIpPending) {
        ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
        return;
    }
    if (!ModalSeam::AskYesNo(this, InventoryText(InventoryTextId::ConfirmDelete)))
        return;
    const CDeviceStore store = Store();
    try {
        for (int row : std::as_const(rows)) {
            const DeviceRowRecord &record = m_model->Record(row);
            if (record.setIpPending) {
                ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
                break;
            }
            const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
            const QString ip = m_model->Text(row, DeviceColumn::IpAddress);
            if (record.deviceId > 0) {
                if (m_mode == ListingMode::AllDevices)
                    store.DeleteDevice(record.deviceId, mac, ip);
                else
                    store.RemoveFromGroup(record.deviceId, m_listedGroup, m_listedCategory, record.type);
            }
            m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Delete devices:%1/%2").arg(mac, ip));
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
    FreeRowRecords();
    FillFromQuery(DeviceQuery::AllDevices());
}

void CGroupView::ToggleTypeMark(int index)
{
    QList<int> rows;
    if (!RequireSelection(&rows))
        return;
    for (int row : std::as_const(rows)) {
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return;
        }
    }
    const CDeviceStore store = Store();
    try {
        for (int row : std::as_const(rows)) {
            DeviceRowRecord &record = m_model->Record(row);
            int type = record.type;
            int picture;
            if (index == 2) {
                if (type & DeviceType::Rogue) {
                    type &= ~DeviceType::Rogue;
                    picture = TypePicture(type);
                } else {
                    type = (type | DeviceType::Rogue) & ~DeviceType::Marked;
                    picture = SmallPicture::Rogue;
                }
                if (!record.active)
                    picture = SmallPicture::Inactive;
                if (record.outside)
                    picture = SmallPicture::Outside;
            } else if (type & DeviceType::Marked) {
                type &= ~DeviceType::Marked;
                picture = record.outside ? SmallPicture::Outside : TypePicture(type);
            } else {
                type = (type | DeviceType::Marked) & ~DeviceType::Rogue;
                picture = SmallPicture::Outside;
            }
            store.SetType(m_model->Text(row, DeviceColumn::MacAddress), type);
            record.type = type;
            m_model->SetSmallPicture(row, picture);
            m_model->SetLargePicture(row, m_pictures.LargeImageIndex(record.active, type,
                                                                     m_model->Text(row, DeviceColumn::ModelName)));
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CGroupView::SortRows(int key)
{
    m_model->Sort([key](const DeviceListRow &a, const DeviceListRow &b) {
        return CompareDeviceRows(a.record, b.record, key) < 0;
    });
}

void CGroupView::SetHeaderMark(int column, int mark)
{
    if (column >= 0) {
        for (int sortable : {DeviceColumn::IpAddress, DeviceColumn::ModelName, DeviceColumn::Location})
            m_headerMarks.remove(sortable);
        if (mark)
            m_headerMarks.insert(column, mark);
    }
    QHeaderView *header = m_report->horizontalHeader();
    if (m_headerMarks.isEmpty()) {
        header->setSortIndicatorShown(false);
        return;
    }
    const int marked = m_headerMarks.constBegin().key();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(marked, m_headerMarks.value(marked) == SmallPicture::SortDescending
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
}

void CGroupView::OnColumnClick(int column)
{
    if (column != DeviceColumn::IpAddress && column != DeviceColumn::ModelName
        && column != DeviceColumn::Location) {
        SetHeaderMark(-1, 0);
        return;
    }
    const int mark = HeaderMark(column) == SmallPicture::SortDescending ? SmallPicture::SortAscending
                                                                       : SmallPicture::SortDescending;
    g_sortDirection = mark;
    SortRows(column);
    SetHeaderMark(column, mark);
}

void CGroupView::SortBy(int index)
{
    switch (index) {
    case 0:
        OnColumnClick(DeviceColumn::IpAddress);
        break;
    case 1:
        OnColumnClick(DeviceColumn::Location);
        break;
    case 2:
        OnColumnClick(DeviceColumn::ModelName);
        break;
    case 3:
        SortRows(kSortByType);
        break;
    default:
        break;
    }
}

void CGroupView::SetViewMode(int index)
{
    constexpr int kSmallIcon = CDevicePictures::kSmallSize;
    switch (index) {
    case 0:
        if (!m_iconModel->LargePictures()) {
            m_model->RecomputeLargePictures();
            m_iconModel->SetLargePictures(true);
        }
        m_pictureList->setViewMode(QListView::IconMode);
        m_pictureList->setIconSize(QSize(CDevicePictures::kLargeWidth, CDevicePictures::kLargeHeight));
        m_pictureList->setGridSize(QSize(CDevicePictures::kLargeWidth + 30, CDevicePictures::kLargeHeight + 30));
        m_report->hide();
        m_pictureList->show();
        break;
    case 1:
    case 2:
        m_iconModel->SetLargePictures(false);
        m_pictureList->setViewMode(index == 1 ? QListView::IconMode : QListView::ListMode);
        m_pictureList->setIconSize(QSize(kSmallIcon, kSmallIcon));
        m_pictureList->setGridSize(index == 1 ? QSize(130, kSmallIcon + 8) : QSize());
        m_pictureList->setFlow(index == 1 ? QListView::LeftToRight : QListView::TopToBottom);
        m_pictureList->setWrapping(true);
        m_report->hide();
        m_pictureList->show();
        break;
    case 3:
        m_pictureList->hide();
        m_report->show();
        break;
    case 4:
        FreeRowRecords();
        FillFromQuery(m_storedQuery.ActiveOnly());
        break;
    case 5:
        FreeRowRecords();
        FillFromQuery(m_storedQuery);
        break;
    default:
        break;
    }
}

bool CGroupView::OnBeginDrag()
{
    for (int row : SelectedRowsOf(m_report)) {
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return false;
        }
    }
    return true;
}

QMenu *CGroupView::BuildContextMenu()
{
    if (IsGuest())
        return nullptr;
    auto *menu = new QMenu(this);
    const auto add = [this](QMenu *into, int id, const QString &text) {
        QAction *action = into->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnDeviceCommand(id); });
        return action;
    };
    add(menu, DeviceCmd::Discover, QStringLiteral("Discover"));
    add(menu, DeviceCmd::Delete, QStringLiteral("Delete "));
    add(menu, DeviceCmd::Refresh, QStringLiteral("Refresh"));
    QAction *rogue = add(menu, DeviceCmd::SignRogueAp, QStringLiteral("Sign Rogue AP"));
    QMenu *config = menu->addMenu(QStringLiteral("Configuration"));
    add(config, DeviceCmd::SetIp, QStringLiteral("Set IP"));
    QAction *update = add(config, DeviceCmd::UpdateConfig, QStringLiteral("Update Config"));
    add(config, DeviceCmd::UpgradeFirmware, QStringLiteral("Upgrade Firmware"));
    QAction *web = add(config, DeviceCmd::WebManagement, QStringLiteral("Web Management"));
    add(config, DeviceCmd::Telnet, QStringLiteral("Telnet"));
    add(config, DeviceCmd::SetPassword, QStringLiteral("Set Password"));
    QMenu *sort = menu->addMenu(QStringLiteral("Sort by"));
    add(sort, DeviceCmd::SortByIp, QStringLiteral("IPAddress"));
    add(sort, DeviceCmd::SortByLocation, QStringLiteral("Location"));
    add(sort, DeviceCmd::SortByType, QStringLiteral("Type"));
    add(sort, DeviceCmd::SortByModel, QStringLiteral("Model Name"));
    QMenu *view = menu->addMenu(QStringLiteral("View "));
    add(view, DeviceCmd::ViewIcon, QStringLiteral("Icon"));
    add(view, DeviceCmd::ViewSmallIcon, QStringLiteral("Small Icon"));
    add(view, DeviceCmd::ViewList, QStringLiteral("List"));
    add(view, DeviceCmd::ViewReport, QStringLiteral("Report"));
    add(view, DeviceCmd::ShowActive, QStringLiteral("Show Active"));
    add(view, DeviceCmd::ShowAll, QStringLiteral("Show All"));
    QAction *properties = add(menu, DeviceCmd::Properties, QStringLiteral("Properties"));

    const QList<int> rows = SelectedRows();
    rogue->setCheckable(true);
    rogue->setChecked(!rows.isEmpty() && (m_model->Record(rows.first()).type & DeviceType::Rogue));
    if (SelectedRowsOf(m_report).size() > 1) {
        for (QAction *single : {update, web, properties})
            single->setEnabled(false);
    }
    return menu;
}

void CGroupView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (menu)
        menu->exec(event->globalPos());
}

// ---------------------------------------------------------------- discovery

void CGroupView::ShowAllDevices()
{
    m_host.HighlightGroupCategory();
    m_mode = ListingMode::AllDevices;
    m_listedGroup = m_listedCategory = -1;
    m_currentNode = UserText(UserTextId::Group);
    ListQuery(DeviceQuery::AllDevices());
}

bool CGroupView::IsOutside(const QString &ip, const QString &mask)
{
    const QString network = NetworkAddressText(ip, mask);
    auto it = m_networkIsLocal.constFind(network);
    if (it == m_networkIsLocal.constEnd())
        it = m_networkIsLocal.insert(network, IsLocalSubnet(network));
    return !*it;
}

void CGroupView::DiscoverDevices()
{
    if (IsDiscovering())
        return;
    CDeviceCmdQueue *queue = m_host.TasklineQueue();
    if (!queue || !m_attachCtrl || !m_sendDiscover) {
        ShowError(UserText(UserTextId::LoadDriverFailed));
        return;
    }
    ShowAllDevices();
    m_attachCtrl(queue, this);
    SetDiscoveryRunning(true);
    m_discovering = true;
    m_touchedMacs.clear();
    m_networkIsLocal.clear();
    m_cancelFlag = 0;

    auto *wait = new CWaitDlg(this);
    wait->setWindowTitle(InventoryText(InventoryTextId::DiscoverTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Discovering));
    wait->SetCancelFlag(&m_cancelFlag);
    wait->Start();
    m_waitDlg = wait;

    const AppOptions &options = m_host.Options();
    // A cancel ends the discovery after the pass that runs.
    for (int pass = 0; pass <= options.discoveryRetry && m_cancelFlag == 0; ++pass) {
        m_sendDiscover(queue, CTasklineAdapter::Callback(), options.discoveryTimeout, pass > 0 ? 1 : 0,
                       m_tasklineAdapter->UserData());
        // Replies queued while the pass ended, and the new rows for the next
        // pass to name.
        QCoreApplication::sendPostedEvents(m_tasklineAdapter.get());
        FlushDiscovered();
    }
    wait->hide();
    wait->deleteLater();

    if (m_cancelFlag == 0)
        InfoLine(InventoryText(InventoryTextId::DiscoverCompleted));
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Do discover"));
    InsertOrUpdateDevice();
    m_discovering = false;
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_DEVICE_POLL_NOW);
    SetDiscoveryRunning(false);
    emit DiscoveryFinished();
}

void CGroupView::OnDeviceDiscovered(int status, const QList<DiscoveredValue> &values)
{
    if (status != 0 && status != 1)
        return;
    QStringList value(kDiscoveryValueCount);
    for (const DiscoveredValue &node : values) {
        if (node.status == 1)
            return;   // a value the reply lacked: the whole reply is dropped
        if (node.index > kDescription && node.index < kDiscoveryValueCount)
            value[node.index] = node.value;
    }
    if (m_host.Plugins().GetPluginBandCount(value[kModel]) == 0)
        return;   // no plug-in serves the model
    const bool outside = IsOutside(value[kIp], value[kMask]);
    const QString &mac = value[kMac];
    m_touchedMacs.insert(mac);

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
    fresh.largePicture = m_pictures.ActiveModelImage(value[kModel]);
    DeviceRowRecord &record = fresh.record;
    record.accessName = QLatin1String(kDefaultAccessName);
    record.ipAddress = value[kIp];
    record.location = value[kLocation];
    record.modelName = value[kModel];
    record.active = true;
    record.outside = outside;
    const auto known = m_discoveredByMac.constFind(mac);
    if (known != m_discoveredByMac.constEnd()) {
        m_discoveredRows[*known] = fresh;
    } else {
        m_discoveredByMac.insert(mac, int(m_discoveredRows.size()));
        m_discoveredRows.append(fresh);
    }
    if (m_discovering) {
        if (!m_flushTimer.isActive())
            m_flushTimer.start();
        return;
    }
    // A late reply, after the discovery wrote its results: stored at once.
    StoreRows(FlushDiscovered());
}

QList<int> CGroupView::FlushDiscovered()
{
    m_flushTimer.stop();
    QList<int> rows;
    if (m_discoveredRows.isEmpty())
        return rows;
    const int first = m_model->rowCount();
    m_model->AppendRows(m_discoveredRows);
    for (int row = first; row < m_model->rowCount(); ++row)
        rows << row;
    m_discoveredRows.clear();
    m_discoveredByMac.clear();
    return rows;
}

void CGroupView::UpdateDiscoveredRow(int row, const QStringList &value, bool outside)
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
    record.setIpPending = HasRunningRequest(value[kMac]);
    m_model->SetSmallPicture(row, outside ? SmallPicture::Outside : TypePicture(record.type));
    m_model->SetLargePicture(row, m_pictures.ActiveModelImage(value[kModel]));
    m_model->RowChanged(row);
}

void CGroupView::InsertOrUpdateDevice()
{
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

void CGroupView::StoreRows(const QList<int> &rows)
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
            record.deviceId = store.InsertOrUpdate(device);
        }
        db->CommitTransaction();
    } catch (const CADOException &e) {
        // The rows written before the failure stay written.
        try {
            db->CommitTransaction();
        } catch (const CADOException &) {
            try {
                db->RollbackTransaction();
            } catch (const CADOException &) {
            }
        }
        ShowError(e.GetErrorText());
    }
}

void CGroupView::AdvancedDiscover()
{
    if (IsDiscovering())
        return;
    const AppOptions &options = m_host.Options();
    CAdvDiscoverDlg dialog(m_rangeStart, m_rangeEnd, options.publicString, options.snmpResponseTimeOut, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;

    CRangeDiscovery::Settings settings;
    settings.first = dialog.StartAddress();
    settings.last = dialog.EndAddress();
    settings.agent = options.AgentOptions();
    settings.pauseMs = m_addressPause;
    if (!m_snmp)
        m_snmp = std::make_unique<CSnmpRequest>();
    m_touchedMacs.clear();
    m_cancelFlag = 0;
    auto *walk = new CRangeDiscovery(m_snmp.get(), m_host.Plugins(), settings, this);
    m_rangeDiscovery = walk;

    auto *wait = new CWaitDlg(this);
    wait->setWindowTitle(InventoryText(InventoryTextId::DiscoverTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Refreshing));
    wait->SetCancelFlag(&m_cancelFlag);
    wait->SetCancelFunction([walk] { walk->Cancel(); });
    wait->Start();
    m_waitDlg = wait;

    connect(walk, &CRangeDiscovery::Searching, this, [this, first = true](const QString &address) mutable {
        if (first)
            m_rangeStart = address;
        first = false;
        m_rangeEnd = address;
        InfoLine(QStringLiteral("Search Device:") + address);
    });
    connect(walk, &CRangeDiscovery::DeviceFound, this, &CGroupView::OnRangeDeviceFound);
    connect(walk, &CRangeDiscovery::AddressFailed, this, [this](const QString &address, const QString &text) {
        InfoLine(InventoryText(InventoryTextId::FindDevicesFailed).replace(QLatin1String("%s"), address) + text);
    });
    connect(walk, &CRangeDiscovery::Finished, this, &CGroupView::OnRangeFinished);
    walk->Start();
}

void CGroupView::OnRangeDeviceFound(const RangeDevice &device)
{
    m_touchedMacs.insert(device.macAddress);
    const int row = m_model->FindRowByMac(device.macAddress);
    if (row >= 0) {
        DeviceRowRecord &record = m_model->Record(row);
        record.ipAddress = device.ipAddress;
        record.location = device.location;
        record.modelName = device.modelName;
        record.active = true;
        record.setIpPending = HasRunningRequest(device.macAddress);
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
    fresh.largePicture = m_pictures.ActiveModelImage(device.modelName);
    fresh.record.ipAddress = device.ipAddress;
    fresh.record.location = device.location;
    fresh.record.modelName = device.modelName;
    fresh.record.active = true;
    m_model->AppendRows({fresh});
}

void CGroupView::OnRangeFinished(bool cancelled)
{
    if (m_waitDlg) {
        m_waitDlg->hide();
        m_waitDlg->deleteLater();
    }
    if (cancelled)
        InfoLine(InventoryText(InventoryTextId::UserAbort));
    else
        InfoLine(InventoryText(InventoryTextId::DiscoverCompleted));
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Do discover"));
    InsertOrUpdateDevice();
    if (m_rangeDiscovery)
        m_rangeDiscovery->deleteLater();
    m_rangeDiscovery = nullptr;
    emit DiscoveryFinished();
}
