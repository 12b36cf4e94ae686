#pragma once

#include "plugins/shell/admin_page.h"

namespace Trv6830 {

// The family's Admin page (plugins/shell/admin_page.h) over the profile's
// objects: the address group is hidden on firmware that keeps neither
// ranges nor single addresses, the ping group without ping control, and
// the device's own Multi-SSID VLAN state is read with the VLAN objects.
class CAdminPage : public CAdminSettingsPage
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);
};

} // namespace Trv6830
