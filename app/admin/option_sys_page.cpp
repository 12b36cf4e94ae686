/*
 * Loads, checks and stores the login, SNMP, polling, discovery and adapter settings. OnInitDialog
 * fills the controls from the context's options, the profile, the user table and the machine's
 * interfaces. OnApply goes in stages: number ranges, the chosen automatic user, the right to store
 * that user, then the profile writes, so a refused check leaves the profile as it was.
 * m_keptDefaultUser and m_keptAutoLogin carry the stored login choice to MayStoreAutomaticLogin,
 * which decides whether a password is needed.
 */
#include "app/admin/option_sys_page.h"

#include "ui_option_sys_page.h"

#include "app/admin/admin_texts.h"
#include "app/core/auto_log_dlg.h"
#include "app/widgets/column_fit.h"
#include "common/login_check.h"
#include "common/controls/modal_seam.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"

#include <QNetworkInterface>

namespace {

// The list's columns and widths.
enum UserListColumn { kUserListName, kUserListPrivilege, kUserListCreateDate, kUserListResume, kUserListColumns };
constexpr int kUserListWidths[kUserListColumns] = {100, 70, 140, 100};

constexpr int kPortMin = 0, kPortMax = 65535;
// Like the interval and discovery bounds below, these are seconds, as the fields show them and
// OnApply writes them, not the hundredths that AppOptions holds.
constexpr int kResponseMin = 5, kResponseMax = 60;
constexpr int kIntervalMin = 10, kIntervalMax = 60;
constexpr int kRetryMin = 0, kRetryMax = 5;
constexpr int kDiscoveryMin = 5, kDiscoveryMax = 60;

// Levels other than "0" and "1", an empty one included, show as guest. LevelOfPrivilege reads
// these words back from the list on apply, so a wording changed here must change there too, or
// that user's level is stored as guest.
QString PrivilegeText(const QString &level)
{
    if (level == QLatin1String("0"))
        return QStringLiteral("Administrator");
    if (level == QLatin1String("1"))
        return QStringLiteral("Manager");
    return QStringLiteral("guest");
}

int LevelOfPrivilege(const QString &text)
{
    if (text == QLatin1String("Manager"))
        return kLevelManager;
    if (text == QLatin1String("Administrator"))
        return kLevelAdministrator;
    return kLevelGuest;
}

// Whole seconds; a remainder is dropped, so 1050 hundredths show as 10.
QString Seconds(int hundredths)
{
    return QString::number(hundredths / 100);
}

} // namespace

QList<NetworkAdapter> LocalNetworkAdapters()
{
    QList<NetworkAdapter> adapters;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        if (i.type() != QNetworkInterface::Ethernet && i.type() != QNetworkInterface::Wifi)
            continue;
        // The program speaks IPv4 only: IPv6 addresses (a link-local one
        // on every interface) are not shown.
        QStringList addresses;
        for (const QNetworkAddressEntry &entry : i.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses << entry.ip().toString();
        }
        QString description = i.humanReadableName();
        if (!addresses.isEmpty())
            description += QStringLiteral(" (%1)").arg(addresses.join(QStringLiteral(", ")));
        // An interface without an IPv4 address is still listed, by its bare name. The system name
        // goes along because it, not the description, is what gets stored and matched later.
        adapters.append({description, i.name()});
    }
    return adapters;
}

