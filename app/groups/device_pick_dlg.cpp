/*
 * Offers the known devices in two lists and returns the IP addresses and model names of the chosen
 * ones. The constructor fills both the flat list and the tree of categories, groups and devices,
 * and the check box only decides which of them the stack shows. On accept the visible list alone
 * is read: selected rows in the flat one, ticked device rows in the tree. Both ways append to the
 * same two string lists in step, so an address and its model name share a position.
 */
#include "app/groups/device_pick_dlg.h"

#include "app/groups/group_store.h"
#include "app/groups/groups_host.h"
#include "app/widgets/tree_list_ctrl.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include "ui_device_pick_dlg.h"

#include <QSet>
#include <QStyle>

namespace {

// Columns of the flat list and of the tree list.
enum DeviceListColumn { kListModel, kListMac, kListIp, kListMask };
// The first column is the item's own text and the rest are its sub-texts, so a column's position
// among the sub-texts is one less than its number here.
enum GroupTreeColumn { kTreeGroup, kTreeMac, kTreeIp, kTreeMask, kTreeLocation, kTreeIndex };
constexpr int kListColumnWidth = 100;
constexpr int kTreeColumnWidths[] = {160, 120, 120, 120, 120, 0};

// The tree list's pictures: 1 a device, 4 a category or group.
constexpr int kDeviceImage = 1;
constexpr int kFolderImage = 4;
// Device rows stand under a category and a group.
constexpr int kDeviceDepth = 2;

// Turns the one-based level into a depth that starts at zero: a category at level 1 gives 0, a
// device at level 3 gives 2.
int Depth(const CTreeListItem *item)
{
    return item->Level() - 1;
}

} // namespace

CDevicePickDlg::CDevicePickDlg(CGroupsHost &host, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CDevicePickDlg>()), m_host(host)
{
    ui->setupUi(this);
    // Rows of one model look alike: the address columns tell them apart.
    ui->deviceList->setHeaderLabels({tr("Model Name"), tr("MAC Address"), tr("IP Address"), tr("Netmask")});
    for (int column = kListModel; column <= kListMask; ++column)
        ui->deviceList->setColumnWidth(column, kListColumnWidth);
    const QString treeHeadings[] = {tr("Group"), tr("MacAddress"), tr("IP Address"),
                                    tr("SubMask"), tr("Location"), tr("Index")};
    for (int column = kTreeGroup; column <= kTreeIndex; ++column)
        ui->groupTreeList->InsertColumn(treeHeadings[column], kTreeColumnWidths[column]);
    ui->groupTreeList->SetCheckBoxes(true);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    // An item's image number is a position in this list. The empty icons fill the unused places 0,
    // 2 and 3 so that the device stays at 1 and the folder at 4.
    ui->groupTreeList->SetImageList({QIcon(), style()->standardIcon(QStyle::SP_DriveNetIcon), QIcon(), QIcon(), folder});
    connect(ui->customGroupCheck, &QCheckBox::toggled, this, &CDevicePickDlg::OnShowGroups);
    connect(ui->selectButton, &QPushButton::clicked, this, &CDevicePickDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CDevicePickDlg::reject);
    // The check box signals only when it changes, so the starting page is set by hand.
    OnShowGroups(false);
    FillDeviceList();
    FillGroupTree();
}

CDevicePickDlg::~CDevicePickDlg() = default;

QTreeWidget *CDevicePickDlg::DeviceList() const
{
    return ui->deviceList;
}

CTreeListCtrl *CDevicePickDlg::GroupTreeList() const
{
    return ui->groupTreeList;
}

void CDevicePickDlg::OnShowGroups(bool show)
{
    ui->listStack->setCurrentWidget(show ? static_cast<QWidget *>(ui->groupTreeList) : ui->deviceList);
}

void CDevicePickDlg::FillDeviceList()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        CADORecordset rs(db);
        // The fields are read by position, so their order has to match DeviceListColumn.
        rs.Open(QStringLiteral("SELECT ModelName, MacAddress, IPAddress, NetMask FROM DeviceTable ORDER BY DeviceID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList texts;
            for (int column = kListModel; column <= kListMask; ++column) {
                QString text;
                rs.GetFieldValue(column, text);
                texts << text;
            }
            new QTreeWidgetItem(ui->deviceList, texts);
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CDevicePickDlg::FillGroupTree()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    // Both lists are read in full before the tree gets its first item, so a failure here leaves it
    // empty and not half built.
    QList<GroupCategory> categories;
    QList<GroupRecord> groups;
    try {
        CGroupStore store(*db);
        categories = store.Categories();
        groups = store.VisibleGroups(m_host.UserName(), m_host.UserLevel());
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    CTreeListCtrl *tree = ui->groupTreeList;
    for (const GroupCategory &category : categories) {
        CTreeListItem *categoryItem = tree->InsertRootItem({category.name, {}, false, kFolderImage, {}});
        // Walks all visible groups once per category; a category with none of them still gets its
        // row.
        for (const GroupRecord &group : groups) {
            if (group.category != category.id)
                continue;
            CTreeListItem *groupItem = tree->InsertItem(categoryItem, {group.name, {}, false, kFolderImage, {}}, true);
            FillGroupDevices(groupItem, group.groupId);
        }
    }
}

void CDevicePickDlg::FillGroupDevices(CTreeListItem *groupItem, int groupId)
{
    try {
        CADORecordset rs(m_host.Database());
        // Field 0 becomes the item's text and fields 1 to 5 its sub-texts, so the order here
        // decides the column. DeviceID ends up in the last column, which has width 0.
        rs.Open(QStringLiteral("SELECT ModelName, MacAddress, IPAddress, NetMask, DeviceName, DeviceID FROM DeviceTable "
                               "WHERE DeviceID IN (SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID=?) "
                               "ORDER BY DeviceID"),
                {groupId});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CTreeListItemInfo info;
            info.image = kDeviceImage;
            rs.GetFieldValue(0, info.text);
            for (int field = 1; field <= kTreeIndex; ++field) {
                QString text;
                rs.GetFieldValue(field, text);
                info.subItemTexts << text;
            }
            ui->groupTreeList->InsertItem(groupItem, info, false);
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CDevicePickDlg::TakeFromDeviceList()
{
    for (int row = 0; row < ui->deviceList->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = ui->deviceList->topLevelItem(row);
        if (item->isSelected()) {
            m_ipAddresses << item->text(kListIp);
            m_modelNames << item->text(kListModel);
        }
    }
}

// Every ticked device, whatever is ticked above it; a device in several
// groups is taken once.
void CDevicePickDlg::TakeFromGroupTree()
{
    QSet<QString> taken;
    for (const CTreeListItem *item : ui->groupTreeList->AllItems()) {
        if (Depth(item) != kDeviceDepth || !item->Info().checked)
            continue;
        // kTreeIp is 2, so this asks for sub-text 1, the field after the MAC address.
        const QString ip = item->Info().GetItemText(kTreeIp - 1);
        if (taken.contains(ip))
            continue;
        taken.insert(ip);
        m_ipAddresses << ip;
        m_modelNames << item->Info().text;
    }
}

void CDevicePickDlg::accept()
{
    // A second accept on the same dialog would otherwise add to the earlier choice.
    m_ipAddresses.clear();
    m_modelNames.clear();
    if (ui->listStack->currentWidget() == ui->deviceList)
        TakeFromDeviceList();
    else
        TakeFromGroupTree();
    QDialog::accept();
}
