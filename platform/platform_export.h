#pragma once

#include <QtCore/qglobal.h>

// Marks what libawplatform offers to other modules; everything else stays
// inside the library (it is built with hidden visibility).
#define AWPLATFORM_EXPORT Q_DECL_EXPORT
