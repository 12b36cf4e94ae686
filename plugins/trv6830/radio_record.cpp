/*
 * Fills the RadioModel that describes the family's two radios. One function builds a complete
 * record and returns it by value; two others alter a record the caller passes in. The model gets
 * only the addresses of the option lists, so those lists have to outlive every model that points
 * to them. The altering functions replace a pointer Record has set or append to the model's lists,
 * so they have to run on Record's result, once each where they append.
 */
#include "plugins/trv6830/radio_record.h"

#include "plugins/trv6830/option_lists.h"

#include <algorithm>
#include <iterator>

namespace Trv6830Radio {

RadioModel Record(const char *mibRoot)
{
    using namespace Trv6830Lists::Wireless;
    RadioModel model;
    model.mibRoot = mibRoot;
    model.radios = 2;
    model.lists.ssidBroadcast = &Dot11SsidBroadcast;
    model.lists.apMode = &Dot11ApMode;
    model.lists.autoChannelScan = &Dot11AutoChannelScan;
    model.lists.siteSurveyRefresh = &Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg;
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
    model.lists.secondaryServerStatus = &Dot11SecActStatusAndDot11SecRADIUSStatus;
    model.lists.superMode = &Trv6830Lists::Performance::Dot11SuperMode;
    // The family's MIB keeps MAC addresses and the accounting servers as
    // text and the survey's encryption as a number; its survey index is
    // readable; the accounting entries wait for the page to mark them.
    model.syntax.macAddress = SyntaxDisplayString;
    model.syntax.accountingServer = SyntaxDisplayString;
    model.syntax.surveyEncryption = SyntaxInteger;
    model.syntax.surveyIndexAccess = AccessReadOnly;
    model.syntax.accountingAccess = AccessInvalid;
    model.hasCountry = true;
    {
        using namespace Trv6830Lists::Performance;
        RadioOptionLists &l = model.lists;
        l.wifiModeA = &Dot11WifiModeA;
        l.wifiModeG = &Dot11WifiModeG;
        l.transmitPower = &Dot11TransmitPower;
        l.radioWave = &Dot11RadioWave;
        l.wmm = &Dot11Wmm;
        l.antenna = &Dot11Antenna;
        l.dataRateControl = &Dot11DataRateControl;
        l.dataRateSetDefault = &Dot11DataRateSetDefault;
        l.preamble = &Dot11Preamble;
        l.igmpSnooping = &Dot11IgmpSnooping;
        // The position in this array becomes the index in dataRates, from 1 Mb at 0 to 54 Mb at
        // 11, with 5.5 Mb at 2. An initializer too many fails to compile, but one too few leaves a
        // null pointer at the end.
        NvOptionList *const rates[kRadioDataRates] = {
            &Dot11DataRate1Mb,  &Dot11DataRate2Mb,  &Dot11DataRate5dot5Mb, &Dot11DataRate6Mb,
            &Dot11DataRate9Mb,  &Dot11DataRate11Mb, &Dot11DataRate12Mb,    &Dot11DataRate18Mb,
            &Dot11DataRate24Mb, &Dot11DataRate36Mb, &Dot11DataRate48Mb,    &Dot11DataRate54Mb};
        std::copy(std::begin(rates), std::end(rates), std::begin(l.dataRates));
    }
    model.syntax.rateDefaultAccess = AccessReadWrite;
    model.syntax.igmpAccess = AccessReadWrite;
    model.hasPreamble = true;
    model.hasTurboChannelLists = true;
    return model;
}

void UseOneBgRadio(RadioModel &model)
{
    // Takes the place of the Dot11Antenna list from Record; the other lists stay as they are.
    model.lists.antenna = &Trv6830Lists::Performance::Dot11AntennaSides;
    model.firstRadioBRates = true;
}

void UseRepeaterModes(RadioModel &model)
{
    model.lists.apMode = &Trv6830Lists::Wireless::Dot11ApModeRepeating;
    // Counted before the append, so it is the index of the first new mode: 3 when the model holds
    // three.
    const int repeater = int(model.apModes.size());
    model.apModes << QStringLiteral("AP Repeater") << QStringLiteral("AP Client");
    // One bit per mode index, set for the two new ones: with repeater at 3, 3 << 3 is binary
    // 11000, bits 3 and 4. The unsigned 64-bit constant keeps the shift from being done in int.
    model.repeaterModes = 3ull << repeater;
    // A repeater or client is a station of its root AP: no RADIUS server
    // of its own, the kinds a link to another access point carries.
    model.authenticationByApMode = QList<QStringList>(repeater) << model.wdsAuthentication << model.wdsAuthentication;
}

} // namespace Trv6830Radio
