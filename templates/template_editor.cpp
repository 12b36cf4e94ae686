/*
 * Edits one template in a modal window: a wizard in create mode, a tab dialog in update mode, both
 * around the same page objects. Exec builds the window with the pages listed in m_inSheet, lets
 * the pages read the template and runs it; ShowContentPage adds or removes pages while it is open.
 * That list, kept in ascending page order, decides both what is shown and whose lines SaveTemplate
 * writes. The mode has to be set before Exec and left alone afterwards, because the window and the
 * page holders depend on it.
 */
#include "templates/template_editor.h"

#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"
#include "templates/moldwork_state.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_store.h"
#include "templates/template_text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

using TemplateText::Tr;

// A page of the wizard: holds the editor's page and asks it when left.
class SheetWizardPage : public QWizardPage
{
public:
    // Adding the page to the layout makes it a child of this wizard page, so it is destroyed
    // together with it.
    SheetWizardPage(COptionSheet *sheet, CProPageTemplet *page) : m_sheet(sheet), m_page(page)
    {
        setTitle(page->Caption());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    }
    // QWizard calls this when the page is entered going forward; coming back to it with Back does
    // not call OnSetActive again.
    void initializePage() override { m_page->OnSetActive(); }
    bool validatePage() override
    {
        // A false result keeps the wizard on this page. The schedule page has a second check,
        // OnWizardFinish, which runs only after OnKillActive has agreed.
        if (!m_page->OnKillActive())
            return false;
        if (m_page->GetPageOrder() == TemplatePageOrder::Schedule)
            return m_sheet->Schedule()->OnWizardFinish();
        return true;
    }

private:
    COptionSheet *m_sheet;
    CProPageTemplet *m_page;
};

} // namespace

COptionSheet::COptionSheet(QWidget *parent) : QObject(parent), m_parent(parent)
{
    namespace Order = TemplatePageOrder;
    m_pages[Order::General] = new CProDlgGeneral;
    m_pages[Order::System] = new CProSystemPage;
    m_pages[Order::Device] = new CProDlgDeviceSel;
    m_pages[Order::Schedule] = new CProSchdulePage;
    m_pages[Order::Security11a] = new CProSecurityPageA;
    m_pages[Order::Security11g] = new CProSecPageG;
    m_pages[Order::Wireless11a] = new CProWirelessPageA;
    m_pages[Order::Wireless11g] = new CProWirelessPageG;
    m_pages[Order::Filter11a] = new CProFilterPageA;
    m_pages[Order::Filter11g] = new CProFilterPageG;
    for (int order = 0; order < Order::Count; ++order) {
        // Slots without a page stay null and are passed over, here and in Exec.
        if (!m_pages[order])
            continue;
        m_pages[order]->SetPageOrder(order);
        m_pages[order]->SetSheet(this);
    }
    m_inSheet = {Order::General, Order::Device, Order::Schedule};
    // Starting values for a new template; LoadTemplate reads a stored one into the same record.
    // For a new template creatTime also supplies the file name in SaveTemplate.
    m_template.creator = ModuleState().userName;
    m_template.creatTime = MoldworkClock::Now();
}

COptionSheet::~COptionSheet()
{
    // The window goes first and takes along the pages and holders it has adopted. Their QPointers
    // then read null, so the loops delete only what is left over: holders outside the window and
    // pages that never got a parent. Nothing is deleted twice.
    delete m_dialog.data();
    for (const QPointer<QWidget> &holder : m_holders)
        delete holder.data();
    for (const QPointer<CProPageTemplet> &page : m_pages) {
        if (page && !page->parent())
            delete page.data();
    }
}

CProDlgGeneral *COptionSheet::General() const
{
    return static_cast<CProDlgGeneral *>(m_pages[TemplatePageOrder::General].data());
}

CProDlgDeviceSel *COptionSheet::Device() const
{
    return static_cast<CProDlgDeviceSel *>(m_pages[TemplatePageOrder::Device].data());
}

CProSchdulePage *COptionSheet::Schedule() const
{
    return static_cast<CProSchdulePage *>(m_pages[TemplatePageOrder::Schedule].data());
}

CProSystemPage *COptionSheet::System() const
{
    return static_cast<CProSystemPage *>(m_pages[TemplatePageOrder::System].data());
}

void COptionSheet::SetMode(int mode)
{
    // Any value other than CreateMode means update.
    m_mode = mode == CreateMode ? CreateMode : UpdateMode;
}

void COptionSheet::LoadTemplate(const QString &name)
{
    // The name as loaded is kept apart from m_template, which the pages may edit, because
    // SaveEdited needs both the old name and the new record.
    m_loadedName = name;
    m_isNew = false;
    try {
        TemplateStore store(ModuleState().database);
        ::LoadTemplate(store, name, &m_template, &m_lines);
    } catch (const CADOException &error) {
        ModalSeam::Error(m_parent, error.GetErrorText());
    }
}

