/*
 * Turns a list of variables into SNMP requests and reads the replies back into the list, blocking
 * or through callbacks. BuildRequest makes the target and the bindings, which then go through
 * RunExchange or Send; ReadReply matches the reply's bindings to the entries by position, so both
 * must skip the same entries. For tables, an entry's instance carries the walk from one step to
 * the next, and the key columns are converted to and from the sub-identifiers that end an OID.
 * Asynchronous calls share a counter with their request, whose destructor waits for them because
 * their completions use the request.
 */
#include "common/snmp_request.h"

#include "common/binder_value.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp_session_p.h"
#include "common/snmp_status.h"
#include "common/snmp_varbind_p.h"
#include "common/text_helpers.h"
#include "common/trap_listener_p.h"
#include "common/value_expression.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThread>

#include <arpa/inet.h>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <netdb.h>
#include <optional>

namespace {

// Port 0 counts as unset; BuildRequest refuses it like an address that cannot be resolved.
constexpr quint16 kNoPort = 0;
constexpr int kMacOctets = 6;
constexpr int kIpv4Octets = 4;
constexpr int kDoubleOctets = 8;
// Timeouts are set in hundredths of a second and handed on in microseconds: 300 becomes 3,000,000.
constexpr long kMicrosecondsPerHundredth = 10000;
// Longest sleep of one round in WaitWhile, and so the longest delay a missed notification can
// cause.
constexpr int kWaitRoundMs = 50;

// Marker texts held in an entry's value. kNull stands for a missing value in both directions:
// PutValue sends it as Null, and expressions refuse it. kNotDone is written by ReadReply for a
// column that has ended before the others.
const QString kNull = QString::fromLatin1(kNullValueText);
const QString kNotDone = QString::fromLatin1(kNotDoneValueText);

// Builds the exception but does not throw it; callers write "throw StatusError(...)". The mapping
// supplies both the text and the code that callers see.
CNVException StatusError(int status)
{
    int code = 0;
    const QString text = MapSnmpStatus(status, &code);
    return CNVException(text, code);
}

// These syntaxes are shown as hex text. StoreReplyValue keeps an empty text for them, since a
// string of no octets is a value and not a null.
bool IsHexSyntax(int syntax)
{
    return syntax == SyntaxBitString || syntax == SyntaxOctetString || syntax == SyntaxOpaque ||
           syntax == SyntaxMacAddress;
}

// The whole number of a binding of a numeric type.
bool NumberOf(const SnmpVarBind &vb, qint64 *number)
{
    switch (vb.type) {
    case SnmpVarBind::Integer:
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::TimeTicks:
    case SnmpVarBind::UInteger:
        *number = vb.integer;
        return true;
    // Values above the signed range turn negative here; StoreReplyValue casts back to quint64,
    // which restores the same 64 bits.
    case SnmpVarBind::Counter64:
        *number = qint64(vb.counter64);
        return true;
    default:
        return false;
    }
}

// Reads a decimal integer like strtoll (blanks, sign, digits); 0 for none.
qint64 ReadInteger(const QString &text)
{
    // The QByteArray has to be a named variable: strtoll reads through a pointer into it.
    const QByteArray bytes = text.trimmed().toLatin1();
    return std::strtoll(bytes.constData(), nullptr, 10);
}

// Reads an unsigned number and lets negative text wrap round: "-1" gives 18446744073709551615,
// which callers that cast to 32 bits see as 4294967295. Text without a number gives 0.
quint64 ReadUnsigned64(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.startsWith('-'))
        return quint64(std::strtoll(bytes.constData(), nullptr, 10));
    return std::strtoull(bytes.constData(), nullptr, 10);
}

// Empty text for fewer than four octets; octets after the fourth are ignored. The casts to quint8
// make arg print numbers, where a plain char would be inserted as a character.
QString DottedIpv4(const QByteArray &octets)
{
    if (octets.size() < kIpv4Octets)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(octets[0])).arg(quint8(octets[1])).arg(quint8(octets[2])).arg(quint8(octets[3]));
}

bool Ipv4Octets(const QString &text, QByteArray *octets)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &address) != 1)
        return false;
    *octets = QByteArray(reinterpret_cast<const char *>(&address), kIpv4Octets);
    return true;
}

// Six decimals with a point: 1.5 gives "1.500000", and 0.0000001 gives "0.000000".
QString DoubleText(double value)
{
    return QString::asprintf("%f", value);
}

// Needs at least eight octets, which StoreReplyValue checks first, because memcpy does not look at
// the size. The octets are taken in the host's byte order, as OctetsOfDouble writes them.
double DoubleFromOctets(const QByteArray &octets)
{
    double value = 0;
    std::memcpy(&value, octets.constData(), sizeof value);
    return value;
}

