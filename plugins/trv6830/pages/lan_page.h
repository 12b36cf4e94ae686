#pragma once

#include "plugins/shell/plugin_page.h"

namespace Trv6830 {

// How the access point takes its own address on the wired side: "Static
// (Manual)" with address, mask and gateway, or "Dynamic (DHCP)". A change to
// DHCP restarts the device once the set has been taken (a model with the
// Ethernet port type: every set does, and the port type is shown while the
// device answers for it and, once every check has passed, written first,
// its success told before the LAN set starts). Every read records the
// device's subnet mask for the workstation-address choice.
class CLanPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    bool IsStatic() const;
    // The device's address as the page shows it now.
    QString Address() const;

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;
    // With the port type shown: the port type, then (once the device took
    // it) the LAN settings.
    QList<PageStep> OrderedWrites() override;

private:
    void ShowAddressRows();
    void OnApplyClicked();
    PageCheck CheckStatic() const;
    void ReadPortType();

    CPageBinder *m_lan = nullptr;
    CPageBinder *m_restart = nullptr;
    CPageBinder *m_portType = nullptr;
    bool m_portTypeRead = false;
    bool m_applying = false;
    // The address mode the last apply sent; its completion follows it.
    bool m_sentStatic = true;
};

} // namespace Trv6830
