#pragma once

#include "common/snmp_var_list.h"

#include <QString>

// What the device-command pages (System, Firmware and SSL, Configuration
// File, Log) need of a model: the objects they write, each table an SVT_SV table
// ended by {}, and how long the device may take. One record per model build;
// tests hand the pages a record with the long waits cut short.
struct DeviceFilePages
{
    // ftpServerIPAddress, ftpUserName, ftpPassword, ftpRemoteFileName
    // (entries 0 to 3), then ftpCommand (entry 4).
    const SnmpVarEntry *ftpTransfer = nullptr;
    // ftpUpgradeSettingCommand.
    const SnmpVarEntry *upgradeCommand = nullptr;
    // deviceRestart, deviceFactoryDefault.
    const SnmpVarEntry *systemCommand = nullptr;
    // discardChanges.
    const SnmpVarEntry *discard = nullptr;
    // updateFirmwareVersion (read-only).
    const SnmpVarEntry *firmwareVersion = nullptr;
    // The Log pages: systemLogTFTPServerIPAddress, systemLogFileName,
    // systemLogGetLog; systemLogClearLocalLog; the log settings
    // (systemLogSystemLevel, systemLogWirelessLevel, systemLogNoticeLevel,
    // systemLogRemoteLogState, systemLogServerIPAddress); the e-mail notice
    // (smtpStatus, smtpServerIpAddress, smtpSender, smtpRecipient).
    const SnmpVarEntry *logFetch = nullptr;
    const SnmpVarEntry *logClear = nullptr;
    const SnmpVarEntry *logSettings = nullptr;
    const SnmpVarEntry *smtp = nullptr;
    // The View Log page counts the lines it lists ("Total Log:").
    bool logLineCount = false;

    // How long (hundredths of a second) the device may take to fetch, save,
    // put or apply a file before it answers: the Firmware and SSL page's
    // commands, and the Configuration File page's.
    int fileCommandTimeout = 20000;
    int configFileCommandTimeout = 20000;

    // The long waits, in milliseconds: the System page's restart and factory
    // default (the window stays disabled this long), the delay of the restart
    // write inside it, and the reboot after a firmware or configuration-file
    // update.
    int restartWaitMs = 30000;
    int restartWriteDelayMs = 2000;
    int updateRebootWaitMs = 30000;
    // How long the View Log page waits for the device to start sending its
    // log once it has the request, in milliseconds.
    int logWaitMs = 15000;

    // Without the host's FTP server the Configuration File page's download
    // names the file on the remote server in a field of its own (else the
    // file dialog's path is given whole).
    bool remoteDownloadName = false;
    // The wait dialog's words while the device connects to the FTP server,
    // and while it restarts (each model writes them its own way).
    const char *connectingText = "Connect to Server,please wait...";
    const char *rebootingText = "Device is rebooting,please wait...";
    // The wait dialog's animation (a file Qt's movie reader plays, absolute
    // path); empty or unreadable: the dialog's own drawing.
    QString animation;
};
