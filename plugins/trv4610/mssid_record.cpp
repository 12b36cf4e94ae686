/*
 * Fills in the Multi-SSID part of a radio record in two stages. MultiSsidRecord() starts from
 * Record(), points the part at the page option lists and sets the switches that steer the page.
 * Trv9150MultiSsid() then changes such a record in place: it overrides some switches, adds
 * time-outs and captions, and keeps whatever it doesn't name. It sets no option lists, so it has
 * to run after MultiSsidRecord(), on that function's result.
 */
#include "plugins/trv4610/mssid_record.h"

#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/radio_record.h"

namespace Trv4610Radio {

RadioModel MultiSsidRecord()
{
    using namespace TrvLists::Page;
    RadioModel model = Record();
    MultiSsidModel &mssid = model.multiSsid;
    // The record keeps addresses, not copies. The lists are namespace-scope objects, so the
    // pointers stay valid after this function returns, and every record built here shares the same
    // lists.
    MultiSsidOptionLists &lists = mssid.lists;
    lists.state = &Dot11MssidState;
    // The overall state and the individual state share one list object, so a change to
    // Dot11MssidState reaches both.
    lists.individualState = &Dot11MssidState;
    lists.suppress = &Dot11MssidSuppress;
    lists.vlanState = &Dot11VlanState;
    lists.priorityState = &Dot11PrioritySsidState;
    lists.authentication = &Dot11MssidAuthentication;
    lists.encryption = &Dot11MssidEncryption;
    lists.keyIndex = &Dot11MssidWepKeyIndex;
    lists.cipherType = &Dot11MssidCipherType;
    lists.keyType = &Dot11MssidKeyType;
    lists.wmm = &Dot11MssidWMM;
    lists.accounting = &Dot11MssidAccountingStatus;
    lists.dynamicVlan = &Dot11MssidDynamicVlan;
    lists.ethNoTag = &Dot11MssidEthNoTag;
    lists.priority = &Dot11MssidPriorityBySsid;
    mssid.ethernetPorts = false;
    mssid.listShowsEthernet = false;
    mssid.listsChosenBandOnly = true;
    mssid.labelsByOwnIndex = true;
    mssid.slotRowByIndex = true;
    mssid.wepByAuthentication = true;
    mssid.dynamicVlanNeedsPriority = false;
    mssid.keyOnlyFromEditableField = true;
    mssid.accountingWithSlot = false;
    mssid.wmmNeedsPriorityCapability = true;
    mssid.dynamicVlanInFirstWrite = true;
    mssid.apModesAfterRow = true;
    mssid.secretShowBoxes = true;
    mssid.stateSelectorsShown = true;
    // "ssids" is the list the multi-device apply fills.
    mssid.listName = QStringLiteral("networks");
    mssid.accountingNeedsPriority = true;
    mssid.dot1xSharesRadiusRows = true;
    mssid.switchesPerBand = true;
    mssid.priorityClearedBySecondary = true;
    mssid.apModeWarning = QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!");
    // This assignment replaces any caption rows that came with Record(). QT_TRANSLATE_NOOP only
    // marks the text for extraction, so the text stored here is still untranslated.
    mssid.captions.rows = {{"ssid", QT_TRANSLATE_NOOP("CRadioMultiSsidPage", "Wireless Network Name (SSID)")}};
    return model;
}

void Trv9150MultiSsid(RadioModel &model)
{
    // This text lies outside the Multi-SSID part, so it changes for the whole record.
    model.texts.groupKeyRange = "Please input a number between 300 and 18000.";
    MultiSsidModel &mssid = model.multiSsid;
    mssid.stateSelectorsShown = false;
    mssid.switchesPerBand = false;
    mssid.listsChosenBandOnly = false;
    mssid.wepByAuthentication = false;
    mssid.dot1xSharesRadiusRows = false;
    mssid.priorityClearedBySecondary = false;
    mssid.laterTableColumns = false;
    mssid.slotInOneWrite = true;
    mssid.quietWithoutTable = true;
    mssid.coveredRadiosToAccessPoint = true;
    constexpr int kMssidShortWait = 500;
    constexpr int kMssidTableWait = 1000;
    mssid.stateTimeout = kMssidShortWait;
    mssid.vlanTimeout = kMssidShortWait;
    mssid.tableTimeout = kMssidTableWait;
    mssid.intervalTimeout = kMssidShortWait;
    // This revision spaces its interval rows and spells its list's frame
    // its own way.
    constexpr const char *kIntervalCaption =
        QT_TRANSLATE_NOOP("CRadioMultiSsidPage", "Group Key Update Interval        (300-18000)");
    // Appended, not assigned: after MultiSsidRecord() the rows are ssid, intervalA, intervalG. A
    // second call on the same record would add both interval rows again.
    mssid.captions.rows << RadioCaption{"intervalA", kIntervalCaption} << RadioCaption{"intervalG", kIntervalCaption};
    mssid.captions.listGroup = QT_TRANSLATE_NOOP("CRadioMultiSsidPage", "Mulit-SSID");
}

} // namespace Trv4610Radio
