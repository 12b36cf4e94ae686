#pragma once

// The members of AlZEMPClient: the socket, the timer and the pending
// requests. Only al_zemp_client.cpp includes this header.

#include "zemp/al_zemp_client.h"

#include <QSocketNotifier>
#include <QTimer>

#include <list>
#include <memory>

// One pending request, owned by the client.
struct _ZEMPReqData
{
    quint8 sequence = 0;
    quint8 mac[6] = {};
    basicVarList *list = nullptr;  // borrowed: alive until the last callback
    quint8 command = 0;
    ZEMPCallback callback = nullptr;
    qint64 deadline = 0;           // monotonic milliseconds
    unsigned long timeout = 0;
    bool done = false;
    void *user = nullptr;
};

class AlZEMPClientPrivate
{
public:
    using RequestMode = AlZEMPClient::RequestMode;

    AlZEMPClientPrivate();
    // Waits for the pending requests, then closes the socket.
    ~AlZEMPClientPrivate();

    void SetRequestMode(RequestMode mode, const QString &localIP);
    int SendRequest(const QString &mac, basicVarList *list, ZEMPCallback callback,
                    unsigned long timeout, void *user);
    void DropPending() { m_pending.clear(); }

private:
    using Pending = std::list<std::unique_ptr<_ZEMPReqData>>;

    void CloseSocket();
    void AppendReqData(std::unique_ptr<_ZEMPReqData> request);
    _ZEMPReqData *GetReqData(quint8 sequence);
    void DeleteReqData(_ZEMPReqData *request);
    void ExecuteCallback(int code, _ZEMPReqData *request);
    void OnTimer();
    void OnZEMPRecv();
    void WaitForPending();

    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_timer;
    quint8 m_sequence = 0;
    Pending m_pending;
};
