// A model plug-in's exports: the eighteen extern "C" functions by which the
// hosts drive it (plugins/shell/plugin_contract.h, docs/plugins.md), over the
// build's model description. Every model plug-in compiles this file
// (aw_add_model_plugin); its version script keeps the exports the build
// carries and hides the rest. Failures are thrown as CNVException by value;
// every module of the suite shares libawcommon, so the host catches it by
// reference.

#include "common/ipv4_address.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "platform/ftp_server.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/command_queue.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/shell/plugin_settings.h"
#include "taskline/device_list_host.h"

#include <QApplication>
#include <QFile>
#include <QtEndian>

#include <cstring>
#include <utility>

#define PLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Host list columns the firmware upgrade reads.
constexpr int kColumnIp = 0;
constexpr int kColumnModel = 1;
constexpr int kColumnNetmask = 3;
constexpr int kColumnCommand = 6;
constexpr int kColumnStatus = 7;
// SNMP time-out of the reboot command, hundredths of a second.
constexpr int kRebootSnmpTimeout = 500;
constexpr char kAnyAddress[] = "0.0.0.0";

QString Text(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// Copies at most `size` - 1 bytes of the text and ends them with a zero, so
// that nothing is written past a buffer of `size` bytes and it stays a text.
void CopyText(char *out, int size, const QString &text)
{
    if (!out)
        return;
    const QByteArray bytes = text.toUtf8();
    const size_t length = size_t(qMin<qsizetype>(bytes.size(), size - 1));
    std::memcpy(out, bytes.constData(), length);
    out[length] = '\0';
}

// Where a device fetches its firmware: the host's server (its address, or
// the workstation address in the device's network when it serves on every
// address) or the remote server of the options.
struct FtpSource
{
    QString address;
    QString user;
    QString password;
};

FtpSource SourceFor(CFTPServer *server, const DeviceListHost &list, int row)
{
    FtpSource source;
    if (!server) {
        const FtpSettings ftp = ReadFtpSettings();
        return {ftp.remoteAddress, ftp.userName, ftp.password};
    }
    server->GetCurrentUser(source.user, source.password);
    source.address = server->GetIpAddress();
    if (source.address.isEmpty() || source.address == QLatin1String(kAnyAddress)) {
        QString local;
        // No address facing the device: the row shows "Invalid IP!" rather
        // than the device being sent to "0.0.0.0".
        source.address.clear();
        if (PluginPages::SelectLocalServerIpFor(&local, list.ItemText(row, kColumnIp), list.ItemText(row, kColumnNetmask)))
            source.address = local;
    }
    return source;
}

// The selected rows of this model that no other command occupies.
QList<int> UpgradeRows(const DeviceListHost &list)
{
    QList<int> rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.IsRowSelected(row) && list.ItemText(row, kColumnCommand).isEmpty()
            && list.ItemText(row, kColumnModel) == QLatin1String(ThisPluginModel().identity->modelName))
            rows << row;
    }
    return rows;
}