bool COptionSheet::Contains(const CProPageTemplet *page) const
{
    // The pointer is compared as well as the order, so a page of another sheet with the same order
    // does not count.
    return page && m_inSheet.contains(page->GetPageOrder()) && m_pages[page->GetPageOrder()].data() == page;
}

QWizard *COptionSheet::Wizard() const
{
    return qobject_cast<QWizard *>(m_dialog.data());
}

QWidget *COptionSheet::HolderOf(int order) const
{
    if (m_mode == CreateMode) {
        // A holder is made on first need and then kept: a page removed from the wizard and added
        // again returns in the same holder, whose layout already contains it.
        if (!m_holders[order])
            const_cast<COptionSheet *>(this)->m_holders[order] = new SheetWizardPage(const_cast<COptionSheet *>(this), m_pages[order].data());
        return m_holders[order];
    }
    return m_pages[order].data();
}

void COptionSheet::BuildWindow()
{
    if (m_mode == CreateMode) {
        auto *wizard = new QWizard(m_parent);
        wizard->setWindowTitle(Tr("Create"));
        wizard->setOption(QWizard::NoCancelButton, false);
        m_dialog = wizard;
    } else {
        auto *dialog = new QDialog(m_parent);
        dialog->setWindowTitle(Tr("Update"));
        m_tabs = new QTabWidget;
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // OK passes through Accept, so the page in front can refuse; Cancel closes without asking
        // any page.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(m_tabs);
        layout->addWidget(buttons);
        connect(m_tabs, &QTabWidget::currentChanged, this, &COptionSheet::TabChanged);
        m_dialog = dialog;
    }
    m_dialog->resize(560, 460);
    // ShowContentPage ignores a kind that is already listed, so the list is copied and emptied
    // first; otherwise the new window would get no pages. m_dialog must be set by now, since
    // Wizard() reads it.
    const QList<int> orders = m_inSheet;
    m_inSheet.clear();
    for (int order : orders)
        ShowContentPage(order, true);
}

int COptionSheet::Exec()
{
    BuildWindow();
    // Every page reads the template, General first: its boxes add the
    // content pages of the template before these read their lines.
    namespace Order = TemplatePageOrder;
    for (int order : {Order::General, Order::System, Order::Wireless11a, Order::Wireless11g, Order::Security11a,
                      Order::Security11g, Order::Filter11a, Order::Filter11g}) {
        if (m_pages[order])
            m_pages[order]->ReadFromSheet(m_isNew, nullptr);
    }
    Device()->ReadFromSheet(m_isNew, this);
    Schedule()->ReadFromSheet(m_isNew, this);
    if (m_tabs) {
        m_tabs->setCurrentIndex(0);
        m_shownTab = 0;
    }
    // Page orders serve as the wizard's page ids, so the order of General is a valid start id.
    if (QWizard *wizard = Wizard())
        wizard->setStartId(Order::General);
    return ModalSeam::Exec(m_dialog);
}

// Calling this twice with the same arguments changes nothing the second time. Before the window
// exists only the list changes, and BuildWindow shows the pages later. A removed page is not
// deleted, so what was entered in it is still there if it returns.
void COptionSheet::ShowContentPage(int kind, bool show)
{
    if (kind < 0 || kind >= TemplatePageOrder::Count)
        return;
    CProPageTemplet *page = m_pages[kind].data();
    const qsizetype at = m_inSheet.indexOf(kind);
    if (!show) {
        if (at < 0)
            return;
        m_inSheet.removeAt(at);
        if (QWizard *wizard = Wizard()) {
            wizard->removePage(kind);
        } else if (m_tabs) {
            // Removing a tab may change the current one. With signals on, TabChanged would take
            // that for the user leaving a page and ask it to validate.
            const QSignalBlocker quiet(m_tabs);
            m_tabs->removeTab(m_tabs->indexOf(page));
            m_shownTab = m_tabs->currentIndex();
        }
        return;
    }
    if (at >= 0)
        return;
    // Finds the first entry not below `kind`: with orders 0, 3 and 7 listed, kind 5 gets position
    // 2. The same number serves as the tab index, so list and tabs must stay in step.
    qsizetype position = 0;
    while (position < m_inSheet.size() && m_inSheet[position] < kind)
        ++position;
    m_inSheet.insert(position, kind);
    if (QWizard *wizard = Wizard()) {
        // No position is needed, as QWizard by default walks its pages by ascending id. The cast
        // relies on create mode, where HolderOf returns a wizard page.
        wizard->setPage(kind, static_cast<QWizardPage *>(HolderOf(kind)));
    } else if (m_tabs) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->insertTab(int(position), page, page->Caption());
        // Inserting at or before the current tab moves its index up: with tab 1 in front, an
        // insertion at 1 leaves the same page at 2. m_shownTab has to follow, or TabChanged would
        // question the wrong page.
        m_shownTab = m_tabs->currentIndex();
    }
}

