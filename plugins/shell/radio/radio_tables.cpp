#include "plugins/shell/radio/radio_tables.h"

#include <algorithm>
#include <string_view>

namespace {

// The radio configuration, security and accounting tables' entries, under
// the model's root.
constexpr char kRadioConfigColumn[] = "2.1.3.3.1.1.1.";
constexpr char kRadioSecurityColumn[] = "2.1.3.3.2.1.1.";
constexpr char kRadioAccountingColumn[] = "2.1.3.3.3.1.1.";
constexpr char kRadioSecAccountingColumn[] = "2.1.3.3.3.2.1.";
// Device-wide objects are instance 1; the Performance page's are instance 0.
constexpr int kRadioDeviceInstance = 1;
constexpr int kRadioPerformanceShared = 0;
// The per-rate settings' tables.
constexpr char kRadioRateColumn[] = "3.5.1.1.";
constexpr char kRadioRateTable[] = "3.5.2.1.";

std::string RadioColumnOid(const char *table, int column, int instance)
{
    return table + std::to_string(column) + '.' + std::to_string(instance);
}

std::string RadioRowOid(const char *column, int instance, int row)
{
    return column + ('.' + std::to_string(instance)) + '.' + std::to_string(row);
}

} // namespace

RadioTables::RadioTables(const RadioModel &model) : m_model(model)
{
    Build();
}

QString RadioTables::Oid(const char *relative) const
{
    return QLatin1String(m_model.mibRoot) + QLatin1Char('.') + QLatin1String(relative);
}

const SnmpVarEntry *RadioTables::Table(Group group, int radio) const
{
    const GroupTables &tables = m_groups[int(group)];
    if (radio == kAllRadios)
        return tables.all;
    if (radio < 0 || radio >= m_model.radios)
        return nullptr;
    return tables.byRadio.empty() ? tables.all : tables.byRadio[size_t(radio)];
}

int RadioTables::EntriesPerRadio(Group group) const
{
    return m_groups[int(group)].perRadio;
}

const SnmpVarEntry *RadioTables::Store(const Rows &rows)
{
    std::vector<SnmpVarEntry> &table = m_tables.emplace_back();
    table.reserve(rows.size() + 1);
    const std::string root = std::string(m_model.mibRoot) + '.';
    for (const Row &row : rows) {
        SnmpVarEntry entry;
        entry.oid = m_oids.emplace_back(root + row.relativeOid).c_str();
        entry.name = row.name;
        entry.syntax = row.syntax;
        entry.access = row.access;
        entry.options = row.options;
        table.push_back(entry);
    }
    table.push_back(SnmpVarEntry{});
    return table.data();
}

void RadioTables::AddPerRadio(Group group, Rows (RadioTables::*rowsOf)(int instance) const)
{
    GroupTables &tables = m_groups[int(group)];
    Rows all;
    for (int radio = 0; radio < m_model.radios; ++radio) {
        const Rows rows = (this->*rowsOf)(radio + 1);
        tables.perRadio = int(rows.size());
        tables.byRadio.push_back(Store(rows));
        all.insert(all.end(), rows.begin(), rows.end());
    }
    tables.all = group == Group::SiteSurvey ? tables.byRadio.front() : Store(all);
}

void RadioTables::AddDeviceWide(Group group, const Rows &rows)
{
    GroupTables &tables = m_groups[int(group)];
    tables.all = Store(rows);
    tables.perRadio = int(rows.size());
}

