/*
 * Asks for a user name and password and closes as accepted only once the log-in check and a level
 * check have both passed. The constructor builds the form and routes OK to accept(), which hands
 * the typed text to CheckLogin. A refusal shows a warning and returns without closing the dialog;
 * success stores the level that UserLevel() then reports.
 */
#include "tools/tablehand/login_dlg.h"

#include "common/controls/modal_seam.h"
#include "common/login_check.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kLoginUserLength = 64;
// Caps what can be typed or pasted; the administrator's password goes through the same field, so
// the cap holds for it too.
constexpr int kLoginPasswordLength = 12;

} // namespace

CTablehandLoginDlg::CTablehandLoginDlg(CADODatabase *database, const QString &adminPassword, QWidget *parent)
    : QDialog(parent), m_database(database), m_adminPassword(adminPassword)
{
    setWindowTitle(QLatin1String(TablehandText::kLoginCaption));
    m_userEdit = new QLineEdit;
    m_userEdit->setObjectName(QStringLiteral("userNameEdit"));
    m_userEdit->setMaxLength(kLoginUserLength);
    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setMaxLength(kLoginPasswordLength);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CTablehandLoginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTablehandLoginDlg::reject);
    // Built on the dialog, the layout gives it ownership of the fields and buttons added below,
    // which were created without a parent.
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("User Name"), m_userEdit);
    form->addRow(QStringLiteral("Password"), m_passwordEdit);
    form->addRow(buttons);
}

void CTablehandLoginDlg::accept()
{
    const LoginResult result = CheckLogin(m_database, m_userEdit->text(), m_passwordEdit->text(), m_adminPassword);
    const auto refuse = [this](const QString &text) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, text, QMessageBox::Ok,
                           QLatin1String(TablehandText::kProgramTitle));
    };
    switch (result.outcome) {
    case LoginResult::DatabaseError:
        // Nobody is let in on a question the database could not answer.
        refuse(result.errorText);
        return;
    case LoginResult::Refused:
        refuse(QLatin1String(result.noSuchUser ? TablehandText::kNoSuchUser : TablehandText::kWrongPassword));
        return;
    case LoginResult::Accepted:
        break;
    }
    // A guest, or a row whose level could not be read, may not set up the
    // database.
    if (!result.levelRead || result.level < kLevelAdministrator || result.level >= kLevelGuest) {
        refuse(QLatin1String(TablehandText::kGuestRefused));
        return;
    }
    // Set before the base call, which emits accepted(), so a slot on that signal already sees the
    // level. An unqualified accept() here would call this override again.
    m_level = result.level;
    QDialog::accept();
}
