// The request's exchanges with its agent: what goes on the wire for a get,
// a get-next, a row step of a table walk or a set, how it is sent
// (synchronously on the calling thread, or through the session's dispatcher:
// SNMPv1/v2c on its shared socket, SNMPv3 on a session of its own),
// and how the reply is read back into the variable list.

#include "common/snmp/snmp_request_p.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_codec_p.h"
#include "common/snmp/snmp_session_p.h"
#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"

#include <algorithm>
#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>

using namespace snmprequest;

namespace {

// Port 0 cannot be a destination, so AgentSpecOf rejects it together with an address that does not
// resolve.
constexpr quint16 kNoPort = 0;
// The timeout setting counts hundredths of a second and the agent spec wants microseconds: a
// setting of 300 becomes 3,000,000, which is 3 seconds. The constant is a long so that the product
// is not computed as an int.
constexpr long kMicrosecondsPerHundredth = 10000;

// The fields of one entry that are put back after a write has been built. Whatever ApplySelection
// or a set expression changes in them for the request must not stay in the caller's list.
struct EntryState
{
    QString value;
    QString instance;
    int access = 0;
};

// States are matched to entries by position alone, so the list must not be reordered between
// saving and restoring.
QList<EntryState> SaveStates(const CSnmpVarList &list)
{
    QList<EntryState> states;
    for (int i = 0; i < list.GetCount(); ++i) {
        const SnmpVarEntry *entry = list.GetAt(i);
        states.append({entry->value, entry->instance, entry->access});
    }
    return states;
}

void RestoreStates(CSnmpVarList *list, const QList<EntryState> &states)
{
    // Stops at the shorter of the two, so a list whose length has changed is not indexed out of
    // range.
    for (int i = 0; i < list->GetCount() && i < states.size(); ++i) {
        SnmpVarEntry *entry = list->GetAt(i);
        entry->value = states[i].value;
        entry->instance = states[i].instance;
        entry->access = states[i].access;
    }
}

// Restores the entries' values and access bits when a write leaves scope,
// thrown or not.
class StateGuard
{
public:
    // Takes the snapshot at once, so it must be constructed before the first change. The list is
    // not owned and must outlive the guard.
    explicit StateGuard(CSnmpVarList *list) : m_list(list), m_states(SaveStates(*list)) {}
    ~StateGuard() { RestoreStates(m_list, m_states); }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    CSnmpVarList *m_list;
    QList<EntryState> m_states;
};

// Tries the text as a dotted address first, so that a numeric setting needs no name lookup. Only a
// host name reaches getaddrinfo, which can block the calling thread while it resolves.
bool ResolveIpv4(const QString &host, in_addr *address)
{
    const QByteArray text = host.trimmed().toLatin1();
    if (text.isEmpty())
        return false;
    if (inet_pton(AF_INET, text.constData(), address) == 1)
        return true;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast of the result to sockaddr_in valid.
    // Only the first address found is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(text.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
    // The address has been copied out by now; the result list must be freed on this path and not
    // be read afterwards.
    freeaddrinfo(found);
    return true;
}

// The agent of an exchange from a request's settings. Throws -509 for an
// address that does not resolve to IPv4 or port 0, the mapped status for a
// version the layer does not speak.
snmpengine::AgentSpec AgentSpecOf(const SnmpAgentSettings &settings, bool write, int retries,
                                  const QByteArray &bindAddress)
{
    snmpengine::AgentSpec agent;
    agent.address.sin_family = AF_INET;
    agent.address.sin_port = htons(settings.port);
    if (!ResolveIpv4(settings.agentAddress, &agent.address.sin_addr) || settings.port == kNoPort)
        throw NvError(NvCode::SnmpBadAddress);
    agent.bindAddress = bindAddress;
    const int version = settings.version;
    // Checked after the address, so a request with both a bad address and an unknown version
    // reports the address.
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c && version != SNMP_VERSION_3)
        throw StatusError(SnmpStatus::InvalidTarget);
    agent.version = version;
    // The community depends on the direction: a set goes out with the write community, every read
    // with the read community.
    agent.community = (write ? settings.writeCommunity : settings.readCommunity).toUtf8();
    agent.securityLevel = settings.securityLevel;
    agent.securityName = settings.securityName.toUtf8();
    agent.authPassword = settings.authPassword.toUtf8();
    agent.privPassword = settings.privPassword.toUtf8();
    agent.authProtocol = settings.authProtocol;
    agent.privProtocol = settings.privProtocol;
    agent.contextEngineId = QByteArray::fromHex(settings.contextEngineId.toLatin1());
    agent.contextName = settings.contextName.toUtf8();
    // Negative timeouts and retry counts become 0 instead of reaching the exchange.
    agent.timeoutMicroseconds = std::max(0, settings.timeout) * kMicrosecondsPerHundredth;
    agent.retries = std::max(0, retries);
    return agent;
}

