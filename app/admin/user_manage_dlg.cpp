/*
 * Lets an administrator list, add, change and delete user accounts. The list is read from the
 * database once, at construction; after that each successful change is written to the database
 * first and then copied into the list row it concerns. The name field and the list selection are
 * kept in step, since the handlers find the database record by the field and the list row by the
 * selection. A privilege level is stored as a number that is also its index in the privilege combo
 * box, so the order of the combo's entries matters. The built-in administrator has a row made by
 * the dialog itself, and its password goes to the profile instead of the table.
 */
#include "app/admin/user_manage_dlg.h"

#include "ui_user_manage_dlg.h"

#include "app/admin/admin_texts.h"
#include "app/core/app_options.h"
#include "common/login_check.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/password_hash.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"

#include <QGuiApplication>
#include <QPushButton>

namespace {

// The list's columns (no password: it is never shown).
enum ListColumn { kListName, kListPrivilege, kListCreateDate, kListResume, kListColumns };
constexpr int kColumnWidth = 100;

constexpr char kCategory[] = "UserManager";
// Adding, changing and deleting all look the account up with this query. The name is bound to the
// placeholder, so quotes in it need no escaping.
constexpr char kFindUserSql[] = "SELECT * FROM UserTable WHERE UserName=?";

} // namespace

CUserManageDlg::CUserManageDlg(const AdminContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CUserManageDlg>()), m_context(context)
{
    // This comes first: FillList and PrivilegeText read the list and the combo box that it
    // creates.
    ui->setupUi(this);
    ui->userList->setColumnCount(kListColumns);
    ui->userList->setHorizontalHeaderLabels({AdminText(AdminTextId::UserNameColumn),
                                             AdminText(AdminTextId::PrivilegeColumn),
                                             AdminText(AdminTextId::CreateDateColumn),
                                             AdminText(AdminTextId::ResumeColumn)});
    for (int c = 0; c < kListColumns; ++c)
        ui->userList->setColumnWidth(c, kColumnWidth);
    // The creation time is longer than the other texts: 100 * 3 / 2 gives it 150 pixels.
    ui->userList->setColumnWidth(kListCreateDate, kColumnWidth * 3 / 2);
    FillList();
    ui->privilegeCombo->setCurrentIndex(kLevelManager);
    // Inserting at 0 moves the rows from the database down by one, so the administrator stands at
    // the top even when the database is closed and the list is otherwise empty.
    ui->userList->insertRow(0);
    SetRow(0, QLatin1String(kAdminUserName), PrivilegeText(kLevelAdministrator), QString(), QString());

    connect(ui->addButton, &QPushButton::clicked, this, &CUserManageDlg::OnAdd);
    connect(ui->updateButton, &QPushButton::clicked, this, &CUserManageDlg::OnUpdate);
    connect(ui->deleteButton, &QPushButton::clicked, this, &CUserManageDlg::OnDelete);
    connect(ui->userList, &QTableWidget::cellClicked, this, &CUserManageDlg::OnRowClicked);
    // textEdited reports typing only, not setText, so filling the field in OnRowClicked does not
    // lead back into OnNameEdited and clear the selection.
    connect(ui->nameEdit, &QLineEdit::textEdited, this, &CUserManageDlg::OnNameEdited);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
CUserManageDlg::~CUserManageDlg() = default;

// Level 1, for example, gives the text of the combo's second entry. A level outside the entries,
// such as the -1 FillList uses for an unreadable one, gives an empty text.
QString CUserManageDlg::PrivilegeText(int level) const
{
    return level >= 0 && level < ui->privilegeCombo->count() ? ui->privilegeCombo->itemText(level) : QString();
}

// The row must already exist, as setItem does not create one. The table owns the new items and
// deletes those they replace, so the function also works on a filled row.
void CUserManageDlg::SetRow(int row, const QString &name, const QString &privilege,
                            const QString &created, const QString &resume)
{
    const QString texts[kListColumns] = {name, privilege, created, resume};
    for (int c = 0; c < kListColumns; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        item->setToolTip(texts[c]);
        ui->userList->setItem(row, c, item);
    }
}

void CUserManageDlg::FillList()
{
    // A closed database leaves the list empty without a message; DatabaseReady tells the user once
    // a change is tried.
    if (!m_context.database || !m_context.database->IsOpen())
        return;
    try {
        CADORecordset users(m_context.database);
        users.Open(QStringLiteral("UserTable"));
        for (; !users.IsEOF(); users.MoveNext()) {
            QString name, created, resume;
            int level = -1;
            users.GetFieldValue(kUserNameColumn, name);
            if (!users.GetFieldValue(kLevelColumn, level))
                level = -1;
            users.GetFieldValue(kCreateDateColumn, created);
            users.GetFieldValue(kResumeColumn, resume);
            const int row = ui->userList->rowCount();
            ui->userList->insertRow(row);
            SetRow(row, name, PrivilegeText(level), created, resume);
        }
    } catch (const CADOException &e) {
        // Rows read before the error stay in the list.
        ModalSeam::Error(this, e.GetErrorText());
    }
}

// With several ranges selected only the first counts, and of that its top row. The result is -1
// when nothing is selected.
int CUserManageDlg::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = ui->userList->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.constFirst().topRow();
}

