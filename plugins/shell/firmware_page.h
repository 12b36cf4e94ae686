#pragma once

#include "plugins/shell/file_transfer_page.h"

class QLineEdit;
class QPushButton;

// The Firmware and SSL page: the device fetches a firmware image, an SSL
// certificate or an SSL key from the workstation's (or the remote) FTP
// server and applies it; a firmware image is followed by a reboot and the
// model's wait. A key is taken only right after a certificate.
class CFirmwarePage : public CFileTransferPage
{
    Q_OBJECT
public:
    enum Kind { Firmware = 0, Certificate = 1, Key = 2 };

    explicit CFirmwarePage(const DeviceFilePages &pages, QWidget *parent = nullptr);

    // Whether the file name of `path` is one the kind accepts (the text
    // anywhere in the name, letter case as written).
    static bool AcceptsName(Kind kind, const QString &path);

protected:
    void PrepareRequests() override;
    void OnFtpCommandDone(bool ok) override;
    void OnUpgradeDone(bool ok) override;
    void OnTransferEnded() override;

private:
    void Browse(Kind kind);
    void Upload(Kind kind);
    void EnableCertificate(bool certificate);

    QLineEdit *m_paths[3] = {};
    QPushButton *m_browse[3] = {};
    QPushButton *m_upload[3] = {};
    Kind m_kind = Firmware;
};