// Runs a hook of the description when the model has it.
template <class Hook, class... Args>
void Run(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

PLUG_EXPORT int PlugGetModuleCaps(PlugModuleCaps *caps)
{
    if (!caps || !CPlugInApp::Instance().IsStarted())
        return 0;
    const ModelIdentity &model = *ThisPluginModel().identity;
    std::strncpy(caps->modelName, model.modelName, kPlugCapsTextSize - 1);
    std::strncpy(caps->moduleText, model.moduleText, kPlugCapsTextSize - 1);
    std::strncpy(caps->bands, model.bands, kPlugCapsTextSize - 1);
    std::strncpy(caps->sysObjectId, model.sysObjectId, kPlugCapsTextSize - 1);
    caps->capability1 = model.capability1;
    caps->capability2 = model.capability2;
    if (model.writesCapabilityFlags)
        caps->capabilityFlags = model.capabilityFlags;
    return 1;
}

PLUG_EXPORT int PlugSetSnmpParameter(uint32_t address, const char *readCommunity,
                                    const char *writeCommunity, int port, int timeout)
{
    // A revision that reads four arguments keeps the contract's type all the
    // same, so the host's call always matches; the time-out is then the
    // session's, as if the host had passed none.
    if (!ThisPluginModel().identity->takesHostTimeout)
        timeout = SessionDefaults(SnmpSessionKind::Plugin).timeout;
    CPluginSettings::Module().SetSnmp(address, Text(readCommunity), Text(writeCommunity), port, timeout);
    return 0;
}

PLUG_EXPORT int PlugInit(const char *, int, int, CFTPServer *server)
{
    CPluginSettings &settings = CPluginSettings::Module();
    settings.SetFtpServer(server);
    if (!server)
        settings.SetFtp(ReadFtpSettings());
    // The page host ends the wait cursor once its pages are made.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!CPlugInApp::Instance().CreatePluginWindow())
        QApplication::restoreOverrideCursor();
    return 0;
}

PLUG_EXPORT int PlugSetAsIndividual()
{
    return 0;
}

PLUG_EXPORT int PlugSetAsMultiple()
{
    return 0;
}

PLUG_EXPORT int PlugShow()
{
    if (CPluginFrame *frame = CPlugInApp::Instance().MainWindow())
        frame->ShowOverHost();
    return 0;
}

PLUG_EXPORT int PlugExit()
{
    return CPlugInApp::Instance().DestroyPluginWindow();
}

PLUG_EXPORT int PlugSystemCmd(const char *agent, int command)
{
    const PluginModelDescription &model = ThisPluginModel();
    const SnmpVarEntry *table = model.systemCommand;
    int entry = -1;
    if (command == kPlugSystemRestartToo && model.applySettings) {
        table = model.applySettings;
        entry = 0;
    } else if (command == kPlugSystemRestart
               || (command == kPlugSystemRestartToo && model.restartOnCommand3)) {
        entry = 0;
    } else if (command == kPlugSystemFactoryReset) {
        entry = 1;
    } else {
        return 0;
    }
    if (!table)
        return 0;
    CSnmpRequest request(SnmpSessionKind::Plugin);
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(Text(agent)));
    request.varList = CSnmpVarList(table, SVT_SV);
    for (int i = 0; i < request.varList.GetCount(); ++i)
        request.varList.GetAt(i)->access = AccessInvalid;
    request.varList.GetAt(entry)->access = AccessReadWrite;
    request.varList.GetAt(entry)->value = QStringLiteral("1");
    request.Set(false);
    return 0;
}

PLUG_EXPORT int PlugGetConfigFile(const char *agent, const char *path, int groups)
{
    Run(ThisPluginModel().getConfigFile, Text(agent), QFile::decodeName(path ? path : ""), groups);
    return 0;
}

PLUG_EXPORT int PlugSetConfigFile(const char *agent, const char *path, int groups)
{
    Run(ThisPluginModel().setConfigFile, Text(agent), QFile::decodeName(path ? path : ""), groups);
    return 0;
}

PLUG_EXPORT int PlugGetClinetInfor(const char *agent, PlugResultCallback callback, const char *,
                                  void *user)
{
    Run(ThisPluginModel().getClients, Text(agent), callback, user);
    return 0;
}

PLUG_EXPORT int PlugGetTrafficInfor(const char *agent, PlugResultCallback callback, intptr_t,
                                   void *user)
{
    Run(ThisPluginModel().getTraffic, Text(agent), callback, user);
    return 0;
}

PLUG_EXPORT int PlugGetWepErr(const char *agent, PlugResultCallback callback, intptr_t, void *user)
{
    Run(ThisPluginModel().getErrors, Text(agent), callback, user);
    return 0;
}

PLUG_EXPORT int PlugGetBasicConfigInfor(const char *agent, PlugResultCallback callback,
                                       const char *text, void *user)
{
    Run(ThisPluginModel().getBasicConfig, Text(agent), Text(text), callback, user);
    return 0;
}

