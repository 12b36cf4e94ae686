#include "plugins/trv4610/radio_record.h"

#include "plugins/shell/input_edits.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"

#include <algorithm>
#include <iterator>

namespace {

// The family's edits on its radio pages: ASCII names, hexadecimal MACs, and
// number edits that keep ports and the group key interval within range.
enum class RecordEditKind { Ssid, Name, Mac, Port, GroupKey };

struct RecordEditRow
{
    const char *name;  // the kit's name; a trailing '*' matches a numbered series
    RecordEditKind kind;
};

const RecordEditRow kRecordEdits[] = {
    {"ssid", RecordEditKind::Ssid},
    {"repeaterSsid", RecordEditKind::Name},
    {"wdsMac*", RecordEditKind::Mac},
    {"rootApMac", RecordEditKind::Mac},
    {"groupKeyInterval", RecordEditKind::GroupKey},
    {"radiusPort", RecordEditKind::Port},
    {"secRadiusPort", RecordEditKind::Port},
    {"accountingPort", RecordEditKind::Port},
    {"secAccountingPort", RecordEditKind::Port},
};

// The highest group key interval the field takes as typed (its seven
// digits); the range the device takes is the record's, checked on apply.
constexpr int kRecordGroupKeyDigits = 7;
constexpr int kRecordMaxGroupKey = 9999999;

bool RecordEditMatches(const RecordEditRow &row, const QString &name)
{
    const QLatin1String pattern(row.name);
    if (pattern.endsWith(QLatin1Char('*')))
        return name.startsWith(pattern.chopped(1));
    return name == pattern;
}

QLineEdit *RecordNumberEdit(QWidget *parent, int low, int high, int digits)
{
    auto *edit = new CNumberEdit(parent);
    edit->SetRange(low, high, true);
    edit->setMaxLength(digits);
    return edit;
}

QLineEdit *RecordEdit(const QString &name, QWidget *parent)
{
    // The 802.1x section's server copies carry an "x" in front.
    const QString plain = name.startsWith(QLatin1Char('x')) ? name.mid(1) : name;
    const RecordEditRow *found = nullptr;
    for (const RecordEditRow &row : kRecordEdits) {
        if (RecordEditMatches(row, plain)) {
            found = &row;
            break;
        }
    }
    if (!found || (plain != name && found->kind != RecordEditKind::Port))
        return nullptr;
    switch (found->kind) {
    case RecordEditKind::Ssid:
        // No limit: an over-long SSID (from the device, pasted) stays for
        // the apply's check to name.
        return new CAsciiEdit(parent);
    case RecordEditKind::Name: {
        auto *edit = new CAsciiEdit(parent);
        edit->setMaxLength(PageHelpers::kSsidLength);
        return edit;
    }
    case RecordEditKind::Mac: {
        auto *edit = new CHexEdit(parent);
        edit->setMaxLength(PageHelpers::kMacDigits);
        return edit;
    }
    case RecordEditKind::Port:
        return RecordNumberEdit(parent, RadioRules::kMinPort, RadioRules::kMaxPort, PageHelpers::kPortDigits);
    case RecordEditKind::GroupKey:
        return RecordNumberEdit(parent, 0, kRecordMaxGroupKey, kRecordGroupKeyDigits);
    }
    return nullptr;
}

} // namespace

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
    // Its DTIM edit has no range: a value beyond 1-255 is refused by the
    // apply's check, never changed.
    model.performance.dtimClampedWhenLeft = false;
    // Its radio pages offer 802.1x as a choice, keep keys as read until
    // shown, and use the family's edits.
    model.offersDot1x = true;
    model.keysKeepLoadedLength = true;
    model.makeEdit = RecordEdit;
    // Its Wireless page's security checks: a refused hexadecimal key leaves
    // the focus alone, ASCII keys turn to hexadecimal only in the values
    // sent, addresses count as typed, the bound fields go out as they are
    // after an 802.1x check; the first radio's 802.1x accounting follows the
    // one accounting mode, and the second radio's RADIUS section has no
    // secondary accounting. (The group key refusal's caption, the build's
    // model name, is given where the tables are made.)
    RadioModel::SecurityChecks &checks = model.securityChecks;
    checks.hexKeyRefusalFocus = false;
    checks.asciiKeysHexWhenSent = true;
    checks.serverAddressAsTyped = true;
    checks.dot1xCopiesTaken = false;
    checks.dot1xAccountingByMainMode = 1u << 0;
    checks.noSecondaryAccountingInMain = 1u << 1;
    return model;
}

} // namespace Trv4610Radio
