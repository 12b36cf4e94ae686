#include "app/inventory/device_commands.h"

#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_exports.h"
#include "app/core/plugin_loader.h"
#include "app/core/system_group.h"
#include "app/inventory/address_checks.h"
#include "app/inventory/device_properties_dlg.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_host.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/set_ip_dlg.h"
#include "app/inventory/set_password_dlg.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/widgets/wait_dlg.h"
#include "app/inventory/zemp_gateway_reader.h"
#include "common/snmp/snmp_agent_settings.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "platform/ado_exception.h"
#include "platform/app_paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>

namespace {

constexpr char kCategoryConfigure[] = "Configure";
constexpr char kQueuedMark[] = ".....";
// FtpMethod: the program runs its own FTP server.
constexpr int kOwnFtpServer = 0;

// Gives a plug-in the program's SNMP settings for the device at `agent` (0:
// for every device the plug-in asks next); a plug-in without the export
// keeps its own.
void GiveAgentSettings(PlugSetSnmpParameterFn setSnmpParameter, uint32_t agent, const AppOptions &options)
{
    if (setSnmpParameter)
        setSnmpParameter(agent, options.publicString.toUtf8().constData(), options.privateString.toUtf8().constData(),
                         options.snmpPort, options.snmpResponseTimeOut);
}

// The firmware files of one upgrade as the program's FTP server lends them:
// a copy of each chosen file alone in a folder of its own (the plug-ins make
// the file's folder the devices' FTP home), inside a fresh folder in the
// server's home that only this user may open. Everything else beside the
// chosen files stays out of the devices' reach. The copies go with the
// object, however the upgrade ends.
class CFirmwareStaging
{
public:
    CFirmwareStaging() : m_folder(CMainFrame::FtpHomeFolder() + QStringLiteral("/upgrade-XXXXXX")) {}

    bool IsValid() const { return m_folder.isValid(); }

    // The copy of `file` the devices fetch; empty when it cannot be made.
    QString Stage(const QString &file)
    {
        const QString folder = m_folder.filePath(QString::number(++m_count));
        if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return QString();
        const QString copy = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!QFile::copy(file, copy))
            return QString();
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copy;
    }

private:
    QTemporaryDir m_folder;   // created with mode 0700
    int m_count = 0;
};

} // namespace

CDeviceCommands::CDeviceCommands(CGroupView &view)
    : m_view(view), m_host(view.Host()), m_model(view.Model())
{
}

CDeviceCommands::~CDeviceCommands()
{
    // Address changes still running end before the list they write to.
    for (const QPointer<CSetIPRequest> &request : std::as_const(m_pendingSetIp))
        delete request.data();
    // A plug-in window still open closes with the view.
    m_plugin.Release();
}

CSnmpRequest *CDeviceCommands::Snmp()
{
    if (!m_snmp)
        m_snmp = std::make_unique<CSnmpRequest>();
    return m_snmp.get();
}

int CDeviceCommands::FindRowByMac(const QString &mac) const
{
    return m_model->FindRowByMac(mac);
}

void CDeviceCommands::ShowError(const QString &text)
{
    m_view.ShowError(text);
}

bool CDeviceCommands::HasRunningRequest(const QString &mac) const
{
    return RunningRequest(mac) != nullptr;
}

const CSetIPRequest *CDeviceCommands::RunningRequest(const QString &mac) const
{
    for (const QPointer<CSetIPRequest> &request : m_pendingSetIp) {
        if (request && !request->IsFinished() && request->Mac() == mac)
            return request.data();
    }
    return nullptr;
}

// ---------------------------------------------------------------- plug-in commands

void CDeviceCommands::OnPluginCommand(int id)
{
    // A guest changes no device (the double click comes here directly).
    if (m_view.IsGuest())
        return;
    if (id == DeviceCmd::UpdateConfig)
        UpdateConfiguration();
    else if (id == DeviceCmd::UpgradeFirmware)
        UpgradeFirmware();
}

