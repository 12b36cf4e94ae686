#pragma once

#include "plugins/shell/plugin_page.h"

namespace Trv6830 {

// How the access point takes its own address on the wired side: "Static
// (Manual)" with address, mask and gateway, or "Dynamic (DHCP)". A change to
// DHCP restarts the device once the set has been taken. Every read records
// the device's subnet mask for the workstation-address choice.
class CLanPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    bool IsStatic() const;

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    void OnApplied(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void ShowAddressRows();
    void OnApplyClicked();
    PageCheck CheckStatic() const;

    CPageBinder *m_lan = nullptr;
    CPageBinder *m_restart = nullptr;
    bool m_applying = false;
    // The address mode the last apply sent; its completion follows it.
    bool m_sentStatic = true;
};

} // namespace Trv6830
