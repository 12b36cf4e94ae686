/*
 * Carries out the side effects that a set triggers on a simulated device. Run parks the reply of a
 * deferred action in m_jobs under a fresh id and starts a curl thread, a timer or an upload; when
 * the work ends, Finish takes the job out, clears the busy flag and sends one of its two stored
 * replies. Actions that don't defer go through AfterReply and Act once the reply has gone. Worker
 * threads never touch a device: they post their result to this object's thread, where the id is
 * looked up again, so a job dropped by Forget is simply not found.
 */
#include "tests/apsim/device_actions.h"

#include "tests/apsim/device_files.h"
#include "tests/apsim/entry_lists.h"
#include "tests/apsim/mib_value.h"
#include "tests/apsim/row_actions.h"

#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>

namespace apsim {

namespace {

// A firmware file larger than this is refused (the devices' flash).
constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 10;
// The version a flashed image gives the device: its first line, at most this long.
constexpr int kMaxVersionLength = 40;

struct FetchBuffer
{
    QByteArray data;
    const std::atomic<bool> *stop = nullptr;
};

// Returning fewer bytes than curl handed over makes it abort with a write error, so an image over
// the limit ends as a failed fetch. The check comes before the append, so the buffer never grows
// past 67108864 bytes; exactly that many still fit.
size_t WriteChunk(char *bytes, size_t size, size_t count, void *user)
{
    auto *buffer = static_cast<FetchBuffer *>(user);
    const size_t length = size * count;
    if (buffer->data.size() + qint64(length) > kMaxImageBytes)
        return 0;
    buffer->data.append(bytes, qsizetype(length));
    return length;
}

// Curl calls this during the transfer, also while no data arrives, and a non-zero result aborts
// it. That lets the destructor's stop flag end a stalled fetch well before its time-out.
int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<FetchBuffer *>(user)->stop->load() ? 1 : 0;
}

QString VersionOf(const QByteArray &image)
{
    const QString first = QString::fromUtf8(image.left(image.indexOf('\n'))).trimmed();
    return first.isEmpty() ? QStringLiteral("unknown") : first.left(kMaxVersionLength);
}

} // namespace

// One fetch on a thread of its own.
struct DeviceActions::Fetch
{
    quint64 id = 0;
    std::atomic<bool> stop{false};
    // Set when the transfer is over. The thread may still be posting its result then, so it has to
    // be joined before this struct is freed.
    std::atomic<bool> done{false};
    std::thread thread;
};

DeviceActions::DeviceActions(ActionSettings settings, SendReply send)
    : m_settings(settings), m_send(std::move(send))
{
    // Curl's global set-up has to come before the first worker thread, as curl_easy_init would
    // otherwise do it implicitly, possibly from several threads at once.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_files = std::make_unique<DeviceFiles>(settings.ftpPort, settings.tftpPort, settings.ftpTimeout);
}

DeviceActions::~DeviceActions()
{
    // All flags are raised before the first join, so the fetches wind down side by side instead of
    // one after another.
    for (const auto &fetch : m_fetches)
        fetch->stop = true;
    for (const auto &fetch : m_fetches)
        fetch->thread.join();
    // Destroying DeviceFiles joins its upload threads, which use curl too, so it must go before
    // the global clean-up.
    m_files.reset();
    curl_global_cleanup();
}

// Finds the object the action binds to the parameter name and gives its current value as text. An
// unbound name and an object without a value both give an empty string, so callers can't tell them
// apart.
QString DeviceActions::ParamText(const SimDevice &device, const ModelAction &action,
                                 const QString &name) const
{
    const int index = action.params.value(name, -1);
    MibValue value;
    if (index < 0 || !device.Value(index, &value))
        return QString();
    return ValueText(device.Model().Objects()[index].letter, value);
}

