#include "plugins/shell/radio/radio_tables.h"

namespace {

// The radio configuration, security and accounting tables' entries, under
// the model's root.
constexpr char kRadioConfigColumn[] = "2.1.3.3.1.1.1.";
constexpr char kRadioSecurityColumn[] = "2.1.3.3.2.1.1.";
constexpr char kRadioAccountingColumn[] = "2.1.3.3.3.1.1.";
constexpr char kRadioSecAccountingColumn[] = "2.1.3.3.3.2.1.";
// Device-wide objects are instance 1.
constexpr int kRadioDeviceInstance = 1;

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
