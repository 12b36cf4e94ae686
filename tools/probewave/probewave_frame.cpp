/*
 * Builds the window around the survey form and ties the form's signals to the menus, the toolbar
 * and the status bar. A one-second timer drives both the clock and the run's text, which depends
 * on the last run state the view reported. Files opened here and files the view reports as used go
 * through RememberFile, which keeps the list in the settings and refills the menu from there.
 * Closing asks about unsaved data first and stops the run only once the answer allows it.
 */
#include "tools/probewave/probewave_frame.h"

#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "tools/probewave/probewave_doc.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr char kFrameTitle[] = "Probewave";
constexpr char kFrameAskOnClose[] = "Application will be close, do you save these data into disk?";
constexpr char kFrameScan[] = "Scan";
constexpr char kFrameStop[] = "Stop";
constexpr char kFrameRecentGroup[] = "Recent File List";
constexpr int kFrameClockMs = 1000;
constexpr int kFrameNoteMargin = 6;

} // namespace

CProbewaveFrame::CProbewaveFrame(CProbewaveDoc *document, IScanSource *source, QWidget *parent)
    : QMainWindow(parent), m_document(document), m_view(new CProbewaveView(document, source, this)),
      m_statusText(new QLabel(this)), m_clock(new QLabel(this))
{
    // A wheel turn over a box the user is not in leaves its value alone.
    WheelGuard::Install();
    setWindowTitle(QString::fromLatin1(kFrameTitle));
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setCentralWidget(m_view);
    BuildMenus();
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->addPermanentWidget(m_clock);
    // Stays in the pane until a run begins, as TickStatus leaves the text alone while the state is
    // Idle.
    m_statusText->setText(m_view->Unavailable());

    connect(m_view, &CProbewaveView::RunStateChanged, this, &CProbewaveFrame::OnRunState);
    // Each scan starts the text afresh; TickStatus then adds the dots, so after three ticks it
    // reads "Scan...".
    connect(m_view, &CProbewaveView::ScanStarted, this, [this] {
        m_status = QString::fromLatin1(kFrameScan);
        m_statusText->setText(m_status);
    });
    connect(m_view, &CProbewaveView::StatusNote, this, &CProbewaveFrame::ShowNote);
    // When the message goes, the tool tip that belongs to it goes too.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (message.isEmpty())
            statusBar()->setToolTip(QString());
    });
    // BuildMenus must have run by now: the connection takes the action's pointer as it is.
    connect(m_view, &CProbewaveView::MaySaveChanged, m_saveAs, &QAction::setEnabled);
    connect(m_view, &CProbewaveView::FileUsed, this, &CProbewaveFrame::RememberFile);
    connect(&m_clockTimer, &QTimer::timeout, this, &CProbewaveFrame::TickStatus);
    m_clockTimer.start(kFrameClockMs);
    TickStatus();
}

void CProbewaveFrame::BuildMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->addAction(tr("&Open..."), QKeySequence::Open, this, &CProbewaveFrame::OpenCommand);
    m_fileMenu->addAction(tr("&Save"), QKeySequence::Save, m_view, &CProbewaveView::Save);
    m_saveAs = m_fileMenu->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save &As..."), m_view,
                                     [this] { m_view->SaveSurvey(true); });
    m_saveAs->setEnabled(false);
    m_recentSeparator = m_fileMenu->addSeparator();
    for (int i = 0; i < kRecentFiles; ++i) {
        // The entries are made once and stay; FillRecentMenu changes their text, path and
        // visibility, and the path is read only when an entry is triggered.
        QAction *recent = m_fileMenu->addAction(QString());
        connect(recent, &QAction::triggered, this, [this, recent] { OpenFile(recent->data().toString()); });
        m_recentActions << recent;
    }
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(tr("E&xit"), this, &QWidget::close);

    QToolBar *toolbar = addToolBar(tr("Toolbar"));
    toolbar->setMovable(false);
    // The same action as in the menu, so enabling or disabling it changes both places.
    toolbar->addAction(m_saveAs);
    toolbar->addSeparator();
    QAction *about = toolbar->addAction(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                                        tr("&About Probewave..."), this, &CProbewaveFrame::About);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    QAction *showToolbar = toolbar->toggleViewAction();
    showToolbar->setText(tr("&Toolbar"));
    view->addAction(showToolbar);
    QAction *showStatus = view->addAction(tr("&Status Bar"));
    showStatus->setCheckable(true);
    showStatus->setChecked(true);
    connect(showStatus, &QAction::toggled, statusBar(), &QWidget::setVisible);
    menuBar()->addMenu(tr("&Help"))->addAction(about);
    FillRecentMenu();
}

