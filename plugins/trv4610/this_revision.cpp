// The revision the TRV-4610 plug-in is built for, and its description.

#include "plugins/shell/model_description.h"
#include "plugins/trv4610/revision_profile.h"
#include "plugins/trv4610/trv4610_model.h"

namespace Trv4610 {

const RevisionProfile &ThisRevision()
{
    static const RevisionProfile profile = Trv4610Revision();
    return profile;
}

} // namespace Trv4610

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv4610::Describe();
    return model;
}
