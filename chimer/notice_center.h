#pragma once

#include "chimer/note_cmd.h"
#include "chimer/notice_mail_queue.h"
#include "chimer/notice_presenter.h"

#include <QMutex>
#include <QString>

#include <array>
#include <memory>

// One level's actions as the notice file gives them.
struct NoticeEntry
{
    int playSound = 0;
    QString soundFile;
    int showMessage = 0;
    int sendMail = 0;
    QString toMail;
    QString fromMail;
    QString subject;
    QString userName;
    QString smtpServer;
    QString message;
    QString password;  // plain
};

inline constexpr int kNoticeLevelCount = 4;

// The library's state, one per process: the notice table, the presenter with
// the boxes it has open, and the mail thread. Every member is safe from any
// thread.
class NoticeCenter
{
public:
    static NoticeCenter &Instance();

    void Read(const QString &iniPath);
    int Cmd(NoticeLevel level);
    // Read and Cmd as one step, so that concurrent notices never see each
    // other's half-read table.
    int Notice(const QString &iniPath, NoticeLevel level);

    std::shared_ptr<NoticePresenter> SetPresenter(std::shared_ptr<NoticePresenter> presenter);

private:
    // The box of each kind and level that is open, and how many notices were
    // counted into it since. Shared with the presenter's closing calls, which
    // may come after the centre is gone (boxes closed at exit).
    struct OpenBox
    {
        int id = 0;  // 0: none open
        int folded = 0;
    };
    struct Boxes
    {
        QMutex lock;
        std::shared_ptr<NoticePresenter> presenter;
        std::array<OpenBox, 2 * kNoticeLevelCount> open;
        int nextId = 1;
    };

    NoticeCenter();

    NoticeEntry Entry(NoticeLevel level);
    std::shared_ptr<NoticePresenter> Presenter();
    // Shows the box, or counts the notice into the open box of its kind and
    // level. False when no box can be shown.
    bool ShowBox(const NoticeBox &box);
    static void BoxClosed(const std::weak_ptr<Boxes> &boxes, int slot, int id);

    QMutex m_noticeLock;
    QMutex m_tableLock;
    std::array<NoticeEntry, kNoticeLevelCount> m_table;
    std::shared_ptr<Boxes> m_boxes;
    // Last, so that it is the first to go: a mail still being sent at exit
    // may report its failure through the boxes.
    NoticeMailQueue m_mail;
};
