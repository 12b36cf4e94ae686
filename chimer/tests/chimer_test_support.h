#pragma once

#include "chimer/notice_presenter.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace chimertest {

// Creates the process's QApplication (offscreen) when there is no
// application object yet; the built-in presenter needs one.
void EnsureGuiApp();

// An SMTP server (aiosmtpd, chimer/tests/smtp_server.py) on 127.0.0.1:25 of
// the test's own network namespace, started for the lifetime of the object.
class SmtpServer
{
public:
    struct Options
    {
        QStringList users;  // "name:password": AUTH LOGIN required
        QString greeting;   // a code that replaces the greeting's 220
        bool noEhlo = false;
    };

    SmtpServer();
    explicit SmtpServer(const Options &options);
    ~SmtpServer();

    // Empty when the server is listening; else what went wrong.
    QString StartError() const { return m_error; }

    // The record of the n-th message received (1 first): "mail_from",
    // "rcpt_tos", "login" and "message" (Python's reading of it). Waits up to
    // `ms` (running the event loop); an empty object when none came.
    QJsonObject WaitForMail(int n, int ms = 20000);
    // The bytes of the n-th message as the server received them.
    QByteArray RawMail(int n) const;
    int MailCount() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
};

// A presenter that records what the library asks for, from any thread.
class FakePresenter : public NoticePresenter
{
public:
    struct Box
    {
        int id = 0;
        NoticeBox box;
        int folded = 0;
    };

    void PlaySound(const QString &soundFile) override;
    bool ShowBox(int boxId, const NoticeBox &box, std::function<void()> closed) override;
    void FoldIntoBox(int boxId, int count) override;

    QStringList Sounds() const;
    QList<Box> Boxes() const;
    // The boxes shown of one kind.
    QList<Box> Boxes(NoticeBox::Kind kind) const;
    // Waits (running the event loop) until a box of `kind` and `level` has
    // been shown; false after `ms`.
    bool WaitForBox(NoticeBox::Kind kind, NoticeLevel level, int ms, Box *found);
    // The user closes box `boxId`.
    void Close(int boxId);

private:
    mutable QMutex m_lock;
    QStringList m_sounds;
    QList<Box> m_boxes;
    QHash<int, std::function<void()>> m_closers;
};

// Installs a FakePresenter for the lifetime of the object.
class PresenterScope
{
public:
    PresenterScope();
    ~PresenterScope();
    FakePresenter &Presenter() { return *m_presenter; }

private:
    std::shared_ptr<FakePresenter> m_presenter;
    std::shared_ptr<NoticePresenter> m_previous;
};

} // namespace chimertest
