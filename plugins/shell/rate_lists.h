#pragma once

#include "common/nv_option_list.h"

// The data-rate selectors' lists of the dual-band family's Performance
// pages ("Disable", "Enable", "Basic"), one a rate object. Each plug-in has
// its own copy, as of all the shell.
namespace RateLists {
extern NvOptionList Dot11DataRate1Mb;
extern NvOptionList Dot11DataRate2Mb;
extern NvOptionList Dot11DataRate5dot5Mb;
extern NvOptionList Dot11DataRate6Mb;
extern NvOptionList Dot11DataRate9Mb;
extern NvOptionList Dot11DataRate11Mb;
extern NvOptionList Dot11DataRate12Mb;
extern NvOptionList Dot11DataRate18Mb;
extern NvOptionList Dot11DataRate24Mb;
extern NvOptionList Dot11DataRate36Mb;
extern NvOptionList Dot11DataRate48Mb;
extern NvOptionList Dot11DataRate54Mb;
} // namespace RateLists
