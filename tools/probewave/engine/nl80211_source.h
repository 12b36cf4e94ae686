#pragma once

#include "tools/probewave/engine/scan_source.h"

#include <QTimer>

#include <memory>

class QSocketNotifier;
struct nl_sock;

// Scans through the kernel's nl80211 interface (libnl): triggers a scan on
// the interface, waits on the event loop for the new-scan-results event (or
// the wait's end) and reads the scan dump. Triggering needs CAP_NET_ADMIN;
// without it the results the system scanned last are read, and the first
// such scan says so.
class CNl80211Source : public IScanSource
{
    Q_OBJECT
public:
    // How long a triggered scan may take before the results are read anyway.
    static constexpr int kScanWaitMs = 5000;

    explicit CNl80211Source(QObject *parent = nullptr);
    ~CNl80211Source() override;

    QString Unavailable() const override;
    QList<AdapterEntry> Adapters() const override;
    bool StartScan(const QString &serviceName) override;
    bool Busy() const override { return m_busy; }

    // The wireless interfaces under a sysfs class folder (those with a
    // phy80211 link), the driver's name as description, sorted by name.
    static QList<AdapterEntry> WirelessInterfaces(const QString &classNetFolder);

private:
    void OnEvent();
    void Finish(const QString &note);
    int Trigger(unsigned ifindex);
    BssList Dump(unsigned ifindex, QString *problem);

    struct SocketDeleter
    {
        void operator()(nl_sock *socket) const;
    };
    std::unique_ptr<nl_sock, SocketDeleter> m_control;
    std::unique_ptr<nl_sock, SocketDeleter> m_events;
    int m_family = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_wait;
    unsigned m_ifindex = 0;
    bool m_busy = false;
    bool m_toldNoRight = false;
};
