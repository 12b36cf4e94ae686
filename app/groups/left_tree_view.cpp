/*
 * Shows the navigation tree of work areas, group categories and groups, and carries out the group
 * commands started from it. Each item carries its Node kind and a number in data roles, from which
 * selection, menus and commands work out what it stands for. A change of the current item goes to
 * the main frame as a selection message, and code that rebuilds the tree blocks its signals
 * meanwhile. The group commands of the context menu act on m_rightClicked, the item that menu was
 * asked for. Database work uses a store made for the one operation, and its exceptions end here as
 * error messages.
 */
#include "app/groups/left_tree_view.h"

#include "common/login_check.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/user_texts.h"
#include "app/groups/create_group_dlg.h"
#include "app/groups/group_exchange.h"
#include "app/groups/group_export_dlg.h"
#include "app/groups/group_store.h"
#include "app/groups/group_texts.h"
#include "app/groups/groups_host.h"
#include "common/controls/modal_seam.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

using Node = CLeftTreeView::Node;

constexpr int kDataRole = Qt::UserRole;        // the item data: GroupID, category ID, 1 for a folder
constexpr int kNodeRole = Qt::UserRole + 1;    // what the item stands for (Node)

// How many "device not found" lines one message lists.
constexpr int kListedMissingMembers = 20;

// The tree's colours: the window's background and the text background.
const QColor kTreeBackground(199, 213, 213);

// The work areas under the root, with the kind each stands for in the view
// switch (NavKind), in the order the root shows them.
struct AreaNode
{
    Node node;
    int textId;
    int kind;
};
// A row gives an area its item in Build, its selection message in SelectionFor and its highlight
// in DropHighlightCategory. Children of a new area also need a case of their own in SelectionFor.
constexpr AreaNode kAreas[] = {
    {Node::General, UserTextId::General, kNavGeneral},
    {Node::Group, UserTextId::Group, kNavGroup},
    {Node::Configuration, UserTextId::MultiConfiguration, kNavTemplates},
    {Node::Fault, UserTextId::FaultManage, kNavFault},
    {Node::Tool, UserTextId::Tool, kNavTool},
    {Node::Report, UserTextId::Report, kNavReport},
};

// The order counts here and in the two lists below, because SelectionFor reports a child's
// position as its index. System is 1, and the first event folder, added behind these four, is 4.
constexpr int kFaultItems[] = {GroupTextId::StandardTrap, GroupTextId::System, GroupTextId::Threshold,
                               GroupTextId::Private};
constexpr int kToolItems[] = {UserTextId::Topology, UserTextId::Floorcast};
constexpr int kReportItems[] = {UserTextId::Association, UserTextId::Security, UserTextId::Utilization,
                                UserTextId::Channel, UserTextId::RogueAp, UserTextId::SysLog};

// A command of a menu.
struct MenuCommand
{
    int id;
    const char *text;
};

// The device commands of the device management view.
constexpr MenuCommand kDeviceCommands[] = {
    {Cmd::DeviceDiscover, "Discover"},
    {Cmd::DeviceDelete, "Delete "},
    {32865, "Refresh"},
    {32880, "Sign Rogue AP"},
};
constexpr MenuCommand kDeviceConfigCommands[] = {
    {Cmd::DeviceSetIp, "Set IP"},
    {Cmd::DeviceUpdateConfig, "Update Config"},
    {Cmd::DeviceUpgradeFirmware, "Upgrade Firmware"},
    {Cmd::DeviceWebManagement, "Web Management"},
    {Cmd::DeviceTelnet, "Telnet"},
    {Cmd::DeviceSetPassword, "Set Password"},
};
constexpr MenuCommand kDeviceSortCommands[] = {
    {32884, "IPAddress"},
    {32885, "Location"},
    {32887, "Type"},
    {32886, "Model Name"},
};
constexpr MenuCommand kDeviceViewCommands[] = {
    {Cmd::DeviceViewIcon, "Icon"},         {Cmd::DeviceViewSmallIcon, "Small Icon"},
    {Cmd::DeviceViewList, "List"},         {Cmd::DeviceViewReport, "Report"},
    {Cmd::DeviceShowActive, "Show Active"}, {Cmd::DeviceShowAll, "Show All"},
};
constexpr MenuCommand kDeviceProperties = {32853, "Properties"};
// The template commands (the template export of command 401 is not offered here).
constexpr MenuCommand kTemplateCommands[] = {{Cmd::ConfigImport, "Import "}, {Cmd::ConfigSave, "Export"}};
// The event commands.
constexpr MenuCommand kEventCommands[] = {
    {Cmd::EventSignUnread, "Sign UnRead"}, {Cmd::EventDeleteItem, "Delete Item"}, {Cmd::EventCustom, "Custom"},
    {Cmd::EventNoticeSet, "Notice Set"},   {Cmd::EventSearch, "Search"},          {Cmd::EventExport, "Export"},
};
constexpr MenuCommand kWatchListCommands[] = {
    {Cmd::EventCreateWatchList, "Create Watchlist"},
    {Cmd::EventUpdateWatchList, "Update Watchlist"},
    {Cmd::EventDeleteWatchList, "Delete Watchlist"},
};

