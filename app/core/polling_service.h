#pragma once

#include "app/core/device_poller.h"
#include "app/core/event_recorder.h"
#include "app/core/frame_notifier.h"
#include "app/core/trap_events.h"
#include "platform/message_window.h"

#include <memory>

class CActionLog;
class CADODatabase;
class CPluginRegistry;
class CSnmpRequest;
class QWidget;
struct AppOptions;

// The main frame's request road: the device poll, trap reception and the
// event recorder that stores what both report, with the notifier that tells
// the frame. Made by the frame on first use; destroyed before the frame's
// window, it waits for the poll's outstanding replies and stores everything
// still queued.
class CPollingService
{
public:
    // `log` (may be null) takes the recorder's "log.txt" lines.
    CPollingService(CADODatabase *database, WindowHandle frameWindow, QWidget *owner,
                    const AppOptions &options, CActionLog *log = nullptr);
    ~CPollingService();
    CPollingService(const CPollingService &) = delete;
    CPollingService &operator=(const CPollingService &) = delete;

    // One pass of the device poll with the options' communities and port and
    // the plug-ins of `plugins` (null: none, so no device is polled).
    void PollDevices(const AppOptions &options, const CPluginRegistry *plugins);

    // Starts trap reception on `port` through `receiver` (the options'
    // communities and reply time-out) and writes the outcome in the message
    // bar: 62409 on success, else 62408 and a line saying how to get the port.
    bool StartTrapListener(CSnmpRequest &receiver, const AppOptions &options, quint16 port);
    // Why the last start failed (the port's problem, or the engine's text);
    // empty after a start that worked.
    QString LastTrapProblem() const { return m_lastTrapProblem; }
    void SetTrapStarted(bool started) { m_traps.SetStarted(started); }

    CEventRecorder &Recorder() { return m_recorder; }
    CDevicePoller &Poller() { return m_poller; }
    CTrapEvents &Traps() { return m_traps; }
    CFrameNotifier &Notifier() { return m_notifier; }

private:
    WindowHandle m_frameWindow;
    CFrameNotifier m_notifier;
    CEventRecorder m_recorder;
    CTrapEvents m_traps;
    CDevicePoller m_poller;
    QString m_lastTrapProblem;
};
