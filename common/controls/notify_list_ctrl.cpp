/*
 * Shows rows of text cells in a table view backed by an in-memory model that the view creates and
 * owns. The view's methods hand row, cell and check box calls to the model, which checks the
 * indexes, stores the data and sends the signals the view repaints from. Check box changes come
 * back the other way: the model's dataChanged with CheckStateRole becomes CheckboxChanged. The
 * view keeps the made column widths itself, index for index with the model's columns, so columns
 * must be added and removed through the view, not on the model directly.
 */
#include "common/controls/notify_list_ctrl.h"

#include "common/controls/list_columns.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>

#include <vector>

// The rows of a CNotifyListCtrl.
class ListCtrlModel : public QAbstractTableModel
{
public:
    static constexpr int ValueRole = Qt::UserRole;

    struct Column
    {
        QString title;
        Qt::Alignment alignment;
    };
    struct Cell
    {
        QString text;
        QString value;
        QByteArray octets;       // the device's octets behind the value, when kept
        // SetCell keeps this: a new text clears it, a new value sets it. A flag is needed because
        // an empty value is also a value of its own.
        bool ownValue = false;   // value set apart from the text
        bool checked = false;    // the row's check box (first cell)
    };
    using Row = std::vector<Cell>;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    // An index outside the table gives an empty QVariant, which the view's ItemText and ItemValue
    // turn into an empty string.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Cell *cell = CellAt(index.row(), index.column());
        if (!cell)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cell->text;
        case ValueRole:
            return cell->ownValue ? cell->value : cell->text;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_columns[size_t(index.column())].alignment
                                       | Qt::AlignVCenter);
        case Qt::CheckStateRole:
            if (!m_checkable || index.column() != 0)
                return QVariant();
            return cell->checked ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (m_checkable && index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // The view's delegate calls this when the user toggles a box. It goes through SetChecked like
    // the program's calls, so both give the same signal.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0)
            return false;
        SetChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    // The ticks stay in the cells when the boxes are switched off and show again when they are
    // switched on. The reset makes the view read everything anew, which also drops its selection.
    void SetCheckable(bool checkable)
    {
        beginResetModel();
        m_checkable = checkable;
        endResetModel();
    }
    bool Checkable() const { return m_checkable; }
    bool Checked(int row) const
    {
        const Cell *cell = CellAt(row, 0);
        return m_checkable && cell && cell->checked;
    }
    void SetChecked(int row, bool checked)
    {
        Cell *cell = CellAt(row, 0);
        // An unchanged state ends here without a signal, so a slot that sets the same state again
        // does not start a loop.
        if (!m_checkable || !cell || cell->checked == checked)
            return;
        cell->checked = checked;
        // The role list matters: the control's constructor looks for CheckStateRole in it to tell
        // a tick from a change of text.
        emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_columns[size_t(section)].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns[size_t(section)].alignment | Qt::AlignVCenter);
        return QVariant();
    }

    // Cells to the right of the new column move along with their column. A column outside the
    // range is clamped: with 3 columns, 9 becomes 3 and appends.
    void InsertColumn(int column, const Column &c)
    {
        column = qBound(0, column, int(m_columns.size()));
        beginInsertColumns(QModelIndex(), column, column);
        m_columns.insert(m_columns.begin() + column, c);
        for (Row &row : m_rows) {
            // A row that ends before the new column is left as it is; CellAt adds its missing
            // cells on first access.
            if (int(row.size()) > column)
                row.insert(row.begin() + column, Cell());
        }
        endInsertColumns();
    }

    void RemoveColumn(int column)
    {
        if (column < 0 || column >= int(m_columns.size()))
            return;
        beginRemoveColumns(QModelIndex(), column, column);
        m_columns.erase(m_columns.begin() + column);
        for (Row &row : m_rows) {
            if (int(row.size()) > column)
                row.erase(row.begin() + column);
        }
        endRemoveColumns();
    }

    QString Title(int column) const
    {
        return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)].title
                                                              : QString();
    }

    // Makes one cell for each column. Texts beyond the last column are dropped: three texts in a
    // list of two columns store the first two.
    int AppendRow(const QStringList &texts)
    {
        const int row = int(m_rows.size());
        beginInsertRows(QModelIndex(), row, row);
        Row cells(m_columns.size());
        for (int c = 0; c < texts.size() && c < int(cells.size()); ++c)
            cells[size_t(c)].text = texts[c];
        m_rows.push_back(std::move(cells));
        endInsertRows();
        return row;
    }

    void RemoveRow(int row)
    {
        if (row < 0 || row >= int(m_rows.size()))
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    // A null pointer leaves that part of the cell alone. Text goes in before value, since a new
    // text discards the value: text "1" then value "k7" shows 1 and stands for k7, while the
    // reverse order leaves a cell that stands for "1". The octets are not touched.
    void SetCell(int row, int column, const QString *text, const QString *value)
    {
        Cell *cell = CellAt(row, column);
        if (!cell)
            return;
        if (text) {
            cell->text = *text;
            cell->ownValue = false;
        }
        if (value) {
            cell->value = *value;
            cell->ownValue = true;
        }
        // Sent without roles, which tells views that anything may have changed and keeps
        // CheckboxChanged quiet.
        emit dataChanged(index(row, column), index(row, column));
    }

    // No signal is sent, because data never hands out the octets and so nothing shown depends on
    // them.
    void SetOctets(int row, int column, const QByteArray &octets)
    {
        if (Cell *cell = CellAt(row, column))
            cell->octets = octets;
    }

    QByteArray Octets(int row, int column) const
    {
        const Cell *cell = CellAt(row, column);
        return cell ? cell->octets : QByteArray();
    }

private:
    // Shares the growing lookup below. The cast is tolerable because filling up a short row adds
    // empty cells, which changes nothing a reader sees.
    const Cell *CellAt(int row, int column) const
    {
        return const_cast<ListCtrlModel *>(this)->CellAt(row, column);
    }
    // Returns null outside the table. The pointer holds only until rows or columns are added or
    // removed, as the vectors may then move their cells.
    Cell *CellAt(int row, int column)
    {
        if (row < 0 || row >= int(m_rows.size()) || column < 0
            || column >= int(m_columns.size()))
            return nullptr;
        Row &cells = m_rows[size_t(row)];
        // With 4 columns and a row of 2 cells, asking for column 3 grows the row to 4 cells, so
        // the access below stays in range.
        if (int(cells.size()) <= column)
            cells.resize(m_columns.size());
        return &cells[size_t(column)];
    }

    std::vector<Column> m_columns;
    // A row may have fewer cells than there are columns, never more.
    std::vector<Row> m_rows;
    bool m_checkable = false;
};