bool CDeviceCommands::IsFtpServerAvailable() const
{
    return m_host.Options().ftpMethod != kOwnFtpServer || m_host.FtpServer();
}

bool CDeviceCommands::RequireFtpAndSelection(QList<int> *rows)
{
    if (!IsFtpServerAvailable()) {
        m_view.ShowMessage(InventoryText(InventoryTextId::FtpServerIncorrect));
        return false;
    }
    return m_view.RequireSelection(rows);
}

bool CDeviceCommands::BindPluginForModel(const QString &model)
{
    // Closes the window of the plug-in bound before.
    m_plugin.Release();
    return m_plugin.Bind(m_host.Plugins(), model);
}

bool CDeviceCommands::IsReachable(const QString &ip)
{
    const AppOptions &options = m_host.Options();
    CSnmpRequest *snmp = Snmp();
    try {
        snmp->SetDefaults();
        ApplyAgentOptions(snmp, ip, options.AgentOptions());
        snmp->varList = CSnmpVarList(SystemGroupTable(), MVT_SV);
        snmp->Get(true);
        return true;
    } catch (const CNVException &) {
        return false;
    }
}

void CDeviceCommands::UpdateConfiguration()
{
    QList<int> rows;
    if (!RequireFtpAndSelection(&rows))
        return;
    const int first = rows.first();
    // Only the first row's model chooses the plug-in.
    const QString model = m_model->Text(first, DeviceColumn::ModelName);
    for (int row : std::as_const(rows)) {
        if (m_model->Record(row).setIpPending) {
            m_view.ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
            return;
        }
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            m_view.ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return;
        }
    }
    m_host.WriteLogFile(QStringLiteral("UPconfig"), QStringLiteral("before initPlugbyModule"));
    if (!BindPluginForModel(model)) {
        m_view.ShowMessage(InventoryText(InventoryTextId::ModuleNotSupported));
        return;
    }
    if (const char *missing = m_plugin.MissingEntry(rows.size() > 1)) {
        // Its window was never opened: nothing to close.
        m_plugin = PluginWindowEntries();
        ShowError(MissingExportText(model, missing));
        return;
    }
    const FirmwareVersion version = ParseFirmwareVersion(m_model->Text(first, DeviceColumn::Firmware));
    const QString ip = m_model->Text(first, DeviceColumn::IpAddress);
    // A device that does not answer still gets its window, under the
    // inactive picture.
    m_view.ShowRowActive(first, IsReachable(ip));

    GiveAgentSettings(m_plugin.setSnmpParameter, PluginAgentAddress(ip), m_host.Options());
    if (m_plugin.init)
        m_plugin.init(version.region.toUtf8().constData(), version.major, version.minor, m_host.FtpServer());
    const PlugSetAsFn setAs = rows.size() > 1 ? m_plugin.setAsMultiple : m_plugin.setAsIndividual;
    if (setAs)
        setAs();
    if (m_plugin.show)
        m_plugin.show();
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Update Configuration for some devices"));
}

