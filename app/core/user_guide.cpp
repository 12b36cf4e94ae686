/*
 * Finds the help page under the program folder and hands it to a replaceable viewer, reporting
 * either failure in a message box. CHelpKey filters the application's events and calls
 * UserGuide::Open() when the help key is pressed. The viewer is shared by the whole process, so
 * SetViewer() affects each later opening.
 */
#include "app/core/user_guide.h"

#include "common/controls/modal_seam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

namespace UserGuide {
namespace {

constexpr char kHelpFile[] = "help/index.html";

Viewer &ViewerInUse()
{
    static Viewer viewer;
    return viewer;
}

QString Text(const char *text)
{
    return QCoreApplication::translate("UserGuide", text);
}

} // namespace

QString File(const QString &programFolder)
{
    return QDir(programFolder).filePath(QLatin1String(kHelpFile));
}

void SetViewer(Viewer viewer)
{
    ViewerInUse() = std::move(viewer);
}

void Open(const QString &programFolder, QWidget *parent)
{
    const QString file = File(programFolder);
    if (!QFileInfo(file).isFile()) {
        ModalSeam::Error(parent, Text("The help file %1 does not exist.").arg(file));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    const Viewer &viewer = ViewerInUse();
    // An empty std::function tests false and would throw if called, hence the choice of the
    // desktop service here.
    if (!(viewer ? viewer(url) : QDesktopServices::openUrl(url)))
        ModalSeam::Error(parent, Text("No viewer could be started for the help file %1.").arg(file));
}

} // namespace UserGuide

CHelpKey::CHelpKey(const QString &programFolder, QObject *parent) : QObject(parent), m_programFolder(programFolder)
{
    // The application object must exist by now; a filter on it sees events before their receivers
    // do.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CHelpKey::eventFilter(QObject *watched, QEvent *event)
{
    // The press comes to the widget with the focus in the window that takes
    // input now; nothing else in the program uses the key.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::HelpContents))
        return false;
    // Repeats from a held key are swallowed too, but do not open the guide again.
    if (!key->isAutoRepeat())
        UserGuide::Open(m_programFolder, static_cast<QWidget *>(watched)->window());
    return true;
}