// The PDU of an outgoing request; null with *status when a binding cannot
// be encoded.
netsnmp_pdu *CreatePdu(int command, const QList<SnmpVarBind> &bindings, int *status)
{
    // Held until the function returns, so creating the PDU, adding its bindings and freeing it
    // after an error form one step under the library's lock.
    std::lock_guard guard(snmpengine::LibraryLock());
    netsnmp_pdu *pdu = snmp_pdu_create(command);
    for (const SnmpVarBind &vb : bindings) {
        *status = snmpengine::AddVarBind(pdu, vb);
        if (*status != SnmpStatus::Success) {
            // The half-filled PDU is freed here, so after a null return the caller has only the
            // status to handle. On success the PDU passes to the caller.
            snmp_free_pdu(pdu);
            return nullptr;
        }
    }
    *status = SnmpStatus::Success;
    return pdu;
}

} // namespace

// Builds the exception without throwing it; callers write the throw themselves, which keeps the
// control flow visible at their end.
CNVException snmprequest::StatusError(int status)
{
    int code = 0;
    const QString text = MapSnmpStatus(status, &code);
    return CNVException(text, code);
}

CSnmpRequestBase::CSnmpRequestBase(SnmpSessionKind session) : m_session(session)
{
    SetDefaults();
}

CSnmpRequestBase::~CSnmpRequestBase() = default;

void CSnmpRequestBase::SetDefaults()
{
    // The cast selects the assignment of the settings base class, so only that part of the object
    // is overwritten.
    static_cast<SnmpAgentSettings &>(*this) = SessionDefaults(m_session);
}

bool CSnmpRequestBase::IsTableList(const CSnmpVarList *list) const
{
    return list->GetListType() == MVT_FMV || list->GetListType() == MVT_UMV;
}

// Requests are built and replies checked with this same OID, so both sides agree on the suffix.
// Column 1.3.6.1.4 with suffix 5 gives 1.3.6.1.4.5.
QString CSnmpRequestBase::ColumnOid(int index, const CSnmpVarList *list) const
{
    const SnmpVarEntry *entry = list->GetAt(index);
    if (list->GetSuffix().isEmpty())
        return entry->OidText();
    return entry->OidText() + QLatin1Char('.') + list->GetSuffix();
}

std::unique_ptr<CSnmpRequestBase::Outgoing> CSnmpRequestBase::BuildRequest(PduKind kind)
{
    const int listType = varList.GetListType();
    // A range check that relies on the list types being numbered consecutively from SVT_SV to
    // MVT_UMV.
    if (listType < SVT_SV || listType > MVT_UMV)
        throw NvError(NvCode::SnmpBadItemType);
    if (kind == PduKind::WalkStep && !IsTableList(&varList))
        throw NvError(NvCode::SnmpGetNextOnScalar);

    auto out = std::make_unique<Outgoing>();
    m_tagMap.insert(agentAddress, agentTag);
    out->agent = AgentSpecOf(*this, kind == PduKind::Write, retries,
                             snmpengine::SessionBindAddress(m_session));

    const bool table = IsTableList(&varList);
    out->bindings.reserve(varList.GetCount());
    out->entries.reserve(varList.GetCount());
    for (int i = 0; i < varList.GetCount(); ++i) {
        SnmpVarEntry *entry = varList.GetAt(i);
        const QString column = ColumnOid(i, &varList);
        SnmpVarBind vb;
        if (kind == PduKind::Write) {
            if ((table && i < varList.GetKeyCount()) || !varList.IsWritable(i))
                continue;
            // An SVT_SV entry gets the scalar instance .0, an MVT_SV entry is taken as a complete
            // OID, and a table column is addressed by the row's keys: column 1.3.6.1.2.1.2.2.1.7
            // with key 3 is written as 1.3.6.1.2.1.2.2.1.7.3.
            if (listType == SVT_SV)
                vb.oid = column + QStringLiteral(".0");
            else if (listType == MVT_SV)
                vb.oid = column;
            else
                vb.oid = column + QLatin1Char('.') + InstanceFromKeys(&varList);
            PutValue(i, &vb, &varList);
            out->entries.append(i);
        } else {
            if (!varList.IsReadable(i))
                continue;
            if (kind == PduKind::FirstRead) {
                // Forgets where an earlier walk stood. LeftColumn takes a reply equal to the
                // previous instance for the end of the column, so a stale one could end a new walk
                // at its first row.
                entry->instance.clear();
                vb.oid = listType == SVT_SV ? column + QStringLiteral(".0") : column;
            } else {
                // The walk's position is kept in the entries: each step asks for the successor of
                // the OID that ReadReply stored for this entry last time.
                vb.oid = entry->instance;
            }
        }
        if (kind != PduKind::Write)
            out->entries.append(i);
        // Bindings and entries grow together, so binding k belongs to entry entries[k]. ReadReply
        // depends on this ascending order to match replies to entries.
        out->bindings.append(vb);
    }

    // A table's first read is a get-next too, because a bare column OID names no instance. The
    // getNext switch matters only for MVT_SV lists.
    if (kind == PduKind::Write)
        out->command = SNMP_MSG_SET;
    else if (kind == PduKind::WalkStep || table || (listType == MVT_SV && getNext))
        out->command = SNMP_MSG_GETNEXT;
    else
        out->command = SNMP_MSG_GET;
    return out;
}

