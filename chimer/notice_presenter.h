#pragma once

#include "chimer/chimer_export.h"
#include "chimer/note_cmd.h"

#include <QString>

#include <functional>
#include <memory>

// A message box the notice library wants shown.
struct NoticeBox
{
    enum Kind {
        EventNotice,  // the level's notice
        MailError,    // the level's mail could not be sent
    };
    Kind kind = EventNotice;
    NoticeLevel level = NoticeLevelCritical;
    QString title;  // empty: the program's name
    QString text;
};

// What a notice plays and shows. The library calls it from the thread that
// raised the notice, or from its mail thread; every call must return at once
// and be safe from any thread. The library shows at most one box per kind and
// level at a time: notices that come while it is open are counted into it.
//
// The program uses the built-in presenter (non-modal message boxes on the
// user-interface thread, sound through Qt Multimedia); tests install their own.
class CHIMER_EXPORT NoticePresenter
{
public:
    virtual ~NoticePresenter();

    // Starts playing a wave file; nothing happens when it cannot be played.
    virtual void PlaySound(const QString &soundFile) = 0;
    // Shows a box with one OK button without waiting for it, and calls
    // `closed` (from any thread) once the user has closed it. Returns false
    // when no box can be shown (the process has no user interface).
    virtual bool ShowBox(int boxId, const NoticeBox &box, std::function<void()> closed) = 0;
    // `count` more notices were counted into the open box `boxId` since it
    // was shown.
    virtual void FoldIntoBox(int boxId, int count) = 0;
};

// Installs the presenter for the whole process and returns the previous one;
// nullptr restores the built-in presenter. Boxes of the previous presenter
// count as closed.
CHIMER_EXPORT std::shared_ptr<NoticePresenter>
SetNoticePresenter(std::shared_ptr<NoticePresenter> presenter);
