#include "plugins/shell/plugin_frame.h"

#include "common/controls/window_look.h"
#include "common/controls/modal_seam.h"
#include "common/controls/page_binder_base.h"
#include "common/controls/window_status.h"
#include "plugins/shell/about_dlg.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/navigation_bar.h"
#include "plugins/shell/page_title.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/plugin_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// A stack of pages as large as the page it shows, so that the scroll area
// around it scrolls only when that page needs more room than the view.
class CurrentPageStack : public QStackedWidget
{
public:
    explicit CurrentPageStack(QWidget *parent) : QStackedWidget(parent)
    {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return Current(&QWidget::sizeHint); }
    QSize minimumSizeHint() const override { return Current(&QWidget::minimumSizeHint); }

private:
    QSize Current(QSize (QWidget::*hint)() const) const
    {
        const QWidget *page = currentWidget();
        return page ? (page->*hint)() : QSize();
    }
};

// Scrolls a page area by whole lines of a fixed height: a third of the
// system's wheel lines per notch, at least one line. With nothing to scroll
// the wheel is not taken, and goes on to the page's parents.
class WheelByLines : public QObject
{
public:
    WheelByLines(QScrollArea *area, int linePixels) : QObject(area), m_area(area), m_line(linePixels)
    {
        // The bars' arrows step by the same lines, both ways.
        area->verticalScrollBar()->setSingleStep(linePixels);
        area->horizontalScrollBar()->setSingleStep(linePixels);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        QScrollBar *bar = m_area->verticalScrollBar();
        if (bar->minimum() == bar->maximum())
            return false;
        m_delta += static_cast<QWheelEvent *>(event)->angleDelta().y();
        const int notches = m_delta / QWheelEvent::DefaultDeltasPerStep;
        m_delta -= notches * QWheelEvent::DefaultDeltasPerStep;
        const int lines = std::max(1, QApplication::wheelScrollLines() / 3);
        bar->setValue(bar->value() - notches * lines * m_line);
        return true;
    }

private:
    QScrollArea *m_area;
    int m_line;
    int m_delta = 0;
};

// Dialog units in pixels for `font`: a quarter of its average letter width
// across, an eighth of its height down.
QSize DialogUnitsToPixels(const QSize &units, const QFont &font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int letterWidth = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return {units.width() * letterWidth / 4, units.height() * metrics.height() / 8};
}
constexpr int kBarWidthShare = 7;
constexpr int kSmallestSizeDivisor = 2;
constexpr char kBusyMessage[] = "Packet transmiting, Please close window later.";
constexpr char kNoHostMessage[] = "Airwarden didn't running";
constexpr char kHelpMenu[] = "H&elp";
constexpr char kCloseText[] = "&Close";
constexpr char kAboutText[] = "&About";

const PluginPageRow *RowOfCommand(const PluginModelDescription &model, int command)
{
    for (const PluginPageRow &row : model.pages) {
        if (command != 0 && row.command == command)
            return &row;
    }
    return nullptr;
}

} // namespace

CPluginFrame::CPluginFrame(const PluginModelDescription &model, QWidget *parent)
    : QMainWindow(parent), m_model(model),
      // Found by its title as the window itself would be: the model text.
      m_window(std::make_unique<MessageWindow>(QLatin1String(model.identity->modelName)))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A caption with system menu, minimise and maximise boxes: the window
    // grows with the screen, the page host scrolling what does not fit.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_window->SetHandler([this](const WindowMessage &message) { return OnMessage(message); });
}

CPluginFrame::~CPluginFrame()
{
    // Every binder is closed before any page goes: its requests still out
    // are abandoned, so no late reply carries a page's chain of requests
    // on into pages already half gone, and the window closes at once.
    for (CPageBinderBase *binder : findChildren<CPageBinderBase *>())
        binder->Close();
    RestoreHost();
}