SnmpResult CSnmpRequestBase::CompleteExchange(int status, int errorIndex,
                                              const QString &agentAddress, quint16 agentPort,
                                              const QList<SnmpVarBind> &reply, CSnmpVarList *list,
                                              const QList<int> *written, bool parseReply)
{
    SnmpResult result;
    result.message = MapSnmpStatus(status, &result.code);
    result.errorIndex = errorIndex;
    result.agentAddress = agentAddress;
    result.agentPort = agentPort;
    // Decided before the code can be overwritten below. An SNMPv1 agent answers noSuchName when
    // nothing follows the OID asked for, which on a table is how a walk can end.
    const bool endOfWalk = result.code == NvCode::NoSuchName && IsTableList(list);
    if ((result.code == 0 || endOfWalk) && parseReply) {
        try {
            result.done = ReadReply(result.code, reply, list, written) != ReplyOutcome::Row;
            // Reached only when ReadReply did not throw, that is, when it accepted the status as
            // the end of the walk. The caller then sees success with done set.
            if (endOfWalk)
                result.message = MapSnmpStatus(SnmpStatus::Success, &result.code);
        } catch (const CNVException &e) {
            // A conversion error becomes the result's code, since an asynchronous caller is no
            // longer on the stack to catch it.
            result.code = e.GetCode();
            result.message = e.GetErrorText();
        }
    }
    return result;
}

// Blocks until the exchange is over. A failed exchange does not throw here: its status goes back
// to the caller, with an error index of 0 and no bindings when there was no response.
QList<SnmpVarBind> CSnmpRequestBase::RunExchange(Outgoing &outgoing, int *status, int *errorIndex)
{
    netsnmp_pdu *pdu = CreatePdu(outgoing.command, outgoing.bindings, status);
    if (!pdu)
        throw StatusError(*status);
    auto exchange = snmpengine::Exchange::Start(outgoing.agent, pdu, nullptr, status);
    if (!exchange)
        throw StatusError(*status);
    exchange->RunToEnd();
    *status = exchange->Status();
    *errorIndex = exchange->Response() ? int(exchange->Response()->errindex) : 0;
    return exchange->Response() ? snmpengine::VarBindsFromPdu(exchange->Response())
                                : QList<SnmpVarBind>();
}

