#pragma once

// Everything in which one revision of this family's pages differs from
// another, in one record. The plug-in's code (window, pages, tables, lists)
// is one library; each build links it with the file that defines
// ThisRevision() for its revision (trv4610_revision.cpp for the TRV-4610).
// Code that serves two revisions asks this record, never the model text.
namespace Trv4610 {

struct RevisionProfile
{
    // What the capabilities record and the About box carry.
    const char *modelName;         // the model text; also the folder of the files shipped beside the plug-in
    const char *moduleText;
    const char *bands;
    int capability1 = 0;
    int capability2 = 0;
    int capabilityFlags = 0;
    const char *versionText = "";
    const char *releaseText = "";

    // Every page's Refresh (and most applies) first asks the device for its
    // sysDescr; nothing else goes to a device that does not answer it.
    bool pagesTestConnection = true;
    // Time-out of the pages' asynchronous reads and writes in hundredths of
    // a second; 0: the one the host gave with PlugSetSnmpParameter.
    int pageRequestTimeout = 0;
    // Time-out of the Firmware and SSL page's file commands, and of the
    // Configuration File page's (hundredths): how long the device may take
    // to fetch, save, put or apply a file before it answers.
    int fileCommandTimeout = 82000;
    int configFileCommandTimeout = 30000;

    // The long waits, in milliseconds: the System page's restart and
    // factory default (the window stays disabled this long), the delay of
    // the restart write inside it, and the reboot after a firmware or
    // configuration-file update; the View Log page's wait for the log.
    int restartWaitMs = 60000;
    int restartWriteDelayMs = 2000;
    int updateRebootWaitMs = 55000;
    int logWaitMs = 15000;

    // Named behaviours that differ between revisions.
    // Both radios' values are read and shown (Device information, Stats).
    bool twoRadios = false;
};

// The profile of this build.
const RevisionProfile &ThisRevision();

// The TRV-4610's profile (tests start from it and shorten its waits).
RevisionProfile Trv4610Revision();

} // namespace Trv4610
