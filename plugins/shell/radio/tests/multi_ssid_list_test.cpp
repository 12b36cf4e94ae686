// The Multi-SSID list's widget-free part as tables of cases, each run for
// both families' records: the TRV-6830's (every listed radio, names by the
// row before, "WEP", the Ethernet column, rows counted in walk order) and the
// TRV-4610's (the chosen band, names by own index, WEP by authentication,
// rows found by index). One table of the device's Multi-SSID rows serves
// every case: the first radio's index 3 is missing (the walk left it out)
// and its index 5 is switched off.

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/multi_ssid_list.h"
#include "plugins/trv4610/mssid_record.h"
#include "plugins/trv6830/radio_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace MultiSsidList;

MultiSsidModel Trv6830Choices()
{
    return Trv6830Radio::Record("1.3.6.1.4.1.38517.10.37.32").multiSsid;
}

MultiSsidModel Trv4610Choices()
{
    return Trv4610Radio::MultiSsidRecord().multiSsid;
}

struct TableRowText
{
    const char *radio;
    const char *index;
    const char *state;
    const char *ssid;
    const char *authentication;
    const char *encryption;
    const char *vlanId = "1";
    const char *dynamicVlan = "Static";
    const char *ethernet = "1";
};

Rows DeviceTable()
{
    const TableRowText texts[] = {
        {"1", "1", "Enable", "prim-a", "Open System", "Disable"},
        {"1", "2", "Enable", "guest-a", "WPA2-Personal", "Enable", "20"},
        {"1", "4", "Enable", "shared-a", "Shared Key", "Enable", "1", "Static", "2"},
        {"1", "5", "Disable", "off-a", "Open System", "Disable"},
        {"2", "1", "Enable", "prim-g", "Open System", "Disable"},
        {"2", "2", "Enable", "radius-g", "WPA2-Enterprise", "Enable", "30", "Dynamic"},
    };
    Rows rows;
    for (const TableRowText &t : texts) {
        QStringList row(kColumns);
        row[ColInterface] = QLatin1String(t.radio);
        row[ColIndex] = QLatin1String(t.index);
        row[ColState] = QLatin1String(t.state);
        row[ColSsid] = QLatin1String(t.ssid);
        row[ColAuthentication] = QLatin1String(t.authentication);
        row[ColEncryption] = QLatin1String(t.encryption);
        row[ColVlanId] = QLatin1String(t.vlanId);
        row[ColDynamicVlan] = QLatin1String(t.dynamicVlan);
        row[ColEthernet] = QLatin1String(t.ethernet);
        rows << row;
    }
    return rows;
}

QStringList Shown(const QList<ListEntry> &entries)
{
    QStringList lines;
    for (const ListEntry &entry : entries)
        lines << entry.cells.join(QLatin1Char('|'));
    return lines;
}

// ------------------------------------------------------------ the list

struct ListCase
{
    const char *name;
    bool firstOn;
    bool secondOn;
    int band;
    bool vlan;
    bool priority;
    QStringList trv6830;
    QStringList trv4610;
};