void CDeviceCommands::UpgradeFirmware()
{
    QList<int> rows;
    if (!RequireFtpAndSelection(&rows))
        return;
    QStringList models;
    for (int row : std::as_const(rows)) {
        const QString model = m_model->Text(row, DeviceColumn::ModelName);
        if (!models.contains(model))
            models << model;
        // A row takes part only while its command column is empty.
        m_model->SetText(row, DeviceColumn::Action, QString());
    }
    // A plug-in without the upgrade export is passed over; the message bar
    // says so.
    for (const QString &model : std::as_const(models)) {
        const PluginUpgradeEntries plugin = FindUpgradeEntries(m_host.Plugins(), model);
        if (plugin.found && !plugin.upgradeFirmware)
            m_view.InfoLine(MissingExportText(model, kPlugUpgradeFirmwareName));
    }
    CUpFirmwareDlg dialog(m_host.Database(), m_host.Options().ftpMethod, &m_view);
    dialog.SetModels(models);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    QMap<QString, QString> files = dialog.Files();
    // The program's own server serves copies of the chosen files only.
    std::unique_ptr<CFirmwareStaging> staging;
    if (m_host.Options().ftpMethod == kOwnFtpServer) {
        AppPaths::MakePrivateFolder(CMainFrame::FtpHomeFolder());
        staging = std::make_unique<CFirmwareStaging>();
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it.value().isEmpty())
                continue;   // reported when the model's row comes
            const QString copy = staging->IsValid() ? staging->Stage(it.value()) : QString();
            if (copy.isEmpty()) {
                ShowError(QStringLiteral("Upgrade firmware: %1 cannot be handed to the FTP server").arg(it.value()));
                return;
            }
            it.value() = copy;
        }
    }

    // What the rows show before the run: a plug-in that does not write the
    // new version leaves these.
    QHash<int, QString> firmwareBefore;
    for (int row : std::as_const(rows))
        firmwareBefore.insert(row, m_model->Text(row, DeviceColumn::Firmware));

    // The progress window takes the program's input while the plug-ins work;
    // their queues keep the events turning, so it can cancel.
    m_cancelFlag = 0;
    auto *wait = new CWaitDlg(&m_view);
    wait->setWindowTitle(InventoryText(InventoryTextId::UpgradeTitle));
    wait->SetLabel(InventoryText(InventoryTextId::Upgrading));
    wait->SetAnimation(CProgressAnimation::Kind::Firmware);
    wait->SetCancelFlag(&m_cancelFlag);
    wait->setWindowModality(Qt::ApplicationModal);
    wait->Start();
    bool completed = true;
    for (int row : std::as_const(rows)) {
        if (!UpgradeRow(row, files, wait)) {
            completed = false;
            break;
        }
        if (m_cancelFlag != 0) {
            m_view.InfoLine(InventoryText(InventoryTextId::UserAbort));
            break;
        }
    }
    wait->Finish();
    wait->deleteLater();
    StoreUpgradedFirmware(rows, firmwareBefore);
    if (staging) {
        staging.reset();
        // The devices' login goes back to the server's home.
        if (CFTPServer *server = m_host.FtpServer()) {
            QString user;
            QString password;
            server->GetCurrentUser(user, password);
            server->UpdateHomeDir(CMainFrame::FtpHomeFolder(), user);
        }
    }
    if (completed)
        m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Update firmware for some devices"));
}

bool CDeviceCommands::UpgradeRow(int row, const QMap<QString, QString> &files, CWaitDlg *wait)
{
    const QString model = m_model->Text(row, DeviceColumn::ModelName);
    const QString path = files.value(model);
    if (path.isEmpty()) {
        wait->hide();
        m_view.ShowMessage(InventoryText(InventoryTextId::FirmwareFileMissing).replace(QLatin1String("%s"), model));
        return false;
    }
    const PluginUpgradeEntries plugin = FindUpgradeEntries(m_host.Plugins(), model);
    if (!plugin.found)
        return true;
    const PlugUpFirCallBackFn cancel = plugin.upFirCallBack;
    wait->SetCancelFunction([cancel] {
        if (cancel)
            cancel();
    });
    const AppOptions &options = m_host.Options();
    GiveAgentSettings(plugin.setSnmpParameter, 0, options);
    // A plug-in without the export is passed over. The call upgrades every
    // selected row of its model at once and returns when its queue has run;
    // for the model's further rows it finds them busy and returns at once.
    // The plug-in reads and writes the rows through the view (DeviceListHost).
    if (plugin.upgradeFirmware)
        plugin.upgradeFirmware(m_host.FtpServer(), &m_view, row, QFile::encodeName(path).constData(),
                               options.fwDownloadTime, options.fwFlashUpdateTime, options.timingTolerance,
                               options.rebootTime);
    return true;
}

