#pragma once

#include "plugins/shell/plugin_page.h"

// The LAN page: the device's address, where it comes from, mask, gateway.
class CLanPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    // A static address needs a valid address, mask and gateway.
    PageCheck Check() override;
    QStringList ConfigKeys() const override;

private:
    bool IsStatic() const;
};
