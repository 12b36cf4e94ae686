/*
 * Feeds the device poll and trap reception into one event recorder, so both kinds of event are
 * stored the same way. PollDevices and StartTrapListener each take the options afresh and hand the
 * recorder its notice setting before any work starts, so a changed option counts from the next
 * call.
 */
#include "app/core/polling_service.h"

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "app/core/user_texts.h"
#include "chimer/note_cmd.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "platform/app_paths.h"

// Members are built in the header's order, and each takes the ones before it: the recorder points
// to the notifier, the traps and the poller use the recorder. Destruction runs backwards, so the
// poller goes while the recorder still exists. Reordering the fields would break both.
CPollingService::CPollingService(CADODatabase *database, WindowHandle frameWindow, QWidget *owner,
                                 const AppOptions &options, CActionLog *log)
    : m_frameWindow(frameWindow), m_notifier(frameWindow, owner, log),
      m_recorder(database, &m_notifier,
                 {options.eventCountNotice, AppPaths::DataFile(QLatin1String(kNoticeFileName))}),
      m_traps(m_recorder), m_poller(database, m_recorder, owner)
{
}

CPollingService::~CPollingService() = default;

void CPollingService::PollDevices(const AppOptions &options, const CPluginRegistry *plugins)
{
    m_recorder.SetEventCountNotice(options.eventCountNotice);
    const SnmpAgentOptions agent = options.AgentOptions();
    PollSettings settings;
    settings.readCommunity = agent.readCommunity;
    settings.writeCommunity = agent.writeCommunity;
    settings.port = quint16(agent.port);
    m_poller.PollDevices(settings, plugins ? PollPluginsOf(*plugins) : PollPluginTable());
}

bool CPollingService::StartTrapListener(CSnmpRequest &receiver, const AppOptions &options,
                                        quint16 port)
{
    m_recorder.SetEventCountNotice(options.eventCountNotice);
    receiver.readCommunity = options.publicString;
    receiver.writeCommunity = options.privateString;
    receiver.timeout = options.snmpResponseTimeOut;
    try {
        m_traps.Listen(receiver, port);
    } catch (const CNVException &e) {
        MessageWindows::SendTextLine(
            m_frameWindow, kCopyDataInfoLine,
            FormatUserText(UserTextId::TrapRegisterFailed,
                           {QString::number(e.GetCode()), e.GetErrorText()}));
        // An empty text means no problem was found with the port itself; the exception's own text
        // is then kept as the reason.
        const QString problem = DescribeTrapPortProblem(port);
        if (!problem.isEmpty())
            MessageWindows::SendTextLine(m_frameWindow, kCopyDataErrorLine, problem);
        m_lastTrapProblem = problem.isEmpty() ? e.GetErrorText() : problem;
        return false;
    }
    m_lastTrapProblem.clear();
    MessageWindows::SendTextLine(m_frameWindow, kCopyDataInfoLine,
                                 UserText(UserTextId::TrapListenerStarted));
    return true;
}
