#pragma once

#include "chimer/chimer_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One part of a multipart message: its content type, disposition (empty when
// none), transfer encoding and body bytes.
class CHIMER_EXPORT CMailPart
{
public:
    virtual ~CMailPart();

    QString ContentType() const { return m_contentType; }
    QString ContentDisposition() const { return m_disposition; }
    QString TransferEncoding() const { return m_transferEncoding; }
    QByteArray Body() const { return m_body; }

    // The part as it goes out inside DATA: the delimiter line, its header
    // lines, an empty line, then the body with CR LF line ends and every line
    // that begins with a dot given a second one (the server removes it), and
    // an empty line.
    QByteArray Text(const QByteArray &boundary) const;

protected:
    CMailPart(const QString &contentType, const QString &transferEncoding, const QByteArray &body,
              const QString &disposition = QString());

private:
    QString m_contentType;
    QString m_disposition;
    QString m_transferEncoding;
    QByteArray m_body;
};

// A plain-text part. The text goes out as UTF-8 and is declared so
// ("text/plain; charset=UTF-8", 8bit).
class CHIMER_EXPORT CMailTextPart : public CMailPart
{
public:
    explicit CMailTextPart(const QString &text);
};

// A message: sender, recipients in the order they were added, subject and
// the parts, which the message owns.
class CHIMER_EXPORT CMailMessage
{
public:
    CMailMessage();
    ~CMailMessage();
    CMailMessage(const CMailMessage &) = delete;
    CMailMessage &operator=(const CMailMessage &) = delete;

    // Names, addresses and the subject are kept on one line: a line break in
    // them would start a new header line or SMTP command.
    void SetSenderName(const QString &name);
    void SetSenderAddress(const QString &address);
    void AddRecipient(const QString &name, const QString &address);
    void SetSubject(const QString &subject);
    void AddPart(std::unique_ptr<CMailPart> part);

    QString SenderAddress() const { return m_senderAddress; }
    QStringList RecipientAddresses() const;
    const std::vector<std::unique_ptr<CMailPart>> &Parts() const { return m_parts; }

    // The header lines, each ending with CR LF, and the empty line after
    // them; `when` gives the Date line (its own UTC offset).
    QByteArray HeaderText(const QDateTime &when) const;

    // The delimiter that separates the parts and the line that ends them.
    static QByteArray Boundary();
    static QByteArray EndText();

private:
    QString m_senderName;
    QString m_senderAddress;
    QList<QPair<QString, QString>> m_recipients;  // display name, address
    QString m_subject;
    std::vector<std::unique_ptr<CMailPart>> m_parts;
};

// The Date header's value: "Fri, 07 Mar 2008 09:05:03 +0100" (English names,
// four-digit year, the time's own offset from UTC).
CHIMER_EXPORT QByteArray MailDateText(const QDateTime &when);
