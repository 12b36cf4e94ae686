/*
 * Carries one transfer through a chain of requests to the device. Begin prepares the login, opens
 * the wait dialog and writes the FTP settings; the subclass then sends commands, and their answers
 * return through its OnFtpCommandDone or OnUpgradeDone, where it picks the next step. End, reached
 * through EndAfter's timer or directly when a command cannot be sent, releases the staging folder
 * and the window and then calls OnTransferEnded. A subclass has to call EndAfter once its last
 * answer is in, or the transfer stays open.
 */
#include "plugins/shell/file_transfer_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/page_binder.h"
#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/wait_dlg.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Entries of DeviceFilePages::ftpTransfer.
constexpr char kSettingsEntries[] = "0,1,2,3";
// Same table as entries 0 to 3, but sent after them through the asynchronous binder, since its
// answer waits for the device to finish the transfer.
constexpr char kCommandEntry[] = "4";
using PluginPages::kNoAddress;

} // namespace

// The settings binder is synchronous, so the settings are written before a command follows. The
// command and upgrade binders report later through Applied, where result code 0 counts as success;
// the restart binder has no such connection.
CFileTransferPage::CFileTransferPage(const QString &title, const DeviceFilePages &pages, int commandTimeout,
                                     QWidget *parent)
    : CPluginPage(title, parent), m_pages(pages)
{
    const int timeout = commandTimeout;
    m_settings = MakeBinder(pages.ftpTransfer, false, 0);
    m_command = MakeBinder(pages.ftpTransfer, true, timeout);
    m_upgrade = MakeBinder(pages.upgradeCommand, true, timeout);
    m_restart = MakeBinder(pages.systemCommand, true, 0);
    connect(m_command, &CPageBinderBase::Applied, this,
            [this](const SnmpResult &result) { OnFtpCommandDone(result.code == 0); });
    connect(m_upgrade, &CPageBinderBase::Applied, this,
            [this](const SnmpResult &result) { OnUpgradeDone(result.code == 0); });
    m_end.setSingleShot(true);
    connect(&m_end, &QTimer::timeout, this, &CFileTransferPage::End);
}

// Closes an open transfer without calling End, whose OnTransferEnded is virtual and would no
// longer reach the subclass from here.
CFileTransferPage::~CFileTransferPage()
{
    m_end.stop();
    delete m_wait;
    if (m_transferring)
        window()->setEnabled(true);
}

CPageBinder *CFileTransferPage::MakeBinder(const SnmpVarEntry *table, bool asynchronous, int commandTimeout)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, SVT_SV);
    binder->SetMode(asynchronous ? CPageBinderBase::Asynchronous : CPageBinderBase::Synchronous);
    // Kept as a property so that Send can put it on each request; a binder without it reads as 0
    // there and its request timeout is left alone.
    if (commandTimeout > 0)
        binder->setProperty("commandTimeout", commandTimeout);
    return binder;
}

bool CFileTransferPage::HasLentServer()
{
    return CPluginSettings::Module().FtpServer() != nullptr;
}

void CFileTransferPage::Message(const QString &text)
{
    ModalSeam::Message(this, ModalSeam::Icon::Information, text);
}

