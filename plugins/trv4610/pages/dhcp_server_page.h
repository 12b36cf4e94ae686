#pragma once

#include "plugins/shell/plugin_page.h"

// The DHCP Server page: the server's state and its dynamic pool.
class CDhcpServerPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CDhcpServerPage(QWidget *parent = nullptr);

    // An enabled server needs valid pool addresses and mask.
    PageCheck Check() override;
    QStringList ConfigKeys() const override;

private:
    bool IsEnabled() const;
};