QByteArray OctetsOfDouble(double value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

quint64 BitsOfDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOfBits(quint64 bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// DateAndTime in 11 octets, or 8 (RFC 2579 allows leaving out the zone,
// which then reads as +0:0).
QString DateAndTimeText(QByteArray octets)
{
    // The length 3 is passed explicitly because the zero octets would otherwise end the literal
    // after the "+". Octets of other lengths go to FromOctets unchanged, and a refusal there gives
    // empty text.
    if (octets.size() == DateAndTime::kOctetCount - 3)
        octets.append("+\0\0", 3);
    DateAndTime value;
    return value.FromOctets(octets) ? value.ToText() : QString();
}

// The text stops at the first zero octet, so that padding or a terminator does not end up inside
// the QString.
QString DisplayText(const QByteArray &octets)
{
    const qsizetype end = octets.indexOf('\0');
    return QString::fromUtf8(end < 0 ? octets : octets.left(end));
}

QString OleDateTextOf(double oleDate)
{
    return OleDateToText(oleDate);
}

// *oleDate is written even when the text is no valid date, so the return value has to be checked
// before using it.
bool OleDateOf(const QString &text, double *oleDate)
{
    const OleDateResult result = ParseDateTime(text);
    *oleDate = result.date;
    return result.status == OleDateValid;
}

// Splitting an empty string gives one empty part, which would count as a sub-identifier; an empty
// instance must give an empty list instead.
QStringList SubIds(const QString &instance)
{
    return instance.isEmpty() ? QStringList() : instance.split(QLatin1Char('.'));
}

// Takes `count` sub-identifiers from the front; -514 when there are fewer.
QList<quint32> TakeSubIds(QStringList *subIds, qsizetype count)
{
    if (count < 0 || subIds->size() < count)
        throw NvError(NvCode::SnmpBadKeyCount);
    QList<quint32> values;
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        const qulonglong value = subIds->at(i).toULongLong(&ok);
        // A sub-identifier has 32 bits, so 4294967295 is accepted and 4294967296 is refused, as is
        // anything that is no number.
        if (!ok || value > 0xFFFFFFFFull)
            throw NvError(NvCode::SnmpBadKeyCount);
        values.append(quint32(value));
    }
    // Removed only after all of them have converted, so a throw leaves the caller's list
    // untouched.
    subIds->erase(subIds->begin(), subIds->begin() + count);
    return values;
}

quint32 TakeOne(QStringList *subIds)
{
    return TakeSubIds(subIds, 1).first();
}

// A length-prefixed (or, implied, all remaining) run of sub-identifiers.
QList<quint32> TakeRun(QStringList *subIds, bool implied)
{
    // TakeOne removes the length before TakeSubIds checks what is left. From "3.65.66.67.9" this
    // takes 65, 66 and 67 and leaves 9. An implied run leaves nothing for a following key, which
    // is why callers allow it for the last key only.
    return TakeSubIds(subIds, implied ? subIds->size() : qsizetype(TakeOne(subIds)));
}

// Each sub-identifier becomes one octet; only its low eight bits are kept.
QByteArray OctetsOfSubIds(const QList<quint32> &values)
{
    QByteArray octets;
    for (quint32 value : values)
        octets.append(char(value));
    return octets;
}

QString JoinNumbers(const QList<quint32> &values)
{
    QStringList parts;
    for (quint32 value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char('.'));
}

// The inverse of TakeRun for octets: "AB" gives "2.65.66", or "65.66" when implied. No octets give
// "0", or empty text when implied.
QString OctetRun(const QByteArray &octets, bool implied)
{
    QList<quint32> values;
    if (!implied)
        values.append(quint32(octets.size()));
    // Through quint8, so that octets from 0x80 up do not turn into huge numbers by sign extension.
    for (char c : octets)
        values.append(quint8(c));
    return JoinNumbers(values);
}

// A 64-bit value as two sub-identifiers, high word first: 4294967298 (2^32 + 2) gives "1.2".
// TakeKeyValue joins them in the same order.
QString Halves(quint64 value)
{
    return QStringLiteral("%1.%2").arg(quint32(value >> 32)).arg(quint32(value));
}

// The parts of an entry that a write may change for its own duration; see StateGuard.
struct EntryState
{
    QString value;
    QString instance;
    int access = 0;
};

// States are kept by position, so the list must not be reordered before RestoreStates.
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
    explicit StateGuard(CSnmpVarList *list) : m_list(list), m_states(SaveStates(*list)) {}
    ~StateGuard() { RestoreStates(m_list, m_states); }
    // A copy would write the saved states back a second time, possibly over newer values.
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    // Not owned; the list has to outlive the guard.
    CSnmpVarList *m_list;
    QList<EntryState> m_states;
};

