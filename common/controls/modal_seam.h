#pragma once

#include "common/controls/controls_export.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every message box and modal dialog of the suite (program, plug-ins, template
// library) is run through this seam. In the program it shows the real window;
// a test installs a responder that answers instead, so no test ever blocks in
// a modal loop.
namespace ModalSeam {

enum class Icon { Information, Warning, Critical, Question };

// What a responder is asked: a message box (dialog == nullptr) or a modal
// dialog that would be run.
struct Request
{
    QWidget *parent = nullptr;
    Icon icon = Icon::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QDialog *dialog = nullptr;
};

// Answers a request: for a message box the button pressed, for a dialog
// QDialog::Accepted or QDialog::Rejected (the responder may fill the dialog's
// fields first).
using Responder = std::function<int(const Request &)>;

// Installs the responder for the whole process; an empty one restores the
// real windows. Returns the previous responder.
AWCONTROLS_EXPORT Responder SetResponder(Responder responder);

// A message box with the program's title; returns the button pressed.
AWCONTROLS_EXPORT QMessageBox::StandardButton Message(
    QWidget *parent, Icon icon, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    const QString &title = QString());

// Runs `dialog` modally (QDialog::exec) or asks the responder; returns its result.
AWCONTROLS_EXPORT int Exec(QDialog *dialog);

// The responder of a program that is ending (a termination signal): every
// message box is answered without being shown, with the choice that changes
// nothing (No, else Cancel, else OK), its text written to standard error
// after the program's name; every dialog is cancelled.
AWCONTROLS_EXPORT int AnswerWhileEnding(const Request &request);
// Cancels the menu and the modal window on top (a dialog is rejected, a
// message box closed): each keeps an event loop of its own, and its caller
// goes on to its end. An ending program calls it until none is left.
AWCONTROLS_EXPORT void CancelTopWindow();

// Short forms.
inline void Information(QWidget *parent, const QString &text)
{
    Message(parent, Icon::Information, text);
}
inline void Error(QWidget *parent, const QString &text)
{
    Message(parent, Icon::Critical, text);
}
inline bool AskYesNo(QWidget *parent, const QString &text)
{
    return Message(parent, Icon::Question, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace ModalSeam
