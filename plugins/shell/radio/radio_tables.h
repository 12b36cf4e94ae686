#pragma once

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/radio_model.h"

#include <deque>
#include <string>
#include <vector>

// The wireless MIB columns under a model's root, as the tables the radio
// pages' binders copy: one table per group, of every radio (the first
// radio's entries, then the second's in the same order) and of each radio
// alone. Built once per model from its record (a model keeps one
// RadioTables for the module's life); every table is an array ended by an
// all-zero record whose OID texts the object owns, so the pointers stay
// valid and unchanged for as long as it lives. Most entries start as
// AccessInvalid: a page marks, in its binder's copy, what each request reads
// or writes.
class RadioTables
{
public:
    enum class Group {
        Basic,                  // per radio: BasicEntry
        WdsPartners,            // per radio: the model's wdsPartners remote AP MACs
        SiteSurveyRefresh,      // per radio: its refresh object
        SiteSurvey,             // per radio only (MVT_UMV, key column entry 0): SurveyEntry
        Security,               // per radio: SecurityEntry
        WepKeys,                // per radio: the model's wepKeys keys
        Accounting,             // device-wide (instance .1): AccountingEntry
        MssidEncryption,        // per radio: Multi-SSID 1 to multiSsidSlots
        MssidAuthentication,    // per radio: Multi-SSID 1 to multiSsidSlots
        SecondaryRadius,        // device-wide: SecondaryRadiusEntry; empty without hasSecondaryServers
        SecondaryAccounting,    // device-wide: server, port; empty without hasSecondaryServers
        SecondaryServerStatus,  // device-wide: RADIUS status, accounting status; empty likewise
        RootApMac,              // per radio; empty without hasRepeater
        OverWdsConsistent,      // per radio; empty without hasWdsConsistency
        Country,                // device-wide; empty without hasCountry
        CountryList,            // the country table's columns (CountryEntry); empty without hasCountry
        // The Performance page's. Performance and DataRates are one table
        // each (their radios' parts differ in shape): Performance holds
        // every radio's PerformanceEntry objects, then the shared ones
        // (PerformanceIndex); DataRates every radio's rates (DataRateIndex).
        Performance,
        SuperMode,              // per radio
        DataRateControl,        // per radio
        DataRateDefault,        // per radio
        DataRates,
        IgmpSnooping,           // per radio
        kGroups
    };
    // The value of `radio` that asks for the table of every radio.
    static constexpr int kAllRadios = -1;

    enum BasicEntry { BasicSsid, BasicSsidBroadcast, BasicChannel, BasicChannelList, BasicWdsChannelList,
                      BasicFrequency, BasicApMode, BasicAutoChannelScan, kBasicPerRadio };
    enum SurveyEntry { SurveyIndex, SurveyBssType, SurveyChannel, SurveyRssi, SurveyBssid, SurveyEncryption,
                       SurveySsid, SurveyWirelessMode, SurveySupportWds, kSurveyColumns };
    enum SecurityEntry { SecAuthentication, SecEncryption, SecKeyIndex, SecPassPhrase, SecCipher,
                         SecGroupKeyInterval, SecKeyEntryMethod, SecRadiusServer, SecRadiusPort,
                         SecRadiusSecret, SecKeyWepType, kSecurityPerRadio };
    enum AccountingEntry { AccountingStatus, AccountingServer, AccountingPort, kAccountingEntries };
    enum SecondaryRadiusEntry { SecondaryRadiusServer, SecondaryRadiusPort, SecondaryRadiusSecret };
    enum SecondaryStatusEntry { SecondaryRadiusStatus, SecondaryAccountingStatus };
    enum CountryEntry { CountryIndex, CountryName, CountryWds, CountryId, kCountryColumns };
    enum PerformanceEntry { PerfFrequency, PerfChannel, PerfChannelList, PerfWdsChannelList, PerfDataRate,
                            PerfWifiMode, PerfBeacon, PerfDtim, PerfFragment, PerfRts, PerfTransmitPower,
                            PerfRadioWave, PerfWmm, kPerformancePerRadio };
    // The Performance table's objects after the radios' own: the antenna
    // and the 802.11a/b/g rate lists (device-wide), each radio's preamble
    // (with hasPreamble), each radio's four turbo channel lists (with
    // hasTurboChannelLists: dynamic, static, WDS dynamic, WDS static).
    enum PerformanceShared { PerfAntenna, PerfARateList, PerfBRateList, PerfGRateList, PerfPreamble,
                             PerfTurboChannelLists };
    static constexpr int kTurboChannelLists = 4;

