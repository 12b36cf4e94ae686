/*
 * Sends one mail over a blocking socket as a strict exchange of commands and replies. The
 * constructor connects, greets and, given a user name, logs in, so a constructed object has an
 * open session; Send and then Quit follow. Commands and mail data go out through SendText, and
 * replies are read by ReadReplyCode, mostly by way of Expect, which compares the code with the one
 * the step needs. Failures end in Fail, which marks the session and throws, and the destructor
 * looks at that mark before it tries to say goodbye.
 */
#include "chimer/smtp_mailer.h"

#include "chimer/mail_exception.h"
#include "chimer/mail_message.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {

constexpr quint16 kSmtpPort = 25;

constexpr int kReplyServiceReady = 220;
constexpr int kReplyClosing = 221;
constexpr int kReplyAuthenticated = 235;
constexpr int kReplyOk = 250;
constexpr int kReplyAuthChallenge = 334;
constexpr int kReplyStartData = 354;

// A reply line is at most 512 bytes (RFC 5321); anything far longer, or a
// reply of endless continuation lines, is no SMTP server.
constexpr int kMaxReplyLineBytes = 4096;
constexpr int kMaxReplyLines = 100;

// What a failure to receive the expected reply is reported as.
const char *ExpectFailureText(int code)
{
    // Chosen by the code that was awaited, not the one received: a 535 where 235 was due gives
    // "Password error".
    switch (code) {
    case kReplyServiceReady: return "Server connect error";
    case kReplyClosing: return "Server didn't terminate session";
    case kReplyAuthenticated: return "Password error";
    case kReplyAuthChallenge: return "Server authentication error";
    case kReplyStartData: return "Server not ready for data";
    default: return "General server error";
    }
}

// The reply code of one reply line ("250-...", "250 ...", "250"), or -1.
int LineCode(const QByteArray &line)
{
    // Checked first because the loop reads three characters: "25" gives -1, "250-SIZE" gives 250.
    if (line.size() < 3)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (line.at(i) < '0' || line.at(i) > '9')
            return -1;
    return line.left(3).toInt();
}

