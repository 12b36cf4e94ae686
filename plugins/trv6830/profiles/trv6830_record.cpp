// The TRV-6830's identity: the dual-band model under the private MIB
// 1.3.6.1.4.1.38517.10.37.32 (its sysObjectID lies under .10.37.21).

#include "plugins/trv6830/trv6830_identity.h"

ModelIdentity Trv6830::Trv6830Identity()
{
    ModelIdentity i;
    i.modelName = "TRV-6830";
    i.moduleText = "Airwarden Module for TRV-6830 v2.10r09 (2008-07-21)";
    i.bands = "11a,11b/g";
    i.sysObjectId = "1.3.6.1.4.1.38517.10.37.21";
    i.capability1 = 2;
    i.capability2 = 4;
    i.capabilityFlags = 2;
    i.versionText = "v2.10";
    i.releaseText = "r07";
    i.mibRoot = "1.3.6.1.4.1.38517.10.37.32";
    i.modelFolder = "TRV-6830";
    i.radios = 2;
    i.pagesTestConnection = true;
    i.firstRadioIs11a = true;
    // Both BSS kinds, the bands, every security, refresh.
    i.rogueStartValues = {QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("255"), QStringLiteral("1")};
    i.fileCommandTimeout = 20000;
    i.configFileCommandTimeout = 20000;
    i.restartWaitMs = 30000;
    i.restartWriteDelayMs = 2000;
    i.updateRebootWaitMs = 30000;
    i.logWaitMs = 15000;
    return i;
}
