#pragma once

#include <QFont>
#include <QRect>
#include <QTimer>
#include <QLabel>

// The title banner above a plug-in window's pages: the current page's name
// in bold white on blue, with a small triangle after it; the name is
// shortened with an ellipsis when the banner is too narrow. Under the mouse
// the name gets a raised frame (sunken while the button is down); a click
// opens nothing. The label's text is the name.
class CPageTitle : public QLabel
{
    Q_OBJECT
public:
    explicit CPageTitle(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    // The name's rectangle (the frame's), from the left edge.
    QRect TextRect() const { return m_textRect; }
    bool IsHovered() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetHover(bool hover);

    QFont m_font;
    QRect m_textRect;
    bool m_pressed = false;
    bool m_hover = false;
    // Watches for the mouse leaving the banner while no event says so.
    QTimer m_leaveCheck;
};
