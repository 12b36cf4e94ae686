#pragma once

#include "app/inventory/range_discovery.h"
#include "app/models/device_list_model.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

class CGroupView;
class CInventoryHost;
class CSnmpRequest;
class CTasklineAdapter;
namespace appwidgets { class CWaitDlg; }
using appwidgets::CWaitDlg;
struct DiscoveredValue;

// Finds the access points for the device view: over ZEMP through Taskline
// (Discover: every device that answers a broadcast, in passes) and over an
// SNMP address range (Advanced Discover). New devices reach the view's lists
// in batches while it runs; when it ends, the rows it touched, and rows never
// stored, are written into DeviceTable in one transaction. A reply that comes
// after that is stored at once.
class CDeviceDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceDiscovery(CGroupView &view);
    ~CDeviceDiscovery() override;

    // Command 32876: the ZEMP discovery; returns when its passes have run.
    void DiscoverDevices();
    // Command 32877: the range dialog, then the SNMP walk over the range,
    // which runs on after the command returns.
    void AdvancedDiscover();
    // Writes the rows that a discovery touched into DeviceTable.
    void InsertOrUpdateDevice();

    bool IsDiscovering() const { return m_discovering || m_rangeDiscovery; }
    // The range the dialog offers next: the first and last address the last
    // walk asked.
    QString RangeStart() const { return m_rangeStart; }
    QString RangeEnd() const { return m_rangeEnd; }
    // The pause of the SNMP discovery after each address (default 2 s).
    void SetAddressPause(int ms) { m_addressPause = ms; }

signals:
    // A discovery (either kind) has written its results.
    void DiscoveryFinished();

private:
    void OnDeviceDiscovered(int status, const QList<DiscoveredValue> &values);
    // Moves the new devices of a discovery into the lists; returns their rows.
    QList<int> FlushDiscovered();
    void UpdateDiscoveredRow(int row, const QStringList &values, bool outside);
    bool IsOutside(const QString &ip, const QString &mask);
    void StoreRows(const QList<int> &rows);
    void OnRangeDeviceFound(const RangeDevice &device);
    void OnRangeFinished(bool cancelled);

    CGroupView &m_view;
    CInventoryHost &m_host;
    CDeviceListModel *m_model;
    bool m_discovering = false;
    std::unique_ptr<CTasklineAdapter> m_tasklineAdapter;
    std::unique_ptr<CSnmpRequest> m_snmp;
    QList<DeviceListRow> m_discoveredRows;       // new devices not yet in the lists
    QHash<QString, int> m_discoveredByMac;        // MAC -> index in m_discoveredRows
    QSet<QString> m_touchedMacs;                  // devices this discovery heard from
    QTimer m_flushTimer;
    QHash<QString, bool> m_networkIsLocal;        // network address -> local
    QPointer<CRangeDiscovery> m_rangeDiscovery;
    QPointer<CWaitDlg> m_waitDlg;
    int m_cancelFlag = 0;
    QString m_rangeStart;
    QString m_rangeEnd;
    int m_addressPause = 2000;
};
