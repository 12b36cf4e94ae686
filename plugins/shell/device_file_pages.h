#pragma once

#include "common/snmp_var_list.h"

#include <QString>
#include <QStringList>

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
    // What ends a log line's time (a TAB, or " | "), and the list type of
    // the e-mail notice's table (SVT_SV, or MVT_SV for objects named with
    // their instance).
    const char *logTimeSeparator = "\t";
    int smtpListType = SVT_SV;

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

    // Models that differ in their file names, commands, texts and waits ----
    // The names the Firmware and SSL page takes: a firmware image's, and a
    // certificate's or key's.
    QStringList firmwareExtensions = {QStringLiteral(".tfp"), QStringLiteral(".had")};
    QStringList sslExtensions = {QStringLiteral(".der"), QStringLiteral(".pem")};
    // A file name must end with its extension (".dcf" in any letter case),
    // not merely contain it: "image.bin.old" is no firmware image.
    bool extensionAtEnd = false;
    // The wait dialog's words while the device installs a firmware image, a
    // certificate, a key or a configuration file.
    const char *firmwareWaitText = "Firmware upgrade.Please wait.";
    const char *certificateWaitText = "Certificate upgrade.Please wait.";
    const char *keyWaitText = "Key upgrade.Please wait.";
    const char *configWaitText = "Configuration upgrade.Please wait.";
    // The upgrade command that makes the device load a fetched configuration
    // file: configSetting (2), or configSave (3) on models that name it so.
    int configLoadCommand = 2;
    // Before its put the device is asked to save its configuration: by the
    // upgrade command configSave, or (true) by a set that carries no
    // variable at all.
    bool configSaveByEmptySet = false;
    // An update asks "Load settings from file ?" before anything is sent.
    bool confirmConfigLoad = false;
    // The reboot after a configuration-file update, in milliseconds; 0: as
    // after a firmware update (updateRebootWaitMs).
    int configRebootWaitMs = 0;

    // The Log page's e-mail account and schedule ---------------------------
    // smtpAccountingName, smtpPassword, smtpPort (the e-mail notice's list
    // type): their rows show only for a device that answers them; null: no
    // rows. emailNtfOnSchedule: the hours between mails ("0" to "24" in
    // halves), written only to a device that answered the account.
    const SnmpVarEntry *smtpAccount = nullptr;
    const SnmpVarEntry *mailSchedule = nullptr;

    // The Log page's e-mail notice called so ("Email Notification", "Email
    // Server address", "From/To Email Address") instead of "SMTP ...".
    bool emailCaptions = false;
    // The Log Settings apply says "Set ..." as its writes start and ends
    // with the reply's own text (the refused write's, else the device's
    // answer to its apply); false: "Set Success." or "Set Error." at the end.
    bool logSetReplyTexts = false;

    // --- local files named on a remote server ---
    // Without the host's FTP server the device is given the chosen file's
    // bare name on the remote server (the part after the last "/"); false:
    // the path as typed.
    bool remoteBareName = false;
    // The file dialogs' name filters of "Browse" and of the download (empty:
    // the page's own).
    QStringList updateFilters;
    QStringList downloadFilters;
    // Earlier revisions that choose a local file even for a remote server --
    // The Browse buttons show whether or not the host lent its FTP server
    // (else only with it: without one the path names the remote file).
    bool browseWithoutLentServer = false;
    // The Log page's checks of the e-mail notice ---------------------------
    // Sender and recipient must look like mail addresses; false: any text
    // that is not empty is sent.
    bool mailAddressFormChecked = true;
};
