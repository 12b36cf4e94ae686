#pragma once

#include "taskline/device_list_host.h"
#include "zemp/al_zemp_client.h"

#include <QStringList>
#include <QTimer>

#include <deque>
#include <list>
#include <memory>

// Taskline's queue of ZEMP work over the host's device list. Entries are
// worked off first in, first out on the thread that calls the exports, which
// keeps pumping its events while it waits, so ZEMP replies, the wait timer
// and the host's callbacks all run there.
class CDeviceCmdQueue
{
public:
    enum EntryType {
        PumpedWait = 1,         // wait the entry's wait time
        WaitForRows = 2,        // wait until no selected row shows args[0]
        ResetCounter = 5,       // processed-row counter = 0
        StopAtCount = 6,        // drop the rest when the counter equals args[0]
        ReplaceMark = 10,       // column 7: args[0] becomes args[1]
        SetRetries = 11,        // pending: column 8 = args[0]
        SetIp = 13,             // pending: password, address, mask
        Discover = 17,          // args[0] "true": name the managed devices
        EndDiscover = 18,
        Reset = 25,             // pending: password
    };

    struct Entry
    {
        EntryType type;
        int row = -1;
        int timeout = 0;        // ZEMP time-out, 10 ms units
        int wait = 0;           // 10 ms units
        QStringList args;
    };

    CDeviceCmdQueue();
    // Destroys the module's ZEMP client, which waits for pending requests.
    ~CDeviceCmdQueue();

    CDeviceCmdQueue(const CDeviceCmdQueue &) = delete;
    CDeviceCmdQueue &operator=(const CDeviceCmdQueue &) = delete;

    void AttachCtrl(DeviceListHost *list) { m_list = list; }
    void Enqueue(const Entry &entry) { m_entries.push_back(entry); }
    // Works the queue off.
    void Run();

    // Queues the address assignment and reboot of the selected rows; false,
    // with nothing queued, when the range has no free address for a row.
    bool QueueSetIP(const QString &startIP, const QString &mask, int setTimeout, int wait1,
                    int wait2, int finalWait);

private:
    // What a Set IP or reset request's reply handler needs, including what a
    // retry sends again. The queue owns it until the handler takes it back,
    // so requests the client drops unanswered free theirs with the queue.
    struct RequestData
    {
        CDeviceCmdQueue *queue;
        QString password;
        QString address;
        QString mask;
        int timeout;
    };

    RequestData *Keep(RequestData data);
    std::unique_ptr<RequestData> Release(RequestData *data);

    void Execute(const Entry &entry);
    bool IsPendingRow(int row) const;
    void StartWaitTimer(int units);
    void StopWaitTimer();
    void Pump(int ms);

    void WaitForRowsToChange(const Entry &entry);
    void SendDiscovery(const Entry &entry);
    void SendSetIp(const Entry &entry);
    void SendReset(const Entry &entry);
    void ShowMessage(const QString &text);
    void SendInfoLine(const QString &text);

    int FindSelectedRowByMac(const QString &mac) const;
    bool AnySelectedRowShows(const QString &mark) const;
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    void CountDownRetries(int row);
    void EndWithError(int row, const QString &message);

    static void OnDiscoveryReply(NvZEMPError *result, basicVarList *list, void *user);
    // Sends the prepared request (the module's list) to the row's device; a
    // failure to send ends the row as unsuccessful.
    void SendToRow(int row, ZEMPCallback callback, int timeout, RequestData data);
    // The queue and row a reply belongs to, with its request data; null (and
    // a message) when the replying device is not among the selected rows.
    static CDeviceCmdQueue *TakeReply(const NvZEMPError *result, void *user,
                                      std::unique_ptr<RequestData> *request, int *row);
    static void OnSetIpReply(NvZEMPError *result, basicVarList *list, void *user);
    static void OnResetReply(NvZEMPError *result, basicVarList *list, void *user);

    DeviceListHost *m_list = nullptr;
    std::deque<Entry> m_entries;
    std::list<std::unique_ptr<RequestData>> m_requests;
    QTimer m_waitTimer;
    bool m_waitRunning = false;
    int m_processed = 0;
};
