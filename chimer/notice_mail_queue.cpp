#include "chimer/notice_mail_queue.h"

#include "chimer/mail_exception.h"
#include "chimer/mail_message.h"
#include "chimer/smtp_mailer.h"

namespace {

// What follows the sender's error text in the box.
const char kCheckSettingsText[] = ".Please check mail setting";

// The notice's mail: the from address is the sender's name and address, the
// to address the one recipient, the message the one text part.
void SendNoticeMail(const NoticeMail &mail)
{
    CMailMessage message;
    message.SetSenderName(mail.from);
    message.SetSenderAddress(mail.from);
    message.AddRecipient(QString(), mail.to);
    message.SetSubject(mail.subject);
    message.AddPart(std::make_unique<CMailTextPart>(mail.message));
    CSmtpMailer mailer(mail.server, mail.userName, mail.password);
    mailer.SetMessage(&message);
    mailer.Send();
    mailer.Quit();
}

} // namespace

NoticeMailQueue::NoticeMailQueue(ErrorHandler onError) : m_onError(std::move(onError))
{
    m_pool.setMaxThreadCount(1);
}

NoticeMailQueue::~NoticeMailQueue()
{
    m_pool.clear();
    m_pool.waitForDone();
}

bool NoticeMailQueue::Enqueue(const NoticeMail &mail)
{
    if (m_pending.fetch_add(1) >= kMaxPendingMails) {
        --m_pending;
        return false;
    }
    m_pool.start([this, mail] {
        Deliver(mail);
        --m_pending;
    });
    return true;
}

void NoticeMailQueue::Deliver(const NoticeMail &mail)
{
    try {
        SendNoticeMail(mail);
    } catch (const CMailException &error) {
        m_onError(mail.level, error.GetErrorText() + QLatin1String(kCheckSettingsText));
    } catch (...) {
        // Any other failure loses this one mail and nothing else; the
        // mail thread goes on with the next.
    }
}
