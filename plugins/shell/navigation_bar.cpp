/*
 * Keeps each folder as one list widget page of the tool box, while m_data holds one number per
 * page at the same index, so adding or removing a folder must change both. Callers name a folder
 * by position, and the positions after a removed folder drop by one. A mouse click and ClickItem
 * both end in ItemClicked with the item's text. Icons are looked up as an item is added, so
 * SetIcons has to come before AddItem.
 */
#include "plugins/shell/navigation_bar.h"

#include "common/controls/modal_seam.h"

#include <QListWidget>
#include <QMenu>

namespace {

constexpr char kRemoveItemQuestion[] = "Are you sure you want to remove this folder shortcut?";
constexpr char kRemoveFolderQuestion[] = "Are you sure you want to remove the specified folder?";
constexpr int kIconSize = 32;

// A folder's list: large icons over their texts, one column as wide as the
// bar, long texts wrapped rather than cut.
class FolderItems : public QListWidget
{
public:
    explicit FolderItems(QWidget *parent) : QListWidget(parent)
    {
        // Icon mode by default flows left to right, wraps and lets items be dragged; the next
        // three settings turn it into a fixed column.
        setViewMode(QListView::IconMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setMovement(QListView::Static);
        setWordWrap(true);
        setIconSize(QSize(kIconSize, kIconSize));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QListWidget::resizeEvent(event);
        // Every item as wide as the bar, so icons and texts centre in it.
        const QSize cell(viewport()->width(), kIconSize + 3 * fontMetrics().height());
        // The height holds the icon and three lines of text: a font 16 pixels high gives 32 + 3 *
        // 16 = 80.
        setGridSize(cell);
        for (int i = 0; i < count(); ++i)
            item(i)->setSizeHint(cell);
    }
};

bool Confirm(QWidget *parent, const char *question)
{
    return ModalSeam::Message(parent, ModalSeam::Icon::Warning, QLatin1String(question),
                              QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace

CNavigationBar::CNavigationBar(QWidget *parent) : QToolBox(parent)
{
    setObjectName(QStringLiteral("navigationBar"));
}

int CNavigationBar::AddFolder(const QString &text, int data)
{
    auto *list = new FolderItems(this);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        emit ItemClicked(item->text());
    });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &position) { ShowContextMenu(list, position); });
    // Appended in step with addItem, so the position returned also finds this number in m_data.
    m_data.append(data);
    return addItem(list, text);
}

void CNavigationBar::AddItem(int folder, const QString &text, int image)
{
    QListWidget *list = FolderList(folder);
    if (!list)
        return;
    // The list passed as parent appends the item and owns it; an image index outside m_icons gives
    // an empty icon.
    auto *item = new QListWidgetItem(m_icons.value(image), text, list);
    item->setTextAlignment(Qt::AlignHCenter);
}

bool CNavigationBar::RemoveItem(int folder, int position)
{
    QListWidget *list = FolderList(folder);
    if (!list || position < 0 || position >= list->count())
        return false;
    delete list->takeItem(position);
    return true;
}

QStringList CNavigationBar::Items(int folder) const
{
    QStringList items;
    if (QListWidget *list = FolderList(folder)) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    }
    return items;
}

int CNavigationBar::FolderData(int folder) const
{
    // A position without a folder gives 0, the same as a folder stored with 0.
    return m_data.value(folder);
}

void CNavigationBar::SelectFolder(int folder)
{
    if (folder >= 0 && folder < count())
        setCurrentIndex(folder);
}

void CNavigationBar::SetIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
}

void CNavigationBar::SetColors(const QColor &background, const QColor &text)
{
    setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; }")
                      .arg(background.name(), text.name()));
}

void CNavigationBar::ClickItem(int folder, int position)
{
    QListWidget *list = FolderList(folder);
    if (!list || position < 0 || position >= list->count())
        return;
    SelectFolder(folder);
    list->setCurrentRow(position);
    // setCurrentRow does not raise itemClicked, so the signal is sent here.
    emit ItemClicked(list->item(position)->text());
}

QListWidget *CNavigationBar::FolderList(int folder) const
{
    // An index out of range gives null, which the cast passes on, so callers test the result.
    return qobject_cast<QListWidget *>(widget(folder));
}

void CNavigationBar::ShowContextMenu(QListWidget *list, const QPoint &position)
{
    QListWidgetItem *item = list->itemAt(position);
    QMenu menu(this);
    QAction *shortcutAction = item ? menu.addAction(tr("Remove Shortcut")) : nullptr;
    QAction *folderAction = menu.addAction(tr("Remove Folder"));
    QAction *chosen = menu.exec(list->viewport()->mapToGlobal(position));
    // A dismissed menu returns null, and shortcutAction is null too when the click hit no item;
    // without the test of chosen the two would match and a null item would be used.
    if (chosen && chosen == shortcutAction && Confirm(this, kRemoveItemQuestion)) {
        delete list->takeItem(list->row(item));
    } else if (chosen && chosen == folderAction && Confirm(this, kRemoveFolderQuestion)) {
        const int folder = indexOf(list);
        m_data.removeAt(folder);
        removeItem(folder);
        // removeItem leaves the widget alive, and this code runs inside the list's own signal, so
        // the deletion waits for the event loop.
        list->deleteLater();
    }
}