// Accepts a dotted address or a host name. The dotted form is tried first, so it needs no lookup;
// a name goes through getaddrinfo, which can block the calling thread. False for empty text and
// for names without an IPv4 address.
bool ResolveIpv4(const QString &host, in_addr *address)
{
    const QByteArray text = host.trimmed().toLatin1();
    if (text.isEmpty())
        return false;
    if (inet_pton(AF_INET, text.constData(), address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type, so that an address is not listed once per type. Only the first result is
    // used.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(text.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
    // Only after the address has been copied out, since ai_addr points into this list.
    freeaddrinfo(found);
    return true;
}

// Waits until `busy` is false. A thread that works the session's events off
// keeps doing so meanwhile (the calls can only end there); the program's
// main thread keeps its event loop turning, so that callbacks that wait for
// it (blocking queued calls to windows) can finish.
void WaitWhile(const std::function<bool()> &busy, snmpengine::Dispatcher *dispatcher,
               std::mutex &mutex, std::condition_variable &changed)
{
    // Called without holding the mutex, because the condition may lock it itself, as the one in
    // WaitForOutstanding does; std::mutex cannot be locked twice by one thread.
    while (busy()) {
        if (dispatcher && dispatcher->IsOwnerThread() && !dispatcher->Stopped()) {
            dispatcher->ProcessOnce(kWaitRoundMs);
            continue;
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitRoundMs);
        std::unique_lock lock(mutex);
        // The condition is not checked again under the lock, so a notification may come just
        // before the wait. The time limit turns that into a short delay instead of a hang.
        changed.wait_for(lock, std::chrono::milliseconds(kWaitRoundMs));
    }
}

} // namespace

// ------------------------------------------------------------ value texts

bool SnmpVarBind::IsEmpty() const
{
    // Null and the three SNMPv2 exceptions, which stand in a reply where a value would be.
    // StoreReplyValue shows them as the null text, or as empty text for hex and display strings.
    return type == Null || type == NoSuchObject || type == NoSuchInstance || type == EndOfMibView;
}

QString PrintableValue(const SnmpVarBind &vb)
{
    switch (vb.type) {
    case SnmpVarBind::Integer:
        return QString::number(vb.integer);
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::UInteger:
        // Keeps the low 32 bits as unsigned, so a value held as -1 prints as 4294967295.
        return QString::number(quint32(vb.integer));
    case SnmpVarBind::TimeTicks:
        return TimeTicksText(quint32(vb.integer));
    case SnmpVarBind::Counter64:
        return QString::number(vb.counter64);
    case SnmpVarBind::ObjectId:
        return vb.objectId;
    case SnmpVarBind::IpAddress:
        return DottedIpv4(vb.octets);
    case SnmpVarBind::OctetString:
    case SnmpVarBind::BitString:
    case SnmpVarBind::Opaque:
    case SnmpVarBind::NsapAddress: {
        // One octet outside 0x20 to 0x7E turns the whole value into hex pairs: "A" followed by a
        // line feed prints as "41 0A". An empty value passes the test and prints as empty text.
        const bool printable = std::all_of(vb.octets.begin(), vb.octets.end(),
                                           [](char c) { return c >= 0x20 && c < 0x7F; });
        if (printable)
            return QString::fromLatin1(vb.octets);
        QStringList pairs;
        for (char c : vb.octets)
            pairs.append(QString::asprintf("%02X", quint8(c)));
        return pairs.join(QLatin1Char(' '));
    }
    default:
        return QString();
    }
}

// ------------------------------------------------------------- the request

CSnmpRequestBase::CSnmpRequestBase(SnmpSessionKind session) : m_session(session)
{
    SetDefaults();
}

CSnmpRequestBase::~CSnmpRequestBase() = default;

// Overwrites the connection settings with those of the session kind; the variable list and its
// values stay as they are.
void CSnmpRequestBase::SetDefaults()
{
    const SnmpSessionDefaults d = SessionDefaults(m_session);
    timeout = d.timeout;
    agentAddress = d.agentAddress;
    port = d.port;
    contextEngineId = d.contextEngineId;
    contextName = d.contextName;
    version = d.version;
    readCommunity = d.readCommunity;
    writeCommunity = d.writeCommunity;
    securityModel = d.securityModel;
    securityLevel = d.securityLevel;
    securityName = d.securityName;
    authPassword = d.authPassword;
    privPassword = d.privPassword;
    authProtocol = d.authProtocol;
    privProtocol = d.privProtocol;
}

// Only these two types are read row by row with GETNEXT and have key columns; the others are read
// in one exchange.
bool CSnmpRequestBase::IsTableList(const CSnmpVarList *list) const
{
    return list->GetListType() == MVT_FMV || list->GetListType() == MVT_UMV;
}

QString CSnmpRequestBase::ColumnOid(int index, const CSnmpVarList *list) const
{
    const SnmpVarEntry *entry = list->GetAt(index);
    if (list->GetSuffix().isEmpty())
        return entry->OidText();
    return entry->OidText() + QLatin1Char('.') + list->GetSuffix();
}

// Throws before anything is sent when the list type, address, version or a value is unusable. In
// the result, entries[n] is the list index behind bindings[n]; the two lists must grow together.
std::unique_ptr<CSnmpRequestBase::Outgoing> CSnmpRequestBase::BuildRequest(PduKind kind)
{
    const int listType = varList.GetListType();
    // A range check, so it relies on the list types being numbered without gaps from SVT_SV to
    // MVT_UMV.
    if (listType < SVT_SV || listType > MVT_UMV)
        throw NvError(NvCode::SnmpBadItemType);
    // A walk step continues from the instances of the previous row, and only tables have rows.
    if (kind == PduKind::WalkStep && !IsTableList(&varList))
        throw NvError(NvCode::SnmpGetNextOnScalar);

    auto out = std::make_unique<Outgoing>();
    snmpengine::AgentSpec &agent = out->agent;
    m_tagMap.insert(agentAddress, agentTag);
    agent.address.sin_family = AF_INET;
    agent.address.sin_port = htons(port);
    if (!ResolveIpv4(agentAddress, &agent.address.sin_addr) || port == kNoPort)
        throw NvError(NvCode::SnmpBadAddress);
    agent.bindAddress = snmpengine::SessionBindAddress(m_session);
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c && version != SNMP_VERSION_3)
        throw StatusError(SnmpStatus::InvalidTarget);
    agent.version = version;
    agent.community = (kind == PduKind::Write ? writeCommunity : readCommunity).toUtf8();
    agent.securityLevel = securityLevel;
    agent.securityName = securityName.toUtf8();
    agent.authPassword = authPassword.toUtf8();
    agent.privPassword = privPassword.toUtf8();
    agent.authProtocol = authProtocol;
    agent.privProtocol = privProtocol;
    agent.contextEngineId = QByteArray::fromHex(contextEngineId.toLatin1());
    agent.contextName = contextName.toUtf8();
    // A negative timeout or retry count is treated as 0.
    agent.timeoutMicroseconds = std::max(0, timeout) * kMicrosecondsPerHundredth;
    agent.retries = std::max(0, retries);

    const bool table = IsTableList(&varList);
    for (int i = 0; i < varList.GetCount(); ++i) {
        SnmpVarEntry *entry = varList.GetAt(i);
        const QString column = ColumnOid(i, &varList);
        SnmpVarBind vb;
        if (kind == PduKind::Write) {
            // Key columns are not sent as values: in a table write they already form the instance
            // part of every OID.
            if ((table && i < varList.GetKeyCount()) || !varList.IsWritable(i))
                continue;
            // Where the instance comes from depends on the list: SVT_SV entries get ".0", MVT_SV
            // entries carry a complete OID already, and table columns get the keys, so that column
            // 1.1 with the keys 7 and 3 becomes 1.1.7.3.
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
            // A walk starts at the bare column OID. The old instance is cleared because LeftColumn
            // compares the reply with it, and one left from an earlier walk could make the first
            // row look like a repeat.
            if (kind == PduKind::FirstRead) {
                entry->instance.clear();
                vb.oid = listType == SVT_SV ? column + QStringLiteral(".0") : column;
            } else {
                // GETNEXT continues after the OID that ReadReply stored for this column in the
                // previous step.
                vb.oid = entry->instance;
            }
        }
        if (kind != PduKind::Write)
            out->entries.append(i);
        out->bindings.append(vb);
    }

    // MVT_SV lists choose between GET and GETNEXT through getNext; SVT_SV lists always use GET,
    // since their OIDs name the exact instance.
    if (kind == PduKind::Write)
        out->command = SNMP_MSG_SET;
    else if (kind == PduKind::WalkStep || table || (listType == MVT_SV && getNext))
        out->command = SNMP_MSG_GETNEXT;
    else
        out->command = SNMP_MSG_GET;
    return out;
}

