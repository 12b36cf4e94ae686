/*
 * Gives the simulated devices their files: it uploads the saved configuration by FTP, sends the
 * log by TFTP, and keeps a fetched file as configuration, certificate or key once it passes a
 * short check. Put and SendLog collect what they need from the device first and hand it to Launch,
 * which runs the transfer on a thread of its own. The state in Files() ties the parts together:
 * SaveConfig fills what Put uploads, the knobs set through FilesCommand bend later operations, and
 * the log commands decide what LogOf returns.
 */
#include "tests/apsim/device_files.h"

#include "tests/apsim/device_spec.h"
#include "tests/apsim/sim_device.h"

#include <QCryptographicHash>
#include <QUrl>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace apsim {

namespace {

constexpr long kFileConnectTimeoutSeconds = 10;
constexpr int kTftpBlock = 512;
// At one second per try, a silent server is given up after about five seconds on one packet.
constexpr int kTftpTries = 5;
constexpr int kTftpWaitMs = 1000;
// The largest file a device takes as configuration, certificate or key.
constexpr qsizetype kMaxSmallFile = 1024 * 1024;

// The log a device starts with: time, type and message of each line; the
// model's separator goes between time and type.
struct DefaultLogLine
{
    const char *time;
    const char *type;
    const char *message;
};
constexpr DefaultLogLine kDefaultLog[] = {
    {"Jan  1 00:00:01", "SYSTEM", "System start"},
    {"Jan  1 00:00:04", "WIRELESS", "802.11g radio on"},
    {"Jan  1 00:01:10", "NOTICE", "Administrator login from the web"},
};

struct PutSource
{
    QByteArray data;
    qsizetype offset = 0;
};

// Hands curl the next piece and moves offset on, so each call continues where the last one
// stopped. With 20000 bytes and room for 16384 it gives 16384, then 3616; a further call gives 0,
// which curl takes as the end.
size_t ReadChunk(char *buffer, size_t size, size_t count, void *user)
{
    auto *source = static_cast<PutSource *>(user);
    const size_t left = size_t(source->data.size() - source->offset);
    const size_t length = std::min(left, size * count);
    std::memcpy(buffer, source->data.constData() + source->offset, length);
    source->offset += qsizetype(length);
    return length;
}

// High byte first, the order TFTP uses for opcodes and block numbers: 258 becomes the bytes 1 and
// 2.
QByteArray Word(quint16 value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value >> 8);
    bytes[1] = char(value & 0xff);
    return bytes;
}

// Waits for the acknowledgement of `block` from the server, learning the
// server's transfer port from the first one.
bool AwaitAck(int fd, quint16 block, sockaddr_in *server, bool learnPort)
{
    for (;;) {
        unsigned char reply[kTftpBlock + 4];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (got < 0)
            return false;  // the time-out
        // Datagrams from another host are ignored. The port is checked once it is known, because a
        // TFTP server answers the first request from a new port that it keeps for the transfer.
        if (from.sin_addr.s_addr != server->sin_addr.s_addr || (!learnPort && from.sin_port != server->sin_port))
            continue;
        // Opcode 5 is TFTP's error packet. Throwing skips the remaining tries, and TftpSend must
        // catch it: an exception that left the worker thread's function would end the process.
        if (got >= 4 && reply[1] == 5)
            throw std::runtime_error("error");
        // An acknowledgement of another block, such as a late duplicate, is skipped without
        // sending anything, so one doubled packet doesn't double those that follow. The bytes 0,
        // 4, 1, 2 acknowledge block 258.
        if (got >= 4 && reply[1] == 4 && ((reply[2] << 8) | reply[3]) == block) {
            if (learnPort)
                server->sin_port = from.sin_port;
            return true;
        }
    }
}

// Sends `data` as `name` in octet mode; false when the server refused or
// fell silent.
bool TftpSend(quint32 fromAddress, quint32 toAddress, quint16 port, const QByteArray &name,
              const QByteArray &data)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Binding to the device's own address makes the server see the device as the sender. The port
    // stays 0, so the system picks a free one.
    local.sin_addr.s_addr = htonl(fromAddress);
    // This time-out drives the retries; without it a lost packet would leave AwaitAck blocked in
    // recvfrom.
    timeval wait{kTftpWaitMs / 1000, (kTftpWaitMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(toAddress);
    server.sin_port = htons(port);
    bool ok = bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    try {
        const QByteArray request = Word(2) + name + '\0' + "octet" + '\0';
        bool acked = false;
        for (int i = 0; ok && i < kTftpTries && !acked; ++i) {
            sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr *>(&server),
                   sizeof server);
            // The first acknowledgement puts the server's transfer port into `server`, and the
            // data packets below go there instead of to the request port.
            acked = AwaitAck(fd, 0, &server, true);
        }
        ok = ok && acked;
        quint16 block = 1;
        // The data size isn't tested here, because a packet with less than a full block ends the
        // transfer. 1000 bytes go as 512 and 488; 1024 bytes go as 512, 512 and an empty third
        // block, without which the server would keep waiting.
        for (qsizetype at = 0; ok; at += kTftpBlock, ++block) {
            const QByteArray packet = Word(3) + Word(block) + data.mid(at, kTftpBlock);
            acked = false;
            for (int i = 0; i < kTftpTries && !acked; ++i) {
                sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr *>(&server),
                       sizeof server);
                acked = AwaitAck(fd, block, &server, false);
            }
            ok = acked;
            // A full packet is 516 bytes, four of header and 512 of data. The test follows the
            // acknowledgement, so the last block is confirmed too.
            if (packet.size() < kTftpBlock + 4)
                break;
        }
    } catch (const std::runtime_error &) {
        ok = false;
    }
    close(fd);
    return ok;
}