void RadioTables::Build()
{
    AddPerRadio(Group::Basic, &RadioTables::BasicRows);
    AddPerRadio(Group::WdsPartners, &RadioTables::WdsPartnerRows);
    AddPerRadio(Group::SiteSurveyRefresh, &RadioTables::SurveyRefreshRows);
    AddPerRadio(Group::SiteSurvey, &RadioTables::SurveyRows);
    AddPerRadio(Group::Security, &RadioTables::SecurityRows);
    AddPerRadio(Group::WepKeys, &RadioTables::WepKeyRows);
    AddDeviceWide(Group::Accounting, AccountingRows());
    AddPerRadio(Group::MssidEncryption, &RadioTables::MssidEncryptionRows);
    AddPerRadio(Group::MssidAuthentication, &RadioTables::MssidAuthenticationRows);
    AddDeviceWide(Group::SecondaryRadius, SecondaryRadiusRows());
    AddDeviceWide(Group::SecondaryAccounting, SecondaryAccountingRows());
    AddDeviceWide(Group::SecondaryServerStatus, SecondaryStatusRows());
    AddPerRadio(Group::RootApMac, &RadioTables::RootApRows);
    AddPerRadio(Group::OverWdsConsistent, &RadioTables::OverWdsRows);
    AddDeviceWide(Group::Country, CountryRows());
    AddDeviceWide(Group::CountryList, CountryListRows());
    Rows performance = PerformanceRows();
    MapPerformanceColumns(performance);
    AddDeviceWide(Group::Performance, performance);
    AddPerRadio(Group::SuperMode, &RadioTables::SuperModeRows);
    AddPerRadio(Group::DataRateControl, &RadioTables::RateControlRows);
    AddPerRadio(Group::DataRateDefault, &RadioTables::RateDefaultRows);
    AddDeviceWide(Group::DataRates, DataRateRows());
    AddPerRadio(Group::IgmpSnooping, &RadioTables::IgmpRows);
}

// A model's column map: its objects where its MIB keeps them, the objects
// it lacks noted; then its optional rows.
void RadioTables::MapPerformanceColumns(Rows &rows)
{
    const RadioPerformanceModel &perf = m_model.performance;
    for (int entry = 0; entry < int(rows.size()); ++entry) {
        const RadioPerformanceModel::Column *column = MappedColumn(rows[size_t(entry)].name);
        if (column && column->relativeOid)
            rows[size_t(entry)].relativeOid = column->relativeOid;
        else if (column)
            m_perfMissing.push_back(entry);
    }
    const struct
    {
        PerformanceOptional row;
        const RadioPerformanceModel::Row &object;
        const char *name;
    } optional[] = {
        {PerfOptBand, perf.band, "dot11Band"},
        {PerfOptOtherBandMode, perf.otherBandMode, "dot11WifiMode"},
        {PerfOptShortGi, perf.shortGi, "dot11ShortGI"},
        {PerfOptAckTimeout, perf.ackTimeout, "dot11AckTimeout"},
        {PerfOptConnectionLimit, perf.connectionLimit, "dot11LoadBalance"},
        {PerfOptUserLimit, perf.userLimit, "dot11UserLimit"},
        {PerfOptLinkIntegrity, perf.linkIntegrity, "dot11LinkIntegrate"},
        {PerfOptUtilization, perf.utilization, "dot11NetworkUtilization"},
    };
    for (const auto &o : optional) {
        if (!o.object.relativeOid)
            continue;
        m_perfOptional[o.row] = int(rows.size());
        rows.push_back({o.object.relativeOid, o.name, SyntaxInteger, AccessInvalid, o.object.options});
    }
}

const RadioPerformanceModel::Column *RadioTables::MappedColumn(const char *object) const
{
    for (const RadioPerformanceModel::Column *c = m_model.performance.columns; c && c->object; ++c) {
        if (std::string_view(c->object) == object)
            return c;
    }
    return nullptr;
}

bool RadioTables::HasIgmpSnooping() const
{
    const RadioPerformanceModel::Column *column = MappedColumn("dot11IgmpSnooping");
    return !column || column->relativeOid;
}

bool RadioTables::HasPerformanceEntry(int entry) const
{
    return std::find(m_perfMissing.begin(), m_perfMissing.end(), entry) == m_perfMissing.end();
}

// dot11Channel travels as text, as the devices' other readers take it
// ("Auto" under automatic scan).
RadioTables::Rows RadioTables::BasicRows(int r) const
{
    const RadioOptionLists &l = m_model.lists;
    const char *c = kRadioConfigColumn;
    return {
        {RadioColumnOid(c, 2, r), "dot11Ssid", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 3, r), "dot11SsidBroadcast", SyntaxInteger, AccessInvalid, l.ssidBroadcast},
        {RadioColumnOid(c, 4, r), "dot11Channel", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 5, r), "dot11ChannelList", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 8, r), "dot11WdsChannelList", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 11, r), "dot11Frequency", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 29, r), "dot11ApMode", SyntaxInteger, AccessInvalid, l.apMode},
        {RadioColumnOid(c, 25, r), "dot11AutoChannelScan", SyntaxInteger, AccessInvalid, l.autoChannelScan},
    };
}

