#pragma once

#include <QtGlobal>

#include <string>

namespace trapbench {

struct SendResult
{
    long long sent = 0;
    long long sendErrors = 0;
    double seconds = 0;
    std::string error;
};

// Sends rate x seconds SNMPv2c linkDown traps (four bindings each) to
// host:port, a 127/8 address, at `rate` traps per second.
SendResult SendTraps(const std::string &host, int port, int rate, double seconds);

} // namespace trapbench
