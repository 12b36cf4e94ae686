#include "tools/mapwright/mapwright_workspace.h"

#include <QHeaderView>
#include <QSet>

#include <algorithm>

using namespace mapwright;

namespace {

const QString kWorkspaceRootText = QStringLiteral("Root");
// Nodes with the gateway's address stay out of the tree below the root.
const QString kWorkspaceGatewayIp = QStringLiteral("192.168.1.1");

bool IsWorkspaceRoot(const CTopNode &node)
{
    return node.m_nId == 0 && node.m_nParentId == 0 && node.m_nLevel == 0;
}

} // namespace

CWorkspaceTree::CWorkspaceTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

QTreeWidgetItem *CWorkspaceTree::FindItemByText(QTreeWidgetItem *item, const QString &text)
{
    if (!item)
        return nullptr;
    if (item->text(0) == text)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = FindItemByText(item->child(i), text))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem *CWorkspaceTree::SelectByText(const QString &text)
{
    QTreeWidgetItem *found = FindItemByText(topLevelItem(0), text);
    if (found) {
        setCurrentItem(found);
        setFocus();
    }
    return found;
}

void CWorkspaceTree::Rebuild(const NodeList &nodes)
{
    clear();
    int depth = 0;
    for (const auto &node : nodes)
        depth = std::max(depth, node->m_nLevel + 1);
    QSet<const CTopNode *> inTree;
    for (int level = 0; level < depth; ++level) {
        for (const auto &node : nodes) {
            if (node->m_nLevel != level || inTree.contains(node.get()))
                continue;
            if (IsWorkspaceRoot(*node)) {
                inTree.insert(node.get());
                addTopLevelItem(new QTreeWidgetItem(QStringList{node->m_strIp}));
                break;   // the rest of the root's level waits
            }
            const auto parent = std::find_if(nodes.begin(), nodes.end(),
                                             [&](const auto &p) { return p->m_nId == node->m_nParentId; });
            if (parent == nodes.end())
                continue;   // no parent to hang it from
            QTreeWidgetItem *parentItem = FindItemByText(topLevelItem(0), (*parent)->m_strIp);
            for (const auto &sibling : nodes) {
                if (sibling->m_nLevel != level || sibling->m_nParentId != node->m_nParentId
                    || inTree.contains(sibling.get()) || sibling->m_strIp == kWorkspaceGatewayIp)
                    continue;
                inTree.insert(sibling.get());
                auto *item = new QTreeWidgetItem(QStringList{sibling->m_strIp});
                if (parentItem)
                    parentItem->addChild(item);
                else
                    addTopLevelItem(item);
            }
        }
    }
    if (QTreeWidgetItem *root = topLevelItem(0)) {
        root->setText(0, kWorkspaceRootText);
        expandAll();
    }
}
