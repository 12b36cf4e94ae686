#pragma once

#include "tools/mapwright/mapwright_model.h"

#include <QTreeWidget>

// The Workspace bar's tree of the document's nodes: each node under its
// parent's item (found by the parent's address), level by level; the root
// item reads "Root".
class CWorkspaceTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CWorkspaceTree(QWidget *parent = nullptr);
    ~CWorkspaceTree() override;

    void Rebuild(const mapwright::NodeList &nodes);
    // Removes every item, however deep the tree.
    void Clear();
    // Depth-first from `item` (the item first, then its children in order).
    static QTreeWidgetItem *FindItemByText(QTreeWidgetItem *item, const QString &text);
    // Selects the first item with the text, searched from the first root.
    QTreeWidgetItem *SelectByText(const QString &text);
};