RadioTables::Rows RadioTables::WdsPartnerRows(int r) const
{
    Rows rows;
    for (int n = 1; n <= m_model.wdsPartners; ++n)
        rows.push_back({RadioRowOid("2.1.3.3.1.2.1.2", r, n), "dot11RemoteApMacAddress",
                        m_model.syntax.macAddress, AccessInvalid});
    return rows;
}

// The objects are named by band: "a" for the first radio, "g" the second.
RadioTables::Rows RadioTables::SurveyRefreshRows(int r) const
{
    return {{"2.1.3.3.1.3.1.1.2." + std::to_string(r),
             r == 1 ? "dot11SiteSurveyRefresha" : "dot11SiteSurveyRefreshg", SyntaxInteger, AccessInvalid,
             m_model.lists.siteSurveyRefresh}};
}

RadioTables::Rows RadioTables::SurveyRows(int r) const
{
    const RadioColumnSyntax &s = m_model.syntax;
    const std::string column = "2.1.3.3.1.3.2.1.";
    const auto at = [&](int c) { return column + std::to_string(c) + '.' + std::to_string(r); };
    return {
        {at(2), "dot11SiteSurveyIndex", SyntaxInteger, s.surveyIndexAccess},
        {at(3), "dot11SiteSurveyBssType", SyntaxDisplayString, AccessReadOnly},
        {at(4), "dot11SiteSurveyChannel", SyntaxInteger, AccessReadOnly},
        {at(5), "dot11SiteSurveyRssi", SyntaxInteger, AccessReadOnly},
        {at(6), "dot11SiteSurveyBssid", s.macAddress, AccessReadOnly},
        {at(7), "dot11SiteSurveyEncryption", s.surveyEncryption, AccessReadOnly},
        {at(8), "dot11SiteSurveySsid", SyntaxDisplayString, AccessReadOnly},
        {at(9), "dot11SiteSurveyWirelessMode", SyntaxInteger, AccessReadOnly, m_model.lists.siteSurveyWirelessMode},
        {at(10), "dot11SiteSurveySupportWds", SyntaxInteger, AccessReadOnly},
    };
}

RadioTables::Rows RadioTables::SecurityRows(int r) const
{
    const RadioOptionLists &l = m_model.lists;
    const char *c = kRadioSecurityColumn;
    const int I = SyntaxInteger, S = SyntaxDisplayString, X = AccessInvalid;
    return {
        {RadioColumnOid(c, 2, r), "dot11Authentication", I, X, l.authentication},
        {RadioColumnOid(c, 3, r), "dot11Encryption", I, X, l.encryption},
        {RadioColumnOid(c, 4, r), "dot11KeyIndex", I, X, l.keyIndex},
        {RadioColumnOid(c, 5, r), "dot11PassPhrase", S, X},
        {RadioColumnOid(c, 6, r), "dot11CipherType", I, X, l.cipherType},
        {RadioColumnOid(c, 7, r), "dot11GroupKeyUpdateInterval", I, X},
        {RadioColumnOid(c, 8, r), "dot11KeyEntryMethod", I, X, l.keyEntryMethod},
        {RadioColumnOid(c, 9, r), "dot11RadiusServer", S, X},
        {RadioColumnOid(c, 10, r), "dot11RadiusPort", I, X},
        {RadioColumnOid(c, 11, r), "dot11RadiusSecret", S, X},
        {RadioColumnOid(c, 12, r), "dot11KeyWepType", I, X, l.keyWepType},
    };
}

RadioTables::Rows RadioTables::WepKeyRows(int r) const
{
    Rows rows;
    for (int k = 1; k <= m_model.wepKeys; ++k)
        rows.push_back({RadioRowOid("2.1.3.3.2.2.1.2", r, k), "dot11WepKey", SyntaxDisplayString, AccessInvalid});
    return rows;
}

