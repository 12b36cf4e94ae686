/*
 * Shows the inventory's devices in two widgets over one model, a report table and a picture list,
 * and turns window messages into listings and device commands. OnCopyData and RefreshFromTree
 * choose a DeviceQuery, FillFromQuery reads it and appends a row from MakeRow for each device, and
 * m_storedQuery keeps the query for reloads. FillFromQuery only appends, so whoever replaces a
 * listing calls FreeRowRecords first. Row numbers are those of m_model, whichever list is shown.
 * Commands go from OnDeviceCommand to m_commands, m_discovery or the view's own sorting and view
 * modes.
 */
#include "app/inventory/group_view.h"

#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_loader.h"
#include "app/core/taskline_driver.h"
#include "app/core/user_texts.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/device_context_menu.h"
#include "app/inventory/device_discovery.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/inventory_host.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/set_ip_request.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// WM_COPYDATA's data word that empties the lists.
constexpr qintptr kSelectedNothing = 13;
// The lists' text and background colour.
const QColor kListColor(153, 202, 211);
// Pixels, one for each column in DeviceColumn's order. A column added there needs its width here,
// since a missing entry would silently be 0.
constexpr int kColumnWidths[DeviceColumn::Count] = {120, 100, 100, 100, 80, 160, 80, 80, 0};

// The listing text of the unmanaged devices in a 4004 choice.
constexpr char kUnmanagedChoice[] = "Un-manage";

QStringList PluginModels(const CPluginRegistry &plugins)
{
    QStringList models;
    for (const PluginRecord &record : plugins.Records())
        models << record.model;
    return models;
}

} // namespace

// Negative when r1 comes before r2. By type, inactive devices come first and count as equal; the
// active ones follow with the highest type first, whatever the direction. So an active type 1, an
// inactive device and an active type 3 are listed as inactive, 3, 1.
int CompareDeviceRows(const DeviceRowRecord &r1, const DeviceRowRecord &r2, int sortKey, int direction)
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
    return direction == SmallPicture::SortDescending ? -order : order;
}

CGroupView::CGroupView(CInventoryHost &host, QWidget *parent)
    : CViewBase(parent),
      m_host(host),
      m_pictures(PluginModels(host.Plugins())),
      m_currentNode(UserText(UserTextId::Group))
{
    // The order matters: the fill below needs the model that CreateLists makes, and MakeRow asks
    // m_commands for a running address change.
    CreateLists();
    m_commands = std::make_unique<CDeviceCommands>(*this);
    m_discovery = std::make_unique<CDeviceDiscovery>(*this);
    FillFromQuery(DeviceQuery::AllDevices());
    BindCmdQueue();
    // Remembered so that a reload before the first choice in the tree repeats this listing.
    m_storedQuery = DeviceQuery::AllDevices();
}

CGroupView::~CGroupView()
{
    // The discovery holds a pointer to the model and a reference to this view, so it goes while
    // both are still whole. The child widgets and models are destroyed later, by the base class.
    m_discovery.reset();
    // Address changes still running end before the list they write to; a
    // plug-in window still open closes with the view.
    m_commands.reset();
    FreeRowRecords();
}


CDeviceStore CGroupView::Store() const
{
    return CDeviceStore(m_host.Database());
}

void CGroupView::CreateLists()
{
    m_model = new CDeviceListModel(&m_pictures, this);
    m_iconModel = new CDeviceIconModel(&m_pictures, this);
    // The picture list shows the same rows through this model instead of holding its own.
    // SelectedRowsOf uses row numbers from either list for m_model, which relies on both having
    // the same row order.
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
    // Clicks are passed to OnColumnClick, which sorts the model. The table's own sorting isn't
    // switched on here.
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    // The last column reaches the list's right edge.
    header->setStretchLastSection(true);
    for (int column = 0; column < DeviceColumn::Count; ++column)
        m_report->setColumnWidth(column, kColumnWidths[column]);
    m_report->setColumnHidden(DeviceColumn::Try, true);
    // A view doesn't own its delegate, so the report list is made its parent to have it deleted.
    m_report->setItemDelegateForColumn(DeviceColumn::Result, new CProgressCellDelegate(m_report));
    m_report->SetDragCheck([this] { return OnBeginDrag(); });
    connect(header, &QHeaderView::sectionClicked, this, &CGroupView::OnColumnClick);
    connect(m_report, &QAbstractItemView::doubleClicked, this,
            [this] { m_commands->OnPluginCommand(DeviceCmd::UpdateConfig); });

    m_pictureList = new QListView(this);
    m_pictureList->setObjectName(QStringLiteral("pictureList"));
    m_pictureList->setModel(m_iconModel);
    // SelectedRowsOf and IsRowSelected look at this column, so it has to be the one that the
    // picture list selects.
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
            [this] { m_commands->OnPluginCommand(DeviceCmd::UpdateConfig); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_report);
    layout->addWidget(m_pictureList);

    // The frame greys its one-device commands while several are selected.
    const auto tellSelection = [this] {
        // The notice lives on the stack and only its address goes out, so the message must be
        // sent, not posted: the frame has to be done with it when the call returns.
        MainFrameNotice notice{int(SelectedRows().size()), 0, QString()};
        if (const WindowHandle frame = FindMainFrameWindow())
            MessageWindows::SendMessage(frame, WM_MAINFRAME_NOTICE, kNoticeDeviceSelection, qintptr(&notice));
    };
    // Each list has a selection model of its own. The notice carries the count of the list on
    // show, whichever one changed.
    for (const QAbstractItemView *list : {static_cast<QAbstractItemView *>(m_report), static_cast<QAbstractItemView *>(m_pictureList)})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, tellSelection);
}