bool DeviceActions::Run(SimDevice &device, const std::vector<TriggeredAction> &actions,
                        const ReplyRoute &route, const QByteArray &reply, const QByteArray &failureReply)
{
    const auto deferred = std::find_if(actions.begin(), actions.end(),
                                       [](const TriggeredAction &t) { return t.action->Deferred(); });
    if (deferred == actions.end())
        return false;
    if (device.Busy()) {
        // The manager's retry of a request whose action runs: its answer is
        // the one still to come.
        return true;
    }
    const quint64 id = m_nextId++;
    // The job must be stored before the action starts, because StartFlash can call Finish straight
    // away when there is no image. An empty failureReply falls back to the normal reply, so the
    // manager then gets the same answer either way.
    m_jobs.insert(id, {&device, route, reply, failureReply.isEmpty() ? reply : failureReply});
    device.SetBusy(true);
    const ModelAction &action = *deferred->action;
    switch (action.kind) {
    case ActionKind::FtpGet:
        StartFetch(id, device, action);
        break;
    // The callback holds just the id, so if the device is removed during the upload, Finish finds
    // no job and does nothing.
    case ActionKind::FtpPut:
        m_files->Put(device, ParamText(device, action, QStringLiteral("server")),
                     ParamText(device, action, QStringLiteral("user")),
                     ParamText(device, action, QStringLiteral("password")),
                     ParamText(device, action, QStringLiteral("file")), [this, id](bool ok) { Finish(id, ok); });
        break;
    case ActionKind::ConfigSetting:
    case ActionKind::CertificateUpdate:
    case ActionKind::KeyUpdate:
        StartFileCheck(id, device, action.kind);
        break;
    default:
        StartFlash(id, device);
        break;
    }
    return true;
}

// Works through the actions in order. A list set is applied at once, whatever its delay; another
// delayed action is queued and the loop goes on; the rest run now, and when Act returns false the
// remaining actions are dropped.
void DeviceActions::AfterReply(SimDevice &device, const std::vector<TriggeredAction> &actions)
{
    for (const TriggeredAction &triggered : actions) {
        const ModelAction *action = triggered.action;
        if (action->kind == ActionKind::ListSet || action->kind == ActionKind::ListSetAll) {
            SetListEntries(device, *action, triggered.written);
            continue;
        }
        if (action->laterMs > 0) {
            // The device acts in the background; a removed device drops it (Forget).
            const quint64 id = m_nextId++;
            m_later.insert(id, &device);
            // The timer isn't cancelled when a device goes. It carries an id instead of the
            // device, and once Forget has erased the entry, take gives null and nothing runs. The
            // action is held by pointer and must outlive the delay; the vector it came from need
            // not.
            QTimer::singleShot(action->laterMs, this, [this, id, action] {
                if (SimDevice *later = m_later.take(id))
                    Act(*later, *action);
            });
            continue;
        }
        if (!Act(device, *action))
            return;
    }
}

bool DeviceActions::Act(SimDevice &device, const ModelAction &action)
{
    switch (action.kind) {
    case ActionKind::Reboot:
        Reboot(device);
        return false;
    case ActionKind::FactoryReset:
        device.ForgetWritten();
        Reboot(device);
        return false;
    case ActionKind::Discard:
        device.ForgetWritten();
        return false;
    case ActionKind::ConfigSave:
        DeviceFiles::SaveConfig(device);
        break;
    case ActionKind::GetLog:
        m_files->SendLog(device, ParamText(device, action, QStringLiteral("server")),
                         ParamText(device, action, QStringLiteral("file")));
        break;
    case ActionKind::ClearLog:
        DeviceFiles::ClearLog(device);
        break;
    case ActionKind::Restore:
        // The values of the parameter map are object indexes; the parameter names play no part
        // here or in Zero.
        for (const int object : action.params)
            device.ForgetWritten(object);
        break;
    case ActionKind::Zero:
        for (const int object : action.params) {
            MibValue zero;
            // An object whose type can't be parsed from "0" keeps its value.
            if (ParseValue(device.Model().Objects()[object].letter, QStringLiteral("0"), &zero))
                device.Override(object, zero);
        }
        break;
    case ActionKind::RefreshList:
        RefreshList(device, device.Model().Lists()[static_cast<size_t>(action.list)]);
        break;
    case ActionKind::ListAdd:
    case ActionKind::ListRemove:
    case ActionKind::DeleteRow:
    case ActionKind::RestoreRows:
    case ActionKind::DeleteMatch:
    case ActionKind::FreeMatch:
    case ActionKind::FillFree:
        RunRowAction(device, action);
        break;
    default:
        break;
    }
    return true;
}