// The tree control: a drop target for devices, and the items reachable from
// model indexes for the delegate.
class CNavTree : public QTreeWidget
{
public:
    explicit CNavTree(CLeftTreeView *view) : QTreeWidget(view), m_view(view)
    {
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        // DropOnly keeps the tree's own items from being dragged.
        setDragDropMode(QAbstractItemView::DropOnly);
    }

    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { AcceptDrag(event); }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // Only an accepted drag marks the item under the pointer. Over empty space itemAt gives
        // null, which clears the mark.
        if (AcceptDrag(event))
            m_view->SetDropTarget(itemAt(event->position().toPoint()));
    }

    void dragLeaveEvent(QDragLeaveEvent *event) override
    {
        m_view->SetDropTarget(nullptr);
        event->accept();
    }

    void dropEvent(QDropEvent *event) override
    {
        // A drop is not followed by a leave event, so the mark has to be cleared here, and before
        // the test that may refuse the drop.
        m_view->SetDropTarget(nullptr);
        if (!m_view->MayChangeGroups() || !event->mimeData()->hasFormat(QLatin1String(kDeviceIdsMimeType))) {
            event->ignore();
            return;
        }
        SetDropAction(event);
        event->accept();
        // The drop is worked off after the drag has ended: it may ask and
        // tell the user, which must not run inside the drag's own loop.
        const QPersistentModelIndex target = indexAt(event->position().toPoint());
        // The IDs are copied out now because the mime data does not outlive the drag. The target
        // is held as a persistent index: if a rebuild deletes the item before the timer fires, the
        // index turns invalid and DropDevices gets null instead of a dangling pointer. With the
        // view as context, the call is dropped if the view is destroyed first.
        const QList<int> ids = CLeftTreeView::DeviceIdsFromMime(event->mimeData());
        QTimer::singleShot(0, m_view, [view = m_view, tree = this, target, ids] {
            view->DropDevices(target.isValid() ? tree->itemFromIndex(target) : nullptr, ids);
        });
    }

private:
    // Copy while Ctrl is held, else move, when the source allows it.
    static void SetDropAction(QDropEvent *event)
    {
        const Qt::DropAction wanted = event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
        // The wanted action counts only if the source offers it. With Ctrl held and a source that
        // offers just a move, the proposed action stands.
        event->setDropAction(event->possibleActions() & wanted ? wanted : event->proposedAction());
    }

    // Serves enter and move events alike, since QDragEnterEvent derives from QDragMoveEvent. The
    // condition must match the one in dropEvent, or the pointer would promise a drop that is then
    // refused.
    bool AcceptDrag(QDragMoveEvent *event)
    {
        if (!m_view->MayChangeGroups() || !event->mimeData()->hasFormat(QLatin1String(kDeviceIdsMimeType))) {
            event->ignore();
            return false;
        }
        SetDropAction(event);
        event->accept();
        return true;
    }

    CLeftTreeView *m_view;
};

// Edits category names (at most 50 characters, checked by the view when the
// edit ends) and draws the item a drag hovers over as chosen.
class CTreeItemDelegate : public QStyledItemDelegate
{
public:
    CTreeItemDelegate(CLeftTreeView *view, CNavTree *tree) : QStyledItemDelegate(tree), m_view(view), m_tree(tree) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor)
            editor->setMaxLength(CLeftTreeView::kMaxCategoryName);
        // The label is remembered when the editor opens, because AcceptCategoryName puts it back
        // if the name is left empty.
        m_view->BeginCategoryEdit(m_tree->itemFromIndex(index));
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *line = qobject_cast<QLineEdit *>(editor);
        // The model is written only after the view has accepted the name and, given a connection,
        // stored it. A refused name or a failed database write therefore leaves the old text in
        // the tree.
        if (line && m_view->AcceptCategoryName(m_tree->itemFromIndex(index), line->text()))
            model->setData(index, line->text());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown(option);
        // The state is set on a copy of the option, for painting alone. The real current item does
        // not move while dragging, so no selection message is sent.
        if (index == m_view->DropTarget())
            shown.state |= QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    CLeftTreeView *m_view;
    CNavTree *m_tree;
};

CNavTree *NavTree(QTreeWidget *tree)
{
    // The cast relies on the constructor, which makes m_tree a CNavTree.
    return static_cast<CNavTree *>(tree);
}

