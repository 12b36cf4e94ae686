#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

// The report list of the device view. A drag asks the view first whether the
// selected rows may be dragged; the model supplies the dragged data.
class CDeviceTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CDeviceTableView(QWidget *parent = nullptr);

    // Asked when a drag begins; false starts none.
    void SetDragCheck(std::function<bool()> check) { m_dragCheck = std::move(check); }

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    std::function<bool()> m_dragCheck;
};

// Draws the progress bar of the Result column while a row has one.
class CProgressCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
