#include "plugins/trv4610/main_view.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/page_title.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/trv4610/console_page.h"
#include "plugins/trv4610/dhcp_server_page.h"
#include "plugins/trv4610/info_page.h"
#include "plugins/trv4610/lan_page.h"
#include "plugins/trv4610/main_frame.h"
#include "plugins/trv4610/model_text.h"
#include "plugins/trv4610/multi_ssid_page.h"
#include "plugins/trv4610/performance_page.h"
#include "plugins/trv4610/settings_pages.h"
#include "plugins/trv4610/wireless_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMaxSsidLength = 32;
constexpr int kMinPassPhrase = 8;
constexpr int kMaxPassPhrase = 63;
constexpr int kMinGroupKeyInterval = 300;
constexpr int kMaxGroupKeyInterval = 18000;
constexpr int kMaxPort = 65535;
constexpr int kStaticAddress = 0;
constexpr int kDhcpServerEnabled = 1;
constexpr int kWepEnabled = 1;

const char *const kRadioTag[] = {"11a", "11g"};
const char *const kRadioLetter[] = {"a", "g"};
const char *const kKeyOrdinal[] = {"1st", "2nd", "3rd", "4th"};

bool Contains(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

bool IsWpa(const QString &auth)
{
    return !Contains(auth, "Open") && !Contains(auth, "Shared") && Contains(auth, "WPA");
}

bool IsEnterprise(const QString &auth)
{
    return Contains(auth, "EAP") || Contains(auth, "Enterprise");
}

bool IsPersonal(const QString &auth)
{
    return Contains(auth, "PSK") || Contains(auth, "Personal");
}

bool IsOpenOrShared(const QString &auth)
{
    return Contains(auth, "Open") || Contains(auth, "Shared");
}

// A number field that holds a number within [low, high].
bool InRange(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return !text.isEmpty() && ok && value >= low && value <= high;
}

} // namespace

CMainView::CMainView(CMainFrame *frame, QWidget *parent)
    : QWidget(parent), m_frame(frame), m_title(new CPageTitle(this)), m_pages(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
}

CMainView::~CMainView() = default;

CPluginPage *CMainView::AddPage(CPluginPage *page)
{
    m_pages->addWidget(page);
    return page;
}

void CMainView::OnInitialUpdate()
{
    PluginModule::LoadMessageFiles(QLatin1String(Trv4610::kPluginModelName));
    m_configKeys.clear();
    // The order in which the pages are made.
    m_wireless = new CWirelessPage(this);
    m_wireless->SetView(this);
    AddPage(m_wireless);
    AddPage(m_info = new CInfoPage(this));
    AddPage(m_lan = new CLanPage(this));
    AddPage(m_performance = new CPerformancePage(this));
    AddPage(m_filter = new CFilterPage(this));
    AddPage(m_grouping = new CGroupingPage(this));
    AddPage(m_dhcpServer = new CDhcpServerPage(this));
    AddPage(m_multiSsid = new CMultiSsidPage(this));
    AddPage(m_rogueAp = new CRogueApPage(this));
    AddPage(m_admin = new CAdminPage(this));
    AddPage(m_firmware = new CFirmwarePage(this));
    AddPage(m_system = new CSystemPage(this));
    AddPage(m_configFile = new CConfigFilePage(this));
    AddPage(m_console = new CConsolePage(this, this));
    AddPage(m_deviceInfo = new CDeviceInfoPage(this));
    AddPage(m_indication = new CIndicationPage(this));
    AddPage(m_stats = new CStatsPage(this));
    AddPage(m_clientInfo = new CClientInfoPage(this));
    AddPage(m_wdsInfo = new CWdsInfoPage(this));
    AddPage(m_log = new CLogPage(this));
    AddPage(m_sntp = new CSntpPage(this));
    ShowPage(m_info);
    m_title->SetTitle(QStringLiteral("Information"));
    // PlugInit showed the wait cursor while the window was made.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void CMainView::RefreshFirstPage()
{
    if (!m_info->TestConnection())
        return;
    m_info->Refresh();
    m_lan->Refresh();
}

void CMainView::ShowPage(CPluginPage *page)
{
    if (page)
        m_pages->setCurrentWidget(page);
}

CPluginPage *CMainView::VisiblePage() const
{
    return qobject_cast<CPluginPage *>(m_pages->currentWidget());
}

QList<CPluginPage *> CMainView::Pages() const
{
    QList<CPluginPage *> pages;
    for (int i = 0; i < m_pages->count(); ++i)
        pages << qobject_cast<CPluginPage *>(m_pages->widget(i));
    return pages;
}

bool CMainView::Refuse(int pageKind, const QString &message, QWidget *field, bool selectAll,
                       const QString &caption)
{
    if (pageKind != 0)
        m_frame->ShowPage(pageKind);
    ModalSeam::Message(this, ModalSeam::Icon::Warning, message, QMessageBox::Ok, caption);
    if (field) {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field); edit && selectAll)
            edit->selectAll();
    }
    return false;
}

