#pragma once

#include "chimer/note_cmd.h"

#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

// One notice mail as the level's table entry gave it.
struct NoticeMail
{
    NoticeLevel level = NoticeLevelCritical;
    QString server;
    QString userName;
    QString password;
    QString from;
    QString to;
    QString subject;
    QString message;
};

// Sends notice mails one after the other on a thread of its own, so that the
// thread that raised a notice never waits for a mail server. At most
// kMaxPendingMails wait or are being sent; more are refused.
class NoticeMailQueue
{
public:
    static constexpr int kMaxPendingMails = 16;

    // Called on the mail thread with the text to show when a mail failed.
    using ErrorHandler = std::function<void(NoticeLevel level, const QString &text)>;

    explicit NoticeMailQueue(ErrorHandler onError);
    // Drops the mails not yet started and waits for the one being sent (its
    // dialogue ends at the latest by the sender's time-out).
    ~NoticeMailQueue();

    NoticeMailQueue(const NoticeMailQueue &) = delete;
    NoticeMailQueue &operator=(const NoticeMailQueue &) = delete;

    // False when the queue is full.
    bool Enqueue(const NoticeMail &mail);

private:
    void Deliver(const NoticeMail &mail);

    ErrorHandler m_onError;
    std::atomic<int> m_pending{0};
    QThreadPool m_pool;
};