QString CFileTransferPage::ChooseFile(bool save, const QStringList &filters)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool CFileTransferPage::Begin(const QString &path, bool upload)
{
    QString user;
    QString password;
    QString address;
    QString remote;
    CFTPServer *server = CPluginSettings::Module().FtpServer();
    auto staging = std::make_unique<CTransferStaging>(server);
    if (server) {
        QString error;
        // The device alone may log in; it may put the one file it is asked
        // for and, when it fetches one, write nothing.
        staging->AllowDevice(CPluginSettings::Module().AgentAddress());
        if (!upload)
            staging->ExpectUpload(QFileInfo(path).fileName());
        // PlaceCopy runs only for an upload, and only after Open has succeeded. On failure the
        // local staging object is destroyed on return, with m_staging and the window still
        // untouched.
        if (!staging->Open(&error) || (upload && !staging->PlaceCopy(path, &error))) {
            Message(upload ? tr("The file cannot be sent: %1").arg(error) : error);
            return false;
        }
        user = staging->User();
        password = staging->Password();
        address = server->GetIpAddress();
        remote = QFileInfo(path).fileName();
    } else {
        const FtpSettings ftp = CPluginSettings::Module().Ftp();
        if (!ftp.remote) {
            Message(tr("Ftp setting error!"));
            return false;
        }
        user = ftp.userName;
        password = ftp.password;
        address = ftp.remoteAddress;
        remote = m_pages.remoteBareName ? QFileInfo(path).fileName() : path;
    }
    // Without a usable address, a local one is chosen to suit the agent's address and the subnet
    // mask. If none can be chosen, the address is sent as it stands.
    if (address.isEmpty() || address == QLatin1String(kNoAddress)) {
        QString local;
        if (PluginPages::SelectLocalServerIpFor(&local, CPluginSettings::Module().AgentAddress(),
                                                PageHelpers::DeviceSubnetMask()))
            address = local;
    }
    // The members are set before the first request, because a failed Send calls End, which has to
    // find the staging, the flag and the dialog to undo them.
    m_staging = std::move(staging);
    m_transferring = true;
    m_wait = CWaitDlg::OpenOver(this, tr(m_pages.connectingText), m_pages.animation);
    if (!Send(m_settings, QLatin1String(kSettingsEntries), {address, user, password, remote})) {
        End();
        return false;
    }
    return true;
}

bool CFileTransferPage::Send(CPageBinder *binder, const QString &selection, const QStringList &values)
{
    AimAtModuleAgent(binder);
    const int timeout = binder->property("commandTimeout").toInt();
    if (timeout > 0)
        binder->request.timeout = timeout;
    return Guard([&] { binder->Apply(false, false, selection, &values); });
}

void CFileTransferPage::SendFtpCommand(FtpCommand command)
{
    if (!Send(m_command, QLatin1String(kCommandEntry), {QString::number(command)}))
        End();
}

void CFileTransferPage::SendUpgrade(UpgradeCommand command)
{
    if (!Send(m_upgrade, QStringLiteral("0"), {QString::number(command)}))
        End();
}

void CFileTransferPage::SendEmptyUpgrade()
{
    // Every entry left out; the request still goes out and is answered.
    CSnmpVarList &list = m_upgrade->VarList();
    // SendUpgrade uses the same list, so the access marks are saved here and put back as soon as
    // Send returns, before End can run.
    QList<int> marks;
    for (int i = 0; i < list.GetCount(); ++i) {
        marks << list.GetAt(i)->access;
        list.GetAt(i)->access = AccessInvalid;
    }
    const bool sent = Send(m_upgrade, QString(), {});
    for (int i = 0; i < list.GetCount(); ++i)
        list.GetAt(i)->access = marks.at(i);
    if (!sent)
        End();
}

void CFileTransferPage::SendRestart()
{
    // deviceRestart only; the factory default is never sent.
    Send(m_restart, QStringLiteral("0"), {QStringLiteral("1")});
}

// Calling this again while the timer runs replaces the earlier delay.
void CFileTransferPage::EndAfter(int ms)
{
    m_end.start(ms);
}

bool CFileTransferPage::TakeDownload(const QString &target, QString *error)
{
    // Begin stores a staging object even when there is no server, so m_staging alone does not tell
    // the two cases apart.
    if (!m_staging || !CPluginSettings::Module().FtpServer())
        return true;
    // The file is looked up by the target's bare name, which must be the name Begin passed to
    // ExpectUpload.
    return m_staging->TakeOut(QFileInfo(target).fileName(), target, error);
}

void CFileTransferPage::SetWaitText(const QString &text)
{
    if (m_wait)
        m_wait->SetText(text);
}

// Also runs when Begin fails after opening the dialog. The hook comes last, so a subclass finds
// Transferring() false, the dialog gone and the window enabled, and may send new requests from it.
void CFileTransferPage::End()
{
    m_end.stop();
    m_staging.reset();
    delete m_wait;
    window()->setEnabled(true);
    m_transferring = false;
    OnTransferEnded();
}