// A failure found before the hand-over is thrown and `done` is not run. StartAsync counts on this:
// it takes the call off its books either in its catch block or in `done`, and doing both would
// count it twice.
void CSnmpRequestBase::Send(Outgoing &outgoing, Completion done, qint32 requestId)
{
    auto dispatcher = snmpengine::SessionDispatcher(m_session);
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    auto completion = [done = std::move(done)](const snmpengine::Outcome &outcome) {
        done(outcome.status, outcome.errorIndex, snmpengine::AddressText(outcome.agent),
             ntohs(outcome.agent.sin_port), outcome.bindings);
    };
    const snmpengine::AgentSpec &agent = outgoing.agent;
    int status = SnmpStatus::Success;
    if (agent.version == SNMP_VERSION_3) {
        // SNMPv3 keeps a session of its own per exchange: engine discovery
        // and USM state belong to the agent.
        netsnmp_pdu *pdu = CreatePdu(outgoing.command, outgoing.bindings, &status);
        if (!pdu)
            throw StatusError(status);
        std::shared_ptr<snmpengine::Exchange> exchange =
            snmpengine::Exchange::Start(agent, pdu, std::move(completion), &status);
        if (!exchange)
            throw StatusError(status);
        dispatcher->Add(std::move(exchange));
        return;
    }
    auto call = std::make_unique<snmpengine::DatagramCall>();
    call->agent = agent.address;
    call->version = agent.version;
    // The id given by the caller is the one AbandonOutstanding later passes to the dispatcher; 0
    // means the caller has none, and a fresh one is drawn.
    call->requestId = requestId != 0 ? requestId : dispatcher->NextRequestId();
    call->timeout = std::chrono::microseconds(agent.timeoutMicroseconds);
    call->retries = agent.retries;
    snmpengine::CommunityMessage message;
    message.version = agent.version;
    message.community = agent.community;
    message.command = outgoing.command;
    // The message must carry the same id as the call, since SNMP replies are matched to requests
    // by it.
    message.requestId = call->requestId;
    message.bindings = outgoing.bindings;
    status = snmpengine::EncodeMessage(message, &call->message);
    if (status != SnmpStatus::Success)
        throw StatusError(status);
    call->completion = std::move(completion);
    dispatcher->Call(std::move(call));
}

// Walks the entries in list order with `v` counting reply bindings, and so assumes the agent
// answered in the order asked. Entries before a failing one have already been changed when it
// throws.
CSnmpRequestBase::ReplyOutcome CSnmpRequestBase::ReadReply(int code, const QList<SnmpVarBind> &reply,
                                                         CSnmpVarList *list,
                                                         const QList<int> *written)
{
    const bool table = IsTableList(list);
    qsizetype v = 0;
    qsizetype notDone = 0;
    QString rowInstance;
    for (int i = 0; i < list->GetCount(); ++i) {
        // Must skip exactly the entries BuildRequest left out; otherwise every later value would
        // land in the wrong entry.
        if (written ? !written->contains(i) : !list->IsReadable(i))
            continue;
        // A reply with too few bindings is an error; surplus ones are ignored.
        if (v >= reply.size())
            throw StatusError(SnmpStatus::InvalidPdu);
        SnmpVarEntry *entry = list->GetAt(i);
        const SnmpVarBind &vb = reply[v];
        const QString column = ColumnOid(i, list);
        // With noSuchName the first entry settles the matter. If the agent sent back the OID this
        // walk step asked for, the walk is over; otherwise status 2, SNMP's noSuchName, is thrown
        // as an error.
        if (code == NvCode::NoSuchName && table) {
            if (entry->instance == vb.oid)
                return ReplyOutcome::NoRow;
            throw StatusError(2);
        }
        // Compares with the instance of the previous step, so it has to run before the instance is
        // overwritten below.
        if (LeftColumn(column, entry->instance, vb.oid, list)) {
            entry->value = kNotDone;
            entry->octets.clear();
            // A column without a value here still needs a position for the next step. It is built
            // from the key entries as they stand now, in place of the foreign OID the agent
            // returned.
            entry->instance = column + QLatin1Char('.') + InstanceFromKeys(list);
            ++notDone;
        } else {
            StoreReplyValue(i, vb, list);
            entry->instance = vb.oid;
        }
        if (rowInstance.isEmpty() && vb.oid.size() > column.size())
            rowInstance = vb.oid.mid(column.size() + 1);
        ++v;
    }
    // Every column asked for has run out, or none was asked for. Returning here leaves the key
    // entries as they were and runs no get expression. If even one column still had a value, the
    // row counts and the others show the not-done text.
    if (v == notDone)
        return ReplyOutcome::NoRow;
    if (table)
        KeysFromInstance(rowInstance, list);
    // A separate pass after all values and keys are stored, so that an expression referring to
    // another entry finds this row's value there.
    for (int i = 0; i < list->GetCount(); ++i)
        ApplyExpression(i, true, list);
    // Scalar lists report NoRow even on success, which is why Get returns false for them.
    return table ? ReplyOutcome::Row : ReplyOutcome::NoRow;
}

