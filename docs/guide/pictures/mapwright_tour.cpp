/*
 * Takes the guide's picture of Mapwright by scanning the sample network in a real window, and
 * records a missing topology or any message box as a failure of the album.
 */
#include "companion_tour.h"

#include "picture_kit.h"

#include "platform/app_paths.h"
#include "tools/mapwright/mapwright_frame.h"

#include <QApplication>

namespace GuidePictures {

void TakeMapwrightPictures(Album &album, const QString &programFolder)
{
    AppPaths::SetProgramFolder(programFolder);
    QCoreApplication::setApplicationName(QStringLiteral("Mapwright"));
    // Made before the frame, so that it already answers message boxes while the window is built
    // and scans.
    Stand stand;
    // The workstation's address as the sample network places it.
    CMainFrame frame(nullptr, [] { return QStringLiteral("192.168.1.10"); });
    frame.show();
    frame.resize(1000, 700);
    frame.Scan();
    if (!frame.DisplayTopology())
        album.Fail(QStringLiteral("Mapwright shows no topology of the sample network"));
    Settle();
    album.Take(&frame, QStringLiteral("mapwright"));
    for (const QString &message : stand.Messages())
        album.Fail(QStringLiteral("Mapwright said: %1").arg(message));
    AppPaths::SetProgramFolder(QString());
}

} // namespace GuidePictures