// The row comes from the selection, not from the argument, because a click can also take a
// selection away; the fields then keep their content.
void CUserManageDlg::OnRowClicked(int)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    ui->nameEdit->setText(ui->userList->item(row, kListName)->text());
    ui->resumeEdit->setText(ui->userList->item(row, kListResume)->text());
    // Stored passwords are hashes: the field stays empty, which keeps the
    // password unless a new one is typed.
    ui->passwordEdit->clear();
    ui->passwordEdit->setPlaceholderText(tr("(unchanged)"));
    const QString privilege = ui->userList->item(row, kListPrivilege)->text();
    // Stays in force when the row's privilege text is empty or matches no entry.
    int level = kLevelManager;
    for (int i = 0; i < ui->privilegeCombo->count(); ++i) {
        // The empty test is needed because every text starts with an empty one: without it, a row
        // with an unknown level would pick entry 0.
        if (!privilege.isEmpty() && ui->privilegeCombo->itemText(i).startsWith(privilege)) {
            level = i;
            break;
        }
    }
    ui->privilegeCombo->setCurrentIndex(level);
}

// Selects the row whose name equals the typed text exactly, or none. Update and Delete refuse to
// work without a selection, so a half-typed name cannot be paired with the row selected before.
// Selecting here does not load the row's other fields, as cellClicked comes from the mouse only.
void CUserManageDlg::OnNameEdited(const QString &name)
{
    ui->userList->clearSelection();
    for (int row = 0; row < ui->userList->rowCount(); ++row) {
        if (ui->userList->item(row, kListName)->text() == name) {
            ui->userList->selectRow(row);
            return;
        }
    }
}

// Shows the error itself, so a caller just returns on false.
bool CUserManageDlg::DatabaseReady()
{
    if (m_context.database && m_context.database->IsOpen())
        return true;
    ModalSeam::Error(this, tr("The database is not open: users cannot be changed."));
    return false;
}

