#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

namespace apsim {

class ControlInterpreter;

// Feeds command lines to the interpreter and writes its replies back: from
// standard input to standard output, and from every client of a local
// (Unix-domain) socket to that client. "quit" ends the event loop.
class ControlChannel : public QObject
{
    Q_OBJECT

public:
    explicit ControlChannel(ControlInterpreter &interpreter);
    ~ControlChannel() override;

    void ListenStdin();
    bool ListenSocket(const QString &path, QString *error);

private:
    void ReadStdin();
    void AcceptClients();
    void ReadClient(QLocalSocket *client);
    QByteArray Run(const QByteArray &line);

    ControlInterpreter &m_interpreter;
    std::unique_ptr<QSocketNotifier> m_stdin;
    QByteArray m_stdinBuffer;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace apsim
