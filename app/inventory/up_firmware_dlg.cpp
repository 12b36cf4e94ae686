#include "app/inventory/up_firmware_dlg.h"

#include "ui_up_firmware_dlg.h"

#include "app/inventory/inventory_texts.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// ModuleFWTable positions.
constexpr int kModelNamePosition = 1;
constexpr int kFirmwarePathPosition = 2;
constexpr int kFirmwareColumnWidths[] = {120, 200, 40};
// The Edit cell shows that it opens a chooser.
constexpr char kEditMark[] = "...";
// FtpMethod: the devices fetch from the remote server of the options.
constexpr int kRemoteFtpMethod = 1;

QString FirmwareText(int id)
{
    return InventoryText(id);
}

bool IsReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

CUpFirmwareDlg::CUpFirmwareDlg(CADODatabase *db, int ftpMethod, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CUpFirmwareDlg>()), m_db(db), m_ftpMethod(ftpMethod)
{
    m_ui->setupUi(this);
    CListCtrlEx *list = m_ui->modelList;
    list->SetEditColumn(kEditColumn);
    list->setHeaderLabels({QStringLiteral("Module Name"), QStringLiteral("Firmware"), QStringLiteral("Edit")});
    for (int column = 0; column < int(std::size(kFirmwareColumnWidths)); ++column)
        list->setColumnWidth(column, kFirmwareColumnWidths[column]);
    // Long paths keep their file names in sight.
    list->setTextElideMode(Qt::ElideMiddle);
    connect(list, &CListCtrlEx::EditClicked, this, &CUpFirmwareDlg::OnEditClicked);
}

CUpFirmwareDlg::~CUpFirmwareDlg() = default;

CListCtrlEx *CUpFirmwareDlg::ModelList() const
{
    return m_ui->modelList;
}

void CUpFirmwareDlg::SetModels(const QStringList &models)
{
    bool reading = m_db != nullptr;
    for (const QString &model : models) {
        QString file;
        if (reading) {
            try {
                file = RememberedFile(model);
            } catch (const CADOException &e) {
                // The models are listed still; their files are chosen anew.
                ModalSeam::Error(this, e.GetErrorText());
                reading = false;
            }
        }
        m_ui->modelList->AddRow({model, file, QLatin1String(kEditMark)});
    }
}

QString CUpFirmwareDlg::RememberedFile(const QString &model) const
{
    CADORecordset rs(m_db);
    rs.Open(QStringLiteral("SELECT * FROM ModuleFWTable WHERE ModelName=?"), {model});
    QString path;
    if (!rs.IsEOF())
        rs.GetFieldValue(kFirmwarePathPosition, path);
    return path;
}

std::unique_ptr<QFileDialog> CUpFirmwareDlg::MakeChooser(const QString &current)
{
    auto chooser = std::make_unique<QFileDialog>(this, windowTitle(), QFileInfo(current).path());
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    // Files here need no dot in their names: "All Files" matches every name.
    chooser->setNameFilters({QStringLiteral("firmware file(*.tfp)"), QStringLiteral("firmware binary file(*.bin)"),
                             QStringLiteral("All Files(*)")});
    // A file on a remote server need not exist here.
    chooser->setFileMode(m_ftpMethod == kRemoteFtpMethod ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!current.isEmpty())
        chooser->selectFile(current);
    return chooser;
}

void CUpFirmwareDlg::OnEditClicked(int row, int column)
{
    const std::unique_ptr<QFileDialog> chooser = MakeChooser(m_ui->modelList->ItemText(row, kFileColumn));
    if (ModalSeam::Exec(chooser.get()) != QDialog::Accepted || chooser->selectedFiles().isEmpty())
        return;
    // The path goes into the column left of the clicked one.
    m_ui->modelList->SetItemText(row, column - 1, chooser->selectedFiles().constFirst());
}

void CUpFirmwareDlg::RememberFile(const QString &model, const QString &path)
{
    CADORecordset rs(m_db);
    rs.Open(QStringLiteral("SELECT * FROM ModuleFWTable WHERE ModelName=?"), {model});
    if (rs.IsEOF()) {
        rs.AddNew();
        rs.SetFieldValue(kModelNamePosition, model);
    } else {
        rs.Edit();
    }
    rs.SetFieldValue(kFirmwarePathPosition, path);
    rs.Update();
}

void CUpFirmwareDlg::accept()
{
    const CListCtrlEx *list = m_ui->modelList;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString model = list->ItemText(row, kModelColumn);
        const QString path = list->ItemText(row, kFileColumn);
        if (path.isEmpty()) {
            ModalSeam::Information(this, FirmwareText(InventoryTextId::SelectFirmwareFile).replace(QLatin1String("%s"), model));
            return;
        }
        // The program's own server serves the file from this workstation: a
        // remembered file that has gone since, or a folder, would only fail
        // on every device.
        if (m_ftpMethod != kRemoteFtpMethod && !IsReadableFile(path)) {
            ModalSeam::Information(this, FirmwareText(InventoryTextId::FirmwareFileMissing).replace(QLatin1String("%s"), path));
            return;
        }
        m_files.insert(model, path);
        if (!m_db)
            continue;
        try {
            RememberFile(model, path);
        } catch (const CADOException &e) {
            ModalSeam::Error(this, FirmwareText(InventoryTextId::UpgradeDatabaseError).replace(QLatin1String("%s"),
                                                                                        e.GetErrorText()));
            return;
        }
    }
    QDialog::accept();
}
