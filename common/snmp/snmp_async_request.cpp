/*
 * Sends reads and writes whose replies are handled by a new request object instead of the one that
 * sent them. GetAsync and SetAsync build the outgoing message and hand it to StartClone, which
 * puts a snapshot of the request into a completion function. When the reply comes, that function
 * builds the clone, lets it work out the result and runs the callback.
 */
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
    // The cast limits this assignment to the agent settings; the request's own fields follow one
    // by one.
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
    // The clone is made when the reply comes, on the session's thread, from
    // what this request is now: its settings and its list as sent.
    struct Original
    {
        SnmpAgentSettings settings;
        bool enabled;
        QString condition;
        bool getNext;
        int retries;
        std::shared_ptr<const CSnmpVarList> list;
    };
    // Copies of the completion function share this one constant snapshot. The function captures
    // neither `this` nor `outgoing`, so both may be gone when the reply comes.
    auto original = std::make_shared<const Original>(
        Original{*this, enabled, condition, getNext, retries, SentList()});
    // Left empty for a read, so that CompleteExchange gets a null pointer instead of a list of
    // written entries.
    std::optional<QList<int>> written;
    if (write)
        written = outgoing.entries;
    const SnmpSessionKind session = Session();
    auto done = [original, session, callback, parseReply, user,
                 written](int status, int errorIndex, const QString &address, quint16 agentPort,
                          const QList<SnmpVarBind> &reply) {
        // The callback is skipped here, so code that releases `user` in its callback gets no call
        // when the session closes.
        if (status == SnmpStatus::SessionClosed)
            return;
        auto clone = std::make_unique<CSnmpAsyncRequest>(session);
        static_cast<SnmpAgentSettings &>(*clone) = original->settings;
        clone->enabled = original->enabled;
        clone->condition = original->condition;
        clone->getNext = original->getNext;
        clone->retries = original->retries;
        clone->varList.Copy(*original->list);
        clone->varList.SetSuffix(original->list->GetSuffix());
        SnmpResult result =
            clone->CompleteExchange(status, errorIndex, address, agentPort, reply,
                                    &clone->varList, written ? &*written : nullptr, parseReply);
        // Both pointers hold only during the callback: the result is a local and the clone is
        // destroyed on return. Without a callback the reply is still worked through.
        if (callback)
            callback(&result, &clone->varList, user);
    };
    Send(outgoing, std::move(done));
}