void CGroupView::BindCmdQueue()
{
    const TasklineEntries taskline = ResolveTasklineEntries(m_host.TasklineModule());
    m_attachCtrl = taskline.attachCtrl;
    m_sendDiscover = taskline.sendDiscover;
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
        // Other command IDs are ignored, and 0 is returned for them too.
        if (int(message.wParam) >= DeviceCmd::First && int(message.wParam) <= DeviceCmd::Last)
            OnDeviceCommand(int(message.wParam));
        return 0;
    case WM_DEVICE_STATE:
        // wParam is the new state and lParam a DeviceID, not a row.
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
    WidenColumnFor(row, column);
}

// Columns only grow here, so a width the user has enlarged stays. Hidden columns and rows outside
// the list are left alone.
void CGroupView::WidenColumnFor(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount() || m_report->isColumnHidden(column))
        return;
    const int needed = m_report->sizeHintForIndex(m_model->index(row, column)).width();
    if (needed > m_report->columnWidth(column))
        m_report->setColumnWidth(column, needed);
}

bool CGroupView::IsRowSelected(int row) const
{
    const QAbstractItemView *list = ShownList();
    // The address column is the one selected in both lists: the report list selects whole rows,
    // the picture list just this column.
    return list->selectionModel()->isSelected(list->model()->index(row, DeviceColumn::IpAddress));
}

DeviceRowAccess CGroupView::RowAccess(int row) const
{
    // A row outside the list gives empty access data, so a caller may pass the -1 of a failed
    // search.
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
    // Qt counts a widget as visible only when its parents are too, so until the view itself is
    // shown the report list is the answer.
    return m_pictureList->isVisible() ? static_cast<QAbstractItemView *>(m_pictureList) : m_report;
}

QList<int> CGroupView::SelectedRows() const
{
    return SelectedRowsOf(ShownList());
}

QList<int> CGroupView::SelectedReportRows() const
{
    return SelectedRowsOf(m_report);
}

QList<int> CGroupView::SelectedRowsOf(const QAbstractItemView *list)
{
    // The picture list selects the first column only, the report list whole rows.
    QList<int> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes()) {
        // One cell stands for its row. Two whole rows selected in the report list give two
        // numbers, not one for each of their cells.
        if (index.column() == DeviceColumn::IpAddress)
            rows << index.row();
    }
    // Qt returns the selected indexes in no fixed order; callers get the rows ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// For commands that need a device: fills `rows` from the list on show, and tells the user when
// nothing is selected. On false the caller just stops.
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

// The values go in twice: the texts are what the columns show, the record is what sorting,
// pictures and commands use.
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
    if (const CSetIPRequest *request = m_commands->RunningRequest(device.macAddress)) {
        // Only the texts take the new address and mask; record.ipAddress keeps the one from the
        // table until the change is stored. Since a refill makes the rows anew, this is also what
        // keeps the step and the progress on show across a reload.
        row.texts[DeviceColumn::Action] = request->StepText();
        row.texts[DeviceColumn::IpAddress] = request->NewIp();
        row.texts[DeviceColumn::NetMask] = request->NewMask();
        row.progress = request->Progress();
        row.record.setIpPending = true;
    }
    return row;
}

