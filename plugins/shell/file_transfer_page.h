#pragma once

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/wait_dlg.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class CPageBinder;
class CTransferStaging;

// What the pages that move files between the workstation and the device
// through the device's own FTP client share: the FTP settings written
// synchronously, the device's FTP get or put and its upgrade command (each
// answered when the device has done it), the reboot, the wait dialog over
// the disabled window, and the end of every transfer.
//
// With the host's FTP server each transfer has a login of its own whose home
// is a fresh private staging folder (CTransferStaging): an upload places a
// copy of its one file there, a download receives the device's file there.
// The login and the folder go when the transfer ends, whichever way. Without
// the host's server the device uses the profile's remote FTP server and is
// given the whole path as the remote name.
class CFileTransferPage : public CPluginPage
{
    Q_OBJECT
public:
    // `commandTimeout`: how long (hundredths of a second) the device may take
    // for a get, put or upgrade command (one of the model's in `pages`).
    CFileTransferPage(const QString &title, const DeviceFilePages &pages, int commandTimeout,
                      QWidget *parent = nullptr);
    ~CFileTransferPage() override;

    CWaitDlg *WaitDialog() const { return m_wait; }
    // From Begin until the end of the transfer.
    bool Transferring() const { return m_transferring; }

protected:
    enum FtpCommand { FtpGet = 2, FtpPut = 3 };
    enum UpgradeCommand {
        FirmwareUpdate = 1,
        ConfigSetting = 2,
        ConfigSave = 3,
        CertificateUpdate = 7,
        KeyUpdate = 8,
    };

    // Starts a transfer of `path` (the file to upload, or where a download
    // goes): the login, the settings written to the device, the wait dialog.
    // False when it did not start; the user has been told and nothing is
    // left behind.
    bool Begin(const QString &path, bool upload);
    void SendFtpCommand(FtpCommand command);
    void SendUpgrade(UpgradeCommand command);
    // A set of the upgrade command's request that carries no variable (the
    // device saves its configuration); answered as the upgrade command.
    void SendEmptyUpgrade();
    // deviceRestart = reboot; its outcome is not watched.
    void SendRestart();
    // The transfer ends after `ms` (the device's reboot, or at once).
    void EndAfter(int ms);
    // The device's put has arrived: moves it to `target`. True without the
    // host's server (the file is on the remote server).
    bool TakeDownload(const QString &target, QString *error);
    void SetWaitText(const QString &text);
    void Message(const QString &text);
    // Chooses a file; empty when cancelled.
    QString ChooseFile(bool save, const QStringList &filters = {});
    static bool HasLentServer();
    const DeviceFilePages &Pages() const { return m_pages; }

    virtual void OnFtpCommandDone(bool ok) = 0;
    virtual void OnUpgradeDone(bool ok) = 0;
    // After the end of every transfer.
    virtual void OnTransferEnded() {}

private:
    CPageBinder *MakeBinder(const SnmpVarEntry *table, bool asynchronous, int commandTimeout);
    DeviceFilePages m_pages;
    bool Send(CPageBinder *binder, const QString &selection, const QStringList &values);
    void End();

    CPageBinder *m_settings = nullptr;
    CPageBinder *m_command = nullptr;
    CPageBinder *m_upgrade = nullptr;
    CPageBinder *m_restart = nullptr;
    std::unique_ptr<CTransferStaging> m_staging;
    QPointer<CWaitDlg> m_wait;
    QTimer m_end;
    bool m_transferring = false;
};
