#pragma once

#include <QColor>
#include <QTreeWidget>

// A report list (rows of columns, whole rows selected) with an optional edit
// column: a left click on a cell of that column signals EditClicked with the
// row and the column, so the owner can open its own editor for the row (a
// file chooser, for example).
//
// Rows are striped: even rows (0, 2, ...) on kEvenRowColor, odd rows on
// kOddRowColor, black text. The user may drag the headings into another
// order; a writer that fills rows by field goes through SetTextUnderHeading,
// which finds the column by its heading wherever it stands now.
class CListCtrlEx : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr QRgb kEvenRowColor = qRgb(240, 247, 249);
    static constexpr QRgb kOddRowColor = qRgb(229, 232, 239);

    explicit CListCtrlEx(QWidget *parent = nullptr);

    // The column whose clicks signal EditClicked; -1 (the start) for none.
    void SetEditColumn(int column) { m_editColumn = column; }
    int EditColumn() const { return m_editColumn; }

    // Whether the headings can be dragged into another order (the start: yes).
    void SetColumnsMovable(bool movable);

    // A row at the end with these column texts; returns its number.
    int AddRow(const QStringList &texts);
    // An empty row at the end; returns its number.
    int AddEmptyRow();
    QString ItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString &text);
    // Writes `text` into the column headed `heading` (letter case counts);
    // false when no column has that heading.
    bool SetTextUnderHeading(int row, const QString &heading, const QString &text);
    // The text under the heading; empty when no column has it.
    QString TextUnderHeading(int row, const QString &heading) const;

    // The background a row is painted on.
    static QColor RowColor(int row) { return QColor(row % 2 == 0 ? kEvenRowColor : kOddRowColor); }

signals:
    void EditClicked(int row, int column);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void OnClicked(const QModelIndex &index);

    int m_editColumn = -1;
};
