#pragma once

#include "common/controls/notify_list_ctrl.h"

#include <QHeaderView>

// The column header of a CCheckListCtrl: a check box drawn in the first
// section, ticked while every row is ticked; a click on it asks to tick or
// clear every row.
class AWCONTROLS_EXPORT CCheckHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit CCheckHeader(QWidget *parent = nullptr);

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked);
    // Where the check box lies in the first section.
    QRect BoxRect() const;

signals:
    void Toggled(bool checked);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect BoxRectIn(const QRect &section) const;

    bool m_checked = false;
};

// A report list with a check box in each row and one in the header that
// ticks or clears every row (the lists whose rows a page acts on together).
// The header box follows the rows: ticked while the list has rows and all
// of them are ticked.
class AWCONTROLS_EXPORT CCheckListCtrl : public CNotifyListCtrl
{
    Q_OBJECT
public:
    explicit CCheckListCtrl(QWidget *parent = nullptr);

    CCheckHeader *CheckHeader() const { return m_header; }
    // Ticks or clears every row shown.
    void CheckAll(bool checked);
    // The ticked rows shown, top to bottom.
    QList<int> CheckedRows() const;

    // Shows only the rows whose cell in `column` reads exactly `text` (every
    // row for an empty text), without touching the rows themselves; a row
    // the filter hides loses its tick, so what is ticked is always in view.
    // The filter stays for rows appended later.
    void SetRowFilter(int column, const QString &text);
    void ClearRowFilter() { SetRowFilter(-1, QString()); }
    // The rows the filter shows, top to bottom.
    int ShownRowCount() const;
    bool RowShown(int row) const;

private:
    void UpdateHeader();
    void ApplyRowFilter(int first, int last);

    CCheckHeader *m_header;
    int m_filterColumn = -1;
    QString m_filterText;
};
