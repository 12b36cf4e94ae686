#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QUrl;
class QWidget;

// The user guide the program ships: "help/index.html" in the program
// folder, opened with the desktop's viewer.
namespace UserGuide {

QString File(const QString &programFolder);
// Opens a file URL; true when a viewer took it. Tests set another one; an
// empty one restores the desktop's (QDesktopServices).
using Viewer = std::function<bool(const QUrl &)>;
void SetViewer(Viewer viewer);
// Opens the guide; a file that is missing, or that no viewer takes, is
// named in a message over `parent`.
void Open(const QString &programFolder, QWidget *parent);

} // namespace UserGuide

// F1 (the platform's help key) in any window of the application opens the
// guide while this lives: the login dialog, the main window, a plug-in's
// device window (which holds the main window's input while it is open) and
// a modal dialog (which blocks every other window) alike. The main
// window's own Help Topics shortcut takes the key first where it can.
class CHelpKey : public QObject
{
public:
    // Watches the application's key presses from now on.
    explicit CHelpKey(const QString &programFolder, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_programFolder;
};
