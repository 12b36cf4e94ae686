#pragma once

#include "platform/ftp_server.h"
#include "platform/platform_export.h"

#include <QPointer>
#include <QString>

// One file transfer between the workstation and a device: a fresh private
// folder under "staging" in the data folder and, when an FTP server is
// given, a one-shot login of random name and password whose home is that
// folder and nothing else. The login is taken only from the devices named
// with AllowDevice and is read-only unless the transfer expects the device
// to put a file (ExpectUpload), and then for that one name. An upload
// places a copy of its one file there; a download lets the device put its
// file there and moves it to the chosen path only once the transfer has
// succeeded. Close (and the destructor, so
// every way out) removes the login first and then the folder with whatever
// is in it.
class AWPLATFORM_EXPORT CTransferStaging
{
public:
    // `server` may be null: the folder only (a TFTP receiver's, say).
    explicit CTransferStaging(CFTPServer *server = nullptr);
    ~CTransferStaging();
    CTransferStaging(const CTransferStaging &) = delete;
    CTransferStaging &operator=(const CTransferStaging &) = delete;

    // Makes the folder (owner only) and the login; false with the reason.
    bool Open(QString *error);
    bool IsOpen() const { return !m_folder.isEmpty(); }
    QString Folder() const { return m_folder; }
    QString User() const { return m_user; }
    QString Password() const { return m_password; }

    // Lets the device at `address` log in (the login crosses the network
    // in the clear, so no other host may use it); false for a text that is
    // no address.
    bool AllowDevice(const QString &address);
    // Lets the devices put the file `name` (a bare name) into the folder.
    void ExpectUpload(const QString &name);

    // Copies the regular, non-empty file `source` into the folder under its
    // bare name; false with the reason (a folder, a missing or empty file,
    // a read error).
    bool PlaceCopy(const QString &source, QString *error);
    // Moves the staged file `name` to `target`, which is replaced whole or
    // not at all; false with the reason when the file is missing or the
    // target cannot be written.
    bool TakeOut(const QString &name, const QString &target, QString *error);
    // Removes the login and the folder.
    void Close();

    // The folder below the data folder that holds every staging folder.
    static QString Root();
    // Removes what a run that was killed left in Root(). Only for the one
    // program that owns the data folder, before it stages anything.
    static void RemoveLeftovers();

private:
    // Hands the login's current access to the server.
    void UpdateAccess();

    QPointer<CFTPServer> m_server;
    QString m_folder;
    QString m_user;
    QString m_password;
    FtpLoginAccess m_access;
};
