/*
 * Moves a device's configuration between a file and the device in several steps each way, with
 * m_update telling the shared answer handlers which way is running. An update sends the FTP get
 * first, then the load command, then a restart. A download sends the save command first, then the
 * FTP put, and only then takes the file to m_target. After the first command, each step is sent
 * from the handler of the one before, and a failed answer shows a message and ends the transfer.
 */
#include "plugins/shell/config_file_page.h"

#include "common/controls/modal_seam.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kEndAtOnceMs = 100;
constexpr char kExtension[] = ".dcf";
constexpr char kUpperExtension[] = ".DCF";

} // namespace

CConfigFilePage::CConfigFilePage(const DeviceFilePages &pages, QWidget *parent)
    : CFileTransferPage(QStringLiteral("Configuration File"), pages, pages.configFileCommandTimeout, parent)
{
    auto *updateGroup = new QGroupBox(tr("Update Configuration File"), this);
    auto *updateForm = new QFormLayout(updateGroup);
    auto *row = new QHBoxLayout;
    m_path = new QLineEdit(updateGroup);
    m_path->setObjectName(QStringLiteral("updatePath"));
    auto *browse = CPluginPage::MakeButton(tr("Browse"), updateGroup);
    browse->setObjectName(QStringLiteral("updateBrowse"));
    auto *update = CPluginPage::MakeButton(tr("OK"), updateGroup);
    update->setObjectName(QStringLiteral("updateOk"));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    row->addWidget(update);
    updateForm->addRow(tr("Update File"), row);
    auto *downloadGroup = new QGroupBox(tr("Download Configuration File"), this);
    auto *downloadForm = new QFormLayout(downloadGroup);
    auto *download = CPluginPage::MakeButton(tr("OK"), downloadGroup);
    download->setObjectName(QStringLiteral("downloadOk"));
    // m_remoteName is made in this branch alone and stays null otherwise; OnDownload takes that as
    // the sign whether to use the name on the page or to ask for a local path.
    if (pages.remoteDownloadName && !HasLentServer()) {
        // Nothing here to browse: the names are the remote server's (unless
        // the record takes a local file's name for the update).
        browse->setVisible(pages.browseWithoutLentServer);
        auto *downloadRow = new QHBoxLayout;
        m_remoteName = new QLineEdit(downloadGroup);
        m_remoteName->setObjectName(QStringLiteral("downloadName"));
        downloadRow->addWidget(m_remoteName, 1);
        downloadRow->addWidget(download);
        downloadForm->addRow(tr("Load settings to FTP Server"), downloadRow);
    } else {
        downloadForm->addRow(tr("Load settings to Local Hard Drive"), download);
    }
    Form()->addRow(updateGroup);
    Form()->addRow(downloadGroup);
    connect(browse, &QPushButton::clicked, this, &CConfigFilePage::OnBrowse);
    connect(update, &QPushButton::clicked, this, &CConfigFilePage::OnUpdate);
    connect(download, &QPushButton::clicked, this, &CConfigFilePage::OnDownload);
}

// With extensionAtEnd "AP.DCF" passes and "ap.dcf.bak" does not; without it the outcome is the
// reverse, since the extension is then sought anywhere in the name and only in lower case. The
// folder part is cut off first, so a folder named "x.dcf" does not let its files through.
bool CConfigFilePage::AcceptsUpdateName(const QString &path, const DeviceFilePages &pages)
{
    const QString name = QFileInfo(path).fileName();
    if (pages.extensionAtEnd)
        return name.endsWith(QLatin1String(kExtension), Qt::CaseInsensitive);
    return name.contains(QLatin1String(kExtension));
}

QString CConfigFilePage::DownloadPath(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    // Mixed case counts as no extension: "ap.Dcf" becomes "ap.Dcf.dcf", while "ap.dcf" and
    // "AP.DCF" stay as chosen.
    if (name.contains(QLatin1String(kExtension)) || name.contains(QLatin1String(kUpperExtension)))
        return chosen;
    return chosen + QLatin1String(kExtension);
}

void CConfigFilePage::OnBrowse()
{
    const QString path = ChooseFile(false, Pages().updateFilters);
    if (!path.isEmpty())
        m_path->setText(path);
}

