#include "plugins/trv4610/pages/admin_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/option_lists.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

namespace Page = TrvLists::Page;

enum UsersEntry { UserName, UserPassword };
enum ConsoleEntry { Telnet, Ssh, Timeout };
enum VlanEntry { VlanStatus, VlanId };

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
const SnmpVarEntry kVlan[] = {
    {TRV "4.12.1.0", "managerVLANIDStatus", SyntaxInteger, AccessReadWrite},
    {TRV "4.12.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
    {},
};

constexpr char kNoAddress[] = "0.0.0.0";
constexpr int kNameLimit = 64;
constexpr int kPasswordLimit = 12;
constexpr int kMaxVid = 4094;

CPageBinder *MakeBinder(QWidget *owner, const SnmpVarEntry *table, const QString &name)
{
    auto *binder = new CPageBinder(owner);
    binder->SetTable(table, MVT_SV, 0, name);
    binder->SetMode(CPageBinderBase::Synchronous);
    return binder;
}

QLineEdit *PasswordEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kPasswordLimit);
    return edit;
}

} // namespace

CAdminPage::CAdminPage(QWidget *parent) : CPluginPage(QStringLiteral("Admin"), parent)
{
    // Users and console are the page's refresh; the optional objects are
    // probed after them and written by the page's own apply.
    auto pageBinder = [this](const SnmpVarEntry *table, const QString &name) {
        CPageBinder *binder = AddBinder(table, MVT_SV, 0, name);
        binder->SetMode(CPageBinderBase::Synchronous);
        return binder;
    };
    m_users = pageBinder(kUsers, QStringLiteral("Users"));
    m_console = pageBinder(kConsole, QStringLiteral("Console"));
    m_limit = pageBinder(kLimit, QStringLiteral("Limit"));
    m_singles = MakeBinder(this, kSingles, QStringLiteral("Administrator IP"));
    m_ping = MakeBinder(this, kPing, QStringLiteral("Ping"));
    m_wlan = MakeBinder(this, kWlan, QStringLiteral("WLAN"));
    m_vlan = MakeBinder(this, kVlan, QStringLiteral("VLAN"));

    auto *limitGroup = new QGroupBox(tr("Limit Administrator IP"), this);
    auto *limitForm = new QFormLayout(limitGroup);
    m_limitBox = new QCheckBox(limitGroup);
    m_limitBox->setObjectName(QStringLiteral("limitAdministratorIp"));
    limitForm->addRow(m_limitBox);
    for (const char *name : {"adminIp1", "adminIp2"}) {
        auto *address = new CNotifyIPAddressCtrl(limitGroup);
        address->setObjectName(QLatin1String(name));
        limitForm->addRow(new QLabel(limitGroup), address);
    }
    m_wlanBox = new QCheckBox(tr("Administrate AP with WLAN"), limitGroup);
    m_wlanBox->setObjectName(QStringLiteral("adminWithWlan"));
    limitForm->addRow(m_wlanBox);
    m_vidBox = new QCheckBox(tr("Limit Administrator VID"), limitGroup);
    m_vidBox->setObjectName(QStringLiteral("limitVid"));
    auto *vid = new CNumberEdit(limitGroup);
    vid->setObjectName(QStringLiteral("vid"));
    vid->SetRange(1, kMaxVid, true);
    limitForm->addRow(m_vidBox, vid);
    Form()->addRow(limitGroup);

    auto *loginGroup = new QGroupBox(tr("Login Settings"), this);
    auto *loginForm = new QFormLayout(loginGroup);
    auto *name = new CNameEdit(loginGroup);
    name->setObjectName(QStringLiteral("userName"));
    name->setMaxLength(kNameLimit);
    loginForm->addRow(tr("User Name"), name);
    loginForm->addRow(tr("Old Password"), PasswordEdit(loginGroup, "oldPassword"));
    loginForm->addRow(tr("New Password"), PasswordEdit(loginGroup, "newPassword"));
    loginForm->addRow(tr("Confirm New Password"), PasswordEdit(loginGroup, "confirmPassword"));
    Form()->addRow(loginGroup);

    auto *consoleGroup = new QGroupBox(tr("Console Settings"), this);
    auto *consoleForm = new QFormLayout(consoleGroup);
    auto *radios = new QButtonGroup(this);
    auto *radioRow = new QHBoxLayout;
    m_none = new QRadioButton(tr("None"), consoleGroup);
    m_telnet = new QRadioButton(tr("Telnet "), consoleGroup);
    m_ssh = new QRadioButton(tr("SSH"), consoleGroup);
    for (QRadioButton *radio : {m_none, m_telnet, m_ssh}) {
        radios->addButton(radio);
        radioRow->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &CAdminPage::OnRadioClicked);
    }
    m_none->setObjectName(QStringLiteral("consoleNone"));
    m_telnet->setObjectName(QStringLiteral("consoleTelnet"));
    m_ssh->setObjectName(QStringLiteral("consoleSsh"));
    consoleForm->addRow(radioRow);
    auto *timeout = new CNotifyComboBox(consoleGroup);
    timeout->setObjectName(QStringLiteral("consoleTimeout"));
    consoleForm->addRow(tr("Timeout"), timeout);
    Form()->addRow(consoleGroup);

    auto *pingGroup = new QGroupBox(tr("Ping Control Settings"), this);
    auto *pingForm = new QFormLayout(pingGroup);
    m_pingBox = new QCheckBox(tr("Enable"), pingGroup);
    m_pingBox->setObjectName(QStringLiteral("pingControl"));
    pingForm->addRow(tr("Status"), m_pingBox);
    Form()->addRow(pingGroup);

    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("adminApply"));
    Form()->addRow(apply);

    Guard([&] {
        m_users->Bind(UserName, name);
        m_console->Bind(Timeout, timeout);
        m_singles->Bind(0, Field("adminIp1"));
        m_singles->Bind(1, Field("adminIp2"));
        m_vlan->Bind(VlanId, vid);
    });
    for (CPageBinder *binder : {m_singles, m_ping, m_wlan, m_vlan})
        AimAtModuleAgent(binder);
    SetStatusTexts({QString(), QString(), QString()});
    connect(m_limitBox, &QCheckBox::clicked, this, &CAdminPage::OnLimitClicked);
    connect(m_vidBox, &QCheckBox::clicked, this, [this] { Field("vid")->setEnabled(m_vidBox->isChecked()); });
    connect(apply, &QPushButton::clicked, this, &CAdminPage::OnApplyClicked);
    ShowLayout();
}