QIcon ItemIcon(const QWidget *widget)
{
    QIcon icon = widget->style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = widget->style()->standardIcon(QStyle::SP_DirOpenIcon);
    // The open folder's pictures are added for the Selected mode of the closed folder's icon, so a
    // chosen item shows an open folder without any code that swaps icons.
    for (const QSize &size : open.availableSizes())
        icon.addPixmap(open.pixmap(size), QIcon::Selected);
    return icon;
}

void AddCommands(QMenu *menu, const MenuCommand *begin, const MenuCommand *end,
                 const std::function<void(int)> &run)
{
    for (const MenuCommand *command = begin; command != end; ++command) {
        const int id = command->id;
        QAction *action = menu->addAction(QString::fromLatin1(command->text));
        action->setData(id);
        // The lambda holds its own copy of run, because the std::function built for the call is
        // gone by the time the user picks a command. The menu is the context object, so the
        // connection ends with it.
        QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
}

template <std::size_t N>
void AddCommands(QMenu *menu, const MenuCommand (&commands)[N], const std::function<void(int)> &run)
{
    AddCommands(menu, commands, commands + N, run);
}

QString ElidedList(const QStringList &lines, int limit)
{
    if (lines.size() <= limit)
        return lines.join(QLatin1Char('\n'));
    // With a limit of 20, 25 lines become the first 20 and "... and 5 more", while exactly 20
    // lines are shown whole.
    return (lines.mid(0, limit) << CLeftTreeView::tr("... and %1 more").arg(lines.size() - limit)).join(QLatin1Char('\n'));
}

} // namespace

CLeftTreeView::CLeftTreeView(CGroupsHost &host, QWidget *parent)
    : CWorkspaceViewBase(parent), m_host(host), m_tree(new CNavTree(this))
{
    m_tree->setHeaderHidden(true);
    m_tree->setItemDelegate(new CTreeItemDelegate(this, NavTree(m_tree)));
    // Clicks do not open the editor; it opens by the platform's edit key or by OnRename, which
    // calls editItem.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setIndentation(16);
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Base, kTreeBackground);
    m_tree->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    // Build chooses General as the current item before the handler is connected, so starting up
    // sends no selection message from here.
    Build();
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { OnCurrentChanged(current); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CLeftTreeView::OnContextMenu);
}

CLeftTreeView::~CLeftTreeView()
{
    // The control goes with the widget base, after this part of the object:
    // nothing it signals then may reach the view.
    disconnect(m_tree, nullptr, this, nullptr);
}

CLeftTreeView::Node CLeftTreeView::NodeOf(const QTreeWidgetItem *item)
{
    // A null item counts as Root. No menu, group command or drop accepts Root, so callers can pass
    // null without a test of their own.
    return item ? Node(item->data(0, kNodeRole).toInt()) : Node::Root;
}

int CLeftTreeView::ItemData(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kDataRole).toInt() : 0;
}

QTreeWidgetItem *CLeftTreeView::AddNode(QTreeWidgetItem *parent, Node node, const QString &text, int data)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tree, {text});
    item->setData(0, kNodeRole, int(node));
    item->setData(0, kDataRole, data);
    if (node == Node::Root) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    } else {
        item->setIcon(0, ItemIcon(this));
    }
    // The user level is read when the item is made. A level that changes later shows in the
    // editing only after BuildGroups has made the categories again.
    if (node == Node::Category && MayChangeGroups())
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// The tree as the program starts it; a database failure in one part is
// shown and the building goes on with the next.
void CLeftTreeView::Build()
{
    const QSignalBlocker blocker(m_tree);
    QTreeWidgetItem *root = AddNode(nullptr, Node::Root, GroupText(GroupTextId::AllSpace));
    for (const AreaNode &area : kAreas)
        AddNode(root, area.node, UserText(area.textId));
    // Model goes in before the categories and so stays child 0 of the group area, because
    // BuildGroups removes and appends only categories. The first category is then child 1, the
    // index that SelectionFor reports for it.
    QTreeWidgetItem *model = AddNode(NodeItem(Node::Group), Node::Model, GroupText(GroupTextId::Model));
    for (const QString &name : m_host.ModelNames())
        AddNode(model, Node::ModelItem, name);
    BuildGroups();
    for (const int id : kFaultItems)
        AddNode(NodeItem(Node::Fault), Node::FaultItem, GroupText(id));
    for (const int id : kToolItems)
        AddNode(NodeItem(Node::Tool), Node::ToolItem, UserText(id));
    for (const int id : kReportItems)
        AddNode(NodeItem(Node::Report), Node::ReportItem, UserText(id));
    NodeItem(Node::Report)->setExpanded(true);
    m_tree->setCurrentItem(NodeItem(Node::General));
    root->setExpanded(true);
    // Runs after the fixed fault items are in place, so those keep the positions 0 to 3.
    BuildEventFolders();
}