bool CMainView::CheckSsid(int radio)
{
    const int pageKind = radio + 1;
    QLineEdit *field = m_wireless->Band(radio).ssid;
    const QString ssid = field->text();
    const QString tag = QLatin1String(kRadioTag[radio]);
    if (ssid.startsWith(QLatin1Char(' ')))
        return Refuse(pageKind, QStringLiteral("The first character can't be blank."), field, true);
    if (ssid.size() > kMaxSsidLength)
        return Refuse(pageKind, QStringLiteral("The Max Length of SSID is 32 in %1!").arg(tag), field, true);
    if (ssid.isEmpty())
        return Refuse(pageKind, QStringLiteral("Please Input SSID in %1!").arg(tag), field, true);
    if (m_multiSsid->State(radio)->currentIndex() == 0)
        return true;
    const CNotifyListCtrl *list = m_multiSsid->SsidList();
    const QString index = QLatin1String(kRadioLetter[radio]) + QLatin1Char(':');
    for (int row = 0; row < list->RowCount(); ++row) {
        const QString where = list->ItemText(row, 1);
        if (where.contains(index) && list->ItemText(row, 2).contains(QLatin1String("enable"))
            && list->ItemText(row, 3) == ssid)
            return Refuse(pageKind,
                          QStringLiteral("The %1 Primary SSID's SSID is same as Multi-SSID").arg(tag)
                              + where.right(1),
                          field, true);
    }
    return true;
}

bool CMainView::CheckSecurity(int radio)
{
    const int pageKind = radio + 1;
    const WirelessBandFields &f = m_wireless->Band(radio);
    const QString auth = f.authentication->currentText();
    if (IsWpa(auth)) {
        if (IsEnterprise(auth)) {
            if (!PluginPages::IsValidIpAddress(f.radiusServer->text()))
                return Refuse(pageKind, QStringLiteral("Please Input valid IP address!"), f.radiusServer);
            if (!InRange(f.radiusPort->text(), 1, kMaxPort))
                return Refuse(pageKind, QStringLiteral("Please input a number between 1 and 65535."), f.radiusPort);
        } else if (IsPersonal(auth)) {
            const int length = int(f.passPhrase->text().size());
            if (length < kMinPassPhrase || length > kMaxPassPhrase)
                return Refuse(pageKind,
                              QStringLiteral("The length of 802.%1 PassPhrase is between 8 and 63.")
                                  .arg(QLatin1String(kRadioTag[radio])),
                              f.passPhrase);
        }
        if (!InRange(f.groupKeyInterval->text(), kMinGroupKeyInterval, kMaxGroupKeyInterval))
            return Refuse(pageKind, QStringLiteral("The range of 'Group Key Update Interval' is 300 to 18000."),
                          f.groupKeyInterval, false, QLatin1String(Trv4610::kPluginModelName));
        return true;
    }
    if (!IsOpenOrShared(auth) || f.wep->currentIndex() != kWepEnabled)
        return true;
    const int key = f.keyIndex->currentIndex();
    if (key < 0 || key > 3)
        return Refuse(0, QStringLiteral("Please select key index"), f.keyIndex);
    QLineEdit *field = f.keys[key];
    if (field->text().size() != field->maxLength())
        return Refuse(pageKind,
                      QStringLiteral("The Length of the %1 key in IEEE802.%2 must be %3!")
                          .arg(QLatin1String(kKeyOrdinal[key]), QLatin1String(kRadioTag[radio]))
                          .arg(field->maxLength()),
                      field, true);
    return true;
}

bool CMainView::CheckLan()
{
    if (m_lan->AddressSource()->currentIndex() != kStaticAddress)
        return true;
    constexpr int kLanPage = 3;
    if (!PluginPages::IsValidIpAddress(m_lan->IpAddress()->Address()))
        return Refuse(kLanPage, QStringLiteral("Please input valid IP address!"), m_lan->IpAddress());
    if (!PluginPages::IsValidSubnetMask(m_lan->SubnetMask()->Address()))
        return Refuse(kLanPage, QStringLiteral("Please input valid Subnet Mask."), m_lan->SubnetMask());
    if (!PluginPages::IsValidIpAddress(m_lan->Gateway()->Address()))
        return Refuse(kLanPage, QStringLiteral("Please input valid Gateway."), m_lan->Gateway());
    return true;
}

