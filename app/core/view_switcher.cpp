/*
 * Finds, makes and shows the views of a stacked widget, one at a time. SwitchView turns a text
 * into a class name, takes the view from the map or has MakeView build it, raises it in the stack
 * and only then records it as current and tells the listener. Prepare takes the same building path
 * but leaves the current view alone. Both share one map from class name to view, so a view built
 * by one is found by the other.
 */
#include "app/core/view_switcher.h"

#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"

#include <QStackedWidget>

namespace {

constexpr char kGeneral[] = "CGeneralForm";
constexpr char kSysLog[] = "CReportSysLogView";
constexpr char kTopology[] = "CToolTabSDIView";
constexpr char kSecurity[] = "CReportSecurityForm";

// The four category texts that name their view's class.
QString ClassForCategoryText(const QString &name)
{
    static const struct
    {
        int textId;
        const char *className;
    } kMap[] = {
        {UserTextId::FaultManage, "CFaultForm"},
        {UserTextId::General, "CGeneralForm"},
        {UserTextId::Group, "CGroupView"},
        {UserTextId::MultiConfiguration, "CConfigView"},
    };
    for (const auto &entry : kMap) {
        // The table holds only IDs, so the comparison uses whatever text UserText returns at the
        // time of the call.
        if (name == UserText(entry.textId))
            return QLatin1String(entry.className);
    }
    return name;
}

} // namespace

CViewSwitcher::CViewSwitcher(QStackedWidget *stack, QObject *parent)
    : QObject(parent), m_stack(stack), m_currentName(QLatin1String(kGeneral))
{
}

void CViewSwitcher::SetCurrentViewListener(std::function<void(CViewBase *)> listener)
{
    m_currentListener = std::move(listener);
}

void CViewSwitcher::SetSecurityReportListener(std::function<void()> listener)
{
    m_securityListener = std::move(listener);
}

bool CViewSwitcher::SwitchView(const QString &name)
{
    const ViewTableEntry *entry = FindViewEntry(ClassForCategoryText(name));
    if (!entry)
        return false;
    const QString className = QLatin1String(entry->className);
    // m_currentName starts as CGeneralForm with no view behind it; without the test of m_current
    // the first switch to that view would return early and show nothing.
    if (m_current && className == m_currentName)
        return true;

    CViewBase *view = m_views.value(className);
    if (view) {
        Refresh(className, view);
    } else {
        view = MakeView(className);
        if (!view)
            return false;
    }
    m_stack->setCurrentWidget(view);
    m_current = view;
    m_currentName = className;
    if (m_currentListener)
        m_currentListener(view);
    return true;
}

bool CViewSwitcher::Prepare(const QString &className)
{
    if (m_views.contains(className))
        return true;
    if (!FindViewEntry(className))
        return false;
    return MakeView(className) != nullptr;
}

CViewBase *CViewSwitcher::MakeView(const QString &className)
{
    CViewBase *view = CViewRegistry::Instance().Create(className, m_stack);
    if (!view)
        return nullptr;
    m_stack->addWidget(view);
    // Stored before OnInitialUpdate, so code that runs inside it and asks for this class finds
    // this view instead of making a second.
    m_views.insert(className, view);
    view->OnInitialUpdate();
    if (className == QLatin1String(kSecurity) && m_securityListener)
        m_securityListener();
    return view;
}

// Views that show fresh content each time they come back; the others keep
// their state while hidden.
void CViewSwitcher::Refresh(const QString &className, CViewBase *view)
{
    if (className == QLatin1String(kGeneral) || className == QLatin1String(kSysLog)) {
        view->OnInitialUpdate();
    } else if (className == QLatin1String(kTopology)) {
        WindowMessage shown;
        shown.message = WM_VIEW_SHOWN_AGAIN;
        shown.wParam = 1;
        view->OnViewMessage(shown);
    }
}
