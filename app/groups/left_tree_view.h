#pragma once

#include "app/core/view_base.h"

#include <QList>
#include <QPersistentModelIndex>

#include <memory>

class CGroupsHost;
class QMenu;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;

// The workspace bar's navigation tree: the six work areas, the models of the
// loaded plug-ins, the group categories with the groups the user sees, the
// template kinds, the event folders and the report and tool entries.
// Choosing an item sends the main frame WM_NAV_SELECTION, which switches
// the view. From its menus the user creates, updates and deletes groups,
// renames categories, and exports and imports groups; devices dragged from a
// device list (kDeviceIdsMimeType) onto a group join it.
//
// Every item knows what it stands for (Node); group items carry their
// GroupID and category items their bigGroupTable ID, so groups of the same
// name in different categories never mix.
class CLeftTreeView : public CWorkspaceViewBase
{
    Q_OBJECT
public:
    enum class Node {
        Root,
        General,
        Group,
        Model,
        ModelItem,
        Category,
        GroupItem,
        Configuration,
        TemplateKind,
        Fault,
        FaultItem,
        EventFolder,
        Tool,
        ToolItem,
        Report,
        ReportItem,
    };

    // The commands the tree carries out itself.
    enum Command : int {
        CreateGroup = 32772,
        UpdateGroup = 32864,
        DeleteGroup = 32781,
        Rename = 33301,
        ExportGroups = WorkspaceCmd::ExportGroups,
        ImportGroups = WorkspaceCmd::ImportGroups,
    };

    // The longest category name the editor takes.
    static constexpr int kMaxCategoryName = 50;

    explicit CLeftTreeView(CGroupsHost &host, QWidget *parent = nullptr);
    ~CLeftTreeView() override;

    // Adds the template library's kinds under the Configuration node.
    void OnInitialUpdate() override;
    void DropHighlightCategory(int kind) override;
    WorkspaceSelection CurrentSelection() const override;
    QStringList GroupCategoryNames() const override;
    // Reads the categories and groups again; the chosen item stays chosen
    // when it is still there.
    void Reload() override;
    // Watch lists under the Fault node (event folders).
    bool AddWatchListItem(const QString &name) override;
    bool RemoveWatchListItem(const QString &name) override;

    QTreeWidget *Tree() const { return m_tree; }
    // The fixed nodes: Root, General, Group, Model, Configuration, Fault,
    // Tool, Report; null for other kinds.
    QTreeWidgetItem *NodeItem(Node node) const;
    QList<QTreeWidgetItem *> CategoryItems() const;
    QTreeWidgetItem *FindGroupItem(int groupId) const;
    static Node NodeOf(const QTreeWidgetItem *item);
    // A category's bigGroupTable ID, a group's GroupID, 1 for an event
    // folder, 0 otherwise.
    static int ItemData(const QTreeWidgetItem *item);

    // The menu a right click on the item opens (none for a guest or without
    // an item); the item becomes the one the tree's commands act on.
    std::unique_ptr<QMenu> ContextMenuFor(QTreeWidgetItem *item);
    QTreeWidgetItem *RightClickedItem() const { return m_rightClicked; }
    // Runs one of the tree's commands on the right-clicked item, or the
    // device view's Create Group (WorkspaceCmd::CreateGroup).
    void RunCommand(int command) override;
    // The category a group made from another view goes into: the chosen
    // category or the chosen group's, else the first category; null when
    // there is none.
    QTreeWidgetItem *TargetCategory() const;

    // Whether the user may change groups: everyone but a guest.
    bool MayChangeGroups() const;
    // Devices dropped on an item: they join the group it stands for.
    void DropDevices(QTreeWidgetItem *target, const QList<int> &deviceIds);
    static QList<int> DeviceIdsFromMime(const QMimeData *data);
    // The item a drag now hovers over (shown highlighted), or invalid.
    QPersistentModelIndex DropTarget() const { return m_dropTarget; }
    void SetDropTarget(QTreeWidgetItem *item);

    // A new category name typed into the editor: true when taken.
    bool AcceptCategoryName(QTreeWidgetItem *item, const QString &name);
    void BeginCategoryEdit(QTreeWidgetItem *item);

private:
    void Build();
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, Node node, const QString &text, int data = 0);
    void BuildGroups();
    void BuildEventFolders();
    void ClearChildren(QTreeWidgetItem *parent, Node node);
    QTreeWidgetItem *CategoryItem(int categoryId) const;
    QTreeWidgetItem *AddGroupItem(QTreeWidgetItem *category, int groupId, const QString &name);

    void OnCurrentChanged(QTreeWidgetItem *current);
    bool SelectionFor(const QTreeWidgetItem *item, int &kind, int &index, bool &isCategory) const;
    void OnContextMenu(const QPoint &pos);
    void SendCommandToFrame(int command);
    void RefreshDeviceView();

    void OnCreateGroup();
    void OnCreateGroupForView();
    void CreateGroupIn(QTreeWidgetItem *category, const QString &creator);
    void OnUpdateGroup();
    void OnDeleteGroup();
    void OnRename();
    void OnExportGroups();
    void OnImportGroups();
    void ShowError(const QString &text);

    CGroupsHost &m_host;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_rightClicked = nullptr;
    QString m_oldLabel;
    QPersistentModelIndex m_dropTarget;
};

