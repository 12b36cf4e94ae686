/*
 * Works the program's windows without a person and records how it went. Album saves pictures of
 * shown windows and collects failures, so that a run can go on past the first. Stand registers as
 * the ModalSeam responder while it lives and answers each request from its list of expected
 * dialogs or with a default. WaitFor and Settle run the event loop so that windows are up to date
 * before they are drawn.
 */
#include "picture_kit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace GuidePictures {

bool WaitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        // processEvents does not carry out deleteLater while no event loop is running, so those
        // deletions are sent here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void Settle()
{
    // Layouts and paints post further events; a few rounds let them land.
    for (int round = 0; round < 5; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

Album::Album(QString folder) : m_folder(std::move(folder))
{
    if (!QDir().mkpath(m_folder))
        Fail(QStringLiteral("the folder %1 cannot be made").arg(m_folder));
}

bool Album::Take(QWidget *window, const QString &name)
{
    if (!window || !window->isVisible()) {
        Fail(QStringLiteral("%1: the window is not shown").arg(name));
        return false;
    }
    Settle();
    const QImage picture = window->grab().toImage();
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(path, "PNG")) {
        Fail(QStringLiteral("%1: the picture cannot be written to %2").arg(name, path));
        return false;
    }
    m_taken << name;
    if (qEnvironmentVariableIsSet("AW_GUIDE_PICTURES_VERBOSE")) {
        std::printf("aw_guide_pictures: %s.png %dx%d\n", qPrintable(name), picture.width(), picture.height());
        std::fflush(stdout);
    }
    return true;
}

void Album::Fail(const QString &what)
{
    m_failures << what;
    std::fprintf(stderr, "aw_guide_pictures: %s\n", qPrintable(what));
}

Stand::Stand()
{
    // The responder holds this object's address, so the earlier one is kept and put back by the
    // destructor; nested stands must end in reverse order.
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) { return Answer(request); });
}

Stand::~Stand()
{
    ModalSeam::SetResponder(m_previous);
}

void Stand::Expect(const QString &title, DialogHandler handler)
{
    Expect(title, [title](const QDialog *dialog) { return dialog->windowTitle() == title; }, std::move(handler));
}

void Stand::Expect(const QString &what, DialogMatch match, DialogHandler handler)
{
    m_expected.append({what, std::move(match), std::move(handler)});
}

QStringList Stand::Missing() const
{
    QStringList titles;
    for (const Expected &expected : m_expected)
        titles << expected.what;
    return titles;
}

int Stand::Answer(const ModalSeam::Request &request)
{
    if (!request.dialog) {
        m_messages << QStringLiteral("%1: %2").arg(request.title, request.text);
        // Standard buttons are single bits, so shifting tries them from the lowest value up,
        // whatever their place on the screen: with Yes (0x4000) and No (0x10000) the answer is
        // Yes.
        for (int button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
            if (request.buttons & button)
                return button;
        }
        return int(QMessageBox::Ok);
    }
    for (qsizetype i = 0; i < m_expected.size(); ++i) {
        if (!m_expected.at(i).match(request.dialog))
            continue;
        // Taken off the list before it runs, so that a dialog the handler opens in turn is matched
        // against the remaining entries only.
        const DialogHandler handler = m_expected.takeAt(i).handler;
        return handler(request.dialog);
    }
    m_unexpected << request.dialog->windowTitle();
    return int(QDialog::Rejected);
}

// Leaves the dialog shown; closing it and choosing its result stay with the caller.
bool TakeDialog(Album &album, QDialog *dialog, const QString &name)
{
    dialog->show();
    Settle();
    return album.Take(dialog, name);
}

} // namespace GuidePictures
