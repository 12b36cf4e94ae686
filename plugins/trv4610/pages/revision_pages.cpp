#include "plugins/trv4610/pages/revision_pages.h"

namespace {

// Hundredths of a second: the Information and SNTP reads wait 10 s a try.
constexpr int kRevisionInfoTimeout = 1000;
// ... and the LAN page's read and write 5 s.
constexpr int kRevisionLanTimeout = 500;

} // namespace

void Trv4610::Trv9150PageFields(ModelIdentity &identity)
{
    identity.adminExtraObjects = false;
    identity.clientSignalCaption = "Single";
    identity.clientActiveAsSeconds = false;
    identity.pageInfoRequestTimeout = kRevisionInfoTimeout;
    identity.sntpZoneRuleAfterRefresh = false;
    identity.secondRadioBandName = "g";
    identity.logMailFormChecked = false;
    identity.infoCountryReadOnCreation = true;
    identity.filterBothBands = true;
    identity.wdsSignalCaption = "Single";
    identity.lanRequestTimeout = kRevisionLanTimeout;
    identity.partitionEthernetWarning = false;
    identity.macListRereadWhileReading = true;
}
