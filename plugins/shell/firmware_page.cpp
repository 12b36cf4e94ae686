/*
 * Uploads firmware, an SSL certificate or its key to the device, in the same steps for each:
 * Upload checks the name and has the device fetch the file, OnFtpCommandDone sends the upgrade
 * command of that kind, and OnUpgradeDone tells the outcome. m_kind carries the choice between
 * those calls. A certificate's success hands the buttons over to the key; a firmware success
 * reboots the device, and after the wait OnTransferEnded starts reading the version until it
 * answers or the tries run out.
 */
#include "plugins/shell/firmware_page.h"

#include "common/controls/page_binder.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The delay for transfers that need no reboot wait; they still end through the timer, after the
// answer's handler has returned.
constexpr int kFirmwareEndAtOnceMs = 100;
// After the reboot wait the device may still be starting: the version is
// asked for again this often, this far apart, until it answers.
constexpr int kVersionReadTries = 20;
// 20 tries have 19 pauses between them: about 9.5 seconds, plus the time the reads themselves
// take.
constexpr int kVersionRetryMs = 500;

// What differs between the three uploads in names, texts and command; the steps themselves are
// shared.
struct KindText
{
    const char *name;            // object names: <name>Path, <name>Browse, <name>Upload
    const char *label;
    const char *filterName;      // the file dialog's first filter, before its patterns
    // Cast to UpgradeCommand when sent, so it must be one of that enum's values: 1 FirmwareUpdate,
    // 7 CertificateUpdate, 8 KeyUpdate.
    int upgrade;
    const char *statusText;
};

// Indexed by Kind, so the rows must stand in the order of that enum. The texts are only marked
// here and go through tr() where they are used.
const KindText kKinds[] = {
    {"firmware", QT_TRANSLATE_NOOP("CFirmwarePage", "Upload Firmware From File : "),
     QT_TRANSLATE_NOOP("CFirmwarePage", "Firmware files"), 1,
     QT_TRANSLATE_NOOP("CFirmwarePage", "Server connected, upgrade firmware.")},
    {"certificate", QT_TRANSLATE_NOOP("CFirmwarePage", "Upload Certificate From File:"),
     QT_TRANSLATE_NOOP("CFirmwarePage", "Certificate files"), 7,
     QT_TRANSLATE_NOOP("CFirmwarePage", "Server connected, upgrade Certificate.")},
    {"key", QT_TRANSLATE_NOOP("CFirmwarePage", "Upload Key From File : "),
     QT_TRANSLATE_NOOP("CFirmwarePage", "Key files"), 8,
     QT_TRANSLATE_NOOP("CFirmwarePage", "Server connected, upgrade key.")},
};

// Certificate and key share one list. The result refers into `pages`, which has to outlive its
// use.
const QStringList &FirmwareKindExtensions(CFirmwarePage::Kind kind, const DeviceFilePages &pages)
{
    return kind == CFirmwarePage::Firmware ? pages.firmwareExtensions : pages.sslExtensions;
}

// Key leaves the switch instead of returning inside it, so that every path ends in a return.
const char *FirmwareKindWaitText(CFirmwarePage::Kind kind, const DeviceFilePages &pages)
{
    switch (kind) {
    case CFirmwarePage::Firmware:
        return pages.firmwareWaitText;
    case CFirmwarePage::Certificate:
        return pages.certificateWaitText;
    case CFirmwarePage::Key:
        break;
    }
    return pages.keyWaitText;
}

} // namespace

