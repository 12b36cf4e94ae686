/*
 * Supplies the shared DHCP server page with this profile's objects, address checks and model
 * differences. Everything is gathered in one record, built on first use and passed to the base
 * class by the constructor; reading, checking and writing are left to that base.
 */
#include "plugins/trv6830/pages/dhcp_server_page.h"

#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/page_rules.h"
#include "plugins/trv6830/trv6830_identity.h"

namespace Trv6830 {

// Returns the same record on each call. It is static, so the reference stays valid after the call,
// and the identity's flags are read only while it is first built.
const DhcpServerModel &CDhcpServerPage::ModelRecord()
{
    static const DhcpServerModel model = [] {
        DhcpServerModel m;
        m.serverState = Trv6830Mib::RootedTable({
            {"3.1.1", "Dynamic IP Function", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Dhcp::DynamicIPFunction},
        });
        // The settings of the one dynamic pool, each a single object. The entry names double as
        // identifiers, so they are not translated here.
        m.dynamicPool = Trv6830Mib::RootedTable({
            {"3.1.2.1", "Dynamic IP Start", SyntaxIpAddress, AccessReadWrite},
            {"3.1.2.2", "Dynamic Range", SyntaxInteger, AccessReadWrite},
            {"3.1.2.3", "Dynamic Mask", SyntaxIpAddress, AccessReadWrite},
            {"3.1.2.4", "Dynamic Gateway", SyntaxIpAddress, AccessReadWrite},
            {"3.1.2.5", "Dynamic Wins", SyntaxIpAddress, AccessReadWrite},
            {"3.1.2.6", "Dynamic Dns", SyntaxIpAddress, AccessReadWrite},
            {"3.1.2.7", "Dynamic Domain", SyntaxDisplayString, AccessReadWrite},
            {"3.1.2.8", "Dynamic Lease", SyntaxInteger, AccessReadWrite},
            {"3.1.2.9", "Dynamic Status", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Dhcp::DynamicStatus},
        });
        // Columns of a table with one row per lease. The index column is listed first but cannot
        // be read, and the others are read-only.
        m.currentDynamic = Trv6830Mib::RootedTable({
            {"3.1.4.1.1.1", "Index", SyntaxInteger, AccessNotAccessible},
            {"3.1.4.1.1.2", "Current Dynamic MAC", SyntaxMacAddress, AccessReadOnly},
            {"3.1.4.1.1.3", "Current Dynamic Assigned IP", SyntaxIpAddress, AccessReadOnly},
            {"3.1.4.1.1.4", "Current Dynamic Lease", SyntaxInteger, AccessReadOnly},
        });
        // Like the dynamic table but without a lease column.
        m.currentStatic = Trv6830Mib::RootedTable({
            {"3.1.4.2.1.1", "Index", SyntaxInteger, AccessNotAccessible},
            {"3.1.4.2.1.2", "Current Static MAC", SyntaxMacAddress, AccessReadOnly},
            {"3.1.4.2.1.3", "Current Static Assigned IP", SyntaxIpAddress, AccessReadOnly},
        });
        // The static pool's rows carry their own mask, gateway, DNS, WINS, domain and status, so
        // each client can be given settings that differ from the dynamic pool's.
        m.staticPool = Trv6830Mib::RootedTable({
            {"3.1.3.1.1", "Index", SyntaxInteger, AccessNotAccessible},
            {"3.1.3.1.2", "IP", SyntaxIpAddress, AccessReadWrite},
            {"3.1.3.1.3", "MAC", SyntaxMacAddress, AccessReadWrite},
            {"3.1.3.1.4", "Mask", SyntaxIpAddress, AccessReadWrite},
            {"3.1.3.1.5", "Gateway", SyntaxIpAddress, AccessReadWrite},
            {"3.1.3.1.6", "DNS", SyntaxIpAddress, AccessReadWrite},
            {"3.1.3.1.7", "Wins", SyntaxIpAddress, AccessReadWrite},
            {"3.1.3.1.8", "Domain", SyntaxDisplayString, AccessReadWrite},
            {"3.1.3.1.9", "Status", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Dhcp::Status},
        });
        // The checks are passed as functions, which lets the shared page apply this family's
        // address rules without depending on them.
        m.isValidIpAddress = Trv6830Rules::IsValidIpAddress;
        m.isValidSubnetMask = Trv6830Rules::IsValidSubnetMask;
        // Only models that accept a blank pool size get 0 as the field's lowest value; the others
        // keep the default that DhcpServerModel sets.
        if (ThisModelIdentity().dhcpPoolSizeMayBeBlank)
            m.poolSizeFieldLowest = 0;
        // Whether a static entry may leave its WINS and DNS addresses empty, as the identity says.
        m.staticTakesEmptyWinsDns = ThisModelIdentity().dhcpStaticBlankWinsDns;
        return m;
    }();
    return model;
}

CDhcpServerPage::CDhcpServerPage(QWidget *parent) : CDhcpServerSettingsPage(ModelRecord(), parent)
{
}

} // namespace Trv6830
