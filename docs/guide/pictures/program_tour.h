#pragma once

#include <QString>

class QApplication;

namespace GuidePictures {

class Album;

// The main program's pictures: the program runs whole (its areas, its
// plug-ins, Taskline, the template library from `programFolder`) on a data
// folder of its own, with simulated access points on loopback, and is
// walked through as an administrator would: log in, look at the dashboard,
// the devices, a device's window and its pages, the dialogs of the common
// tasks, the events, the reports, the topology and the templates. Returns
// the program's exit code.
int TakeProgramPictures(QApplication &application, const QString &programFolder, Album &album);

} // namespace GuidePictures
