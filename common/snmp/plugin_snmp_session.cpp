#include "common/snmp/plugin_snmp_session.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_session_p.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace {

// Processes the session's events on the thread that created it, in place of a
// hidden window with a timer: a socket notifier on the dispatcher's event
// descriptor wakes it when datagrams, traps or new calls are waiting (it
// then works off everything that is ready), and a single-shot timer when the
// next time-out is due. Both are off while a round runs, so rounds never
// pile up or overlap, even when a callback runs an event loop of its own.
class CSnmpEventWnd : public QObject
{
public:
    explicit CSnmpEventWnd(std::shared_ptr<snmpengine::Dispatcher> dispatcher)
        : m_dispatcher(std::move(dispatcher))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnEvents(); });
    }

    bool Create()
    {
        if (!QCoreApplication::instance() || !QThread::currentThread()->eventDispatcher())
            return false;
        m_notifier = std::make_unique<QSocketNotifier>(m_dispatcher->EventDescriptor(),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                         [this] { OnEvents(); });
        Schedule();
        return true;
    }

    void StopEvents()
    {
        m_timer.stop();
        if (m_notifier)
            m_notifier->setEnabled(false);
    }

private:
    void OnEvents()
    {
        StopEvents();
        // A callback may end the session, and with it this object: only the
        // local reference is looked at then.
        const std::shared_ptr<snmpengine::Dispatcher> dispatcher = m_dispatcher;
        dispatcher->ProcessOnce(0);
        if (dispatcher->Stopped())
            return;
        m_notifier->setEnabled(true);
        Schedule();
    }

    void Schedule()
    {
        const int ms = m_dispatcher->PlanWakeUp();
        if (ms >= 0)
            m_timer.start(ms);
    }

    std::shared_ptr<snmpengine::Dispatcher> m_dispatcher;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer;
};

std::unique_ptr<CSnmpEventWnd> &EventWindow()
{
    static std::unique_ptr<CSnmpEventWnd> window;
    return window;
}

} // namespace

bool InitPluginSnmpSession(const QString &bootCounterFolder, const QString &bindAddress)
{
    ExitPluginSnmpSession();
    const QByteArray bind =
        snmpengine::PrepareSession(SnmpSessionKind::Plugin, bootCounterFolder, bindAddress);
    auto dispatcher = snmpengine::Dispatcher::Create(bind);
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    dispatcher->BindToCurrentThread();
    auto window = std::make_unique<CSnmpEventWnd>(dispatcher);
    if (!window->Create())
        throw NvError(NvCode::SnmpBootCounterSave);
    EventWindow() = std::move(window);
    snmpengine::PublishSession(SnmpSessionKind::Plugin, dispatcher, bind);
    return true;
}

void ExitPluginSnmpSession()
{
    auto dispatcher = snmpengine::SessionDispatcher(SnmpSessionKind::Plugin);
    snmpengine::PublishSession(SnmpSessionKind::Plugin, nullptr, QByteArray());
    if (EventWindow())
        EventWindow()->StopEvents();
    EventWindow().reset();
    if (!dispatcher)
        return;
    dispatcher->Stop();
    dispatcher->AbandonAll();
}