// Multi-SSID n of radio r is the table's row r.(firstMultiSsidSlot + n - 1).
RadioTables::Rows RadioTables::MssidEncryptionRows(int r) const
{
    Rows rows;
    for (int k = 0; k < m_model.multiSsidSlots; ++k)
        rows.push_back({RadioRowOid("3.3.3.1.7", r, m_model.firstMultiSsidSlot + k), "dot11MssidEncryption",
                        SyntaxInteger, AccessInvalid, m_model.lists.mssidEncryption});
    return rows;
}

RadioTables::Rows RadioTables::MssidAuthenticationRows(int r) const
{
    Rows rows;
    for (int k = 0; k < m_model.multiSsidSlots; ++k)
        rows.push_back({RadioRowOid("3.3.3.1.6", r, m_model.firstMultiSsidSlot + k), "dot11MssidAuthentication",
                        SyntaxInteger, AccessInvalid, m_model.lists.mssidAuthentication});
    return rows;
}

RadioTables::Rows RadioTables::RootApRows(int r) const
{
    if (!m_model.hasRepeater)
        return {};
    return {{"2.1.3.3.1.4.1.1." + std::to_string(r), "dot11APRRootAPMACAddress", m_model.syntax.macAddress,
             AccessInvalid}};
}

RadioTables::Rows RadioTables::OverWdsRows(int r) const
{
    if (!m_model.hasWdsConsistency)
        return {};
    return {{RadioColumnOid(kRadioConfigColumn, 30, r), "dot11Multioverwdsconsistent", SyntaxInteger, AccessInvalid,
             m_model.lists.overWdsConsistent}};
}

RadioTables::Rows RadioTables::AccountingRows() const
{
    const int access = m_model.syntax.accountingAccess;
    const char *c = kRadioAccountingColumn;
    const int d = kRadioDeviceInstance;
    return {
        {RadioColumnOid(c, 2, d), "dot11AccountingStatus", SyntaxInteger, access, m_model.lists.accountingStatus},
        {RadioColumnOid(c, 3, d), "dot11AccountingServer", m_model.syntax.accountingServer, access},
        {RadioColumnOid(c, 4, d), "dot11AccountingServerPort", SyntaxInteger, access},
    };
}

RadioTables::Rows RadioTables::SecondaryRadiusRows() const
{
    if (!m_model.hasSecondaryServers)
        return {};
    const char *c = kRadioSecurityColumn;
    const int d = kRadioDeviceInstance;
    return {
        {RadioColumnOid(c, 15, d), "dot11SecRADIUSServer", SyntaxDisplayString, AccessInvalid},
        {RadioColumnOid(c, 16, d), "dot11SecRADIUSPort", SyntaxInteger, AccessInvalid},
        {RadioColumnOid(c, 17, d), "dot11SecRADIUSSecret", SyntaxDisplayString, AccessInvalid},
    };
}

RadioTables::Rows RadioTables::SecondaryAccountingRows() const
{
    if (!m_model.hasSecondaryServers)
        return {};
    const char *c = kRadioSecAccountingColumn;
    const int d = kRadioDeviceInstance;
    return {
        {RadioColumnOid(c, 3, d), "dot11SecAccountingServer", m_model.syntax.accountingServer, AccessInvalid},
        {RadioColumnOid(c, 4, d), "dot11SecAccountingServerPort", SyntaxInteger, AccessInvalid},
    };
}

// Whether the device knows the secondary servers; read before the page
// decides to send them.
RadioTables::Rows RadioTables::SecondaryStatusRows() const
{
    if (!m_model.hasSecondaryServers)
        return {};
    NvOptionList *status = m_model.lists.secondaryServerStatus;
    const int d = kRadioDeviceInstance;
    return {
        {RadioColumnOid(kRadioSecurityColumn, 18, d), "dot11SecRADIUSStatus", SyntaxInteger, AccessReadWrite, status},
        {RadioColumnOid(kRadioSecAccountingColumn, 2, d), "dot11SecActStatus", SyntaxInteger, AccessReadWrite, status},
    };
}

