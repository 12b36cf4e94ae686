#pragma once

#include <QString>

// What names the model in a build of the TRV-6830 sources: one record per
// profile (profiles/<name>.cpp), so that a second model of the family is a
// profile file and a build call (CMakeLists.txt), with no change to the
// exports, tables or files. Every MIB table of these sources is built from
// `mibRoot` and OIDs relative to it.
struct ModelProfile
{
    // The capability record (PlugGetModuleCaps).
    const char *modelName;      // the model text: also the window's title
    const char *moduleText;
    const char *bands;
    const char *sysObjectId;
    int capability1;
    int capability2;
    int capabilityFlags;
    // The About box.
    const char *versionText;
    const char *releaseText;
    // The private MIB every object of the plug-in lies under.
    const char *mibRoot;
    // The model's folder beside the plug-in: "errMSg" (message files), "res",
    // "SNTPFile.RD".
    const char *modelFolder;

    // Differences a second model of the family brings.
    // Values of the rogue survey's start: BSS kinds, bands, securities, refresh.
    const char *rogueStartValues[4];

    // The device-command pages' waits in milliseconds (the System page's
    // restart wait and the delay of its restart write, the reboot after a
    // firmware or configuration update, the View Log page's wait for the
    // log) and how long the device may take for a file command (hundredths
    // of a second). Test profiles cut the waits short.
    int restartWaitMs = 30000;
    int restartWriteDelayMs = 2000;
    int updateRebootWaitMs = 30000;
    int logWaitMs = 15000;
    int fileCommandTimeout = 20000;
};

// The profile of this build; each profile file defines it once, beside
// ThisPluginModel().
const ModelProfile &ThisProfile();

namespace Trv6830 {

// The TRV-6830's own record (profiles/trv6830_record.cpp).
ModelProfile Trv6830Profile();

// Characters 5 to 8 of the model text ("6830" for "TRV-6830"): the family's
// code asks which model it serves through this, in one place.
QString ModelNumber();
bool IsModelNumber(const char *number);
// Whether the model has a second radio: its bands text names two ("11a,11b/g").
bool IsDualBand();

// The OID `relative` under the profile's MIB root.
QString Oid(const QString &relative);

// The model's folder beside the plug-in (absolute path, no trailing "/").
QString ModelFolder();

// The wait dialog's animation, in the model folder's "res".
QString WaitAnimation();

} // namespace Trv6830
