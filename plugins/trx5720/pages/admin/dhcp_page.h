#pragma once

#include "plugins/shell/dhcp_server_page.h"
#include "plugins/trx5720/pages/apply_step.h"

namespace Trx5720 {

// The DHCP Server page (plugins/shell/dhcp_server_page.h) over this model's
// objects: a dynamic pool kept as its first and last address, lease tables
// the device rebuilds on request, static rows freed by their index. A pool
// write ends in the window's apply step (the wait, then the device taking
// its new settings).
class CDhcpPage : public CSteppedPage<CDhcpServerSettingsPage>
{
    Q_OBJECT
public:
    explicit CDhcpPage(QWidget *parent = nullptr);

    static const DhcpServerModel &ModelRecord();
};

} // namespace Trx5720
