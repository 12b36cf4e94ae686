/*
 * Gets an answer for a message box or dialog from the installed responder or, when there is none,
 * from the real window. Message and Exec both fetch the responder through CurrentResponder and
 * describe the call to it in a Request. AnswerWhileEnding can be installed as such a responder and
 * decides without a window, while CancelTopWindow ends windows that are already waiting.
 */
#include "common/controls/modal_seam.h"

#include "common/controls/window_look.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>

#include <cstdio>

namespace ModalSeam {
namespace {

QMutex g_lock;
Responder g_responder;

// Returns a copy, so the lock is free again before the responder runs. The mutex is not recursive:
// a responder that opened another box or called SetResponder under the lock would block itself.
Responder CurrentResponder()
{
    QMutexLocker lock(&g_lock);
    return g_responder;
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Responder SetResponder(Responder responder)
{
    QMutexLocker lock(&g_lock);
    Responder previous = std::move(g_responder);
    g_responder = std::move(responder);
    return previous;
}

QMessageBox::StandardButton Message(QWidget *parent, Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons, const QString &title)
{
    // Settled before the responder is asked, so it sees the same caption as the real box would
    // show.
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    if (Responder responder = CurrentResponder()) {
        Request request;
        request.parent = parent;
        request.icon = icon;
        request.title = caption;
        request.text = text;
        request.buttons = buttons;
        return static_cast<QMessageBox::StandardButton>(responder(request));
    }
    // On the heap: a parent that goes while the box waits (its page or window
    // closed under it) takes the box with it, and no button was chosen.
    QPointer<QMessageBox> box = new QMessageBox(BoxIcon(icon), caption, text, buttons, parent);
    const int answer = box->exec();
    if (box.isNull())
        return QMessageBox::NoButton;
    delete box;
    return static_cast<QMessageBox::StandardButton>(answer);
}

int Exec(QDialog *dialog)
{
    // Over the window it belongs to, else over the window the user works in.
    WindowPlacement::CentreOver(dialog, dialog->parentWidget());
    if (Responder responder = CurrentResponder()) {
        Request request;
        // Text, icon and buttons keep their defaults here; the dialog pointer tells a responder
        // that they do not count.
        request.parent = dialog->parentWidget();
        request.title = dialog->windowTitle();
        request.dialog = dialog;
        return responder(request);
    }
    return dialog->exec();
}

int AnswerWhileEnding(const Request &request)
{
    if (request.dialog)
        return int(QDialog::Rejected);
    fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName().toLower()), qPrintable(request.text));
    // The order decides, not the bits: Yes, No and Cancel together give No, and Save with Cancel
    // gives Cancel.
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
        if (request.buttons & button)
            return int(button);
    }
    // None of the three was offered. Each standard button is a single bit, so shifting visits them
    // from the lowest up and the first one offered is taken: Abort, Retry and Ignore give Abort.
    for (int button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
        if (request.buttons & button)
            return button;
    }
    return int(QMessageBox::NoButton);
}

// An open popup goes first, then the active modal window in the same call. QMessageBox is a
// QDialog as well, so it takes the reject path, and close is left for other modal widgets.
void CancelTopWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

} // namespace ModalSeam
