#pragma once

#include "plugins/shell/admin_page.h"

// The TRV-4610 family's Admin page (plugins/shell/admin_page.h) over its
// administration objects: the single addresses and the ping group stay
// shown on older firmware, the Multi-SSID page tells the VLAN state.
class CAdminPage : public CAdminSettingsPage
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);
    QStringList ConfigKeys() const override;
};
