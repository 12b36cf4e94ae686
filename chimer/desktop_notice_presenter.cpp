/*
 * Shows notices as message boxes and plays their sounds, from whichever thread the caller is on.
 * Each public method packs its arguments by value into a piece of work and queues it for the
 * user-interface thread, where the box is opened, updated or the sound started. No table of boxes
 * is kept: a box carries its id as a property and is looked up among the top-level windows. Boxes
 * and sound effects delete themselves when they are done.
 */
#include "chimer/desktop_notice_presenter.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>

namespace {

// Dynamic properties by which a box is found again.
const char kBoxIdProperty[] = "chimerBoxId";
const char kFoldedProperty[] = "chimerFolded";

QApplication *GuiApp()
{
    // Null without an application, and also for a plain QCoreApplication, which can't show
    // windows.
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// Runs `work` on the user-interface thread once its event loop comes to it;
// never waits, whichever thread calls.
bool PostToGui(std::function<void()> work)
{
    QApplication *app = GuiApp();
    // True means queued, not done. Work posted from one thread runs in the order of posting, so a
    // fold posted after its box finds the box open.
    return app && QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

QString FoldedText(int count)
{
    return count == 1 ? QStringLiteral("1 more notice came in since this message was shown.")
                      : QStringLiteral("%1 more notices came in since this message was shown.")
                            .arg(count);
}

QMessageBox *FindBox(int boxId)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box && box->property(kBoxIdProperty).toInt() == boxId)
            return box;
    }
    return nullptr;
}

void OpenBox(int boxId, const NoticeBox &notice, const std::function<void()> &closed)
{
    const QString title =
        notice.title.isEmpty() ? QApplication::applicationDisplayName() : notice.title;
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, notice.text, QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setProperty(kBoxIdProperty, boxId);
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    // Tied to the destruction of the box, so the callback runs once however the box came to its
    // end.
    QObject::connect(box, &QObject::destroyed, [closed] { closed(); });
    box->show();
}

void PlayOnGui(const QString &soundFile)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // The application is only the fallback owner; the two handlers below normally delete the
    // effect. They are connected before the source is set so that an early error isn't missed.
    auto *effect = new QSoundEffect(GuiApp());
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The signal also comes when playing starts; only the stop may delete the effect.
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(soundFile));
    effect->play();
}

} // namespace

void DesktopNoticePresenter::PlaySound(const QString &soundFile)
{
    // A missing file plays nothing, not even a default sound.
    if (!QFileInfo(soundFile).isFile())
        return;
    PostToGui([soundFile] { PlayOnGui(soundFile); });
}

bool DesktopNoticePresenter::ShowBox(int boxId, const NoticeBox &box, std::function<void()> closed)
{
    return PostToGui([boxId, box, closed] { OpenBox(boxId, box, closed); });
}

void DesktopNoticePresenter::FoldIntoBox(int boxId, int count)
{
    PostToGui([boxId, count] {
        QMessageBox *box = FindBox(boxId);
        // The count shown only grows: with 3 on the box, a 2 is ignored and a 5 replaces it. A box
        // already closed is left alone.
        if (!box || box->property(kFoldedProperty).toInt() >= count)
            return;
        box->setProperty(kFoldedProperty, count);
        box->setInformativeText(FoldedText(count));
    });
}
