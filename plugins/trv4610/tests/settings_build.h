#pragma once

#include <QString>

namespace trvtest {

// What the Status, System, LAN and Filter pages of the program's build show
// and do where the family's builds differ; each program defines it beside
// the identity it builds its pages for (settings_build_<build>.cpp).
struct SettingsBuild
{
    // The Stats page's second group.
    QString statsSecondTitle;
    // The WDS list's fifth caption.
    QString wdsSignalCaption;
    // The wait dialog's words while the device restarts.
    QString rebootingText;
    // A refresh first asks the device for its sysDescr.
    bool testsConnection = true;
    // The LAN page waits 5 s for the device, whatever the host gave.
    bool lanWaitsFiveSeconds = false;
    // The WLAN partition and wireless MAC list offer both radios.
    bool filterBothBands = false;
    // Clearing "Ethernet to WLAN Access" shows a warning.
    bool partitionWarns = true;
    // A MAC list refresh while its list is being read reads again.
    bool macListRereads = false;
};

const SettingsBuild &ThisSettingsBuild();

} // namespace trvtest
