/*
 * Keeps the state of both sessions and runs the main program's. Start-up tries the bind address,
 * raises the engine's boot count on disk, installs the defaults, then creates a dispatcher, runs
 * it on a thread of its own and publishes it. Lookups take one mutex and hand out a shared
 * pointer, so a dispatcher already fetched outlives its withdrawal. Shutdown withdraws the
 * dispatcher, stops it, joins the thread and only then abandons the calls left.
 */
#include "common/snmp/snmp_session.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_session_p.h"
#include "common/text_helpers.h"
#include "platform/app_paths.h"

#include <QFile>
#include <QSaveFile>

#include <arpa/inet.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBootCounterRead = 0;
constexpr int kBootCounterNoEntry = -1;
constexpr int kBootCounterNoFile = -2;
constexpr int kBootCounterMalformed = -3;
constexpr int kBootCounterEngineIdTooLong = -4;
constexpr int kMaxEngineIdLength = 32;

struct SessionState
{
    SnmpAgentSettings defaults;
    std::shared_ptr<snmpengine::Dispatcher> dispatcher;
    QByteArray bindAddress;
};

std::mutex &StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns a reference into shared state: the caller must hold StateMutex for as long as it uses
// it.
SessionState &State(SnmpSessionKind kind)
{
    static SessionState program;
    static SessionState plugin;
    return kind == SnmpSessionKind::Program ? program : plugin;
}

// The main program's polling thread.
std::thread &PollingThread()
{
    // Must be joined before the program ends or a new thread is assigned, since std::thread calls
    // std::terminate in both cases while joinable.
    static std::thread thread;
    return thread;
}

SnmpAgentSettings StartValues()
{
    SnmpAgentSettings d;
    d.agentAddress = QStringLiteral("127.0.0.1");
    d.port = 161;
    d.version = 0;
    d.readCommunity = QStringLiteral("wrenly");
    d.writeCommunity = QStringLiteral("mostane");
    d.securityModel = 1;
    d.securityLevel = 1;
    d.authProtocol = 1;
    d.privProtocol = 1;
    d.timeout = 100;
    return d;
}

// Tries the address on a throwaway UDP socket. The port stays 0, so the system picks a free one
// and only the address is tested.
bool CanBind(const QByteArray &bindAddress)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bool ok = bindAddress.isEmpty() || inet_pton(AF_INET, bindAddress.constData(), &address.sin_addr) == 1;
    ok = ok && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

unsigned CountBoot(const QString &bootCounterFolder)
{
    const QString folder = bootCounterFolder.isEmpty() ? AppPaths::DataFolder() : bootCounterFolder;
    const QString path = PathJoin(folder, QString::fromLatin1(kSnmpBootCounterFile));
    const QByteArray engineId(kSnmpEngineId);
    unsigned boots = 0;
    // No file (-2) and no entry (-1) pass with boots at 0, so a first start stores 1 and an entry
    // of 7 becomes 8. Codes -3 and -4 throw: a count that went backwards would put the engine
    // outside the time window of its SNMPv3 peers.
    if (ReadBootCounter(path, engineId, &boots) < kBootCounterNoFile)
        throw NvError(NvCode::SnmpBootCounterLoad);
    ++boots;
    // Like everything in the data folder, the owner's only.
    AppPaths::KeepFilePrivate(path);
    if (SaveBootCounter(path, engineId, boots) != 0)
        throw NvError(NvCode::SnmpBootCounterSave);
    return boots;
}

} // namespace

