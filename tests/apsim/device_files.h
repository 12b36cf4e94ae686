#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace apsim {

class SimDevice;

// The files a device keeps besides its firmware: the configuration it saved
// last and the one it loaded, its SSL certificate and key, its log, and the
// knobs with which a test makes its transfers fail.
struct DeviceFileState
{
    QString fetchedName;          // the remote name of the file fetched last
    QByteArray savedConfig;       // made by a configuration save, sent by a put
    QByteArray loadedConfig;      // the ".dcf" a configuration setting loaded
    QByteArray certificate;
    QByteArray key;
    QByteArray log;               // what a get-log sends; null: the default log
    bool logCleared = false;
    // Knobs (control "files IP knob NAME on|off").
    bool refuseLogin = false;     // logs in with a wrong password
    bool missingFile = false;     // asks for a file name that is not there
    bool silentTftp = false;      // answers get-log but sends nothing
    bool refuseFlash = false;     // fails the firmware write
    bool silentReboot = false;    // reboots without answering the reboot's set
    bool stayDown = false;        // does not come back from its next reboot
};

// What the devices do with those files: an FTP put of the saved
// configuration (libcurl, on a thread of its own), the checks of a fetched
// configuration, certificate or key, and the log sent by TFTP (RFC 1350,
// octet) from the device's own address to the server it was given. Every
// transfer is bounded in time.
class DeviceFiles : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;

    DeviceFiles(quint16 ftpPort, quint16 tftpPort, std::chrono::seconds timeout);
    ~DeviceFiles() override;

    // The login and remote name a fetch uses, after the knobs.
    static void AdjustFetch(const SimDevice &device, QString *password, QString *file);
    // libcurl's CURLOPT_INTERFACE for a device's transfers: they leave from
    // the device's own address, as a real device's do.
    static QByteArray CurlSource(const SimDevice &device);
    // A configuration save: the device's settings as "key=value" lines.
    static void SaveConfig(SimDevice &device);
    // Checks and takes the fetched file as configuration, certificate or key;
    // false when it is not one.
    static bool LoadConfig(SimDevice &device);
    static bool LoadCertificate(SimDevice &device, bool key);
    static void ClearLog(SimDevice &device);
    // The log a get-log sends.
    static QByteArray LogOf(const SimDevice &device);

    // Puts the saved configuration as `file`; `done` runs on this thread.
    void Put(SimDevice &device, const QString &server, const QString &user, const QString &password,
             const QString &file, Done done);
    // Sends the log as `file` to `server`, port tftpPort, unless the knob
    // keeps it silent.
    void SendLog(SimDevice &device, const QString &server, const QString &file);

private:
    struct Job;
    void Launch(std::function<bool()> work, Done done);
    void Reap();

    quint16 m_ftpPort;
    quint16 m_tftpPort;
    std::chrono::seconds m_timeout;
    std::vector<std::unique_ptr<Job>> m_jobs;
};

// Control command "files IP (log-line TEXT | log-clear | knob NAME on|off |
// show)".
QString FilesCommand(SimDevice &device, const QStringList &args);

} // namespace apsim
