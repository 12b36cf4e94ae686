#pragma once

#include <QScrollArea>

// The base of forms whose contents may be larger than their window (the rogue
// access point detection form): the contents widget keeps at least the size
// given by SetScrollSize and scrolls inside the window. A line step is 60
// pixels, a page step the visible width or height; a bar shows only while the
// contents are larger than the window on its axis, and the contents go back
// to the origin once they fit. On a resize the position keeps its proportion
// to the visible extent (position x new extent / old extent, within the
// bar's range).
class CScrollDialog : public QScrollArea
{
public:
    static constexpr int kLineStep = 60;

    explicit CScrollDialog(QWidget *parent = nullptr);

    // The widget the form puts its controls on.
    QWidget *Contents() const { return m_contents; }
    // The size the contents need.
    void SetScrollSize(int cx, int cy);
    QSize ScrollSize() const { return m_scrollSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetSteps();

    QWidget *m_contents;
    QSize m_scrollSize;
};
