#include "platform/termination_signals.h"

#include "platform/ado_database.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is read by the event loop, [1] written by the handler.
int g_pipe[2] = {-1, -1};
// Termination signals received so far (lock-free, so the handler may count).
std::atomic<int> g_signalsReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (g_signalsReceived.fetch_add(1) > 0) {
        // A second signal: whoever sent it will not wait for the shut-down
        // the first one began (it may be stuck in a call that never returns
        // to the event loop). The signal, blocked while its handler runs,
        // takes its own action once the handler returns.
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
        ::raise(signalNumber);
        errno = savedErrno;
        return;
    }
    // The program ends now. A statement waiting for the embedded database,
    // which another program holds locked, would keep the event loop from
    // taking this signal up for the whole busy time-out: it stops waiting
    // after a moment (only a flag is set: async-signal-safe).
    CADODatabase::EndLockWaits();
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Async-signal-safe.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0)
        return; // one owner per process
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_signalsReceived.store(0);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::ReadSignals);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CTerminationSignals::ReadSignals()
{
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1)
        emit Received(number);
}
