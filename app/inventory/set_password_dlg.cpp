/*
 * Binds the dialog to its generated form: the constructor caps the length of both fields, and the
 * accessors read and write the widgets themselves, so no second copy is kept.
 */
#include "app/inventory/set_password_dlg.h"

#include "ui_set_password_dlg.h"

namespace {

constexpr int kMaxUserName = 64;
constexpr int kMaxPassword = 12;

} // namespace

CSetPasswordDlg::CSetPasswordDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSetPasswordDlg>())
{
    m_ui->setupUi(this);
    m_ui->userName->setMaxLength(kMaxUserName);
    m_ui->password->setMaxLength(kMaxPassword);
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it.
CSetPasswordDlg::~CSetPasswordDlg() = default;

QString CSetPasswordDlg::UserName() const
{
    return m_ui->userName->text();
}

QString CSetPasswordDlg::Password() const
{
    return m_ui->password->text();
}

void CSetPasswordDlg::SetFields(const QString &user, const QString &password)
{
    m_ui->userName->setText(user);
    m_ui->password->setText(password);
}