void CDeviceCommands::StoreUpgradedFirmware(const QList<int> &rows, const QHash<int, QString> &before)
{
    const CDeviceStore store = m_view.Store();
    try {
        for (int row : rows) {
            // "OK" is the plug-in's mark of a device that took its firmware.
            if (row >= m_model->rowCount() || m_model->Text(row, DeviceColumn::Result) != QLatin1String("OK"))
                continue;
            QString firmware = m_model->Text(row, DeviceColumn::Firmware);
            // The old version is no longer the device's: the row and the
            // store take the device's word, or no version.
            if (firmware == before.value(row)) {
                firmware = DeviceFirmware(row);
                m_model->SetText(row, DeviceColumn::Firmware, firmware);
            }
            store.SetFirmware(m_model->Text(row, DeviceColumn::MacAddress), firmware);
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

QString CDeviceCommands::DeviceFirmware(int row)
{
    const PluginRecord *plugin = m_host.Plugins().FindLoadedForModel(m_model->Text(row, DeviceColumn::ModelName));
    if (!plugin || !plugin->exports.getSystemInfo)
        return QString();
    GiveAgentSettings(plugin->exports.setSnmpParameter, 0, m_host.Options());
    // The contract's buffers; a text the plug-in fills to the end is cut there.
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    try {
        plugin->exports.getSystemInfo(m_model->Text(row, DeviceColumn::IpAddress).toUtf8().constData(), firmware,
                                      mac, &mask);
    } catch (const CNVException &) {
        return QString();
    }
    return QString::fromUtf8(firmware, int(strnlen(firmware, kPlugFirmwareBufferSize)));
}

// ---------------------------------------------------------------- addresses and access

QString CDeviceCommands::ZempPassword(int row) const
{
    const DeviceRowRecord &record = m_model->Record(row);
    const QString model = m_model->Text(row, DeviceColumn::ModelName);
    // "both": the login name and the password together, without a separator.
    if (m_host.Plugins().GetPluginAuthMethod(model) == 1)
        return record.accessName + record.accessPassword;
    return record.accessPassword;
}

void CDeviceCommands::OnSetIp()
{
    const CmdQueueAttachCtrlFn attachCtrl = m_view.AttachCtrlEntry();
    if (attachCtrl && m_host.TasklineQueue())
        attachCtrl(m_host.TasklineQueue(), &m_view);
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    const int row = rows.first();
    SetIpDevice device;
    device.mac = m_model->Text(row, DeviceColumn::MacAddress);
    device.ipAddress = m_model->Text(row, DeviceColumn::IpAddress);
    device.netMask = m_model->Text(row, DeviceColumn::NetMask);
    device.modelName = m_model->Text(row, DeviceColumn::ModelName);
    device.zempPassword = ZempPassword(row);
    try {
        if (!m_gatewayReader)
            m_gatewayReader = std::make_unique<CZempGatewayReader>(m_host.ZempLocalAddress());
    } catch (const CNVException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    CSetIPDlg dialog(m_gatewayReader.get(), m_host.Plugins(), device, m_host.Options().voraSetTimeout, &m_view);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    SetIPForDevices(dialog.IpAddress(), dialog.SubnetMask(), dialog.Gateway());
}

void CDeviceCommands::SetIPForDevices(const QString &startIp, const QString &mask, const QString &gateway)
{
    const QList<int> rows = m_view.SelectedRows();
    CAddressRange range(startIp);
    // How many rows show each address now.
    QHash<QString, int> shown;
    for (int row = 0; row < m_model->rowCount(); ++row)
        ++shown[m_model->Text(row, DeviceColumn::IpAddress)];
    const CPluginRegistry &plugins = m_host.Plugins();
    const AppOptions &options = m_host.Options();
    for (int row : rows) {
        DeviceRowRecord &record = m_model->Record(row);
        if (record.setIpPending) {
            m_view.ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
            return;
        }
        m_model->SetText(row, DeviceColumn::Result, QLatin1String(kQueuedMark));
        const QString own = m_model->Text(row, DeviceColumn::IpAddress);
        const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
        const QString address = range.Next([&](const QString &candidate) {
            return shown.value(candidate) - (candidate == own ? 1 : 0) > 0;
        });
        if (address.isEmpty()) {
            m_view.ShowMessage(QStringLiteral("Error: No free IP address left from %1 to %2%3 for %4!")
                                   .arg(startIp, range.Prefix())
                                   .arg(CAddressRange::kLastHost)
                                   .arg(mac));
            return;
        }
        const QString model = m_model->Text(row, DeviceColumn::ModelName);
        const QString password = ZempPassword(row);
        int setTimeout = options.voraSetTimeout;
        int rebootTime = options.rebootTime;
        int getTimeout = options.voraSetTimeout;
        plugins.GetPluginZempTimes(model, setTimeout, rebootTime, getTimeout);
        record.setIpPending = true;
        try {
            auto *request = new CSetIPRequest(m_model, row, password, address, mask, gateway,
                                              plugins.GetPluginAuthFlag(model), 1, m_host.ZempLocalAddress(), this);
            request->SetTiming(setTimeout, rebootTime);
            request->SetOwner(this);
            connect(request, &CSetIPRequest::Finished, request, &QObject::deleteLater);
            m_pendingSetIp.append(request);
            request->Start();
        } catch (const CNVException &e) {
            m_model->Record(row).setIpPending = false;
            ShowError(e.GetErrorText());
            return;
        }
    }
    m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Setting IP Address for devices"));
}

void CDeviceCommands::OnSetIPResult(const CSetIPRequest &request, bool ok, int row, const QString &text)
{
    if (ok) {
        if (row >= 0)
            m_model->SetText(row, DeviceColumn::Action, QStringLiteral("OK"));
        // The device has its new address whether or not it is listed now.
        try {
            m_view.Store().SetAddress(request.Mac(), request.NewIp(), request.NewMask());
        } catch (const CADOException &e) {
            ShowError(e.GetErrorText());
        }
        if (row >= 0)
            m_model->Record(row).ipAddress = request.NewIp();
    } else if (row >= 0) {
        // DeviceTable keeps the old address, and so does the row: the
        // request showed the new one as soon as the device took it, before
        // the reboot that confirms it.
        m_model->SetText(row, DeviceColumn::IpAddress, request.OldIp());
        m_model->SetText(row, DeviceColumn::NetMask, request.OldMask());
        m_model->SetText(row, DeviceColumn::Action, QStringLiteral("Unsuccess!"));
    }
    if (row >= 0)
        m_model->Record(row).setIpPending = false;
    for (qsizetype i = 0; i < m_pendingSetIp.size(); ++i) {
        if (m_pendingSetIp[i] == &request) {
            m_pendingSetIp.removeAt(i);
            break;
        }
    }
    MessageWindows::SendTextLine(FindMainFrameWindow(), kCopyDataInfoLine, QStringLiteral(": Set IP ") + text);
}

void CDeviceCommands::SetDevicePassword()
{
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    CSetPasswordDlg dialog(&m_view);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    const QString user = dialog.UserName();
    const QString password = dialog.Password();
    QString macs;
    try {
        for (int row : rows) {
            const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
            m_view.Store().SetAccess(mac, user, password);
            DeviceRowRecord &record = m_model->Record(row);
            record.accessName = user;
            record.accessPassword = password;
            macs += mac + QLatin1Char(' ');
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Set Password for  ") + macs);
}

void CDeviceCommands::OpenTelnet()
{
    const QList<int> rows = m_view.SelectedReportRows();
    if (rows.isEmpty()) {
        m_view.ShowMessage(InventoryText(InventoryTextId::CannotConnect));
        return;
    }
    OpenAddresses(rows, QStringLiteral("telnet://"));
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Open telnet "));
}

void CDeviceCommands::OpenWeb()
{
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    OpenAddresses(rows, QStringLiteral("http://"));
    m_host.AppLog(QLatin1String(kCategoryConfigure), QStringLiteral("Open web "));
}

// Hands each row's address, after `scheme`, to the desktop's program for it;
// a row without a usable address says it cannot be reached.
void CDeviceCommands::OpenAddresses(const QList<int> &rows, const QString &scheme)
{
    for (int row : rows) {
        const QString ip = m_model->Text(row, DeviceColumn::IpAddress);
        if (!IsDottedIpv4(ip)) {
            m_view.ShowMessage(InventoryText(InventoryTextId::CannotConnect));
            continue;
        }
        QDesktopServices::openUrl(QUrl(scheme + ip));
    }
}

void CDeviceCommands::ShowProperties()
{
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    const int row = rows.first();
    DeviceProperties device;
    device.ipAddress = m_model->Text(row, DeviceColumn::IpAddress);
    device.modelName = m_model->Text(row, DeviceColumn::ModelName);
    device.macAddress = m_model->Text(row, DeviceColumn::MacAddress);
    device.location = m_model->Text(row, DeviceColumn::Location);
    device.deviceId = m_model->Record(row).deviceId;
    const CDeviceStore store = m_view.Store();
    CDevicePropertiesDlg dialog(Snmp(), m_host.Options(), store, m_model, device, &m_view);
    ModalSeam::Exec(&dialog);
}

// ---------------------------------------------------------------- the inventory

void CDeviceCommands::DeleteDevices()
{
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    if (m_model->Record(rows.first()).setIpPending) {
        m_view.ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
        return;
    }
    if (!ModalSeam::AskYesNo(&m_view, InventoryText(InventoryTextId::ConfirmDelete)))
        return;
    const CDeviceStore store = m_view.Store();
    try {
        for (int row : std::as_const(rows)) {
            const DeviceRowRecord &record = m_model->Record(row);
            if (record.setIpPending) {
                m_view.ShowMessage(InventoryText(InventoryTextId::DevicesBusy));
                break;
            }
            const QString mac = m_model->Text(row, DeviceColumn::MacAddress);
            const QString ip = m_model->Text(row, DeviceColumn::IpAddress);
            if (record.deviceId > 0) {
                if (m_view.Mode() == CGroupView::ListingMode::AllDevices)
                    store.DeleteDevice(record.deviceId, mac, ip);
                else
                    store.RemoveFromGroup(record.deviceId, m_view.ListedGroup(), m_view.ListedCategory(),
                                          record.type);
            }
            m_host.AppLog(QLatin1String(kCategoryGroup), QStringLiteral("Delete devices:%1/%2").arg(mac, ip));
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
    m_view.FreeRowRecords();
    m_view.FillFromQuery(DeviceQuery::AllDevices());
}

void CDeviceCommands::ToggleTypeMark(int index)
{
    QList<int> rows;
    if (!m_view.RequireSelection(&rows))
        return;
    for (int row : std::as_const(rows)) {
        if (m_model->Row(row).smallPicture == SmallPicture::Outside) {
            m_view.ShowMessage(InventoryText(InventoryTextId::CannotConfigure));
            return;
        }
    }
    const CDeviceStore store = m_view.Store();
    try {
        for (int row : std::as_const(rows)) {
            DeviceRowRecord &record = m_model->Record(row);
            int type = record.type;
            int picture;
            if (index == 2) {
                if (type & DeviceType::Rogue) {
                    type &= ~DeviceType::Rogue;
                    picture = TypePicture(type);
                } else {
                    type = (type | DeviceType::Rogue) & ~DeviceType::Marked;
                    picture = SmallPicture::Rogue;
                }
                if (!record.active)
                    picture = SmallPicture::Inactive;
                if (record.outside)
                    picture = SmallPicture::Outside;
            } else if (type & DeviceType::Marked) {
                type &= ~DeviceType::Marked;
                picture = record.outside ? SmallPicture::Outside : TypePicture(type);
            } else {
                type = (type | DeviceType::Marked) & ~DeviceType::Rogue;
                picture = SmallPicture::Outside;
            }
            store.SetType(m_model->Text(row, DeviceColumn::MacAddress), type);
            record.type = type;
            m_model->SetSmallPicture(row, picture);
            m_model->SetLargePicture(row, m_view.Pictures().LargeImageIndex(record.active, type,
                                                                            m_model->Text(row, DeviceColumn::ModelName)));
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}