namespace {

// The PDU of an outgoing request; null with *status when a binding cannot
// be encoded.
netsnmp_pdu *CreatePdu(int command, const QList<SnmpVarBind> &bindings, int *status)
{
    // Held until the PDU is complete, so AddVarBind runs under the lock as well.
    std::lock_guard guard(snmpengine::LibraryLock());
    netsnmp_pdu *pdu = snmp_pdu_create(command);
    for (const SnmpVarBind &vb : bindings) {
        *status = snmpengine::AddVarBind(pdu, vb);
        if (*status != SnmpStatus::Success) {
            // The caller only gets null and cannot free the half-built PDU, so it is freed here.
            snmp_free_pdu(pdu);
            return nullptr;
        }
    }
    *status = SnmpStatus::Success;
    return pdu;
}

} // namespace

// Turns the outcome of an asynchronous exchange into a result. Errors in the reply go into the
// result's code and message instead of being thrown, because the caller that started the exchange
// is no longer on the stack.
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
    // "No such name" on a table can be the end of the walk and not an error. ReadReply decides,
    // and throws when it is an error after all.
    const bool endOfWalk = result.code == NvCode::NoSuchName && IsTableList(list);
    if ((result.code == 0 || endOfWalk) && parseReply) {
        try {
            // Done means that no further row is to be fetched. It is also true for scalars, for
            // which ReadReply does not report a row.
            result.done = ReadReply(result.code, reply, list, written) != ReplyOutcome::Row;
            // Reached only when ReadReply accepted the end of the walk, so the callback sees
            // success together with done.
            if (endOfWalk)
                result.message = MapSnmpStatus(SnmpStatus::Success, &result.code);
        } catch (const CNVException &e) {
            result.code = e.GetCode();
            result.message = e.GetErrorText();
        }
    }
    return result;
}

// Runs one exchange on the calling thread and returns when it has ended. It throws only when the
// exchange cannot start; an error from the agent or a timeout comes back in *status. Without a
// response, the error index is 0 and the list is empty.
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

// Hands the exchange to the session's dispatcher and returns without waiting. When it throws,
// `done` is not called, which StartAsync relies on to correct its count.
void CSnmpRequestBase::Send(Outgoing &outgoing, Completion done)
{
    auto dispatcher = snmpengine::SessionDispatcher(m_session);
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    int status = SnmpStatus::Success;
    netsnmp_pdu *pdu = CreatePdu(outgoing.command, outgoing.bindings, &status);
    if (!pdu)
        throw StatusError(status);
    // Everything `done` needs is taken out of the exchange here, so it never sees the PDU itself.
    auto completion = [done = std::move(done)](snmpengine::Exchange &exchange) {
        const netsnmp_pdu *response = exchange.Response();
        const QString address = snmpengine::UdpAddressText(exchange.Agent());
        done(exchange.Status(), response ? int(response->errindex) : 0,
             address.section(QLatin1Char('/'), 0, 0),
             quint16(address.section(QLatin1Char('/'), 1).toUInt()),
             response ? snmpengine::VarBindsFromPdu(response) : QList<SnmpVarBind>());
    };
    std::shared_ptr<snmpengine::Exchange> exchange =
        snmpengine::Exchange::Start(outgoing.agent, pdu, std::move(completion), &status);
    if (!exchange)
        throw StatusError(status);
    // The completion may run on another thread from here on, even before this method returns.
    dispatcher->Add(std::move(exchange));
}

CSnmpRequestBase::ReplyOutcome CSnmpRequestBase::ReadReply(int code, const QList<SnmpVarBind> &reply,
                                                         CSnmpVarList *list,
                                                         const QList<int> *written)
{
    const bool table = IsTableList(list);
    qsizetype v = 0;
    qsizetype notDone = 0;
    QString rowInstance;
    for (int i = 0; i < list->GetCount(); ++i) {
        // Must select the entries that BuildRequest sent, in the same order. A write passes its
        // indexes along, because the access bits it was built with have been restored by now.
        if (written ? !written->contains(i) : !list->IsReadable(i))
            continue;
        // Too few bindings make the reply invalid; surplus ones at the end are ignored.
        if (v >= reply.size())
            throw StatusError(SnmpStatus::InvalidPdu);
        SnmpVarEntry *entry = list->GetAt(i);
        const SnmpVarBind &vb = reply[v];
        const QString column = ColumnOid(i, list);
        // SNMPv1 agents answer a GETNEXT past their last object with this error and the request's
        // own bindings. An echo of the stored instance therefore ends the walk, and any other OID
        // is reported as an error. The first entry looked at settles it.
        if (code == NvCode::NoSuchName && table) {
            if (entry->instance == vb.oid)
                return ReplyOutcome::NoRow;
            throw StatusError(2);
        }
        // Columns can end at different rows. One that has ended is marked and gets an instance
        // inside itself, built from the keys the list holds, so that the next step still asks
        // within this column.
        if (LeftColumn(column, entry->instance, vb.oid, list)) {
            entry->value = kNotDone;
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
    // The table ends only when every column has left; one that still delivers keeps the row alive.
    // A list with nothing to read ends here too, with 0 equal to 0.
    if (v == notDone)
        return ReplyOutcome::NoRow;
    if (table)
        KeysFromInstance(rowInstance, list);
    // After the keys are filled in, since an expression may refer to them. The entries are worked
    // in index order, so an expression sees the results of earlier entries and the unconverted
    // values of later ones.
    for (int i = 0; i < list->GetCount(); ++i)
        ApplyExpression(i, true, list);
    return table ? ReplyOutcome::Row : ReplyOutcome::NoRow;
}

// For tables, call it with first set, then without, for as long as it returns true; each call
// reads one row. Scalars are read in a single call that returns false. False also means that the
// request is disabled.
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
    // "No such name" on a table is let through, because ReadReply tells the end of a walk from an
    // error.
    if (code != 0 && !(code == NvCode::NoSuchName && IsTableList(&varList)))
        throw CNVException(text, code);
    return ReadReply(code, reply, &varList) == ReplyOutcome::Row;
}

// The selection is a comma-separated list of entry indexes. The values go by position in it: with
// "2,0", values[0] goes to entry 2 and values[1] to entry 0. An empty selection changes nothing,
// and the values are then ignored. BuildWrite undoes the changes afterwards.
void CSnmpRequestBase::ApplySelection(const QString &selection, const QStringList *values)
{
    if (selection.isEmpty())
        return;
    QList<int> chosen;
    for (const QString &part : selection.split(QLatin1Char(','))) {
        int number = 0;
        // Digits up to the first dot form the index and other characters are skipped: "12.1" gives
        // 12. A part without digits gives 0.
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
        // The first mention counts when an index is listed twice. Entries that are not listed are
        // marked invalid for this write.
        const qsizetype j = chosen.indexOf(i);
        if (j < 0) {
            entry->access |= AccessInvalid;
            continue;
        }
        entry->access &= ~AccessInvalid;
        if (values && j < values->size())
            entry->value = values->at(j);
    }
}

std::unique_ptr<CSnmpRequestBase::Outgoing> CSnmpRequestBase::BuildWrite(const QString &selection,
                                                                        const QStringList *values)
{
    // Selection, values and set expressions change the list only until BuildRequest has encoded
    // them. The guard then puts the caller's values and access bits back, also when one of these
    // steps throws.
    StateGuard restore(&varList);
    ApplySelection(selection, values);
    for (int i = 0; i < varList.GetCount(); ++i)
        ApplyExpression(i, false, &varList);
    return BuildRequest(PduKind::Write);
}

// True only when a table row was read back. With readBack off, the agent's reply is checked for
// errors but the list stays as it was.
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
    if (code != 0)
        throw CNVException(text, code);
    if (!readBack)
        return false;
    return ReadReply(code, reply, &varList, &out->entries) == ReplyOutcome::Row;
}

