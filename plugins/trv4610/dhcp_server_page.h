/*
 * Offers the controls of the DHCP server form to other code, which reads and fills them directly
 * through the getters.
 */
#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class CNotifyIPAddressCtrl;

// The DHCP Server page: the server's state and its dynamic pool.
class CDhcpServerPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CDhcpServerPage(QWidget *parent = nullptr);

    // Entry 1: the server is enabled.
    CNotifyComboBox *State() const { return m_state; }
    // The getters return the live control, not its address value, so changes made through them
    // show on the page at once.
    CNotifyIPAddressCtrl *PoolStart() const { return m_start; }
    CNotifyIPAddressCtrl *PoolMask() const { return m_mask; }
    CNotifyIPAddressCtrl *PoolGateway() const { return m_gateway; }
    CNotifyIPAddressCtrl *PoolWins() const { return m_wins; }
    CNotifyIPAddressCtrl *PoolDns() const { return m_dns; }

private:
    // Set in the constructor and owned by the page through Qt's parent relation; callers must not
    // delete them.
    CNotifyComboBox *m_state;
    CNotifyIPAddressCtrl *m_start;
    CNotifyIPAddressCtrl *m_mask;
    CNotifyIPAddressCtrl *m_gateway;
    CNotifyIPAddressCtrl *m_wins;
    CNotifyIPAddressCtrl *m_dns;
};
