#pragma once

#include "chimer/chimer_export.h"

#include <QString>

// The level of an event notice; the notice file has one section per level,
// named "Critical", "Error", "Warning" and "Notice".
enum NoticeLevel {
    NoticeLevelCritical = 0,
    NoticeLevelError = 1,
    NoticeLevelWarning = 2,
    NoticeLevelNotice = 3,
};

// The bits of the action mask that CNoteCmd::Cmd returns.
inline constexpr int kNoticeSoundStarted = 1;
// The notice's message box was shown, or the level's box was still open and
// the notice was counted into it.
inline constexpr int kNoticeBoxShown = 2;
// The mail was handed to the library's mail thread. Whether the server took
// it shows later: a failure opens a box with the sender's error text.
inline constexpr int kNoticeMailSent = 4;
// The mail could not be handed over: the mail thread's queue was full.
inline constexpr int kNoticeMailFailed = 8;

// The notice file in the data folder.
inline constexpr char kNoticeFileName[] = "fault.ini";

// Turns an event notice into the actions the administrator chose for its
// level in the notice file: a sound, a message box, an e-mail. The notice
// table belongs to the library (one per process, shared by every CNoteCmd);
// the object itself carries nothing.
//
// Every call is safe from any thread and returns at once: boxes and sounds
// are shown on the user-interface thread through the notice presenter
// (chimer/notice_presenter.h), mails go out on the library's own thread.
class CHIMER_EXPORT CNoteCmd
{
public:
    CNoteCmd();
    CNoteCmd(const CNoteCmd &);
    CNoteCmd &operator=(const CNoteCmd &);
    virtual ~CNoteCmd();

    // Loads the four level sections of a notice file into the notice table.
    void Read(const QString &iniPath);
    // Carries out the actions of the level's table entry and returns the
    // action mask; 0 for a level outside 0 to 3.
    int Cmd(NoticeLevel level);
    // Reads "fault.ini" of the data folder and carries out the level's
    // actions, as one step: what the program does for every notice, so that
    // a change saved in the notice settings dialog counts from the next one.
    int Notice(NoticeLevel level);
};
