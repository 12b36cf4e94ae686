#pragma once

#include "chimer/chimer_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CMailMessage;
class QDeadlineTimer;
class QTcpSocket;

// A blocking SMTP client for one message over plain TCP to port 25: greeting,
// EHLO (HELO when the server does not know EHLO), AUTH LOGIN when a user name
// is given, then MAIL FROM, RCPT TO, DATA and QUIT. Every step waits for its
// whole reply at most `timeoutMs`, so a server that stops answering ends the
// attempt. The first failure throws CMailException with the step's text.
//
// Use it on one thread (the notice library runs it on its mail thread).
class CHIMER_EXPORT CSmtpMailer
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    // Connects, greets and authenticates (an empty user name sends no
    // authentication). Throws CMailException; a failure leaves nothing open.
    CSmtpMailer(const QString &server, const QString &userName, const QString &password,
                int timeoutMs = kDefaultTimeoutMs);
    // Ends the session with QUIT when Quit was not called and nothing
    // failed, and closes the connection.
    ~CSmtpMailer();

    CSmtpMailer(const CSmtpMailer &) = delete;
    CSmtpMailer &operator=(const CSmtpMailer &) = delete;

    // The message to send; borrowed until Send returns.
    void SetMessage(const CMailMessage *message) { m_message = message; }
    // Sends the message (MAIL FROM to the end of DATA). Throws CMailException.
    void Send();
    // Ends the session (QUIT, reply 221). Throws CMailException.
    void Quit();

private:
    void Connect(const QString &server);
    void Greet();
    void Authenticate(const QString &userName, const QString &password);
    void SendText(const QByteArray &text, const char *failureText);
    int ReadReplyCode();
    bool ReadReplyLine(const QDeadlineTimer &deadline, QByteArray *line);
    void Expect(int code);
    [[noreturn]] void Fail(const char *text);

    std::unique_ptr<QTcpSocket> m_socket;
    const CMailMessage *m_message = nullptr;
    int m_timeoutMs;
    bool m_failed = false;
    bool m_quit = false;
};
