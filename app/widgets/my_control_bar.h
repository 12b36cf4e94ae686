#pragma once

#include <QColor>
#include <QDockWidget>
#include <QPointer>

class CColorListBox;
class QContextMenuEvent;
class QMenu;

// A docking bar of the main frame: either a view (the workspace's device
// tree) or the coloured message list (the message bar). Qt's dock layout
// does the docking, sizing and floating (a double-click on the title floats
// the bar); the bar keeps at least kMinimumSize pixels each way. Its caption
// holds only its title, no float or close button: the frame's menu shows and
// hides it. A right click opens the bar's own menu when it has one, and no
// other menu.
class CMyControlBar : public QDockWidget
{
    Q_OBJECT
public:
    // Colours of the frame's lines.
    static constexpr QRgb kInfoColor = qRgb(64, 64, 64);
    static constexpr QRgb kErrorColor = qRgb(255, 0, 0);

    // The smallest docked width and height.
    static constexpr int kMinimumSize = 32;

    CMyControlBar(const QString &title, QWidget *parent = nullptr);

    // The bar holds a message list.
    void EnableMessageList();
    // The bar holds `view` (it takes ownership).
    void CreateView(QWidget *view);
    QWidget *GetView() const;
    CColorListBox *MessageList() const { return m_list; }

    // The menu shown on a right click into the bar's list.
    void SetContextMenu(QMenu *menu);

    // Any thread. A line prefixed with the local time
    // ("yyyy-MM-dd HH:mm:ss "), scrolled into view.
    void AddMessage(const QString &text, const QColor &color);
    // Any thread. A line as it stands, without the time.
    void AddString(const QString &text, const QColor &color);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CColorListBox *m_list = nullptr;
    QPointer<QMenu> m_contextMenu;
};
