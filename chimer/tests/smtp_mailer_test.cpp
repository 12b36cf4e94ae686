/*
 * Sends mails through CSmtpMailer over a real connection and checks either what the server
 * recorded or the text of the exception. Most tests start a server, send with SendMail(), and then
 * wait for the numbered record; the failure cases go through SendError(), which turns the
 * exception into a string. Everything uses port 25 of the local host, so the tests cannot run side
 * by side in one network namespace, and each server must be gone before the next one starts.
 */
#include "chimer/mail_exception.h"
#include "chimer/mail_message.h"
#include "chimer/smtp_mailer.h"
#include "chimer/tests/chimer_test_support.h"

#include "tests/support/test_support.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

using chimertest::SmtpServer;

namespace {

const char kLocalhost[] = "127.0.0.1";

// A body with what a mail sender must take care of: text beyond ASCII, lines
// that begin with a dot, a line that is a lone dot.
const QString kBody = QStringLiteral(
    "Access point 10.0.0.7 is down.\n.hidden line\n..two dots\n.\nTemperatur \u00fcber 70 \u00b0C, "
    "\u6e29\u5ea6\u8fc7\u9ad8\nend");

std::unique_ptr<CMailMessage> NoticeMessage(const QString &subject = QStringLiteral("Device down"))
{
    auto message = std::make_unique<CMailMessage>();
    message->SetSenderName(QStringLiteral("alerts@example.org"));
    message->SetSenderAddress(QStringLiteral("alerts@example.org"));
    message->AddRecipient(QString(), QStringLiteral("ops@example.net"));
    message->SetSubject(subject);
    // The message takes over the part through the unique_ptr, so the caller has only the message
    // to keep.
    message->AddPart(std::make_unique<CMailTextPart>(kBody));
    return message;
}

void SendMail(const QString &server, const QString &user, const QString &password,
              const CMailMessage &message, int timeoutMs = CSmtpMailer::kDefaultTimeoutMs)
{
    CSmtpMailer mailer(server, user, password, timeoutMs);
    // The mailer gets a plain pointer, so the message must stay alive until sending is over.
    mailer.SetMessage(&message);
    mailer.Send();
    // Reached only when Send() did not throw; after a failure the mailer is simply destroyed.
    mailer.Quit();
}

// The text of the CMailException that sending throws; empty when none.
QString SendError(const QString &server, const QString &user, const QString &password,
                  int timeoutMs = CSmtpMailer::kDefaultTimeoutMs)
{
    try {
        // The temporary message lives until the end of this full expression, thus through the
        // whole call.
        SendMail(server, user, password, *NoticeMessage(), timeoutMs);
    } catch (const CMailException &error) {
        // Only CMailException becomes text; an exception of another type leaves this function and
        // fails the test.
        return error.GetErrorText();
    }
    return QString();
}

QByteArray HeaderLine(const QByteArray &raw, const QByteArray &name)
{
    // Cuts at the first empty line so that a body line that looks like a header cannot match. Only
    // the first physical line of a header is returned, without its CR; folded continuation lines
    // are not joined.
    const QByteArray header = raw.left(raw.indexOf("\r\n\r\n"));
    for (const QByteArray &line : header.split('\n'))
        if (line.startsWith(name + ": "))
            return line.trimmed();
    return QByteArray();
}

QString LocalOffsetText()
{
    // The sign is written apart and the digits come from the absolute value, because % keeps the
    // sign of a negative number. An offset of -210 minutes gives "-", 210 / 60 = 3 and 210 % 60 =
    // 30, thus "-0330".
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    return QStringLiteral("%1%2%3")
        .arg(minutes < 0 ? '-' : '+')
        .arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

class SmtpMailerTest : public ::testing::Test
{
protected:
    void SetUp() override { chimertest::EnsureGuiApp(); }
};

} // namespace

// The message arrives as a mail reader sees it: headers, one UTF-8 text part
// whose lines (dots included) are those that were sent.
TEST_F(SmtpMailerTest, MessageArrivesWithHeadersAndBody)
{
    SmtpServer server;
    ASSERT_EQ(server.StartError(), QString());
    // Goes beyond ASCII and is too long for a single encoded word, which may have at most 75
    // characters, so the pieces must join again without a lost or added space.
    const QString subject = QStringLiteral("AP down: \u6e29\u5ea6\u8fc7\u9ad8 \u2014 check the "
                                           "uplink of building 4 before the night shift starts");
    SendMail(QLatin1String(kLocalhost), QString(), QString(), *NoticeMessage(subject));

    const QJsonObject record = server.WaitForMail(1);
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(record[QLatin1String("mail_from")].toString(), QStringLiteral("alerts@example.org"));
    EXPECT_EQ(record[QLatin1String("rcpt_tos")].toArray(),
              QJsonArray({QStringLiteral("ops@example.net")}));
    EXPECT_TRUE(record[QLatin1String("login")].isNull());

    const QJsonObject message = record[QLatin1String("message")].toObject();
    EXPECT_EQ(message[QLatin1String("from")].toString(),
              QStringLiteral("\"alerts@example.org\" <alerts@example.org>"));
    EXPECT_EQ(message[QLatin1String("to")].toString(), QStringLiteral("<ops@example.net>"));
    EXPECT_EQ(message[QLatin1String("subject")].toString(), subject);
    EXPECT_EQ(message[QLatin1String("x_mailer")].toString(), QStringLiteral("DIdodur"));
    EXPECT_EQ(message[QLatin1String("mime_version")].toString(), QStringLiteral("1.0"));
    EXPECT_EQ(message[QLatin1String("content_type")].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(message[QLatin1String("boundary")].toString(), QStringLiteral("#BOUNDARY#"));
    // Python's parser found nothing malformed, such as a missing closing boundary.
    EXPECT_EQ(message[QLatin1String("defects")].toArray(), QJsonArray());

    const QJsonArray parts = message[QLatin1String("parts")].toArray();
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject part = parts[0].toObject();
    EXPECT_EQ(part[QLatin1String("content_type")].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(part[QLatin1String("charset")].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(part[QLatin1String("transfer_encoding")].toString(), QStringLiteral("8bit"));
    QStringList lines = part[QLatin1String("text")].toString().split(QStringLiteral("\r\n"));
    // kBody has six lines. They must come back with their original dots, so the dots added for the
    // transfer have been removed again by the receiver.
    EXPECT_EQ(lines.mid(0, 6), kBody.split(QLatin1Char('\n')));
    EXPECT_EQ(lines.mid(6), QStringList({QString(), QString()}));  // the part's closing empty line
}

// The Date line: English names, four-digit year, the local offset, the time
// of sending.
TEST_F(SmtpMailerTest, DateIsTheLocalTimeWithItsOffset)
{
    SmtpServer server;
    ASSERT_EQ(server.StartError(), QString());
    SendMail(QLatin1String(kLocalhost), QString(), QString(), *NoticeMessage());
    ASSERT_FALSE(server.WaitForMail(1).isEmpty());

    const QByteArray date = HeaderLine(server.RawMail(1), "Date");
    // Group 2 is the date and time without the weekday, group 3 the month inside it, and group 4
    // the offset. The anchors make any extra text, such as a zone name, fail.
    const QRegularExpression form(QStringLiteral(
        R"(^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d) ([+-]\d{4})$)"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(date));
    ASSERT_TRUE(match.hasMatch()) << date.constData();
    EXPECT_EQ(match.captured(4), LocalOffsetText());
    // The C locale reads the English month names whatever the machine's language. The result has
    // no zone of its own and counts as local time, which fits because the Date line carries local
    // time.
    const QDateTime sent =
        QLocale::c().toDateTime(match.captured(2), QStringLiteral("dd MMM yyyy HH:mm:ss"));
    // Five minutes either way leave room for a slow run, yet an error of a whole hour in the zone
    // would still show.
    EXPECT_LE(qAbs(sent.secsTo(QDateTime::currentDateTime())), 300) << date.constData();
    EXPECT_EQ(HeaderLine(server.RawMail(1), "To"), QByteArray("To: <ops@example.net>"));
}

// With a user name the mailer greets with EHLO, then logs in; the server
// takes mail only from a client that logged in.
TEST_F(SmtpMailerTest, AuthenticatesWithAuthLogin)
{
    SmtpServer::Options options;
    // The accented letter makes the login depend on both sides turning the password into the same
    // bytes.
    options.users = QStringList{QStringLiteral("notifier:s3cr\u00e9t")};
    SmtpServer server(options);
    ASSERT_EQ(server.StartError(), QString());
    SendMail(QLatin1String(kLocalhost), QStringLiteral("notifier"), QStringLiteral("s3cr\u00e9t"),
             *NoticeMessage());

    const QJsonObject record = server.WaitForMail(1);
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(record[QLatin1String("login")].toString(), QStringLiteral("notifier"));
}

// A server of the old protocol refuses EHLO; HELO follows and the mail goes.
TEST_F(SmtpMailerTest, FallsBackToHelo)
{
    SmtpServer::Options options;
    options.noEhlo = true;
    SmtpServer server(options);
    ASSERT_EQ(server.StartError(), QString());
    SendMail(QLatin1String(kLocalhost), QString(), QString(), *NoticeMessage());

    EXPECT_FALSE(server.WaitForMail(1).isEmpty());
}

struct FailureCase
{
    const char *name;
    // When false, no server is started for the case, so a connection to port 25 finds no listener.
    bool serverRuns;
    SmtpServer::Options options;
    const char *host;
    const char *user;
    const char *password;
    const char *expected;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmtpMailerFailure : public SmtpMailerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SmtpMailerFailure, EndsWithTheStepsText)
{
    const FailureCase &c = GetParam();
    std::unique_ptr<SmtpServer> server;
    if (c.serverRuns) {
        server = std::make_unique<SmtpServer>(c.options);
        ASSERT_EQ(server->StartError(), QString());
    }
    // SendError() returns an empty string when the mail goes out, so comparing with the expected
    // text also proves that sending threw.
    EXPECT_EQ(SendError(QLatin1String(c.host), QString::fromUtf8(c.user),
                        QString::fromUtf8(c.password)),
              QLatin1String(c.expected));
    if (server) {
        // MailCount() does not wait; it looks at what has been recorded by the time sending has
        // failed.
        EXPECT_EQ(server->MailCount(), 0);
    }
}

// The values follow the order of the fields in Options: users, greeting, noEhlo.
const SmtpServer::Options kWithUser{{QStringLiteral("notifier:right")}, QString(), false};
const SmtpServer::Options kGreeting554{{}, QStringLiteral("554"), false};
const SmtpServer::Options kOldProtocol{{}, QString(), true};

// Each text tells which step failed. A wrong password and an unknown user read the same. With no
// user name no login is tried, so a server that demands one refuses later, with the general error.
// A server without EHLO offers no login, which is an error of its own once a user name is given.
// The .invalid domain is reserved and never resolves. The expected texts must match the library's
// letter for letter, spelling included.
INSTANTIATE_TEST_SUITE_P(
    Servers, SmtpMailerFailure,
    ::testing::Values(
        FailureCase{"Greeting554", true, kGreeting554, kLocalhost, "", "", "Server connect error"},
        FailureCase{"WrongPassword", true, kWithUser, kLocalhost, "notifier", "wrong",
                    "Password error"},
        FailureCase{"UnknownUser", true, kWithUser, kLocalhost, "nobody", "right",
                    "Password error"},
        FailureCase{"MailWithoutRequiredLogin", true, kWithUser, kLocalhost, "", "",
                    "General server error"},
        FailureCase{"AuthAtOldProtocolServer", true, kOldProtocol, kLocalhost, "notifier", "x",
                    "Server authentication error"},
        FailureCase{"NothingListening", false, {}, kLocalhost, "", "", "Server connect error"},
        FailureCase{"UnknownHost", false, {}, "no-such-host.invalid", "", "",
                    "Get server infomation error"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

// A server that takes the connection and never says a word ends the attempt
// by the time-out instead of holding the sender for ever.
TEST_F(SmtpMailerTest, SilentServerEndsByTheTimeout)
{
    // Nothing accepts the connection here, but the system completes it from the listen queue, so
    // the client connects and then waits for a greeting that never comes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QLatin1String(kLocalhost)), 25));
    QElapsedTimer clock;
    clock.start();

    // A missing greeting gives the same text as a refused connection.
    EXPECT_EQ(SendError(QLatin1String(kLocalhost), QString(), QString(), 500),
              QStringLiteral("Server connect error"));
    // The bound is far above the 500 ms time-out to allow for a slow machine; it only has to tell
    // an ended attempt from a hanging one.
    EXPECT_LT(clock.elapsed(), 10000);
}
