#pragma once

// The processors of a benchmark that measures a client against a peer
// process on the same machine: the peer (the access-point simulator) gets a
// processor of its own and the measured client keeps to the others, so that
// neither takes time from the other, however many processors the machine
// has (a CI run may have two).

#include <sched.h>

#include <cstdio>

struct ProcessorSplit
{
    // The processor for the peer's --cpu; -1 when this process may use only
    // one, so nothing is pinned.
    int peerCpu = -1;
};

// Gives the last processor this process may use to the peer and keeps this
// process off it: the calling thread and every thread it starts from now on
// (call it first in main). Says on standard output what it chose.
inline ProcessorSplit SplitProcessors()
{
    ProcessorSplit split;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        std::printf("processors: one to run on; the simulator shares it with the measured client\n");
        return split;
    }
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && split.peerCpu < 0; --cpu) {
        if (CPU_ISSET(cpu, &allowed))
            split.peerCpu = cpu;
    }
    cpu_set_t client = allowed;
    CPU_CLR(split.peerCpu, &client);
    if (sched_setaffinity(0, sizeof client, &client) != 0) {
        std::printf("processors: the client cannot be kept off processor %d; nothing pinned\n", split.peerCpu);
        split.peerCpu = -1;
        return split;
    }
    std::printf("processors: simulator on %d, the measured client on the other %d\n", split.peerCpu,
                CPU_COUNT(&client));
    return split;
}