// ----------------------------------------------------------- conversions

void CSnmpRequestBase::StoreReplyValue(int index, const SnmpVarBind &vb, CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const int syntax = entry->syntax;
    qint64 number = 0;
    // The entry's declared syntax decides how the reply is read, not the type the agent sent. A
    // reply of an unsuitable type leaves the text empty, and that becomes the null text below.
    const bool numeric = NumberOf(vb, &number);
    QString text;
    switch (syntax) {
    case SyntaxBoolean:
        if (numeric)
            text = number != 0 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        if (numeric)
            text = QString::number(qint32(number));
        break;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        text = BytesToHexText(vb.octets);
        break;
    case SyntaxNull:
        text = kNull;
        break;
    case SyntaxObjectId:
        text = vb.objectId;
        break;
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        text = DottedIpv4(vb.octets);
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        if (numeric)
            text = QString::number(quint32(number));
        break;
    case SyntaxTimeTicks:
        if (numeric)
            text = TimeTicksText(quint32(number));
        break;
    case SyntaxCounter64:
        // Undoes the signed conversion in NumberOf, so counters above 2^63 - 1 print correctly.
        if (numeric)
            text = QString::number(quint64(number));
        break;
    case SyntaxDouble:
        // Checked here because DoubleFromOctets copies eight octets without looking at the size.
        if (vb.octets.size() >= kDoubleOctets)
            text = DoubleText(DoubleFromOctets(vb.octets));
        break;
    case SyntaxDateTime:
        text = DateAndTimeText(vb.octets.left(DateAndTime::kOctetCount));
        break;
    case SyntaxBcdDateTime:
        if (vb.octets.size() >= kDoubleOctets)
            text = OleDateTextOf(DoubleFromOctets(vb.octets));
        break;
    case SyntaxDisplayString:
        text = DisplayText(vb.octets);
        break;
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
    // An empty hex or display string is a real value and stays empty; for other syntaxes empty
    // text means that nothing usable came.
    if (!IsHexSyntax(syntax) && (vb.IsEmpty() || text.isEmpty()))
        text = syntax == SyntaxDisplayString ? QString() : kNull;
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    entry->value = text;
}

// The reverse of StoreReplyValue: encodes the entry's text for a write. The label is turned back
// into its value first, so the comparisons below see plain values. Throws for text that its syntax
// cannot take, which stops the write before it is sent.
void CSnmpRequestBase::PutValue(int index, SnmpVarBind *vb, const CSnmpVarList *list)
{
    const SnmpVarEntry *entry = list->GetAt(index);
    const int syntax = entry->syntax;
    const QString text = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
    if (text == kNull || syntax == SyntaxNull) {
        vb->type = SnmpVarBind::Null;
        return;
    }
    switch (syntax) {
    case SyntaxBoolean:
        vb->type = SnmpVarBind::Integer;
        // Only the exact text "true" counts as true; "1" or "True" are sent as 0.
        vb->integer = text == QLatin1String("true") ? 1 : 0;
        return;
    case SyntaxInteger:
        vb->type = SnmpVarBind::Integer;
        vb->integer = qint32(ReadInteger(text));
        return;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        // All four hex syntaxes are sent as an octet string, whatever the entry declares.
        vb->type = SnmpVarBind::OctetString;
        vb->octets = HexTextToBytes(text);
        return;
    case SyntaxObjectId: {
        std::vector<oid> parsed;
        // The parsed form serves only as a check; the binding carries the trimmed text.
        if (!snmpengine::ParseOid(text.trimmed(), &parsed))
            throw StatusError(SnmpStatus::InvalidOid);
        vb->type = SnmpVarBind::ObjectId;
        vb->objectId = text.trimmed();
        return;
    }
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        if (!Ipv4Octets(text, &vb->octets))
            throw NvError(NvCode::SnmpBadAddress);
        vb->type = SnmpVarBind::IpAddress;
        return;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        vb->type = SnmpVarBind::Gauge;
        // Reads 64 bits and keeps the low 32: "4294967296" is sent as 0.
        vb->integer = quint32(ReadUnsigned64(text));
        return;
    case SyntaxTimeTicks:
        vb->type = SnmpVarBind::TimeTicks;
        vb->integer = quint32(ReadUnsigned64(text));
        return;
    case SyntaxCounter64:
        vb->type = SnmpVarBind::Counter64;
        vb->counter64 = ReadUnsigned64(text);
        return;
    case SyntaxDouble:
        vb->type = SnmpVarBind::OctetString;
        vb->octets = OctetsOfDouble(AtofText(text));
        return;
    case SyntaxDateTime: {
        DateAndTime value;
        if (!value.FromText(text))
            throw NvError(NvCode::SnmpBadSyntax);
        vb->type = SnmpVarBind::OctetString;
        vb->octets = value.ToOctets();
        return;
    }
    case SyntaxBcdDateTime: {
        double oleDate = 0;
        if (!OleDateOf(text, &oleDate))
            throw NvError(NvCode::SnmpBadSyntax);
        vb->type = SnmpVarBind::OctetString;
        vb->octets = OctetsOfDouble(oleDate);
        return;
    }
    case SyntaxDisplayString:
        vb->type = SnmpVarBind::OctetString;
        vb->octets = text.toUtf8();
        return;
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
}

// Writes one key as the sub-identifiers it has in an OID. TakeKeyValue reads them back, so the two
// must change together, syntax by syntax.
void CSnmpRequestBase::KeyInstanceText(int index, QString *out, const CSnmpVarList *list)
{
    const SnmpVarEntry *entry = list->GetAt(index);
    const QString text = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
    // A length can be left out only for the last key, where the end of the OID marks the end of
    // the value.
    const bool implied = index == list->GetKeyCount() - 1 && list->IsImpliedKey(index);
    switch (entry->syntax) {
    case SyntaxBoolean:
        *out = text == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        return;
    case SyntaxInteger:
        // Sub-identifiers are unsigned: a negative index wraps round.
        *out = QString::number(quint32(qint32(ReadInteger(text))));
        return;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
    case SyntaxTimeTicks:
        *out = QString::number(quint32(ReadUnsigned64(text)));
        return;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        *out = OctetRun(HexTextToBytes(text), implied);
        return;
    case SyntaxDisplayString:
        *out = OctetRun(text.toUtf8(), implied);
        return;
    case SyntaxObjectId: {
        std::vector<oid> parsed;
        if (!snmpengine::ParseOid(text.trimmed(), &parsed))
            throw StatusError(SnmpStatus::InvalidOid);
        *out = implied ? text.trimmed()
                       : QString::number(parsed.size()) + QLatin1Char('.') + text.trimmed();
        return;
    }
    case SyntaxIpAddress:
    case SyntaxNsapAddress: {
        QByteArray octets;
        if (!Ipv4Octets(text, &octets))
            throw NvError(NvCode::SnmpBadAddress);
        *out = DottedIpv4(octets);
        return;
    }
    case SyntaxCounter64:
        *out = Halves(ReadUnsigned64(text));
        return;
    case SyntaxMacAddress: {
        // A MAC address always has six octets, so no length is written. Shorter input gives empty
        // text, which InstanceFromKeys leaves out.
        const QByteArray octets = HexTextToBytes(text);
        *out = octets.size() < kMacOctets ? QString() : OctetRun(octets.left(kMacOctets), true);
        return;
    }
    case SyntaxNull:
        out->clear();
        return;
    case SyntaxDouble:
        *out = Halves(BitsOfDouble(AtofText(text)));
        return;
    case SyntaxDateTime: {
        DateAndTime value;
        if (!value.FromText(text))
            throw NvError(NvCode::SnmpBadSyntax);
        *out = OctetRun(value.ToOctets(), true);
        return;
    }
    case SyntaxBcdDateTime: {
        double oleDate = 0;
        if (!OleDateOf(text, &oleDate))
            throw NvError(NvCode::SnmpBadSyntax);
        *out = Halves(BitsOfDouble(oleDate));
        return;
    }
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
}

// Reads one key from the front of the instance into its entry and puts the unread sub-identifiers
// in *rest for the next key. Throws when there are too few, before the entry is changed.
void CSnmpRequestBase::TakeKeyValue(QString *rest, int index, const QString &instance,
                                    CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const bool implied = index == list->GetKeyCount() - 1 && list->IsImpliedKey(index);
    QStringList subIds = SubIds(instance);
    QString text;
    switch (entry->syntax) {
    case SyntaxBoolean:
        text = TakeOne(&subIds) ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        // Undoes the wrap in KeyInstanceText: 4294967295 reads as -1.
        text = QString::number(qint32(TakeOne(&subIds)));
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        text = QString::number(TakeOne(&subIds));
        break;
    case SyntaxTimeTicks:
        text = TimeTicksText(TakeOne(&subIds));
        break;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        text = BytesToHexText(OctetsOfSubIds(TakeRun(&subIds, implied)));
        break;
    case SyntaxDisplayString:
        text = QString::fromUtf8(OctetsOfSubIds(TakeRun(&subIds, implied)));
        break;
    case SyntaxObjectId:
        text = JoinNumbers(TakeRun(&subIds, implied));
        break;
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        text = JoinNumbers(TakeSubIds(&subIds, kIpv4Octets));
        break;
    case SyntaxCounter64: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. The
        // sub-identifiers "1.2" give 4294967298.
        text = QString::number((quint64(halves[0]) << 32) | halves[1]);
        break;
    }
    case SyntaxMacAddress:
        text = BytesToHexText(OctetsOfSubIds(TakeSubIds(&subIds, kMacOctets)));
        break;
    case SyntaxNull:
        // Takes no sub-identifier, just as KeyInstanceText writes none.
        text = kNull;
        break;
    case SyntaxDouble: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        text = DoubleText(DoubleOfBits((quint64(halves[0]) << 32) | halves[1]));
        break;
    }
    case SyntaxDateTime:
        text = DateAndTimeText(OctetsOfSubIds(TakeSubIds(&subIds, DateAndTime::kOctetCount)));
        break;
    case SyntaxBcdDateTime: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        text = OleDateTextOf(DoubleOfBits((quint64(halves[0]) << 32) | halves[1]));
        break;
    }
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    entry->value = text;
    *rest = subIds.join(QLatin1Char('.'));
}

QString CSnmpRequestBase::InstanceFromKeys(const CSnmpVarList *list)
{
    QStringList parts;
    for (int i = 0; i < list->GetKeyCount() && i < list->GetCount(); ++i) {
        QString part;
        KeyInstanceText(i, &part, list);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char('.'));
}

void CSnmpRequestBase::KeysFromInstance(const QString &instance, CSnmpVarList *list)
{
    QString remaining = instance;
    for (int i = 0; i < list->GetKeyCount(); ++i) {
        // Something has to be left for each key; an instance that ends early does not fit the
        // list's key definition.
        if (i >= list->GetCount() || remaining.isEmpty())
            throw NvError(NvCode::SnmpBadKeyCount);
        // A key that cannot be read has no binding in the reply, so its instance OID is filled in
        // here instead of in ReadReply.
        if (!list->IsReadable(i))
            list->GetAt(i)->instance = ColumnOid(i, list) + QLatin1Char('.') + instance;
        QString rest;
        TakeKeyValue(&rest, i, remaining, list);
        remaining = rest;
    }
}

bool CSnmpRequestBase::LeftColumn(const QString &columnOid, const QString &previousInstance,
                                  const QString &replyOid, CSnmpVarList *list)
{
    // Scalars have no column to leave.
    if (!IsTableList(list))
        return false;
    // A reply inside the column starts with the column OID and a dot (a bare
    // text prefix would take column 1.10 for part of column 1.1).
    const bool inColumn = replyOid.size() > columnOid.size() &&
                          replyOid.startsWith(columnOid + QLatin1Char('.')) &&
                          replyOid != previousInstance;
    return !inColumn;
}

// Replaces each marker and the digits after it with the value of that entry, so "$1*$12" refers to
// entries 1 and 12. A marker without digits means entry 0. An index without an entry and a null
// value both throw. With quoteTexts, texts are put in quotation marks; without it they throw.
QString CSnmpRequestBase::SubstituteValues(const QString &expression, bool quoteTexts,
                                           const QString &marker, const CSnmpVarList *list)
{
    QString text = expression;
    qsizetype from = 0;
    // An empty marker would be found at every position, so it leaves the expression unchanged.
    while (!marker.isEmpty()) {
        const qsizetype at = text.indexOf(marker, from);
        if (at < 0)
            break;
        qsizetype end = at + marker.size();
        int number = 0;
        while (end < text.size() && text[end].isDigit())
            number = number * 10 + text[end++].digitValue();
        const SnmpVarEntry *entry = list->GetAt(number);
        if (!entry)
            throw NvError(NvCode::SnmpNullInExpression);
        QString value = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
        if (value == kNull)
            throw NvError(NvCode::SnmpNullInExpression);
        switch (entry->syntax) {
        case SyntaxBoolean:
        case SyntaxBool8:
        case SyntaxBool16:
            value = value == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case SyntaxInteger: case SyntaxCounter: case SyntaxGauge: case SyntaxCounter64:
        case SyntaxUInteger: case SyntaxDouble: case SyntaxInt8: case SyntaxUInt8:
        case SyntaxInt16: case SyntaxUInt16:
            break;
        case SyntaxTimeTicks:
            // Takes the number at the front of the time text and drops whatever follows it, so the
            // expression gets plain ticks.
            value = QString::number(quint32(ReadUnsigned64(value)));
            break;
        case SyntaxBcdDateTime: {
            double oleDate = 0;
            OleDateOf(value, &oleDate);
            value = DoubleText(oleDate);
            break;
        }
        default:
            if (!quoteTexts)
                throw NvError(NvCode::SnmpBadSyntaxInExpression);
            value = QLatin1Char('"') + value + QLatin1Char('"');
            break;
        }
        text.replace(at, end - at, value);
        // Continues after the inserted value, so a marker inside a value is not replaced in its
        // turn.
        from = at + value.size();
    }
    return text;
}

// Runs the entry's get expression after a read, or its set expression before a write, and stores
// the result as the entry's value. Entries without an expression are left alone.
void CSnmpRequestBase::ApplyExpression(int index, bool afterRead, CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const char *expression = afterRead ? entry->getExpr : entry->setExpr;
    if (!expression)
        return;
    const double number =
        EvaluateArithmetic(SubstituteValues(QString::fromUtf8(expression), false,
                                            QStringLiteral("$"), list));
    // Cuts towards zero without rounding: 3.9 becomes 3 and -3.9 becomes -3. Only the whole-number
    // syntaxes use it.
    const double whole = std::trunc(number);
    QString text;
    switch (entry->syntax) {
    case SyntaxBoolean:
        text = number != 0 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        text = QString::number(qint32(qint64(whole)));
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        // Through qint64, so a negative result wraps within 32 bits: -1 gives 4294967295.
        text = QString::number(quint32(qint64(whole)));
        break;
    case SyntaxTimeTicks:
        text = TimeTicksText(quint32(qint64(whole)));
        break;
    case SyntaxCounter64:
        text = QString::number(quint64(qint64(whole)));
        break;
    case SyntaxDouble:
        text = DoubleText(number);
        break;
    case SyntaxBcdDateTime:
        text = OleDateTextOf(number);
        break;
    default:
        throw NvError(NvCode::SnmpBadSyntaxInExpression);
    }
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    entry->value = text;
}

// An empty condition holds. Texts are quoted here, unlike in ApplyExpression, so a condition can
// compare strings.
bool CSnmpRequestBase::EvaluateCondition(const QString &text, const CSnmpVarList *list)
{
    if (text.isEmpty())
        return true;
    return EvaluateBoolean(SubstituteValues(text, true, QStringLiteral("$"), list));
}

// ------------------------------------------------------------ CSnmpRequest

// What the calls of a request share with it; outlives the request while a
// completion still runs.
struct CSnmpRequest::Shared
{
    // Guards the three fields below.
    std::mutex mutex;
    std::condition_variable changed;
    // Calls that were started and have not finished, including those whose callback is running.
    int outstanding = 0;
    int inCallback = 0;                 // callbacks running now
    std::thread::id callbackThread;     // ... on this thread
};

CSnmpRequest::CSnmpRequest(SnmpSessionKind session)
    : CSnmpRequestBase(session), m_shared(std::make_shared<Shared>())
{
}

CSnmpRequest::~CSnmpRequest()
{
    // Keeps callbacks that still run from starting new reads or writes, which would prolong the
    // wait. The wait has to come last, because completions use this object.
    enabled = false;
    StopTraps();
    WaitForOutstanding();
}

int CSnmpRequest::Outstanding() const
{
    std::lock_guard guard(m_shared->mutex);
    return m_shared->outstanding;
}

void CSnmpRequest::WaitForOutstanding()
{
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    Shared &shared = *m_shared;
    // A callback of this request that deletes it is the one call that can
    // not end first.
    auto busy = [&shared] {
        std::lock_guard guard(shared.mutex);
        // A callback cannot wait for its own end, so those on this thread are subtracted: with two
        // calls outstanding and one of them in a callback here, one is still waited for.
        const int running =
            shared.callbackThread == std::this_thread::get_id() ? shared.inCallback : 0;
        return shared.outstanding - running > 0;
    };
    WaitWhile(busy, dispatcher.get(), shared.mutex, shared.changed);
}

// Does nothing when disabled, and the callback is then not called either. Errors in building or
// starting the request are thrown here; later ones reach the callback in its result.
void CSnmpRequest::GetAsync(SnmpAsyncCallback callback, bool first, void *user)
{
    if (!enabled)
        return;
    auto out = BuildRequest(first ? PduKind::FirstRead : PduKind::WalkStep);
    StartAsync(*out, callback, true, user, false);
}

void CSnmpRequest::SetAsync(SnmpAsyncCallback callback, bool parseReply, const QString &selection,
                            const QStringList *values, void *user)
{
    if (!enabled)
        return;
    auto out = BuildWrite(selection, values);
    // BuildWrite has already restored the caller's list, so the request carries the written values
    // only in its bindings.
    StartAsync(*out, callback, parseReply, user, true);
}

// Starts the exchange and returns. The callback gets the result and the list the reply was read
// into; for program sessions that list is a copy which goes away with the call.
void CSnmpRequest::StartAsync(Outgoing &outgoing, SnmpAsyncCallback callback, bool parseReply,
                              void *user, bool write)
{
    struct Call
    {
        std::shared_ptr<Shared> shared;
        std::unique_ptr<CSnmpVarList> copy;   // the program's calls read into a copy
        CSnmpVarList *list = nullptr;
        QHash<QString, QString> tags;
        // Unset for reads, so that ReadReply goes by the readable entries.
        std::optional<QList<int>> written;
    };
    auto call = std::make_shared<Call>();
    if (write)
        call->written = outgoing.entries;
    call->shared = m_shared;
    // Copied, because a later request may store another tag for the same agent while this call is
    // under way.
    call->tags = m_tagMap;
    if (Session() == SnmpSessionKind::Program) {
        // The reply is read on the polling thread, which must not touch the
        // list the caller goes on using.
        call->copy = std::make_unique<CSnmpVarList>(varList);
        // ColumnOid builds on the suffix, so the copy needs the same one for the reply to match
        // its columns.
        call->copy->SetSuffix(varList.GetSuffix());
        call->list = call->copy.get();
    } else {
        call->list = &varList;   // the plug-ins' replies arrive on the caller's thread
    }

    auto done = [this, call, callback, parseReply, user](int status, int errorIndex,
                                                         const QString &address, quint16 agentPort,
                                                         const QList<SnmpVarBind> &reply) {
        // Held through the call and not through the request, so it remains valid when the callback
        // deletes the request. After the callback, only this may be used and no member of the
        // request.
        Shared &shared = *call->shared;
        auto finish = [&shared] {
            std::lock_guard guard(shared.mutex);
            --shared.outstanding;
            shared.changed.notify_all();
        };
        // The session is going away: the call is counted as finished, and the callback is not run.
        if (status == SnmpStatus::SessionClosed) {
            finish();
            return;
        }
        SnmpResult result = CompleteExchange(status, errorIndex, address, agentPort, reply,
                                             call->list,
                                             call->written ? &*call->written : nullptr, parseReply);
        result.agentTag = call->tags.value(address);
        if (callback) {
            {
                // Released before the callback runs, since the callback may ask for Outstanding or
                // delete the request, and both lock this mutex.
                std::lock_guard guard(shared.mutex);
                ++shared.inCallback;
                shared.callbackThread = std::this_thread::get_id();
            }
            callback(&result, call->list, user);
            // This guard ends with the block, before finish locks the same mutex.
            std::lock_guard guard(shared.mutex);
            --shared.inCallback;
        }
        finish();
    };

    {
        std::lock_guard guard(m_shared->mutex);
        // Counted before sending, because the completion may run and count down before Send
        // returns.
        ++m_shared->outstanding;
    }
    try {
        Send(outgoing, std::move(done));
    } catch (...) {
        // Nothing was handed to the dispatcher, so no completion will take this call off the
        // count.
        std::lock_guard guard(m_shared->mutex);
        --m_shared->outstanding;
        throw;
    }
}

void CSnmpRequest::ListenTraps(quint16 trapPort, SnmpTrapCallback callback, void *)
{
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    // A request has one listener at a time; the previous one is ended first.
    StopTraps();
    int status = SnmpStatus::Success;
    auto listener = TrapListener::Open(snmpengine::SessionBindAddress(Session()), trapPort,
                                       callback, &status);
    if (!listener)
        throw StatusError(status);
    m_trapListener = listener;
    dispatcher->Add(listener);
}

// Returns once the dispatcher has let go of the listener. Without a listener it does nothing, so
// it can be called repeatedly.
void CSnmpRequest::StopTraps()
{
    if (!m_trapListener)
        return;
    // Moved out of the member, so the request counts as not listening while the local pointer
    // keeps the object alive for the wait.
    std::shared_ptr<TrapListener> listener = std::move(m_trapListener);
    listener->Close();
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    std::mutex mutex;
    // Nothing notifies this one; WaitWhile notices the removal through its timed rounds, or by
    // running the dispatcher itself when this thread owns it.
    std::condition_variable never;
    WaitWhile([&listener] { return !listener->Removed(); }, dispatcher.get(), mutex, never);
}
