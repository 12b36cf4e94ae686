/*
 * Builds the pages whose MIB objects are known from constant field tables. A table row gives a
 * control's caption, object name and kind; AddFields makes the controls, and AddBinder supplies
 * the binder that ties them to a table in TrvMib. The client page takes another route: it makes
 * its list without a binder and hands the list to one afterwards.
 */
#include "plugins/trv4610/settings_pages.h"

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"

namespace {

// Client rows need the room of a dozen stations.
constexpr int kClientListHeight = 300;

// QT_TRANSLATE_NOOP marks the captions for translation under the page's class name but leaves the
// source text in the table, so the lookup has to happen when the caption is used.
const PageField kAdminFields[] = {
    {QT_TRANSLATE_NOOP("CAdminPage", "Login Name:"), "loginName", FieldKind::Edit, 0},
    {QT_TRANSLATE_NOOP("CAdminPage", "Telnet:"), "telnet", FieldKind::Combo, 1},
    {QT_TRANSLATE_NOOP("CAdminPage", "SSH:"), "ssh", FieldKind::Combo, 2},
    {QT_TRANSLATE_NOOP("CAdminPage", "Console Time-out:"), "consoleTimeout", FieldKind::Combo, 3},
};

const PageField kDeviceInfoFields[] = {
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Firmware Version:"), "Firmware Version", FieldKind::Value, 0},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "MAC Address:"), "MAC Address", FieldKind::Value, 1},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "IP Address:"), "IP Address", FieldKind::Value, 2},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Subnet Mask:"), "Subnet Mask", FieldKind::Value, 3},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Default Gateway:"), "Default Gateway", FieldKind::Value, 4},
};

const PageField kClientFields[] = {
    {"", "clients", FieldKind::List},
};

const PageField kSntpFields[] = {
    {QT_TRANSLATE_NOOP("CSntpPage", "Time Server:"), "timeServer", FieldKind::IpAddress, 0},
    {QT_TRANSLATE_NOOP("CSntpPage", "Time Zone:"), "timeZone", FieldKind::Combo, 1},
    {QT_TRANSLATE_NOOP("CSntpPage", "Daylight Saving:"), "daylightSaving", FieldKind::Combo, 2},
    {QT_TRANSLATE_NOOP("CSntpPage", "Time of Day:"), "time", FieldKind::Value, 3},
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

CDeviceInfoPage::CDeviceInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Device Information"), parent)
{
    AddFields(kDeviceInfoFields, AddBinder(TrvMib::kSystemInfo, SVT_SV, 0, QStringLiteral("Device Information")));
}

CClientInfoPage::CClientInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Client Information"), parent)
{
    // The table has one row, so the first control returned is the list. The row must keep a kind
    // that yields a CNotifyListCtrl, since the cast gives null for anything else.
    auto *list = qobject_cast<CNotifyListCtrl *>(AddFields(kClientFields).constFirst());
    list->setMinimumHeight(kClientListHeight);
    AddBinder(TrvMib::kClientTable, MVT_UMV, 0, QStringLiteral("Client Information"))->SetListCtrl(list, false);
}

CSntpPage::CSntpPage(QWidget *parent) : CPluginPage(QStringLiteral("SNTP"), parent)
{
    AddFields(kSntpFields, AddBinder(TrvMib::kSntpPage, SVT_SV, 0, QStringLiteral("SNTP")));
    // The texts are translated once, while the page is being constructed.
    SetStatusTexts({QString(), tr("Setting Success"), tr("Setting Error")});
}
