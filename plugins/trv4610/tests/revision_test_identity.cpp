// The identity the TRV-9150 page tests build the pages for: the earlier
// revision's page record (no connection test, its page fields) over the
// family's, with the long waits cut to fractions of a second.

#include "plugins/trv4610/pages/revision_pages.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/trv4610_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv4610::Trv4610Identity();
        i.pagesTestConnection = false;
        i.takesHostTimeout = false;
        Trv4610::Trv9150PageFields(i);
        trvtest::ShortenWaits(i);
        return i;
    }();
    return identity;
}