    // A rate of the per-rate settings: the selector's name part ("5.5"),
    // its label, its column under the rate table, its object; the 802.11b
    // rates are not the 802.11a radio's.
    struct DataRate
    {
        const char *mb;
        const char *label;
        int column;
        const char *object;
        bool bRate;
    };
    static const DataRate kDataRates[kRadioDataRates];

    explicit RadioTables(const RadioModel &model);
    RadioTables(const RadioTables &) = delete;
    RadioTables &operator=(const RadioTables &) = delete;

    // The group's table of every radio (kAllRadios) or of radio `radio`
    // (0 the first); a device-wide group's one table for any radio. The
    // site survey has one table per radio only: kAllRadios gives the first
    // radio's. Null for a radio the model does not have.
    const SnmpVarEntry *Table(Group group, int radio = kAllRadios) const;
    // Entries of one radio in a per-radio group (of the one table in a
    // device-wide group).
    int EntriesPerRadio(Group group) const;

    // The entry of a shared object in the Performance table (`radio` for
    // the preamble and turbo lists; the k-th turbo list is the entry + k).
    int PerformanceIndex(PerformanceShared entry, int radio = 0) const;
    // Whether radio `radio` has rate `rate` (an index of kDataRates), and
    // its entry in the DataRates table (-1 for none).
    bool HasDataRate(int radio, int rate) const;
    int DataRateIndex(int radio, int rate) const;

    // The Performance rows a model adds by its record (RadioPerformanceModel),
    // after the shared objects in this order where the model has them.
    enum PerformanceOptional { PerfOptBand, PerfOptOtherBandMode, PerfOptShortGi, PerfOptAckTimeout,
                               PerfOptConnectionLimit, PerfOptUserLimit, PerfOptLinkIntegrity,
                               PerfOptUtilization, kPerformanceOptional };
    // The optional row's entry in the Performance table (-1: the model has
    // none).
    int PerformanceOptionalIndex(PerformanceOptional row) const { return m_perfOptional[row]; }
    // The Performance table's entry is an object of the model (its column
    // map may leave one out); IGMP snooping likewise.
    bool HasPerformanceEntry(int entry) const;
    bool HasIgmpSnooping() const;

    const RadioModel &Model() const { return m_model; }
    // The OID of a column relative to the model's root ("2.1.3.3.1.1.1.2.1").
    QString Oid(const char *relative) const;

private:
    struct Row
    {
        std::string relativeOid;
        const char *name;
        int syntax;
        int access;
        NvOptionList *options = nullptr;
    };
    using Rows = std::vector<Row>;

    void Build();
    void AddPerRadio(Group group, Rows (RadioTables::*rowsOf)(int instance) const);
    void AddDeviceWide(Group group, const Rows &rows);
    const SnmpVarEntry *Store(const Rows &rows);

    Rows BasicRows(int instance) const;
    Rows WdsPartnerRows(int instance) const;
    Rows SurveyRefreshRows(int instance) const;
    Rows SurveyRows(int instance) const;
    Rows SecurityRows(int instance) const;
    Rows WepKeyRows(int instance) const;
    Rows MssidEncryptionRows(int instance) const;
    Rows MssidAuthenticationRows(int instance) const;
    Rows RootApRows(int instance) const;
    Rows OverWdsRows(int instance) const;
    Rows AccountingRows() const;
    Rows SecondaryRadiusRows() const;
    Rows SecondaryAccountingRows() const;
    Rows SecondaryStatusRows() const;
    Rows CountryRows() const;
    Rows CountryListRows() const;
    Rows PerformanceRows() const;
    Rows SuperModeRows(int instance) const;
    Rows RateControlRows(int instance) const;
    Rows RateDefaultRows(int instance) const;
    Rows DataRateRows() const;
    Rows IgmpRows(int instance) const;
    // The 802.11a radio: the first of two.
    bool IsARadio(int instance) const;

    RadioModel m_model;
    // The tables and the OID texts they point to; deques keep addresses.
    std::deque<std::string> m_oids;
    std::deque<std::vector<SnmpVarEntry>> m_tables;
    struct GroupTables
    {
        const SnmpVarEntry *all = nullptr;
        std::vector<const SnmpVarEntry *> byRadio;
        int perRadio = 0;
    };
    GroupTables m_groups[int(Group::kGroups)];
    // What a model's Performance column map and optional rows made of the
    // Performance table.
    void MapPerformanceColumns(Rows &rows);
    const RadioPerformanceModel::Column *MappedColumn(const char *object) const;
    std::vector<int> m_perfMissing;
    int m_perfOptional[kPerformanceOptional] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
