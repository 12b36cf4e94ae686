#pragma once

// What the guide's picture maker shares between its tours: waiting on the
// event loop for what a window shows, the folder the pictures go to, and
// the stand-in for the person at the screen who answers the program's
// message boxes and dialogs.

#include "common/controls/modal_seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace GuidePictures {

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
bool WaitFor(const std::function<bool()> &done, int ms = 15000);
// Lets the event loop work off what is queued (layouts, paints, posted
// messages), without waiting for anything in particular.
void Settle();

// The pictures of one run: each window is drawn as it shows on the screen
// and saved as a PNG file under its name. A failure is kept, and the run
// reports every failure at its end.
class Album
{
public:
    explicit Album(QString folder);

    QString Folder() const { return m_folder; }
    // Saves `window` as NAME.png; false (and a failure kept) when it is not
    // shown or the file cannot be written.
    bool Take(QWidget *window, const QString &name);
    // A step that could not be done, named for the report.
    void Fail(const QString &what);
    const QStringList &Failures() const { return m_failures; }
    const QStringList &Taken() const { return m_taken; }

private:
    QString m_folder;
    QStringList m_failures;
    QStringList m_taken;
};

// Answers the program's message boxes and dialogs as the person at the
// screen would, for as long as it lives: a dialog goes to the handler in
// place (first come, first served) whose title matches, which may fill it,
// take its picture and close it; a dialog nobody expects is cancelled and a
// message box is answered with its first button; both are kept for the
// report.
class Stand
{
public:
    Stand();
    ~Stand();
    Stand(const Stand &) = delete;
    Stand &operator=(const Stand &) = delete;

    using DialogHandler = std::function<int(QDialog *)>;
    using DialogMatch = std::function<bool(const QDialog *)>;
    // The next dialog whose window title is `title` goes to `handler`.
    void Expect(const QString &title, DialogHandler handler);
    // The next dialog that `match` accepts goes to `handler`; `what` names
    // it in the report when it does not come.
    void Expect(const QString &what, DialogMatch match, DialogHandler handler);
    // Every message box shown so far, as "title: text".
    const QStringList &Messages() const { return m_messages; }
    // The dialogs that came unexpected, by title.
    const QStringList &Unexpected() const { return m_unexpected; }
    // Whether every expected dialog came.
    bool AllCame() const { return m_expected.isEmpty(); }
    QStringList Missing() const;

private:
    int Answer(const ModalSeam::Request &request);

    struct Expected
    {
        QString what;
        DialogMatch match;
        DialogHandler handler;
    };
    QList<Expected> m_expected;
    QStringList m_messages;
    QStringList m_unexpected;
    ModalSeam::Responder m_previous;
};

// Shows `dialog` as it would open, lays it out and saves its picture.
bool TakeDialog(Album &album, QDialog *dialog, const QString &name);

} // namespace GuidePictures