int FindAdapter(const QStringList &names, const QString &chosen)
{
    for (int i = 0; i < names.size(); ++i) {
        // The list's order decides between several matches. With "eth0" and "eth1" listed, a
        // choice of "ETH1" gives 1 and "wlan0" gives -1.
        if (names[i].startsWith(chosen, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

COptionSysPage::COptionSysPage(const AdminContext &context, QWidget *parent)
    : COptionPage(context, parent), ui(std::make_unique<Ui::COptionSysPage>())
{
    ui->setupUi(this);
    for (QLineEdit *number : {ui->portEdit, ui->responseTimeoutEdit, ui->intervalEdit, ui->retryEdit,
                              ui->discoveryTimeoutEdit})
        MakeNumberField(number);
}

COptionSysPage::~COptionSysPage() = default;

void COptionSysPage::OnInitDialog()
{
    const AppOptions &o = m_context.options;
    (o.pollingMethod == 0 ? ui->pollingDisableRadio : ui->pollingEnableRadio)->setChecked(true);
    ui->intervalEdit->setText(Seconds(o.pollingInterval));
    ui->portEdit->setText(QString::number(o.snmpPort));
    ui->responseTimeoutEdit->setText(Seconds(o.snmpResponseTimeOut));
    ui->discoveryTimeoutEdit->setText(Seconds(o.discoveryTimeout));
    ui->retryEdit->setText(QString::number(o.discoveryRetry));
    ui->publicEdit->setText(o.publicString);
    ui->privateEdit->setText(o.privateString);
    (o.enableLog == 0 ? ui->askLoginRadio : ui->autoLoginRadio)->setChecked(true);

    FillUserList();
    m_keptDefaultUser = Profile::Application().GetProfileString(QLatin1String(OptionKey::Option),
                                                                QStringLiteral("DefaultUser"), QString());
    m_keptAutoLogin = o.enableLog != 0;
    SelectDefaultUser(m_keptDefaultUser);
    FillAdapterList();

    // The number fields locked here still pass through OnApply, where TakeInt takes them as they
    // stand, so an out-of-range stored number does not stop a guest from saving the login and
    // polling choices.
    if (m_context.userLevel == kLevelGuest) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->adapterCombo, ui->publicEdit, ui->privateEdit, ui->portEdit, ui->retryEdit,
                 ui->discoveryTimeoutEdit, ui->responseTimeoutEdit, ui->intervalEdit})
            w->setEnabled(false);
    }
    UpdateEnabling();
    // Connected after the controls are filled: selecting a row from code emits
    // itemSelectionChanged just as a click does, and would mark the freshly opened page as
    // modified.
    ConnectChangeHandlers();
}

void COptionSysPage::ConnectChangeHandlers()
{
    for (QLineEdit *edit : {ui->publicEdit, ui->privateEdit, ui->responseTimeoutEdit, ui->portEdit,
                            ui->intervalEdit, ui->retryEdit, ui->discoveryTimeoutEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(ui->userList, &QTableWidget::itemSelectionChanged, this, [this] { SetModified(); });
    for (QRadioButton *radio : {ui->askLoginRadio, ui->autoLoginRadio, ui->pollingDisableRadio,
                                ui->pollingEnableRadio})
        connect(radio, &QRadioButton::clicked, this, [this] {
            UpdateEnabling();
            SetModified();
        });
    connect(ui->adapterCombo, &QComboBox::activated, this, [this] {
        // activated comes from the user and not from setCurrentIndex, so FillAdapterList leaves
        // this flag false and OnApply then leaves the stored adapter name alone.
        m_adapterChosen = true;
        SetModified();
    });
}

// Reads UserTable into rows, then puts a row for kAdminUserName on top, with or without a
// database. A failed read is reported, and the rows read before it stay. The top row has texts for
// the first two columns only, so item() is null in its other two; name and privilege are set in
// each row, which SelectDefaultUser and OnApply rely on without a check.
void COptionSysPage::FillUserList()
{
    QTableWidget *list = ui->userList;
    list->setColumnCount(kUserListColumns);
    list->setHorizontalHeaderLabels({AdminText(AdminTextId::UserNameColumn),
                                     AdminText(AdminTextId::PrivilegeColumn),
                                     AdminText(AdminTextId::CreateDateColumn),
                                     AdminText(AdminTextId::ResumeColumn)});
    for (int c = 0; c < kUserListColumns; ++c)
        list->setColumnWidth(c, kUserListWidths[c]);
    // The columns grow to what they show: a privilege reads whole.
    CColumnFit::Attach(list, list->horizontalHeader());
    const auto addRow = [list](int row, const QStringList &texts) {
        list->insertRow(row);
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setToolTip(texts[c]);
            list->setItem(row, c, item);
        }
    };
    if (m_context.database) {
        try {
            CADORecordset users(m_context.database);
            users.Open(QStringLiteral("UserTable"));
            for (; !users.IsEOF(); users.MoveNext()) {
                QString name, level, created, resume;
                users.GetFieldValue(kUserNameColumn, name);
                users.GetFieldValue(kLevelColumn, level);
                users.GetFieldValue(kCreateDateColumn, created);
                users.GetFieldValue(kResumeColumn, resume);
                addRow(list->rowCount(), {name, PrivilegeText(level), created, resume});
            }
        } catch (const CADOException &e) {
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
    addRow(0, {QLatin1String(kAdminUserName), QStringLiteral("Administrator")});
}

void COptionSysPage::SelectDefaultUser(const QString &defaultUser)
{
    for (int row = 0; row < ui->userList->rowCount(); ++row) {
        // The first row whose name starts with the default user wins, letter case ignored. An
        // empty default user therefore selects the top row, and a name that matches no row leaves
        // the selection alone.
        if (ui->userList->item(row, kUserListName)->text().startsWith(defaultUser, Qt::CaseInsensitive)) {
            ui->userList->selectRow(row);
            return;
        }
    }
}

void COptionSysPage::FillAdapterList()
{
    QStringList names;
    for (const NetworkAdapter &adapter : LocalNetworkAdapters()) {
        ui->adapterCombo->addItem(adapter.description, adapter.name);
        names << adapter.name;
    }
    // names and the combo were filled together, so one index fits both; -1 leaves the combo
    // without a choice.
    ui->adapterCombo->setCurrentIndex(FindAdapter(names, m_context.options.netAdapters));
}

void COptionSysPage::UpdateEnabling()
{
    ui->userList->setEnabled(ui->autoLoginRadio->isChecked());
    // A guest may switch polling on and off but not change its interval.
    ui->intervalEdit->setEnabled(!ui->pollingDisableRadio->isChecked()
                                 && m_context.userLevel != kLevelGuest);
}

int COptionSysPage::SelectedUserRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = ui->userList->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.constFirst().topRow();
}

bool COptionSysPage::OnApply()
{
    int interval = 0, port = 0, response = 0, retry = 0, discovery = 0;
    // The first field that fails ends the chain, so the user gets one message and the focus lands
    // on that field.
    if (!TakeInt(ui->portEdit, kPortMin, kPortMax, &port)
        || !TakeInt(ui->responseTimeoutEdit, kResponseMin, kResponseMax, &response)
        || !TakeInt(ui->intervalEdit, kIntervalMin, kIntervalMax, &interval)
        || !TakeInt(ui->retryEdit, kRetryMin, kRetryMax, &retry)
        || !TakeInt(ui->discoveryTimeoutEdit, kDiscoveryMin, kDiscoveryMax, &discovery))
        return false;

    const bool autoLogin = ui->autoLoginRadio->isChecked();
    const int row = SelectedUserRow();
    if (autoLogin && row < 0) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::ChooseDefaultUser));
        return false;
    }
    const QString name = autoLogin ? ui->userList->item(row, kUserListName)->text() : QString();
    if (autoLogin && !MayStoreAutomaticLogin(name))
        return false;
    // No selected row is possible here when login is asked each time; the level is then stored as
    // guest.
    const int level = row < 0 ? kLevelGuest
                              : LevelOfPrivilege(ui->userList->item(row, kUserListPrivilege)->text());

    using namespace OptionKey;
    const CipherKeyTable keys = SuiteCipherKeyTable();
    ProfileWriter w;
    w.Int(Option, QStringLiteral("DefaultUserLevel"), level);
    w.Text(Option, QStringLiteral("DefaultUser"), name);
    w.Int(Option, QStringLiteral("PollingInterval"), interval);
    w.Int(Option, QStringLiteral("PollingMethod"), ui->pollingEnableRadio->isChecked() ? 1 : 0);
    w.Text(Option, QStringLiteral("PublicString"), EncryptString(ui->publicEdit->text(), keys));
    w.Text(Option, QStringLiteral("PrivateString"), EncryptString(ui->privateEdit->text(), keys));
    w.Int(Option, QStringLiteral("SNMPPort"), port);
    w.Int(Option, QStringLiteral("SNMPResponseTimeOut"), response);
    w.Int(System, QStringLiteral("DiscoveryTimeout"), discovery);
    w.Int(System, QStringLiteral("DiscoveryRetry"), retry);
    w.Int(System, QStringLiteral("AdapterIndex"), ui->adapterCombo->currentIndex());
    // The adapter is stored only when the user chose one: an adapter that is
    // missing today stays the choice.
    if (m_adapterChosen && ui->adapterCombo->currentIndex() >= 0)
        w.Text(System, QStringLiteral("NetAdapters"), ui->adapterCombo->currentData().toString());
    w.Int(Option, QStringLiteral("EnableLog"), autoLogin ? 1 : 0);
    if (!w.Finish(this))
        return false;
    // Updated only after a good write, because the sheet stays open after Apply: the next apply
    // compares with what the profile now holds and does not ask for the same password again.
    m_keptDefaultUser = name;
    m_keptAutoLogin = autoLogin;
    return true;
}

// With "user1" kept and automatic login on, a manager who stores "user1" again passes at once,
// while a change to "user2" opens the password dialog. A guest logged in as "user1" who picks
// "user2" is refused before the dialog.
bool COptionSysPage::MayStoreAutomaticLogin(const QString &name)
{
    const bool self = name.compare(m_context.userName, Qt::CaseInsensitive) == 0;
    // A guest may let only himself in without a password.
    if (m_context.userLevel == kLevelGuest && !self) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::ChooseDefaultUser));
        return false;
    }
    // Automatic login as it stands, or for the user logged in now, changes
    // nobody's access; any other user is stored only with that user's
    // password.
    if (name == m_keptDefaultUser && (m_keptAutoLogin || self))
        return true;
    CAutoLogDlg check({m_context.database, m_context.options.loginPassword, m_context.log}, this);
    check.SetUserName(name);
    // The name is compared again after the dialog closes, so a login accepted for a different name
    // does not count for the one chosen on the page.
    return ModalSeam::Exec(&check) == QDialog::Accepted && check.UserName() == name;
}
