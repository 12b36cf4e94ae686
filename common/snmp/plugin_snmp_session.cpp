#include "common/snmp/plugin_snmp_session.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_session_p.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kEventPeriodMs = 20;

// Processes the session's pending events on the thread that created it, in
// place of a hidden window with a timer. The timer is single-shot and started
// again after each round, so rounds never pile up or overlap and the 20 ms
// run from the end of one round to the start of the next.
class CSnmpEventWnd : public QObject
{
public:
    explicit CSnmpEventWnd(std::shared_ptr<snmpengine::Dispatcher> dispatcher)
        : m_dispatcher(std::move(dispatcher))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(kEventPeriodMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    }

    bool Create()
    {
        if (!QCoreApplication::instance() || !QThread::currentThread()->eventDispatcher())
            return false;
        m_timer.start();
        return true;
    }

    void StopTimer() { m_timer.stop(); }

private:
    void OnTimer()
    {
        m_dispatcher->ProcessOnce(0);
        if (!m_dispatcher->Stopped())
            m_timer.start();
    }

    std::shared_ptr<snmpengine::Dispatcher> m_dispatcher;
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
    auto dispatcher = std::make_shared<snmpengine::Dispatcher>();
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
        EventWindow()->StopTimer();
    EventWindow().reset();
    if (!dispatcher)
        return;
    dispatcher->Stop();
    dispatcher->AbandonAll();
}