bool CAdminPage::EntryOn(CPageBinder *binder, int entry)
{
    return PageHelpers::ParseNumber(binder->VarList().GetAt(entry)->value, 0) == 1;
}

void CAdminPage::SetEntryOn(CPageBinder *binder, int entry, bool on)
{
    binder->VarList().GetAt(entry)->value = on ? QStringLiteral("1") : QStringLiteral("0");
}

bool CAdminPage::ReadProbe(CPageBinder *binder)
{
    AimAtModuleAgent(binder);
    try {
        binder->Load();
        return true;
    } catch (const CNVException &) {
        // A device without the objects: that part of the page is left out.
        return false;
    }
}

void CAdminPage::ProbeOptional()
{
    m_wlanFlag = ReadProbe(m_wlan);
    m_vlanFlag = ReadProbe(m_vlan);
    m_pingFlag = ReadProbe(m_ping);
    m_wlanBox->setChecked(m_wlanFlag && EntryOn(m_wlan, 0));
    m_vidBox->setChecked(m_vlanFlag && EntryOn(m_vlan, VlanStatus));
    m_pingBox->setChecked(m_pingFlag && EntryOn(m_ping, 0));
    if (!m_vlanFlag)
        Guard([&] {
            AimAtModuleAgent(m_singles);
            m_singles->Load();
        });
}

