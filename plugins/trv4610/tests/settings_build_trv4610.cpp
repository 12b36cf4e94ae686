// What the TRV-4610 build's Status, System, LAN and Filter pages show.

#include "plugins/trv4610/tests/settings_build.h"

const trvtest::SettingsBuild &trvtest::ThisSettingsBuild()
{
    static const SettingsBuild build = [] {
        SettingsBuild b;
        b.statsSecondTitle = QStringLiteral("WLAN 802.11B/G Traffic Statistics");
        b.wdsSignalCaption = QStringLiteral("Signal");
        b.rebootingText = QStringLiteral("Device is rebooting,please wait...");
        return b;
    }();
    return build;
}
