/*
 * Takes SNMP traps from the listener, copies them into TrapOutcome records for the event recorder,
 * and turns such records into event rows, detail text and message lines. The listener calls
 * OnTrap, which finds the current CTrapEvents through a global pointer under a mutex, and Take
 * then submits the copy. The free functions keep no state and work on the finished record.
 * DescribeTrapPortProblem stands apart: it probes a UDP port and explains why it cannot be bound.
 */
#include "app/core/trap_events.h"

#include "app/core/user_texts.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp_var_list.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The snmpTraps subtree of the SNMPv2 MIB, and its six notifications.
constexpr char kStandardTrapSubtree[] = "1.3.6.1.6.3.1.1";
constexpr char kSnmpTrapsPrefix[] = "1.3.6.1.6.3.1.1.5.";
// Ordered by the last number of the OID, which starts at 1: entry 0 is notification 1.
constexpr const char *kStandardTrapNames[] = {
    "ColdStart", "WarmStart", "LinkDown", "LinkUp", "AuthenticationFailure", "EgpNeighborLoss",
};
constexpr int kVersionV1 = 0;
constexpr int kVersionV2c = 1;

// The trap events object that receives the listener's traps.
std::mutex g_receiverMutex;
// Guarded by g_receiverMutex; null while no object is there to take traps.
CTrapEvents *g_receiver = nullptr;

QString VersionDetail(int version)
{
    if (version == kVersionV1)
        return QStringLiteral("Version: SNMPv1");
    if (version == kVersionV2c)
        return QStringLiteral("Version: SNMPv2c");
    return QString();
}

QString BindingLine(const TrapBinding &binding)
{
    return QStringLiteral("    Oid:") + binding.oid + QStringLiteral(" ( ") + binding.name
           + QStringLiteral(" ):") + binding.value;
}

} // namespace

// Maps an OID directly below the prefix to its name: 1.3.6.1.6.3.1.1.5.3 leaves "3", which is
// entry 2, "LinkDown". A number outside 1 to 6, or a further part as in "3.0", which is no
// integer, gives an empty string.
QString StandardTrapName(const QString &trapOid)
{
    const QString prefix = QLatin1String(kSnmpTrapsPrefix);
    if (!trapOid.startsWith(prefix))
        return QString();
    bool ok = false;
    const int number = QStringView(trapOid).mid(prefix.size()).toInt(&ok);
    if (!ok || number < 1 || number > int(std::size(kStandardTrapNames)))
        return QString();
    return QLatin1String(kStandardTrapNames[number - 1]);
}

const EventDefinition *FindTrapEvent(const EventDefinitions &events, const QString &trapOid,
                                     int version)
{
    if (trapOid.contains(QLatin1String(kStandardTrapSubtree))) {
        // An SNMPv2c standard trap carries its snmpTraps OID: the row defined
        // for that OID, or else the standard name as for SNMPv1. (Looking it
        // up by an empty OID would name every such trap "Unknow Trap".)
        if (version != kVersionV1) {
            if (const EventDefinition *row = events.FindByOid(trapOid))
                return row;
        }
        return events.FindByName(StandardTrapName(trapOid));
    }
    if (version != kVersionV1 && version != kVersionV2c)
        return nullptr;
    // Other traps are looked up by their OID without its last number: 1.3.6.1.4.1.99.7 is searched
    // as 1.3.6.1.4.1.99, so traps that differ only in that number share a row.
    const int lastDot = trapOid.lastIndexOf(QLatin1Char('.'));
    return events.FindByOid(lastDot < 0 ? QString() : trapOid.left(lastDot));
}

QString TrapSource(const QString &senderAddress)
{
    const int slash = senderAddress.indexOf(QLatin1Char('/'));
    return slash < 0 ? senderAddress : senderAddress.left(slash);
}

// Fields are separated by '|', and each binding ends with '@', the last one too. An unknown
// version leaves its field empty but keeps both bars, so the count stays the fourth field.
QString TrapDetailText(const TrapOutcome &trap)
{
    QString text = QStringLiteral("Oid:") + trap.trapOid + QStringLiteral("|Enterprise:")
                   + trap.enterprise + QLatin1Char('|') + VersionDetail(trap.version)
                   + QStringLiteral("|count:") + QString::number(trap.bindings.size())
                   + QLatin1Char('|');
    for (const TrapBinding &binding : trap.bindings)
        text += BindingLine(binding) + QLatin1Char('@');
    return text;
}