void CAdminPage::ShowLayout()
{
    // Rows are shown and hidden inside the form: refreshes never move
    // anything, whichever layout the previous one chose.
    auto *form = qobject_cast<QFormLayout *>(m_limitBox->parentWidget()->layout());
    form->setRowVisible(m_wlanBox, m_wlanFlag);
    form->setRowVisible(m_vidBox, m_vlanFlag);
    auto setLabel = [form](QWidget *field, const QString &text) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
            label->setText(text);
    };
    setLabel(Field("adminIp1"), m_vlanFlag ? tr("IP Range From") : tr("Limit Administrator IP 1"));
    setLabel(Field("adminIp2"), m_vlanFlag ? tr("To") : tr("Limit Administrator IP 2"));
    Field("vid")->setEnabled(m_vidBox->isChecked());
}

void CAdminPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    ProbeOptional();
    ShowLayout();
    m_limitBox->setChecked(EntryOn(m_limit, 0));
    if (EntryOn(m_console, Telnet))
        m_telnet->setChecked(true);
    else if (EntryOn(m_console, Ssh))
        m_ssh->setChecked(true);
    else
        m_none->setChecked(true);
    Field("consoleTimeout")->setEnabled(!m_none->isChecked());
    ClearNullAddresses();
    OnLimitClicked();
    m_devicePassword = m_users->VarList().GetAt(UserPassword)->value;
    for (const char *name : {"oldPassword", "newPassword", "confirmPassword"})
        FieldAs<QLineEdit>(name)->clear();
}

void CAdminPage::ClearNullAddresses()
{
    for (const char *name : {"adminIp1", "adminIp2"}) {
        auto *field = FieldAs<CNotifyIPAddressCtrl>(name);
        if (field->Address() == QLatin1String(kNoAddress))
            field->ClearAddress();
    }
}

void CAdminPage::OnLimitClicked()
{
    const bool on = m_limitBox->isChecked();
    Field("adminIp1")->setEnabled(on);
    Field("adminIp2")->setEnabled(on);
}

void CAdminPage::OnRadioClicked()
{
    Field("consoleTimeout")->setEnabled(!m_none->isChecked());
}

PageCheck CAdminPage::CheckApply()
{
    auto *ip1 = FieldAs<CNotifyIPAddressCtrl>("adminIp1");
    auto *ip2 = FieldAs<CNotifyIPAddressCtrl>("adminIp2");
    if (!m_vlanFlag && m_limitBox->isChecked()) {
        if (ip1->IsBlank() && ip2->IsBlank())
            return {tr("You at least must input one IP address!"), ip1};
        if (!ip1->IsBlank()) {
            if (!ip2->IsBlank() && ip1->Address() == ip2->Address())
                return {tr("Limit Administrator IP 1 is the same as Limit Administrator IP 2."), ip2};
            if (!PluginPages::IsValidIpAddress(ip1->Address()))
                return {tr("Invalid IP address!"), ip1};
        }
        if (!ip2->IsBlank() && !PluginPages::IsValidIpAddress(ip2->Address()))
            return {tr("Invalid IP address!"), ip2};
    }
    if (m_vlanFlag && m_vidBox->isChecked()) {
        const QString text = FieldAs<QLineEdit>("vid")->text();
        const int vid = PageHelpers::ParseNumber(text, 0);
        if (text.isEmpty() || vid < 0 || vid > kMaxVid)
            return {tr("Please input valid VID!"), Field("vid")};
    }
    auto *oldPassword = FieldAs<QLineEdit>("oldPassword");
    auto *newPassword = FieldAs<QLineEdit>("newPassword");
    auto *confirm = FieldAs<QLineEdit>("confirmPassword");
    const bool changing = !newPassword->text().isEmpty() || !confirm->text().isEmpty();
    if (changing && oldPassword->text() != m_devicePassword)
        return {tr("Old password is wrong!Please input again"), oldPassword, true};
    auto *name = FieldAs<QLineEdit>("userName");
    if (name->text().size() > kNameLimit)
        return {tr("Please limit user name to 64 characters!"), name, true};
    if (newPassword->text() != confirm->text())
        return {tr("The Password is not match!Please enter again!"), confirm, true};
    return PageCheck::Pass();
}

