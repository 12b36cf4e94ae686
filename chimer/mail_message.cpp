/*
 * Builds the text of a mail as it goes over SMTP after the DATA command. The setters bring names,
 * addresses and subject onto one line, and HeaderText later quotes or encodes them for the header.
 * A complete mail is HeaderText, then Text of each part with the value of Boundary, then EndText,
 * in that order. The header announces the same boundary that the parts and the end use, so the
 * three must agree.
 */
#include "chimer/mail_message.h"

#include <QLocale>

namespace {

const char kMailerName[] = "DIdodur";
const char kBoundary[] = "#BOUNDARY#";
const char kCrLf[] = "\r\n";

// An encoded word may be 75 characters long; 45 bytes of text give 60
// Base64 characters plus the 12 of "=?UTF-8?B?" and "?=".
constexpr int kEncodedWordBytes = 45;

// A header value on one line: line breaks inside it would start new header
// lines (or, in an address, new SMTP commands).
QString OneLine(QString text)
{
    // The pair goes first so that it becomes one space; replaced singly, CR and LF would leave
    // two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool IsPlainAscii(const QString &text)
{
    // Tabs and other control characters fail the test too, so a text with them is encoded.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Text outside printable ASCII goes into header lines as UTF-8 encoded words
// (RFC 2047), cut between characters and folded onto continuation lines.
QByteArray EncodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the 16-bit range takes two QChars; converting them together keeps
        // its UTF-8 bytes in one word, as each encoded word must be decodable by itself.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length;
        // Closes the word before the character that would overfill it: with 44 bytes collected, a
        // two-byte character would make 46, so it opens the next word. A character has at most 4
        // bytes, so the chunk is never empty here.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    // The line break with a space continues the header line; readers drop the white space between
    // neighbouring encoded words.
    return words.join("\r\n ");
}

QByteArray HeaderValue(const QString &text)
{
    return IsPlainAscii(text) ? text.toLatin1() : EncodedWords(text);
}

// "name" <address>, or <address> alone when there is no name.
QByteArray Mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = "<" + address.toUtf8() + ">";
    if (name.isEmpty())
        return angle;
    if (!IsPlainAscii(name))
        return EncodedWords(name) + " " + angle;
    QString quoted = name;
    // Backslashes come first. In the other order the backslash put before a quote would itself be
    // doubled, and the quote would end the name early.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return "\"" + quoted.toLatin1() + "\" " + angle;
}

// CR LF line ends whatever the text used, and a second dot before every line
// that begins with one, so that no line of the body reads as the end of DATA.
QByteArray DataLines(const QByteArray &body)
{
    QByteArray normal = body;
    // Everything is brought to LF first, pairs before single CRs, or each CR LF would count as two
    // line ends. A body of ".a", CR, "b" leaves as "..a", CR LF, "b".
    normal.replace("\r\n", "\n");
    normal.replace('\r', '\n');
    QList<QByteArray> lines = normal.split('\n');
    for (QByteArray &line : lines)
        if (line.startsWith('.'))
            line.prepend('.');
    return lines.join(kCrLf);
}

QByteArray HeaderLine(const char *name, const QByteArray &value)
{
    return QByteArray(name) + ": " + value + kCrLf;
}

} // namespace

QByteArray MailDateText(const QDateTime &when)
{
    // Qt gives seconds east of UTC: 19800 become 330 minutes and "+0530", -12600 become -210 and
    // "-0330". The sign is set apart from the digits, because an offset of -30 minutes has 0 hours
    // and would lose it.
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int magnitude = qAbs(offsetMinutes);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names English, as mail dates require, whatever the user's
    // language.
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone)
        .toLatin1();
}

// The body must already be in the transfer encoding named here: Text() writes that name into the
// part's header and changes only line ends and leading dots.
CMailPart::CMailPart(const QString &contentType, const QString &transferEncoding,
                     const QByteArray &body, const QString &disposition)
    : m_contentType(contentType),
      m_disposition(disposition),
      m_transferEncoding(transferEncoding),
      m_body(body)
{
}

CMailPart::~CMailPart() = default;

QByteArray CMailPart::Text(const QByteArray &boundary) const
{
    QByteArray text = "--" + boundary + kCrLf;
    text += HeaderLine("Content-Type", m_contentType.toLatin1());
    if (!m_disposition.isEmpty())
        text += HeaderLine("Content-Disposition", m_disposition.toLatin1());
    text += HeaderLine("Content-Transfer-Encoding", m_transferEncoding.toLatin1());
    // The empty line parts the headers from the body.
    text += kCrLf;
    text += DataLines(m_body);
    text += QByteArray(kCrLf) + kCrLf;
    return text;
}

CMailTextPart::CMailTextPart(const QString &text)
    : CMailPart(QStringLiteral("text/plain; charset=UTF-8"), QStringLiteral("8bit"), text.toUtf8())
{
}

CMailMessage::CMailMessage() = default;
CMailMessage::~CMailMessage() = default;

void CMailMessage::SetSenderName(const QString &name)
{
    m_senderName = OneLine(name);
}

void CMailMessage::SetSenderAddress(const QString &address)
{
    m_senderAddress = OneLine(address);
}

void CMailMessage::AddRecipient(const QString &name, const QString &address)
{
    m_recipients.append({OneLine(name), OneLine(address)});
}

void CMailMessage::SetSubject(const QString &subject)
{
    m_subject = OneLine(subject);
}

void CMailMessage::AddPart(std::unique_ptr<CMailPart> part)
{
    // The message takes over the part; parts keep the order in which they were added.
    m_parts.push_back(std::move(part));
}

QStringList CMailMessage::RecipientAddresses() const
{
    // Bare addresses without names or angle brackets, in the order added and with duplicates kept.
    QStringList addresses;
    for (const auto &recipient : m_recipients)
        addresses.append(recipient.second);
    return addresses;
}

QByteArray CMailMessage::Boundary()
{
    return kBoundary;
}

QByteArray CMailMessage::EndText()
{
    // Closes the last part with the boundary between double dashes, then sends the lone dot that
    // ends DATA. The dot must not pass through DataLines, which would double it.
    return QByteArray(kCrLf) + "--" + kBoundary + "--" + kCrLf + "." + kCrLf;
}

QByteArray CMailMessage::HeaderText(const QDateTime &when) const
{
    QList<QByteArray> to;
    // Recipients share one To line, separated by commas; with none the line has an empty value.
    for (const auto &recipient : m_recipients)
        to.append(Mailbox(recipient.first, recipient.second));
    QByteArray header;
    header += HeaderLine("From", Mailbox(m_senderName, m_senderAddress));
    header += HeaderLine("To", to.join(", "));
    header += HeaderLine("Date", MailDateText(when));
    header += HeaderLine("Subject", HeaderValue(m_subject));
    header += HeaderLine("X-Mailer", kMailerName);
    header += HeaderLine("MIME-Version", "1.0");
    header += HeaderLine("Content-type",
                         QByteArray("multipart/mixed; boundary=\"") + kBoundary + "\"");
    // The empty line ends the header; what follows is read as the body.
    header += kCrLf;
    return header;
}
