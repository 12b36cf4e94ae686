#pragma once

#include "plugins/shell/dhcp_server_page.h"

namespace Trv6830 {

// The DHCP Server page (plugins/shell/dhcp_server_page.h) over the
// profile's objects, with the family's address rules; a row of the static
// pool is freed by writing it back as zeros.
class CDhcpServerPage : public CDhcpServerSettingsPage
{
    Q_OBJECT
public:
    explicit CDhcpServerPage(QWidget *parent = nullptr);

    static const DhcpServerModel &ModelRecord();
};

} // namespace Trv6830
