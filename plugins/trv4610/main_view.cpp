#include "plugins/trv4610/main_view.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_title.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/trv4610/dhcp_server_page.h"
#include "plugins/trv4610/lan_page.h"
#include "plugins/trv4610/multi_ssid_page.h"
#include "plugins/trv4610/performance_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_page.h"

#include <QLineEdit>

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

CMainView::CMainView(CPluginFrame &frame, QObject *parent) : QObject(parent), m_frame(frame) {}

CMainView::~CMainView() = default;

void CMainView::ShowPage(int kind)
{
    switch (kind) {
    case WirelessA:
    case WirelessG:
        m_frame.PageAs<CWirelessPage>(Trv4610::WirelessPage)->BandSelector()->setCurrentIndex(kind - WirelessA);
        m_frame.ChooseCommand(Trv4610::CmdWireless);
        return;
    case Lan:
        m_frame.ChooseCommand(Trv4610::CmdLan);
        return;
    case PerformanceA:
    case PerformanceG:
        m_frame.PageAs<CPerformancePage>(Trv4610::PerformancePage)->BandSelector()->setCurrentIndex(kind - PerformanceA);
        m_frame.ChooseCommand(Trv4610::CmdPerformance);
        return;
    default:
        return;
    }
}

bool CMainView::Refuse(int pageKind, const QString &message, QWidget *field, bool selectAll,
                       const QString &caption)
{
    if (pageKind != 0)
        ShowPage(pageKind);
    ModalSeam::Message(m_frame.Title()->parentWidget(), ModalSeam::Icon::Warning, message, QMessageBox::Ok,
                       caption);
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
                          f.groupKeyInterval, false, QLatin1String(Trv4610::ModelName()));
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

bool CMainView::CheckForApply()
{
    m_wireless = m_frame.PageAs<CWirelessPage>(Trv4610::WirelessPage);
    m_lan = m_frame.PageAs<CLanPage>(Trv4610::LanPage);
    m_multiSsid = m_frame.PageAs<CMultiSsidPage>(Trv4610::MultiSsidPage);
    m_dhcpServer = m_frame.PageAs<CDhcpServerPage>(Trv4610::DhcpServerPage);
    if (!CheckSsid(0) || !CheckSsid(1) || !CheckSecurity(0) || !CheckSecurity(1) || !CheckLan()
        || !CheckDhcpServer())
        return false;
    BuildConfigKeys();
    return true;
}

bool CMainView::ApplyToSelectedDevices()
{
    return m_frame.ApplyToSelectedDevices();
}
