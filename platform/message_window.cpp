#include "platform/message_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <memory>

// One lock guards the registry and every send in flight. A send from another
// thread becomes a PendingSend: it is posted to the window as an event and
// also put into the inbox of the window's thread, so that thread can take it
// up either from its event loop or while it waits in a send of its own. The
// first of the two to claim it runs the handler; the sender waits on the
// condition until the send is done or withdrawn.

namespace {

struct PendingSend
{
    enum class State { Waiting, Running, Done, Withdrawn };

    WindowHandle window = 0;
    WindowMessage message;
    State state = State::Waiting;
    qintptr result = 0;
};
using PendingPtr = std::shared_ptr<PendingSend>;

struct WindowEntry
{
    MessageWindow *window = nullptr;
    QString title;
    WindowHandle parent = 0;
    QThread *thread = nullptr;
};

struct Registry
{
    QMutex mutex;
    QWaitCondition changed;
    QMap<WindowHandle, WindowEntry> windows;   // in handle order, for FindWindow
    QHash<QThread *, QList<PendingPtr>> inboxes;
    WindowHandle nextHandle = 1;
    int sendTimeoutMs = 5000;
};

Registry &Reg()
{
    static Registry registry;
    return registry;
}

const QEvent::Type kSendEvent = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kPostEvent = QEvent::Type(QEvent::registerEventType());

class SendEvent : public QEvent
{
public:
    explicit SendEvent(PendingPtr pending) : QEvent(kSendEvent), pending(std::move(pending)) {}
    PendingPtr pending;
};

class PostEvent : public QEvent
{
public:
    explicit PostEvent(WindowMessage message) : QEvent(kPostEvent), message(std::move(message)) {}
    WindowMessage message;
};

// Takes a send for running; false when another path took it or it was
// withdrawn. Called with the lock held.
bool Claim(const PendingPtr &pending)
{
    if (pending->state != PendingSend::State::Waiting)
        return false;
    pending->state = PendingSend::State::Running;
    return true;
}

void RemoveFromInbox(Registry &reg, const PendingPtr &pending, QThread *thread)
{
    auto it = reg.inboxes.find(thread);
    if (it == reg.inboxes.end())
        return;
    it->removeOne(pending);
    if (it->isEmpty())
        reg.inboxes.erase(it);
}

} // namespace

// Lets the free functions reach the window's private dispatch.
struct MessageWindowAccess
{
    static qintptr Dispatch(MessageWindow *window, const WindowMessage &message)
    {
        return window->Dispatch(message);
    }

    // Runs a claimed send on the current thread (the window's) and wakes its
    // sender.
    static void Run(const PendingPtr &pending, MessageWindow *window)
    {
        const qintptr result = window ? window->Dispatch(pending->message) : 0;
        Registry &reg = Reg();
        QMutexLocker locker(&reg.mutex);
        pending->result = result;
        pending->state = PendingSend::State::Done;
        reg.changed.wakeAll();
    }

    // Answers the sends queued for the current thread's windows; returns
    // whether there were any.
    static bool ServeInbox()
    {
        Registry &reg = Reg();
        QThread *self = QThread::currentThread();
        bool served = false;
        for (;;) {
            PendingPtr pending;
            MessageWindow *window = nullptr;
            {
                QMutexLocker locker(&reg.mutex);
                auto it = reg.inboxes.find(self);
                if (it == reg.inboxes.end() || it->isEmpty())
                    return served;
                pending = it->takeFirst();
                if (it->isEmpty())
                    reg.inboxes.erase(it);
                if (!Claim(pending))
                    continue;
                window = reg.windows.value(pending->window).window;
            }
            Run(pending, window);
            served = true;
        }
    }
};

CopyDataRecord CopyDataRecord::FromBytes(qintptr dwData, const char *data, int length)
{
    CopyDataRecord record;
    record.dwData = dwData;
    if (data)
        record.bytes = length < 0 ? QByteArray(data) : QByteArray(data, length);
    return record;
}

CopyDataRecord CopyDataRecord::FromText(qintptr dwData, const QString &text)
{
    return {dwData, text.toUtf8()};
}

QString CopyDataRecord::Text() const
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

MessageWindow::MessageWindow(const QString &title, QObject *parent) : QObject(parent)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    m_handle = reg.nextHandle++;
    reg.windows.insert(m_handle, {this, title, 0, thread()});
}

MessageWindow::~MessageWindow()
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    reg.windows.remove(m_handle);
    // Sends that have not started will never run: release their senders.
    for (auto it = reg.inboxes.begin(); it != reg.inboxes.end();) {
        QList<PendingPtr> &inbox = it.value();
        for (qsizetype i = inbox.size() - 1; i >= 0; --i) {
            if (inbox[i]->window == m_handle && inbox[i]->state == PendingSend::State::Waiting) {
                inbox[i]->state = PendingSend::State::Withdrawn;
                inbox.removeAt(i);
            }
        }
        it = inbox.isEmpty() ? reg.inboxes.erase(it) : std::next(it);
    }
    reg.changed.wakeAll();
    // QObject's destructor then drops the events still posted to us.
}

QString MessageWindow::Title() const
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    return reg.windows.value(m_handle).title;
}

void MessageWindow::SetTitle(const QString &title)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    reg.windows[m_handle].title = title;
}

