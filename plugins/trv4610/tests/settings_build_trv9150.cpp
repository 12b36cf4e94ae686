// What the TRV-9150 build's Status, System, LAN and Filter pages show.

#include "plugins/trv4610/tests/settings_build.h"

// Fills one static object on the first call and returns that same object from then on. All five
// flags are set to the opposite of the struct's defaults; the three texts have no default.
const trvtest::SettingsBuild &trvtest::ThisSettingsBuild()
{
    static const SettingsBuild build = [] {
        SettingsBuild b;
        b.statsSecondTitle = QStringLiteral("WLAN 802.11G Traffic Statistics");
        b.wdsSignalCaption = QStringLiteral("Single");
        b.rebootingText = QStringLiteral("Device is rebooting,Please Wait...");
        b.testsConnection = false;
        b.lanWaitsFiveSeconds = true;
        b.filterBothBands = true;
        b.partitionWarns = false;
        b.macListRereads = true;
        return b;
    }();
    return build;
}
