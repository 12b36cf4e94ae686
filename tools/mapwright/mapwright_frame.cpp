/*
 * Runs the life of the one open document: builds the window around it, puts its pages behind tabs,
 * and carries out New, Open, Save, dropped files and closing. Replacing the document goes through
 * SaveModified, then a swap of the contents, then RebuildTabs, which points the views at the new
 * pages. The views hold plain pointers to pages the document owns, so the tabs must be rebuilt
 * before an event loop runs again. m_current likewise points to a page's device, a device waiting
 * on a canvas, or m_defaultComponent.
 */
#include "tools/mapwright/mapwright_frame.h"

#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "tools/mapwright/mapwright_canvas_view.h"
#include "tools/mapwright/mapwright_dialogs.h"
#include "tools/mapwright/mapwright_doc.h"
#include "tools/mapwright/mapwright_model.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {

// The recent-file list and window settings live under the profile key
// that the companion programs share.
const QString kMapwrightSettingsOrganisation = QStringLiteral("Local AppWizard-Generated Applications");
const QString kMapwrightSettingsName = QStringLiteral("Mapwright");
const QString kRecentGroup = QStringLiteral("Recent File List");
const QString kMapwrightFilter = QStringLiteral("Mapwright Files (*.top)");
const QString kMapwrightSuffix = QStringLiteral("top");

QSettings MapwrightSettings()
{
    return QSettings(kMapwrightSettingsOrganisation, kMapwrightSettingsName);
}

} // namespace

// The build order matters. BuildMenus makes the File menu that BuildEditCommands looks up and
// extends; BuildEditCommands makes the workspace tree that RebuildTabs fills; BuildToolBars takes
// its buttons from the action table both have filled; FitToolBars measures the finished bars.
CMainFrame::CMainFrame(QWidget *parent, HostAddressResolver resolveLocalHost)
    : QMainWindow(parent),
      m_doc(new CMapwrightDoc(this)),
      m_tabs(new CViewTabStrip(this)),
      m_localHost(resolveLocalHost ? resolveLocalHost() : MapwrightLocalHostAddress()),
      m_defaultComponent(std::make_unique<mapwright::CTopComponent>()),
      m_current(m_defaultComponent.get())
{
    // A wheel turn over a box the user is not in leaves its value alone.
    WheelGuard::Install();
    setCentralWidget(m_tabs);
    setAcceptDrops(true);
    // Only the shown view is attached: the new one first, so the document
    // always has a view.
    connect(m_tabs, &CViewTabStrip::ActiveViewChanged, this, [this](QWidget *view, QWidget *previous) {
        m_doc->AddView(view);
        if (previous)
            m_doc->RemoveView(previous);
        if (auto *left = qobject_cast<CMapwrightCanvasView *>(previous)) {
            left->SetLinksShown(false);
            // A device still waiting for its click was meant for the page being left, so it is
            // given up with the switch.
            DropPending(left);
        }
        ActivateTopologyPage(m_tabs->CurrentTab());
    });
    // The close button closes the tab (never the last) and marks the
    // document modified either way; the page stays in the document.
    connect(m_tabs, &CViewTabStrip::CloseClicked, this, [this] {
        if (m_tabs->GetTabCount() >= 2)
            DropPending(ActiveCanvas());   // the view goes, the current device stays
        m_tabs->CloseActiveView();
        m_doc->SetModifiedFlag(true);
    });
    connect(m_doc, &CMapwrightDoc::ModifiedChanged, this, [this] { UpdateTitle(); });
    BuildMenus();
    BuildEditCommands();
    BuildToolBars();
    RebuildTabs();
    UpdateTitle();
    FitToolBars();
}

CMainFrame::~CMainFrame()
{
    // The views point into the document's pages: they go first.
    m_tabs->DeleteAllViews();
}

