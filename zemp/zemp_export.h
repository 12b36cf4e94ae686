#pragma once

#include <QtCore/qglobal.h>

// Marks what libzemp offers to other modules; everything else stays
// inside the library (it is built with hidden visibility).
#define ZEMP_EXPORT Q_DECL_EXPORT
