#pragma once

// The build of the family a TRV-6830 test program loads and the simulated
// model it runs against. Each program has its own definitions (CMake writes
// them from build_under_test.cpp.in), so its other sources are the same from
// program to program and compile once for all of them.

#include <QString>

namespace trvtest {

// The plug-in file (declared beside the host support's loader).
QString PluginPath();
// The exports the build leaves out, blank-separated.
QString AbsentExports();
// The simulator's model text and the model's private MIB root.
QString SimModel();
QString MibRoot();
// The simulator's model folder, empty for its own.
QString ModelsDir();

} // namespace trvtest