void CLeftTreeView::ClearChildren(QTreeWidgetItem *parent, Node node)
{
    // Goes backwards because taking a child out moves the later ones down. takeChild hands the
    // item over to the caller, hence the delete, and children of other kinds stay where they are.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        if (NodeOf(parent->child(i)) == node)
            delete parent->takeChild(i);
    }
}

void CLeftTreeView::BuildGroups()
{
    QTreeWidgetItem *groupNode = NodeItem(Node::Group);
    // Deleting a category deletes the group items below it as well, so pointers into this part of
    // the tree are invalid from here on. The old items go before the database is asked; with no
    // connection the area is left without categories.
    ClearChildren(groupNode, Node::Category);
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        CGroupStore store(*db);
        // Categories must come before the groups, because CategoryItem looks for the parent among
        // the items already added. If reading the groups fails, the categories stay in the tree
        // without them.
        for (const GroupCategory &category : store.Categories())
            AddNode(groupNode, Node::Category, category.name, category.id);
        for (const GroupRecord &group : store.VisibleGroups(m_host.UserName(), m_host.UserLevel())) {
            // A group of no known category is not shown.
            if (QTreeWidgetItem *category = CategoryItem(group.category))
                AddGroupItem(category, group.groupId, group.name);
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CLeftTreeView::BuildEventFolders()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        // The loop keeps the returned list alive but not the temporary store, which works because
        // EventFolders returns the list by value.
        for (const QString &folder : CGroupStore(*db).EventFolders())
            AddNode(NodeItem(Node::Fault), Node::EventFolder, folder, 1);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

bool CLeftTreeView::AddWatchListItem(const QString &name)
{
    QTreeWidgetItem *fault = NodeItem(Node::Fault);
    if (!fault)
        return false;
    const QSignalBlocker blocker(m_tree);
    AddNode(fault, Node::EventFolder, name, 1);
    fault->setExpanded(true);
    return true;
}

bool CLeftTreeView::RemoveWatchListItem(const QString &name)
{
    QTreeWidgetItem *fault = NodeItem(Node::Fault);
    // Searches from the end, so among folders of the same name the one added last goes. The test
    // of the kind protects a fixed fault item whose text happens to be equal.
    for (int i = fault ? fault->childCount() - 1 : -1; i >= 0; --i) {
        QTreeWidgetItem *child = fault->child(i);
        if (NodeOf(child) == Node::EventFolder && child->text(0) == name) {
            // Removing the current item makes the tree choose another one; the blocker keeps that
            // from being sent as a user's choice.
            const QSignalBlocker blocker(m_tree);
            delete fault->takeChild(i);
            return true;
        }
    }
    return false;
}

QTreeWidgetItem *CLeftTreeView::AddGroupItem(QTreeWidgetItem *category, int groupId, const QString &name)
{
    return AddNode(category, Node::GroupItem, name, groupId);
}

void CLeftTreeView::OnInitialUpdate()
{
    QTreeWidgetItem *config = NodeItem(Node::Configuration);
    const QSignalBlocker blocker(m_tree);
    // Clearing first lets a repeated call replace the template kinds instead of doubling them.
    ClearChildren(config, Node::TemplateKind);
    for (const QString &name : m_host.TemplateKindNames())
        AddNode(config, Node::TemplateKind, name);
}

void CLeftTreeView::Reload()
{
    const QTreeWidgetItem *current = m_tree->currentItem();
    // The current item is remembered by kind and number, since BuildGroups is about to delete the
    // category and group items themselves. The open categories are remembered by ID for the same
    // reason.
    const Node node = NodeOf(current);
    const int data = ItemData(current);
    const bool inGroups = current && (node == Node::Category || node == Node::GroupItem);
    QSet<int> expanded;
    for (const QTreeWidgetItem *category : CategoryItems()) {
        if (category->isExpanded())
            expanded.insert(ItemData(category));
    }
    // Stays true when the current item lies outside the categories. Such an item survives the
    // rebuild, and the selection must not jump to the group area.
    bool found = true;
    {
        const QSignalBlocker blocker(m_tree);
        // The item may be one of those BuildGroups deletes, and a later command must not reach it.
        m_rightClicked = nullptr;
        BuildGroups();
        for (QTreeWidgetItem *category : CategoryItems())
            category->setExpanded(expanded.contains(ItemData(category)));
        if (inGroups) {
            QTreeWidgetItem *again = node == Node::Category ? CategoryItem(data) : FindGroupItem(data);
            found = again != nullptr;
            if (found)
                m_tree->setCurrentItem(again);
        }
    }
    // The chosen group is gone: choose the group area, which tells the views.
    if (!found) {
        // The blocker's scope has ended, so signals pass again. The tree may already stand on the
        // group area after the deletion, and choosing the same item again would signal nothing;
        // going through null makes it a change. The null step itself sends no message, because
        // SelectionFor refuses a null item.
        m_tree->setCurrentItem(nullptr);
        m_tree->setCurrentItem(NodeItem(Node::Group));
    }
}

QTreeWidgetItem *CLeftTreeView::NodeItem(Node node) const
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (!root || node == Node::Root)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (NodeOf(root->child(i)) == node)
            return root->child(i);
    }
    // Model sits one level deeper than the areas, below the group area. The inner call asks for
    // Group and so does not recurse further.
    if (node == Node::Model) {
        QTreeWidgetItem *group = NodeItem(Node::Group);
        for (int i = 0; group && i < group->childCount(); ++i) {
            if (NodeOf(group->child(i)) == Node::Model)
                return group->child(i);
        }
    }
    return nullptr;
}

