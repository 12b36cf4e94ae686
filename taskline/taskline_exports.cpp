// The driver's entry points, bound by name by the host.

#include "taskline/device_cmd_queue.h"
#include "taskline/taskline_module.h"

#include "common/nv_exception.h"

#include <QtDebug>

#include <memory>

extern "C" {

CDeviceCmdQueue *CmdQueue_Init(const char *localIP)
{
    // If the client cannot be set up, this unique_ptr deletes the queue again.
    auto queue = std::make_unique<CDeviceCmdQueue>();
    try {
        auto client = std::make_unique<AlZEMPClient>();
        client->SetRequestMode(AlZEMPClient::Broadcast, QString::fromUtf8(localIP ? localIP : ""));
        // Handed to the module only once its address is accepted. The client is the module's, so
        // the queue and its requests reach it through Module().
        Module().client = std::move(client);
    } catch (const CNVException &e) {
        // No list is attached yet to show it over.
        qCritical().noquote() << e.GetErrorText();
        return nullptr;
    }
    return queue.release();
}

void CmdQueue_Exit(CDeviceCmdQueue *queue)
{
    delete queue;
}

void CmdQueue_GetCmdCAPS(void *)
{
}

void CmdQueue_AttachCtrl(CDeviceCmdQueue *queue, DeviceListHost *list)
{
    if (queue)
        queue->AttachCtrl(list);
}

void CmdQueue_SendDiscover(CDeviceCmdQueue *queue, DiscoverProc callback, int timeout, int again,
                           void *user)
{
    if (!queue)
        return;
    TasklineModule &module = Module();
    // These stay set after the call returns, since late replies are still passed on for up to 1 s;
    // what user points to must live that long or until the queue is exited.
    module.discoverCallback = callback;
    module.discoverUser = user;
    const QString argument = again ? QStringLiteral("true") : QStringLiteral("false");
    queue->Enqueue({CDeviceCmdQueue::Discover, -1, timeout, timeout, {argument}});
    // Run holds this entry back until the wait timer has run out, which makes the call last its
    // full timeout.
    queue->Enqueue({CDeviceCmdQueue::EndDiscover, -1, 0, 0, {}});
    queue->Run();
}

int CmdQueue_SetIP(CDeviceCmdQueue *queue, const char *startIP, const char *mask, int setTimeout,
                   int wait1, int wait2, int finalWait)
{
    if (!queue)
        return 0;
    if (!queue->QueueSetIP(QString::fromUtf8(startIP), QString::fromUtf8(mask), setTimeout, wait1,
                           wait2, finalWait))
        return 0;
    queue->Run();
    return 1;
}

} // extern "C"
