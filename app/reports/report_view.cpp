/*
 * Carries what the reports share: the host's messages to the main frame, a view base, and a linked
 * pair of combo boxes for group type and group. The view base turns window messages and show
 * events into hooks that a report overrides. The combo pair refills the group box whenever the
 * type changes, and one flag, m_filling, separates the program's changes from the user's.
 */
#include "app/reports/report_view.h"

#include "app/core/main_frame_protocol.h"
#include "app/reports/report_choices.h"
#include "app/reports/report_host.h"
#include "chimer/note_cmd.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"

#include <QComboBox>
#include <QShowEvent>

void CReportHost::MessageLine(const QString &text)
{
    // The notice is a local whose address travels as an integer, so the receiver may use it only
    // until this function returns.
    MainFrameNotice notice;
    notice.text = text;
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_MAINFRAME_NOTICE, kNoticeTextLine,
                                reinterpret_cast<qintptr>(&notice));
}

bool CReportHost::PickDevices(QWidget *, QStringList *, QStringList *)
{
    return false;
}

void CReportHost::EventNotice(int level)
{
    // Levels outside the range are dropped before the cast to NoticeLevel.
    if (level >= NoticeLevelCritical && level <= NoticeLevelNotice)
        CNoteCmd().Notice(NoticeLevel(level));
}

void CReportHost::NewEvent(int kind, int id)
{
    MainFrameNotice notice;
    notice.first = kind;
    notice.second = id;
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_MAINFRAME_NOTICE, kNoticeNewEvent,
                                reinterpret_cast<qintptr>(&notice));
}

CReportView::CReportView(CReportHost &host, QWidget *parent) : CViewBase(parent), m_host(host) {}

void CReportView::showEvent(QShowEvent *event)
{
    CViewBase::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // do not count. A showing before m_initialised is set does not use up the first one either.
    if (event->spontaneous() || !m_initialised)
        return;
    if (!m_shownOnce) {
        m_shownOnce = true;
        return;
    }
    OnShownAgain();
}

qintptr CReportView::OnViewMessage(const WindowMessage &message)
{
    if (message.message == WM_VIEW_NOTICE) {
        OnNotice(message.wParam, message.lParam);
        return 0;
    }
    // The message ends here even when no poll is wanted, so the base class does not see it.
    if (message.message == WM_DEVICE_STATE) {
        if (m_pollOnDeviceState)
            m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
        return 0;
    }
    return CViewBase::OnViewMessage(message);
}

bool CReportView::IsGuest() const
{
    return m_host.UserLevel() == kReportGuestLevel;
}

CGroupChoice::CGroupChoice(CReportHost &host, QWidget *parent)
    : QObject(parent), m_host(host), m_parent(parent), m_type(new QComboBox(parent)), m_group(new QComboBox(parent))
{
    // Qt emits currentIndexChanged for changes made by the program too. A new type refills the
    // groups with m_filling set, so the group box stays quiet and the pair sends one Changed.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        FillGroups();
        emit Changed();
    });
    connect(m_group, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            emit Changed();
    });
}

void CGroupChoice::Fill()
{
    m_filling = true;
    m_type->clear();
    m_type->addItems(GroupTypeEntries(m_host));
    m_type->setCurrentIndex(0);
    m_filling = false;
    FillGroups();
}

void CGroupChoice::FillGroups()
{
    m_filling = true;
    m_group->clear();
    QStringList entries{QLatin1String(kAllGroup)};
    QString error;
    try {
        // Assigned only if the query returns; after an exception the list still holds just "All
        // Group".
        entries = GroupEntries(m_host, m_type->currentIndex());
    } catch (const CADOException &e) {
        error = e.GetErrorText();
    }
    m_group->addItems(entries);
    m_group->setCurrentIndex(0);
    m_filling = false;
    // Reported last, when the box is filled and the flag is down again.
    if (!error.isEmpty())
        ModalSeam::Error(m_parent, error);
}

void CGroupChoice::SetEnabled(bool enabled)
{
    m_type->setEnabled(enabled);
    m_group->setEnabled(enabled);
}

int CGroupChoice::Type() const
{
    return m_type->currentIndex();
}

QString CGroupChoice::Group() const
{
    return m_group->currentText();
}

QStringList CGroupChoice::OtherGroups() const
{
    QStringList entries;
    for (int i = 1; i < m_group->count(); ++i)
        entries << m_group->itemText(i);
    return entries;
}
