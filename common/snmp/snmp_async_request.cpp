#include "common/snmp/snmp_async_request.h"

#include "common/snmp/snmp_request_p.h"
#include "common/snmp/snmp_status_p.h"

#include <memory>
#include <optional>

CSnmpAsyncRequest::CSnmpAsyncRequest(SnmpSessionKind session) : CSnmpRequestBase(session)
{
}

CSnmpAsyncRequest::~CSnmpAsyncRequest()
{
    enabled = false;
}

void CSnmpAsyncRequest::CopyFrom(const CSnmpRequestBase &other)
{
    static_cast<SnmpAgentSettings &>(*this) = other;
    enabled = other.enabled;
    agentTag = other.agentTag;
    condition = other.condition;
    getNext = other.getNext;
    retries = other.retries;
    varList.Copy(other.varList);
    varList.SetSuffix(other.varList.GetSuffix());
}

void CSnmpAsyncRequest::GetAsync(SnmpAsyncCallback callback, bool first, void *user)
{
    if (!enabled)
        return;
    auto out = BuildRequest(first ? PduKind::FirstRead : PduKind::WalkStep);
    StartClone(*out, callback, true, user, false);
}

void CSnmpAsyncRequest::SetAsync(SnmpAsyncCallback callback, bool parseReply,
                                 const QString &selection, const QStringList *values, void *user)
{
    if (!enabled)
        return;
    auto out = BuildWrite(selection, values);
    StartClone(*out, callback, parseReply, user, true);
}

void CSnmpAsyncRequest::StartClone(Outgoing &outgoing, SnmpAsyncCallback callback,
                                   bool parseReply, void *user, bool write)
{
    std::shared_ptr<CSnmpAsyncRequest> clone = std::make_shared<CSnmpAsyncRequest>(Session());
    clone->CopyFrom(*this);
    clone->agentTag.clear();
    std::optional<QList<int>> written;
    if (write)
        written = outgoing.entries;
    auto done = [clone, callback, parseReply, user, written](int status, int errorIndex,
                                                    const QString &address, quint16 agentPort,
                                                    const QList<SnmpVarBind> &reply) {
        if (status == SnmpStatus::SessionClosed)
            return;
        SnmpResult result =
            clone->CompleteExchange(status, errorIndex, address, agentPort, reply,
                                    &clone->varList, written ? &*written : nullptr, parseReply);
        if (callback)
            callback(&result, &clone->varList, user);
    };
    Send(outgoing, std::move(done));
}
