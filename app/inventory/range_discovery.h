#pragma once

#include "common/snmp/snmp_agent_settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class CPluginRegistry;
class CSnmpAdapter;
class CSnmpRequest;
class CSnmpVarList;
struct SnmpResult;
struct SnmpVarEntry;


// A device the SNMP discovery found.
struct RangeDevice
{
    QString ipAddress;
    QString modelName;
    QString macAddress;
    QString netMask;
    QString firmware;
    QString location;
};

// Walks an address range over SNMP: asks each address for its system group;
// when a loaded plug-in claims the device's sysObjectID, that plug-in is
// asked for the device's firmware, MAC address and net mask. After every
// address that answered or failed it pauses before the next one, so the
// devices are not flooded. Runs on the thread that starts it, without
// blocking it: each step waits for its SNMP reply through the event loop.
class CRangeDiscovery : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        quint32 first = 0;
        quint32 last = 0;
        SnmpAgentOptions agent;
        int pauseMs = 2000;
    };

    CRangeDiscovery(CSnmpRequest *request, const CPluginRegistry &plugins, const Settings &settings,
                    QObject *parent = nullptr);
    ~CRangeDiscovery() override;

    // Starts the walk; a range whose last address lies below its first asks
    // nothing and finishes at once (queued).
    void Start();
    // The walk stops before its next address.
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

signals:
    void Searching(const QString &address);
    void DeviceFound(const RangeDevice &device);
    // The address's exchange failed with the text.
    void AddressFailed(const QString &address, const QString &text);
    void Finished(bool cancelled);

private:
    void Next();
    void OnReply(const SnmpResult &result, const CSnmpVarList &variables);
    // The plug-in's part; false when no plug-in claims the device.
    bool AskPlugin(const QString &sysObjectId, RangeDevice *device);
    void Pause();

    CSnmpRequest *m_request;
    const CPluginRegistry &m_plugins;
    Settings m_settings;
    std::unique_ptr<CSnmpAdapter> m_adapter;
    QTimer m_pause;
    quint64 m_next = 0;   // beyond 32 bits when the range ends at 255.255.255.255
    QString m_current;
    bool m_cancelled = false;
    bool m_finished = false;
};
