#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>

#include <functional>

// PlugCmdAPI of the TRX-5720: command 0 a survey of the access points the
// device sees, command 2 the host's poll of one device. Every other command
// (1, disconnecting a station, among them) is refused with a CNVException
// naming the model: the device has no such function, and the host must not
// report it as done.
namespace CommandEntry {

// The requests' time-outs, hundredths of a second (each request is sent
// twice before it fails). A build for tests that wait them out cuts them.
struct Waits
{
    int survey = 2000;
    int poll = 1200;
};

using Entry = std::function<void(int command, const QString &agent, const void *word, void *argument,
                                 PlugCmdCallback callback)>;

// The survey's callback gets (0, header, rows, `argument`); the poll's gets
// (2, header, no rows, `argument`), where `word` is the device's MAC text as
// the host stores it. Throws CNVException when a request cannot be sent and
// for a command the model does not carry out.
void Run(int command, const QString &agent, const void *word, void *argument, PlugCmdCallback callback);
// Run with other time-outs.
Entry RunWith(const Waits &waits);

// The poll of one device: its header's status is 0 when the device answered
// with `mac` (letter case ignored), -405 when it did not answer or answered
// with another MAC address, else the failure's code.
void Poll(const QString &agent, const QString &mac, void *argument, PlugCmdCallback callback,
          int timeout = Waits().poll);
// The survey: a set starts it on the device, a walk reads what it found.
// A refused start or a failed walk ends with status 1 and no rows.
void Survey(const QString &agent, void *argument, PlugCmdCallback callback, int timeout = Waits().survey);

} // namespace CommandEntry