PLUG_EXPORT int PlugGetSystemInfo(const char *agent, char *firmware, char *mac, uint32_t *mask)
{
    const PluginModelDescription &model = ThisPluginModel();
    if (!model.systemInfo)
        return 0;
    CSnmpRequest request(SnmpSessionKind::Plugin);
    ApplyAgentSettings(&request, CPluginSettings::Module().Agent(Text(agent)));
    request.varList = CSnmpVarList(model.systemInfo, model.systemInfoListType);
    request.Get(true);
    // Cut to the contract's buffers, each text ending with its zero inside.
    CopyText(firmware, kPlugFirmwareBufferSize, request.varList.GetAt(0)->value);
    CopyText(mac, kPlugMacBufferSize, request.varList.GetAt(1)->value);
    if (mask) {
        quint32 bits = 0;   // 0 when the device's text is no address
        ParseIpv4(request.varList.GetAt(3)->value, Ipv4Syntax::Resolver, &bits);
        *mask = qToBigEndian(bits);
    }
    return 0;
}

PLUG_EXPORT int PlugUpgradeFirmware(CFTPServer *server, DeviceListHost *list, int,
                                   const char *firmwarePath, int downloadTime, int flashUpdateTime,
                                   int tolerance, int rebootTime)
{
    if (!list)
        return kPlugNothingQueued;
    const QList<int> rows = UpgradeRows(*list);
    if (rows.isEmpty())
        return kPlugNothingQueued;
    CommandQueue queue(server, list, ThisPluginModel().queueVariables);
    const QString path = QFile::decodeName(firmwarePath ? firmwarePath : "");
    for (const int row : rows) {
        const FtpSource source = SourceFor(server, *list, row);
        list->SetItemText(row, kColumnCommand, QString());
        list->SetItemText(row, kColumnStatus, QLatin1String(QueueStatus::Ready));
        queue.AddCommand(QueueCode::FtpTransfer, row, downloadTime, downloadTime + tolerance,
                         {source.address, source.user, source.password, path});
        queue.AddCommand(QueueCode::FirmwareUpdate, row, flashUpdateTime, 0);
    }
    queue.AddCommand(QueueCode::WaitForRows, -1, 0, flashUpdateTime + tolerance,
                     {QLatin1String(QueueStatus::Waiting)});
    queue.AddCommand(QueueCode::ResetCounter, -1, 0, 0);
    for (const int row : rows)
        queue.AddCommand(QueueCode::Reboot, row, kRebootSnmpTimeout, 0);
    queue.AddCommand(QueueCode::Pause, -1, 0, rebootTime);
    for (const int row : rows)
        queue.AddCommand(QueueCode::ChangeStatus, row, 0, 0,
                         {QLatin1String(QueueStatus::Waiting), QLatin1String(QueueStatus::Ready)});
    // Back from the reboot only when the device answers again, within the
    // tolerance after the reboot wait (models that name an object to read).
    queue.AddCommand(QueueCode::AwaitAnswers, -1, 0, tolerance);
    for (const int row : rows)
        queue.AddCommand(QueueCode::SuccessReport, row, 0, 0);

    CPlugInApp &app = CPlugInApp::Instance();
    app.runningQueue = &queue;
    queue.Run();
    app.runningQueue = nullptr;
    return 0;
}

PLUG_EXPORT int PlugUpFirCallBack()
{
    CommandQueue *queue = CPlugInApp::Instance().runningQueue;
    return queue ? queue->Cancel() : 0;
}

PLUG_EXPORT int PlugCmdAPI(int command, const char *agent, const void *word, void *argument,
                          PlugCmdCallback callback)
{
    if (const auto &entry = ThisPluginModel().commandEntry) {
        entry(command, Text(agent), word, argument, callback);
        return 0;
    }
    CPlugInApp::Instance().commandCallback = callback;
    switch (command) {
    case kPlugCmdRogueSurvey:
        Run(ThisPluginModel().startRogueSurvey, Text(agent), argument);
        break;
    case kPlugCmdDisconnectStation: {
        const auto *texts = static_cast<const char *const *>(argument);
        Run(ThisPluginModel().kickOff, Text(agent), Text(texts ? texts[0] : nullptr));
        break;
    }
    default:
        break;
    }
    return 0;
}

// The macros above belong to this file only.
#undef PLUG_EXPORT