QList<QTreeWidgetItem *> CLeftTreeView::CategoryItems() const
{
    QList<QTreeWidgetItem *> categories;
    const QTreeWidgetItem *group = NodeItem(Node::Group);
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (NodeOf(group->child(i)) == Node::Category)
            categories << group->child(i);
    }
    return categories;
}

QStringList CLeftTreeView::GroupCategoryNames() const
{
    QStringList names;
    for (const QTreeWidgetItem *category : CategoryItems())
        names << category->text(0);
    return names;
}

QTreeWidgetItem *CLeftTreeView::CategoryItem(int categoryId) const
{
    for (QTreeWidgetItem *category : CategoryItems()) {
        if (ItemData(category) == categoryId)
            return category;
    }
    return nullptr;
}

QTreeWidgetItem *CLeftTreeView::FindGroupItem(int groupId) const
{
    // Item numbers are unique only within a kind: a category ID or an event folder's 1 may equal a
    // GroupID. Comparing just the children of categories avoids such a mix-up.
    for (const QTreeWidgetItem *category : CategoryItems()) {
        for (int i = 0; i < category->childCount(); ++i) {
            if (ItemData(category->child(i)) == groupId)
                return category->child(i);
        }
    }
    return nullptr;
}

// What choosing the item tells the frame; false for the root and anything
// that names no view.
bool CLeftTreeView::SelectionFor(const QTreeWidgetItem *item, int &kind, int &index, bool &isCategory) const
{
    const QTreeWidgetItem *parent = item ? item->parent() : nullptr;
    if (!parent)
        return false;
    // The child's position is the default index. The cases below replace it for areas, models and
    // groups, where a position would not say what was chosen.
    index = parent->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    isCategory = false;
    switch (NodeOf(parent)) {
    case Node::Root:
        for (const AreaNode &area : kAreas) {
            if (area.node == NodeOf(item))
                kind = area.kind;
        }
        // An area is told by its kind alone, with -1 in place of a child's position.
        index = -1;
        isCategory = true;
        return true;
    case Node::Group: kind = kNavGroup; return true;
    case Node::Configuration: kind = kNavTemplates; return true;
    case Node::Fault: kind = kNavFault; return true;
    case Node::Report: kind = kNavReport; return true;
    case Node::Tool: kind = kNavTool; return true;
    // A model is reported with index 0, the position of the Model item itself. Which model was
    // meant shows only in the item's text, which the callers add.
    case Node::Model:
        kind = kNavGroup;
        index = 0;
        return true;
    // A group's index is the ID of its category and not a position: any group below the category
    // with ID 3 gives 3. The category item itself gives its position in the group area.
    case Node::Category:
        kind = kNavGroup;
        index = ItemData(parent);
        return true;
    default:
        return false;
    }
}

WorkspaceSelection CLeftTreeView::CurrentSelection() const
{
    WorkspaceSelection selection;
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return selection;
    selection.text = item->text(0);
    // SelectionFor may have written some of its outputs before it returns false, so kind and index
    // are both set to the "no view" values here.
    if (!SelectionFor(item, selection.kind, selection.index, selection.isCategory)) {
        selection.kind = -1;
        selection.index = 0;
    }
    // The item's number is a GroupID for a group and a category ID for a category, so it goes only
    // into the field that fits the kind.
    if (NodeOf(item) == Node::GroupItem)
        selection.groupId = ItemData(item);
    if (NodeOf(item) == Node::Category)
        selection.categoryId = ItemData(item);
    return selection;
}

void CLeftTreeView::OnCurrentChanged(QTreeWidgetItem *current)
{
    NavSelection selection;
    if (!SelectionFor(current, selection.kind, selection.index, selection.isCategory))
        return;
    selection.name = current->text(0);
    // The message carries a pointer to a local variable. It has to be sent and not posted, and the
    // receiver must copy whatever it wants to keep.
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_NAV_SELECTION, kNavSelectionWParam,
                                reinterpret_cast<qintptr>(&selection));
}

