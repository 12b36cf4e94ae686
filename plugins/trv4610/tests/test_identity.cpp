// The identity the page tests build the pages for: the TRV-4610's, with its
// long waits cut to fractions of a second.

#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/trv4610_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv4610::Trv4610Identity();
        trvtest::ShortenWaits(i);
        return i;
    }();
    return identity;
}