void CConfigFilePage::OnUpdate()
{
    const QString path = m_path->text();
    if (path.isEmpty()) {
        Message(tr("Empty file is not accepted"));
        return;
    }
    // The path can be typed as well as browsed for, so the name is checked here and not left to
    // the file dialog's filters.
    if (!AcceptsUpdateName(path, Pages())) {
        Message(tr("File format error! Please try again!"));
        return;
    }
    if (Pages().confirmConfigLoad
        && ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Load settings from file ?"),
                              QMessageBox::Ok | QMessageBox::Cancel, tr("Warning"))
               != QMessageBox::Ok)
        return;
    // Set once the checks and the question are passed, and before Begin, because both answer
    // handlers read it to choose their next step.
    m_update = true;
    if (Begin(path, true))
        SendFtpCommand(FtpGet);
}

void CConfigFilePage::OnDownload()
{
    m_update = false;
    if (m_remoteName) {
        SaveToServer(m_remoteName->text());
        return;
    }
    const QStringList filters = Pages().downloadFilters;
    const QString chosen =
        ChooseFile(true, filters.isEmpty() ? QStringList{tr("(*.DCF) (*.dcf)"), tr("(*.*) (*)")} : filters);
    if (chosen.isEmpty())
        return;
    // A folder is refused before SaveToServer can append the extension, which would turn "backup"
    // into the different path "backup.dcf".
    if (QFileInfo(chosen).isDir()) {
        Message(tr("%1 is a folder.").arg(chosen));
        return;
    }
    SaveToServer(chosen);
}

void CConfigFilePage::SaveToServer(const QString &path)
{
    if (path.isEmpty()) {
        Message(tr("Empty file is not accepted"));
        return;
    }
    // The completed path is kept because it is needed again two answers later, when
    // OnFtpCommandDone moves the download there.
    m_target = DownloadPath(path);
    if (!Begin(m_target, false))
        return;
    if (Pages().configSaveByEmptySet)
        SendEmptyUpgrade();
    else
        SendUpgrade(ConfigSave);
}

void CConfigFilePage::OnFtpCommandDone(bool ok)
{
    if (!ok) {
        Message(m_update ? tr("Write file fail!Please try again!") : tr("Save file fail!Please try again!"));
        ShowStatus(tr("Connect Server Fail! Please check FTP server and file name."));
        EndAfter(kEndAtOnceMs);
        return;
    }
    if (m_update) {
        SetWaitText(tr(Pages().configWaitText));
        ShowStatus(tr("Server connected, upgrade configuration file."));
        SendUpgrade(UpgradeCommand(Pages().configLoadCommand));
        return;
    }
    // The device has put the file: only now does it reach the chosen path.
    QString error;
    if (!TakeDownload(m_target, &error)) {
        ShowStatus(error);
        Message(tr("Save file fail!Please try again!"));
    } else {
        ShowStatus(tr("Save Configuration file Success."));
    }
    EndAfter(kEndAtOnceMs);
}

void CConfigFilePage::OnUpgradeDone(bool ok)
{
    if (!ok) {
        if (m_update) {
            ShowStatus(tr("Upgrade file fail."));
            Message(tr("Upgrade file fail!Please try again!"));
        } else {
            ShowStatus(tr("Save Configuration file fail.Please try again!"));
            Message(tr("Save Configuration file fail!Please try again!"));
        }
        EndAfter(kEndAtOnceMs);
        return;
    }
    if (!m_update) {
        SetWaitText(tr("Put File..."));
        ShowStatus(tr("Put File..."));
        SendFtpCommand(FtpPut);
        return;
    }
    ShowStatus(tr("Upgrade configuration file success."));
    SetWaitText(tr("Device reboot..."));
    SendRestart();
    // A positive configRebootWaitMs takes precedence; with 0 or less the general
    // updateRebootWaitMs applies. The transfer ends after this wait, without a look at how the
    // restart went.
    EndAfter(Pages().configRebootWaitMs > 0 ? Pages().configRebootWaitMs : Pages().updateRebootWaitMs);
}

void CConfigFilePage::OnTransferEnded()
{
    // OnUpdate refuses an empty path, so a further update needs its file named again. The remote
    // name of a download is kept.
    m_path->clear();
}
