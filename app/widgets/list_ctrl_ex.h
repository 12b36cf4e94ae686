#pragma once

#include <QTreeWidget>

// A report list (rows of columns, whole rows selected) with an optional edit
// column: a left click on a cell of that column signals EditClicked with the
// row and the column, so the owner can open its own editor for the row (a
// file chooser, for example).
class CListCtrlEx : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget *parent = nullptr);

    // The column whose clicks signal EditClicked; -1 (the start) for none.
    void SetEditColumn(int column) { m_editColumn = column; }
    int EditColumn() const { return m_editColumn; }

    // A row at the end with these column texts; returns its number.
    int AddRow(const QStringList &texts);
    QString ItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString &text);

signals:
    void EditClicked(int row, int column);

private:
    void OnClicked(const QModelIndex &index);

    int m_editColumn = -1;
};