QList<RecordedBatch::ColoredLine> TrapMessageLines(const TrapOutcome &trap, const QString &name)
{
    QList<RecordedBatch::ColoredLine> lines;
    // At most five lines come on top of the bindings: heading, enterprise, version, and the begin
    // and end of the list.
    lines.reserve(trap.bindings.size() + 5);
    lines.append({FormatUserText(UserTextId::TrapReceived, {name, trap.senderAddress, trap.trapOid}),
                  kTrapHeadingColor});
    lines.append({QStringLiteral("  Enterprise: ") + trap.enterprise, kTrapDetailColor});
    if (trap.version == kVersionV1)
        lines.append({QStringLiteral("  Version: SNMPv1"), kTrapDetailColor});
    else if (trap.version == kVersionV2c)
        lines.append({QStringLiteral("  Ver: SNMPv2c"), kTrapDetailColor});
    if (!trap.bindings.isEmpty()) {
        lines.append({QStringLiteral(" Bind VarList begin"), kTrapDetailColor});
        for (const TrapBinding &binding : trap.bindings)
            lines.append({BindingLine(binding), kTrapDetailColor});
        lines.append({QStringLiteral(" Bind VarList end"), kTrapDetailColor});
    }
    return lines;
}

// Has to agree with TrapMessageLines without building the lines, so change both together. An
// SNMPv2c trap with 3 bindings has 2 + 1 + (3 + 2) = 8 lines; one of unknown version without
// bindings has 2.
int TrapLineCount(const TrapOutcome &trap)
{
    const int version = trap.version == kVersionV1 || trap.version == kVersionV2c ? 1 : 0;
    const int bindings = trap.bindings.isEmpty() ? 0 : int(trap.bindings.size()) + 2;
    return 2 + version + bindings;
}

// Fills %s and %d alike with the next argument, so "Load the module:%s fail" with "x" gives "Load
// the module:x fail". A placeholder without an argument vanishes, surplus arguments are ignored,
// and any other '%' is copied. The format is read once, so a "%s" inside an argument stays as it
// is.
QString FormatUserText(int id, const QStringList &arguments)
{
    const QString format = UserText(id);
    QString out;
    out.reserve(format.size() + 64);
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size()
            && (format[i + 1] == QLatin1Char('s') || format[i + 1] == QLatin1Char('d'))) {
            if (next < arguments.size())
                out += arguments[next];
            ++next;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// The object created last takes over the traps from an earlier one.
CTrapEvents::CTrapEvents(CEventRecorder &recorder) : m_recorder(recorder)
{
    std::lock_guard guard(g_receiverMutex);
    g_receiver = this;
}

// Waits for a trap that is being taken to finish, as OnTrap holds the same mutex. An object that
// has already been replaced leaves its successor registered.
CTrapEvents::~CTrapEvents()
{
    std::lock_guard guard(g_receiverMutex);
    if (g_receiver == this)
        g_receiver = nullptr;
}

void CTrapEvents::Listen(CSnmpRequest &receiver, quint16 port)
{
    receiver.ListenTraps(port, &CTrapEvents::OnTrap, this);
}

// The user pointer is ignored; g_receiver decides who gets the trap, so one arriving after the
// object has gone is dropped here. Nothing called from Take may create or destroy a CTrapEvents,
// as the mutex is not recursive.
void CTrapEvents::OnTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *)
{
    if (!record || !variables)
        return;
    // Held while the trap is copied and queued (microseconds), so the object
    // cannot go away meanwhile.
    std::lock_guard guard(g_receiverMutex);
    if (g_receiver)
        g_receiver->Take(*record, *variables);
}

void CTrapEvents::Take(const SnmpTrapRecord &record, const CSnmpVarList &variables)
{
    // Counts each trap that gets here, including those dropped below because m_started is not set.
    ++m_received;
    if (!m_started) {
        ++m_dropped;
        return;
    }
    // Copied field by field, so that the queued trap does not depend on the listener's record and
    // list.
    TrapOutcome trap;
    trap.status = record.status;
    trap.message = record.message;
    trap.senderAddress = record.senderAddress;
    trap.trapOid = record.trapOid;
    trap.enterprise = record.enterprise;
    trap.version = record.version;
    trap.bindings.reserve(variables.GetCount());
    for (int i = 0; i < variables.GetCount(); ++i) {
        const SnmpVarEntry *entry = variables.GetAt(i);
        trap.bindings.append({entry->instance, entry->NameText(), entry->value});
    }
    m_recorder.Submit(std::move(trap));
}

// Tries the port with a socket of its own and closes it again at once. An empty string means that
// the bind worked at that moment; otherwise the text names the cause. Call it while this program
// is not itself listening on the port, or it reports the port as in use.
QString DescribeTrapPortProblem(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const int result = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    // Saved first, since close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (result == 0)
        return QString();
    if (error == EACCES || error == EPERM) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
        return QStringLiteral("receiving traps on UDP port %1 needs root or the CAP_NET_BIND_SERVICE "
                              "capability: sudo setcap cap_net_bind_service=+ep %2")
            .arg(port)
            .arg(program);
    }
    if (error == EADDRINUSE)
        return QStringLiteral("UDP port %1 is in use by another program (a trap daemon such as "
                              "snmptrapd?); stop it to receive traps here")
            .arg(port);
    return QStringLiteral("UDP port %1 cannot be bound: %2").arg(port).arg(QString::fromLocal8Bit(std::strerror(error)));
}