// Exit must stay last with a separator right before it: BuildEditCommands finds its insertion
// point by counting back from the end.
void CMainFrame::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommand(file, kCmdNew, QStringLiteral("&New"), [this] { NewDocument(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommand(file, kCmdOpen, QStringLiteral("&Open..."), [this] {
        QFileDialog dialog(this, QStringLiteral("Open"), QString(), kMapwrightFilter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ModalSeam::Exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            OpenDocument(dialog.selectedFiles().first());
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommand(file, kCmdSave, QStringLiteral("&Save..."), [this] { Save(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addAction(QStringLiteral("Save &As..."), this, [this] { SaveAs(); });
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("Recent File"));
    FillRecentMenu();
    file->addSeparator();
    AddCommand(file, kCmdExit, QStringLiteral("E&xit"), [this] { close(); });
}

void CMainFrame::ShowAbout()
{
    CAboutDlg about(this);
    ModalSeam::Exec(&about);
}

// The first page of a new document: "All" on an 800 x 600 canvas.
std::unique_ptr<mapwright::CTopView> CMainFrame::NewFirstPage()
{
    auto page = std::make_unique<mapwright::CTopView>();
    // The height comes first in the braces, the width second.
    page->m_canvas = CTopCanvas{CMapwrightCanvasView::kDefaultCanvasHeight, CMapwrightCanvasView::kDefaultCanvasWidth};
    return page;
}

CMapwrightCanvasView *CMainFrame::NewCanvasView()
{
    auto *view = new CMapwrightCanvasView(m_doc);
    // A function, not a copy of the list, so the view also gets networks learned after it was
    // made.
    view->SetKnownNetworks([this] { return m_networks; });
    view->SetLocalHostAddress(m_localHost);
    connect(view, &CMapwrightCanvasView::ComponentPlaced, this, [this](mapwright::CTopComponent *placed) {
        m_current = placed;
        UpdateCommandStates();
    });
    connect(view, &CMapwrightCanvasView::ComponentMenuRequested, this,
            [this](mapwright::CTopComponent *component, QPoint global) { ComponentMenu(component)->popup(global); });
    connect(view, &CMapwrightCanvasView::ComponentDoubleClicked, this, [this](mapwright::CTopComponent *component) {
        SelectComponent(component);
        ShowCurrentComponentInfo();
    });
    return view;
}

// Every page behind a tab of its own, and the workspace tree of the nodes.
// The shown view stays (it becomes the first page's), the others go with
// their tabs. A document without pages gets the page "All".
void CMainFrame::RebuildTabs()
{
    // The old contents may be gone already while m_current still points into them; it is replaced
    // without being read.
    ResetCurrentComponent();
    m_workspace->Rebuild(m_doc->Nodes());
    m_tabs->RemoveAllViews();
    auto &pages = m_doc->Contents().pages;
    // Adding the page leaves the modified flag alone, so closing an untouched new document asks
    // nothing.
    if (pages.empty())
        pages.push_back(NewFirstPage());
    auto *kept = qobject_cast<CMapwrightCanvasView *>(m_tabs->ActiveView());
    for (size_t i = 0; i < pages.size(); ++i) {
        mapwright::CTopView *page = pages[i].get();
        CMapwrightCanvasView *view = i == 0 && kept ? kept : NewCanvasView();
        view->LoadPage(page);
        m_tabs->AddView(page->m_strLabel, view, page->m_strToolTip);
    }
    m_tabs->SelectView(0);
    // Called directly, because the kept view may be the shown one already, and then no change of
    // view would bring up the devices of its new page.
    ActivateTopologyPage(0);
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QStringLiteral("%1%2 - Mapwright").arg(m_doc->Title(), m_doc->IsModified() ? "*" : ""));
}

// True means the caller may go on: nothing was modified, the answer was No, or the save succeeded.
// Cancel, a failed save and a cancelled Save As all give false, and the caller then leaves the
// document as it is.
bool CMainFrame::SaveModified()
{
    if (!m_doc->IsModified())
        return true;
    const auto answer = ModalSeam::Message(this, ModalSeam::Icon::Question,
                                           QStringLiteral("Save changes to %1?").arg(m_doc->Title()),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || Save();
}

bool CMainFrame::NewDocument()
{
    if (!SaveModified())
        return false;
    m_doc->DeleteContents();
    m_doc->SetPathName(QString());
    m_doc->SetModifiedFlag(false);
    RebuildTabs();
    UpdateTitle();
    return true;
}

bool CMainFrame::OpenDocument(const QString &path)
{
    if (!SaveModified())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString error;
    const bool opened = m_doc->OpenDocument(absolute, &error);
    if (!opened) {
        // A failed read drops the path too, so the next Save asks for a name instead of writing
        // the empty document over the file that could not be read.
        m_doc->SetPathName(QString());
        m_doc->SetModifiedFlag(false);
    }
    // The views still point at the replaced pages, so they are rebuilt before the error box runs
    // its event loop and lets the window repaint.
    RebuildTabs();
    UpdateTitle();
    if (!opened) {
        ModalSeam::Error(this, error);
        return false;
    }
    AddRecentFile(absolute);
    return true;
}

bool CMainFrame::Save()
{
    if (m_doc->PathName().isEmpty())
        return SaveAs();
    QString error;
    if (!m_doc->SaveDocument(m_doc->PathName(), &error)) {
        ModalSeam::Error(this, error);
        return false;
    }
    UpdateTitle();
    return true;
}

bool CMainFrame::SaveAs()
{
    QFileDialog dialog(this, QStringLiteral("Save As"), m_doc->PathName(), kMapwrightFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "net" becomes "net.top".
    dialog.setDefaultSuffix(kMapwrightSuffix);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    QString error;
    if (!m_doc->SaveDocument(path, &error)) {
        ModalSeam::Error(this, error);
        return false;
    }
    AddRecentFile(path);
    UpdateTitle();
    return true;
}

QStringList CMainFrame::RecentFiles() const
{
    QSettings settings = MapwrightSettings();
    settings.beginGroup(kRecentGroup);
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

// Moves the path to the front. With A, B, C, D stored, adding C gives C, A, B, D, and adding E
// gives E, A, B, C, since only four are written back. The comparison is of exact text, which is
// why callers pass absolute paths.
void CMainFrame::AddRecentFile(const QString &path)
{
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    QSettings settings = MapwrightSettings();
    settings.beginGroup(kRecentGroup);
    // value() gives an empty text past the end of the list; it blanks the unused entries, which
    // RecentFiles skips.
    for (int i = 1; i <= kRecentFileCount; ++i)
        settings.setValue(QStringLiteral("File%1").arg(i), files.value(i - 1));
    settings.sync();
    FillRecentMenu();
}

// Refills the same QMenu instead of making another, because the arrow of the Open button shows
// this object too.
void CMainFrame::FillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = RecentFiles();
    m_recentMenu->setEnabled(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)), this,
                                [this, file] { OpenDocument(file); });
    }
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (SaveModified())
        event->accept();
    else
        event->ignore();
}

// URLs of any kind are let in here; whether one is a local file is decided only at the drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// One document at a time: the first local file dropped is opened.
void CMainFrame::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            OpenDocument(url.toLocalFile());
            return;
        }
    }
}

QString MapwrightCommandLineFile(const QStringList &arguments)
{
    // value() gives an empty text when the program was started without arguments, where an index
    // would be out of range.
    return arguments.value(1);
}
