#pragma once

#include "app/core/event_recorder.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/plugin_contract.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CADODatabase;
class CPluginRegistry;

// What the poll needs of a model's plug-in.
struct PollPlugin
{
    int checkActiveTime = 0;          // 10 ms: the time-out of the poll
    PlugCmdAPIFn cmdApi = nullptr;
    bool answersPoll = false;         // bit 0 of capability 3: the plug-in polls
};
// Model -> the first plug-in that serves it, in load order.
using PollPluginTable = QHash<QString, PollPlugin>;
PollPluginTable PollPluginsOf(const CPluginRegistry &registry);

struct PollSettings
{
    QString readCommunity;
    QString writeCommunity;
    quint16 port = 161;
};

// The timed device poll: asks every managed access point of DeviceTable for
// its first interface's MAC address and hands each answer (or time-out) to
// the event recorder, which keeps IsActive up to date and reports changes.
//
// PollDevices returns at once: the pass reads DeviceTable and sends its
// requests on the poller's own thread (with its own database connection), so
// the user-interface thread never waits for the database or the network.
// The replies arrive on the SNMP polling thread (PollResultCallBack), which
// only decides and queues. Devices whose plug-in polls them itself are asked
// through the plug-in on the user-interface thread, the plug-ins' thread.
class CDevicePoller
{
public:
    // The poll variables: the system group and ifPhysAddress.1 are read;
    // entry 7 is never sent and carries the MAC address the inventory expects.
    static constexpr int kReadMacEntry = 6;
    static constexpr int kExpectedMacEntry = 7;
    static const SnmpVarEntry *PollVariableTable();

    // `database` is the program's connection (the poller's thread opens its
    // own from it); `owner` (the frame) shows errors and runs plug-in calls.
    CDevicePoller(CADODatabase *database, CEventRecorder &recorder, QWidget *owner);
    // Ends the pass being sent and waits for the replies still outstanding.
    ~CDevicePoller();
    CDevicePoller(const CDevicePoller &) = delete;
    CDevicePoller &operator=(const CDevicePoller &) = delete;

    // One pass over the inventory. A pass asked for while one is being sent
    // runs once, after it.
    void PollDevices(const PollSettings &settings, const PollPluginTable &plugins);

    // Returns once no pass is being sent, or false after `ms`.
    bool WaitPassesSent(int ms);
    // Requests sent by the own poller and through plug-ins since the start.
    quint64 RequestsSent() const { return m_sent; }
    quint64 PluginRequests() const { return m_pluginRequests; }
    // Replies handled: each one's outcome is with the recorder once counted.
    quint64 Replies() const { return m_replies; }

    // The new IsActive of a device: true after the expected MAC address came
    // back (letter case aside), false after a time-out or another MAC address,
    // nothing for any other failure.
    static std::optional<bool> DecideState(int status, const QString &readMac,
                                           const QString &expectedMac);
    // The completion of the poll's read (SNMP polling thread).
    static void PollResultCallBack(SnmpResult *result, CSnmpVarList *variables, void *user);

private:
    struct Pass
    {
        PollSettings settings;
        PollPluginTable plugins;
    };
    struct Target
    {
        QString ip;
        QString mac;
        PollPlugin plugin;
    };
    struct PluginCall;

    void Run();
    void RunPass(const Pass &pass);
    QList<Target> ReadTargets(const Pass &pass);
    void PollThroughPlugin(const Target &target);
    void ShowError(const QString &text);
    static void OnPluginReply(int command, PlugResultHeader *header, int count,
                              PlugResultItem **rows, void *user);

    CADODatabase *m_database;
    CEventRecorder &m_recorder;
    QPointer<QWidget> m_owner;
    std::unique_ptr<CSnmpRequest> m_request;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Pass> m_next;
    bool m_sending = false;
    bool m_stopping = false;
    std::atomic<quint64> m_sent{0};
    std::atomic<quint64> m_pluginRequests{0};
    std::atomic<quint64> m_replies{0};
    std::thread m_thread;
};
