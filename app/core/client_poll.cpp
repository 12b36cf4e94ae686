#include "app/core/client_poll.h"

#include "app/core/action_log.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_loader.h"
#include "app/core/user_texts.h"
#include "app/widgets/my_control_bar.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <memory>

namespace InfoPolls {

namespace {

// The colour of a plug-in's failure in the message bar.
const QColor kPluginErrorColor(255, 0, 160);

// What the callbacks find through their user pointer: the frame they report
// to and what they write with. One per frame window, kept for the process's
// life, so that a late callback never follows a dangling pointer; it does
// nothing once its frame is gone.
struct PollTarget
{
    WindowHandle frame = 0;
    CADODatabase *database = nullptr;
    CActionLog *log = nullptr;
    int clientCountNotice = 0;
};

QMutex g_targetsMutex;

PollTarget *TargetFor(const PollContext &context)
{
    static QHash<WindowHandle, std::shared_ptr<PollTarget>> targets;
    QMutexLocker locker(&g_targetsMutex);
    std::shared_ptr<PollTarget> &target = targets[context.frame];
    if (!target)
        target = std::make_shared<PollTarget>();
    target->frame = context.frame;
    target->database = context.database;
    target->log = context.log;
    target->clientCountNotice = context.options.clientInforCountNotice;
    return target.get();
}

// A copy taken under the lock; empty when the frame is gone.
bool LiveTarget(const void *user, PollTarget *out)
{
    QMutexLocker locker(&g_targetsMutex);
    const auto *target = static_cast<const PollTarget *>(user);
    if (!target || !target->database || !MessageWindows::IsWindow(target->frame))
        return false;
    *out = *target;
    return true;
}

// Client reads ---------------------------------------------------------------
//
// A device may be read twice at once (the main window's timed poll and the
// dashboard's both ask at start-up), and the answers may come in either
// order. Each read is told apart by the user value it hands the plug-in, a
// number of its own, so that the stations of a device are stored once per
// round of reads and never replaced by those of an older read:
// - an answer older than the one stored last (a later read was stored
//   first) changes nothing;
// - an answer of a read that began before the last stored answer came (the
//   two read the device at the same time) replaces the current list but
//   adds no history: the stored answer's rows already stand for that moment;
// - any other answer replaces the list and joins the history.

struct ClientRead
{
    PollTarget *target = nullptr;
    QString agent;
    quint64 number = 0;        // the device's reads, counted from 1
    quint64 storedBefore = 0;  // the device's stored answers when it began
};

struct DeviceReads
{
    quint64 asked = 0;         // reads begun
    quint64 storedNumber = 0;  // the number of the read stored last
    quint64 stored = 0;        // answers stored
    QList<quintptr> open;      // the tokens of the reads not yet answered, oldest first
};

// A device that never answers keeps no more than this many reads open: the
// oldest is forgotten (its answer, should it still come, is ignored).
constexpr int kMaxOpenReads = 8;

// Under g_targetsMutex.
QHash<quintptr, ClientRead> g_clientReads;
QHash<QPair<PollTarget *, QString>, DeviceReads> g_deviceReads;
quintptr g_nextReadToken = 1;

// Held from the decision about an answer to the end of its writes, so that
// two answers for one device are stored one after the other, in the order
// they were decided.
QMutex g_storeMutex;

void *BeginClientRead(PollTarget *target, const QString &agent)
{
    QMutexLocker locker(&g_targetsMutex);
    DeviceReads &device = g_deviceReads[{target, agent}];
    const quintptr token = g_nextReadToken++;
    g_clientReads.insert(token, ClientRead{target, agent, ++device.asked, device.stored});
    device.open << token;
    while (device.open.size() > kMaxOpenReads)
        g_clientReads.remove(device.open.takeFirst());
    return reinterpret_cast<void *>(token);
}

// Forgets a read that ends without an answer to store.
void DropClientRead(void *user)
{
    QMutexLocker locker(&g_targetsMutex);
    const auto token = reinterpret_cast<quintptr>(user);
    const ClientRead read = g_clientReads.take(token);
    if (read.target)
        g_deviceReads[{read.target, read.agent}].open.removeOne(token);
}

// The read `user` stands for, while it is open.
bool FindClientRead(void *user, ClientRead *read)
{
    QMutexLocker locker(&g_targetsMutex);
    const auto found = g_clientReads.constFind(reinterpret_cast<quintptr>(user));
    if (found == g_clientReads.cend())
        return false;
    *read = found.value();
    return true;
}

enum class ClientAnswer { Unknown, Older, ListOnly, ListAndHistory };

// What to do with the answer of the read `user`; the read is closed.
ClientAnswer TakeClientRead(void *user)
{
    QMutexLocker locker(&g_targetsMutex);
    const auto token = reinterpret_cast<quintptr>(user);
    const ClientRead read = g_clientReads.take(token);
    if (!read.target)
        return ClientAnswer::Unknown;
    DeviceReads &device = g_deviceReads[{read.target, read.agent}];
    device.open.removeOne(token);
    if (read.number <= device.storedNumber)
        return ClientAnswer::Older;
    return device.stored == read.storedBefore ? ClientAnswer::ListAndHistory : ClientAnswer::ListOnly;
}

void ClientReadStored(const ClientRead &read)
{
    QMutexLocker locker(&g_targetsMutex);
    DeviceReads &device = g_deviceReads[{read.target, read.agent}];
    device.storedNumber = read.number;
    ++device.stored;
}

QString Text(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// The first plug-in whose capabilities record names the model.
const PluginExports *PluginForModel(const QList<PluginExports> &plugins, const QString &model)
{
    for (const PluginExports &plugin : plugins) {
        PlugModuleCaps caps;
        if (plugin.getModuleCaps && ReadModuleCaps(plugin.getModuleCaps, &caps)
            && QString::fromUtf8(caps.modelName) == model)
            return &plugin;
    }
    return nullptr;
}

// The poll's entry, or null; a missing entry goes to the action log the
// first time a poll finds it missing.
template <typename Fn>
Fn PollEntry(const PollContext &context, const PluginExports &plugin, Fn entry, const char *name,
             const QString &model)
{
    if (!entry && plugin.ReportOnce(name) && context.log)
        context.log->WriteLogFile(QStringLiteral("Plugin"),
                                  QStringLiteral("The plug-in of %1 does not export %2: its devices are not polled for it")
                                      .arg(model, QLatin1String(name)));
    return entry;
}

struct DeviceRow
{
    QString ip;
    QString mac;
    QString model;
};

QList<DeviceRow> ReadDevices(CADODatabase &db, bool activeOnly)
{
    CADORecordset rs(&db);
    if (activeOnly)
        rs.Open(QStringLiteral("SELECT * FROM DeviceTable WHERE IsActive=?"), {1});
    else
        rs.Open(QStringLiteral("SELECT * FROM DeviceTable"));
    QList<DeviceRow> devices;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        DeviceRow row;
        rs.GetFieldValue(QStringLiteral("IPAddress"), row.ip);
        rs.GetFieldValue(QStringLiteral("MacAddress"), row.mac);
        rs.GetFieldValue(QStringLiteral("ModelName"), row.model);
        devices << row;
    }
    return devices;
}

// A failure where the user cannot be asked (another thread): an error line.
void ReportError(const PollTarget &target, const QString &text)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ModalSeam::Error(nullptr, text);
    else
        MessageWindows::SendTextLine(target.frame, kCopyDataErrorLine, text);
}

void SendPollNotice(const PollTarget &target, quintptr type, const QString &agent, const QString &text)
{
    PollNoticeRecord record{agent, text};
    MessageWindows::SendMessage(target.frame, WM_MAINFRAME_NOTICE, type, reinterpret_cast<qintptr>(&record));
}

// Raises nMaxSTANumber of the device's row of each band to that band's
// current station count, where it is lower.
void UpdateMaxStations(CADODatabase &db, const QString &agent)
{
    CADORecordset bands(&db);
    bands.Open(QStringLiteral("SELECT STBand, COUNT(*) FROM TempStationTable WHERE APipAddress=? GROUP BY STBand"),
               {agent});
    for (; !bands.IsEOF(); bands.MoveNext()) {
        const QString band = bands.GetFieldValue(0).toString();
        const int count = bands.GetFieldValue(1).toInt();
        CADORecordset rows(&db);
        rows.Open(QStringLiteral("SELECT ID, sBand, nMaxSTANumber FROM ApBasicConfigTable WHERE IPAddress=? ORDER BY ID"),
                  {agent});
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const QString rowBand = rows.GetFieldValue(1).toString();
            const bool sameBand = rowBand == band || (Is24GHzBand(rowBand) && Is24GHzBand(band));
            if (sameBand && rows.GetFieldValue(2).toInt() < count) {
                db.Execute(QStringLiteral("UPDATE ApBasicConfigTable SET nMaxSTANumber=? WHERE ID=?"),
                           {count, rows.GetFieldValue(0)});
                break;
            }
        }
    }
}

