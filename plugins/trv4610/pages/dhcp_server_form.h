#pragma once

#include "plugins/trv4610/pages/dhcp_server_page.h"

// The earlier revision's DHCP Server page: a form, never read from or
// written to the device. Its switch and two pools (dynamic and static, the
// shell's parts) are what the window's multi-device apply collects; its own
// Apply asks the window for that apply. The current leases are not offered.
class CDhcpServerFormPage : public CDhcpServerPage
{
    Q_OBJECT
public:
    explicit CDhcpServerFormPage(QWidget *parent = nullptr);

    // The family's record as a form.
    static const DhcpServerModel &FormRecord();
};
