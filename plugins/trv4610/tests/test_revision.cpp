// The revision the page tests build the pages for: the TRV-4610's, with its
// long waits cut to fractions of a second.

#include "plugins/trv4610/revision_profile.h"

namespace Trv4610 {

const RevisionProfile &ThisRevision()
{
    static const RevisionProfile profile = [] {
        RevisionProfile p = Trv4610Revision();
        p.restartWaitMs = 600;
        p.restartWriteDelayMs = 200;
        p.updateRebootWaitMs = 600;
        p.logWaitMs = 4000;
        return p;
    }();
    return profile;
}

} // namespace Trv4610