RadioTables::Rows RadioTables::CountryRows() const
{
    if (!m_model.hasCountry)
        return {};
    return {{RadioColumnOid(kRadioConfigColumn, 31, kRadioDeviceInstance), "dot11country", SyntaxInteger,
             AccessInvalid}};
}

RadioTables::Rows RadioTables::CountryListRows() const
{
    if (!m_model.hasCountry)
        return {};
    return {
        {"5.7.1.1.2", "countryIndex", SyntaxInteger, AccessReadOnly},
        {"5.7.1.1.3", "countryName", SyntaxDisplayString, AccessReadOnly},
        {"5.7.1.1.4", "countrySupportWdsStatus", SyntaxInteger, AccessReadOnly},
        {"5.7.1.1.5", "countryID", SyntaxInteger, AccessReadOnly},
    };
}


const RadioTables::DataRate RadioTables::kDataRates[kRadioDataRates] = {
    {"1", "1Mb/sec", 2, "dot11DataRate1Mb", true},
    {"2", "2Mb/sec", 3, "dot11DataRate2Mb", true},
    {"5.5", "5.5Mb/sec", 4, "dot11DataRate5dot5Mb", true},
    {"6", "6Mb/sec", 5, "dot11DataRate6Mb", false},
    {"9", "9Mb/sec", 6, "dot11DataRate9Mb", false},
    {"11", "11Mb/sec", 7, "dot11DataRate11Mb", true},
    {"12", "12Mb/sec", 8, "dot11DataRate12Mb", false},
    {"18", "18Mb/sec", 9, "dot11DataRate18Mb", false},
    {"24", "24Mb/sec", 10, "dot11DataRate24Mb", false},
    {"36", "36Mb/sec", 11, "dot11DataRate36Mb", false},
    {"48", "48Mb/sec", 12, "dot11DataRate48Mb", false},
    {"54", "54Mb/sec", 13, "dot11DataRate54Mb", false},
};

bool RadioTables::IsARadio(int instance) const
{
    return m_model.radios == 2 && instance == 1;
}

int RadioTables::PerformanceIndex(PerformanceShared entry, int radio) const
{
    const int shared = m_model.radios * kPerformancePerRadio;
    const int preambles = m_model.hasPreamble ? m_model.radios : 0;
    switch (entry) {
    case PerfPreamble:
        return shared + PerfPreamble + radio;
    case PerfTurboChannelLists:
        return shared + PerfPreamble + preambles + kTurboChannelLists * radio;
    default:
        return shared + entry;
    }
}

bool RadioTables::HasDataRate(int radio, int rate) const
{
    const bool aRadio = IsARadio(radio + 1) && !(radio == 0 && m_model.firstRadioBRates);
    return radio >= 0 && radio < m_model.radios && !(aRadio && kDataRates[rate].bRate);
}

int RadioTables::DataRateIndex(int radio, int rate) const
{
    if (!HasDataRate(radio, rate))
        return -1;
    int entry = 0;
    for (int r = 0; r <= radio; ++r) {
        for (int k = 0; k < kRadioDataRates; ++k) {
            if (r == radio && k == rate)
                return entry;
            entry += HasDataRate(r, k) ? 1 : 0;
        }
    }
    return -1;
}

