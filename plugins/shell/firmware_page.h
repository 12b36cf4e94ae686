#pragma once

#include "plugins/shell/file_transfer_page.h"

#include <QStringList>

class CPageBinder;
class QLineEdit;
struct SnmpResult;
class QPushButton;
class QTimer;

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

    // Whether the file name of `path` is one the kind accepts: one of the
    // model's extensions for the kind, letter case as written, anywhere in
    // the name or (extensionAtEnd) at its end. Without `pages`, the
    // defaults of the record.
    static bool AcceptsName(Kind kind, const QString &path);
    static bool AcceptsName(Kind kind, const QString &path, const DeviceFilePages &pages);
    // The file dialog's filters: the kind's extensions first, then all files.
    static QStringList FileFilters(Kind kind, const DeviceFilePages &pages = {});
    // The refusal of a file name without the kind's extensions.
    static QString FormatErrorText(Kind kind, const DeviceFilePages &pages = {});

protected:
    void PrepareRequests() override;
    void OnFtpCommandDone(bool ok) override;
    void OnUpgradeDone(bool ok) override;
    void OnTransferEnded() override;

private:
    void Browse(Kind kind);
    void Upload(Kind kind);
    void EnableCertificate(bool certificate);
    // The version the device runs, read again after an upgrade's reboot
    // wait: asked again while the device does not answer yet.
    void ReadVersion();
    void OnVersionRead(const SnmpResult &result);

    QLineEdit *m_paths[3] = {};
    QPushButton *m_browse[3] = {};
    QPushButton *m_upload[3] = {};
    Kind m_kind = Firmware;
    CPageBinder *m_version = nullptr;
    QTimer *m_versionRetry = nullptr;
    bool m_rebooting = false;
    int m_versionTries = 0;
};
