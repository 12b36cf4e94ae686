#pragma once

#include <QtCore/qglobal.h>

// Marks what libchimer offers to the program; everything else stays inside
// the library (it is built with hidden visibility).
#define CHIMER_EXPORT Q_DECL_EXPORT