// Appends the query's devices and returns the index of the last row in the list, not the number
// added: 5 rows give 4. An empty list, an empty query and a failed read all give 0, so the result
// can't tell them apart from a single row.
int CGroupView::FillFromQuery(const DeviceQuery &query)
{
    if (query.IsEmpty())
        return 0;
    QList<StoredDevice> devices;
    try {
        // The read is complete before the model is touched, so an error adds no partial listing.
        devices = Store().Read(query);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return 0;
    }
    QList<DeviceListRow> rows;
    rows.reserve(devices.size());
    for (const StoredDevice &device : std::as_const(devices))
        rows.append(MakeRow(device));
    // Handed over in one call, not row by row, so that the lists are told of the new rows
    // together.
    m_model->AppendRows(rows);
    m_headerMarks.remove(DeviceColumn::Location);
    m_headerMarks.remove(DeviceColumn::IpAddress);
    // Column -1 changes no mark. It only brings the header's arrow in line with the marks that are
    // left.
    SetHeaderMark(-1, 0);
    m_report->viewport()->update();
    return std::max(0, m_model->rowCount() - 1);
}

void CGroupView::FreeRowRecords()
{
    m_model->Clear();
}

// Replaces the listing and makes it the one that reloads repeat. The query is stored even when
// reading it failed, so a later reload tries it again.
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
        // m_storedQuery is left as it is, so a reload brings the last listing back.
        FreeRowRecords();
        return;
    case kSelectedGroupCategory:
    case kSelectedAllGroups: {
        m_mode = ListingMode::AllDevices;
        m_listedGroup = m_listedCategory = -1;
        DeviceQuery query;
        // The text is the tree's caption, compared with the same text lookups the captions come
        // from. What matches none of the known captions is taken as a model name.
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
        // At most one of the two is set below, and -1 means none. Clearing both first keeps the
        // earlier choice from surviving.
        m_listedGroup = m_listedCategory = -1;
        if (selection.categoryId >= 0) {
            m_listedCategory = selection.categoryId;
            query = DeviceQuery::OfCategory(selection.categoryId, m_host.UserName(), m_host.UserLevel());
        } else if (selection.groupId >= 0) {
            m_listedGroup = selection.groupId;
            query = DeviceQuery::OfGroup(selection.groupId);
        }
        m_currentNode = text;
        // With neither a category nor a group chosen the query is still empty: the list is cleared
        // and nothing is read.
        ListQuery(query);
        return;
    }
    default:
        return;
    }
}

void CGroupView::OnReloadList()
{
    // The stored query never includes the active-only filter, so a reload after "show active"
    // lists inactive devices again.
    FreeRowRecords();
    FillFromQuery(m_storedQuery);
}

void CGroupView::RefreshFromTree()
{
    // Done before the selection is looked at, so with nothing chosen in the tree the list ends up
    // empty.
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
        // A group node with neither ID, other than the "Model" heading, stands for a model or for
        // the unmanaged devices, and its caption tells which. The heading itself falls through to
        // all devices.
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
    // The current listing may not include the device; its message is then dropped.
    const int row = m_model->FindRowByDeviceId(deviceId);
    if (row >= 0)
        ShowRowActive(row, active);
}

void CGroupView::ShowRowActive(int row, bool active)
{
    const DeviceRowRecord &record = m_model->Record(row);
    // An inactive device shows one common picture instead of that of its type. The type stays in
    // the record, so the picture can be worked out again once the device answers.
    m_model->SetSmallPicture(row, active ? MarkedTypePicture(record.type) : SmallPicture::Inactive);
    m_model->SetLargePicture(row, m_pictures.LargeImageIndex(active, record.type,
                                                             m_model->Text(row, DeviceColumn::ModelName)));
}

// ---------------------------------------------------------------- commands

