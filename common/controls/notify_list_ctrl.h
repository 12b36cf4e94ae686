#pragma once

#include "common/controls/controls_export.h"

#include <QStringList>
#include <QTableView>

class ListCtrlModel;

// The pages' list of table rows: a report list with column headers that
// span the list (the last column shown takes the room the others leave,
// narrower than it was made where the list is, down to its heading's width),
// whole rows selected one at a time, grid lines, the selection shown also
// without focus. Rows live in a model, so lists of thousands of rows stay quick.
//
// Each cell holds the text it shows and, separately, the value it stands for
// (by default the same text); a list binder that numbers its rows shows the
// number in the first column while the cell keeps the row's real key.
//
// Clicked follows every click of the user on a row, and SelectItem.
// CheckboxChanged follows every change of a row's check box.
class AWCONTROLS_EXPORT CNotifyListCtrl : public QTableView
{
    Q_OBJECT
public:
    explicit CNotifyListCtrl(QWidget *parent = nullptr);
    ~CNotifyListCtrl() override;

    // Columns. A width of 0 hides the column.
    int ColumnCount() const;
    void InsertColumn(int column, const QString &title, int width,
                      Qt::Alignment alignment = Qt::AlignLeft);
    void DeleteColumn(int column);
    QString ColumnTitle(int column) const;

    // Rows.
    int RowCount() const;
    // Appends a row whose cells show `texts` (missing cells empty); its number.
    int AppendRow(const QStringList &texts = QStringList());
    void DeleteItem(int row);
    void DeleteAllItems();
    // Sets what a cell shows and stands for.
    void SetItemText(int row, int column, const QString &text);
    QString ItemText(int row, int column) const;
    // Sets what a cell stands for, leaving what it shows.
    void SetItemValue(int row, int column, const QString &value);
    QString ItemValue(int row, int column) const;
    // The device's octets behind a cell's value, where the value's text
    // alone does not give them back (DeviceText::Kept); empty otherwise.
    void SetItemOctets(int row, int column, const QByteArray &octets);
    QByteArray ItemOctets(int row, int column) const;

    // The selected row, or -1.
    int SelectedRow() const;
    // Selects a row (-1: none) and reports it as Clicked, as if the user had
    // clicked it.
    void SelectItem(int row);

    // A check box in each row's first cell (none by default); the user
    // ticks it by mouse or space. A new row starts clear.
    void SetCheckboxes(bool shown);
    bool HasCheckboxes() const;
    void SetCheckbox(int row, bool checked);
    bool GetCheckbox(int row) const;

signals:
    void Clicked(int row);
    // A row's check box changed, by the user or SetCheckbox.
    void CheckboxChanged(int row);

private:
    ListCtrlModel *m_model;
    // The width each column was made with (0: hidden), by column.
    QList<int> m_madeWidths;
};
