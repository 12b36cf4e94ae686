#pragma once

#include <QtCore/qglobal.h>

// Marks what driver/libtaskline offers to other modules; everything else stays
// inside the library (it is built with hidden visibility).
#define TASKLINE_EXPORT Q_DECL_EXPORT
