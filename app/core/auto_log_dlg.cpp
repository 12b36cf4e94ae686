/*
 * Asks for a user's password and closes with OK only when CheckLogin accepts it. The caller sets
 * the name first and can read it back afterwards; a refusal or a database error shows a message
 * and leaves the dialog open for another try.
 */
#include "app/core/auto_log_dlg.h"

#include "ui_auto_log_dlg.h"

#include "common/login_check.h"
#include "app/core/user_texts.h"
#include "common/controls/modal_seam.h"

#include <QStyle>

CAutoLogDlg::CAutoLogDlg(const LoginContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CAutoLogDlg>()), m_context(context)
{
    // Creates the widgets, so it must come before any use of `ui`.
    ui->setupUi(this);
    ui->iconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    connect(ui->okButton, &QPushButton::clicked, this, &CAutoLogDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CAutoLogDlg::reject);
}

// Defined here, where Ui::CAutoLogDlg is complete, as unique_ptr needs to delete it.
CAutoLogDlg::~CAutoLogDlg() = default;

void CAutoLogDlg::SetUserName(const QString &name)
{
    ui->userNameEdit->setText(name);
    ui->userNameEdit->setReadOnly(true);
    ui->passwordEdit->setFocus();
}

QString CAutoLogDlg::UserName() const
{
    return ui->userNameEdit->text();
}

QString CAutoLogDlg::Password() const
{
    return ui->passwordEdit->text();
}

void CAutoLogDlg::accept()
{
    const LoginResult result =
        CheckLogin(m_context.database, UserName(), Password(), m_context.adminPassword);
    switch (result.outcome) {
    case LoginResult::Accepted:
        QDialog::accept();
        return;
    case LoginResult::Refused:
        ModalSeam::Message(this, ModalSeam::Icon::Warning, UserText(UserTextId::WrongLogin));
        return;
    case LoginResult::DatabaseError:
        ModalSeam::Error(this, result.errorText);
        return;
    }
}
