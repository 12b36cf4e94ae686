#pragma once

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/radio_captions.h"

#include <QString>
#include <QStringList>

// What a model's Multi-SSID list (CRadioMultiSsidPage) needs beyond the rest
// of its radio record (RadioModel: MIB root, radios, Multi-SSID slots, group
// key range): the value labels of the Multi-SSID objects, which of them the
// model has, and how it names its radios. Every model of the wireless
// families keeps its Multi-SSID objects at the same place under its MIB
// root (the states under 3.3.1, VLAN 3.3.2, the table 3.3.3, priority by
// SSID 3.3.4; the group key interval and RADIUS server in the radio's
// security table), so the record names no OID.

// The labels of the Multi-SSID objects' values, as the model's MIB labels
// them. Each must be set: the page binds them to its selectors.
struct MultiSsidOptionLists
{
    NvOptionList *state = nullptr;           // dot11MssidState
    NvOptionList *individualState = nullptr; // dot11MssIndividualState
    NvOptionList *suppress = nullptr;        // dot11MssidSuppress (SSID broadcast)
    NvOptionList *vlanState = nullptr;       // dot11VlanState
    NvOptionList *priorityState = nullptr;   // dot11PrioritySsidState
    NvOptionList *authentication = nullptr;  // dot11MssidAuthentication
    NvOptionList *encryption = nullptr;      // dot11MssidEncryption
    NvOptionList *keyIndex = nullptr;        // dot11MssidWepKeyIndex
    NvOptionList *cipherType = nullptr;      // dot11MssidCipherType
    NvOptionList *keyType = nullptr;         // dot11MssidKeyType
    NvOptionList *wmm = nullptr;             // dot11MssidWMM
    NvOptionList *accounting = nullptr;      // dot11MssidAccountingStatus
    NvOptionList *dynamicVlan = nullptr;     // dot11MssidDynamicVlan
    NvOptionList *ethNoTag = nullptr;        // dot11MssidEthNoTag
    NvOptionList *priority = nullptr;        // dot11MssidPriorityBySsid
};

// A model's own captions of the page: the rows it words otherwise than the
// kit (by field name: "ssid", "broadcast", "intervalA"; marked in the
// context "CRadioMultiSsidPage"), and the groups its page frames its parts
// with (null: no such group).
struct MultiSsidCaptions
{
    QList<RadioCaption> rows;
    // Around every setting below the switches, and around the list of
    // SSIDs.
    const char *settingsGroup = nullptr;
    const char *listGroup = nullptr;
    // Around each server of an SSID's own (serversPerSsid): its primary and
    // backup RADIUS server, its primary and backup accounting server.
    const char *primaryRadiusGroup = nullptr;
    const char *backupRadiusGroup = nullptr;
    const char *primaryAccountingGroup = nullptr;
    const char *backupAccountingGroup = nullptr;
};

struct MultiSsidModel
{
    MultiSsidOptionLists lists;

    // Whether the device has a second Ethernet port an SSID may be bound to
    // (dot11MssidEthernetSelect: LAN1 or LAN2); without, every SSID is on
    // LAN1 and the page never writes the column.
    bool ethernetPorts = true;

