#pragma once

#include "plugins/shell/model_identity.h"

#include <QString>

// What names the model in a build of the TRV-6830 sources: its identity
// record (ThisModelIdentity(), defined once per build beside
// ThisPluginModel() in profiles/<name>.cpp), so that a second model of the
// family is a record and a build call (CMakeLists.txt), with no change to
// the exports, tables or files. Every MIB table of these sources is built
// from the record's `mibRoot` and OIDs relative to it.
namespace Trv6830 {

// The TRV-6830's own record (profiles/trv6830_record.cpp); a variant starts
// from it and changes what differs.
ModelIdentity Trv6830Identity();

// Characters 5 to 8 of the model text ("6830" for "TRV-6830"): the family's
// code asks which model it serves through this, in one place.
QString ModelNumber();
bool IsModelNumber(const char *number);
// Whether the model has a second radio.
bool IsDualBand();
// Whether radio 1 is an 802.11a radio: only a dual-band model's can be.
bool FirstRadioIs11a();

// The OID `relative` under the record's MIB root.
QString Oid(const QString &relative);

// The model's folder beside the plug-in (absolute path, no trailing "/").
QString ModelFolder();

// The wait dialog's animation, in the model folder's "res".
QString WaitAnimation();

} // namespace Trv6830
