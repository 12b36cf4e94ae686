#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace Trx5720 {

// The values this model's pages read from one another, joined once every
// page of a window is made (the description's pagesMade): each is a source
// callback of the page that holds it, never a page reaching into another.
// A value whose page has not landed, or has not read the device yet, reads
// as its first value (the "OverWds" marker 0, the VLAN status off, the AP
// mode's first item, empty texts and lists), so pages land in any order.
class CPageSources : public QObject
{
    Q_OBJECT
public:
    // The sources of `window` (the window's own, which Sources() finds).
    explicit CPageSources(QObject *window = nullptr);
    ~CPageSources() override;

    // The information page's marker: 1 once a page has set it.
    std::function<int()> overWds;
    // The VLAN page's "VLAN Status".
    std::function<bool()> vlanStatus;
    // The band page's Multi-SSID state and its AP mode's index.
    std::function<int()> mssidState;
    std::function<int()> apModeIndex;
    // The LAN page's address field.
    std::function<QString()> lanAddress;
    // The client information page's stations (MAC texts), in table order.
    std::function<QStringList()> clients;
    // Loads the wireless page's refresh runs on other pages: the VLAN status,
    // the Multi-SSID state and table (their replies routed to the wireless
    // page) and the performance values. No-ops until those pages are made.
    std::function<void()> loadVlanTable;
    std::function<void()> loadMultiSsidForWireless;
    std::function<void()> refreshPerformance;

    Q_INVOKABLE int OverWds() const { return overWds(); }
    Q_INVOKABLE bool VlanStatus() const { return vlanStatus(); }
    Q_INVOKABLE int MssidState() const { return mssidState(); }
    Q_INVOKABLE int ApModeIndex() const { return apModeIndex(); }
    Q_INVOKABLE QString LanAddress() const { return lanAddress(); }
    Q_INVOKABLE QStringList Clients() const { return clients(); }

private:
    const QObject *m_window;
};

// The open window's sources; first values without a window.
const CPageSources &Sources();

} // namespace Trx5720