int Remaining(const QDeadlineTimer &deadline)
{
    // Clamped at 0 because Qt's waitFor calls take -1 as no time-out at all.
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

CSmtpMailer::CSmtpMailer(const QString &server, const QString &userName, const QString &password,
                         int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
    Connect(server);
    Greet();
    if (!userName.isEmpty())
        Authenticate(userName, password);
}

CSmtpMailer::~CSmtpMailer()
{
    // After a failure the server may be in the middle of a step: during DATA it would take QUIT
    // for a line of the mail.
    if (!m_failed && !m_quit) {
        try {
            Quit();
        } catch (const CMailException &) {
            // The session ends with the connection all the same.
        }
    }
    // The destructor runs only when the constructor finished, so Connect has set m_socket. abort
    // drops the connection without waiting.
    m_socket->abort();
}

void CSmtpMailer::Connect(const QString &server)
{
    const QHostInfo host = QHostInfo::fromName(server);
    if (host.error() != QHostInfo::NoError || host.addresses().isEmpty())
        Fail("Get server infomation error");
    m_socket = std::make_unique<QTcpSocket>();
    // Connects directly even when the application has a proxy set.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->connectToHost(host.addresses().first(), kSmtpPort);
    if (!m_socket->waitForConnected(m_timeoutMs))
        Fail("Server connect error");
    // The server speaks first. Its greeting must be consumed here, or it would be taken for the
    // reply to EHLO.
    Expect(kReplyServiceReady);
}

void CSmtpMailer::Greet()
{
    const QByteArray localHost = QHostInfo::localHostName().toUtf8();
    if (localHost.isEmpty())
        Fail("Get local host name error");
    // EHLO comes first: a server offers AUTH only to a client that greeted it
    // with EHLO. A server of the old protocol refuses EHLO and knows HELO.
    SendText("EHLO " + localHost + "\r\n", "Send HELO cmd error");
    const int code = ReadReplyCode();
    if (code == kReplyOk)
        return;
    // A missing or malformed reply ends the attempt; only a real refusal such as 502 goes on to
    // HELO.
    if (code < 0)
        Fail(ExpectFailureText(kReplyOk));
    SendText("HELO " + localHost + "\r\n", "Send HELO cmd error");
    Expect(kReplyOk);
}

void CSmtpMailer::Authenticate(const QString &userName, const QString &password)
{
    SendText("AUTH LOGIN\r\n", "Send AUTH cmd error");
    Expect(kReplyAuthChallenge);
    SendText(userName.toUtf8().toBase64() + "\r\n", "Send user name error");
    // AUTH LOGIN asks twice with 334, first for the user name and then for the password, each
    // answered in Base64 on its own line.
    Expect(kReplyAuthChallenge);
    SendText(password.toUtf8().toBase64() + "\r\n", "Send user password error");
    Expect(kReplyAuthenticated);
}

void CSmtpMailer::Send()
{
    if (!m_message)
        return;
    SendText("MAIL FROM: <" + m_message->SenderAddress().toUtf8() + ">\r\n",
             "Send MAIL FROM cmd error");
    Expect(kReplyOk);
    const QStringList recipients = m_message->RecipientAddresses();
    for (const QString &address : recipients) {
        SendText("RCPT TO: <" + address.toUtf8() + ">\r\n", "Send RCPT TO cmd error");
        // One refused recipient fails the whole mail, before any of its content is sent.
        Expect(kReplyOk);
    }
    SendText("DATA\r\n", "Send DATA cmd error");
    Expect(kReplyStartData);
    // From here to the end line the server is silent, so no reply is read between header, parts
    // and end. The single 250 after the end line covers the whole mail.
    SendText(m_message->HeaderText(QDateTime::currentDateTime()), "Send mail header error");
    for (const auto &part : m_message->Parts())
        SendText(part->Text(CMailMessage::Boundary()), "Send mail content error");
    SendText(CMailMessage::EndText(), "Send mail end error");
    Expect(kReplyOk);
}

void CSmtpMailer::Quit()
{
    // Set before sending, so the destructor does not send a second QUIT, whatever the outcome
    // here.
    m_quit = true;
    SendText("QUIT\r\n", "Send QUIT cmd error");
    Expect(kReplyClosing);
}

void CSmtpMailer::SendText(const QByteArray &text, const char *failureText)
{
    if (m_socket->write(text) != text.size())
        Fail(failureText);
    // write only fills Qt's buffer; the loop pushes it out. The deadline covers the whole text,
    // however many writes it takes.
    const QDeadlineTimer deadline(m_timeoutMs);
    while (m_socket->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !m_socket->waitForBytesWritten(Remaining(deadline)))
            Fail(failureText);
    }
}

// Reads one whole reply, every line of a multi-line one, and returns its
// code; -1 when no complete reply came within the time-out.
int CSmtpMailer::ReadReplyCode()
{
    // One deadline for all lines of the reply, so a server sending a line now and then cannot
    // stretch the wait.
    const QDeadlineTimer deadline(m_timeoutMs);
    for (int lines = 0; lines < kMaxReplyLines; ++lines) {
        QByteArray line;
        if (!ReadReplyLine(deadline, &line))
            return -1;
        const int code = LineCode(line);
        if (code < 0)
            return -1;
        // "250-..." announces another line of the same reply.
        if (line.size() == 3 || line.at(3) != '-')
            return code;
    }
    // Reached when the hundredth line still announces another.
    return -1;
}

bool CSmtpMailer::ReadReplyLine(const QDeadlineTimer &deadline, QByteArray *line)
{
    while (!m_socket->canReadLine()) {
        // This much data without a line end is given up rather than buffered further.
        if (m_socket->bytesAvailable() > kMaxReplyLineBytes || deadline.hasExpired())
            return false;
        if (!m_socket->waitForReadyRead(Remaining(deadline)))
            return false;
    }
    *line = m_socket->readLine(kMaxReplyLineBytes + 1);
    // A line longer than the read limit comes back cut off, without its line feed, and is refused.
    if (!line->endsWith('\n'))
        return false;
    while (line->endsWith('\n') || line->endsWith('\r'))
        line->chop(1);
    return true;
}

void CSmtpMailer::Expect(int code)
{
    if (ReadReplyCode() != code)
        Fail(ExpectFailureText(code));
}

void CSmtpMailer::Fail(const char *text)
{
    // Set before the throw, so the destructor that runs while the exception unwinds sees it.
    m_failed = true;
    throw CMailException(QString::fromLatin1(text));
}
