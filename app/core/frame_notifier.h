#pragma once

#include "app/core/event_recorder.h"
#include "platform/message_window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <mutex>

class CActionLog;

// Tells the main frame what the event recorder stored, without ever making
// the recorder wait for the user-interface thread:
// - the poll lines go to the frame as WM_COPYDATA (posted, in order), the
//   trap lines straight into the message bar, which takes lines in batches;
// - the frame's notices (WM_MAINFRAME_NOTICE) are gathered and sent on the
//   user-interface thread once per turn of its event loop: every device
//   state change (type 10), the newest stored event of each kind (type 5:
//   the views read what is new from the table), and each "reach to max"
//   line once (type 4);
// - a database error is shown in a message box, one at a time;
// - the recorder's own lines (storing stopped or resumed, events dropped)
//   go into the message bar and, as the action log's lines, into "log.txt".
class CFrameNotifier : public QObject, public CEventSink
{
    Q_OBJECT
public:
    // `frameWindow` receives the messages; `owner` parents the error box;
    // `log` (may be null) writes "log.txt".
    CFrameNotifier(WindowHandle frameWindow, QWidget *owner, CActionLog *log = nullptr);
    ~CFrameNotifier() override;

    // Any thread (the recorder's).
    void Deliver(RecordedBatch &&batch) override;

    // Sends what is gathered now (the user-interface thread).
    void Flush();
    // How many gathered sends were made, for the tests' count of coalescing.
    int Flushes() const { return m_flushes; }

private:
    struct Pending
    {
        QList<RecordedBatch::StateChange> stateChanges;
        int lastTrapEventId = 0;
        int lastSystemEventId = 0;
        QStringList textNotices;
        QString databaseError;
    };

    WindowHandle m_frameWindow;
    QPointer<QWidget> m_owner;
    CActionLog *m_log;
    std::mutex m_mutex;
    Pending m_pending;
    bool m_flushQueued = false;
    bool m_showingError = false;
    int m_flushes = 0;
};
