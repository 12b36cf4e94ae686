/*
 * Runs a scan through the kernel and hands over what it found. StartScan asks for the scan on the
 * control socket; the events socket, watched by a notifier, tells when it has ended, and m_wait
 * limits the wait. The event, the timeout and a start that cannot be waited for all lead to
 * Finish, which dumps the kernel's list and emits ScanFinished. m_busy is set from StartScan to
 * Finish and keeps a second scan out; m_ifindex names the interface for both the event test and
 * the dump.
 */
#include "tools/probewave/engine/nl80211_source.h"

#include "tools/probewave/engine/nl80211_parser.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>

namespace {

constexpr char kNl80211SysfsNet[] = "/sys/class/net";
constexpr char kNl80211ScanGroup[] = "scan";

// Gathers the BSS entries of a dump; malformed messages are skipped, the
// first reason kept; each network left out is named.
struct Nl80211DumpSink
{
    BssList entries;
    QString problem;
    QStringList dropped;
};

int Nl80211OnDumpMessage(nl_msg *msg, void *arg)
{
    auto *sink = static_cast<Nl80211DumpSink *>(arg);
    const nlmsghdr *header = nlmsg_hdr(msg);
    BssEntry entry;
    QString problem;
    const QByteArrayView bytes(reinterpret_cast<const char *>(header), qsizetype(header->nlmsg_len));
    const Nl80211Parser::Outcome outcome = Nl80211Parser::ParseMessage(bytes, &entry, &problem);
    if (outcome == Nl80211Parser::Outcome::Bss)
        sink->entries.append(entry);
    else if (outcome == Nl80211Parser::Outcome::Dropped)
        sink->dropped.append(problem);
    else if (outcome == Nl80211Parser::Outcome::Malformed && sink->problem.isEmpty())
        sink->problem = problem;
    // NL_OK even for a refused message, so that the dump goes on to the next one.
    return NL_OK;
}

// Whether an event says the interface's scan ended (with results or not).
struct Nl80211EventSink
{
    unsigned ifindex = 0;
    bool ended = false;
};

int Nl80211OnEvent(nl_msg *msg, void *arg)
{
    auto *sink = static_cast<Nl80211EventSink *>(arg);
    const auto *genl = static_cast<genlmsghdr *>(nlmsg_data(nlmsg_hdr(msg)));
    if (genl->cmd != NL80211_CMD_NEW_SCAN_RESULTS && genl->cmd != NL80211_CMD_SCAN_ABORTED)
        return NL_OK;
    nlattr *attrs[NL80211_ATTR_MAX + 1] = {};
    if (genlmsg_parse(nlmsg_hdr(msg), 0, attrs, NL80211_ATTR_MAX, nullptr) < 0 || !attrs[NL80211_ATTR_IFINDEX])
        return NL_OK;
    // The group reports scans of other interfaces too, so the index decides.
    if (nla_get_u32(attrs[NL80211_ATTR_IFINDEX]) == sink->ifindex)
        sink->ended = true;
    return NL_OK;
}

int Nl80211NoSequenceCheck(nl_msg *, void *)
{
    return NL_OK;
}

} // namespace

void CNl80211Source::SocketDeleter::operator()(nl_sock *socket) const
{
    nl_socket_free(socket);
}

CNl80211Source::CNl80211Source(QObject *parent) : IScanSource(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] { Finish(QString()); });
    m_control.reset(nl_socket_alloc());
    if (!m_control || genl_connect(m_control.get()) < 0)
        return;
    m_family = genl_ctrl_resolve(m_control.get(), "nl80211");
    if (m_family < 0)
        return;
    const int group = genl_ctrl_resolve_grp(m_control.get(), "nl80211", kNl80211ScanGroup);
    m_events.reset(nl_socket_alloc());
    if (group < 0 || !m_events || genl_connect(m_events.get()) < 0
        || nl_socket_add_membership(m_events.get(), group) < 0) {
        // Without events a scan can still be asked for: StartScan sees the empty m_events and
        // reads the kernel's list without waiting.
        m_events.reset();
        return;
    }
    // Events answer no request of this socket, so their sequence numbers would fail the check. The
    // socket is also non-blocking, so that a read with nothing there returns instead of holding up
    // the event loop.
    nl_socket_disable_seq_check(m_events.get());
    nl_socket_set_nonblocking(m_events.get());
    m_notifier = new QSocketNotifier(nl_socket_get_fd(m_events.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CNl80211Source::OnEvent);
}

CNl80211Source::~CNl80211Source() = default;

QString CNl80211Source::Unavailable() const
{
    if (m_family < 0)
        return QStringLiteral("This system has no nl80211 interface (no wireless driver is loaded): scanning is off.");
    if (Adapters().isEmpty())
        return QStringLiteral("No wireless interface was found: scanning is off.");
    return {};
}

QList<AdapterEntry> CNl80211Source::Adapters() const
{
    return WirelessInterfaces(QString::fromLatin1(kNl80211SysfsNet));
}

