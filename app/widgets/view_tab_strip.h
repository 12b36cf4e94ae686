#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class QToolButton;

// One document shown through several views, one per tab: a tab strip with
// the buttons first, previous, next, last and close beside it, and below it
// the view of the selected tab. Only that view is shown; the others are
// hidden until their tab is selected. The strip owns the views it holds.
//
// Whenever the shown view changes, ActiveViewChanged names the new view and
// the one before it, in that order, so an owner that keeps the views
// attached to a document attaches the new one before it detaches the old:
// the document is never left without a view.
class CViewTabStrip : public QWidget
{
    Q_OBJECT
public:
    // The buttons beside the tabs, in the order shown.
    enum Button { FirstButton = 0, PreviousButton, NextButton, LastButton, CloseButton, ButtonCount };

    explicit CViewTabStrip(QWidget *parent = nullptr);

    // Appends a tab for `view` and shows it; returns the tab's index.
    int AddView(const QString &label, QWidget *view, const QString &toolTip);
    // Shows the view of `tab`; false when there is no such tab. Selecting
    // the shown tab again repaints its view.
    bool SelectView(int tab);
    // Removes the selected tab; the tab after it is selected, or the one
    // before it when it was the last. The removed view, hidden, goes to the
    // caller. Nothing is removed (nullptr) with fewer than two tabs.
    QWidget *TakeActiveView();
    // TakeActiveView, and the removed view is destroyed; false when nothing
    // was removed.
    bool CloseActiveView();
    // Destroys the view of every tab except the shown one and removes all
    // tabs: the shown view stays, without a tab. Nothing is signalled.
    void RemoveAllViews();
    // Destroys every view, the shown one too, and removes all tabs.
    void DeleteAllViews();
    // Puts `view` in place of the view of `tab` (shown when the tab is
    // selected) and gives the old view, hidden, to the caller.
    QWidget *ReplaceView(int tab, QWidget *view);

    int GetTabCount() const;
    int CurrentTab() const;
    QWidget *View(int tab) const;
    // The view shown, or nullptr without tabs.
    QWidget *ActiveView() const { return m_active; }
    void SetTabLabel(int tab, const QString &label);
    void SetTabToolTip(int tab, const QString &toolTip);

    QTabBar *TabBar() const { return m_tabs; }
    QToolButton *NavigationButton(int index) const { return m_buttons.value(index); }

signals:
    void ActiveViewChanged(QWidget *view, QWidget *previous);
    // The close button was pressed; the owner decides (CloseActiveView, or
    // rules of its own).
    void CloseClicked();

private:
    void ShowTabView(int tab);

    QTabBar *m_tabs;
    QList<QToolButton *> m_buttons;
    QStackedWidget *m_stack;
    QList<QWidget *> m_views;   // the view of each tab, in tab order
    QPointer<QWidget> m_active;
};
