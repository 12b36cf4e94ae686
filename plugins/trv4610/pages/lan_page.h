#pragma once

#include "plugins/shell/plugin_page.h"

class CPageBinder;

// The LAN page: whether the device takes a static address (address, mask,
// gateway, two DNS servers) or one by DHCP. A change to DHCP restarts the
// device; a read keeps the device's mask for the choice of the workstation
// address (PageHelpers::DeviceSubnetMask).
class CLanPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    // The multi-device apply's check: a static address needs a valid
    // address, mask and gateway.
    PageCheck Check() override;
    QStringList ConfigKeys() const override;
    // The device's address as the page shows it now.
    QString Address() const;

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    void OnApplied(const SnmpResult &result) override;

private:
    bool IsStatic() const;
    void ShowAddressRows();
    // The page's own apply: the question before a change to DHCP, the
    // checks of a static address.
    void OnApplyClicked();
    // The page's own apply checks the DNS servers (when given) too.
    PageCheck CheckOwnApply() const;

    CPageBinder *m_lan = nullptr;
    CPageBinder *m_restart = nullptr;
    bool m_applying = false;
};
