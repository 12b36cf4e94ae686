#include "plugins/shell/rate_lists.h"

#include "plugins/shell/option_pairs.h"

// Built before, and destroyed after, the module object whose pages point to
// them, as the models' own lists are.
#define AW_LIST_PRIORITY __attribute__((init_priority(1000)))

namespace RateLists {
NvOptionList Dot11DataRate1Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate2Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate5dot5Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate6Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate9Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate11Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate12Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate18Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate24Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate36Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate48Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
NvOptionList Dot11DataRate54Mb AW_LIST_PRIORITY(OptionPairs::kDataRate);
} // namespace RateLists

// The macros above belong to this file only.
#undef AW_LIST_PRIORITY
