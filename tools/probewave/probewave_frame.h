#pragma once

#include "tools/probewave/probewave_view.h"

#include <QMainWindow>
#include <QTimer>

class CProbewaveDoc;
class IScanSource;
class QAction;
class QLabel;
class QMenu;

// Probewave's window: a fixed 1020 x 750 frame captioned "Probewave" with
// the form, a toolbar (Save As, About), and a status bar whose first pane
// follows the run ("Scan" and a dot more each second, or "Stop") and whose
// second shows the date and time. The File menu lists the four files used
// last.
class CProbewaveFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1020;
    static constexpr int kHeight = 750;
    static constexpr int kRecentFiles = 4;

    CProbewaveFrame(CProbewaveDoc *document, IScanSource *source, QWidget *parent = nullptr);

    CProbewaveView *View() const { return m_view; }
    QAction *SaveAsAction() const { return m_saveAs; }
    QLabel *StatusPane(int index) const { return index == 0 ? m_statusText : m_clock; }
    // The room the status bar's message has, left of the clock's pane.
    int NoteWidth() const;
    QStringList RecentFiles() const;

    // Ctrl+O: asks for a survey file and opens it.
    void OpenCommand();
    // Opens a survey file; a failure is told in a message box.
    bool OpenFile(const QString &path);
    void About();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void TickStatus();
    void ShowNote(const QString &note);
    void OnRunState(CProbewaveView::RunState state);
    void RememberFile(const QString &path);
    void FillRecentMenu();

    CProbewaveDoc *m_document;
    CProbewaveView *m_view;
    QAction *m_saveAs = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_recentSeparator = nullptr;
    QList<QAction *> m_recentActions;
    QLabel *m_statusText;
    QLabel *m_clock;
    QTimer m_clockTimer;
    CProbewaveView::RunState m_state = CProbewaveView::RunState::Idle;
    QString m_status;
};
