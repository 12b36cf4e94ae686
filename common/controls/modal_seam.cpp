#include "common/controls/modal_seam.h"

#include "common/controls/window_look.h"

#include <QApplication>
#include <QDialog>
#include <QMutex>

namespace ModalSeam {
namespace {

QMutex g_lock;
Responder g_responder;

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
    QMessageBox box(BoxIcon(icon), caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int Exec(QDialog *dialog)
{
    // Over the window it belongs to, else over the window the user works in.
    WindowPlacement::CentreOver(dialog, dialog->parentWidget());
    if (Responder responder = CurrentResponder()) {
        Request request;
        request.parent = dialog->parentWidget();
        request.title = dialog->windowTitle();
        request.dialog = dialog;
        return responder(request);
    }
    return dialog->exec();
}

} // namespace ModalSeam