bool CPluginFrame::Create()
{
    setObjectName(QStringLiteral("pluginFrame"));
    setWindowTitle(QLatin1String(m_model.identity->modelName));
    statusBar()->setObjectName(QStringLiteral("statusPane"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_bar = new CNavigationBar(m_splitter);
    m_view = new QWidget(m_splitter);
    m_splitter->addWidget(m_bar);
    m_splitter->addWidget(m_view);
    m_splitter->setChildrenCollapsible(false);
    // A larger window widens the page host, not the bar.
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    const QSize size = m_model.frameDialogUnits.isEmpty()
                           ? kDesignedSize
                           : DialogUnitsToPixels(m_model.frameDialogUnits, QApplication::font());
    // Made at its designed size; the user may make it larger, or smaller
    // down to half of it, and the page host scrolls.
    resize(size);
    setMinimumSize(size / kSmallestSizeDivisor);
    const int barWidth = size.width() / kBarWidthShare;
    m_splitter->setSizes({barWidth, size.width() - barWidth});
    CreateMenu();
    CreateBar();
    CreatePageHost();
    return true;
}

void CPluginFrame::CreatePageHost()
{
    m_title = new CPageTitle(m_view);
    // The pages scroll below the banner when the view is smaller than the
    // page shown; the stack takes the size of that page, not of the largest.
    auto *scroller = new QScrollArea(m_view);
    scroller->setObjectName(QStringLiteral("pageScroller"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    m_stack = new CurrentPageStack(scroller);
    m_stack->setObjectName(QStringLiteral("pageStack"));
    scroller->setWidget(m_stack);
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(scroller, 1);
    if (m_model.wheelLinePixels > 0)
        scroller->viewport()->installEventFilter(new WheelByLines(scroller, m_model.wheelLinePixels));

    PluginModule::LoadMessageFiles(m_model.identity->FolderName());
    CPluginPage::SetModelButtonMaker(m_model.makeButton);
    QList<const PluginPageRow *> rows;
    for (const PluginPageRow &row : m_model.pages)
        rows << &row;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PluginPageRow *a, const PluginPageRow *b) { return a->makeRank < b->makeRank; });
    for (const PluginPageRow *rowPointer : std::as_const(rows)) {
        const PluginPageRow &row = *rowPointer;
        CPluginPage *page = row.make(*this, m_stack);
        page->SetStatusBar(statusBar());
        connect(page, &CSettingsPage::ApplyRequested, this, &CPluginFrame::ApplyToSelectedDevices);
        m_stack->addWidget(page);
        m_pages.insert(row.id, page);
    }
    if (m_model.pagesMade)
        m_model.pagesMade(*this);
    if (!m_model.pages.isEmpty()) {
        const PluginPageRow &first = m_model.pages.first();
        m_current = Page(first.id);
        m_stack->setCurrentWidget(m_current);
        m_title->SetTitle(QLatin1String(first.item));
    }
    // PlugInit showed the wait cursor while the window was made.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void CPluginFrame::CreateBar()
{
    m_bar->SetIcons(PageIconImages());
    m_bar->SetColors(m_model.barBackground, Qt::white);
    for (const PluginFolder &folder : m_model.folders)
        m_bar->AddFolder(QLatin1String(folder.text), folder.data);
    for (const PluginPageRow &row : m_model.pages) {
        if (row.folder >= 0)
            m_bar->AddItem(row.folder, QLatin1String(row.item), int(row.icon));
    }
    m_bar->SelectFolder(0);
    connect(m_bar, &CNavigationBar::ItemClicked, this, &CPluginFrame::ChooseItem);
}

void CPluginFrame::CreateMenu()
{
    const auto addItem = [this](QMenu *menu, const char *text, int command, const char *prompt = nullptr) {
        QAction *action = menu->addAction(QLatin1String(text));
        if (prompt)
            action->setStatusTip(QLatin1String(prompt));
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        m_actions.insert(command, action);
        return action;
    };
    // A menu that closes lets go of its highlighted item's prompt.
    const auto addMenu = [this](const char *title) {
        QMenu *menu = menuBar()->addMenu(QLatin1String(title));
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowPrompt(QString()); });
        return menu;
    };
    for (int folder = 0; folder < m_model.folders.size(); ++folder) {
        // A folder without a menu title is reached from the bar only.
        if (!m_model.folders[folder].menuTitle)
            continue;
        QMenu *menu = addMenu(m_model.folders[folder].menuTitle);
        QList<const PluginPageRow *> rows;
        for (const PluginPageRow &row : m_model.pages) {
            if (row.folder == folder && row.menuText && row.command != 0)
                rows << &row;
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const PluginPageRow *a, const PluginPageRow *b) { return a->menuRank < b->menuRank; });
        for (const PluginPageRow *row : std::as_const(rows))
            addItem(menu, row->menuText, row->command, row->menuPrompt)->setEnabled(row->menuEnabled);
        if (folder == 0 && m_model.closeCommand != 0) {
            menu->addSeparator();
            addItem(menu, kCloseText, m_model.closeCommand);
        }
    }
    if (m_model.aboutCommand != 0)
        addItem(addMenu(kHelpMenu), kAboutText, m_model.aboutCommand, m_model.aboutPrompt);
}