CNotifyListCtrl::CNotifyListCtrl(QWidget *parent)
    : QTableView(parent), m_model(new ListCtrlModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height taken from the font, so no row has to be measured by its contents.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The header spans the list: the last column shown takes the room the
    // others leave, never narrower than its heading (ListColumns).
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { emit Clicked(index.row()); });
    // SetChecked reports a single row at a time, so the first index is enough to name it.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::CheckStateRole))
                    emit CheckboxChanged(first.row());
            });
}

CNotifyListCtrl::~CNotifyListCtrl() = default;

int CNotifyListCtrl::ColumnCount() const
{
    return m_model->columnCount();
}

void CNotifyListCtrl::InsertColumn(int column, const QString &title, int width,
                                   Qt::Alignment alignment)
{
    column = qBound(0, column, ColumnCount());
    // Looked up before the model changes, while the header's column numbers still match
    // m_madeWidths. The last shown column is stretched, so its width in the header is not the one
    // it was made with; m_madeWidths still has that.
    const int last = ListColumns::LastShown(horizontalHeader());
    if (last >= 0 && last < m_madeWidths.size())
        ListColumns::HoldLast(horizontalHeader(), m_madeWidths[last]);
    m_model->InsertColumn(column, {title, alignment});
    // A negative width is kept as 0, the mark of a hidden column.
    m_madeWidths.insert(column, std::max(width, 0));
    // Has to follow the model's insertion: the header has no section for the new column before
    // that.
    setColumnHidden(column, width <= 0);
    if (width > 0)
        setColumnWidth(column, width);
    ListColumns::LetLastNarrow(horizontalHeader());
}

void CNotifyListCtrl::DeleteColumn(int column)
{
    // m_madeWidths.removeAt needs a valid index, so the range is checked here although the model
    // checks it too.
    if (column < 0 || column >= ColumnCount())
        return;
    const int last = ListColumns::LastShown(horizontalHeader());
    if (last >= 0 && last < m_madeWidths.size())
        ListColumns::HoldLast(horizontalHeader(), m_madeWidths[last]);
    m_model->RemoveColumn(column);
    m_madeWidths.removeAt(column);
    ListColumns::LetLastNarrow(horizontalHeader());
}

QString CNotifyListCtrl::ColumnTitle(int column) const
{
    return m_model->Title(column);
}

int CNotifyListCtrl::RowCount() const
{
    return m_model->rowCount();
}

int CNotifyListCtrl::AppendRow(const QStringList &texts)
{
    return m_model->AppendRow(texts);
}

void CNotifyListCtrl::DeleteItem(int row)
{
    m_model->RemoveRow(row);
}

void CNotifyListCtrl::DeleteAllItems()
{
    m_model->Clear();
}

void CNotifyListCtrl::SetItemText(int row, int column, const QString &text)
{
    m_model->SetCell(row, column, &text, nullptr);
}

QString CNotifyListCtrl::ItemText(int row, int column) const
{
    return m_model->index(row, column).data(Qt::DisplayRole).toString();
}

void CNotifyListCtrl::SetItemValue(int row, int column, const QString &value)
{
    m_model->SetCell(row, column, nullptr, &value);
}

QString CNotifyListCtrl::ItemValue(int row, int column) const
{
    return m_model->index(row, column).data(ListCtrlModel::ValueRole).toString();
}

void CNotifyListCtrl::SetItemOctets(int row, int column, const QByteArray &octets)
{
    m_model->SetOctets(row, column, octets);
}

QByteArray CNotifyListCtrl::ItemOctets(int row, int column) const
{
    return m_model->Octets(row, column);
}

int CNotifyListCtrl::SelectedRow() const
{
    // Rows with hidden columns are not "whole" selected rows for Qt, so
    // take the row of any selected cell.
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    // Single selection of whole rows puts all selected cells in one row, so any of them gives the
    // number.
    return cells.isEmpty() ? -1 : cells.first().row();
}

// A row outside the list clears the selection and sends no Clicked. Otherwise the row is selected
// first, so a slot of Clicked already finds it in SelectedRow, and choosing the row already
// selected reports it again.
void CNotifyListCtrl::SelectItem(int row)
{
    if (row < 0 || row >= RowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
    emit Clicked(row);
}

void CNotifyListCtrl::SetCheckboxes(bool shown)
{
    m_model->SetCheckable(shown);
}

bool CNotifyListCtrl::HasCheckboxes() const
{
    return m_model->Checkable();
}

// Does nothing while the check boxes are off, so SetCheckboxes(true) has to come first.
void CNotifyListCtrl::SetCheckbox(int row, bool checked)
{
    m_model->SetChecked(row, checked);
}

bool CNotifyListCtrl::GetCheckbox(int row) const
{
    return m_model->Checked(row);
}
