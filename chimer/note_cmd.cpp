/*
 * Forwards each notice call to the process-wide NoticeCenter, so CNoteCmd objects hold no state
 * and any copy acts like any other.
 */
#include "chimer/note_cmd.h"

#include "chimer/notice_center.h"
#include "chimer/notice_presenter.h"
#include "platform/app_paths.h"

CNoteCmd::CNoteCmd() = default;
CNoteCmd::CNoteCmd(const CNoteCmd &) = default;
CNoteCmd &CNoteCmd::operator=(const CNoteCmd &) = default;
CNoteCmd::~CNoteCmd() = default;

void CNoteCmd::Read(const QString &iniPath)
{
    NoticeCenter::Instance().Read(iniPath);
}

int CNoteCmd::Cmd(NoticeLevel level)
{
    return NoticeCenter::Instance().Cmd(level);
}

int CNoteCmd::Notice(NoticeLevel level)
{
    // The file is read again on every call, so the switches an earlier Read loaded are replaced
    // before the level's actions run.
    return NoticeCenter::Instance().Notice(AppPaths::DataFile(QLatin1String(kNoticeFileName)),
                                           level);
}

NoticePresenter::~NoticePresenter() = default;

std::shared_ptr<NoticePresenter> SetNoticePresenter(std::shared_ptr<NoticePresenter> presenter)
{
    return NoticeCenter::Instance().SetPresenter(std::move(presenter));
}