bool DeviceActions::RebootsSilently(SimDevice &device, const std::vector<TriggeredAction> &actions)
{
    return device.Files().silentReboot
           && std::any_of(actions.begin(), actions.end(), [](const TriggeredAction &t) {
                  return t.action->kind == ActionKind::Reboot || t.action->kind == ActionKind::FactoryReset;
              });
}

void DeviceActions::Reboot(SimDevice &device)
{
    // The version is handed to the attributes before it is cleared, and the status comes last
    // because it reads the firmware back from the spec. Clearing it keeps the next reboot from
    // installing the same version again.
    if (!device.FlashedFirmware().isEmpty()) {
        QString error;
        device.SetAttribute(Attribute::Firmware, device.FlashedFirmware(), &error);
        device.SetFlashedFirmware(QString());
        device.SetFirmwareStatus(QStringLiteral("running %1").arg(device.Spec().firmware));
    }
    // A device that does not come back stays silent for a day.
    const auto silence = device.Files().stayDown ? std::chrono::milliseconds(std::chrono::hours(24)) : m_settings.rebootSilence;
    device.Reboot(std::chrono::duration_cast<SimClock::duration>(silence));
}

void DeviceActions::StartFetch(quint64 id, SimDevice &device, const ModelAction &action)
{
    const QString server = ParamText(device, action, QStringLiteral("server"));
    QString file = ParamText(device, action, QStringLiteral("file"));
    QString passwordText = ParamText(device, action, QStringLiteral("password"));
    // The knobs change the texts before the URL is built, so a wrong password or a missing file
    // goes to the server as a real request and the error is the one curl reports.
    DeviceFiles::AdjustFetch(device, &passwordText, &file);
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(server);
    url.setPort(m_settings.ftpPort);
    url.setPath(QLatin1Char('/') + file);
    const QByteArray urlText = url.toEncoded();
    const QByteArray user = ParamText(device, action, QStringLiteral("user")).toUtf8();
    const QByteArray password = passwordText.toUtf8();
    const QByteArray source = DeviceFiles::CurlSource(device);
    device.SetFirmwareStatus(QStringLiteral("fetching %1 from %2").arg(file, server));

    auto fetch = std::make_unique<Fetch>();
    fetch->id = id;
    // The struct lives on the heap and keeps its address when m_fetches grows or loses other
    // entries, so the thread can use this pointer until it is joined.
    Fetch *raw = fetch.get();
    const long timeout = long(m_settings.ftpTimeout.count());
    fetch->thread = std::thread([this, raw, urlText, user, password, source, timeout] {
        FetchBuffer buffer;
        buffer.stop = &raw->stop;
        CURL *curl = curl_easy_init();
        CURLcode code = CURLE_FAILED_INIT;
        if (curl) {
            curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            curl_easy_setopt(curl, CURLOPT_INTERFACE, source.constData());
            // Keeps curl from using signals for its time-outs, which doesn't work reliably in a
            // program with several threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteChunk);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &buffer);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &buffer);
            code = curl_easy_perform(curl);
            curl_easy_cleanup(curl);
        }
        const bool ok = code == CURLE_OK;
        const QString error = QString::fromUtf8(curl_easy_strerror(code));
        // Raised before the result is posted, so the sweep at the start of OnFetched finds this
        // thread and joins it. With stop set nothing is posted, as the owner is being destroyed.
        raw->done = true;
        if (!raw->stop) {
            QMetaObject::invokeMethod(this, [this, id = raw->id, ok, data = buffer.data, error] {
                OnFetched(id, ok, data, error);
            }, Qt::QueuedConnection);
        }
    });
    m_fetches.push_back(std::move(fetch));
}

