/*
 * Turns a notice level into a sound, a message box and a queued mail, following a table of four
 * entries loaded from an ini file. Notice runs Read and then Cmd under one lock; Cmd copies the
 * level's entry, calls the presenter and hands the mail to the queue. Boxes go through ShowBox,
 * which keeps one slot per kind and level and folds repeats into the open box until BoxClosed
 * frees the slot. A failed mail comes back from the mail thread through the same ShowBox.
 */
#include "chimer/notice_center.h"

#include "chimer/desktop_notice_presenter.h"
#include "common/nv_exception.h"
#include "common/text_cipher.h"
#include "platform/profile.h"

namespace {

const char *const kSectionNames[kNoticeLevelCount] = {"Critical", "Error", "Warning", "Notice"};
// Only this value switches an action on.
constexpr int kOn = 1;

const char kNoticeTitle[] = "Notice";
const char kNoticeText[] = "Receive event notice message, please check it.";

// A level whose mail is off keeps the mail fields of an earlier read.
void ReadEntry(const Profile &file, const QString &section, NoticeEntry *entry)
{
    entry->playSound = file.GetProfileInt(section, QStringLiteral("PlaySound"), 0);
    entry->soundFile = file.GetProfileString(section, QStringLiteral("SoundFile"));
    entry->showMessage = file.GetProfileInt(section, QStringLiteral("ShowMessage"), 0);
    entry->sendMail = file.GetProfileInt(section, QStringLiteral("SendMail"), 0);
    if (entry->sendMail != kOn)
        return;
    entry->toMail = file.GetProfileString(section, QStringLiteral("ToMail"));
    entry->fromMail = file.GetProfileString(section, QStringLiteral("FromMail"));
    entry->subject = file.GetProfileString(section, QStringLiteral("Subject"));
    entry->userName = file.GetProfileString(section, QStringLiteral("UserName"));
    entry->smtpServer = file.GetProfileString(section, QStringLiteral("SMTPServer"));
    entry->message = file.GetProfileString(section, QStringLiteral("Message"));
    entry->password = PlainSecret(file.GetProfileString(section, QStringLiteral("Password")));
}

// Copies the settings out of the entry, so a mail waiting in the queue keeps them when a later
// Read replaces the table.
NoticeMail MailOf(NoticeLevel level, const NoticeEntry &entry)
{
    NoticeMail mail;
    mail.level = level;
    mail.server = entry.smtpServer;
    mail.userName = entry.userName;
    mail.password = entry.password;
    mail.from = entry.fromMail;
    mail.to = entry.toMail;
    mail.subject = entry.subject;
    mail.message = entry.message;
    return mail;
}

} // namespace

NoticeCenter &NoticeCenter::Instance()
{
    static NoticeCenter center;
    return center;
}

NoticeCenter::NoticeCenter()
    : m_boxes(std::make_shared<Boxes>()),
      m_mail([this](NoticeLevel level, const QString &text) {
          ShowBox({NoticeBox::MailError, level, QString(), text});
      })
{
    m_boxes->presenter = std::make_shared<DesktopNoticePresenter>();
}

void NoticeCenter::Read(const QString &iniPath)
{
    // Work starts from a copy of the current table because ReadEntry leaves some fields untouched.
    // The file is read without the table lock, and the finished table goes in as a whole.
    std::array<NoticeEntry, kNoticeLevelCount> table;
    {
        QMutexLocker lock(&m_tableLock);
        table = m_table;
    }
    // An empty path names no notice file (Profile would take it for the
    // suite's own profile): every action off.
    if (iniPath.isEmpty()) {
        for (NoticeEntry &entry : table)
            entry.playSound = entry.showMessage = entry.sendMail = 0;
    } else {
        const Profile file(iniPath);
        for (int level = 0; level < kNoticeLevelCount; ++level)
            ReadEntry(file, QLatin1String(kSectionNames[level]), &table[level]);
    }
    QMutexLocker lock(&m_tableLock);
    m_table = table;
}