QList<AdapterEntry> CNl80211Source::WirelessInterfaces(const QString &classNetFolder)
{
    QList<AdapterEntry> adapters;
    const QDir folder(classNetFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        // The phy80211 entry marks a wireless interface; others, such as the loopback, are passed
        // over.
        if (!QFileInfo::exists(folder.filePath(name + QStringLiteral("/phy80211"))))
            continue;
        // The last part of the link's target is the driver name: a target ending in drivers/ath9k
        // gives ath9k. Without such a link the interface name is used.
        const QString driver = QFileInfo(folder.filePath(name + QStringLiteral("/device/driver"))).symLinkTarget();
        adapters.append({name, driver.isEmpty() ? name : QFileInfo(driver).fileName()});
    }
    return adapters;
}

// Waits until the kernel accepts or refuses the scan, not until the scan ends. A negative result
// is a libnl error code.
int CNl80211Source::Trigger(unsigned ifindex)
{
    nl_msg *msg = nlmsg_alloc();
    if (!msg)
        return -NLE_NOMEM;
    genlmsg_put(msg, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, 0, NL80211_CMD_TRIGGER_SCAN, 0);
    nla_put_u32(msg, NL80211_ATTR_IFINDEX, ifindex);
    int result = nl_send_auto(m_control.get(), msg);
    nlmsg_free(msg);
    if (result >= 0)
        result = nl_wait_for_ack(m_control.get());
    return result;
}

BssList CNl80211Source::Dump(unsigned ifindex, QString *problem)
{
    nl_msg *msg = nlmsg_alloc();
    if (!msg) {
        *problem = QStringLiteral("Out of memory for the scan request");
        return {};
    }
    genlmsg_put(msg, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, NLM_F_DUMP, NL80211_CMD_GET_SCAN, 0);
    nla_put_u32(msg, NL80211_ATTR_IFINDEX, ifindex);
    Nl80211DumpSink sink;
    nl_cb *cb = nl_cb_alloc(NL_CB_DEFAULT);
    // The sink can be a local because nl_recvmsgs makes its callbacks before it returns.
    nl_cb_set(cb, NL_CB_VALID, NL_CB_CUSTOM, Nl80211OnDumpMessage, &sink);
    int result = nl_send_auto(m_control.get(), msg);
    if (result >= 0)
        result = nl_recvmsgs(m_control.get(), cb);
    nl_cb_put(cb);
    nlmsg_free(msg);
    if (result < 0)
        *problem = QStringLiteral("Reading the scan results failed: %1").arg(QString::fromLocal8Bit(nl_geterror(result)));
    else
        *problem = JoinScanNotes({sink.problem, LeftOutNote(sink.dropped)});
    // Entries read before a failure are returned along with its text.
    return sink.entries;
}

bool CNl80211Source::StartScan(const QString &serviceName)
{
    if (m_busy || m_family < 0)
        return false;
    m_ifindex = if_nametoindex(serviceName.toLocal8Bit().constData());
    if (m_ifindex == 0)
        return false;
    m_busy = true;
    const int triggered = Trigger(m_ifindex);
    if (triggered >= 0 && m_events) {
        m_wait.start(kScanWaitMs);
        return true;
    }
    QString note;
    // Told once per object, since a missing right would bring the same note with each scan; other
    // errors are told each time.
    if (triggered == -NLE_PERM) {
        if (!m_toldNoRight)
            note = QStringLiteral("No right to start a scan (CAP_NET_ADMIN): showing what the system scanned last.");
        m_toldNoRight = true;
    } else if (triggered < 0) {
        note = QStringLiteral("Starting a scan failed (%1): showing what the system scanned last.")
                   .arg(QString::fromLocal8Bit(nl_geterror(triggered)));
    }
    // Left to the event loop, so that ScanFinished does not reach the caller while it is still
    // inside StartScan.
    QTimer::singleShot(0, this, [this, note] { Finish(note); });
    return true;
}

void CNl80211Source::OnEvent()
{
    Nl80211EventSink sink{m_ifindex, false};
    nl_cb *cb = nl_cb_alloc(NL_CB_DEFAULT);
    // nl_recvmsgs uses this callback set in place of the socket's own, so turning the check off in
    // the constructor does not cover this read.
    nl_cb_set(cb, NL_CB_SEQ_CHECK, NL_CB_CUSTOM, Nl80211NoSequenceCheck, nullptr);
    nl_cb_set(cb, NL_CB_VALID, NL_CB_CUSTOM, Nl80211OnEvent, &sink);
    nl_recvmsgs(m_events.get(), cb);
    nl_cb_put(cb);
    // m_wait runs only while the end of a scan is awaited. Without that test, an event that comes
    // before a deferred Finish would make Finish run twice.
    if (sink.ended && m_busy && m_wait.isActive()) {
        m_wait.stop();
        Finish(QString());
    }
}

void CNl80211Source::Finish(const QString &note)
{
    QString problem;
    const BssList entries = Dump(m_ifindex, &problem);
    // Cleared before the signal, so that a slot can start the next scan straight from
    // ScanFinished.
    m_busy = false;
    emit ScanFinished(entries, JoinScanNotes({note, problem}));
}
