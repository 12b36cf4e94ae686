#pragma once

// What the demo's tests share: its program folder, laid out by the script
// scripts/demo runs (scripts/demo-program-folder) from the build's.

#include <QString>
#include <QStringList>

namespace demotest {

// The build's program folder.
QString BuildProgramFolder();

// Lays out the demo's program folder `folder` from the build's, as
// scripts/demo does (with --trv9150 when `trv9150`). True when the script
// succeeded; else `error` holds what it printed.
bool LayOutProgramFolder(const QString &folder, bool trv9150, QString *error);

// Every file under `root`, folders reached through links included, by its
// path relative to `root`, sorted.
QStringList FilesUnder(const QString &root);

} // namespace demotest