void DeviceActions::OnFetched(quint64 id, bool ok, const QByteArray &data, const QString &error)
{
    // Threads that have ended are joined here, on the simulator's thread.
    for (auto it = m_fetches.begin(); it != m_fetches.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = m_fetches.erase(it);
        } else {
            ++it;
        }
    }
    // The sweep comes before this lookup so that a fetch whose device was removed still has its
    // thread joined; its data is then dropped here.
    const auto job = m_jobs.constFind(id);
    if (job == m_jobs.constEnd())
        return;
    SimDevice &device = *job->device;
    if (ok) {
        device.SetFirmwareImage(data);
        device.SetFirmwareStatus(QStringLiteral("fetched %1 bytes").arg(data.size()));
    } else {
        // A failed fetch also discards the image of an earlier one, so a flash that follows fails
        // instead of installing old data.
        device.SetFirmwareImage(QByteArray());
        device.SetFirmwareStatus(QStringLiteral("fetch failed: %1").arg(error));
    }
    Finish(id, ok);
}

void DeviceActions::StartFlash(quint64 id, SimDevice &device)
{
    if (device.FirmwareImage().isEmpty() || device.Files().refuseFlash) {
        device.SetFirmwareStatus(device.Files().refuseFlash ? QStringLiteral("flash failed: refused")
                                                            : QStringLiteral("flash failed: no firmware fetched"));
        Finish(id, false);
        return;
    }
    device.SetFirmwareStatus(QStringLiteral("flashing"));
    QTimer::singleShot(m_settings.flashTime, this, [this, id] {
        // The device may have been removed during the flash time, so it is looked up by id again
        // and not captured.
        const auto job = m_jobs.constFind(id);
        if (job == m_jobs.constEnd())
            return;
        SimDevice &device = *job->device;
        device.SetFlashedFirmware(VersionOf(device.FirmwareImage()));
        device.SetFirmwareStatus(QStringLiteral("flashed %1").arg(device.FlashedFirmware()));
        Finish(id, true);
    });
}

// The file judged is the one the last fetch left in the device's firmware image; configuration,
// certificate and key share that buffer with real firmware.
void DeviceActions::StartFileCheck(quint64 id, SimDevice &device, ActionKind kind)
{
    bool ok = false;
    if (kind == ActionKind::ConfigSetting)
        ok = DeviceFiles::LoadConfig(device);
    else
        ok = DeviceFiles::LoadCertificate(device, kind == ActionKind::KeyUpdate);
    // The verdict goes out after the caller has returned, as every deferred reply does.
    QTimer::singleShot(0, this, [this, id, ok] { Finish(id, ok); });
}

void DeviceActions::Finish(quint64 id, bool ok)
{
    // Taking the job out makes a second call with the same id harmless: it gets a default Job with
    // a null device. Busy is cleared even for a silent device, as Run would otherwise swallow its
    // later deferred sets.
    const Job job = m_jobs.take(id);
    if (!job.device)
        return;
    job.device->SetBusy(false);
    // A device that went silent meanwhile sends nothing.
    if (job.device->Answering(SimClock::now()))
        m_send(job.route, ok ? job.reply : job.failureReply);
}

// Both maps hold raw pointers, so this has to run before the device is freed. Erasing the entries
// is enough, since timers and threads hold ids; a fetch under way runs on to its end.
void DeviceActions::Forget(const SimDevice *device)
{
    for (auto it = m_later.begin(); it != m_later.end();) {
        if (it.value() == device)
            it = m_later.erase(it);
        else
            ++it;
    }
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (it->device == device)
            it = m_jobs.erase(it);
        else
            ++it;
    }
}

} // namespace apsim
