#pragma once

#include "plugins/shell/plugin_page.h"

// Device information: firmware, the Ethernet interface (address source,
// address, mask, gateway, MAC), the MAC ranges of both radios and a summary
// of each radio. Read only.
class CDeviceInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CDeviceInfoPage(QWidget *parent = nullptr);

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowMacRanges();
};
