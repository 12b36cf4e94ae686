#pragma once

#include "tests/apsim/snmp_responder.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace apsim {

class DeviceFiles;

// How a device's actions behave: the FTP port it fetches from (devices are
// told the server's address but not its port) and the times it takes.
struct ActionSettings
{
    quint16 ftpPort = 21;
    std::chrono::milliseconds flashTime{1000};
    std::chrono::milliseconds rebootSilence{5000};
    std::chrono::seconds ftpTimeout{120};
    // The port a device sends its log to by TFTP.
    quint16 tftpPort = 69;
};

// Where a reply goes: from the device's address to the manager's.
struct ReplyRoute
{
    quint32 from = 0;
    quint32 to = 0;
    quint16 port = 0;
};

// What the simulated devices do when a set triggers an action of their
// model: reboot, factory reset, fetch a file from an FTP server (with
// libcurl, on a thread of its own per fetch) and flash it. The reply to a
// set whose action is deferred (fetch, flash) waits until the action has
// ended and then tells success or failure; the device answers every other
// request meanwhile, and its status object (${fw-status}) tells how far the
// upgrade has come. A flashed firmware becomes the device's with its next
// reboot.
class DeviceActions : public QObject
{
    Q_OBJECT
public:
    using SendReply = std::function<void(const ReplyRoute &route, const QByteArray &reply)>;

    DeviceActions(ActionSettings settings, SendReply send);
    // Stops the fetches under way and waits for their threads.
    ~DeviceActions() override;

    // Runs the actions a set triggered. Returns true when the reply waits
    // (it is sent later); otherwise the caller sends `reply` now, and the
    // actions follow it.
    bool Run(SimDevice &device, const std::vector<TriggeredAction> &actions, const ReplyRoute &route,
             const QByteArray &reply, const QByteArray &failureReply);
    // After `reply` has gone: the actions that follow a reply (reboot, reset).
    void AfterReply(SimDevice &device, const std::vector<TriggeredAction> &actions);
    // The device reboots without answering the set that asked for it (its
    // silent-reboot knob).
    static bool RebootsSilently(SimDevice &device, const std::vector<TriggeredAction> &actions);
    // Drops what a removed device was waiting for.
    void Forget(const SimDevice *device);

    const ActionSettings &Settings() const { return m_settings; }

private:
    struct Job
    {
        SimDevice *device = nullptr;
        ReplyRoute route;
        QByteArray reply;
        QByteArray failureReply;
    };
    struct Fetch;

    void StartFetch(quint64 id, SimDevice &device, const ModelAction &action);
    void OnFetched(quint64 id, bool ok, const QByteArray &data, const QString &error);
    void StartFlash(quint64 id, SimDevice &device);
    // Configuration, certificate and key: taken or refused at once.
    void StartFileCheck(quint64 id, SimDevice &device, ActionKind kind);
    void Finish(quint64 id, bool ok);
    void Reboot(SimDevice &device);
    // One action that follows a reply; false when the device stops acting
    // (it reboots or forgets what it was given).
    bool Act(SimDevice &device, const ModelAction &action);
    QString ParamText(const SimDevice &device, const ModelAction &action, const QString &name) const;

    ActionSettings m_settings;
    SendReply m_send;
    quint64 m_nextId = 1;
    QHash<quint64, Job> m_jobs;
    // Actions a device runs a while after its reply ("later=MS").
    QHash<quint64, SimDevice *> m_later;
    std::vector<std::unique_ptr<Fetch>> m_fetches;
    std::unique_ptr<DeviceFiles> m_files;
};

} // namespace apsim
