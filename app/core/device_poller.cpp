/*
 * Finds out which devices of DeviceTable are active and hands each decided state to the event
 * recorder. A caller leaves a pass in a one-place slot; the poller's thread takes it, reads the
 * targets and, for each, sends an SNMP read or queues a plug-in call to the owner's thread.
 * Answers return through static callbacks that find their poller by the user pointer: the object
 * itself for SNMP, a token for plug-ins. Teardown has to stop the thread before it releases the
 * request and the tokens.
 */
#include "app/core/device_poller.h"

#include "app/core/plugin_loader.h"
#include "app/core/system_group.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QMetaObject>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

// The program status of an SNMP time-out.
constexpr int kStatusTimeout = -405;

// A poll through a plug-in waiting for its answer: the plug-in gets a token
// as its argument and hands it back, so an answer that comes after the
// poller is gone finds nothing.
struct PluginWait
{
    CDevicePoller *poller = nullptr;
    CEventRecorder *recorder = nullptr;
    QString ip;
    QString mac;
};
// Guards the table and the token counter, which all pollers share.
std::mutex g_pluginMutex;
QHash<quintptr, PluginWait> g_pluginWaits;
// Starts at 1, so a null user pointer matches no waiting entry.
quintptr g_nextPluginToken = 1;

} // namespace

PollPluginTable PollPluginsOf(const CPluginRegistry &registry)
{
    PollPluginTable table;
    for (const PluginRecord &record : registry.Records()) {
        if (table.contains(record.model))
            continue;   // the plug-in loaded first serves the model
        PollPlugin plugin;
        plugin.checkActiveTime = record.snmpCheckActiveTime;
        plugin.cmdApi = record.cmdApi;
        plugin.answersPoll = (record.capability3 & kPlugCapsAnswersPoll) != 0;
        table.insert(record.model, plugin);
    }
    return table;
}

const SnmpVarEntry *CDevicePoller::PollVariableTable()
{
    return SystemGroupTable();
}

CDevicePoller::CDevicePoller(CADODatabase *database, CEventRecorder &recorder, QWidget *owner)
    : m_database(database), m_recorder(recorder), m_owner(owner),
      m_request(std::make_unique<CSnmpRequest>(SnmpSessionKind::Program))
{
    m_request->SetDefaults();
    // The OIDs are complete instances: sent as written.
    m_request->varList.Copy(CSnmpVarList(SystemGroupTable(), MVT_SV));
    // Started last: Run uses the request and its variable list, which must be complete by then.
    m_thread = std::thread([this] { Run(); });
}

CDevicePoller::~CDevicePoller()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
        // A pass not yet begun is dropped; one being sent ends before its next device.
        m_next.reset();
    }
    m_wake.notify_all();
    m_thread.join();
    // The replies still outstanding reach the recorder, which outlives us.
    m_request.reset();
    std::lock_guard guard(g_pluginMutex);
    for (auto it = g_pluginWaits.begin(); it != g_pluginWaits.end();) {
        // Other pollers' waits stay in the table.
        if (it->poller == this)
            it = g_pluginWaits.erase(it);
        else
            ++it;
    }
}

void CDevicePoller::PollDevices(const PollSettings &settings, const PollPluginTable &plugins)
{
    {
        std::lock_guard guard(m_mutex);
        // Overwrites a pass still waiting: of three asked for during a send, only the last one
        // runs, with its settings.
        m_next = Pass{settings, plugins};
    }
    m_wake.notify_one();
}

bool CDevicePoller::WaitPassesSent(int ms)
{
    std::unique_lock lock(m_mutex);
    // Run empties m_next and sets m_sending under one lock, so a pass just being taken over never
    // looks idle.
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return !m_next && !m_sending; });
}

void CDevicePoller::Run()
{
    for (;;) {
        Pass pass;
        {
            std::unique_lock lock(m_mutex);
            // Reached at the start and after each pass, including one that ended early on an
            // error, so waiters are always released.
            m_sending = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || m_next.has_value(); });
            if (m_stopping)
                return;
            pass = std::move(*m_next);
            m_next.reset();
            m_sending = true;
        }
        // Runs without the lock, so PollDevices can leave the next pass meanwhile.
        RunPass(pass);
    }
}

QList<CDevicePoller::Target> CDevicePoller::ReadTargets(const Pass &pass)
{
    QList<Target> targets;
    // Has to be called on the poller's thread, since the connection is chosen by the calling
    // thread.
    CADODatabase &db = m_database->ForCurrentThread();
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("DeviceTable"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        bool outside = false;
        rs.GetFieldValue(13, outside);
        if (outside)
            continue;   // not on a local subnet: not polled
        QString model;
        rs.GetFieldValue(1, model);
        const auto plugin = pass.plugins.constFind(model);
        if (plugin == pass.plugins.cend())
            continue;   // no plug-in serves the model
        Target target;
        rs.GetFieldValue(4, target.ip);
        rs.GetFieldValue(3, target.mac);
        target.plugin = *plugin;
        targets.append(target);
    }
    return targets;
}

