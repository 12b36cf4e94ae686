/*
 * Walks the range one address at a time as a loop through the event queue: Next sends an
 * asynchronous request, OnReply takes the answer and lets AskPlugin complete the device, and then
 * the pause timer, or a direct call for an unclaimed device, leads back to Next. m_current names
 * the address in flight, so Next must not run while a reply is still due. Cancelling only sets a
 * flag that Next reads, so Finished follows after the pending reply or pause.
 */
#include "app/inventory/range_discovery.h"

#include "app/core/plugin_loader.h"
#include "app/core/snmp_adapter.h"
#include "app/core/system_group.h"
#include "app/inventory/address_checks.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/plugin_contract.h"

#include <QtEndian>

#include <cstring>

CRangeDiscovery::CRangeDiscovery(CSnmpRequest *request, const CPluginRegistry &plugins,
                                 const Settings &settings, QObject *parent)
    : QObject(parent),
      m_request(request),
      m_plugins(plugins),
      m_settings(settings),
      m_adapter(std::make_unique<CSnmpAdapter>()),
      m_next(settings.first)
{
    // A repeating timer could call Next again while the following request is still unanswered.
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &CRangeDiscovery::Next);
    connect(m_adapter.get(), &CSnmpAdapter::ReplyReceived, this, &CRangeDiscovery::OnReply);
}

CRangeDiscovery::~CRangeDiscovery() = default;

void CRangeDiscovery::Start()
{
    // Queued, so that no signal is emitted before Start returns; if the object is destroyed first,
    // Qt drops the call.
    QTimer::singleShot(0, this, &CRangeDiscovery::Next);
}

void CRangeDiscovery::Next()
{
    if (m_finished)
        return;
    if (m_cancelled || m_next > m_settings.last) {
        m_finished = true;
        emit Finished(m_cancelled);
        return;
    }
    // With a last address of 4294967295 the counter goes on to 4294967296 and ends the walk; in 32
    // bits it would wrap to 0 and begin again.
    m_current = AddressText(quint32(m_next++));
    emit Searching(m_current);
    try {
        m_request->SetDefaults();
        ApplyAgentOptions(m_request, m_current, m_settings.agent);
        m_request->varList = CSnmpVarList(SystemGroupTable(), MVT_SV);
        m_request->GetAsync(CSnmpAdapter::Callback(), true, m_adapter->UserData());
    } catch (const CNVException &e) {
        emit AddressFailed(m_current, e.GetErrorText());
        Pause();
    }
}

void CRangeDiscovery::OnReply(const SnmpResult &result, const CSnmpVarList &variables)
{
    if (result.code != 0) {
        emit AddressFailed(m_current, result.message);
        Pause();
        return;
    }
    // A reply of another size is passed over without a signal. The check must stand before the
    // GetAt calls, which index entries of the full system group.
    if (variables.GetCount() != SystemGroupEntryCount) {
        Pause();
        return;
    }
    RangeDevice device;
    device.ipAddress = m_current;
    device.location = variables.GetAt(SysLocation)->value;
    try {
        if (!AskPlugin(variables.GetAt(SysObjectId)->value, &device)) {
            Next();   // nobody's device: on at once
            return;
        }
    } catch (const CNVException &e) {
        emit AddressFailed(m_current, e.GetErrorText());
        Pause();
        return;
    }
    if (!device.modelName.isEmpty())
        emit DeviceFound(device);
    Pause();
}

bool CRangeDiscovery::AskPlugin(const QString &sysObjectId, RangeDevice *device)
{
    const PluginRecord *record = nullptr;
    for (const PluginRecord &candidate : m_plugins.Records()) {
        if (candidate.sysObjectId == sysObjectId) {
            record = &candidate;
            break;
        }
    }
    if (!record)
        return false;
    device->modelName = record->model;
    // A record can claim the device while no loaded plug-in serves its model. The device is then
    // still reported, with firmware, MAC address and net mask empty.
    const PluginRecord *loaded = m_plugins.FindLoadedForModel(record->model);
    if (!loaded)
        return true;
    const QByteArray read = m_settings.agent.readCommunity.toUtf8();
    const QByteArray write = m_settings.agent.writeCommunity.toUtf8();
    if (record->setSnmpParameter)
        record->setSnmpParameter(0, read.constData(), write.constData(), m_settings.agent.port,
                                 m_settings.agent.timeout);
    // Without PlugGetSystemInfo (the load logged it) the device keeps its
    // model only.
    const PlugGetSystemInfoFn getSystemInfo = loaded->exports.getSystemInfo;
    if (!getSystemInfo)
        return true;
    // One byte more than the plug-in may fill, so every text ends.
    char firmware[kPlugFirmwareBufferSize] = {};
    char mac[kPlugMacBufferSize] = {};
    uint32_t mask = 0;
    getSystemInfo(m_current.toUtf8().constData(), firmware, mac, &mask);
    device->firmware = QString::fromUtf8(firmware, int(strnlen(firmware, kPlugFirmwareBufferSize)));
    device->macAddress = QString::fromUtf8(mac, int(strnlen(mac, kPlugMacBufferSize)));
    // The bytes ff ff ff 00 from the plug-in become the number 0xffffff00, the same host order in
    // which Next passes its addresses.
    device->netMask = AddressText(qFromBigEndian(mask));
    return true;
}

void CRangeDiscovery::Pause()
{
    m_pause.start(m_settings.pauseMs);
}
