/*
 * Keeps the site surveys read from files and lets other programs reach the current view over the
 * session bus. A survey passes from a file through Serialize and joins the list only once its
 * whole body has been read. For the bus, RegisterActiveObject opens a private connection, exports
 * the object and then asks for the service name; RevokeActiveObject undoes this, and also runs
 * before a new registration and in the destructor. Incoming calls end as one message to the main
 * frame's window.
 */
#include "app/core/airwarden_doc.h"

#include "app/core/automation_adaptor.h"
#include "app/core/main_frame_protocol.h"
#include "common/controls/modal_seam.h"
#include "platform/survey_file.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

// The main program keeps a survey record under its own field names.
SurveySample SampleOfRecord(const SurveyRecord &record)
{
    // Filled by position, so this order must follow the fields of SurveySample: key becomes
    // location, channel value1, privacy value2, rssi value3 and band value4. Two swapped numbers
    // would still compile.
    return {record.key,  record.mac,      record.ssid, record.channel,
            record.privacy, record.rssi, record.timeText, record.band};
}

// A value of a D-Bus address: bytes outside the harmless set as %XX.
QString EscapeAddressValue(const QString &value)
{
    static const QByteArray kPlain = "-_/.\\*";
    QString escaped;
    for (const char c : value.toUtf8()) {
        const auto b = static_cast<uchar>(c);
        const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        // Works on UTF-8 bytes, not characters: a space becomes %20 and "é" becomes %c3%a9. The
        // percent sign is not in the plain set, so it turns into %25 and cannot be mistaken for an
        // escape.
        if (alnum || kPlain.contains(c))
            escaped += QLatin1Char(c);
        else
            escaped += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return escaped;
}

// The user's session bus, as the bus library finds it: the address in the
// environment, else the bus socket in the user's runtime folder when it is
// a socket of this user. Never the system bus.
QString SessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QString socket = runtime + QStringLiteral("/bus");
    struct stat status = {};
    // stat follows a symbolic link, so type and owner are those of the target. An empty result
    // makes RegisterActiveObject report that there is no session bus.
    if (stat(QFile::encodeName(socket).constData(), &status) != 0 || !S_ISSOCK(status.st_mode)
        || status.st_uid != getuid())
        return {};
    return QStringLiteral("unix:path=") + EscapeAddressValue(socket);
}

} // namespace

CAirwardenDoc::CAirwardenDoc(QObject *parent) : QObject(parent)
{
    new CAutomationAdaptor(this);
}

CAirwardenDoc::~CAirwardenDoc()
{
    RevokeActiveObject();
}

// --- automation ------------------------------------------------------------

bool CAirwardenDoc::RegisterActiveObject(QString *problem)
{
    RevokeActiveObject();
    const QString address = SessionBusAddress();
    if (address.isEmpty()) {
        *problem = QStringLiteral("no session bus");
        return false;
    }
    // A connection of our own, so revoking it takes the name off the bus
    // whatever else of the process uses the bus.
    static std::atomic<int> serial{0};
    // connectToBus hands back the existing connection when a name is already in use, so each
    // attempt gets its own: the first ends in 1, the next in 2.
    const QString name = QStringLiteral("airwarden-automation-%1").arg(++serial);
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    const auto fail = [&](const QString &why) {
        *problem = why;
        // m_connectionName is still empty at this point, so the connection must be closed here;
        // RevokeActiveObject would return at once and leave it open.
        QDBusConnection::disconnectFromBus(name);
        return false;
    };
    if (!bus.isConnected())
        return fail(bus.lastError().message());
    // The object goes on before the name is requested, so a client that sees the service appear
    // can already call it.
    if (!bus.registerObject(QLatin1String(kAutomationPath), this, QDBusConnection::ExportAdaptors))
        return fail(bus.lastError().message());
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QLatin1String(kAutomationService), QDBusConnectionInterface::QueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return fail(reply.error().message());
    m_connectionName = name;
    // Being queued counts as success: the reply is valid, and the connection has to stay open to
    // keep its place in the queue.
    m_waitingForName = reply.value() == QDBusConnectionInterface::ServiceQueued;
    return true;
}