void CGroupView::OnDeviceCommand(int id)
{
    // Guests get none of the commands handled here, refresh, sorting and view modes included.
    if (IsGuest())
        return;
    switch (id) {
    case DeviceCmd::SetIp:
        m_commands->OnSetIp();
        break;
    case DeviceCmd::Properties:
        m_commands->ShowProperties();
        break;
    case DeviceCmd::UpdateConfig:
    case DeviceCmd::UpgradeFirmware:
        m_commands->OnPluginCommand(id);
        break;
    case DeviceCmd::Refresh:
        RefreshFromTree();
        break;
    case DeviceCmd::Delete:
        m_commands->DeleteDevices();
        break;
    case DeviceCmd::Discover:
        m_discovery->DiscoverDevices();
        break;
    case DeviceCmd::AdvancedDiscover:
        m_discovery->AdvancedDiscover();
        break;
    case DeviceCmd::ToggleMark:
        m_commands->ToggleTypeMark(0);
        break;
    case DeviceCmd::SignRogueAp:
        m_commands->ToggleTypeMark(2);
        break;
    case DeviceCmd::WebManagement:
        m_commands->OpenWeb();
        break;
    case DeviceCmd::Telnet:
        m_commands->OpenTelnet();
        break;
    case DeviceCmd::SetPassword:
        m_commands->SetDevicePassword();
        break;
    case DeviceCmd::SortByIp:
    case DeviceCmd::SortByLocation:
    case DeviceCmd::SortByModel:
    case DeviceCmd::SortByType:
        // SortBy takes the distance from SortByIp, so these IDs must follow one another in the
        // order address, location, model, type: SortByModel arrives as 2.
        SortBy(id - DeviceCmd::SortByIp);
        break;
    case DeviceCmd::ViewIcon:
    case DeviceCmd::ViewSmallIcon:
    case DeviceCmd::ViewList:
    case DeviceCmd::ViewReport:
    case DeviceCmd::ShowActive:
    case DeviceCmd::ShowAll:
        // The same scheme, counted from ViewIcon: ViewReport arrives as 3, ShowAll as 5. A new ID
        // in between would shift the cases in SetViewMode.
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

void CGroupView::SortRows(int key)
{
    // "Less" means strictly negative, so equal rows are less in neither direction, as a sort
    // requires. For a descending order the comparison changes its sign; the result isn't simply
    // inverted, which would break that rule.
    m_model->Sort([key, direction = m_sortDirection](const DeviceListRow &a, const DeviceListRow &b) {
        return CompareDeviceRows(a.record, b.record, key, direction) < 0;
    });
}

// With a real column, moves the mark there, or removes it when `mark` is 0. With -1 the marks
// stay. In both cases the header's arrow is then drawn from the marks.
void CGroupView::SetHeaderMark(int column, int mark)
{
    if (column >= 0) {
        // All sortable columns are cleared first, so that at most one carries a mark.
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
    // With a single mark in place, the first key is the sorted column.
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
        // Qt's header can move its arrow to the column that was clicked. The rows keep their order
        // here, so the arrow is set back to where the marks say.
        SetHeaderMark(-1, 0);
        return;
    }
    // A column not yet marked starts descending, and each further click turns it round:
    // descending, ascending, descending. Going to another column starts again with descending.
    const int mark = HeaderMark(column) == SmallPicture::SortDescending ? SmallPicture::SortAscending
                                                                       : SmallPicture::SortDescending;
    // Must be set before SortRows, which takes its direction from this member.
    m_sortDirection = mark;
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
        // The comparison ignores the direction for this key, so repeating the command gives the
        // same order again.
        SortRows(kSortByType);
        break;
    default:
        break;
    }
}

// Modes 0 to 2 show the picture list as large icons, small icons or a list, and 3 shows the
// report. Modes 4 and 5 keep the list on show and only fill it again.
void CGroupView::SetViewMode(int index)
{
    constexpr int kSmallIcon = CDevicePictures::kSmallSize;
    switch (index) {
    case 0:
        if (!m_iconModel->LargePictures()) {
            // The large pictures are brought up to date before the icon model starts to show them.
            // While it already shows them, this is skipped.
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
        // Small icons run left to right in a fixed grid; the list runs from top to bottom and
        // wraps into columns.
        m_pictureList->setViewMode(index == 1 ? QListView::IconMode : QListView::ListMode);
        m_pictureList->setIconSize(QSize(kSmallIcon, kSmallIcon));
        // An empty size switches the grid off, so the list's items take the space they need.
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
        // The filtered query isn't stored. That way mode 5 gets back to the full listing, and
        // repeating mode 4 doesn't add the condition twice.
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
    // The report rows are used, not those of the list on show, because the drag starts in the
    // report list. A single outside device among them stops the whole drag, with one message.
    for (int row : SelectedReportRows()) {
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return false;
        }
    }
    return true;
}

QMenu *CGroupView::BuildContextMenu()
{
    return CDeviceContextMenu(*this).Build();
}

void CGroupView::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the menu. exec returns once the menu is closed, so it is deleted only after
    // the choice has been made. Without a menu nothing opens.
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (menu)
        menu->exec(event->globalPos());
}

// ---------------------------------------------------------------- listing everything

void CGroupView::ShowAllDevices()
{
    // Selects the group category in the tree and then sets the mode, the listed IDs and the
    // current node itself, so the view's state matches the tree before the listing is read.
    m_host.HighlightGroupCategory();
    m_mode = ListingMode::AllDevices;
    m_listedGroup = m_listedCategory = -1;
    m_currentNode = UserText(UserTextId::Group);
    ListQuery(DeviceQuery::AllDevices());
}