bool CUserManageDlg::HashedPassword(QString *stored)
{
    const QString password = ui->passwordEdit->text();
    if (password.isEmpty()) {
        *stored = QString();
        // Success with a null text: OnUpdate then leaves the password column alone, while OnAdd
        // hashes an empty password.
        return true;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        *stored = HashPassword(password);
    } catch (const CNVException &e) {
        // The cursor is restored on both paths, and here before the message box opens, since
        // override cursors stack and would otherwise stay for the whole program.
        QGuiApplication::restoreOverrideCursor();
        ModalSeam::Error(this, e.GetErrorText());
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void CUserManageDlg::OnAdd()
{
    const QString name = ui->nameEdit->text();
    if (name.isEmpty()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::NameEmpty));
        return;
    }
    // The administrator is not looked up in the table, so its name has to be refused separately.
    if (name == QLatin1String(kAdminUserName)) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::UserExists));
        return;
    }
    if (!DatabaseReady())
        return;
    const int level = ui->privilegeCombo->currentIndex();
    QString created;
    try {
        CADORecordset users(m_context.database);
        users.Open(QLatin1String(kFindUserSql), {name});
        // Tested before hashing, so a name already taken costs no wait for the hash.
        if (!users.IsEOF()) {
            ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::UserExists));
            return;
        }
        QString password;
        if (!HashedPassword(&password))
            return;
        // An empty password is a password too: its hash is stored.
        if (password.isNull())
            password = HashPassword(QString());
        users.AddNew();
        users.SetFieldValue(kUserNameColumn, name);
        users.SetFieldValue(kPasswordColumn, password);
        users.SetFieldValue(kLevelColumn, level);
        users.SetFieldValue(kCreateDateColumn, QDateTime::currentDateTime());
        users.SetFieldValue(kResumeColumn, ui->resumeEdit->text());
        users.Update();
        // Read back from the record so that the new row shows the time as FillList would show it.
        users.GetFieldValue(kCreateDateColumn, created);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    } catch (const CNVException &e) {
        // Reached when hashing the empty password fails, as that call is outside HashedPassword
        // and its own handler.
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    // The list changes only after the database has taken the record; each failure above returns
    // before this point.
    const int row = ui->userList->rowCount();
    ui->userList->insertRow(row);
    SetRow(row, name, PrivilegeText(level), created, ui->resumeEdit->text());
    ui->userList->selectRow(row);
    m_context.AppLog(QLatin1String(kCategory), QStringLiteral("Add User:%1 ").arg(name));
}

// Stores the password encrypted in the profile, not as a hash in UserTable. An empty field changes
// nothing, and a failed write keeps the typed text for another try.
void CUserManageDlg::UpdateAdminPassword()
{
    const QString password = ui->passwordEdit->text();
    if (password.isEmpty())
        return;
    Profile &profile = Profile::Application();
    if (!profile.WriteProfileString(QLatin1String(OptionKey::Database), QStringLiteral("LoginPassword"),
                                    EncryptString(password, SuiteCipherKeyTable()))) {
        ModalSeam::Error(this, tr("The password cannot be written to %1.").arg(profile.FilePath()));
        return;
    }
    ui->passwordEdit->clear();
    // The callback is optional and runs only after the new password has been written.
    if (m_context.adminPasswordChanged)
        m_context.adminPasswordChanged();
}

void CUserManageDlg::OnUpdate()
{
    const int row = SelectedRow();
    if (row < 0) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::SelectUser));
        return;
    }
    const QString name = ui->nameEdit->text();
    // Handled before the database test, because the administrator's password can be changed with
    // the database closed. The privilege and remark fields are ignored for this account.
    if (name == QLatin1String(kAdminUserName)) {
        UpdateAdminPassword();
        return;
    }
    if (!DatabaseReady())
        return;
    const int level = ui->privilegeCombo->currentIndex();
    try {
        CADORecordset users(m_context.database);
        users.Open(QLatin1String(kFindUserSql), {name});
        if (users.IsEOF())
            return;
        QString password;
        if (!HashedPassword(&password))
            return;
        // Null means the field was empty, so the column is not set and the old hash stays.
        if (!password.isNull())
            users.SetFieldValue(kPasswordColumn, password);
        users.SetFieldValue(kLevelColumn, level);
        users.SetFieldValue(kResumeColumn, ui->resumeEdit->text());
        users.Update();
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    // Emptied so that another Update does not hash and store the same password again.
    ui->passwordEdit->clear();
    ui->userList->item(row, kListPrivilege)->setText(PrivilegeText(level));
    ui->userList->item(row, kListResume)->setText(ui->resumeEdit->text());
    m_context.AppLog(QLatin1String(kCategory), QStringLiteral("Edit User:%1 ").arg(name));
}

void CUserManageDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::SelectUser));
        return;
    }
    const QString name = ui->nameEdit->text();
    if (name == QLatin1String(kAdminUserName)) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::DefaultAccount));
        return;
    }
    if (!DatabaseReady())
        return;
    try {
        CADORecordset users(m_context.database);
        users.Open(QLatin1String(kFindUserSql), {name});
        // The account is no longer in the table: nothing is deleted, the list row stays and no log
        // entry is made.
        if (users.IsEOF())
            return;
        users.Delete();
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    ui->userList->removeRow(row);
    m_context.AppLog(QLatin1String(kCategory), QStringLiteral("Delete User:%1 ").arg(name));
}