// A table is read with Get(true) and then Get(false) until it returns false. The position between
// calls lives in the entries' instances, so the list must be left alone in between.
bool CSnmpRequestBase::Get(bool first)
{
    if (!enabled)
        return false;
    auto out = BuildRequest(first ? PduKind::FirstRead : PduKind::WalkStep);
    int status = 0;
    int errorIndex = 0;
    const QList<SnmpVarBind> reply = RunExchange(*out, &status, &errorIndex);
    int code = 0;
    const QString text = MapSnmpStatus(status, &code);
    // noSuchName on a table is let through because only ReadReply can tell the end of a walk from
    // a real error.
    if (code != 0 && !(code == NvCode::NoSuchName && IsTableList(&varList)))
        throw CNVException(text, code);
    return ReadReply(code, reply, &varList) == ReplyOutcome::Row;
}

void CSnmpRequestBase::ApplySelection(const QString &selection, const QStringList *values)
{
    if (selection.isEmpty())
        return;
    QList<int> chosen;
    for (const QString &part : selection.split(QLatin1Char(','))) {
        int number = 0;
        // Reads the digits up to a dot and skips other characters, so "2, 5.1" selects entries 2
        // and 5. A part without digits yields 0.
        for (const QChar c : part) {
            if (c == QLatin1Char('.'))
                break;
            if (c.isDigit())
                number = number * 10 + c.digitValue();
        }
        chosen.append(number);
    }
    for (int i = 0; i < varList.GetCount(); ++i) {
        SnmpVarEntry *entry = varList.GetAt(i);
        // The position within the selection, not the entry number, picks the value: selection
        // "4,2" with values "a","b" gives entry 4 "a" and entry 2 "b". For a number listed twice,
        // the first position counts.
        const qsizetype j = chosen.indexOf(i);
        if (j < 0) {
            // Entries not selected are marked with this bit for the time of the build; StateGuard
            // puts the old access bits back.
            entry->access |= AccessInvalid;
            continue;
        }
        entry->access &= ~AccessInvalid;
        // When there are fewer values than selected entries, the remaining ones are written with
        // their current value.
        if (values && j < values->size())
            entry->value = values->at(j);
    }
}

std::unique_ptr<CSnmpRequestBase::Outgoing> CSnmpRequestBase::BuildWrite(const QString &selection,
                                                                        const QStringList *values)
{
    // Declared first so that it also restores when a later step throws. On return, the Outgoing is
    // complete before the guard runs, so the request keeps the changed values while the list gets
    // its old ones back.
    StateGuard restore(&varList);
    ApplySelection(selection, values);
    // Runs after the selection, so that set expressions work on the caller's new values and not on
    // the old ones.
    for (int i = 0; i < varList.GetCount(); ++i)
        ApplyExpression(i, false, &varList);
    return BuildRequest(PduKind::Write);
}

bool CSnmpRequestBase::Set(bool readBack, const QString &selection, const QStringList *values)
{
    if (!enabled)
        return false;
    auto out = BuildWrite(selection, values);
    int status = 0;
    int errorIndex = 0;
    const QList<SnmpVarBind> reply = RunExchange(*out, &status, &errorIndex);
    int code = 0;
    const QString text = MapSnmpStatus(status, &code);
    // Unlike Get, a write has no end of walk, so noSuchName is an error here even on a table.
    if (code != 0)
        throw CNVException(text, code);
    if (!readBack)
        return false;
    return ReadReply(code, reply, &varList, &out->entries) == ReplyOutcome::Row;
}

bool CSnmpRequestBase::LeftColumn(const QString &columnOid, const QString &previousInstance,
                                  const QString &replyOid, CSnmpVarList *list)
{
    // Scalar replies are never judged by their OID, so a get-next on an MVT_SV list may return a
    // different object and still be stored.
    if (!IsTableList(list))
        return false;
    // A reply inside the column starts with the column OID and a dot (a bare
    // text prefix would take column 1.10 for part of column 1.1).
    const bool inColumn = replyOid.size() > columnOid.size() &&
                          replyOid.startsWith(columnOid + QLatin1Char('.')) &&
                          replyOid != previousInstance;
    return !inColumn;
}
