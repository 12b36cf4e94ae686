#pragma once

#include "zemp/zemp_export.h"
#include "zemp/zemp_varlist.h"

#include <QString>

#include <memory>

class AlZEMPClientPrivate;

// What a request's callback receives; the client creates it for the call and
// frees it afterwards.
struct NvZEMPError
{
    int code = 0;            // 0 or a negative ZEMP code
    QString message;         // the table text of the code
    quint8 sequence = 0;     // the request's sequence number
    quint8 command = 0;      // the request's command
    QString mac;             // the target MAC, twelve upper-case hex digits
    unsigned long timeout = 0;  // as given to SendRequest, in 10 ms units
};

using ZEMPCallback = void (*)(NvZEMPError *result, basicVarList *list, void *user);

// The ZEMP client: one UDP socket from which requests are broadcast to the
// devices' port, and the matching of replies to pending requests by sequence
// number and MAC. Replies and time-outs are handled on the thread that
// created the client (a socket notifier and a 20 ms timer of that thread's
// event loop); every callback runs there. The client has no lock: use it
// from that thread only.
class ZEMP_EXPORT AlZEMPClient
{
public:
    enum RequestMode { Broadcast = 0, NoBroadcast = 1 };

    // Throws CNVException -1023 when the calling thread has no event loop to
    // deliver replies and time-outs.
    AlZEMPClient();
    // Waits up to 6000 ms (pumping the thread's events) for pending requests
    // to be answered; the rest are dropped without their callbacks.
    ~AlZEMPClient();

    AlZEMPClient(const AlZEMPClient &) = delete;
    AlZEMPClient &operator=(const AlZEMPClient &) = delete;

    // Opens the socket, closing an old one: broadcasting enabled for mode 0,
    // bound to the dotted local address (any address for an empty text) and
    // an ephemeral port. Throws -1024 when the socket cannot be set up.
    void SetRequestMode(RequestMode mode, const QString &localIP);

    // Sends one request to the device with the MAC (twelve hex digits, blanks
    // skipped) and returns 0. `timeout` counts 10 ms units. Throws -1008 with
    // no socket, -1010 for a bad MAC, the list's encoding code, -1009 when the
    // send fails; nothing is recorded then.
    int SendRequest(const QString &mac, basicVarList *list, ZEMPCallback callback,
                    unsigned long timeout, void *user);

    // Forgets every pending request without its callback, so that the
    // destructor does not wait for them (an owner that is closing and no
    // longer wants their answers).
    void DropPending();

private:
    std::unique_ptr<AlZEMPClientPrivate> d;
};
