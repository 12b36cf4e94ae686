#pragma once

#include "plugins/shell/plugin_page.h"

// The Filter page, made of the shell's access lists and WLAN partition.
#include "plugins/trv4610/pages/filter_page.h"
