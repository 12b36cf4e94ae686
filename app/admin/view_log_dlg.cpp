#include "app/admin/view_log_dlg.h"

#include "ui_view_log_dlg.h"

#include "app/admin/admin_texts.h"
#include "app/admin/history_log_model.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"

#include <QHeaderView>

#include <algorithm>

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
    // The event names are measured over the rows shown and a page around
    // them at most, so a fit never reads the whole table.
    ui->logList->verticalHeader()->setResizeContentsPrecision(CHistoryLogModel::kPageSize);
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
    FitEventNames();
}

// The Event Name column widens to the longest name of the rows it measures
// ("SystemSetting", "UserManager" show whole); it never narrows, so a width
// the user gave it stays.
void CViewLogDlg::FitEventNames()
{
    const int column = CHistoryLogModel::kCategory;
    const int before = ui->logList->columnWidth(column);
    ui->logList->resizeColumnToContents(column);
    ui->logList->setColumnWidth(column, std::max({kColumnWidths[column], before, ui->logList->columnWidth(column)}));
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
