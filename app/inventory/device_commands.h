#pragma once

#include "app/inventory/plugin_entries.h"
#include "app/inventory/set_ip_request.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CDeviceListModel;
class CGroupView;
class CInventoryHost;
class CSnmpRequest;
namespace appwidgets { class CWaitDlg; }
using appwidgets::CWaitDlg;
class CZempGatewayReader;

// The device view's commands on the selected devices: new addresses over ZEMP
// (Set IP), device passwords, telnet and web access, properties, deleting,
// the type marks, and the commands that go through the model's plug-in: its
// window (Update Config) and firmware upgrades. A guest runs none of them
// (the view checks before it asks).
//
// The address changes under way belong to this object; they end with it.
class CDeviceCommands : public QObject, public SetIPOwner
{
    Q_OBJECT
public:
    explicit CDeviceCommands(CGroupView &view);
    ~CDeviceCommands() override;

    // Command 32852: the Set IP dialog for the first selected row, then new
    // addresses for every selected row.
    void OnSetIp();
    void SetIPForDevices(const QString &startIp, const QString &mask, const QString &gateway);
    void SetDevicePassword();
    void OpenTelnet();
    void OpenWeb();
    void ShowProperties();
    void DeleteDevices();
    // 0: the mark of command 32878; 2: the rogue mark of 32880.
    void ToggleTypeMark(int index);

    // Update Config (and a double click on a row) or Upgrade Firmware; a
    // guest gets neither.
    void OnPluginCommand(int id);
    // Command 32856: the plug-in window of the first selected row's model for
    // the selected devices (several devices: the plug-in's multi-device
    // mode). The window stays open after the command returns; the plug-in
    // takes the frame's input meanwhile.
    void UpdateConfiguration();
    // Command 32857: a firmware file per model (CUpFirmwareDlg), then each
    // model's plug-in upgrades its selected devices, showing the progress in
    // their rows, behind a progress window that can cancel.
    void UpgradeFirmware();
    // Binds the exports that open the model's plug-in window, closing the
    // window of the plug-in bound before; false when no plug-in serves the
    // model.
    bool BindPluginForModel(const QString &model);
    const PluginWindowEntries &BoundPlugin() const { return m_plugin; }

    // The address changes under way.
    int PendingSetIpCount() const { return int(m_pendingSetIp.size()); }
    // Whether an address change of the device still runs.
    bool HasRunningRequest(const QString &mac) const;
    // The running address change of the device, or null.
    const CSetIPRequest *RunningRequest(const QString &mac) const;

    // SetIPOwner
    int FindRowByMac(const QString &mac) const override;
    void OnSetIPResult(const CSetIPRequest &request, bool ok, int row, const QString &text) override;
    void ShowError(const QString &text) override;

private:
    QString ZempPassword(int row) const;
    void OpenAddresses(const QList<int> &rows, const QString &scheme);
    CSnmpRequest *Snmp();
    // The devices can fetch files: the program runs its FTP server, or the
    // options name a remote one.
    bool IsFtpServerAvailable() const;
    // The selected rows for a command that has the devices fetch files; false,
    // with the message, when there is no FTP server or no selection.
    bool RequireFtpAndSelection(QList<int> *rows);
    // One synchronous get of the system group: whether the device answers.
    bool IsReachable(const QString &ip);
    // Hands one row to its model's plug-in; false when the upgrade ends
    // (no file for the model).
    bool UpgradeRow(int row, const QMap<QString, QString> &files, CWaitDlg *wait);
    // Stores the firmware text the plug-in showed on each of `rows` whose
    // device confirmed its upgrade, so the next listing shows the same. A
    // row whose text the plug-in left as it was before the run (`before`)
    // shows no new version: it gets the one the device now reports, or none
    // when the device does not say.
    void StoreUpgradedFirmware(const QList<int> &rows, const QHash<int, QString> &before);
    // The firmware version the device of `row` reports through its model's
    // plug-in (PlugGetSystemInfo); empty when it cannot be asked or does not
    // answer.
    QString DeviceFirmware(int row);

    CGroupView &m_view;
    CInventoryHost &m_host;
    CDeviceListModel *m_model;
    QList<QPointer<CSetIPRequest>> m_pendingSetIp;
    std::unique_ptr<CZempGatewayReader> m_gatewayReader;
    std::unique_ptr<CSnmpRequest> m_snmp;
    PluginWindowEntries m_plugin;
    int m_cancelFlag = 0;
};
