#include "tools/mapwright/mapwright_workspace.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>

#include <map>
#include <utility>
#include <vector>

using namespace mapwright;

namespace {

const QString kWorkspaceRootText = QStringLiteral("Root");
// The tree opens expanded this deep (a network's tree is three deep: the
// root, the networks, their access points). Deeper items open when the user
// asks: expanding costs the view time for every level above an item, and
// expanding all at once recurses once per level.
constexpr int kWorkspaceExpandedDepth = 15;
// Nodes with the gateway's address stay out of the tree below the root.
const QString kWorkspaceGatewayIp = QStringLiteral("192.168.1.1");

bool IsWorkspaceRoot(const CTopNode &node)
{
    return node.m_nId == 0 && node.m_nParentId == 0 && node.m_nLevel == 0;
}

// Where the items of a rebuild stand, so that the depth-first order of any
// two items of one top-level item is known in steps logarithmic in their
// depth (a file may hang thousands of nodes one below the other). Each item
// keeps its parent (itself at the top level), its place among its
// siblings, its depth and a jump to a far ancestor (skew-binary jumps: the
// jumps depend on the depth alone).
class WorkspaceItemOrder
{
public:
    // A new last child of `parent`, or a new top-level item for -1.
    int Add(int parent)
    {
        const int self = int(m_slots.size());
        Slot slot{self, self, 0, m_topLevelCount, self};
        if (parent < 0) {
            ++m_topLevelCount;
        } else {
            const Slot &up = m_slots[size_t(parent)];
            const Slot &upJump = m_slots[size_t(up.jump)];
            const bool evenSteps = up.depth - upJump.depth == upJump.depth - m_slots[size_t(upJump.jump)].depth;
            slot = Slot{parent, evenSteps ? upJump.jump : parent, up.depth + 1, m_childCounts[size_t(parent)]++, up.top};
        }
        m_slots.push_back(slot);
        m_childCounts.push_back(0);
        return self;
    }

    int TopOf(int item) const { return m_slots[size_t(item)].top; }

    // Whether `a` comes before `b` depth-first; both distinct, under one
    // top-level item.
    bool Precedes(int a, int b) const
    {
        if (Depth(a) < Depth(b)) {
            b = AncestorAt(b, Depth(a));
            if (a == b)
                return true;   // an ancestor comes first
        } else if (Depth(a) > Depth(b)) {
            a = AncestorAt(a, Depth(b));
            if (a == b)
                return false;
        }
        while (Parent(a) != Parent(b)) {
            if (Jump(a) != Jump(b)) {
                a = Jump(a);
                b = Jump(b);
            } else {
                a = Parent(a);
                b = Parent(b);
            }
        }
        return m_slots[size_t(a)].place < m_slots[size_t(b)].place;
    }

private:
    struct Slot
    {
        int parent;
        int jump;
        int depth;
        int place;
        int top;
    };

    int Parent(int item) const { return m_slots[size_t(item)].parent; }
    int Jump(int item) const { return m_slots[size_t(item)].jump; }
    int Depth(int item) const { return m_slots[size_t(item)].depth; }

    int AncestorAt(int item, int depth) const
    {
        while (Depth(item) > depth)
            item = Depth(Jump(item)) >= depth ? Jump(item) : Parent(item);
        return item;
    }

    std::vector<Slot> m_slots;
    std::vector<int> m_childCounts;
    int m_topLevelCount = 0;
};

// The items a rebuild makes, before they enter the tree all at once, and
// for each text the first item that carries it depth-first under the first
// top-level item: what FindItemByText from the first top-level item would
// find.
class WorkspaceItemBuilder
{
public:
    // A new item with `text` under the item `parent` (-1: at the top level).
    void Add(const QString &text, int parent)
    {
        auto *item = new QTreeWidgetItem(QStringList{text});
        if (parent < 0)
            m_topLevel << item;
        else
            m_items[size_t(parent)]->addChild(item);
        const int made = m_order.Add(parent);
        m_items.push_back(item);
        if (m_order.TopOf(made) != m_order.TopOf(0))
            return;   // searches start from the first top-level item only
        const auto first = m_firstByText.find(text);
        if (first == m_firstByText.end())
            m_firstByText.insert(text, made);
        else if (m_order.Precedes(made, first.value()))
            first.value() = made;
    }