// Writes one poll's stations (with `history`, into StationTable too);
// returns StationTable's row count.
int StoreStations(CADODatabase &db, const QString &agent, const QString &model, int count,
                  PlugResultItem **rows, bool history)
{
    const QDateTime now = QDateTime::currentDateTime();
    db.BeginTransaction();
    try {
        db.Execute(QStringLiteral("DELETE FROM TempStationTable WHERE APipAddress=?"), {agent});
        for (int i = 0; i < count; ++i) {
            const PlugClientRow &row = rows[i]->client;
            const QVariantList values = {Text(row.mac) + model, agent, Text(row.authentication),
                                         Text(row.ssidIndex), int(row.signal), Text(row.powerSave),
                                         Text(row.band), 1};
            if (history)
                db.Execute(QStringLiteral("INSERT INTO StationTable (MacAddress, APipAddress, Authentication, SSID, "
                                          "`Signal`, PowerSM, STBand, IsActive, DateTime) VALUES (?,?,?,?,?,?,?,?,?)"),
                           values + QVariantList{now});
            db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress, APipAddress, Authentication, "
                                      "SSID, `Signal`, PowerSM, STBand, IsActive) VALUES (?,?,?,?,?,?,?,?)"),
                       values);
        }
        UpdateMaxStations(db, agent);
        db.CommitTransaction();
    } catch (...) {
        db.RollbackTransaction();
        throw;
    }
    CADORecordset total(&db);
    total.Open(QStringLiteral("SELECT COUNT(*) FROM StationTable"));
    return total.IsEOF() ? 0 : total.GetFieldValue(0).toInt();
}

