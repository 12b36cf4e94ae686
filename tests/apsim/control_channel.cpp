/*
 * Turns command lines arriving on standard input or a local socket into interpreter calls and
 * sends the replies back where the line came from. Qt's event loop drives it: a notifier or socket
 * signal starts a read, complete lines go through Run one at a time, and the reply is written
 * before the next line is taken. Standard input needs its own buffer for unfinished lines, while
 * each socket client keeps its own inside QLocalSocket.
 */
#include "tests/apsim/control_channel.h"

#include "tests/apsim/control_interpreter.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <unistd.h>

namespace apsim {

namespace {

constexpr int kReadChunk = 65536;

void WriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // A pipe may take only part of the data, so the loop goes on from the first byte not yet
        // written.
        const ssize_t n = write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

ControlChannel::ControlChannel(ControlInterpreter &interpreter) : m_interpreter(interpreter) {}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
ControlChannel::~ControlChannel() = default;

QByteArray ControlChannel::Run(const QByteArray &line)
{
    QByteArray reply;
    for (const QString &replyLine : m_interpreter.Execute(QString::fromUtf8(line).trimmed()))
        reply += replyLine.toUtf8() + '\n';
    // exit only asks the event loop to return, so the reply to "quit" is still handed back and
    // written by the caller.
    if (m_interpreter.QuitRequested())
        QCoreApplication::instance()->exit(0);
    return reply;
}

void ControlChannel::ListenStdin()
{
    m_stdin = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(m_stdin.get(), &QSocketNotifier::activated, this, &ControlChannel::ReadStdin);
}

void ControlChannel::ReadStdin()
{
    char chunk[kReadChunk];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
        // End of input: the simulator keeps running for its sockets.
        m_stdin->setEnabled(false);
        return;
    }
    // A read may end in the middle of a line; that tail waits here until a later read brings its
    // newline.
    m_stdinBuffer.append(chunk, n);
    qsizetype end;
    while ((end = m_stdinBuffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_stdinBuffer.left(end);
        m_stdinBuffer.remove(0, end + 1);
        WriteAll(STDOUT_FILENO, Run(line));
    }
}

bool ControlChannel::ListenSocket(const QString &path, QString *error)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by an earlier run would make listen fail on the same path.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        *error = QStringLiteral("control socket %1: %2").arg(path, m_server->errorString());
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &ControlChannel::AcceptClients);
    return true;
}

void ControlChannel::AcceptClients()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] { ReadClient(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
}

void ControlChannel::ReadClient(QLocalSocket *client)
{
    while (client->canReadLine()) {
        // readLine keeps the newline; Run trims it off.
        const QByteArray line = client->readLine();
        client->write(Run(line));
    }
    client->flush();
}

} // namespace apsim