void CLeftTreeView::DropHighlightCategory(int kind)
{
    for (const AreaNode &area : kAreas) {
        if (area.kind == kind) {
            // The choice moves without a selection message, so the caller is not answered with
            // another view switch. A kind that is not in kAreas changes nothing.
            const QSignalBlocker blocker(m_tree);
            m_tree->setCurrentItem(NodeItem(area.node));
        }
    }
}

void CLeftTreeView::OnContextMenu(const QPoint &pos)
{
    if (const std::unique_ptr<QMenu> menu = ContextMenuFor(m_tree->itemAt(pos)))
        menu->exec(m_tree->viewport()->mapToGlobal(pos));
}

bool CLeftTreeView::MayChangeGroups() const
{
    return m_host.UserLevel() != kLevelGuest;
}

std::unique_ptr<QMenu> CLeftTreeView::ContextMenuFor(QTreeWidgetItem *item)
{
    if (!MayChangeGroups())
        return nullptr;
    // Stored before the null test, so a right click on empty space also clears the target of an
    // earlier menu.
    m_rightClicked = item;
    if (!item)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    const auto onTree = [this](int id) { RunCommand(id); };
    const auto onFrame = [this](int id) { SendCommandToFrame(id); };
    switch (NodeOf(item)) {
    case Node::Category:
    case Node::GroupItem: {
        static constexpr MenuCommand kGroupCommands[] = {
            {CreateGroup, "Create Group"}, {UpdateGroup, "Update Group"}, {DeleteGroup, "Delete Group"}, {Rename, "Rename"}};
        AddCommands(menu.get(), kGroupCommands, onTree);
        const bool category = NodeOf(item) == Node::Category;
        for (QAction *action : menu->actions()) {
            const int id = action->data().toInt();
            // An action is enabled when both sides agree. On a category, Create and Rename give
            // true == true; on a group, Update and Delete give false == false. The other pairs
            // differ and are greyed out. The menu must hold just these four actions when the loop
            // runs.
            action->setEnabled(category == (id == CreateGroup || id == Rename));
        }
        break;
    }
    case Node::Group: {
        AddCommands(menu.get(), kDeviceCommands, onFrame);
        AddCommands(menu->addMenu(tr("Configuration")), kDeviceConfigCommands, onFrame);
        AddCommands(menu->addMenu(tr("Sort by")), kDeviceSortCommands, onFrame);
        AddCommands(menu->addMenu(tr("View ")), kDeviceViewCommands, onFrame);
        // A single command is passed as a range of one: its address and the address behind it.
        AddCommands(menu.get(), &kDeviceProperties, &kDeviceProperties + 1, onFrame);
        menu->addSeparator();
        static constexpr MenuCommand kExchangeCommands[] = {{ExportGroups, "Export Groups..."},
                                                            {ImportGroups, "Import Groups..."}};
        AddCommands(menu.get(), kExchangeCommands, onTree);
        break;
    }
    case Node::Configuration:
        AddCommands(menu.get(), kTemplateCommands, onFrame);
        break;
    case Node::Fault:
        AddCommands(menu.get(), kEventCommands, onFrame);
        AddCommands(menu->addMenu(tr("Watch List")), kWatchListCommands, onFrame);
        break;
    default:
        return nullptr;
    }
    return menu;
}

void CLeftTreeView::SendCommandToFrame(int command)
{
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_COMMAND, quintptr(command));
}

void CLeftTreeView::RunCommand(int command)
{
    switch (command) {
    case CreateGroup: OnCreateGroup(); break;
    // Takes its category from the chosen item through TargetCategory, whereas the tree's own
    // CreateGroup needs a right-clicked category.
    case WorkspaceCmd::CreateGroup: OnCreateGroupForView(); break;
    case UpdateGroup: OnUpdateGroup(); break;
    case DeleteGroup: OnDeleteGroup(); break;
    case Rename: OnRename(); break;
    case ExportGroups: OnExportGroups(); break;
    case ImportGroups: OnImportGroups(); break;
    default: break;
    }
}

void CLeftTreeView::ShowError(const QString &text)
{
    ModalSeam::Error(this, text);
}

void CLeftTreeView::RefreshDeviceView()
{
    // Nothing happens while the frame has no device view.
    if (CViewBase *view = m_host.DeviceView()) {
        WindowMessage message;
        message.message = WM_REFILL_DEVICE_LISTS;
        view->OnViewMessage(message);
    }
}

void CLeftTreeView::OnCreateGroup()
{
    if (NodeOf(m_rightClicked) == Node::Category)
        CreateGroupIn(m_rightClicked, m_host.UserName());
}

