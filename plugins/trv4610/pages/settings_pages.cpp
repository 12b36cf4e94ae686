/*
 * Builds the Admin page from a table of captioned fields laid over one binder, and names the
 * configuration keys that go with it.
 */
#include "plugins/trv4610/pages/settings_pages.h"

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"

namespace {

const PageField kAdminFields[] = {
    {QT_TRANSLATE_NOOP("CAdminPage", "Login Name:"), "loginName", FieldKind::Edit, 0},
    {QT_TRANSLATE_NOOP("CAdminPage", "Telnet:"), "telnet", FieldKind::Combo, 1},
    {QT_TRANSLATE_NOOP("CAdminPage", "SSH:"), "ssh", FieldKind::Combo, 2},
    {QT_TRANSLATE_NOOP("CAdminPage", "Console Time-out:"), "consoleTimeout", FieldKind::Combo, 3},
};

} // namespace

CAdminPage::CAdminPage(QWidget *parent) : CPluginPage(QStringLiteral("Admin"), parent)
{
    AddFields(kAdminFields, AddBinder(TrvMib::kAdminPage, SVT_SV, 0, QStringLiteral("Admin")));
}

// The keys do not mirror the fields one for one: the password has a key but no field in the table
// above, and SSH has a field but no key.
QStringList CAdminPage::ConfigKeys() const
{
    return {QStringLiteral("config/user_name"), QStringLiteral("config/password"),
            QStringLiteral("config/telnet_timeout")};
}
