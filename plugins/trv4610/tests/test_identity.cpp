// The identity the page tests build the pages for: the TRV-4610's, with its
// long waits cut to fractions of a second.

#include "plugins/trv4610/trv4610_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv4610::Trv4610Identity();
        i.restartWaitMs = 600;
        i.restartWriteDelayMs = 200;
        i.updateRebootWaitMs = 600;
        i.logWaitMs = 4000;
        return i;
    }();
    return identity;
}
