#pragma once

#include "common/common_export.h"
#include "common/snmp/snmp_request.h"

// The plug-ins' request class: the settings, list and conversions of
// CSnmpRequest, but every asynchronous call runs on a private copy of the
// request (the clone) that carries the callback and deletes itself after the
// reply. The request may be changed or destroyed as soon as a call is sent;
// the call still ends with its callback (unless the session ends first).
class AWCOMMON_EXPORT CSnmpAsyncRequest : public CSnmpRequestBase
{
public:
    explicit CSnmpAsyncRequest(SnmpSessionKind session = SnmpSessionKind::Plugin);
    // Does not wait: calls in flight live on in their clones.
    ~CSnmpAsyncRequest() override;

    // Copies the settings, the condition and the whole variable list
    // (entries, values, instances, suffix) of another request.
    void CopyFrom(const CSnmpRequestBase &other);

    // One read (a table: one row per call; go on with first false on a
    // request that carries the list the callback received). The callback
    // runs on the session's thread with the clone's list.
    void GetAsync(SnmpAsyncCallback callback, bool first, void *user);
    // One write of the selected entries (as Set); with parseReply the reply's
    // values are read into the callback's list. This request's list is the
    // same afterwards.
    void SetAsync(SnmpAsyncCallback callback, bool parseReply, const QString &selection,
                  const QStringList *values, void *user);

private:
    void StartClone(Outgoing &outgoing, SnmpAsyncCallback callback, bool parseReply, void *user,
                    bool write);
};
