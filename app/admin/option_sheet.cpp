/*
 * Hosts the option pages as tabs and carries OK, Apply and Cancel to them. AddPage keeps m_pages
 * in tab order, which lets OnPageChanged use the tab index to load a page on its first showing. A
 * page's ModifiedChanged signal drives the Apply button, and Apply walks the loaded pages in tab
 * order until one refuses.
 */
#include "app/admin/option_sheet.h"

#include "ui_option_sheet.h"

#include "app/admin/option_advance_page.h"
#include "app/admin/option_config_page.h"
#include "app/admin/option_db_page.h"
#include "app/admin/option_sys_page.h"
#include "common/login_check.h"

#include <QPushButton>

namespace {

constexpr char kSystemSettingCategory[] = "SystemSetting";

} // namespace

COptionSheet::COptionSheet(const AdminContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::COptionSheet>()), m_context(context)
{
    ui->setupUi(this);
    m_sysPage = new COptionSysPage(m_context);
    AddPage(m_sysPage);
    // For a guest the other three pages are not created and their pointers stay null, so callers
    // of ConfigPage(), DbPage() and AdvancePage() must check.
    if (m_context.userLevel != kLevelGuest) {
        m_configPage = new COptionConfigPage(m_context);
        m_dbPage = new COptionDbPage(m_context);
        m_advancePage = new COptionAdvancePage(m_context);
        AddPage(m_configPage);
        AddPage(m_dbPage);
        AddPage(m_advancePage);
    }
    connect(ui->tabs, &QTabWidget::currentChanged, this, &COptionSheet::OnPageChanged);
    connect(ui->buttons, &QDialogButtonBox::clicked, this, &COptionSheet::OnButton);
    // The first tab became current while it was added, before currentChanged was connected, so its
    // page has to be loaded by hand.
    m_sysPage->Initialize();
    UpdateApplyButton();
    m_context.AppLog(QLatin1String(kSystemSettingCategory), QStringLiteral("Entrance System setting"));
}

COptionSheet::~COptionSheet()
{
    m_context.AppLog(QLatin1String(kSystemSettingCategory), QStringLiteral("Quit System setting"));
}

void COptionSheet::AddPage(COptionPage *page)
{
    m_pages << page;
    ui->tabs->addTab(page, page->Caption());
    connect(page, &COptionPage::ModifiedChanged, this, &COptionSheet::UpdateApplyButton);
}

void COptionSheet::SetActivePage(COptionPage *page)
{
    ui->tabs->setCurrentWidget(page);
}

void COptionSheet::OnPageChanged(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_pages[index]->Initialize();
}

bool COptionSheet::Apply()
{
    for (COptionPage *page : std::as_const(m_pages)) {
        if (!page->IsInitialized())
            continue;
        if (!page->Apply()) {
            // Pages before this one have already written their values and stay applied; those
            // after it are not asked.
            SetActivePage(page);
            return false;
        }
        page->SetModified(false);
    }
    return true;
}

void COptionSheet::accept()
{
    if (Apply())
        QDialog::accept();
}

void COptionSheet::OnButton(QAbstractButton *button)
{
    switch (ui->buttons->standardButton(button)) {
    case QDialogButtonBox::Ok:
        accept();
        break;
    case QDialogButtonBox::Apply:
        // The result can be dropped: a refusing page is already in front, and the sheet stays open
        // either way.
        Apply();
        break;
    case QDialogButtonBox::Cancel:
        reject();
        break;
    default:
        break;
    }
}

void COptionSheet::UpdateApplyButton()
{
    bool modified = false;
    for (const COptionPage *page : std::as_const(m_pages))
        modified = modified || page->IsModified();
    ui->buttons->button(QDialogButtonBox::Apply)->setEnabled(modified);
}