// The radios' own objects, then the shared ones (PerformanceShared order).
// The channel and the data rate travel as text ("Auto" under automatic
// scan, "Best" for the best rate).
RadioTables::Rows RadioTables::PerformanceRows() const
{
    const RadioOptionLists &l = m_model.lists;
    const char *c = kRadioConfigColumn;
    const int I = SyntaxInteger, S = SyntaxDisplayString, X = AccessInvalid;
    Rows rows;
    for (int r = 1; r <= m_model.radios; ++r) {
        const Rows radio = {
            {RadioColumnOid(c, 11, r), "dot11Frequency", S, X},
            {RadioColumnOid(c, 4, r), "dot11Channel", S, X},
            {RadioColumnOid(c, 5, r), "dot11ChannelList", S, X},
            {RadioColumnOid(c, 8, r), "dot11WdsChannelList", S, X},
            {RadioColumnOid(c, 12, r), "dot11DataRate", S, X},
            {RadioColumnOid(c, 17, r), "dot11WifiMode", I, X, IsARadio(r) ? l.wifiModeA : l.wifiModeG},
            {RadioColumnOid(c, 18, r), "dot11BeaconInterval", I, X},
            {RadioColumnOid(c, 19, r), "dot11Dtim", I, X},
            {RadioColumnOid(c, 20, r), "dot11FragmentLength", I, X},
            {RadioColumnOid(c, 21, r), "dot11RtsLength", I, X},
            {RadioColumnOid(c, 22, r), "dot11TransmitPower", I, X, l.transmitPower},
            {RadioColumnOid(c, 24, r), "dot11RadioWave", I, X, l.radioWave},
            {RadioColumnOid(c, 26, r), "dot11Wmm", I, X, l.wmm},
        };
        rows.insert(rows.end(), radio.begin(), radio.end());
    }
    const int d = kRadioPerformanceShared;
    rows.push_back({RadioColumnOid(c, 28, d), "dot11Antenna", I, X, l.antenna});
    rows.push_back({RadioColumnOid(c, 13, d), "dot11aModeDataRateList", S, X});
    rows.push_back({RadioColumnOid(c, 14, d), "dot11bModeDataRateList", S, X});
    rows.push_back({RadioColumnOid(c, 15, d), "dot11gModeDataRateList", S, X});
    for (int r = 1; m_model.hasPreamble && r <= m_model.radios; ++r)
        rows.push_back({RadioColumnOid(c, 27, r), "dot11Preamble", I, X, l.preamble});
    for (int r = 1; m_model.hasTurboChannelLists && r <= m_model.radios; ++r) {
        rows.push_back({RadioColumnOid(c, 6, r), "dot11DynamicChannelList", S, X});
        rows.push_back({RadioColumnOid(c, 7, r), "dot11StaticChannelList", S, X});
        rows.push_back({RadioColumnOid(c, 9, r), "dot11WdsDynamicChannelList", S, X});
        rows.push_back({RadioColumnOid(c, 10, r), "dot11WdsStaticChannelList", S, X});
    }
    return rows;
}

RadioTables::Rows RadioTables::SuperModeRows(int r) const
{
    return {{RadioColumnOid(kRadioConfigColumn, 23, r), "dot11SuperMode", SyntaxInteger, AccessInvalid,
             m_model.lists.superMode}};
}

RadioTables::Rows RadioTables::RateControlRows(int r) const
{
    return {{RadioColumnOid(kRadioRateColumn, 2, r), "dot11DataRateControl", SyntaxInteger, AccessInvalid,
             m_model.lists.dataRateControl}};
}

RadioTables::Rows RadioTables::RateDefaultRows(int r) const
{
    return {{RadioColumnOid(kRadioRateColumn, 3, r), "dot11DataRateSetDefault", SyntaxInteger,
             m_model.syntax.rateDefaultAccess, m_model.lists.dataRateSetDefault}};
}

RadioTables::Rows RadioTables::DataRateRows() const
{
    Rows rows;
    for (int radio = 0; radio < m_model.radios; ++radio) {
        for (int k = 0; k < kRadioDataRates; ++k) {
            if (HasDataRate(radio, k))
                rows.push_back({RadioColumnOid(kRadioRateTable, kDataRates[k].column, radio + 1),
                                kDataRates[k].object, SyntaxInteger, AccessInvalid, m_model.lists.dataRates[k]});
        }
    }
    return rows;
}

RadioTables::Rows RadioTables::IgmpRows(int r) const
{
    Rows rows{{RadioColumnOid(kRadioConfigColumn, 34, r), "dot11IgmpSnooping", SyntaxInteger,
               m_model.syntax.igmpAccess, m_model.lists.igmpSnooping}};
    if (const RadioPerformanceModel::Column *column = MappedColumn("dot11IgmpSnooping"); column && column->relativeOid)
        rows.front().relativeOid = column->relativeOid;
    return rows;
}
