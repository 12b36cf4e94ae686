#include "plugins/trv6830/trv6830_model.h"

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/device_config_file.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/option_lists.h"

namespace Trv6830 {

PluginModelDescription Describe(const ModelProfile &profile)
{
    PluginModelDescription d;
    d.modelName = profile.modelName;
    d.moduleText = profile.moduleText;
    d.bands = profile.bands;
    d.sysObjectId = profile.sysObjectId;
    d.modelFolder = profile.modelFolder;
    d.capability1 = profile.capability1;
    d.capability2 = profile.capability2;
    d.capabilityFlags = profile.capabilityFlags;
    d.versionText = profile.versionText;
    d.releaseText = profile.releaseText;

    const Trv6830Mib::Tables &mib = Trv6830Mib::Get();
    d.systemCommand = mib.systemCommand;
    d.systemInfo = mib.systemInfo;
    // Command 3 follows a template's apply; the model does nothing for it.
    d.restartOnCommand3 = false;
    d.info.clientRefresh = mib.clientRefresh;
    d.info.clientTable = mib.clientTable;
    d.info.trafficCounters = mib.trafficCounters;
    d.info.errorCounters = mib.errorCounters;
    d.info.basicConfig = mib.basicConfig;
    d.info.basicAuthentication = &Trv6830Lists::Query::BasicDot11Authentication;
    d.info.basicApMode = &Trv6830Lists::Query::BasicApMode;
    d.info.rogueStart = mib.rogueStart;
    for (const char *value : profile.rogueStartValues)
        d.info.rogueStartValues << QLatin1String(value);
    d.info.rogueSurvey = mib.rogueSurvey;
    d.info.kickOff = mib.kickOff;
    d.info.radios = 2;
    // A survey the device does not start ends without a word to the host.
    d.info.answerFailedSurvey = false;
    d.getConfigFile = Trv6830Config::GetDeviceConfigFile;
    d.setConfigFile = Trv6830Config::SetDeviceConfigFile;

    // The window until its pages come: the model's title, a File menu with
    // Close and the About box; the host's frame is disabled while it is open.
    d.folders = {{"Home", 0, "&File"}};
    d.closeCommand = CmdClose;
    d.aboutCommand = CmdAbout;
    d.barBackground = QColor(58, 110, 165);
    return d;
}

} // namespace Trv6830
