#pragma once

#include "plugins/shell/model_identity.h"

namespace Trv4610 {

// What the earlier revision's settings pages do otherwise, into its record:
// the Admin page without ping control, wireless administration, management
// VLAN and ranges; the client list's captions and "Active" text; the fixed
// time-out of the Information and SNTP reads; the SNTP page's daylight box
// after a refresh; the second radio's band in the captions; the country code
// read when the Information page is made; both radios in the Filter page's
// band lists; the WDS list's signal caption, the LAN page's fixed time-out,
// the partition boxes without a warning and the MAC lists read again while
// a read runs.
void Trv9150PageFields(ModelIdentity &identity);

} // namespace Trv4610
