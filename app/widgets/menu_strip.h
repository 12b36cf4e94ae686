#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMenu;

// One title of a menu strip: its text, its rectangle in the strip and the
// menu whose popup it opens.
struct MenuStripItem
{
    QString text;
    QRect rect;
    uint menuId = 0;
};

// A strip of menu titles inside a form, as a small menu bar of its own: a
// click on a title opens that title's menu below it, and the command chosen
// goes to whoever holds the strip (Command). Titles are drawn in bold 16-pixel
// Arial, white on the button face; the title under the mouse gets a raised
// frame, sunken while the button is down on it; the title whose menu opened
// last carries a small white triangle. The hover ends once the mouse leaves
// the strip's top 22 pixels (checked every 10 ms).
class CMenuStrip : public QWidget
{
    Q_OBJECT
public:
    // The strip's hover band: its top rows.
    static constexpr int kHoverBandHeight = 22;
    static constexpr int kHoverCheckMs = 10;

    // Makes the popup of menu `menuId` as a child of `owner`; each action's
    // data() holds its command id. Null when there is no such menu.
    using MenuSource = std::function<QMenu *(uint menuId, QWidget *owner)>;

    explicit CMenuStrip(QWidget *parent = nullptr);

    // Appends a title (display order is the order of adding).
    void AddItem(const MenuStripItem &item);
    const QList<MenuStripItem> &Items() const { return m_items; }
    void SetMenuSource(MenuSource source) { m_menuSource = std::move(source); }

    bool IsHot() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }
    QRect HotRect() const { return m_hotRect; }
    uint HotMenu() const { return m_hotMenu; }
    uint LastMenu() const { return m_lastMenu; }

    // A title as the strip draws it in `width` pixels: whole when it fits,
    // else shortened with an ellipsis; a path keeps its last part whole as
    // long as it can.
    static QString ShortenedTitle(const QString &text, const QFontMetrics &metrics, int width);

signals:
    // The command chosen from a title's menu; 0 when the menu was dismissed
    // or the title has none.
    void Command(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void CheckHover();
    void OpenHotMenu();

    QFont m_font;
    QRect m_hotRect;
    bool m_pressed = false;
    bool m_hot = false;
    QList<MenuStripItem> m_items;
    uint m_hotMenu = 0;
    uint m_lastMenu = 0;
    QTimer m_hoverTimer;
    MenuSource m_menuSource;
};
