/*
 * Shows the login window, paints its background and turns the answer of CheckLogin into what the
 * user sees. The constructor sets up the fields and a status bar; each press of OK runs accept(),
 * which closes the dialog for an accepted login and otherwise reports the problem and leaves it
 * open. The steps go to the action log through Log(), including the lines CheckLogin traces.
 */
#include "app/core/login_dlg.h"

#include "ui_login_dlg.h"

#include "app/core/action_log.h"
#include "app/core/app_icons.h"
#include "common/login_check.h"
#include "app/core/user_texts.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStatusBar>

namespace {

constexpr char kLoginLogCategory[] = "LogIn";
// The banner the background carries above the fields.
constexpr int kBannerHeight = 64;

} // namespace

CLoginDlg::CLoginDlg(const LoginContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CLoginDlg>()), m_context(context),
      m_statusBar(new QStatusBar(this))
{
    // setupUi makes the buttons, labels and the layout that the lines below use, so it has to come
    // first.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("LogIn"));
    setWindowIcon(MakeAppIcon(AppIcon::AppLogo));
    connect(ui->okButton, &QPushButton::clicked, this, &CLoginDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CLoginDlg::reject);

    // The statics stand on the painted background.
    const QString white = QStringLiteral("color: white; background: transparent;");
    ui->userNameLabel->setStyleSheet(white);
    ui->passwordLabel->setStyleSheet(white);
    ui->bottomLine->setStyleSheet(QStringLiteral("color: rgb(180,180,180); background: transparent;"));

    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setStyleSheet(QStringLiteral("QStatusBar { background: #e8edf3; } "
                                              "QStatusBar QLabel { color: #333333; padding: 0 4px; }"));
    m_statusBar->addWidget(new QLabel(tr("Please log in"), m_statusBar), 1);
    const bool embedded =
        m_context.database && m_context.database->GetBackend() == CADODatabase::Backend::Embedded;
    m_statusBar->addPermanentWidget(
        new QLabel(embedded ? tr("Embedded database") : tr("Server database"), m_statusBar));
    m_statusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout()->addWidget(m_statusBar);
    ui->userNameEdit->setFocus();
    Log(QStringLiteral("Dialog initializtion complete"));
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::Log(const QString &action)
{
    // The log is optional: without one the steps are dropped and the login works the same.
    if (m_context.log)
        m_context.log->WriteLogFile(QLatin1String(kLoginLogCategory), action);
}

// Overrides QDialog's slot, so closing with Accepted passes through the check. The typed values
// are read afresh on every press, and QDialog::accept() is called in the Accepted case alone.
// m_level keeps its -1 until then, so it is meaningful to the caller only after the dialog was
// accepted.
void CLoginDlg::accept()
{
    m_userName = ui->userNameEdit->text();
    m_password = ui->passwordEdit->text();
    Log(QStringLiteral("user press ok button"));
    LoginResult result =
        CheckLogin(m_context.database, m_userName, m_password, m_context.adminPassword,
                   [this](const QString &line) { Log(line); });
    // A row whose level cannot be read (a NULL Privilege) grants nothing: it
    // would otherwise read as the administrator's level 0.
    if (result.outcome == LoginResult::Accepted && !result.levelRead)
        result.outcome = LoginResult::Refused;
    switch (result.outcome) {
    case LoginResult::Accepted:
        m_level = result.level;
        if (result.upgraded)
            Log(QStringLiteral("The password of %1 is now stored as a hash").arg(m_userName));
        QDialog::accept();
        return;
    case LoginResult::Refused:
        ModalSeam::Message(this, ModalSeam::Icon::Warning, UserText(UserTextId::WrongLogin));
        // Only a wrong name or password makes an AppLog entry, with the typed name; a database
        // error leaves just the step line, since nothing was decided about the user.
        if (m_context.log)
            m_context.log->AppLog(QLatin1String(kLoginLogCategory), QStringLiteral("Login failure"), m_userName);
        Log(QStringLiteral("Login failure"));
        return;
    case LoginResult::DatabaseError:
        ModalSeam::Error(this, result.errorText);
        Log(QStringLiteral("Login failure"));
        return;
    }
}

void CLoginDlg::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0.0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1.0, QColor(0x0f, 0x27, 0x3f));
    p.fillRect(rect(), background);

    // Radio waves behind the title.
    p.setPen(QPen(QColor(255, 255, 255, 40), 3));
    const QPointF source(width() - 70, kBannerHeight + 10);
    // Six arcs with radii 20, 40 and so on up to 120 share one centre. QPainter counts angles in
    // sixteenths of a degree, so each arc starts at 30 degrees and spans 120, ending at 150. For a
    // width of 400 the centre is at (330, 74), just below the banner.
    for (int r = 20; r <= 120; r += 20)
        p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);

    MakeAppIcon(AppIcon::AppLogo).paint(&p, QRect(24, 16, 40, 40));
    QFont title = font();
    // The title scales with the dialog's font: a 10 point font gives a 19 point title.
    title.setPointSizeF(title.pointSizeF() * 1.9);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The text starts at 76, 12 pixels right of the logo, which covers 24 to 64. Change the logo's
    // rectangle and both text rectangles together.
    p.drawText(QRect(76, 12, width() - 90, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Airwarden"));
    QFont subtitle = font();
    p.setFont(subtitle);
    p.setPen(QColor(0xc8, 0xd8, 0xea));
    p.drawText(QRect(76, 42, width() - 90, 20), Qt::AlignLeft | Qt::AlignVCenter,
               tr("Wireless access point management"));
    QDialog::paintEvent(event);
}
