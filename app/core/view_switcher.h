#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class CViewBase;
class QStackedWidget;

// Shows one view at a time in the frame's centre. A view is made (from the
// view registry) on first use and then kept, hidden, with its state.
class CViewSwitcher : public QObject
{
    Q_OBJECT
public:
    explicit CViewSwitcher(QStackedWidget *stack, QObject *parent = nullptr);

    // Switches to the view a display text or class name stands for: "General",
    // "Group", "MultiConfiguration" and "Fault Manage" (in the current
    // language) name their views' classes; every other name must equal a
    // class name or display text of the view table. False when the name
    // stands for no view, or the view cannot be made; the shown view stays.
    // Choosing the view already shown changes nothing.
    bool SwitchView(const QString &name);

    // Makes the view of a class now, hidden, when it is not made yet; the
    // shown view stays. False when the class has no view.
    bool Prepare(const QString &className);

    CViewBase *CurrentView() const { return m_current; }
    // The class name of the shown view; "CGeneralForm" before the first switch.
    QString CurrentViewName() const { return m_currentName; }
    // The view of a class if it was made, else null.
    CViewBase *View(const QString &className) const { return m_views.value(className); }
    // Every view made so far, shown or hidden.
    QList<CViewBase *> MadeViews() const { return m_views.values(); }

    // Told of each new current view (the application keeps it).
    void SetCurrentViewListener(std::function<void(CViewBase *)> listener);
    // Told when the security report is made (the frame repaints its message bar).
    void SetSecurityReportListener(std::function<void()> listener);

private:
    CViewBase *MakeView(const QString &className);
    void Refresh(const QString &className, CViewBase *view);

    QStackedWidget *m_stack;
    QHash<QString, CViewBase *> m_views;
    CViewBase *m_current = nullptr;
    QString m_currentName;
    std::function<void(CViewBase *)> m_currentListener;
    std::function<void()> m_securityListener;
};
