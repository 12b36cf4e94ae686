#pragma once

#include "chimer/notice_presenter.h"

// The program's presenter: each box is a non-modal QMessageBox without owner,
// created on the user-interface thread (the thread of the QApplication) after
// the caller has returned; sound through Qt Multimedia when the machine has an
// audio output. Without a QApplication nothing is shown.
class DesktopNoticePresenter : public NoticePresenter
{
public:
    void PlaySound(const QString &soundFile) override;
    bool ShowBox(int boxId, const NoticeBox &box, std::function<void()> closed) override;
    void FoldIntoBox(int boxId, int count) override;
};
