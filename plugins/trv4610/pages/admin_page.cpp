/*
 * Describes the administration objects as SNMP tables and hands them to the shared settings page
 * as one model. Model() starts from the full set and then withdraws the optional tables when
 * ThisModelIdentity() reports no extra administration objects. The page class adds only the list
 * of configuration keys.
 */
#include "plugins/trv4610/pages/admin_page.h"

#include "plugins/shell/model_identity.h"
#include "plugins/trv4610/option_lists.h"

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

namespace Page = TrvLists::Page;

// The empty last entry closes the table, so new entries go before it.
const SnmpVarEntry kUsers[] = {
    {TRV "4.1.1.1.3.1", "usersName", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.1.1.1.4.1", "usersPassword", SyntaxDisplayString, AccessReadWrite},
    {},
};
const SnmpVarEntry kConsole[] = {
    // telnet and ssh follow the radio buttons: numbers, no labels.
    {TRV "4.4.1.0", "telnet", SyntaxInteger, AccessReadWrite},
    {TRV "4.4.2.0", "ssh", SyntaxInteger, AccessReadWrite},
    {TRV "4.4.3.0", "timeout", SyntaxInteger, AccessReadWrite, &Page::Timeout},
    {},
};
const SnmpVarEntry kLimit[] = {
    {TRV "4.10.1.0", "managerIpAddressStatus", SyntaxInteger, AccessReadWrite},
    {},
};
// Both entries carry the same name; only the last OID number, 1 or 2, tells the two addresses
// apart.
const SnmpVarEntry kSingles[] = {
    {TRV "4.10.2.1.2.1", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.10.2.1.2.2", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
const SnmpVarEntry kPing[] = {
    {TRV "4.11.1.0", "pingcontrol", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kWlan[] = {
    {TRV "4.11.3.0", "adminAPwithWlan", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kAdminVlan[] = {
    {TRV "4.12.1.0", "managerVLANIDStatus", SyntaxInteger, AccessReadWrite},
    {TRV "4.12.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kRanges[] = {
    {TRV "4.10.3.1.1", "ID", SyntaxInteger, AccessNotAccessible},
    {TRV "4.10.3.1.2", "From", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.10.3.1.3", "To", SyntaxIpAddress, AccessReadWrite},
    {},
};
// Repeats the two writable columns of kRanges without the ID; a changed OID has to be changed in
// both tables.
const SnmpVarEntry kRangeRow[] = {
    {TRV "4.10.3.1.2", "From", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.10.3.1.3", "To", SyntaxIpAddress, AccessReadWrite},
    {},
};

AdminPageModel Model()
{
    AdminPageModel model;
    model.users = kUsers;
    model.console = kConsole;
    model.limit = kLimit;
    model.singles = kSingles;
    model.ping = kPing;
    model.wlan = kWlan;
    model.vlan = kAdminVlan;
    model.ranges = kRanges;
    model.rangeRow = kRangeRow;
    // QT_TRANSLATE_NOOP only marks the text for extraction and leaves it untranslated, so the
    // later lookup has to use the same context, CAdminSettingsPage.
    model.rangeEmptyText = QT_TRANSLATE_NOOP("CAdminSettingsPage",
                                             "The IP Range List is empty.\nThe Limit Administrator IP function will be disabled!");
    model.rangeFullText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Maximum number of IP Range List is 4!");
    model.vlanStateText = QT_TRANSLATE_NOOP("CAdminSettingsPage", "Please enable Multi-SSID and VLAN first.");
    if (!ThisModelIdentity().adminExtraObjects) {
        // The two single addresses, the login and the console only: the
        // device's other administration objects are never read or written.
        model.ping = nullptr;
        model.wlan = nullptr;
        model.vlan = nullptr;
        model.ranges = nullptr;
        model.rangeRow = nullptr;
        model.hideUnanswered = true;
    }
    return model;
}

} // namespace

// Model() runs before the base class exists, so it has to stay independent of the page object.
CAdminPage::CAdminPage(QWidget *parent) : CAdminSettingsPage(Model(), parent) {}

QStringList CAdminPage::ConfigKeys() const
{
    // Covers the login and the console timeout; the telnet and ssh switches have no key here.
    return {QStringLiteral("config/user_name"), QStringLiteral("config/password"),
            QStringLiteral("config/telnet_timeout")};
}

// The macros above belong to this file only.
#undef TRV
