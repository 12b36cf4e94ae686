// The TRV-6830 profile: the dual-band model under the private MIB
// 1.3.6.1.4.1.38517.10.37.32 (its sysObjectID lies under .10.37.21).

#include "plugins/trv6830/model_profile.h"

ModelProfile Trv6830::Trv6830Profile()
{
    return ModelProfile{
        "TRV-6830",
        "Airwarden Module for TRV-6830 v2.10r09 (2008-07-21)",
        "11a,11b/g",
        "1.3.6.1.4.1.38517.10.37.21",
        2,
        4,
        2,
        "v2.10",
        "r07",
        "1.3.6.1.4.1.38517.10.37.32",
        "TRV-6830",
        // Both BSS kinds, the bands, every security, refresh.
        {"3", "12", "255", "1"},
    };
}
