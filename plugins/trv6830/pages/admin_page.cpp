/*
 * Describes the access point's administration objects to the shared settings page, which does all
 * the work. A single record holds the object tables by group, the switches that change the shared
 * page's behaviour, and the untranslated message texts. The page's constructor hands that record
 * to its base class and adds nothing, so a change for this profile belongs in the record.
 */
#include "plugins/trv6830/pages/admin_page.h"

#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/trv6830_identity.h"

namespace Trv6830 {

namespace {

AdminPageModel Model()
{
    using Trv6830Mib::RootedTable;
    // Built on the first call and copied out on each one. The identity's flag is therefore read
    // once, and a later change of identity would not reach pages made afterwards.
    static const AdminPageModel model = [] {
        AdminPageModel m;
        m.users = RootedTable({
            {"4.1.1.1.3.1", "usersName", SyntaxDisplayString, AccessReadWrite},
            {"4.1.1.1.4.1", "usersPassword", SyntaxDisplayString, AccessReadWrite},
        });
        // telnet and ssh follow the radio buttons: numbers, no labels.
        m.console = RootedTable({
            {"4.4.1.0", "telnet", SyntaxInteger, AccessReadWrite},
            {"4.4.2.0", "ssh", SyntaxInteger, AccessReadWrite},
            {"4.4.3.0", "timeout", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Admin::Timeout},
        });
        m.limit = RootedTable({{"4.10.1.0", "managerIpAddressStatus", SyntaxInteger, AccessReadWrite}});
        // Two rows of the same column, so both entries carry the same name; only the last number
        // of the object identifier, 1 or 2, tells them apart.
        m.singles = RootedTable({
            {"4.10.2.1.2.1", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
            {"4.10.2.1.2.2", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
        });
        m.ping = RootedTable({{"4.11.1.0", "pingcontrol", SyntaxInteger, AccessReadWrite}});
        m.wlan = RootedTable({{"4.11.3.0", "adminAPwithWlan", SyntaxInteger, AccessReadWrite}});
        m.vlan = RootedTable({
            {"4.12.1.0", "managerVLANIDStatus", SyntaxInteger, AccessReadWrite},
            {"4.12.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
        });
        m.ranges = RootedTable({
            {"4.10.3.1.1", "ID", SyntaxInteger, AccessNotAccessible},
            {"4.10.3.1.2", "From", SyntaxIpAddress, AccessReadWrite},
            {"4.10.3.1.3", "To", SyntaxIpAddress, AccessReadWrite},
        });
        // The writable columns of the range table above, in the same order but without its index
        // column.
        m.rangeRow = RootedTable({
            {"4.10.3.1.2", "From", SyntaxIpAddress, AccessReadWrite},
            {"4.10.3.1.3", "To", SyntaxIpAddress, AccessReadWrite},
        });
        m.vlanState = RootedTable({{"3.3.2.1.1.1", "dot11VlanState", SyntaxInteger, AccessReadWrite}});
        // A model keeping its groups shows the address pair and ping control
        // whatever the device answered, and writes both.
        const bool groupsKept = ThisModelIdentity().adminGroupsAlwaysShown;
        // The three switches move together: with the groups kept they are false, false and true,
        // otherwise true, true and false.
        m.hideUnanswered = !groupsKept;
        m.probeSingles = !groupsKept;
        m.pingAlwaysWritten = groupsKept;
        m.vlanStateStops = true;
        m.fullCheckedFirst = true;
        m.refuseSameRange = true;
        m.pingBeforeVlan = true;
        // Only marked for translation here, under the base class's context, so the text must stay
        // identical to the one in the translation files.
        m.rangeEmptyText = QT_TRANSLATE_NOOP("CAdminSettingsPage",
                                             "The IP Range List is empty.The Limit Administrator IP function will be disabled!");
        m.rangeFullText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Maximum number of IP Range List is 4.");
        m.vlanStateText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Please enable Multi-SSID and VLAN first!");
        return m;
    }();
    return model;
}

} // namespace

CAdminPage::CAdminPage(QWidget *parent) : CAdminSettingsPage(Model(), parent) {}

} // namespace Trv6830