void MessageWindow::SetParentWindow(WindowHandle parent)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    reg.windows[m_handle].parent = parent;
}

void MessageWindow::SetHandler(Handler handler)
{
    m_handler = std::move(handler);
}

qintptr MessageWindow::Dispatch(const WindowMessage &message)
{
    return m_handler ? m_handler(message) : 0;
}

bool MessageWindow::event(QEvent *e)
{
    if (e->type() == kSendEvent) {
        const PendingPtr pending = static_cast<SendEvent *>(e)->pending;
        {
            Registry &reg = Reg();
            QMutexLocker locker(&reg.mutex);
            RemoveFromInbox(reg, pending, thread());
            if (!Claim(pending))
                return true;
        }
        MessageWindowAccess::Run(pending, this);
        return true;
    }
    if (e->type() == kPostEvent) {
        Dispatch(static_cast<PostEvent *>(e)->message);
        return true;
    }
    return QObject::event(e);
}

namespace MessageWindows {

namespace {

qintptr Deliver(WindowHandle window, const WindowMessage &message)
{
    Registry &reg = Reg();
    QThread *self = QThread::currentThread();
    auto pending = std::make_shared<PendingSend>();
    pending->window = window;
    pending->message = message;
    QDeadlineTimer deadline;
    {
        QMutexLocker locker(&reg.mutex);
        const auto it = reg.windows.constFind(window);
        if (it == reg.windows.cend())
            return 0;
        MessageWindow *target = it->window;
        if (it->thread == self) {
            locker.unlock();
            return MessageWindowAccess::Dispatch(target, message);
        }
        deadline.setRemainingTime(reg.sendTimeoutMs);
        reg.inboxes[it->thread].append(pending);
        // Posted under the lock: the window cannot be destroyed meanwhile,
        // and its destructor drops the event if it goes first.
        QCoreApplication::postEvent(target, new SendEvent(pending));
        // The window's thread may be waiting in a send of its own.
        reg.changed.wakeAll();
    }

    for (;;) {
        MessageWindowAccess::ServeInbox();
        QMutexLocker locker(&reg.mutex);
        switch (pending->state) {
        case PendingSend::State::Done:
            return pending->result;
        case PendingSend::State::Withdrawn:
            return 0;
        case PendingSend::State::Waiting:
            if (deadline.hasExpired()) {
                pending->state = PendingSend::State::Withdrawn;
                for (auto &inbox : reg.inboxes)
                    inbox.removeOne(pending);
                return 0;
            }
            break;
        case PendingSend::State::Running:
            // The window's thread is at it; it will finish.
            break;
        }
        if (reg.inboxes.value(self).isEmpty())
            reg.changed.wait(&reg.mutex, QDeadlineTimer(20));
    }
}

} // namespace

WindowHandle FindWindow(const QString &title)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    for (auto it = reg.windows.cbegin(); it != reg.windows.cend(); ++it) {
        if (it->title == title)
            return it.key();
    }
    return 0;
}

WindowHandle GetParent(WindowHandle window)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    return reg.windows.value(window).parent;
}

QObject *OwnerOf(WindowHandle window)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    const MessageWindow *entry = reg.windows.value(window).window;
    return entry && entry->thread() == QThread::currentThread() ? entry->parent() : nullptr;
}

int WaitingSends(WindowHandle window)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    int waiting = 0;
    for (const QList<PendingPtr> &inbox : std::as_const(reg.inboxes)) {
        waiting += int(std::count_if(inbox.cbegin(), inbox.cend(), [window](const PendingPtr &pending) {
            return pending->window == window && pending->state == PendingSend::State::Waiting;
        }));
    }
    return waiting;
}

bool IsWindow(WindowHandle window)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    return reg.windows.contains(window);
}

qintptr SendMessage(WindowHandle window, quint32 message, quintptr wParam, qintptr lParam)
{
    WindowMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return Deliver(window, m);
}

qintptr SendCopyData(WindowHandle window, const CopyDataRecord &data, WindowHandle sender)
{
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.wParam = quintptr(sender);
    m.copyData = data;
    m.sender = sender;
    return Deliver(window, m);
}

qintptr SendTextLine(WindowHandle window, qintptr kind, const QString &text)
{
    return SendCopyData(window, CopyDataRecord::FromText(kind, text));
}

namespace {

bool Post(WindowHandle window, WindowMessage message)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    const auto it = reg.windows.constFind(window);
    if (it == reg.windows.cend())
        return false;
    QCoreApplication::postEvent(it->window, new PostEvent(std::move(message)));
    return true;
}

} // namespace

bool PostMessage(WindowHandle window, quint32 message, quintptr wParam, qintptr lParam)
{
    WindowMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return Post(window, std::move(m));
}

bool PostCopyData(WindowHandle window, const CopyDataRecord &data, WindowHandle sender)
{
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.wParam = quintptr(sender);
    m.copyData = data;
    m.sender = sender;
    return Post(window, std::move(m));
}

void SetSendTimeout(int ms)
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    reg.sendTimeoutMs = qMax(0, ms);
}

int SendTimeout()
{
    Registry &reg = Reg();
    QMutexLocker locker(&reg.mutex);
    return reg.sendTimeoutMs;
}

} // namespace MessageWindows