void CAdminPage::OnApplyClicked()
{
    if (IsBusy())
        return;
    if (m_vlanFlag && m_vidBox->isChecked() && m_vlanState && !m_vlanState()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Please enable Multi-SSID and VLAN first."));
        m_vidBox->setChecked(false);
    }
    const PageCheck check = CheckApply();
    if (!check.Passed()) {
        ClearNullAddresses();
        Refuse(check);
        return;
    }
    if (!PassesConnectionTest())
        return;
    bool ok = false;
    Guard([&] { ok = WriteAll(); });
    if (!ok) {
        ClearNullAddresses();
        return;
    }
    ShowStatus(tr("Setting Success."));
    Refresh();
}

bool CAdminPage::WriteAll()
{
    for (CPageBinder *binder : {m_users, m_console, m_limit, m_singles, m_ping, m_wlan, m_vlan})
        AimAtModuleAgent(binder);
    const QString newPassword = FieldAs<QLineEdit>("newPassword")->text();
    // The password is written only when a new one was given.
    SnmpVarEntry *password = m_users->VarList().GetAt(UserPassword);
    if (newPassword.isEmpty())
        password->access |= AccessInvalid;
    password->value = newPassword.isEmpty() ? m_devicePassword : newPassword;
    // The console: the device takes a protocol change only after both were
    // switched off, so both go out as 0 first (that write's error does not
    // count); with None the time-out is not written.
    const bool none = m_none->isChecked();
    SnmpVarEntry *timeout = m_console->VarList().GetAt(Timeout);
    timeout->access = none ? timeout->access | AccessInvalid : timeout->access & ~AccessInvalid;
    if (!none) {
        SetEntryOn(m_console, Telnet, false);
        SetEntryOn(m_console, Ssh, false);
        try {
            m_console->Apply(false, false);
        } catch (const CNVException &) {
        }
        m_console->Apply(false, false);
    }
    SetEntryOn(m_console, Telnet, m_telnet->isChecked());
    SetEntryOn(m_console, Ssh, m_ssh->isChecked());
    SetEntryOn(m_limit, 0, m_limitBox->isChecked());
    if (m_limitBox->isChecked() && !m_vlanFlag) {
        for (const char *name : {"adminIp1", "adminIp2"}) {
            auto *field = FieldAs<CNotifyIPAddressCtrl>(name);
            if (field->IsBlank())
                field->SetAddress(QLatin1String(kNoAddress));
        }
    }
    SetEntryOn(m_wlan, 0, m_wlanBox->isChecked());
    SetEntryOn(m_vlan, VlanStatus, m_vidBox->isChecked());
    SetEntryOn(m_ping, 0, m_pingBox->isChecked());

    // Each write only after the previous one succeeded (a failure throws);
    // the password is read again by every refresh, whatever happened.
    try {
        // Only the bound entries come from the controls; the others hold
        // what the page set above.
        m_users->UpdateEntries(UserName);
        m_users->Apply(true, false);
        m_limit->Apply(true, false);
        if (m_limitBox->isChecked() && !m_vlanFlag)
            m_singles->Apply(true, true);
        if (!none)
            m_console->UpdateEntries(Timeout);
        m_console->Apply(true, false);
        if (m_wlanFlag)
            m_wlan->Apply(true, false);
        if (m_vlanFlag) {
            m_vlan->UpdateEntries(VlanId);
            m_vlan->Apply(true, false);
        }
        if (m_pingFlag)
            m_ping->Apply(true, false);
    } catch (const CNVException &) {
        password->access &= ~AccessInvalid;
        throw;
    }
    password->access &= ~AccessInvalid;
    return true;
}

QStringList CAdminPage::ConfigKeys() const
{
    return {QStringLiteral("config/user_name"), QStringLiteral("config/password"),
            QStringLiteral("config/telnet_timeout")};
}