void CAirwardenDoc::RevokeActiveObject()
{
    if (m_connectionName.isEmpty())
        return;
    {
        // The inner block ends this local handle before disconnectFromBus, since a live
        // QDBusConnection keeps the connection open.
        QDBusConnection bus(m_connectionName);
        if (bus.isConnected()) {
            bus.unregisterObject(QLatin1String(kAutomationPath));
            bus.interface()->unregisterService(QLatin1String(kAutomationService));
        }
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_connectionName.clear();
    m_waitingForName = false;
}

int CAirwardenDoc::Apply(qint16 value)
{
    SendToCurrentView(kConfigApply, qintptr(value));
    return 0;
}

void CAirwardenDoc::Refresh()
{
    SendToCurrentView(kConfigRefresh, 0);
}

// The frame passes the message on to whichever view is current.
void CAirwardenDoc::SendToCurrentView(quintptr wParam, qintptr lParam)
{
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_CONFIG_COMMAND, wParam, lParam);
}

// --- surveys ---------------------------------------------------------------

CAirwardenDoc::SurveyRead CAirwardenDoc::Serialize(BinaryArchiveReader &archive)
{
    const SurveyHead head = SurveyFile::ReadHead(archive);
    const SurveyHeader header{head.location, head.description, head.interval, head.start, head.length};
    // Compared before the body is read and before m_header is set, so a duplicate leaves
    // LastHeader at the earlier file.
    if (FindSurvey(header.name))
        return SurveyRead::AlreadyLoaded;

    // Read whole before anything is kept: a file that fails half-way leaves
    // the document as it was.
    QStringList keys;
    QList<SurveyRecord> records;
    SurveyFile::ReadBody(archive, head, &keys, &records);
    LoadedSurvey survey{header.name, header.description, header.date, header.valueA, {}, keys};
    survey.samples.reserve(records.size());
    for (const SurveyRecord &record : std::as_const(records))
        survey.samples << SampleOfRecord(record);
    m_header = header;
    m_surveys << survey;
    return SurveyRead::Loaded;
}

CAirwardenDoc::SurveyLoad CAirwardenDoc::LoadSurveyFile(const QString &path, QWidget *parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ModalSeam::Error(parent, QStringLiteral("The survey file \"%1\" cannot be opened: %2.")
                                     .arg(path, file.errorString()));
        return SurveyLoad::Failed;
    }
    try {
        // Read from memory: a survey of many samples asks the reader for
        // the bytes left at every field.
        BinaryArchiveReader archive(file.readAll());
        return Serialize(archive) == SurveyRead::Loaded ? SurveyLoad::Loaded : SurveyLoad::AlreadyLoaded;
    } catch (const CArchiveException &e) {
        ModalSeam::Error(parent, QStringLiteral("The survey file \"%1\" is damaged or not a survey file: %2. "
                                                "Nothing of it was loaded.")
                                     .arg(path, e.GetErrorText()));
        return SurveyLoad::Failed;
    }
}

// The pointer leads into m_surveys, so it holds only until a survey is added or removed or the
// list is cleared. The match is case-sensitive.
const LoadedSurvey *CAirwardenDoc::FindSurvey(const QString &name) const
{
    for (const LoadedSurvey &survey : m_surveys) {
        if (survey.name == name)
            return &survey;
    }
    return nullptr;
}

bool CAirwardenDoc::RemoveSitePlan(const QString &name)
{
    for (qsizetype i = 0; i < m_surveys.size(); ++i) {
        if (m_surveys.at(i).name == name) {
            m_surveys.removeAt(i);
            return true;
        }
    }
    return false;
}

bool CAirwardenDoc::RemoveSitePlanLocation(const QString &name, const QString &location)
{
    auto survey = std::find_if(m_surveys.begin(), m_surveys.end(),
                               [&](const LoadedSurvey &s) { return s.name == name; });
    if (survey == m_surveys.end())
        return false;
    // Both removals are tried whatever the first one finds. With a location listed once and
    // sampled three times, the first call removes the entry and one sample, the next two remove a
    // sample each, and a fourth returns false.
    const bool listed = survey->locations.removeOne(location);
    const auto sample = std::find_if(survey->samples.begin(), survey->samples.end(),
                                     [&](const SurveySample &s) { return s.location == location; });
    const bool sampled = sample != survey->samples.end();
    if (sampled)
        survey->samples.erase(sample);
    return listed || sampled;
}

bool CAirwardenDoc::CanCloseFrame()
{
    m_surveys.clear();
    return true;
}