// The note's message, cut with an ellipsis where the clock's pane begins;
// the whole note, each line of its details too, is the status bar's tool tip
// for as long as the message shows.
void CProbewaveFrame::ShowNote(const QString &note)
{
    const QString message = ScanNoteMessage(note);
    const QString shown = statusBar()->fontMetrics().elidedText(message, Qt::ElideRight, NoteWidth());
    // No tool tip when the bar shows the whole note. It is set before the message, whose change
    // signal clears it only for an empty text.
    statusBar()->setToolTip(note == shown ? QString() : note);
    statusBar()->showMessage(shown);
}

int CProbewaveFrame::NoteWidth() const
{
    // The status bar writes its message from a few pixels inside its left
    // edge up to the first pane that stays (before the bar is laid out, the
    // clock's pane takes the room it asks for at the window's right).
    const int clockLeft = m_clock->x() > 0 ? m_clock->x() : width() - m_clock->sizeHint().width();
    // A clock at x = 900 leaves 900 - 12 = 888 pixels; a very narrow room gives 0, not a negative
    // width.
    return std::max(0, clockLeft - 2 * kFrameNoteMargin);
}

void CProbewaveFrame::TickStatus()
{
    m_clock->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    if (m_state == CProbewaveView::RunState::Scanning) {
        m_status += QLatin1Char('.');
        m_statusText->setText(m_status);
    } else if (m_state == CProbewaveView::RunState::Stopped) {
        m_statusText->setText(QString::fromLatin1(kFrameStop));
    }
}

void CProbewaveFrame::OnRunState(CProbewaveView::RunState state)
{
    m_state = state;
    // Shown at once, not at the next tick. A run that begins gets its text from ScanStarted
    // instead.
    if (state == CProbewaveView::RunState::Stopped)
        m_statusText->setText(QString::fromLatin1(kFrameStop));
}

QStringList CProbewaveFrame::RecentFiles() const
{
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kFrameRecentGroup));
    QStringList files;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Empty slots are skipped, so the result has no gaps even when the settings have.
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

// Moves the file to the front without doubling it: with a, b, c, d stored, using c gives c, a, b,
// d, and using e gives e, a, b, c, since just kRecentFiles slots are written.
void CProbewaveFrame::RememberFile(const QString &path)
{
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kFrameRecentGroup));
    // Slots past the end of the list are written as empty, which clears old names.
    for (int i = 0; i < kRecentFiles; ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), files.value(i));
    // Reads through another QSettings object, which sees the values just set.
    FillRecentMenu();
}

void CProbewaveFrame::FillRecentMenu()
{
    const QStringList files = RecentFiles();
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction *action = m_recentActions.at(i);
        action->setVisible(i < files.size());
        // The path is put in last, so a percent sign in it is not taken for a place marker.
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(files.value(i)));
        action->setData(files.value(i));
    }
    m_recentSeparator->setVisible(!files.isEmpty());
}

void CProbewaveFrame::OpenCommand()
{
    QFileDialog dialog(this, tr("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Floorcast Files (*.stp)"), tr("All Files (*.*)")});
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenFile(dialog.selectedFiles().first());
}

bool CProbewaveFrame::OpenFile(const QString &path)
{
    // A file's contents would replace the records the run is still adding to.
    if (m_view->IsRunning()) {
        ModalSeam::Information(this, tr("Stop the run before opening a survey file."));
        return false;
    }
    QString problem;
    if (!m_document->Open(path, &problem)) {
        ModalSeam::Error(this, problem);
        return false;
    }
    // Reached once the file is read, so a file that failed to open is not put on the list.
    RememberFile(path);
    return true;
}

void CProbewaveFrame::About()
{
    ModalSeam::Information(this, tr("Probewave\n\nThe site-survey scanner of the Airwarden suite."));
}

void CProbewaveFrame::closeEvent(QCloseEvent *event)
{
    if (m_document->IsModified()) {
        const QMessageBox::StandardButton answer =
            ModalSeam::Message(this, ModalSeam::Icon::Question, QString::fromLatin1(kFrameAskOnClose),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A run not written keeps the program open, so nothing is lost.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !m_view->SaveSurvey(true))) {
            event->ignore();
            return;
        }
        // Comes after a finished save or a No, so a further close event does not ask again.
        m_document->SetModifiedFlag(false);
    }
    m_view->Stop();
    event->accept();
}
