#pragma once

#include "common/snmp_var_list.h"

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
};