CPluginPage *CPluginFrame::CurrentPage() const
{
    return m_current;
}

QAction *CPluginFrame::Action(int command) const
{
    return m_actions.value(command);
}

WindowHandle CPluginFrame::MessageHandle() const
{
    return m_window ? m_window->Handle() : 0;
}

void CPluginFrame::ShowOverHost()
{
    // Over the window the user worked in (the host's), else mid-screen.
    QWidget *host = HostWindow::FrameWidget();
    WindowPlacement::CentreOver(this, host ? host : parentWidget());
    KeepAbove(host);
    m_hostDisabled = HostWindow::SetFrameEnabled(false);
    show();
    raise();
    activateWindow();
    if (m_model.connectionTest && !m_model.connectionTest(*this))
        return;
    for (const int id : m_model.firstPages) {
        if (CPluginPage *page = Page(id))
            page->Refresh();
    }
}

// The window belongs to the host's frame as a dialog would: it stays above
// the frame, which takes no input while it is open. It is no child of the
// frame's widgets, which would disable it with the frame.
void CPluginFrame::KeepAbove(QWidget *owner)
{
    if (!owner)
        return;
    QWidget *ownerWindow = owner->window();
    ownerWindow->winId();
    winId();
    windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

void CPluginFrame::RestoreHost()
{
    if (!m_hostDisabled)
        return;
    m_hostDisabled = false;
    HostWindow::SetFrameEnabled(true);
}

void CPluginFrame::ShowPage(const PluginPageRow &row, const QString &title, bool fromBar)
{
    if (!fromBar && row.folder >= 0)
        m_bar->SelectFolder(row.folder);
    CPluginPage *page = Page(row.id);
    if (!page)
        return;
    m_stack->setCurrentWidget(page);
    m_current = page;
    m_title->SetTitle(title);
    if (!fromBar && row.menuChoice)
        row.menuChoice(page);
    if (row.refresh)
        page->Refresh();
}

void CPluginFrame::ChooseItem(const QString &text)
{
    for (const PluginPageRow &row : m_model.pages) {
        if (text == QLatin1String(row.item)) {
            ShowPage(row, text, true);
            return;
        }
    }
    // An item of no page still names the title.
    m_title->SetTitle(text);
}

void CPluginFrame::ChooseCommand(int command)
{
    if (const PluginPageRow *row = RowOfCommand(m_model, command))
        ShowPage(*row, QLatin1String(row->menuTitle ? row->menuTitle : row->item), false);
}

void CPluginFrame::OnCommand(int command)
{
    if (command == m_model.closeCommand) {
        close();
        return;
    }
    if (command == m_model.aboutCommand) {
        CAboutDlg box(m_model, this);
        CPlugInApp::Instance().SetAboutBox(&box);
        ModalSeam::Exec(&box);
        CPlugInApp::Instance().SetAboutBox(nullptr);
        return;
    }
    ChooseCommand(command);
}

void CPluginFrame::RemovePageItem(int command)
{
    const PluginPageRow *row = RowOfCommand(m_model, command);
    if (!row || row->folder < 0)
        return;
    const int position = int(m_bar->Items(row->folder).indexOf(QLatin1String(row->item)));
    if (position >= 0)
        m_bar->RemoveItem(row->folder, position);
    delete m_actions.take(command);
}

bool CPluginFrame::IsAnyPageBusy() const
{
    return std::any_of(m_model.pages.cbegin(), m_model.pages.cend(), [this](const PluginPageRow &row) {
        const CPluginPage *page = Page(row.id);
        return row.closeGuard && page && page->IsBusy();
    });
}

bool CPluginFrame::CheckPages()
{
    for (const PluginPageRow &row : m_model.pages) {
        CPluginPage *page = Page(row.id);
        const PageCheck check = page->CheckAll();
        if (check.Passed())
            continue;
        if (check.bringToFront) {
            if (m_model.prepareRefusal)
                m_model.prepareRefusal(*this, page, check);
            ChooseCommand(row.command);
        }
        page->Refuse(check);
        return false;
    }
    return true;
}

bool CPluginFrame::ApplyToSelectedDevices()
{
    if (!CheckPages())
        return false;
    m_configKeys.clear();
    for (const PluginPageRow &row : m_model.pages)
        m_configKeys << Page(row.id)->ConfigKeys();
    if (!m_model.applyHandsKeysToHost)
        return true;
    hide();
    if (!HostWindow::Frame()) {
        ModalSeam::Message(m_view, ModalSeam::Icon::Warning, QLatin1String(kNoHostMessage));
        return false;
    }
    // The host takes input again before it hears of the apply: the window
    // that disabled it is going.
    RestoreHost();
    HostWindow::SendApply();
    deleteLater();
    return true;
}

// A menu item's prompt stands in the status pane while the item is
// highlighted; when the menu lets go of it, the pane shows again what the
// pages last wrote there (also a line that came while the prompt stood).
bool CPluginFrame::event(QEvent *event)
{
    if (event->type() != QEvent::StatusTip)
        return QMainWindow::event(event);
    ShowPrompt(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
}

void CPluginFrame::ShowPrompt(const QString &prompt)
{
    QStatusBar *pane = statusBar();
    const bool promptShown = !m_prompt.isNull();
    // A line written meanwhile is what the pane holds under the prompt now.
    if (!promptShown || pane->currentMessage() != m_prompt)
        m_underPrompt = pane->currentMessage();
    if (prompt.isEmpty()) {
        if (promptShown)
            pane->showMessage(m_underPrompt);
        m_prompt = QString();
        return;
    }
    m_prompt = prompt;
    pane->showMessage(prompt);
}

void CPluginFrame::closeEvent(QCloseEvent *event)
{
    if (IsAnyPageBusy()) {
        ModalSeam::Message(this, ModalSeam::Icon::Information, QLatin1String(kBusyMessage));
        event->ignore();
        return;
    }
    RestoreHost();
    event->accept();
}

void CPluginFrame::ShowStatusText(const QString &text, int length)
{
    const QString shown = length >= 0 ? text.left(length) : text;
    // Straight into the pane on the window's thread; from another thread
    // the line waits for the window's event loop.
    QMetaObject::invokeMethod(this, [this, shown] { WindowStatus::Show(statusBar(), shown); }, Qt::AutoConnection);
}

qintptr CPluginFrame::OnMessage(const WindowMessage &message)
{
    if (message.message == WM_COPYDATA)
        WindowStatus::Show(statusBar(), message.copyData.Text());
    return 0;
}
