#pragma once

#include <QObject>
#include <QTimer>

class CAirwardenApp;

// The end that a termination signal asks for: the program ends within
// moments and asks nothing, whatever window is open. Begin tells every
// module that the program is ending (ProcessEnding), answers every message
// box from then on without showing it (with the choice that changes
// nothing: No, else Cancel, else OK; the text goes to standard error) and
// cancels every dialog that would be run, cancels the firmware upgrades
// running in the plug-ins (each named in the log) and every progress
// window (their owners' work ends at its next step). Then, a tick at a
// time, it cancels the dialogs and menus still open until only the main
// event loop runs, and ends that loop; the shut-down follows in its order
// (CAirwardenApp::ExitInstance).
class CProgramEnd : public QObject
{
    Q_OBJECT
public:
    explicit CProgramEnd(CAirwardenApp &app, QObject *parent = nullptr);

    void Begin();
    bool HasBegun() const { return m_begun; }
    // The main event loop is about to run: from now on the end ends it (before,
    // start-up returns and its caller ends the program).
    void MainLoopStarts() { m_mainLoop = true; }

private:
    void Tick();

    CAirwardenApp &m_app;
    QTimer m_ticker;
    bool m_begun = false;
    bool m_mainLoop = false;
};
