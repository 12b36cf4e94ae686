#pragma once

#include "app/admin/admin_context.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CUserManageDlg;
}

// "User Management": the users of the program (UserTable) with their
// privilege, creation time and remark, and the built-in administrator
// "admin", whose password only is changed here (in the profile). Passwords
// are stored as salted hashes and never shown: an empty password field
// leaves a user's password as it is.
class CUserManageDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CUserManageDlg(const AdminContext &context, QWidget *parent = nullptr);
    ~CUserManageDlg() override;


    // The buttons and the list's click.
    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnRowClicked(int row);

private:
    void FillList();
    void OnNameEdited(const QString &name);
    void SetRow(int row, const QString &name, const QString &privilege, const QString &created,
                const QString &resume);
    int SelectedRow() const;
    QString PrivilegeText(int level) const;
    // The stored form of the password field, or a null text when the field
    // is empty (the password stays). False when no hash could be made.
    bool HashedPassword(QString *stored);
    bool DatabaseReady();
    void UpdateAdminPassword();

    std::unique_ptr<Ui::CUserManageDlg> ui;
    AdminContext m_context;
};
