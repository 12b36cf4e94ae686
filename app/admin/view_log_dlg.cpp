#include "app/admin/view_log_dlg.h"

#include "ui_view_log_dlg.h"

#include "app/admin/admin_texts.h"
#include "app/admin/history_log_model.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"

#include <QHeaderView>

namespace {

constexpr int kColumnWidths[CHistoryLogModel::kColumnCount] = {80, 120, 160, 200};

} // namespace

CViewLogDlg::CViewLogDlg(CADODatabase *database, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CViewLogDlg>()), m_model(new CHistoryLogModel(database, this))
{
    ui->setupUi(this);
    ui->logList->setModel(m_model);
    // Rows of one height: the list can lay out a million of them at once.
    ui->logList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < CHistoryLogModel::kColumnCount; ++c)
        ui->logList->setColumnWidth(c, kColumnWidths[c]);
    const QDate today = QDate::currentDate();
    ui->fromEdit->setDate(today);
    ui->toEdit->setDate(today);
    // Shown after the list has finished painting, never from inside it.
    connect(m_model, &CHistoryLogModel::ReadFailed, this,
            [this](const QString &text) { ModalSeam::Error(this, text); }, Qt::QueuedConnection);
    connect(ui->searchButton, &QPushButton::clicked, this, &CViewLogDlg::OnSearch);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Fill(QDateTime(), QDateTime());
}

CViewLogDlg::~CViewLogDlg() = default;

void CViewLogDlg::Fill(const QDateTime &from, const QDateTime &until)
{
    ui->countLabel->clear();
    try {
        m_model->Load(from, until);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    ui->countLabel->setText(QStringLiteral("Total Records: %1").arg(m_model->TotalCount()));
}

void CViewLogDlg::OnSearch()
{
    const QDate from = ui->fromEdit->date();
    const QDate to = ui->toEdit->date();
    if (from > to) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::StartAfterEnd));
        return;
    }
    Fill(QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)));
}