// Looks at the first bytes and parses nothing further. LoadCertificate applies it to keys as well.
bool LooksLikeCertificate(const QByteArray &data)
{
    // PEM text, or DER (a SEQUENCE).
    return data.startsWith("-----BEGIN ") || (!data.isEmpty() && quint8(data[0]) == 0x30);
}

} // namespace

struct DeviceFiles::Job
{
    std::atomic<bool> done{false};
    std::thread thread;
};

DeviceFiles::DeviceFiles(quint16 ftpPort, quint16 tftpPort, std::chrono::seconds timeout)
    : m_ftpPort(ftpPort), m_tftpPort(tftpPort), m_timeout(timeout)
{
}

// Transfers aren't cancelled, so this can wait until a running one ends or times out. The join is
// needed because destroying a joinable std::thread terminates the program.
DeviceFiles::~DeviceFiles()
{
    for (const auto &job : m_jobs)
        job->thread.join();
}

QByteArray DeviceFiles::CurlSource(const SimDevice &device)
{
    const quint32 ip = device.Spec().ip;
    return "host!" + QByteArray::number(ip >> 24) + '.' + QByteArray::number((ip >> 16) & 0xff) + '.'
           + QByteArray::number((ip >> 8) & 0xff) + '.' + QByteArray::number(ip & 0xff);
}

// Changes the caller's copies, not the device's objects. The final name is recorded because
// LoadConfig judges the fetched file by its ending.
void DeviceFiles::AdjustFetch(const SimDevice &device, QString *password, QString *file)
{
    const DeviceFileState &state = const_cast<SimDevice &>(device).Files();
    if (state.refuseLogin)
        *password += QStringLiteral("-wrong");
    if (state.missingFile)
        *file += QStringLiteral(".missing");
    const_cast<SimDevice &>(device).Files().fetchedName = *file;
}

// Takes a snapshot: what changes on the device afterwards isn't uploaded until the next save.
void DeviceFiles::SaveConfig(SimDevice &device)
{
    const DeviceSpec &spec = device.Spec();
    QByteArray text;
    text += "model=" + spec.model.toUtf8() + '\n';
    text += "name=" + spec.name.toUtf8() + '\n';
    text += "ip=" + Ipv4Text(spec.ip).toUtf8() + '\n';
    text += "firmware=" + spec.firmware.toUtf8() + '\n';
    device.Files().savedConfig = text;
}

bool DeviceFiles::LoadConfig(SimDevice &device)
{
    DeviceFileState &state = device.Files();
    const QByteArray &data = device.FirmwareImage();
    // The ending is compared without regard to case, so "a.DCF" passes. A refused file leaves an
    // earlier loadedConfig in place.
    if (!state.fetchedName.endsWith(QLatin1String(".dcf"), Qt::CaseInsensitive) || data.isEmpty() || data.size() > kMaxSmallFile)
        return false;
    state.loadedConfig = data;
    return true;
}

bool DeviceFiles::LoadCertificate(SimDevice &device, bool key)
{
    const QByteArray &data = device.FirmwareImage();
    // Empty data is refused as well, since it matches neither form; the stored certificate or key
    // then stays as it was.
    if (data.size() > kMaxSmallFile || !LooksLikeCertificate(data))
        return false;
    (key ? device.Files().key : device.Files().certificate) = data;
    return true;
}

void DeviceFiles::ClearLog(SimDevice &device)
{
    device.Files().log.clear();
    // Tells a log emptied on purpose from one never written, for which LogOf gives the default
    // lines.
    device.Files().logCleared = true;
}

QByteArray DeviceFiles::LogOf(const SimDevice &device)
{
    const DeviceFileState &state = const_cast<SimDevice &>(device).Files();
    if (state.logCleared || !state.log.isEmpty())
        return state.log;
    const QByteArray separator = device.Model().LogSeparator().toUtf8();
    QByteArray log;
    // With a single space as separator the first line becomes "Jan  1 00:00:01 [SYSTEM]System
    // start".
    for (const DefaultLogLine &line : kDefaultLog)
        log += line.time + separator + '[' + line.type + ']' + line.message + '\n';
    return log;
}

