/*
 * Holds the fixed list of SNMP variables for one get, closed by an empty entry, and hands it out
 * by pointer so that callers share one constant copy.
 */
#include "app/core/system_group.h"

#include "common/snmp_var_list.h"

namespace {

// Positions matter: SystemGroupEntry in the header indexes this array, so SysLocation = 5 must
// stay the sixth row, and a row inserted above it would shift the rest.
const SnmpVarEntry kSystemGroup[] = {
    {"1.3.6.1.2.1.1.1.0", "System Description", SyntaxDisplayString, AccessReadOnly, nullptr},
    {"1.3.6.1.2.1.1.2.0", "System Object ID", SyntaxObjectId, AccessReadOnly, nullptr},
    {"1.3.6.1.2.1.1.3.0", "System Uptime", SyntaxUInteger, AccessReadOnly, nullptr},
    {"1.3.6.1.2.1.1.4.0", "System Contact", SyntaxDisplayString, AccessReadWrite, nullptr},
    {"1.3.6.1.2.1.1.5.0", "System Name", SyntaxDisplayString, AccessReadWrite, nullptr},
    {"1.3.6.1.2.1.1.6.0", "System Location", SyntaxDisplayString, AccessReadWrite, nullptr},
    {"1.3.6.1.2.1.2.2.1.6.1", "ifPhysAddress", SyntaxMacAddress, AccessReadOnly, nullptr},
    {"1.3.6.1.2.1.2.2.1.6.2", "ifPhysAddress", SyntaxMacAddress, AccessInvalid, nullptr},
    {},
};

} // namespace

const SnmpVarEntry *SystemGroupTable()
{
    return kSystemGroup;
}