    // The radios' names: in the band selector, in the SSID list's "Band"
    // column, and in the AP-mode warnings.
    QStringList bandChoices{QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")};
    QStringList bandTags{QStringLiteral("11a"), QStringLiteral("11g")};
    QStringList radioNames{QStringLiteral("IEEE802.11a"), QStringLiteral("IEEE802.11g")};

    // How the list reads the table and what a save writes
    // (multi_ssid_list.h); the defaults keep the shell's list as it was.
    // The list shows the chosen band's SSIDs only, rather than those of
    // every radio whose Multi-SSID is on.
    bool listsChosenBandOnly = false;
    // A Multi-SSID is named by its own index ("Multi-SSID3" for index 4),
    // rather than by the index of the table row before it (a row the walk
    // left out then shows as a gap).
    bool labelsByOwnIndex = false;
    // A slot's row is the row whose index is the slot's, rather than the
    // band's rows counted in walk order.
    bool slotRowByIndex = false;
    // The encryption column names a WEP row by its authentication ("Open",
    // "Shared", "Both"), rather than "WEP".
    bool wepByAuthentication = false;
    // The VLAN column shows "Dynamic" only while the device answers the
    // priority read.
    bool dynamicVlanNeedsPriority = true;
    // The list has the Ethernet port column.
    bool listShowsEthernet = true;
    // A WEP key is written only from an editable key field.
    bool keyOnlyFromEditableField = false;
    // The accounting status is written with the slot while its selector
    // is enabled; else another page writes it, and the selector shows that
    // page's status (CRadioMultiSsidPage::AccountingStatus), not the
    // table's column.
    bool accountingWithSlot = true;
    // WMM is written with the slot only where the last refresh found the
    // priority by SSID.
    bool wmmNeedsPriorityCapability = false;
    // The save's first write carries the VLAN tag mode beside the SSID.
    bool dynamicVlanInFirstWrite = false;
    // The AP modes are written after the rest of the row, rather than
    // between the SSID and the rest.
    bool apModesAfterRow = false;
    // The pass phrase and the RADIUS secrets have "Show" boxes that take
    // their mask off (they are masked either way until then).
    bool secretShowBoxes = false;
    // Each radio's Multi-SSID state is a selector of its own at the top of
    // the page (captioned `stateLabels`), rather than a value the "Enable
    // Multi-SSID" box and the band radios set.
    bool stateSelectorsShown = false;
    QStringList stateLabels{QStringLiteral("802.11a Multi-SSID:"), QStringLiteral("802.11g Multi-SSID:")};

    // The list's name, and the server rows of the enterprise kinds. (A
    // save checks the slot before anything is written: a refused save
    // writes nothing, on every model.)
    // The object name of the visible list of SSIDs (a model may keep
    // "ssids" for another list of its own).
    QString listName = QStringLiteral("ssids");
    // The accounting rows show only where the last refresh found priority
    // by SSID (older firmware has no accounting by SSID).
    bool accountingNeedsPriority = false;
    // 802.1x shows the RADIUS server rows (and the accounting rows) the
    // enterprise kinds show, rather than copies of its own.
    bool dot1xSharesRadiusRows = false;

    // Switches by band and the warnings of a save.
    // "Enable Multi-SSID" and "Enable VLAN State" show and set the chosen
    // band's state only (each radio has a VLAN state of its own, instance
    // .1 and .2); the radios a save covers are not chosen. By default one
    // VLAN state serves every radio, holds Multi-SSID on for all of them,
    // and the "Bands" radios choose the radios the box switches.
    bool switchesPerBand = false;
    // Choosing a Multi-SSID (not the primary SSID) drops the priority by
    // SSID until the next refresh: that save writes no priority state.
    bool priorityClearedBySecondary = false;
    // Told where both radios are covered, a radio's AP mode cannot stay and
    // no super mode is on; empty: nothing is told then.
    QString apModeWarning;

    // A single-band build of a dual-band record ----
    // The VLAN tag mode is offered for the enterprise kinds only (not for
    // 802.1x or EAP); otherwise it stays "Manual".
    bool vlanTagModeEnterpriseOnly = false;

    // An earlier revision's Multi-SSID page ----
    // The table has the columns up to the SSID suppression only: the
    // Ethernet port, WMM, accounting, VLAN tag mode, untagged and priority
    // columns are neither read nor written, and no priority by SSID is read.
    bool laterTableColumns = true;
    // A slot's row goes to the device in one write, rather than its SSID
    // first and the rest after it.
    bool slotInOneWrite = false;
    // A save that finds no table read stops without a message (before
    // anything is written).
    bool quietWithoutTable = false;
    // The radios a save covers go to "Access Point" whatever else the
    // device could run beside Multi-SSID: no WDS beside it, no super mode,
    // no accounting by SSID to weigh (the model's page reads the AP modes
    // alone of the other pages).
    bool coveredRadiosToAccessPoint = false;
    // Request time-outs (hundredths of a second) of the state, VLAN, table
    // and group key reads and writes; 0: the module's.
    int stateTimeout = 0;
    int vlanTimeout = 0;
    int tableTimeout = 0;
    int intervalTimeout = 0;

    // A single-band build's priority ----
    // Ticking "Enable Priority" while the primary SSID's WMM is off tells
    // that WMM comes on with it.
    bool priorityWmmNotice = true;

    // A table of the model's own layout ----
    // The table's column numbers (under 3.3.3.1) in Column order; 0: the
    // model's table lacks the column. Empty: the family's layout.
    QList<int> tableColumns;
    // The Multi-SSID state's column under 3.3.1.1 (instance the radio).
    int stateColumn = 2;
    // Each SSID has its group key interval and its RADIUS, backup RADIUS,
    // accounting and backup accounting servers in its own row, edited on
    // the page, rather than the radio's; the device has no VLAN state, no
    // priority by SSID and no WEP key slots kept for WPA. Its WEP key and
    // pass phrase are typed twice.
    bool serversPerSsid = false;
    // An "Add" button beside Apply: a save while Multi-SSID is on.
    bool addButton = false;
    // A WEP key's type, encryption and key index go first, in a write of
    // their own; any other save writes the slot at once.
    bool keyPartsFirst = false;
    // A save compares the SSID with the radio's other SSIDs.
    bool duplicateSsidCheck = true;
    // Keys go to the device as typed (ASCII keys not as their codes); the
    // key size follows the key's length in its type, and the record's
    // third key size is offered only while a key of that size is loaded.
    bool keysAsTyped = false;
    // The band's name shown, disabled, where the record has one radio (the
    // model's page reads it).
    bool oneBandShown = false;
    // The encryption column names an encrypted WEP row by its
    // authentication ("Open System", "Shared Key", ...) and an unencrypted
    // one "None".
    bool wepByKindLabel = false;
    MultiSsidCaptions captions;
};