int COptionSheet::CurrentOrder() const
{
    if (QWizard *wizard = Wizard())
        return wizard->currentId();
    if (m_tabs) {
        if (auto *page = qobject_cast<CProPageTemplet *>(m_tabs->currentWidget()))
            return page->GetPageOrder();
    }
    return -1;
}

bool COptionSheet::SwitchTo(int order)
{
    if (!m_tabs || !m_inSheet.contains(order))
        return false;
    // This runs TabChanged, which goes back when the page being left refuses; hence the result is
    // taken from the page actually in front. In a wizard the method returns false.
    m_tabs->setCurrentWidget(m_pages[order].data());
    return CurrentOrder() == order;
}

void COptionSheet::TabChanged(int index)
{
    if (m_switching)
        return;
    // Qt has already switched when this runs, so a refusal is carried out by switching back. If
    // tab 0 refuses while going to 2, the index returns to 0 and m_shownTab stays 0. m_switching
    // keeps that second change from asking the page again.
    auto *left = qobject_cast<CProPageTemplet *>(m_tabs->widget(m_shownTab));
    if (left && left != m_tabs->widget(index) && !left->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_shownTab);
        m_switching = false;
        return;
    }
    m_shownTab = index;
    if (auto *page = qobject_cast<CProPageTemplet *>(m_tabs->widget(index)))
        page->OnSetActive();
}

bool COptionSheet::Accept()
{
    if (!m_dialog)
        return false;
    if (QWizard *wizard = Wizard()) {
        // Only the page in front is asked here, through validatePage in the wizard and
        // OnKillActive in the tabs; pages left earlier were asked on leaving.
        if (!wizard->validateCurrentPage())
            return false;
    } else if (auto *page = qobject_cast<CProPageTemplet *>(m_tabs->currentWidget())) {
        if (!page->OnKillActive())
            return false;
    }
    m_dialog->accept();
    return true;
}

bool COptionSheet::SaveTemplate(CTemplateManagerDlg *manager)
{
    QWidget *parent = m_dialog ? m_dialog.data() : m_parent;
    // The file holds the lines of the pages in the sheet, in page order.
    m_lines.clear();
    // The list starts empty on each attempt, so saving again after a failure does not repeat
    // lines. A page taken out of the sheet adds none, even if it was filled in.
    for (int order : std::as_const(m_inSheet))
        m_pages[order]->WriteToSheet(this);

    // Work goes on in a copy: when writing or storing fails, m_template keeps its former path and
    // time for the next attempt.
    TemplateRecord record = m_template;
    // A new template, or one whose stored path yields no usable name, is named after its creation
    // time. FreePath is asked only for a new one; an update writes to its name in the template
    // folder, replacing its own file.
    QString fileName = m_isNew ? QString() : TemplateFiles::SafeFileName(record.configFilePath);
    if (fileName.isEmpty())
        fileName = TemplateFiles::NameFor(record.creatTime);
    const QString path = m_isNew ? TemplateFiles::FreePath(fileName)
                                 : QDir(TemplateFiles::Folder()).filePath(fileName);
    record.configFilePath = path;
    record.lastRunTime = MoldworkClock::Now();

    // The file is written aside first and replaces the old one only once
    // the rows are stored: the template is saved whole or not at all.
    QString staged;
    QString error;
    if (!TemplateFiles::StageLines(path, m_lines, &staged, &error)) {
        ModalSeam::Error(parent, Tr("The template file %1 could not be written: %2\nThe template was not saved.")
                                     .arg(path, error));
        return false;
    }
    bool saved = false;
    try {
        // False is not a database error, which arrives as an exception: it means the name is taken
        // for a new template, or the loaded one is gone for an update. Both ways out drop the
        // staged file.
        saved = TemplateStore(ModuleState().database).SaveEdited(m_loadedName, record, m_beforeCommit);
    } catch (const CADOException &dbError) {
        TemplateFiles::DropStaged(staged);
        ModalSeam::Error(parent, dbError.GetErrorText() + Tr("\nThe template was not saved."));
        return false;
    }
    if (!saved) {
        TemplateFiles::DropStaged(staged);
        if (m_isNew)
            ModalSeam::Error(parent, Tr("The Template Name already exists!"));
        else
            ModalSeam::Error(parent, Tr("The template \"%1\" no longer exists. Nothing was saved.").arg(m_loadedName));
        return false;
    }
    if (!TemplateFiles::CommitStaged(staged, path, &error)) {
        TemplateFiles::DropStaged(staged);
        ModalSeam::Error(parent, Tr("The template file %1 could not be written: %2").arg(path, error));
    }
    m_template = record;
    if (manager)
        manager->TemplateSaved(m_loadedName, record);
    return true;
}
