/*
 * Builds the driver's shared state on first use and returns it.
 */
#include "taskline/taskline_module.h"

TasklineModule &Module()
{
    static TasklineModule module{nullptr, {}, nullptr, nullptr,
                                 ZEMPResponseVarList(DiscoveryReplyTemplates())};
    return module;
}
