/*
 * Checks the text a mail is built from, without any server: the date, the header block and the
 * encoded text part. Expected values are compared byte for byte, so the order of headers, the CR
 * LF endings and the closing empty lines all count. A fixed moment is passed in wherever a date is
 * needed, which keeps the results independent of the clock and the machine's time zone.
 */
#include "chimer/mail_message.h"

#include "tests/support/test_support.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Day, hour, minute and second are single digits, so a missing leading zero would show in the
// text.
QDateTime MarchSeventh2008(int offsetSeconds)
{
    return QDateTime(QDate(2008, 3, 7), QTime(9, 5, 3), QTimeZone(offsetSeconds));
}

// Splits at LF alone, so a bare LF that slipped into a header also counts as the start of a line;
// a CR stays at the line's end.
QList<QByteArray> Lines(const QByteArray &text)
{
    return text.split('\n');
}

} // namespace

struct DateCase
{
    const char *name;
    int offsetSeconds;
    const char *expected;
};

// GoogleTest finds this by name and prints the case's name instead of the raw bytes of the struct.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name;
}

class MailDate : public ::testing::TestWithParam<DateCase>
{
};

// Four-digit year and the offset the time really has, whatever the zone.
TEST_P(MailDate, CarriesTheYearAndTheRealOffset)
{
    EXPECT_EQ(MailDateText(MarchSeventh2008(GetParam().offsetSeconds)),
              QByteArray(GetParam().expected));
}

// The last two digits of an offset are minutes, not a fraction of an hour: 5 * 3600 + 45 * 60 =
// 20700 seconds must give +0545, and -12600 seconds must give -0330.
INSTANTIATE_TEST_SUITE_P(Offsets, MailDate,
                         ::testing::Values(DateCase{"Utc", 0, "Fri, 07 Mar 2008 09:05:03 +0000"},
                                           DateCase{"East8", 8 * 3600,
                                                    "Fri, 07 Mar 2008 09:05:03 +0800"},
                                           DateCase{"East545", 5 * 3600 + 45 * 60,
                                                    "Fri, 07 Mar 2008 09:05:03 +0545"},
                                           DateCase{"West330", -(3 * 3600 + 30 * 60),
                                                    "Fri, 07 Mar 2008 09:05:03 -0330"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MailMessage, HeaderLinesInOrder)
{
    CMailMessage message;
    message.SetSenderName(QStringLiteral("alerts@example.org"));
    message.SetSenderAddress(QStringLiteral("alerts@example.org"));
    // Without a name the recipient appears as the bare address in angle brackets, with no empty
    // quotes before it.
    message.AddRecipient(QString(), QStringLiteral("ops@example.net"));
    message.AddRecipient(QStringLiteral("Night Shift"), QStringLiteral("night@example.net"));
    message.SetSubject(QStringLiteral("Device down"));

    EXPECT_EQ(message.HeaderText(MarchSeventh2008(3600)),
              QByteArray("From: \"alerts@example.org\" <alerts@example.org>\r\n"
                         "To: <ops@example.net>, \"Night Shift\" <night@example.net>\r\n"
                         "Date: Fri, 07 Mar 2008 09:05:03 +0100\r\n"
                         "Subject: Device down\r\n"
                         "X-Mailer: DIdodur\r\n"
                         "MIME-Version: 1.0\r\n"
                         "Content-type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n"
                         "\r\n"));
}

// A line break in a configured field must not start a header line of its
// own, nor an SMTP command.
TEST(MailMessage, FieldsStayOnOneLine)
{
    CMailMessage message;
    message.SetSenderAddress(QStringLiteral("a@example.org\r\nRCPT TO: <x@evil>"));
    message.AddRecipient(QString(), QStringLiteral("b@example.org\nDATA"));
    message.SetSubject(QStringLiteral("Down\r\nBcc: x@evil"));

    const QByteArray header = message.HeaderText(MarchSeventh2008(0));
    for (const QByteArray &line : Lines(header)) {
        EXPECT_FALSE(line.startsWith("Bcc:")) << line.constData();
        EXPECT_FALSE(line.startsWith("DATA")) << line.constData();
    }
    // The addresses are checked apart from the header, since they are also handed out on their
    // own.
    EXPECT_FALSE(message.SenderAddress().contains(QLatin1Char('\n')));
    EXPECT_FALSE(message.RecipientAddresses().first().contains(QLatin1Char('\n')));
}

// Whatever line ends the text has, the part goes out with CR LF, and every
// line beginning with a dot gets a second one.
TEST(MailMessage, TextPartIsUtf8WithStuffedDots)
{
    // Mixes LF and CR LF, and has one, two and lone leading dots: "..two" must become "...two",
    // and "." must become "..".
    const CMailTextPart part(QStringLiteral("Température\n.hidden\r\n..two\r.\nend"));

    EXPECT_EQ(part.Text("#BOUNDARY#"),
              QByteArray("--#BOUNDARY#\r\n"
                         "Content-Type: text/plain; charset=UTF-8\r\n"
                         "Content-Transfer-Encoding: 8bit\r\n"
                         "\r\n"
                         "Temp\xc3\xa9rature\r\n"
                         "..hidden\r\n"
                         "...two\r\n"
                         "..\r\n"
                         "end\r\n"
                         "\r\n"));
}
