/*
 * Keeps a tab bar, a widget stack and the list m_views in step, so that an index into the bar is
 * also an index into m_views. Selections made by the user or by code end in ShowTabView, which
 * switches the stack and emits ActiveViewChanged. Methods that add or remove a tab change m_views
 * before the bar, because the bar reports its new selection from inside the call.
 */
#include "app/widgets/view_tab_strip.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The constructor's loop indexes both arrays by Button, so each needs ButtonCount entries in the
// enum's order.
const char *const kTabStripButtonTips[] = {"First", "Prev", "Next", "Last", "Close"};
const char *const kTabStripButtonTexts[] = {"|<", "<", ">", ">|", "x"};

} // namespace

CViewTabStrip::CViewTabStrip(QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    m_tabs->setMovable(true);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(m_tabs, 1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        button->setText(QLatin1String(kTabStripButtonTexts[i]));
        button->setToolTip(QLatin1String(kTabStripButtonTips[i]));
        button->setAutoRaise(true);
        strip->addWidget(button);
        m_buttons << button;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &CViewTabStrip::ShowTabView);
    // Without this move a dragged tab would keep its old place in m_views and select another tab's
    // view.
    connect(m_tabs, &QTabBar::tabMoved, this, [this](int from, int to) { m_views.move(from, to); });
    connect(m_buttons[FirstButton], &QToolButton::clicked, this, [this] { SelectView(0); });
    connect(m_buttons[PreviousButton], &QToolButton::clicked, this,
            [this] { SelectView(std::max(CurrentTab() - 1, 0)); });
    // The clamp holds at the end: on the last of 3 tabs it gives min(3, 2) = 2, which merely
    // repaints. Without tabs it gives -1, which SelectView turns down.
    connect(m_buttons[NextButton], &QToolButton::clicked, this,
            [this] { SelectView(std::min(CurrentTab() + 1, GetTabCount() - 1)); });
    connect(m_buttons[LastButton], &QToolButton::clicked, this, [this] { SelectView(GetTabCount() - 1); });
    connect(m_buttons[CloseButton], &QToolButton::clicked, this, &CViewTabStrip::CloseClicked);
}

// The stack shows one widget and hides the others, which is the rule.
void CViewTabStrip::ShowTabView(int tab)
{
    QWidget *view = View(tab);
    if (!view || view == m_active)
        return;
    QWidget *previous = m_active;
    // Set before the signal, so a slot that asks for ActiveView gets the new view.
    m_active = view;
    m_stack->setCurrentWidget(view);
    emit ActiveViewChanged(view, previous);
}

int CViewTabStrip::AddView(const QString &label, QWidget *view, const QString &toolTip)
{
    // The shown view that outlived RemoveAllViews is in the stack already.
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    // Must precede addTab: the first tab's currentChanged runs ShowTabView, which looks the view
    // up here.
    m_views << view;
    // Inserting the first tab selects it through currentChanged already.
    const int tab = m_tabs->addTab(label);
    m_tabs->setTabToolTip(tab, toolTip);
    SelectView(tab);
    return tab;
}

bool CViewTabStrip::SelectView(int tab)
{
    if (tab < 0 || tab >= GetTabCount())
        return false;
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    else if (View(tab) == m_active)
        m_active->update();
    ShowTabView(tab);
    return true;
}

QWidget *CViewTabStrip::TakeActiveView()
{
    const int tab = m_views.indexOf(m_active.data());
    if (GetTabCount() < 2 || tab < 0)
        return nullptr;
    QWidget *closed = m_active;
    // With views A, B, C and B closed, the bar then reports index 1, which must already mean C.
    m_views.removeAt(tab);
    // The bar moves its selection (to the right, else the left) and the
    // view of the new selection is shown before the closed one leaves.
    m_tabs->removeTab(tab);
    ShowTabView(m_tabs->currentIndex());
    // removeWidget leaves the stack as parent; clearing the parent below hands ownership to the
    // caller.
    m_stack->removeWidget(closed);
    closed->hide();
    closed->setParent(nullptr);
    return closed;
}

bool CViewTabStrip::CloseActiveView()
{
    QWidget *closed = TakeActiveView();
    delete closed;
    return closed != nullptr;
}

void CViewTabStrip::RemoveAllViews()
{
    const QList<QWidget *> views = m_views;
    m_views.clear();
    {
        // Keeps the bar from announcing a new selection for each tab removed.
        const QSignalBlocker quiet(m_tabs);
        while (m_tabs->count())
            m_tabs->removeTab(0);
    }
    for (QWidget *view : views) {
        if (view != m_active)
            delete view;
    }
}

void CViewTabStrip::DeleteAllViews()
{
    RemoveAllViews();
    // The view RemoveAllViews spared; the QPointer is null afterwards.
    delete m_active.data();
}

QWidget *CViewTabStrip::ReplaceView(int tab, QWidget *view)
{
    QWidget *old = View(tab);
    if (!old)
        return nullptr;
    const int at = m_stack->indexOf(old);
    m_stack->insertWidget(at, view);
    // Entered before the signal, so a slot that calls View(tab) finds the new view.
    m_views[tab] = view;
    if (old == m_active) {
        m_active = view;
        m_stack->setCurrentWidget(view);
        emit ActiveViewChanged(view, old);
    }
    m_stack->removeWidget(old);
    old->hide();
    old->setParent(nullptr);
    return old;
}

int CViewTabStrip::GetTabCount() const
{
    return m_tabs->count();
}

int CViewTabStrip::CurrentTab() const
{
    return m_tabs->currentIndex();
}

QWidget *CViewTabStrip::View(int tab) const
{
    // value() gives nullptr outside the list, also for the -1 the bar reports without tabs;
    // ShowTabView and ReplaceView rely on it.
    return m_views.value(tab);
}

void CViewTabStrip::SetTabLabel(int tab, const QString &label)
{
    m_tabs->setTabText(tab, label);
}

void CViewTabStrip::SetTabToolTip(int tab, const QString &toolTip)
{
    m_tabs->setTabToolTip(tab, toolTip);
}
