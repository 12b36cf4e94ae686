#pragma once

// The canvas geometry is shared with the stand-alone topology editor.
#include "app/widgets/canvas_geometry.h"