void DeviceFiles::Launch(std::function<bool()> work, Done done)
{
    // Finished threads are joined when the next transfer starts, so the latest one stays in m_jobs
    // until then or until destruction.
    Reap();
    auto job = std::make_unique<Job>();
    Job *raw = job.get();
    raw->thread = std::thread([this, raw, work = std::move(work), done = std::move(done)] {
        const bool ok = work();
        raw->done = true;
        // Queued to this object's thread, so the callback can use the simulator's state without
        // locks.
        if (done)
            QMetaObject::invokeMethod(this, [done, ok] { done(ok); }, Qt::QueuedConnection);
    });
    m_jobs.push_back(std::move(job));
}

void DeviceFiles::Reap()
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void DeviceFiles::Put(SimDevice &device, const QString &server, const QString &user, const QString &password,
                      const QString &file, Done done)
{
    QString pass = password;
    QString name = file;
    AdjustFetch(device, &pass, &name);
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(server);
    url.setPort(m_ftpPort);
    url.setPath(QLatin1Char('/') + name);
    const QByteArray urlText = url.toEncoded();
    const QByteArray userText = user.toUtf8();
    const QByteArray passText = pass.toUtf8();
    const QByteArray data = device.Files().savedConfig;
    const QByteArray fromAddress = CurlSource(device);
    const long timeout = long(m_timeout.count());
    // Nothing has been saved yet. The failure is posted and not called directly, so `done` never
    // runs inside Put and the caller sees one order of events.
    if (data.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    Launch([urlText, userText, passText, data, fromAddress, timeout] {
        PutSource source{data, 0};
        CURL *curl = curl_easy_init();
        if (!curl)
            return false;
        curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, userText.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passText.constData());
        curl_easy_setopt(curl, CURLOPT_INTERFACE, fromAddress.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kFileConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        // The option reads a curl_off_t from a variable argument list, so the cast is needed to
        // pass the right width.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return code == CURLE_OK;
    }, std::move(done));
}

void DeviceFiles::SendLog(SimDevice &device, const QString &server, const QString &file)
{
    quint32 to = 0;
    if (device.Files().silentTftp || !ParseIpv4(server, &to) || to == 0)
        return;
    const quint32 from = device.Spec().ip;
    const quint16 port = m_tftpPort;
    const QByteArray name = file.toLatin1();
    const QByteArray data = LogOf(device);
    // Without a callback the outcome of a log transfer is dropped, and the test sees it at the
    // server alone.
    Launch([from, to, port, name, data] { return TftpSend(from, to, port, name, data); }, nullptr);
}

QString FilesCommand(SimDevice &device, const QStringList &args)
{
    DeviceFileState &state = device.Files();
    // args[0] is the device's address. A missing verb gives an empty string here, which matches no
    // branch and ends at the usage error.
    const QString verb = args.value(1);
    if (verb == QLatin1String("log-line") && args.size() >= 3) {
        // The first line given replaces the default log.
        state.logCleared = false;
        // The words are joined by single spaces, and each command adds a line to those given
        // before.
        state.log += args.mid(2).join(QLatin1Char(' ')).toUtf8() + '\n';
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("log-clear") && args.size() == 2) {
        DeviceFiles::ClearLog(device);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("knob") && args.size() == 4
        && (args[3] == QLatin1String("on") || args[3] == QLatin1String("off"))) {
        const bool on = args[3] == QLatin1String("on");
        if (args[2] == QLatin1String("refuse-login"))
            state.refuseLogin = on;
        else if (args[2] == QLatin1String("missing-file"))
            state.missingFile = on;
        else if (args[2] == QLatin1String("silent-tftp"))
            state.silentTftp = on;
        else if (args[2] == QLatin1String("refuse-flash"))
            state.refuseFlash = on;
        else if (args[2] == QLatin1String("silent-reboot"))
            state.silentReboot = on;
        else if (args[2] == QLatin1String("stay-down"))
            state.stayDown = on;
        else
            return QStringLiteral("error unknown knob %1 (refuse-login missing-file silent-tftp refuse-flash "
                                  "silent-reboot stay-down)")
                .arg(args[2]);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("show") && args.size() == 2) {
        // A digest lets a whole file be compared within one reply line; "-" stands for no data.
        const auto digest = [](const QByteArray &data) {
            return data.isEmpty() ? QStringLiteral("-")
                                  : QString::fromLatin1(
                                        QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        };
        return QStringLiteral("ok config=%1 certificate=%2 key=%3 saved=%4")
            .arg(digest(state.loadedConfig), digest(state.certificate), digest(state.key),
                 digest(state.savedConfig));
    }
    return QStringLiteral("error usage: files IP (log-line TEXT | log-clear | knob NAME on|off | show)");
}

} // namespace apsim
