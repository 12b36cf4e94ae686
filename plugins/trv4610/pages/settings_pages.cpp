#include "plugins/trv4610/pages/settings_pages.h"

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"

namespace {

// Client rows need the room of a dozen stations.
constexpr int kClientListHeight = 300;

const PageField kAdminFields[] = {
    {QT_TRANSLATE_NOOP("CAdminPage", "Login Name:"), "loginName", FieldKind::Edit, 0},
    {QT_TRANSLATE_NOOP("CAdminPage", "Telnet:"), "telnet", FieldKind::Combo, 1},
    {QT_TRANSLATE_NOOP("CAdminPage", "SSH:"), "ssh", FieldKind::Combo, 2},
    {QT_TRANSLATE_NOOP("CAdminPage", "Console Time-out:"), "consoleTimeout", FieldKind::Combo, 3},
};

const PageField kClientFields[] = {
    {"", "clients", FieldKind::List},
};

} // namespace

CAdminPage::CAdminPage(QWidget *parent) : CPluginPage(QStringLiteral("Admin"), parent)
{
    AddFields(kAdminFields, AddBinder(TrvMib::kAdminPage, SVT_SV, 0, QStringLiteral("Admin")));
}

QStringList CAdminPage::ConfigKeys() const
{
    return {QStringLiteral("config/user_name"), QStringLiteral("config/password"),
            QStringLiteral("config/telnet_timeout")};
}

CClientInfoPage::CClientInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Client Information"), parent)
{
    auto *list = qobject_cast<CNotifyListCtrl *>(AddFields(kClientFields).constFirst());
    list->setMinimumHeight(kClientListHeight);
    AddBinder(TrvMib::kClientTable, MVT_UMV, 0, QStringLiteral("Client Information"))->SetListCtrl(list, false);
}