    // The first item with `text` depth-first under the first top-level item;
    // -1 when none.
    int Find(const QString &text) const { return m_firstByText.value(text, -1); }

    QList<QTreeWidgetItem *> TopLevelItems() const { return m_topLevel; }

private:
    WorkspaceItemOrder m_order;
    std::vector<QTreeWidgetItem *> m_items;
    QList<QTreeWidgetItem *> m_topLevel;
    QHash<QString, int> m_firstByText;
};

// Deletes an item taken out of the tree with everything below it, leaves
// first and each item's children from the first on, without recursion
// (Qt's own deletion recurses once per level, and a file may hang tens of
// thousands of nodes one below the other).
void DeleteWorkspaceItems(QTreeWidgetItem *top)
{
    QTreeWidgetItem *item = top;
    while (item) {
        if (item->childCount() > 0) {
            item = item->child(0);
            continue;
        }
        QTreeWidgetItem *parent = item->parent();
        delete item;   // its parent's first child: taken off the front
        item = parent;
    }
}

} // namespace

CWorkspaceTree::CWorkspaceTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

CWorkspaceTree::~CWorkspaceTree()
{
    Clear();
}

void CWorkspaceTree::Clear()
{
    // Expanded items are held by persistent indexes, each looked at for
    // every row removed: they go first.
    collapseAll();
    const QList<QTreeWidgetItem *> items = invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem *item : items)
        DeleteWorkspaceItems(item);
}

QTreeWidgetItem *CWorkspaceTree::FindItemByText(QTreeWidgetItem *item, const QString &text)
{
    // Depth-first without recursion: a tree may be as deep as it has nodes.
    QList<QTreeWidgetItem *> stack;
    if (item)
        stack << item;
    while (!stack.isEmpty()) {
        QTreeWidgetItem *next = stack.takeLast();
        if (next->text(0) == text)
            return next;
        for (int i = next->childCount() - 1; i >= 0; --i)
            stack << next->child(i);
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

// Level by level from 0, nodes in list order: the root (id 0, parent 0,
// level 0) goes to the top and ends its level; any other node's parent is
// the first node with its parent id, and that parent's item the first one
// carrying the parent's address: there the node and every node of its level
// and parent id go (but the gateway's address), or at the top level when no
// item carries it. Each node and each group of siblings is looked at once,
// so the time follows the number of nodes, not the levels they claim.
void CWorkspaceTree::Rebuild(const NodeList &nodes)
{
    Clear();
    std::map<int, std::vector<size_t>> byLevel;   // levels below 0 never show
    QHash<int, size_t> firstById;
    QHash<std::pair<int, int>, std::vector<size_t>> siblings;   // by level and parent id
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CTopNode &node = *nodes[i];
        if (node.m_nLevel >= 0)
            byLevel[node.m_nLevel].push_back(i);
        if (!firstById.contains(node.m_nId))
            firstById.insert(node.m_nId, i);
        siblings[{node.m_nLevel, node.m_nParentId}].push_back(i);
    }
    std::vector<bool> inTree(nodes.size(), false);
    QSet<std::pair<int, int>> placedGroups;
    WorkspaceItemBuilder items;
    for (const auto &[level, members] : byLevel) {
        for (size_t i : members) {
            const CTopNode &node = *nodes[i];
            if (inTree[i])
                continue;
            if (IsWorkspaceRoot(node)) {
                inTree[i] = true;
                items.Add(node.m_strIp, -1);
                break;   // the rest of the root's level waits
            }
            const auto parent = firstById.constFind(node.m_nParentId);
            if (parent == firstById.cend())
                continue;   // no parent to hang it from
            const std::pair<int, int> group{level, node.m_nParentId};
            if (placedGroups.contains(group))
                continue;   // its siblings went in with the first of them
            placedGroups.insert(group);
            const int parentItem = items.Find(nodes[parent.value()]->m_strIp);
            for (size_t s : *siblings.constFind(group)) {
                if (inTree[s] || nodes[s]->m_strIp == kWorkspaceGatewayIp)
                    continue;
                inTree[s] = true;
                items.Add(nodes[s]->m_strIp, parentItem);
            }
        }
    }
    addTopLevelItems(items.TopLevelItems());
    if (QTreeWidgetItem *root = topLevelItem(0)) {
        root->setText(0, kWorkspaceRootText);
        expandToDepth(kWorkspaceExpandedDepth);
    }
}
