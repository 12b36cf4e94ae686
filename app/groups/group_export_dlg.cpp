/*
 * Asks where a group export goes and which parts it holds, and builds the file choosers for saving
 * and for opening such files. Browsing copies the chosen path into the path edit; the caller reads
 * that edit and the two check boxes once the dialog was accepted. The dialog writes no file
 * itself, and a cancelled chooser leaves the path as it was.
 */
#include "app/groups/group_export_dlg.h"

#include "app/groups/group_texts.h"
#include "common/controls/modal_seam.h"

#include "ui_group_export_dlg.h"

#include <QFileDialog>

namespace {

constexpr char kXmlFilter[] = "XML Files (*.xml)";
constexpr char kXmlSuffix[] = "xml";
constexpr char kDefaultName[] = "normal";

std::unique_ptr<QFileDialog> MakeXmlChooser(QWidget *parent, QFileDialog::AcceptMode mode)
{
    auto chooser = std::make_unique<QFileDialog>(parent);
    chooser->setAcceptMode(mode);
    chooser->setNameFilter(QLatin1String(kXmlFilter));
    // When saving, a name typed without a suffix gets this one, so the proposed "normal" becomes
    // "normal.xml".
    chooser->setDefaultSuffix(QLatin1String(kXmlSuffix));
    chooser->selectFile(QLatin1String(kDefaultName));
    return chooser;
}

} // namespace

CGroupExportDlg::CGroupExportDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::CGroupExportDlg>())
{
    ui->setupUi(this);
    connect(ui->browseButton, &QPushButton::clicked, this, &CGroupExportDlg::OnBrowse);
    connect(ui->okButton, &QPushButton::clicked, this, &CGroupExportDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CGroupExportDlg::reject);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
CGroupExportDlg::~CGroupExportDlg() = default;

QString CGroupExportDlg::Path() const
{
    return ui->pathEdit->text();
}

bool CGroupExportDlg::ExportSystemGroups() const
{
    return ui->systemGroupCheck->isChecked();
}

bool CGroupExportDlg::ExportCustomGroups() const
{
    return ui->customGroupCheck->isChecked();
}

std::unique_ptr<QFileDialog> CGroupExportDlg::MakeSaveChooser(QWidget *parent)
{
    auto chooser = MakeXmlChooser(parent, QFileDialog::AcceptSave);
    chooser->setFileMode(QFileDialog::AnyFile);
    return chooser;
}

void CGroupExportDlg::OnBrowse()
{
    const std::unique_ptr<QFileDialog> chooser = MakeSaveChooser(this);
    if (ModalSeam::Exec(chooser.get()) == QDialog::Accepted && !chooser->selectedFiles().isEmpty())
        ui->pathEdit->setText(chooser->selectedFiles().constFirst());
}

void CGroupExportDlg::accept()
{
    // Only an empty path is refused; whether the file can be written is not tested here. Returning
    // before QDialog::accept() keeps the dialog open.
    if (Path().isEmpty()) {
        ModalSeam::Information(this, GroupText(GroupTextId::SelectExportFile));
        return;
    }
    QDialog::accept();
}

std::unique_ptr<QFileDialog> CGroupExportDlg::MakeOpenChooser(QWidget *parent)
{
    auto chooser = MakeXmlChooser(parent, QFileDialog::AcceptOpen);
    chooser->setFileMode(QFileDialog::ExistingFile);
    return chooser;
}