// The device's rows of a band (every 2.4 GHz label counts as one band);
// with an empty band, all its rows. The first row's ID, or an invalid value.
QVariant FindBandRow(CADODatabase &db, const QString &mac, const QString &band, bool anyBand)
{
    CADORecordset rs(&db);
    if (anyBand)
        rs.Open(QStringLiteral("SELECT ID FROM ApBasicConfigTable WHERE MacAddress=? ORDER BY ID"), {mac});
    else if (Is24GHzBand(band))
        rs.Open(QStringLiteral("SELECT ID FROM ApBasicConfigTable WHERE MacAddress=? AND "
                               "(sBand='802.11b' OR sBand='802.11g' OR sBand='802.11b/g') ORDER BY ID"),
                {mac});
    else
        rs.Open(QStringLiteral("SELECT ID FROM ApBasicConfigTable WHERE MacAddress=? AND sBand=? ORDER BY ID"),
                {mac, band});
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}

void StoreBasicRow(CADODatabase &db, const QString &agent, const QString &mac, const PlugBasicConfigRow &row,
                   bool anyBand)
{
    const QVariant id = FindBandRow(db, mac, Text(row.band), anyBand);
    // The row's first word is no field of the plug-in's rows: it stays 0.
    const QVariantList values = {Text(row.band), 0, Text(row.authentication), int(row.authenticationNumber),
                                 Text(row.ssid), Text(row.channel), Text(row.apMode), int(row.apModeNumber)};
    if (id.isValid()) {
        db.Execute(QStringLiteral("UPDATE ApBasicConfigTable SET sBand=?, nReserved=?, sAuthentication=?, "
                                  "nAuthentication=?, sSSID=?, sChannel=?, sApMode=?, nApMode=? WHERE ID=?"),
                   values + QVariantList{id});
    } else {
        db.Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (IPAddress, MacAddress, sBand, nReserved, "
                                  "sAuthentication, nAuthentication, sSSID, sChannel, sApMode, nApMode) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?)"),
                   QVariantList{agent, mac} + values);
    }
}

