#pragma once

#include <QtCore/qglobal.h>

// Marks what libawcommon offers to other modules; everything else stays
// inside the library (it is built with hidden visibility).
#define AWCOMMON_EXPORT Q_DECL_EXPORT