QTreeWidgetItem *CLeftTreeView::TargetCategory() const
{
    // The chosen item, not a right-clicked one: a context menu of long ago
    // says nothing of where the user is now.
    QTreeWidgetItem *item = m_tree->currentItem();
    if (NodeOf(item) == Node::Category)
        return item;
    if (NodeOf(item) == Node::GroupItem)
        return item->parent();
    // With neither a category nor a group chosen, the first category is taken. The result is null
    // only when the tree has no category at all.
    const QList<QTreeWidgetItem *> categories = CategoryItems();
    return categories.isEmpty() ? nullptr : categories.constFirst();
}

void CLeftTreeView::OnCreateGroupForView()
{
    // The device view's dialog names no creator.
    if (QTreeWidgetItem *category = TargetCategory())
        CreateGroupIn(category, QString());
}

void CLeftTreeView::CreateGroupIn(QTreeWidgetItem *category, const QString &creator)
{
    CCreateGroupDlg dialog(m_host, this);
    dialog.StartCreate(ItemData(category), category->text(0), creator);
    // The item is added from the dialog's answers, without a reload. A group that the current user
    // cannot see gets no item, just as VisibleGroups would leave it out.
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted && dialog.IsVisibleToUser())
        AddGroupItem(category, dialog.GroupId(), dialog.GroupName());
}

void CLeftTreeView::OnUpdateGroup()
{
    QTreeWidgetItem *group = m_rightClicked;
    if (NodeOf(group) != Node::GroupItem)
        return;
    CCreateGroupDlg dialog(m_host, this);
    dialog.StartUpdate(ItemData(group));
    // Accepting the dialog can take the current user out of the group, and the item then has to
    // go. In the other cases the item stays as it is, since UpdateGroup in the store takes no new
    // name.
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted && !dialog.IsVisibleToUser()) {
        m_rightClicked = nullptr;
        delete group;
    }
}

