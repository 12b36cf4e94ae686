#pragma once

#include "plugins/shell/dhcp_server_page.h"

// The TRV-4610's DHCP Server page (plugins/shell/dhcp_server_page.h) over
// its own objects. In a multi-device apply it hands over the server's state
// and, with the server on, its dynamic pool.
class CDhcpServerPage : public CDhcpServerSettingsPage
{
    Q_OBJECT
public:
    explicit CDhcpServerPage(QWidget *parent = nullptr);

    // The family's model record.
    static const DhcpServerModel &ModelRecord();

    // An enabled server needs valid pool addresses and mask.
    PageCheck Check() override;
    QStringList ConfigKeys() const override;

protected:
    // The page over another record of the family (a revision's form).
    CDhcpServerPage(const DhcpServerModel &model, QWidget *parent);

private:
    bool IsEnabled() const;
};