NoticeEntry NoticeCenter::Entry(NoticeLevel level)
{
    QMutexLocker lock(&m_tableLock);
    return m_table[level];
}

int NoticeCenter::Cmd(NoticeLevel level)
{
    if (level < 0 || level >= kNoticeLevelCount)
        return 0;
    const NoticeEntry entry = Entry(level);
    int mask = 0;
    if (entry.playSound == kOn) {
        Presenter()->PlaySound(entry.soundFile);
        mask |= kNoticeSoundStarted;
    }
    if (entry.showMessage == kOn
        && ShowBox({NoticeBox::EventNotice, level, QLatin1String(kNoticeTitle),
                    QLatin1String(kNoticeText)}))
        mask |= kNoticeBoxShown;
    // With sound and box done but the mail queue full, the mask is 1 + 2 + 8 = 11.
    if (entry.sendMail == kOn)
        mask |= m_mail.Enqueue(MailOf(level, entry)) ? kNoticeMailSent : kNoticeMailFailed;
    return mask;
}

int NoticeCenter::Notice(const QString &iniPath, NoticeLevel level)
{
    // Held through the actions as well, and QMutex is not recursive: a presenter must not raise a
    // notice from inside a call it gets here.
    QMutexLocker lock(&m_noticeLock);
    Read(iniPath);
    return Cmd(level);
}

std::shared_ptr<NoticePresenter> NoticeCenter::Presenter()
{
    QMutexLocker lock(&m_boxes->lock);
    return m_boxes->presenter;
}

std::shared_ptr<NoticePresenter>
NoticeCenter::SetPresenter(std::shared_ptr<NoticePresenter> presenter)
{
    if (!presenter)
        presenter = std::make_shared<DesktopNoticePresenter>();
    QMutexLocker lock(&m_boxes->lock);
    // With the slots emptied, the next notice opens a fresh box in the new presenter. nextId runs
    // on, so a late close of an old box matches no slot.
    m_boxes->open.fill(OpenBox());
    return std::exchange(m_boxes->presenter, std::move(presenter));
}

bool NoticeCenter::ShowBox(const NoticeBox &box)
{
    // Event boxes use slots 0 to 3, mail errors 4 to 7: a mail error at Warning gets 4 + 2 = 6.
    const int slot = (box.kind == NoticeBox::MailError ? kNoticeLevelCount : 0) + box.level;
    QMutexLocker lock(&m_boxes->lock);
    const std::shared_ptr<NoticePresenter> presenter = m_boxes->presenter;
    OpenBox &open = m_boxes->open[slot];
    if (open.id != 0) {
        // The second notice passes 1, the third 2. The lock is held here, so the presenter must
        // not report a close from inside this call.
        presenter->FoldIntoBox(open.id, ++open.folded);
        return true;
    }
    const int id = m_boxes->nextId++;
    // Claimed before the lock is released, so a notice arriving during the presenter's ShowBox
    // folds into this id instead of opening a second box.
    open = OpenBox{id, 0};
    lock.unlock();
    // Outside the lock: a presenter may report the box closed at once.
    std::weak_ptr<Boxes> boxes = m_boxes;
    const bool shown = presenter->ShowBox(id, box, [boxes, slot, id] { BoxClosed(boxes, slot, id); });
    // Frees the slot again; otherwise later notices would fold into a box that never appeared.
    if (!shown)
        BoxClosed(boxes, slot, id);
    return shown;
}

void NoticeCenter::BoxClosed(const std::weak_ptr<Boxes> &boxes, int slot, int id)
{
    const std::shared_ptr<Boxes> state = boxes.lock();
    if (!state)
        return;
    QMutexLocker lock(&state->lock);
    // The slot may already be empty or belong to a newer box; only the box that still owns it may
    // clear it.
    if (state->open[slot].id == id)
        state->open[slot] = OpenBox();
}
