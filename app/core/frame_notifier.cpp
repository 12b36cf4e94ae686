/*
 * Carries what the recorder stored over to the frame in two steps. Deliver, on the recorder's
 * thread, passes message and log lines on at once and merges the rest into m_pending under
 * m_mutex; Flush, on the user-interface thread, takes that record whole and sends it as notices.
 * m_flushQueued ties the two together: it is set when a Flush is queued and cleared when one takes
 * the record.
 */
#include "app/core/frame_notifier.h"

#include "app/core/action_log.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "common/controls/modal_seam.h"

#include <QColor>
#include <QMetaObject>

namespace {
// The category of the recorder's "log.txt" lines.
constexpr char kLogCategory[] = "EventRecorder";
} // namespace

CFrameNotifier::CFrameNotifier(WindowHandle frameWindow, QWidget *owner, CActionLog *log)
    : m_frameWindow(frameWindow), m_owner(owner), m_log(log)
{
}

CFrameNotifier::~CFrameNotifier() = default;

void CFrameNotifier::Deliver(RecordedBatch &&batch)
{
    for (const RecordedBatch::CopyLine &line : std::as_const(batch.pollLines))
        MessageWindows::PostCopyData(m_frameWindow, CopyDataRecord::FromText(line.kind, line.text));
    for (const RecordedBatch::ColoredLine &line : std::as_const(batch.lines))
        CMainFrame::AddMessageLine(line.text, QColor::fromRgb(line.color));
    if (m_log) {
        for (const QString &line : std::as_const(batch.logLines))
            m_log->WriteLogFile(QLatin1String(kLogCategory), line);
    }

    bool queue = false;
    {
        std::lock_guard guard(m_mutex);
        m_pending.stateChanges.append(batch.stateChanges);
        // An id of 0 means the batch has no event of that kind, so the earlier id stays. Trap ids
        // 41 and then 57 delivered before one Flush leave 57.
        if (batch.lastTrapEventId)
            m_pending.lastTrapEventId = batch.lastTrapEventId;
        if (batch.lastSystemEventId)
            m_pending.lastSystemEventId = batch.lastSystemEventId;
        for (const QString &text : std::as_const(batch.textNotices)) {
            if (!m_pending.textNotices.contains(text))
                m_pending.textNotices.append(text);
        }
        if (!batch.databaseError.isEmpty())
            m_pending.databaseError = batch.databaseError;
        const bool anything = !m_pending.stateChanges.isEmpty() || m_pending.lastTrapEventId
                              || m_pending.lastSystemEventId || !m_pending.textNotices.isEmpty()
                              || !m_pending.databaseError.isEmpty();
        // Three batches within one turn of the event loop queue one Flush: the first sets the flag
        // and the others only add to m_pending.
        queue = anything && !m_flushQueued;
        m_flushQueued = m_flushQueued || queue;
    }
    if (queue)
        QMetaObject::invokeMethod(this, &CFrameNotifier::Flush, Qt::QueuedConnection);
}

void CFrameNotifier::Flush()
{
    Pending pending;
    {
        // The lock covers just the taking, so Deliver does not wait while views or the error box
        // run. With the flag cleared here, a batch that arrives during the sends queues the next
        // Flush.
        std::lock_guard guard(m_mutex);
        pending = std::move(m_pending);
        m_pending = Pending();
        m_flushQueued = false;
    }
    ++m_flushes;
    auto send = [this](quintptr type, int first, int second, const QString &text = QString()) {
        // The notice lives on this stack frame and travels as a pointer, so it has to be sent and
        // handled before the call returns; a posted message would find it gone.
        MainFrameNotice notice;
        notice.first = first;
        notice.second = second;
        notice.text = text;
        MessageWindows::SendMessage(m_frameWindow, WM_MAINFRAME_NOTICE, type, qintptr(&notice));
    };
    for (const RecordedBatch::StateChange &change : std::as_const(pending.stateChanges))
        send(kNoticeDeviceState, change.active, change.deviceId);
    if (pending.lastTrapEventId)
        send(kNoticeNewEvent, kTrapEventKind, pending.lastTrapEventId);
    if (pending.lastSystemEventId)
        send(kNoticeNewEvent, kSystemEventKind, pending.lastSystemEventId);
    for (const QString &text : std::as_const(pending.textNotices))
        send(kNoticeTextLine, 0, 0, text);
    if (!pending.databaseError.isEmpty() && !m_showingError) {
        // Errors that come while the box is open are not stacked on it.
        m_showingError = true;
        ModalSeam::Error(m_owner, pending.databaseError);
        m_showingError = false;
    }
}