void CDevicePoller::RunPass(const Pass &pass)
{
    QList<Target> targets;
    try {
        // Reads the whole inventory before sending; if the read fails halfway, no device is polled
        // in this pass.
        targets = ReadTargets(pass);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    CSnmpRequest &request = *m_request;
    SnmpAgentOptions agent{pass.settings.port, pass.settings.readCommunity,
                           pass.settings.writeCommunity};
    try {
        for (const Target &target : std::as_const(targets)) {
            {
                std::lock_guard guard(m_mutex);
                if (m_stopping)
                    return;
            }
            // Both are needed: a plug-in with a command entry but without the capability bit is
            // still polled by SNMP.
            if (target.plugin.cmdApi && target.plugin.answersPoll) {
                PollThroughPlugin(target);
                continue;
            }
            agent.timeout = target.plugin.checkActiveTime;
            ApplyAgentOptions(&request, target.ip, agent);
            // One request serves all targets, so the expected MAC address is set anew before each
            // send; the callback compares the answer with it.
            request.varList.GetAt(kExpectedMacEntry)->value = target.mac;
            request.GetAsync(&CDevicePoller::PollResultCallBack, true, this);
            ++m_sent;
        }
    } catch (const CNVException &e) {
        // As the pass always did: the error is shown and the pass ends.
        ShowError(e.GetErrorText());
    }
}

void CDevicePoller::PollThroughPlugin(const Target &target)
{
    quintptr token = 0;
    {
        std::lock_guard guard(g_pluginMutex);
        token = g_nextPluginToken++;
        // Entered before the call is queued, so that even an answer given from inside cmdApi finds
        // its entry.
        g_pluginWaits.insert(token, {this, &m_recorder, target.ip, target.mac});
    }
    ++m_pluginRequests;
    const PlugCmdAPIFn cmdApi = target.plugin.cmdApi;
    const QByteArray ip = target.ip.toUtf8();
    const QByteArray mac = target.mac.toUtf8();
    // The plug-ins do their SNMP work on the user-interface thread.
    if (!m_owner)
        return;
    // The byte arrays are captured by value, which keeps the pointers given to cmdApi valid
    // throughout the call.
    QMetaObject::invokeMethod(m_owner, [this, cmdApi, ip, mac, token] {
        try {
            cmdApi(kPlugCmdPollDevice, ip.constData(), mac.constData(),
                   reinterpret_cast<void *>(token), &CDevicePoller::OnPluginReply);
        } catch (const CNVException &e) {
            std::lock_guard guard(g_pluginMutex);
            // After a failed call the token is withdrawn, so a later answer to it is ignored.
            g_pluginWaits.remove(token);
            ModalSeam::Error(m_owner, e.GetErrorText());
        }
    }, Qt::QueuedConnection);
}

void CDevicePoller::OnPluginReply(int, PlugResultHeader *header, int, PlugResultItem **, void *user)
{
    PluginWait wait;
    {
        std::lock_guard guard(g_pluginMutex);
        const auto it = g_pluginWaits.find(reinterpret_cast<quintptr>(user));
        if (it == g_pluginWaits.end())
            return;
        wait = *it;
        // Taken out under the lock, so a token is answered once: a second reply with it returns
        // above.
        g_pluginWaits.erase(it);
    }
    if (!header)
        return;
    // The plug-in read the device with the MAC address it was given: its
    // header's status word is 0 when that device answered.
    std::int32_t status = 0;
    std::memcpy(&status, static_cast<const void *>(header), sizeof status);
    // Passing the same MAC address twice leaves the decision to the status: 0 gives active, -405
    // inactive, and any other value submits nothing.
    const std::optional<bool> state =
        status == 0 ? std::optional<bool>(true) : DecideState(status, wait.mac, wait.mac);
    // Counted after the hand-over, so a reply counted is a reply the recorder has.
    if (state)
        wait.recorder->Submit(PollOutcome{wait.ip, wait.mac, status, *state});
    ++wait.poller->m_replies;
}

// The second test looks at the MAC address whatever the status. With equal addresses, 0 gives
// true, -405 gives false and 5 gives nothing; with different ones, 0 and 5 both give false.
std::optional<bool> CDevicePoller::DecideState(int status, const QString &readMac,
                                               const QString &expectedMac)
{
    const bool same = readMac.compare(expectedMac, Qt::CaseInsensitive) == 0;
    if (status == 0 && same)
        return true;
    if (status == kStatusTimeout || !same)
        return false;
    return std::nullopt;
}

void CDevicePoller::PollResultCallBack(SnmpResult *result, CSnmpVarList *variables, void *user)
{
    auto *poller = static_cast<CDevicePoller *>(user);
    if (!result || !variables || !poller)
        return;
    const SnmpVarEntry *read = variables->GetAt(kReadMacEntry);
    const SnmpVarEntry *expected = variables->GetAt(kExpectedMacEntry);
    if (read && expected) {
        const std::optional<bool> state = DecideState(result->code, read->value, expected->value);
        // Without a decision nothing is submitted, but the reply still counts below.
        if (state)
            poller->m_recorder.Submit(PollOutcome{result->agentAddress, expected->value, result->code, *state});
    }
    // Counted after the hand-over, so a reply counted is a reply the recorder has.
    ++poller->m_replies;
}

void CDevicePoller::ShowError(const QString &text)
{
    if (!m_owner)
        return;
    // Queued because passes fail on the poller's thread, while the message box belongs on the
    // owner's; the poller does not wait for it to be closed.
    QMetaObject::invokeMethod(m_owner, [owner = m_owner, text] { ModalSeam::Error(owner, text); },
                              Qt::QueuedConnection);
}
