/*
 * Binds the DHCP server's SNMP tables and address validators into one model record for the shared
 * settings page. Check() and ConfigKeys() both depend on IsEnabled(), which looks at the server
 * switch: with the server off, no address is tested and only the state key is handed over. The
 * protected constructor lets a derived page supply a different record.
 */
#include "plugins/trv4610/pages/dhcp_server_page.h"

#include "plugins/shell/address_checks.h"
#include "plugins/trv4610/option_lists.h"

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

const SnmpVarEntry kServerState[] = {
    {TRV "3.1.1", "Dynamic IP Function", SyntaxInteger, AccessReadWrite, &TrvLists::Page::DynamicIpFunction},
    {},
};

// The pool is a start address plus an integer range, so the table has no end address.
const SnmpVarEntry kDynamicPool[] = {
    {TRV "3.1.2.1", "Dynamic IP Start", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.2.2", "Dynamic Range", SyntaxInteger, AccessReadWrite},
    {TRV "3.1.2.3", "Dynamic Mask", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.2.4", "Dynamic Gateway", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.2.5", "Dynamic Wins", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.2.6", "Dynamic Dns", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.2.7", "Dynamic Domain", SyntaxDisplayString, AccessReadWrite},
    {TRV "3.1.2.8", "Dynamic Lease", SyntaxInteger, AccessReadWrite},
    {TRV "3.1.2.9", "Dynamic Status", SyntaxInteger, AccessReadWrite, &TrvLists::Page::DynamicStatus},
    {},
};

const SnmpVarEntry kCurrentDynamic[] = {
    {TRV "3.1.4.1.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {TRV "3.1.4.1.1.2", "Current Dynamic MAC", SyntaxMacAddress, AccessReadOnly},
    {TRV "3.1.4.1.1.3", "Current Dynamic Assigned IP", SyntaxIpAddress, AccessReadOnly},
    {TRV "3.1.4.1.1.4", "Current Dynamic Lease", SyntaxInteger, AccessReadOnly},
    {},
};

const SnmpVarEntry kCurrentStatic[] = {
    {TRV "3.1.4.2.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {TRV "3.1.4.2.1.2", "Current Static MAC", SyntaxMacAddress, AccessReadOnly},
    {TRV "3.1.4.2.1.3", "Current Static Assigned IP", SyntaxIpAddress, AccessReadOnly},
    {},
};

const SnmpVarEntry kStaticPool[] = {
    {TRV "3.1.3.1.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {TRV "3.1.3.1.1.2", "IP", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.3", "MAC", SyntaxMacAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.4", "Mask", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.5", "Gateway", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.6", "DNS", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.7", "Wins", SyntaxIpAddress, AccessReadWrite},
    {TRV "3.1.3.1.1.8", "Domain", SyntaxDisplayString, AccessReadWrite},
    {TRV "3.1.3.1.1.9", "Status", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Status},
    {},
};

// The entry takes a value of MAC address syntax, although its name ends in IP.
const SnmpVarEntry kStaticDelete[] = {
    {TRV "3.1.3.2", "staticDeletePoolIP", SyntaxMacAddress, AccessReadWrite},
    {},
};

// Item 1 of the server's switch.
constexpr int kEnabled = 1;

} // namespace

const DhcpServerModel &CDhcpServerPage::ModelRecord()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for pages that hold on to it. The initialization of a local static is also
    // thread-safe.
    static const DhcpServerModel model = [] {
        DhcpServerModel m;
        m.serverState = kServerState;
        m.dynamicPool = kDynamicPool;
        m.currentDynamic = kCurrentDynamic;
        m.currentStatic = kCurrentStatic;
        m.staticPool = kStaticPool;
        m.staticDelete = kStaticDelete;
        m.isValidIpAddress = PluginPages::IsValidIpAddress;
        m.isValidSubnetMask = PluginPages::IsValidSubnetMask;
        m.rangeCheckedFirst = true;
        m.staticTakesEmptyWinsDns = true;
        return m;
    }();
    return model;
}

// ModelRecord() is static, so it can be called here before any part of the page has been
// constructed.
CDhcpServerPage::CDhcpServerPage(QWidget *parent) : CDhcpServerPage(ModelRecord(), parent) {}

CDhcpServerPage::CDhcpServerPage(const DhcpServerModel &model, QWidget *parent)
    : CDhcpServerSettingsPage(model, parent)
{
}

bool CDhcpServerPage::IsEnabled() const
{
    return ServerState() == kEnabled;
}

PageCheck CDhcpServerPage::Check()
{
    // A disabled server passes with whatever the pool fields hold, so an incomplete pool does not
    // stop the user from switching the server off.
    if (!IsEnabled())
        return PageCheck::Pass();
    const CDhcpDynamicPoolPage *pool = DynamicPage();
    // The flag is true for the mask alone, as a subnet mask follows other rules than an address.
    const AddressCheck checks[] = {
        {pool->StartField(), false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid IP address.")},
        {pool->MaskField(), true, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid SubMask.")},
        {pool->GatewayField(), false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid Gateway.")},
        {pool->WinsField(), false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid Wins.")},
        {pool->DnsField(), false, QT_TRANSLATE_NOOP("CDhcpServerPage", "Please input valid DNS.")},
    };
    PageCheck refusal = CheckAddresses(checks);
    // The page in front stays in front.
    refusal.bringToFront = false;
    return refusal;
}

QStringList CDhcpServerPage::ConfigKeys() const
{
    // The state key always comes first. With the server on, nine pool keys follow, ten in all with
    // gateway counted twice; "range", for example, becomes
    // config/dhcps_dynamic/dhcp_dynamic_entry/range.
    QStringList keys{QStringLiteral("config/dhcps_status")};
    if (!IsEnabled())
        return keys;
    // The pool's gateway is listed twice, as the device's own file has it.
    for (const char *key : {"from_ip", "range", "submask", "gateway", "wins", "gateway", "domain", "lease_time",
                            "status"})
        keys << QStringLiteral("config/dhcps_dynamic/dhcp_dynamic_entry/%1").arg(QLatin1String(key));
    return keys;
}

// The macros above belong to this file only.
#undef TRV