bool CMainView::CheckDhcpServer()
{
    if (m_dhcpServer->State()->currentIndex() != kDhcpServerEnabled)
        return true;
    const struct
    {
        CNotifyIPAddressCtrl *field;
        bool mask;
        const char *message;
    } checks[] = {
        {m_dhcpServer->PoolStart(), false, "Please input valid IP address."},
        {m_dhcpServer->PoolMask(), true, "Please input valid SubMask."},
        {m_dhcpServer->PoolGateway(), false, "Please input valid Gateway."},
        {m_dhcpServer->PoolWins(), false, "Please input valid Wins."},
        {m_dhcpServer->PoolDns(), false, "Please input valid DNS."},
    };
    for (const auto &check : checks) {
        const QString address = check.field->Address();
        if (!(check.mask ? PluginPages::IsValidSubnetMask(address) : PluginPages::IsValidIpAddress(address)))
            return Refuse(0, QLatin1String(check.message), check.field);
    }
    return true;
}

void CMainView::AddSecurityKeys(int radio)
{
    const QString r = QStringLiteral("config/%1/").arg(QLatin1String(kRadioLetter[radio]));
    const WirelessBandFields &f = m_wireless->Band(radio);
    const QString auth = f.authentication->currentText();
    if (IsOpenOrShared(auth)) {
        m_configKeys << r + QStringLiteral("wep_status");
        if (f.wep->currentIndex() == kWepEnabled) {
            m_configKeys << r + QStringLiteral("active_key_index") << r + QStringLiteral("wepkey/wepkey_entry/len")
                         << r + QStringLiteral("wepkey/wepkey_entry:%1/value").arg(f.keyIndex->currentIndex() + 1);
        }
    } else if (Contains(auth, "WPA")) {
        m_configKeys << r + QStringLiteral("cipher_type") << r + QStringLiteral("group_key_update_interval");
        if (IsEnterprise(auth))
            m_configKeys << r + QStringLiteral("radius_server") << r + QStringLiteral("radius_port")
                         << r + QStringLiteral("radius_secret");
        else if (IsPersonal(auth))
            m_configKeys << r + QStringLiteral("passphrase");
    }
    const int apMode = f.apMode->currentIndex();
    if (apMode == 1 || apMode == 2)
        m_configKeys << r + QStringLiteral("root_mac_set");
}

void CMainView::BuildConfigKeys()
{
    m_configKeys.clear();
    for (const char *key : {"ap_mode", "ssid", "ssid_suppress", "channel", "channel_scan", "auth_type"}) {
        for (const char *radio : kRadioLetter)
            m_configKeys << QStringLiteral("config/%1/%2").arg(QLatin1String(radio), QLatin1String(key));
    }
    AddSecurityKeys(0);
    AddSecurityKeys(1);
    m_configKeys << QStringLiteral("config/dhcp_client_status");
    if (m_lan->AddressSource()->currentIndex() == kStaticAddress)
        m_configKeys << QStringLiteral("config/ip") << QStringLiteral("config/mask") << QStringLiteral("config/gateway");
    for (const char *key : {"rate", "beacon_interval", "dtim", "frag_threshold", "rts_threshold", "tx_power",
                            "supera", "radio_wave", "acl_mode", "unipkt_sta2sta", "broadpkt_ap2sta"}) {
        for (const char *radio : kRadioLetter)
            m_configKeys << QStringLiteral("config/%1/%2").arg(QLatin1String(radio), QLatin1String(key));
    }
    m_configKeys << QStringLiteral("config/connection11a_11b") << QStringLiteral("config/load_balance")
                 << QStringLiteral("config/user_limit") << QStringLiteral("config/dhcps_status");
    if (m_dhcpServer->State()->currentIndex() == kDhcpServerEnabled) {
        for (const char *key : {"from_ip", "range", "submask", "gateway", "wins", "gateway", "domain",
                                "lease_time", "status"})
            m_configKeys << QStringLiteral("config/dhcps_dynamic/dhcp_dynamic_entry/%1").arg(QLatin1String(key));
    }
    m_configKeys << QStringLiteral("config/g/vlan_state") << QStringLiteral("config/a/master_vlan_id")
                 << QStringLiteral("config/g/master_vlan_id") << QStringLiteral("config/user_name")
                 << QStringLiteral("config/password") << QStringLiteral("config/telnet_timeout");
}

bool CMainView::ApplyToSelectedDevices()
{
    if (!CheckSsid(0) || !CheckSsid(1) || !CheckSecurity(0) || !CheckSecurity(1) || !CheckLan()
        || !CheckDhcpServer())
        return false;
    BuildConfigKeys();
    m_frame->hide();
    if (!HostWindow::Frame()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, QStringLiteral("Airwarden didn't running"));
        return false;
    }
    // The host takes input again before it hears of the apply: the window
    // that disabled it is going.
    m_frame->RestoreHost();
    HostWindow::SendApply();
    m_frame->deleteLater();
    return true;
}
