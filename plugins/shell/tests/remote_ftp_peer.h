#pragma once

#include <QProcess>
#include <QString>

namespace shelltest {

// A TCP port free on `address` at the moment of asking; 0 when none.
quint16 FreeTcpPort(const QString &address = QStringLiteral("127.0.0.1"));

// A remote FTP server for transfer tests: python3-pyftpdlib (of the system
// Python) on one address and a free port, serving a root folder to one login
// that may read and write there. It is stopped when the object goes.
class RemoteFtpPeer
{
public:
    RemoteFtpPeer(const QString &root, const QString &user, const QString &password,
                  const QString &address = QStringLiteral("127.0.0.1"));
    ~RemoteFtpPeer();
    RemoteFtpPeer(const RemoteFtpPeer &) = delete;
    RemoteFtpPeer &operator=(const RemoteFtpPeer &) = delete;

    // The port to listen on; 0 (the default): a free one.
    void SetPort(quint16 port) { m_port = port; }
    // Starts the server and returns once it accepts connections; false,
    // with the reason in LastError(), when it does not within `waitMs`.
    bool Start(int waitMs = 15000);
    void Stop();

    QString Address() const { return m_address; }
    quint16 Port() const { return m_port; }
    QString LastError() const { return m_error; }
    // What the server wrote on its error channel (its log).
    QString Output() const { return m_output; }

private:
    bool Fail(const QString &reason);
    bool Accepts();

    QString m_root;
    QString m_user;
    QString m_password;
    QString m_address;
    quint16 m_port = 0;
    QProcess m_process;
    QString m_error;
    QString m_output;
};

} // namespace shelltest
