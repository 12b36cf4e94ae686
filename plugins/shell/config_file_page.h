#pragma once

#include "plugins/shell/file_transfer_page.h"

class QLineEdit;

// The Configuration File page: the device loads a ".dcf" file fetched from
// the FTP server and reboots (update), or saves its configuration and puts
// it on the FTP server, from where it lands at the path the user chose
// (download). The page reads nothing from the device before a transfer.
class CConfigFilePage : public CFileTransferPage
{
    Q_OBJECT
public:
    explicit CConfigFilePage(const DeviceFilePages &pages, QWidget *parent = nullptr);

    // Whether an update may send `path`: its file name holds ".dcf" (letter
    // case as written), or with extensionAtEnd ends with it in any case.
    static bool AcceptsUpdateName(const QString &path, const DeviceFilePages &pages);
    // The path a download saves to: ".dcf" appended when the file name holds
    // neither ".dcf" nor ".DCF".
    static QString DownloadPath(const QString &chosen);

protected:
    void OnFtpCommandDone(bool ok) override;
    void OnUpgradeDone(bool ok) override;
    void OnTransferEnded() override;

private:
    void OnBrowse();
    void OnUpdate();
    void OnDownload();
    void SaveToServer(const QString &path);

    QLineEdit *m_path = nullptr;
    // The name on the remote server a download is saved as (models that
    // ask for it, without the host's server).
    QLineEdit *m_remoteName = nullptr;
    bool m_update = false;
    QString m_target;
};
