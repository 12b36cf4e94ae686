#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class CNotifyIPAddressCtrl;

// The LAN page: the device's address, where it comes from, mask, gateway.
class CLanPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    // Entry 0: a static address.
    CNotifyComboBox *AddressSource() const { return m_source; }
    CNotifyIPAddressCtrl *IpAddress() const { return m_ip; }
    CNotifyIPAddressCtrl *SubnetMask() const { return m_mask; }
    CNotifyIPAddressCtrl *Gateway() const { return m_gateway; }

private:
    CNotifyComboBox *m_source;
    CNotifyIPAddressCtrl *m_ip;
    CNotifyIPAddressCtrl *m_mask;
    CNotifyIPAddressCtrl *m_gateway;
};
