/*
 * Builds a flat tree of six fixed categories and reports the one that becomes current. The
 * constructor makes one item per table row and stores the row's kind in the item; lookups and
 * messages read the kind back from there and do not depend on the item's position. A change of the
 * current item runs OnItemChosen, which sends the kind and text to the main frame, while
 * DropHighlightCategory moves the highlight without sending.
 */
#include "app/core/workspace_tree.h"

#include "app/core/app_icons.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/user_texts.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct Category
{
    NavKind kind;
    int textId;
    AppIcon icon;
};

constexpr Category kCategories[] = {
    {kNavGeneral, UserTextId::General, AppIcon::Dashboard},
    {kNavGroup, UserTextId::Group, AppIcon::Devices},
    {kNavTemplates, UserTextId::MultiConfiguration, AppIcon::Templates},
    {kNavFault, UserTextId::FaultManage, AppIcon::Fault},
    {kNavReport, UserTextId::Report, AppIcon::Report},
    {kNavTool, UserTextId::Tool, AppIcon::Tool},
};

constexpr int kKindRole = Qt::UserRole + 1;

} // namespace

CWorkspaceTree::CWorkspaceTree(QWidget *parent) : CWorkspaceViewBase(parent), m_tree(new QTreeWidget(this))
{
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIconSize(QSize(24, 24));
    m_tree->setIndentation(12);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 4px 2px; }"));
    for (const Category &category : kCategories) {
        auto *item = new QTreeWidgetItem(m_tree, {UserText(category.textId)});
        item->setIcon(0, MakeAppIcon(category.icon));
        item->setData(0, kKindRole, int(category.kind));
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { OnItemChosen(current); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
}

QTreeWidgetItem *CWorkspaceTree::CategoryItem(int kind) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        if (item->data(0, kKindRole).toInt() == kind)
            return item;
    }
    return nullptr;
}

void CWorkspaceTree::DropHighlightCategory(int kind)
{
    // Blocks currentItemChanged while the highlight moves. Otherwise moving it from code would run
    // OnItemChosen and send the main frame a selection nobody made.
    const QSignalBlocker blocker(m_tree);
    m_tree->setCurrentItem(CategoryItem(kind));
}

WorkspaceSelection CWorkspaceTree::CurrentSelection() const
{
    WorkspaceSelection selection;
    if (const QTreeWidgetItem *item = m_tree->currentItem()) {
        selection.kind = item->data(0, kKindRole).toInt();
        selection.text = item->text(0);
        selection.isCategory = true;
    }
    return selection;
}

void CWorkspaceTree::OnItemChosen(QTreeWidgetItem *item)
{
    // The signal carries null when the tree is left without a current item.
    if (!item)
        return;
    NavSelection selection;
    selection.kind = item->data(0, kKindRole).toInt();
    selection.index = 0;
    selection.name = item->text(0);
    selection.isCategory = true;
    // The message carries the address of a local variable, so the receiver must copy what it needs
    // before the call returns, and a posted message could not replace it.
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_NAV_SELECTION, kNavSelectionWParam,
                                reinterpret_cast<qintptr>(&selection));
}
