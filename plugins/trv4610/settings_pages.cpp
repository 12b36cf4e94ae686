#include "plugins/trv4610/settings_pages.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A read-only value field of a page.
QLabel *ValueLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CAdminPage::CAdminPage(QWidget *parent) : CPluginPage(QStringLiteral("Admin"), parent)
{
    auto *user = new QLineEdit(this);
    auto *telnet = new CNotifyComboBox(this);
    auto *ssh = new CNotifyComboBox(this);
    auto *timeout = new CNotifyComboBox(this);
    AddRow(QStringLiteral("Login Name:"), user);
    AddRow(QStringLiteral("Telnet:"), telnet);
    AddRow(QStringLiteral("SSH:"), ssh);
    AddRow(QStringLiteral("Console Time-out:"), timeout);
    CPageBinder *binder = AddBinder(TrvMib::kAdminPage, SVT_SV, 0, QStringLiteral("Admin"));
    binder->Bind(0, user);
    binder->Bind(1, telnet);
    binder->Bind(2, ssh);
    binder->Bind(3, timeout);
}

CDeviceInfoPage::CDeviceInfoPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Device Information"), parent)
{
    CPageBinder *binder = AddBinder(TrvMib::kSystemInfo, SVT_SV, 0, QStringLiteral("Device Information"));
    const char *labels[] = {"Firmware Version", "MAC Address", "IP Address", "Subnet Mask", "Default Gateway"};
    for (int i = 0; i < int(std::size(labels)); ++i) {
        QLabel *value = ValueLabel(this, QLatin1String(labels[i]));
        AddRow(QLatin1String(labels[i]) + QLatin1Char(':'), value);
        binder->Bind(i, value);
    }
}

CClientInfoPage::CClientInfoPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Client Information"), parent)
{
    auto *list = new CNotifyListCtrl(this);
    list->setObjectName(QStringLiteral("clients"));
    list->setMinimumHeight(300);
    Form()->addRow(list);
    CPageBinder *binder = AddBinder(TrvMib::kClientTable, MVT_UMV, 0, QStringLiteral("Client Information"));
    binder->SetListCtrl(list, false);
}

CSntpPage::CSntpPage(QWidget *parent) : CPluginPage(QStringLiteral("SNTP"), parent)
{
    auto *server = new CNotifyIPAddressCtrl(this);
    auto *zone = new CNotifyComboBox(this);
    auto *daylight = new CNotifyComboBox(this);
    QLabel *time = ValueLabel(this, QStringLiteral("time"));
    AddRow(QStringLiteral("Time Server:"), server);
    AddRow(QStringLiteral("Time Zone:"), zone);
    AddRow(QStringLiteral("Daylight Saving:"), daylight);
    AddRow(QStringLiteral("Time of Day:"), time);
    CPageBinder *binder = AddBinder(TrvMib::kSntpPage, SVT_SV, 0, QStringLiteral("SNTP"));
    binder->Bind(0, server);
    binder->Bind(1, zone);
    binder->Bind(2, daylight);
    binder->Bind(3, time);
}