void CLeftTreeView::OnDeleteGroup()
{
    QTreeWidgetItem *group = m_rightClicked;
    // The kind is tested first, so the user is not asked to confirm when no group was
    // right-clicked.
    if (NodeOf(group) != Node::GroupItem
        || !ModalSeam::AskYesNo(this, GroupText(GroupTextId::ConfirmDeleteGroup)))
        return;
    CADODatabase *db = m_host.Database();
    if (!db || !db->IsOpen())
        return;
    try {
        // False means that the database has no such group. The item then stays and nothing is
        // logged.
        if (!CGroupStore(*db).DeleteGroup(ItemData(group)))
            return;
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    // Must come before the delete, because the text is read from the item and its parent.
    m_host.AppLog(QLatin1String(kGroupLogCategory),
                  QStringLiteral("Delete Group:%1/%2").arg(group->parent()->text(0), group->text(0)));
    m_rightClicked = nullptr;
    delete group;
}

void CLeftTreeView::OnRename()
{
    if (NodeOf(m_rightClicked) == Node::Category)
        m_tree->editItem(m_rightClicked, 0);
}

void CLeftTreeView::BeginCategoryEdit(QTreeWidgetItem *item)
{
    if (item)
        m_oldLabel = item->text(0);
}

bool CLeftTreeView::AcceptCategoryName(QTreeWidgetItem *item, const QString &name)
{
    if (NodeOf(item) != Node::Category)
        return false;
    if (name.isEmpty()) {
        ModalSeam::Information(this, GroupText(GroupTextId::CategoryNameEmpty));
        item->setText(0, m_oldLabel);
        return false;
    }
    for (const QTreeWidgetItem *other : CategoryItems()) {
        // The item itself is left out of the comparison, so confirming an unchanged name is not
        // taken for a duplicate.
        if (other != item && other->text(0) == name) {
            ModalSeam::Information(this, GroupText(GroupTextId::GroupExists));
            // The editor opens again once this one has closed.
            const int categoryId = ItemData(item);
            // The ID is captured and not the item, because a reload before the timer fires would
            // delete the item. CategoryItem then finds its successor, or nothing.
            QTimer::singleShot(0, this, [this, categoryId] {
                if (QTreeWidgetItem *again = CategoryItem(categoryId))
                    m_tree->editItem(again, 0);
            });
            return false;
        }
    }
    CADODatabase *db = m_host.Database();
    if (!db)
        return true;
    try {
        // The database comes first. Only when this succeeds does the delegate write the name into
        // the item, so the two do not drift apart on an error.
        CGroupStore(*db).RenameCategory(ItemData(item), name);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return false;
    }
    return true;
}

void CLeftTreeView::SetDropTarget(QTreeWidgetItem *item)
{
    // A persistent index turns invalid by itself when its item is deleted, so the mark never
    // points to freed memory.
    const QPersistentModelIndex target = item ? QPersistentModelIndex(NavTree(m_tree)->indexFromItem(item))
                                              : QPersistentModelIndex();
    // Drag moves arrive in quick succession, and most stay on one item; without this test each
    // would repaint the tree.
    if (target == m_dropTarget)
        return;
    m_dropTarget = target;
    m_tree->viewport()->update();
}

QList<int> CLeftTreeView::DeviceIdsFromMime(const QMimeData *data)
{
    QList<int> ids;
    if (!data || !data->hasFormat(QLatin1String(kDeviceIdsMimeType)))
        return ids;
    const QList<QByteArray> lines = data->data(QLatin1String(kDeviceIdsMimeType)).split('\n');
    for (const QByteArray &line : lines) {
        bool ok = false;
        // Trimming allows for carriage returns and blanks. Lines holding "12", "0", "abc" and "7"
        // give 12 and 7: unreadable numbers and those below 1 are passed over, while order and
        // duplicates are kept.
        const int id = line.trimmed().toInt(&ok);
        if (ok && id > 0)
            ids << id;
    }
    return ids;
}

void CLeftTreeView::DropDevices(QTreeWidgetItem *target, const QList<int> &deviceIds)
{
    // Asked again here because the call comes from a timer, after the drag was accepted.
    if (!MayChangeGroups())
        return;
    // A drop beside all items, or on one deleted since, arrives as null, reads as Root and gets
    // the same message as a drop on a category.
    if (NodeOf(target) != Node::GroupItem) {
        ModalSeam::Information(this, GroupText(GroupTextId::NotAGroup));
        return;
    }
    CADODatabase *db = m_host.Database();
    if (!db || deviceIds.isEmpty())
        return;
    bool alreadyInGroup = false;
    try {
        // If 5, 8 and 9 are dropped on a group that already holds 8, device 5 is added and the
        // call stops before 8, so 9 is not tried.
        CGroupStore(*db).AddDevices(ItemData(target), deviceIds, &alreadyInGroup);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    if (alreadyInGroup) {
        ModalSeam::Information(this, GroupText(GroupTextId::DeviceAlreadyInGroup));
        return;
    }
    RefreshDeviceView();
}

void CLeftTreeView::OnExportGroups()
{
    CGroupExportDlg dialog(this);
    CADODatabase *db = m_host.Database();
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || !db)
        return;
    CGroupExchange exchange(*db, SuiteCipherKeyTable());
    try {
        // Failure comes in two ways: false with ErrorText when the export itself fails, and
        // CADOException when the database does.
        if (!exchange.Export(dialog.Path(), dialog.ExportSystemGroups(), dialog.ExportCustomGroups()))
            ShowError(GroupText(GroupTextId::CreateExportFailed) + QLatin1Char('\n') + exchange.ErrorText());
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CLeftTreeView::OnImportGroups()
{
    const std::unique_ptr<QFileDialog> chooser = CGroupExportDlg::MakeOpenChooser(this);
    CADODatabase *db = m_host.Database();
    if (ModalSeam::Exec(chooser.get()) != QDialog::Accepted || chooser->selectedFiles().isEmpty() || !db)
        return;
    const QString path = chooser->selectedFiles().constFirst();
    CGroupExchange exchange(*db, SuiteCipherKeyTable());
    QList<MissingMember> missing;
    try {
        // Categories() refuses a table short of its three categories; the
        // first one is still only taken when there is one.
        const QList<GroupCategory> categories = CGroupStore(*db).Categories();
        const int firstCategory = categories.isEmpty() ? CGroupExchange::kNoCategory : categories.constFirst().id;
        GroupFileContent content;
        // The file is read into content before Import is called. An unreadable file, or a No to
        // the question below, therefore ends the import before anything is written.
        if (!exchange.Read(path, firstCategory, content)) {
            ShowError(tr("%1 was not imported; nothing was changed.\n%2").arg(path, exchange.ErrorText()));
            return;
        }
        if (content.hasSystemGroup && !ModalSeam::AskYesNo(this, GroupText(GroupTextId::ConfirmReplace)))
            return;
        missing = exchange.Import(content);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    // Both refreshes run before the message about missing devices, so the tree is already up to
    // date while that message is open.
    Reload();
    RefreshDeviceView();
    QStringList lines;
    // A device the import could not find is no error: the rest is kept, and the device is listed
    // by its MAC address with the ID of the group it was meant for.
    for (const MissingMember &member : missing)
        lines << FillText(GroupText(GroupTextId::MemberNotFound), member.macAddress, member.groupId);
    if (!lines.isEmpty())
        ModalSeam::Information(this, ElidedList(lines, kListedMissingMembers));
}
