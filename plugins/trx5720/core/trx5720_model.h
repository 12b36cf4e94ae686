#pragma once

#include "plugins/shell/model_identity.h"

// The TRX-5720 plug-in's identity and description. Its texts (the model it
// reports, which the devices it serves report too, and the About box's
// release number and tag) are its identity record's; the description, the
// reads and the pages take them from ThisModelIdentity().
struct PluginModelDescription;

namespace Trx5720 {

// The window's own menu commands.
inline constexpr int kCmdAbout = 32785;
inline constexpr int kCmdClose = 32786;

// The TRX-5720's identity record: each build of these sources defines
// ThisModelIdentity() from it (this_model.cpp).
ModelIdentity Trx5720Identity();

// The description of the TRX-5720 build over ThisModelIdentity()
// (this_model.cpp makes it the plug-in's); a variant starts from it and
// changes what differs.
PluginModelDescription Describe();

} // namespace Trx5720
