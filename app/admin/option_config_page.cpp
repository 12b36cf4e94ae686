/*
 * Assigns a firmware file to each device model and shows what the model's plug-in reports. The
 * model list comes from the loaded plug-in records, while the firmware paths live in
 * ModuleFWTable, keyed by model name. Selecting a row reloads both parts through OnModelChanged.
 * Browsing changes only the edit field; OnSave is the step that writes to the database.
 */
#include "app/admin/option_config_page.h"

#include "ui_option_config_page.h"

#include "app/admin/admin_texts.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QFileDialog>
#include <QSet>

namespace {

// ModuleFWTable positions.
constexpr int kModuleIdColumn = 0;
// Fields are addressed by position in the result of SELECT *, so these numbers depend on the
// column order of the table.
constexpr int kModelNameColumn = 1;
constexpr int kFirmwarePathColumn = 2;

} // namespace

// Pads the minor part to two digits: 1 and 5 give "1.05", 2 and 13 give "2.13". A minor part of
// three digits is not cut.
QString ModuleVersionText(int major, int minor)
{
    return QString::asprintf("%d.%02d", major, minor);
}

COptionConfigPage::COptionConfigPage(const AdminContext &context, QWidget *parent)
    : COptionPage(context, parent), ui(std::make_unique<Ui::COptionConfigPage>())
{
    ui->setupUi(this);
}

COptionConfigPage::~COptionConfigPage() = default;

void COptionConfigPage::OnInitDialog()
{
    // Two plug-ins may serve one model: it is listed once, and its details
    // are those of the plug-in loaded first, the one that serves it.
    QSet<QString> listed;
    for (const PluginRecord &record : m_context.plugins) {
        if (!listed.contains(record.model))
            ui->modelList->addItem(record.model);
        listed.insert(record.model);
    }
    // Connected before the first row is chosen below, because that selection has to run
    // OnModelChanged to fill the page.
    connect(ui->modelList, &QListWidget::currentRowChanged, this, &COptionConfigPage::OnModelChanged);
    connect(ui->browseButton, &QPushButton::clicked, this, &COptionConfigPage::OnBrowse);
    connect(ui->saveButton, &QPushButton::clicked, this, &COptionConfigPage::OnSave);
    // The first model is chosen, with its own firmware file and information.
    if (ui->modelList->count() > 0)
        ui->modelList->setCurrentRow(0);
}

QString COptionConfigPage::SelectedModel() const
{
    const QListWidgetItem *item = ui->modelList->currentItem();
    // An empty string stands for no selection; OnModelChanged then skips the query and OnSave
    // refuses to save.
    return item ? item->text() : QString();
}

void COptionConfigPage::OnModelChanged()
{
    const QString model = SelectedModel();
    // Cleared before the query, so a model without a stored path, or a failed read, does not keep
    // showing the previous model's file.
    ui->firmwareEdit->clear();
    if (m_context.database && !model.isEmpty()) {
        try {
            CADORecordset rs(m_context.database);
            rs.Open(QStringLiteral("SELECT * FROM ModuleFWTable WHERE ModelName=?"), {model});
            QString path;
            if (!rs.IsEOF() && rs.GetFieldValue(kFirmwarePathColumn, path))
                ui->firmwareEdit->setText(path);
        } catch (const CADOException &e) {
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
    // Runs even when the query failed, since these details come from the plug-in records and not
    // from the database.
    ShowModuleInformation(model);
}

void COptionConfigPage::ShowModuleInformation(const QString &model)
{
    ui->modelNameValue->setText(model);
    // The fields are emptied first, so that a model without a matching record shows no details of
    // the one before.
    ui->descriptionValue->clear();
    ui->versionValue->clear();
    ui->bandValue->clear();
    for (const PluginRecord &record : m_context.plugins) {
        if (record.model != model)
            continue;
        ui->descriptionValue->setText(record.moduleText);
        ui->versionValue->setText(ModuleVersionText(record.capability1, record.capability2));
        QString bands;
        for (const QString &band : record.bands)
            bands += band + QLatin1Char(' ');
        ui->bandValue->setText(bands);
        // Stops at the first match, which keeps a second plug-in for the same model from
        // overwriting the details.
        return;
    }
}

void COptionConfigPage::OnBrowse()
{
    QFileDialog dialog(this, tr("Firmware file"), QString(), QStringLiteral("firmware file(*.tfp)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling leaves the path in the edit field as it was.
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ui->firmwareEdit->setText(dialog.selectedFiles().constFirst());
}

void COptionConfigPage::OnSave()
{
    const QString model = SelectedModel();
    const QString path = ui->firmwareEdit->text();
    if (model.isEmpty() || path.isEmpty()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::NoModelOrPath));
        return;
    }
    // A path of exactly kMaxPathLength characters is still accepted.
    if (path.size() > kMaxPathLength) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::PathTooLong));
        return;
    }
    // Without a database connection the save ends here without a message.
    if (!m_context.database)
        return;
    try {
        CADORecordset rs(m_context.database);
        rs.Open(QStringLiteral("SELECT * FROM ModuleFWTable WHERE ModelName=?"), {model});
        // One row per model: a missing one is added with its name, an existing one only gets a new
        // path. Neither is stored before Update().
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.SetFieldValue(kModelNameColumn, model);
        } else {
            rs.Edit();
        }
        rs.SetFieldValue(kFirmwarePathColumn, path);
        rs.Update();
        // Read after Update(), because a new row's ID is not set here and comes from the database,
        // and before Close(), while the recordset still stands on the row. The DELETE below needs
        // it.
        const QVariant moduleId = rs.GetFieldValue(kModuleIdColumn);
        rs.Close();
        // A new firmware file starts without the model's user assignments.
        m_context.database->Execute(QStringLiteral("DELETE FROM ModuleToUserTable WHERE ModuleID=?"), {moduleId});
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}
