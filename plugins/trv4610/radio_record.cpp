#include "plugins/trv4610/radio_record.h"

#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"

#include <algorithm>
#include <iterator>

namespace Trv4610Radio {

RadioModel Record()
{
    using namespace TrvLists::Page;
    RadioModel model;
    model.mibRoot = TrvMib::kPrefix;
    model.radios = 2;
    model.lists.ssidBroadcast = &Dot11SsidBroadcast;
    model.lists.apMode = &Dot11ApMode;
    model.lists.autoChannelScan = &Dot11AutoChannelScan;
    model.lists.siteSurveyRefresh = &Dot11SiteSurveyRefreshaAndG;
    model.lists.siteSurveyWirelessMode = &Dot11SiteSurveyWirelessMode;
    model.lists.authentication = &Dot11Authentication;
    model.lists.encryption = &Dot11Encryption;
    model.lists.keyIndex = &Dot11KeyIndex;
    model.lists.cipherType = &Dot11CipherType;
    model.lists.keyEntryMethod = &Dot11KeyEntryMethod;
    model.lists.keyWepType = &Dot11KeyWepType;
    model.lists.accountingStatus = &Dot11AccountingStatus;
    model.lists.mssidEncryption = &Dot11MssidEncryption;
    model.lists.mssidAuthentication = &Dot11MssidAuthentication;
    model.lists.overWdsConsistent = &Dot11Multioverwdsconsistent;
    model.lists.secondaryServerStatus = &Dot11SecActStatusAndRadiusStatus;
    model.lists.superMode = &Dot11SuperMode;
    // Its super mode is on or off: no turbo channel lists.
    model.staticTurboIndex = -1;
    model.dynamicTurboIndex = -1;
    model.hasCountry = false;
    model.maxGroupKeyInterval = 18000;
    model.texts.groupKeyRange = "The range of 'Group Key Update Interval' is 300 to 18000.";
    {
        using namespace TrvLists::Page;
        RadioOptionLists &l = model.lists;
        l.wifiModeA = &Dot11WifiModeA;
        l.wifiModeG = &Dot11WifiModeG;
        l.transmitPower = &Dot11TransmitPower;
        l.radioWave = &Dot11RadioWave;
        l.wmm = &Dot11Wmm;
        l.antenna = &Dot11Antenna;
        l.dataRateControl = &Dot11DataRateControl;
        l.dataRateSetDefault = &Dot11DataRateSetDefault;
        l.igmpSnooping = &Dot11IgmpSnooping;
        NvOptionList *const rates[kRadioDataRates] = {
            &Dot11DataRate1Mb,  &Dot11DataRate2Mb,  &Dot11DataRate5dot5Mb, &Dot11DataRate6Mb,
            &Dot11DataRate9Mb,  &Dot11DataRate11Mb, &Dot11DataRate12Mb,    &Dot11DataRate18Mb,
            &Dot11DataRate24Mb, &Dot11DataRate36Mb, &Dot11DataRate48Mb,    &Dot11DataRate54Mb};
        std::copy(std::begin(rates), std::end(rates), std::begin(l.dataRates));
    }
    model.texts.firstRadioDtimRange = "The range of 'DTIM' is form 1 to 255.";
    // The Performance page: the RTS floor follows the AP mode, the super
    // mode is the Wireless page's, no antenna row, and the data-rate group
    // only once the device answered for it.
    model.performance.rtsFloorByApMode = true;
    model.performance.superModeRow = false;
    model.performance.antennaRow = false;
    model.performance.rateGroupAfterRead = true;
    return model;
}

} // namespace Trv4610Radio
