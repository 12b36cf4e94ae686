#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

// The suite's window messages: windows that register under a title, are
// found by it, and receive numbered messages sent (synchronously) or posted
// (queued) from any thread. The main program, Taskline, the plug-ins and the
// template library talk to the main frame this way; a plug-in finds the frame
// as the parent of the hidden window titled "Airwarden".

// Message numbers of the protocol.
enum WindowMessageNumber : quint32 {
    WM_ENABLE = 0x000A,    // wParam 1: the window takes input again, 0: it takes none
    WM_COPYDATA = 0x004A,  // a CopyDataRecord
    WM_COMMAND = 0x0111,   // wParam: a command id
    WM_USER = 0x0400,

    WM_DEVICE_STATE = WM_USER + 100,      // to a view: (new active state, DeviceID)
    WM_VIEW_SHOWN_AGAIN = WM_USER + 101,  // to the topology view, wParam 1
    WM_CONFIG_COMMAND = WM_USER + 102,    // to the current view: apply or refresh
    WM_NEW_EVENT = WM_USER + 103,         // to a view: (1 trap, 2 system event; event ID)
    WM_MAINFRAME_NOTICE = WM_USER + 104,  // to the frame: type, MainFrameNotice*
    WM_VIEW_NOTICE = WM_USER + 108,       // to a view: (type, record*)
    WM_REFILL_DEVICE_LISTS = WM_USER + 111,
    WM_SYSLOG_ROW = WM_USER + 112,        // to the frame, passed on to the current view
    WM_LIST_EDIT_CELL = WM_USER + 200,
    WM_START_POLLS = WM_USER + 201,       // posted at start-up; no window handles it
    WM_CLIENT_POLL = WM_USER + 202,
    WM_START_TRAP_LISTENER = WM_USER + 203,
    WM_BASIC_CONFIG_POLL = WM_USER + 205,
    WM_DEVICE_POLL_NOW = WM_USER + 206,
    WM_NAV_SELECTION = WM_USER + 1018,    // to the frame: wParam 2, NavSelection*
};

// The data word of the text lines every library sends the main frame.
enum CopyDataLineKind : qintptr {
    kCopyDataRepaint = -1,       // no text: repaint the message bar
    kCopyDataInfoShort = 1,      // an information line (older senders)
    kCopyDataInfoLine = 3005,    // an information line
    kCopyDataErrorLine = 3006,   // an error line
};

// A window: 0 is none. Handles are never reused within a process.
using WindowHandle = quint64;

// What WM_COPYDATA carries: a data word and bytes. It travels by value, so
// the receiver may keep it.
struct AWPLATFORM_EXPORT CopyDataRecord
{
    qintptr dwData = 0;
    QByteArray bytes;

    // The first `length` bytes of `data` (cbData); a negative length takes
    // the text up to its terminating NUL.
    static CopyDataRecord FromBytes(qintptr dwData, const char *data, int length = -1);
    static CopyDataRecord FromText(qintptr dwData, const QString &text);
    // The bytes as text, up to the first NUL they hold.
    QString Text() const;
};

struct WindowMessage
{
    quint32 message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;        // a pointer only within SendMessage: it is the sender's
    CopyDataRecord copyData;   // WM_COPYDATA
    WindowHandle sender = 0;   // WM_COPYDATA: the sending window, when it has one
};

// A window of the protocol: lives on the thread that created it and runs its
// handler there. Destroying it unregisters it; sends still waiting for it
// return 0.
class AWPLATFORM_EXPORT MessageWindow : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<qintptr(const WindowMessage &)>;

    explicit MessageWindow(const QString &title = QString(), QObject *parent = nullptr);
    ~MessageWindow() override;

    WindowHandle Handle() const { return m_handle; }
    QString Title() const;
    void SetTitle(const QString &title);
    // The window that GetParent reports for this one.
    void SetParentWindow(WindowHandle parent);
    // Runs for every message sent or posted to this window; without one every
    // message gives 0.
    void SetHandler(Handler handler);

protected:
    bool event(QEvent *e) override;

private:
    friend struct MessageWindowAccess;
    qintptr Dispatch(const WindowMessage &message);

    WindowHandle m_handle = 0;
    Handler m_handler;
};

namespace MessageWindows {

// The first window registered under exactly this title, or 0.
AWPLATFORM_EXPORT WindowHandle FindWindow(const QString &title);
AWPLATFORM_EXPORT WindowHandle GetParent(WindowHandle window);
AWPLATFORM_EXPORT bool IsWindow(WindowHandle window);
// The object a window of the protocol works for: its QObject parent (the
// main frame for the frame's window), or null. Only on the window's own
// thread, where that object lives.
AWPLATFORM_EXPORT QObject *OwnerOf(WindowHandle window);

// Delivers the message and returns the handler's result. On the window's own
// thread the handler runs at once; from another thread the message is queued
// to the window's thread and the caller waits. While it waits, the caller's
// thread still answers messages sent to its own windows (so two threads that
// send to each other do not lock up). A message that the window's thread has
// not begun to handle within the send time-out is withdrawn (0): that thread
// may itself be waiting for the caller. Returns 0 when the window does not
// exist or goes away meanwhile.
AWPLATFORM_EXPORT qintptr SendMessage(WindowHandle window, quint32 message, quintptr wParam = 0,
                                      qintptr lParam = 0);
AWPLATFORM_EXPORT qintptr SendCopyData(WindowHandle window, const CopyDataRecord &data,
                                       WindowHandle sender = 0);
// A text line for the main frame's message bar (kind 3005, 3006 or 1).
AWPLATFORM_EXPORT qintptr SendTextLine(WindowHandle window, qintptr kind, const QString &text);

// Queues the message to the window's thread and returns at once; false when
// the window does not exist. lParam must not point at the caller's data.
AWPLATFORM_EXPORT bool PostMessage(WindowHandle window, quint32 message, quintptr wParam = 0,
                                   qintptr lParam = 0);
AWPLATFORM_EXPORT bool PostCopyData(WindowHandle window, const CopyDataRecord &data,
                                    WindowHandle sender = 0);

// How long a send from another thread waits for the window's thread to take
// the message up (default 5000 ms).
AWPLATFORM_EXPORT void SetSendTimeout(int ms);
AWPLATFORM_EXPORT int SendTimeout();

// How many sends from other threads wait for the window's thread to take
// them up (queued, not yet begun).
AWPLATFORM_EXPORT int WaitingSends(WindowHandle window);

} // namespace MessageWindows
