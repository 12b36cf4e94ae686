#pragma once

#include "app/core/view_base.h"

class QTreeWidget;
class QTreeWidgetItem;

// The workspace bar's tree as far as the view switch needs it: the six
// category items. Choosing one sends the main frame WM_NAV_SELECTION.
class CWorkspaceTree : public CWorkspaceViewBase
{
    Q_OBJECT
public:
    explicit CWorkspaceTree(QWidget *parent = nullptr);

    void DropHighlightCategory(int kind) override;
    WorkspaceSelection CurrentSelection() const override;

    QTreeWidget *Tree() const { return m_tree; }
    QTreeWidgetItem *CategoryItem(int kind) const;

private:
    void OnItemChosen(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
};
