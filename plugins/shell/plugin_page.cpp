#include "plugins/shell/plugin_page.h"

#include "common/controls/page_binder.h"
#include "plugins/shell/plugin_settings.h"

#include <QFormLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

CPluginPage::CPluginPage(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_form(new QFormLayout)
{
    // The title strip above the pages shows the title.
    setObjectName(title);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch(1);
}

CPluginPage::~CPluginPage() = default;

void CPluginPage::Refresh()
{
    const SnmpAgentSettings agent =
        CPluginSettings::Module().Agent(CPluginSettings::Module().AgentAddress());
    for (const QPointer<CPageBinder> &binder : std::as_const(m_binders)) {
        if (!binder || binder->IsBusy())
            continue;
        ApplyAgentSettings(&binder->request, agent);
        binder->Load();
    }
}

bool CPluginPage::IsBusy() const
{
    return std::any_of(m_binders.cbegin(), m_binders.cend(),
                       [](const QPointer<CPageBinder> &binder) { return binder && binder->IsBusy(); });
}

void CPluginPage::SetStatusBar(QStatusBar *statusBar)
{
    m_statusBar = statusBar;
    for (const QPointer<CPageBinder> &binder : std::as_const(m_binders)) {
        if (binder)
            binder->SetStatusBar(statusBar);
    }
}

void CPluginPage::ShowStatus(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showMessage(text);
}

CPageBinder *CPluginPage::AddBinder(const SnmpVarEntry *table, int listType, int keyCount,
                                    const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount, name);
    m_binders.append(binder);
    return binder;
}

void CPluginPage::AddRow(const QString &label, QWidget *field)
{
    m_form->addRow(label, field);
}
