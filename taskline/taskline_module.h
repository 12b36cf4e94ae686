#pragma once

#include "taskline/device_list_host.h"
#include "zemp/al_zemp_client.h"
#include "zemp/zemp_response_var_list.h"
#include "zemp/zemp_varlist.h"

#include <memory>

// What the driver holds once per loaded library: one ZEMP client, the one
// request list that every request reuses, the discovery callback last given
// and the reply variables of a discovery.
struct TasklineModule
{
    std::unique_ptr<AlZEMPClient> client;
    ZEMPVarlist request;
    DiscoverProc discoverCallback = nullptr;
    void *discoverUser = nullptr;
    ZEMPResponseVarList discoveryReplies;
};

TasklineModule &Module();