PollContext ContextOf(CFrameHost &host, CMainFrame &frame)
{
    PollContext context;
    context.database = host.Database();
    context.options = host.Options();
    context.log = &host.Log();
    context.frame = frame.FrameWindow();
    context.messageBar = frame.MessageBar();
    if (CAirwardenApp *app = CAirwardenApp::Instance())
        for (const PluginRecord &record : app->Plugins().Records())
            context.plugins << record.exports;
    return context;
}

} // namespace

bool Is24GHzBand(const QString &band)
{
    return band.contains(QLatin1String("11b")) || band.contains(QLatin1String("11g"));
}

void PollClients(const PollContext &context)
{
    if (!context.database)
        return;
    PollTarget *target = TargetFor(context);
    const QByteArray readCommunity = context.options.publicString.toUtf8();
    const QByteArray writeCommunity = context.options.privateString.toUtf8();
    try {
        for (const DeviceRow &device : ReadDevices(*context.database, true)) {
            const PluginExports *plugin = PluginForModel(context.plugins, device.model);
            if (!plugin)
                continue;
            try {
                if (const auto set = plugin->setSnmpParameter)
                    set(0, readCommunity.constData(), writeCommunity.constData(), context.options.snmpPort,
                        context.options.snmpResponseTimeOut);
                if (context.log)
                    context.log->WriteLogFile(QStringLiteral("GetClient"), QStringLiteral("fnGetClient IP:%1 ").arg(device.ip));
                const auto getClients = PollEntry(context, *plugin, plugin->getClientInfor,
                                                  kPlugGetClinetInforName, device.model);
                if (!getClients)
                    continue;
                const QByteArray ip = device.ip.toUtf8();
                const QByteArray mac = device.mac.toUtf8();
                void *read = BeginClientRead(target, device.ip);
                try {
                    getClients(ip.constData(), &GetClientCallBack, mac.constData(), read);
                } catch (...) {
                    DropClientRead(read);   // it never started
                    throw;
                }
            } catch (const CNVException &e) {
                if (context.messageBar)
                    context.messageBar->AddString(
                        UserText(UserTextId::DevicePluginError)
                            .replace(QLatin1String("%s"), QStringLiteral("%1"))
                            .arg(device.ip, e.GetErrorText()),
                        kPluginErrorColor);
            }
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(nullptr, e.GetErrorText());
    } catch (const CNVException &e) {
        ModalSeam::Error(nullptr, QStringLiteral("DoGetClientInfo ") + e.GetErrorText());
    }
}

void PollBasicConfig(const PollContext &context)
{
    if (!context.database)
        return;
    PollTarget *target = TargetFor(context);
    try {
        for (const DeviceRow &device : ReadDevices(*context.database, false)) {
            const PluginExports *plugin = PluginForModel(context.plugins, device.model);
            const auto getBasic = plugin ? PollEntry(context, *plugin, plugin->getBasicConfigInfor,
                                                     kPlugGetBasicConfigInforName, device.model)
                                         : nullptr;
            if (!getBasic)
                continue;
            const QByteArray ip = device.ip.toUtf8();
            const QByteArray mac = device.mac.toUtf8();
            getBasic(ip.constData(), &GetBasicConfigCallBack, mac.constData(), target);
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(nullptr, e.GetErrorText());
    }
}

void *CallbackUser(const PollContext &context)
{
    return TargetFor(context);
}

void *ClientReadUser(const PollContext &context, const QString &agent)
{
    return BeginClientRead(TargetFor(context), agent);
}

void RunClientPoll(CFrameHost &host, CMainFrame &frame)
{
    PollClients(ContextOf(host, frame));
}

void RunBasicConfigPoll(CFrameHost &host, CMainFrame &frame)
{
    PollBasicConfig(ContextOf(host, frame));
}

void GetClientCallBack(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    ClientRead read;
    PollTarget target;
    if (!header || header->status != 0 || !FindClientRead(user, &read) || !LiveTarget(read.target, &target)) {
        DropClientRead(user);
        return;
    }
    const QString agent = Text(header->agent);
    if (target.log)
        target.log->WriteLogFile(QStringLiteral("GetClientCallBack"),
                                 QStringLiteral("agentIP:%1 ClientNumber:%2 ").arg(agent).arg(count));
    QMutexLocker storeLock(&g_storeMutex);
    const ClientAnswer answer = TakeClientRead(user);
    if (answer == ClientAnswer::Unknown || answer == ClientAnswer::Older)
        return;   // a later read of the device is stored already
    int stationRows = 0;
    try {
        // The connection of this thread: a plug-in may call back from one of its own.
        CADODatabase &db = target.database->ForCurrentThread();
        stationRows = StoreStations(db, agent, Text(header->model), rows ? count : 0, rows,
                                    answer == ClientAnswer::ListAndHistory);
    } catch (const CADOException &e) {
        storeLock.unlock();
        ReportError(target, QStringLiteral("GetClientCallBack") + e.GetErrorText());
        return;
    }
    ClientReadStored(read);
    storeLock.unlock();
    SendPollNotice(target, kNoticeClients, agent, Text(header->text));
    if (stationRows > target.clientCountNotice) {
        MainFrameNotice notice;
        notice.text = UserText(UserTextId::ClientTableFull);
        MessageWindows::SendMessage(target.frame, WM_MAINFRAME_NOTICE, kNoticeTextLine,
                                    reinterpret_cast<qintptr>(&notice));
    }
}

void GetBasicConfigCallBack(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    PollTarget target;
    if (!header || header->status != 0 || count <= 0 || !rows || !LiveTarget(user, &target))
        return;
    const QString agent = Text(header->agent);
    const QString mac = Text(header->text);
    QString line = QStringLiteral("agentIP:%1 Band:%2 Channel :%3 ")
                       .arg(agent, Text(rows[0]->basic.band), Text(rows[0]->basic.channel));
    if (count > 1)
        line += QStringLiteral("Band:%1 Channel :%2 ").arg(Text(rows[1]->basic.band), Text(rows[1]->basic.channel));
    if (target.log)
        target.log->WriteLogFile(QStringLiteral("GetBasic"), line);
    try {
        CADODatabase &db = target.database->ForCurrentThread();
        StoreBasicRow(db, agent, mac, rows[0]->basic, count == 1);
        if (count > 1)
            StoreBasicRow(db, agent, mac, rows[1]->basic, false);
    } catch (const CADOException &e) {
        ReportError(target, QStringLiteral("GetBasicConfigCallBack") + e.GetErrorText());
    }
    SendPollNotice(target, kNoticeBasicConfig, agent, mac);
}

} // namespace InfoPolls