namespace snmpengine {

std::shared_ptr<Dispatcher> SessionDispatcher(SnmpSessionKind kind)
{
    std::lock_guard guard(StateMutex());
    return State(kind).dispatcher;
}

QByteArray SessionBindAddress(SnmpSessionKind kind)
{
    std::lock_guard guard(StateMutex());
    return State(kind).bindAddress;
}

QByteArray PrepareSession(SnmpSessionKind kind, const QString &bootCounterFolder,
                          const QString &bindAddress)
{
    EnsureLibrary();
    bool ok = false;
    const QByteArray bind = ParseBindAddress(bindAddress, &ok);
    // Tested before the boot is counted, so an unusable address leaves the counter file as it was.
    if (!ok || !CanBind(bind))
        throw NvError(NvCode::SnmpSessionCreate);
    const unsigned boots = CountBoot(bootCounterFolder);
    SetLocalEngine(QByteArray(kSnmpEngineId), int(boots));
    // Taken only now, so that lookups by other threads do not wait for the file work above.
    std::lock_guard guard(StateMutex());
    State(kind).defaults = StartValues();
    return bind;
}

void PublishSession(SnmpSessionKind kind, std::shared_ptr<Dispatcher> dispatcher,
                    const QByteArray &bindAddress)
{
    std::lock_guard guard(StateMutex());
    State(kind).dispatcher = std::move(dispatcher);
    State(kind).bindAddress = bindAddress;
}

} // namespace snmpengine

SnmpAgentSettings SessionDefaults(SnmpSessionKind kind)
{
    std::lock_guard guard(StateMutex());
    return State(kind).defaults;
}

bool IsSnmpSessionRunning(SnmpSessionKind kind)
{
    return snmpengine::SessionDispatcher(kind) != nullptr;
}

bool InitSnmpSession(const QString &bootCounterFolder, const QString &bindAddress)
{
    // Joins the thread of an earlier session, which the assignment to PollingThread below depends
    // on.
    ExitSnmpSession();
    const QByteArray bind =
        snmpengine::PrepareSession(SnmpSessionKind::Program, bootCounterFolder, bindAddress);
    auto dispatcher = snmpengine::Dispatcher::Create(bind);
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    PollingThread() = std::thread([dispatcher] { dispatcher->Run(); });
    snmpengine::PublishSession(SnmpSessionKind::Program, dispatcher, bind);
    return true;
}

// Must not be called from a callback on the polling thread, as a thread cannot join itself.
// Without a running session it does nothing.
void ExitSnmpSession()
{
    auto dispatcher = snmpengine::SessionDispatcher(SnmpSessionKind::Program);
    // Withdrawn first, so that requests looking for a dispatcher from here on find none.
    snmpengine::PublishSession(SnmpSessionKind::Program, nullptr, QByteArray());
    if (!dispatcher)
        return;
    dispatcher->Stop();
    if (PollingThread().joinable())
        PollingThread().join();
    // Comes after the join, when the polling thread can no longer be delivering a reply.
    dispatcher->AbandonAll();
}

int ReadBootCounter(const QString &path, const QByteArray &engineId, unsigned *boots)
{
    *boots = 0;
    if (engineId.size() > kMaxEngineIdLength)
        return kBootCounterEngineIdTooLong;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kBootCounterNoFile;
    const QByteArray wanted = engineId.toHex().toUpper();
    int result = kBootCounterNoEntry;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QList<QByteArray> fields = trimmed.simplified().split(' ');
        bool ok = false;
        const uint value = fields.size() == 2 ? fields[1].toUInt(&ok) : 0;
        // fromHex skips characters that are not hexadecimal and pads an odd digit, so the round
        // trip exposes both: "4E5" comes back as "04E5" and is refused. One bad line fails the
        // whole file, and *boots may already be set by then.
        if (!ok || QByteArray::fromHex(fields[0]).toHex().toUpper() != fields[0].toUpper())
            return kBootCounterMalformed;
        // The scan goes on after a match, so later lines are checked too and the last of several
        // entries wins.
        if (fields[0].toUpper() == wanted) {
            *boots = value;
            result = kBootCounterRead;
        }
    }
    return result;
}

int SaveBootCounter(const QString &path, const QByteArray &engineId, unsigned boots)
{
    if (engineId.size() > kMaxEngineIdLength)
        return kBootCounterEngineIdTooLong;
    const QByteArray key = engineId.toHex().toUpper();
    QByteArray text;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : old.readAll().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            // The engine's former line is dropped here and its new one appended at the end; other
            // lines are kept, trimmed.
            if (!trimmed.isEmpty() && trimmed.split(' ').first().toUpper() != key)
                text += trimmed + '\n';
        }
    }
    text += key + ' ' + QByteArray::number(boots) + '\n';
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the old one in commit, so a failed write
    // leaves the former counter in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return -1;
    return 0;
}