class MultiSsidListEntries : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(MultiSsidListEntries, FollowEachRecordsWayOfListing)
{
    const ListCase &c = GetParam();
    ListView view;
    view.radioOn = {c.firstOn, c.secondOn};
    view.band = c.band;
    view.vlanOn = c.vlan;
    view.prioritySupported = c.priority;
    EXPECT_EQ(Shown(Entries(Trv6830Choices(), DeviceTable(), view)), c.trv6830);
    EXPECT_EQ(Shown(Entries(Trv4610Choices(), DeviceTable(), view)), c.trv4610);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MultiSsidListEntries,
    ::testing::Values(
        // The gap: named after the row before (TRV-6830), by its own index
        // (TRV-4610); WEP as "WEP" or by its authentication.
        ListCase{"BothRadiosOnFirstBand", true, true, 0, false, false,
                 {"Primary|prim-a|11a|OFF|OFF|LAN1", "Multi-SSID1|guest-a|11a|WPA2-Personal|OFF|LAN1",
                  "Multi-SSID2|shared-a|11a|WEP|OFF|LAN2", "Primary|prim-g|11g|OFF|OFF|LAN1",
                  "Multi-SSID1|radius-g|11g|WPA2-Enterprise|OFF|LAN1"},
                 {"Primary|prim-a|11a|OFF|OFF", "Multi-SSID1|guest-a|11a|WPA2-Personal|OFF",
                  "Multi-SSID3|shared-a|11a|Shared|OFF"}},
        // A dynamic tag shows as such on the TRV-6830 only with priority
        // by SSID answered.
        ListCase{"VlanWithoutPriority", false, true, 1, true, false,
                 {"Primary|prim-g|11g|OFF|1|LAN1", "Multi-SSID1|radius-g|11g|WPA2-Enterprise|30|LAN1"},
                 {"Primary|prim-g|11g|OFF|1", "Multi-SSID1|radius-g|11g|WPA2-Enterprise|Dynamic"}},
        // The TRV-4610 lists the chosen band only, even while another radio
        // has Multi-SSID on.
        ListCase{"ChosenBandOff", false, true, 0, true, true,
                 {"Primary|prim-g|11g|OFF|1|LAN1", "Multi-SSID1|radius-g|11g|WPA2-Enterprise|Dynamic|LAN1"},
                 {}},
        ListCase{"NoRadioOn", false, false, 0, false, false, {}, {}}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ slot rows

struct SlotCase
{
    int band;
    int slot;
    int trv6830;
    int trv4610;
};

class MultiSsidSlotRows : public ::testing::TestWithParam<SlotCase>
{
};

TEST_P(MultiSsidSlotRows, AreFoundByWalkOrderOrByIndex)
{
    const SlotCase &c = GetParam();
    EXPECT_EQ(RowOfSlot(Trv6830Choices(), DeviceTable(), c.band, c.slot), c.trv6830);
    EXPECT_EQ(RowOfSlot(Trv4610Choices(), DeviceTable(), c.band, c.slot), c.trv4610);
}

INSTANTIATE_TEST_SUITE_P(Records, MultiSsidSlotRows,
                         ::testing::Values(SlotCase{0, 0, 0, 0},
                                           // Slot 2 (index 3) is missing: the walk's third row is index 4.
                                           SlotCase{0, 2, 2, -1}, SlotCase{0, 3, 3, 2}, SlotCase{1, 1, 5, 5},
                                           SlotCase{1, 2, -1, -1}, SlotCase{-1, 0, -1, -1}, SlotCase{0, -1, -1, -1}));

TEST(MultiSsidListLabels, NameTheirSlot)
{
    EXPECT_EQ(SlotOfLabel(QStringLiteral("Primary")), 0);
    EXPECT_EQ(SlotOfLabel(QStringLiteral("Multi-SSID3")), 3);
    EXPECT_EQ(SlotOfLabel(QStringLiteral("Multi-SSID7")), 7);
}

// ------------------------------------------------------------ encryption

struct EncryptionCase
{
    const char *authentication;
    const char *encryption;
    const char *trv6830;
    const char *trv4610;
};

class MultiSsidEncryption : public ::testing::TestWithParam<EncryptionCase>
{
};

TEST_P(MultiSsidEncryption, NamesWepEachRecordsWay)
{
    const EncryptionCase &c = GetParam();
    const QString authentication = QLatin1String(c.authentication);
    const QString encryption = QLatin1String(c.encryption);
    const QString trv6830 = EncryptionLabel(Trv6830Choices(), authentication, encryption);
    const QString trv4610 = EncryptionLabel(Trv4610Choices(), authentication, encryption);
    EXPECT_EQ(trv6830, QLatin1String(c.trv6830));
    EXPECT_EQ(trv4610, QLatin1String(c.trv4610));
    // The warnings take each record's WEP names for WEP, and nothing else.
    const bool wep = QLatin1String(c.trv6830) == QLatin1String("WEP");
    EXPECT_EQ(IsWepLabel(trv6830), wep);
    EXPECT_EQ(IsWepLabel(trv4610), wep);
}

INSTANTIATE_TEST_SUITE_P(Records, MultiSsidEncryption,
                         ::testing::Values(EncryptionCase{"Open System", "Enable", "WEP", "Open"},
                                           EncryptionCase{"Shared Key", "Enable", "WEP", "Shared"},
                                           EncryptionCase{"Open System / Shared Key", "Enable", "WEP", "Both"},
                                           EncryptionCase{"Shared Key", "Disable", "OFF", "OFF"},
                                           EncryptionCase{"WPA-Personal", "Enable", "WPA-Personal", "WPA-Personal"},
                                           EncryptionCase{"802.1x", "Enable", "802.1x", "802.1x"}));

// ------------------------------------------------------------ save marks

constexpr int kRw = AccessReadWrite;
constexpr int kRo = AccessReadOnly;
using MarkList = QList<std::pair<int, int>>;

struct MarkCase
{
    const char *name;
    SlotSave save;
    MarkList trv6830;
    MarkList trv4610;
};

MarkList AsList(const QMap<int, int> &marks)
{
    MarkList list;
    for (auto mark = marks.cbegin(); mark != marks.cend(); ++mark)
        list << std::pair{mark.key(), mark.value()};
    return list;
}

SlotSave WepSave(bool editable, bool hex)
{
    SlotSave save;
    save.multiSsidOn = save.slotOn = save.encrypted = true;
    save.security = QStringLiteral("Shared Key");
    save.keyRows = true;
    save.keyEditable = editable;
    save.keyHex = hex;
    return save;
}

SlotSave PersonalSaveUnderPriority()
{
    SlotSave save;
    save.multiSsidOn = save.slotOn = save.encrypted = true;
    save.security = QStringLiteral("WPA2-Personal");
    save.cipherShown = true;
    save.accountingEnabled = true;
    save.prioritySupported = save.priorityCapability = true;
    save.tagModeEnabled = true;
    return save;
}

SlotSave PriorityOnlySave()
{
    SlotSave save;
    save.prioritySupported = save.priorityCapability = true;
    save.priorityEnabled = save.wmmEnabled = true;
    return save;
}

SlotSave SlotOffSave()
{
    SlotSave save;
    save.multiSsidOn = true;
    return save;
}

class MultiSsidSaveMarks : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(MultiSsidSaveMarks, WriteEachRecordsColumns)
{
    const MarkCase &c = GetParam();
    EXPECT_EQ(AsList(SlotMarks(Trv6830Choices(), c.save)), c.trv6830);
    EXPECT_EQ(AsList(SlotMarks(Trv4610Choices(), c.save)), c.trv4610);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MultiSsidSaveMarks,
    ::testing::Values(
        // A typed key: WMM and the port with the TRV-6830's slot, neither
        // with the TRV-4610's (no priority found, one port).
        MarkCase{"TypedKey",
                 WepSave(true, true),
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColKey, kRw}, {ColKeyType, kRw}, {ColSuppress, kRw}, {ColEthernet, kRw},
                  {ColWmm, kRw}},
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColKey, kRw}, {ColKeyType, kRw}, {ColSuppress, kRw}}},
        // The device's mask is never written back: the slot keeps its key.
        MarkCase{"MaskedKey",
                 WepSave(true, false),
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColSuppress, kRw}, {ColEthernet, kRw}, {ColWmm, kRw}},
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColSuppress, kRw}}},
        // A key field the user cannot edit still carries its key on the
        // TRV-6830, never on the TRV-4610.
        MarkCase{"KeyOfADisabledField",
                 WepSave(false, true),
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColKey, kRw}, {ColKeyType, kRw}, {ColSuppress, kRw}, {ColEthernet, kRw},
                  {ColWmm, kRw}},
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColKeyIndex, kRw}, {ColSuppress, kRw}}},
        // Accounting goes with the TRV-6830's slot only (the TRV-4610
        // writes it through its Wireless page); a disabled WMM is read-only.
        MarkCase{"PersonalUnderPriority",
                 PersonalSaveUnderPriority(),
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColCipher, kRw}, {ColPassPhrase, kRw}, {ColSuppress, kRw}, {ColEthernet, kRw}, {ColWmm, kRo},
                  {ColAccounting, kRw}, {ColDynamicVlan, kRw}},
                 {{ColState, kRw}, {ColSsid, kRw}, {ColAuthentication, kRw}, {ColEncryption, kRw},
                  {ColCipher, kRw}, {ColPassPhrase, kRw}, {ColSuppress, kRw}, {ColWmm, kRo}, {ColDynamicVlan, kRw}}},
        MarkCase{"MultiSsidOffUnderPriority",
                 PriorityOnlySave(),
                 {{ColWmm, kRw}, {ColPriority, kRw}},
                 {{ColWmm, kRw}, {ColPriority, kRw}}},
        MarkCase{"SlotOff", SlotOffSave(), {{ColState, kRw}}, {{ColState, kRw}}}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });

TEST(MultiSsidFirstWrite, CarriesTheTagModeWhereTheRecordSaysSo)
{
    EXPECT_EQ(FirstWriteColumns(Trv6830Choices()), QList<int>({ColSsid}));
    EXPECT_EQ(FirstWriteColumns(Trv4610Choices()), QList<int>({ColSsid, ColDynamicVlan}));
}

} // namespace
