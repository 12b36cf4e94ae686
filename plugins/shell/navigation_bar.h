#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QToolBox>

class QListWidget;

// The navigation bar of a plug-in window: folders of items, one folder open
// at a time, an item click choosing a page. The user may remove an item or a
// folder from its context menu after confirming.
class CNavigationBar : public QToolBox
{
    Q_OBJECT
public:
    explicit CNavigationBar(QWidget *parent = nullptr);

    // Adds a folder with its data value; returns its position.
    int AddFolder(const QString &text, int data);
    // Appends an item to a folder, showing the icon of that index.
    void AddItem(int folder, const QString &text, int image);
    // Removes the item at that position of the folder; false when there is none.
    bool RemoveItem(int folder, int position);
    QStringList Items(int folder) const;
    int FolderData(int folder) const;
    void SelectFolder(int folder);
    // The icons the items show, by index.
    void SetIcons(const QList<QIcon> &icons);
    void SetColors(const QColor &background, const QColor &text);

    // A click on an item as the mouse would make it (tests, keyboard).
    void ClickItem(int folder, int position);

signals:
    void ItemClicked(const QString &text);

private:
    QListWidget *FolderList(int folder) const;
    void ShowContextMenu(QListWidget *list, const QPoint &position);

    QList<QIcon> m_icons;
    QList<int> m_data;
};
