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
};

// The profile of this build; each profile file defines it once, beside
// ThisPluginModel().
const ModelProfile &ThisProfile();

namespace Trv6830 {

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

} // namespace Trv6830