CFirmwarePage::CFirmwarePage(const DeviceFilePages &pages, QWidget *parent)
    : CFileTransferPage(QStringLiteral("Firmware and SSL"), pages, pages.fileCommandTimeout, parent)
{
    CPageBinder *version = AddBinder(pages.firmwareVersion, SVT_SV, 0, QStringLiteral("Firmware Version"));
    m_version = version;
    connect(version, &CPageBinderBase::Loaded, this, &CFirmwarePage::OnVersionRead);
    // The page's own timer: a retry still due when the page goes dies with
    // it, and nothing of the plug-in is left with the event dispatcher once
    // the plug-in is unloaded.
    m_versionRetry = new QTimer(this);
    m_versionRetry->setSingleShot(true);
    m_versionRetry->setInterval(kVersionRetryMs);
    connect(m_versionRetry, &QTimer::timeout, this, [this] {
        // The count is checked again when the timer fires: a read that succeeded in the meantime
        // has set it to 0, and no further request is sent.
        if (m_versionTries > 0)
            ReadVersion();
    });
    auto *firmwareGroup = new QGroupBox(tr("Update Firmware From Local Hard Drive"), this);
    auto *firmwareForm = new QFormLayout(firmwareGroup);
    auto *versionLabel = new QLabel(QStringLiteral("v3.00r0001"), firmwareGroup);
    versionLabel->setObjectName(QStringLiteral("firmwareVersion"));
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    firmwareForm->addRow(tr("Firmware Version"), versionLabel);
    version->Bind(0, versionLabel);
    auto *sslGroup = new QGroupBox(tr("Update SSL Certification From Local Hard Drive"), this);
    auto *sslForm = new QFormLayout(sslGroup);
    Form()->addRow(firmwareGroup);
    Form()->addRow(sslGroup);
    const bool browsable = HasLentServer() || pages.browseWithoutLentServer;
    for (int i = 0; i < 3; ++i) {
        const KindText &kind = kKinds[i];
        // Row 0 goes into the firmware group, certificate and key into the SSL group.
        QWidget *owner = i == Firmware ? firmwareGroup : sslGroup;
        auto *row = new QHBoxLayout;
        m_paths[i] = new QLineEdit(owner);
        m_paths[i]->setObjectName(QLatin1String(kind.name) + QLatin1String("Path"));
        m_browse[i] = CPluginPage::MakeButton(tr("Browse.."), owner);
        m_browse[i]->setObjectName(QLatin1String(kind.name) + QLatin1String("Browse"));
        // Without the host's server the path names a file on the remote
        // server: there is nothing here to browse, unless the record takes
        // a local file's name for it.
        m_browse[i]->setVisible(browsable);
        m_upload[i] = CPluginPage::MakeButton(tr("UpLoad"), owner);
        m_upload[i]->setObjectName(QLatin1String(kind.name) + QLatin1String("Upload"));
        row->addWidget(m_paths[i], 1);
        row->addWidget(m_browse[i]);
        row->addWidget(m_upload[i]);
        (i == Firmware ? firmwareForm : sslForm)->addRow(tr(kind.label), row);
        connect(m_browse[i], &QPushButton::clicked, this, [this, i] { Browse(Kind(i)); });
        connect(m_upload[i], &QPushButton::clicked, this, [this, i] { Upload(Kind(i)); });
    }
    SetStatusTexts({tr("Get OK."), QString(), QString()});
    EnableCertificate(true);
}

bool CFirmwarePage::AcceptsName(Kind kind, const QString &path)
{
    // The default record is a temporary that lives until the inner call has returned.
    return AcceptsName(kind, path, DeviceFilePages());
}

