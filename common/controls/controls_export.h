#pragma once

#include <QtCore/qglobal.h>

// Marks what libawcontrols offers to the program and the plug-ins; everything
// else stays inside the library (it is built with hidden visibility).
#define AWCONTROLS_EXPORT Q_DECL_EXPORT