// Judges the bare file name, so a folder's name cannot satisfy it, and case counts. With the
// extension ".bin", "fw.bin.old" passes the containing rule but not the ending rule, and "fw.BIN"
// passes neither. An empty extension list accepts nothing.
bool CFirmwarePage::AcceptsName(Kind kind, const QString &path, const DeviceFilePages &pages)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString &extension : FirmwareKindExtensions(kind, pages)) {
        if (pages.extensionAtEnd ? name.endsWith(extension, Qt::CaseSensitive)
                                 : name.contains(extension, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// For ".pem" and ".crt" the certificate's filter reads "Certificate files (*.pem *.crt)". The
// second filter lets any file be picked, which is why Upload checks the name itself.
QStringList CFirmwarePage::FileFilters(Kind kind, const DeviceFilePages &pages)
{
    QStringList patterns;
    for (const QString &extension : FirmwareKindExtensions(kind, pages))
        patterns << QLatin1Char('*') + extension;
    return {QStringLiteral("%1 (%2)").arg(tr(kKinds[kind].filterName), patterns.join(QLatin1Char(' '))),
            tr("All files (*)")};
}

// Joins the quoted extensions with commas and puts "or" before the last: three give "a", "b" or
// "c", one stands alone. The list needs at least one extension, since takeLast takes an element
// from it. The rule named follows the same extensionAtEnd switch as AcceptsName.
QString CFirmwarePage::FormatErrorText(Kind kind, const DeviceFilePages &pages)
{
    QStringList quoted;
    for (const QString &extension : FirmwareKindExtensions(kind, pages))
        quoted << QLatin1Char('"') + extension + QLatin1Char('"');
    const QString last = quoted.takeLast();
    const QString names = quoted.isEmpty() ? last : tr("%1 or %2").arg(quoted.join(QStringLiteral(", ")), last);
    const QString rule = pages.extensionAtEnd ? tr("The file name must end with %1.").arg(names)
                                              : tr("The file name must contain %1.").arg(names);
    return tr("File format error! Please try again!") + QLatin1Char('\n') + rule;
}

void CFirmwarePage::PrepareRequests()
{
    CFileTransferPage::PrepareRequests();
    // A key is uploaded only right after a certificate.
    EnableCertificate(true);
}

// Enables the buttons of either the certificate or the key and disables the other's. The path
// fields and the firmware row are not affected.
void CFirmwarePage::EnableCertificate(bool certificate)
{
    m_browse[Certificate]->setEnabled(certificate);
    m_upload[Certificate]->setEnabled(certificate);
    m_browse[Key]->setEnabled(!certificate);
    m_upload[Key]->setEnabled(!certificate);
}

void CFirmwarePage::Browse(Kind kind)
{
    const QString path = ChooseFile(false, FileFilters(kind, Pages()));
    // A cancelled dialog returns an empty path and leaves the field as it was.
    if (!path.isEmpty())
        m_paths[kind]->setText(path);
}

void CFirmwarePage::Upload(Kind kind)
{
    // Remembered because the answers carry only a result, and both handlers need to know which
    // upload they belong to.
    m_kind = kind;
    const QString path = m_paths[kind]->text();
    if (path.isEmpty()) {
        Message(tr("Empty file is not accepted"));
        return;
    }
    if (!AcceptsName(kind, path, Pages())) {
        Message(FormatErrorText(kind, Pages()));
        return;
    }
    // The get is the device's: it fetches the file from the FTP server. When Begin returns false,
    // the user has been told or the transfer closed, so nothing more is sent.
    if (Begin(path, true))
        SendFtpCommand(FtpGet);
}

// An answer of success means the device holds the file; the upgrade command that applies it goes
// out only then.
void CFirmwarePage::OnFtpCommandDone(bool ok)
{
    if (!ok) {
        window()->setEnabled(true);
        ShowStatus(tr("Connect Server Fail! Please check FTP server and file name."));
        Message(tr("Write file fail!Please try again!"));
        EndAfter(kFirmwareEndAtOnceMs);
        return;
    }
    const KindText &kind = kKinds[m_kind];
    SetWaitText(tr(FirmwareKindWaitText(m_kind, Pages())));
    ShowStatus(tr(kind.statusText));
    SendUpgrade(UpgradeCommand(kind.upgrade));
}

void CFirmwarePage::OnUpgradeDone(bool ok)
{
    if (!ok) {
        ShowStatus(tr("Upgrade file fail."));
        Message(tr("Upgrade file fail!Please try again!"));
        EndAfter(kFirmwareEndAtOnceMs);
        return;
    }
    switch (m_kind) {
    case Firmware:
        ShowStatus(tr("Upgrade firmware success."));
        SetWaitText(tr("Device reboot..."));
        // Read by OnTransferEnded, so it has to be set before the transfer can end. Until
        // updateRebootWaitMs has passed the transfer stays open, with the wait dialog showing the
        // reboot.
        m_rebooting = true;
        SendRestart();
        EndAfter(Pages().updateRebootWaitMs);
        break;
    case Certificate:
        ShowStatus(tr("Update SSL certificate success."));
        // Opens the key's buttons for the second half of the pair; the key's success, or the next
        // PrepareRequests, turns them back to the certificate.
        EnableCertificate(false);
        Message(tr("Update SSL certificate success.Please update key now!"));
        EndAfter(kFirmwareEndAtOnceMs);
        break;
    case Key:
        ShowStatus(tr("Update SSL key success!"));
        EnableCertificate(true);
        Message(tr("Update SSL key success. You use new SSL Certificate now!"));
        EndAfter(kFirmwareEndAtOnceMs);
        break;
    }
}

// Runs after failed transfers too, so the three paths are cleared whatever the outcome. The
// version is read again only when a firmware update has asked for a reboot.
void CFirmwarePage::OnTransferEnded()
{
    for (QLineEdit *path : m_paths)
        path->clear();
    if (!m_rebooting)
        return;
    // The version shown so far is the one the device ran before.
    m_rebooting = false;
    m_versionTries = kVersionReadTries;
    ReadVersion();
}

void CFirmwarePage::ReadVersion()
{
    // A read already under way is not counted as a try; when it reports through Loaded,
    // OnVersionRead decides whether to go on.
    if (m_version->IsBusy())
        return;
    // Counted before the request, so the answer sees the tries still left: 19 after the first
    // read, 0 after the twentieth.
    --m_versionTries;
    AimAtModuleAgent(m_version);
    Guard([this] { m_version->Load(); });
}

// Receives every load of the version, not just those after a reboot. With the count at 0 a failed
// load starts no retry; with tries left it arms the timer for one more read.
void CFirmwarePage::OnVersionRead(const SnmpResult &result)
{
    if (result.code == 0 || m_versionTries <= 0) {
        m_versionTries = 0;
        return;
    }
    m_versionRetry->start();
}
