/*
 * Stages one transfer at a time in a randomly named folder and, when there is a server, ties a
 * random login to that folder. Open makes the folder, then the login. PlaceCopy brings a
 * workstation file in, TakeOut copies a received file out, and Close undoes both steps of Open.
 * AllowDevice and ExpectUpload collect their rules in m_access, which Open hands over with the new
 * login and UpdateAccess hands over again when a rule is added later. The methods that report
 * through `error` write to it without a test, so it must not be null.
 */
#include "platform/transfer_staging.h"

#include "platform/app_paths.h"
#include "platform/data_folder_save_file.h"
#include "platform/ftp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>

namespace {

constexpr int kNameBytes = 8;
// Eighteen bytes are a multiple of three, so Base64 turns them into exactly 24 characters with no
// padding to drop.
constexpr int kPasswordBytes = 18;
constexpr qint64 kCopyChunk = 64 * 1024;
constexpr int kFolderTries = 8;

QString RandomText(int bytes)
{
    QByteArray raw(bytes, '\0');
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Two hexadecimal digits come from each byte: 8 bytes give a 16-character name, and with "aw" in
// front an 18-character user name.
QString RandomHex(int bytes)
{
    QByteArray raw(bytes, '\0');
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toHex());
}

// Copies what is left of `in` to `out`; false on a read or write error.
bool CopyAll(QIODevice &in, QIODevice &out)
{
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty read before the end counts as an error, which also keeps the loop from running
        // forever on a device that yields nothing. A short write fails too.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

CTransferStaging::CTransferStaging(CFTPServer *server) : m_server(server) {}

CTransferStaging::~CTransferStaging()
{
    Close();
}

QString CTransferStaging::Root()
{
    return QDir(AppPaths::DataFolder()).filePath(QStringLiteral("staging"));
}

void CTransferStaging::RemoveLeftovers()
{
    QDir root(Root());
    for (const QString &name : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QFileInfo entry(root.filePath(name));
        // A link to a folder is removed as a link. removeRecursively on it could empty the folder
        // it points to, outside the staging root.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

bool CTransferStaging::AllowDevice(const QString &address)
{
    QHostAddress device;
    // Only a literal address parses here; a host name is not looked up and gives false.
    if (!device.setAddress(address.trimmed()))
        return false;
    if (!m_access.clients.contains(device)) {
        m_access.clients.append(device);
        // Before Open there is no user, so this call does nothing and the address waits in
        // m_access until the login is made.
        UpdateAccess();
    }
    return true;
}

void CTransferStaging::ExpectUpload(const QString &name)
{
    // An empty name, one with a folder part or one already listed is dropped without a report.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || m_access.uploads.contains(name))
        return;
    m_access.uploads.append(name);
    UpdateAccess();
}

void CTransferStaging::UpdateAccess()
{
    if (m_server && !m_user.isEmpty())
        m_server->SetUserAccess(m_user, m_access);
}

bool CTransferStaging::Open(QString *error)
{
    // A second Open drops the earlier login and folder first. Close leaves m_access alone, so
    // devices and names given before Open still count.
    Close();
    QDir root(Root());
    if (!AppPaths::MakePrivateFolder(root.path())) {
        *error = QStringLiteral("The folder %1 cannot be made.").arg(root.path());
        return false;
    }
    // The root may exist from an earlier run with wider permissions, so they are set each time and
    // not only on creation.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString folder;
    for (int i = 0; i < kFolderTries && folder.isEmpty(); ++i) {
        const QString name = RandomHex(kNameBytes);
        // mkdir fails on a name that exists, so the folder is ours alone.
        if (root.mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            folder = QFileInfo(root.filePath(name)).canonicalFilePath();
    }
    if (folder.isEmpty()) {
        *error = QStringLiteral("No staging folder can be made in %1.").arg(root.path());
        return false;
    }
    // Set before the login is made, so that the Close after a refused login finds the folder and
    // removes it.
    m_folder = folder;
    if (m_server) {
        const QString user = QStringLiteral("aw") + RandomHex(kNameBytes);
        const QString password = RandomText(kPasswordBytes);
        if (!m_server->AddTransferUser(user, password, m_folder, m_access)) {
            *error = QStringLiteral("The FTP server refused the transfer's login.");
            Close();
            return false;
        }
        // The name is kept only once the server has taken the login; Close therefore never asks
        // the server to remove a login it refused.
        m_user = user;
        m_password = password;
    }
    return true;
}

// Needs a successful Open, because the copy's path is built from m_folder. A link to a regular
// file is accepted, and the contents it leads to are copied.
bool CTransferStaging::PlaceCopy(const QString &source, QString *error)
{
    const QFileInfo info(source);
    if (!info.exists()) {
        *error = QStringLiteral("The file %1 does not exist.").arg(source);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is not a file.").arg(source);
        return false;
    }
    if (info.size() == 0) {
        *error = QStringLiteral("The file %1 is empty.").arg(source);
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file %1 cannot be read: %2").arg(source, in.errorString());
        return false;
    }
    QFile out(QDir(m_folder).filePath(info.fileName()));
    // NewOnly makes a second copy under the same bare name fail instead of overwriting the first:
    // a/x.cfg and b/x.cfg cannot both be staged.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, AppPaths::NewFileMode(out.fileName()))) {
        *error = QStringLiteral("The staged copy cannot be written: %1").arg(out.errorString());
        return false;
    }
    if (!CopyAll(in, out)) {
        *error = QStringLiteral("The file %1 cannot be copied.").arg(source);
        // Without this a partial copy would stay in the folder under the full file's name.
        out.remove();
        return false;
    }
    return true;
}

bool CTransferStaging::TakeOut(const QString &name, const QString &target, QString *error)
{
    // isFile follows links, so a link to a regular file passes it; that is why isSymLink is asked
    // separately below.
    const QFileInfo staged(QDir(m_folder).filePath(name));
    // The device's file only: no link it may have left, nothing from elsewhere.
    if (name.contains(QLatin1Char('/')) || !staged.isFile() || staged.isSymLink()) {
        *error = QStringLiteral("The device put no file %1.").arg(name);
        return false;
    }
    QFile in(staged.filePath());
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The received file cannot be read: %1").arg(in.errorString());
        return false;
    }
    CDataFolderSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
        return false;
    }
    // What devices put holds their settings, passwords too: the owner's only.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!CopyAll(in, out)) {
        out.cancelWriting();
        *error = QStringLiteral("%1 cannot be written.").arg(target);
        return false;
    }
    // The staged file itself stays where it is after the commit and goes with the folder in Close.
    if (!out.commit()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

// Can be called repeatedly: the cleared members turn a further call into nothing. The server is a
// QPointer, so one destroyed earlier reads as null and is skipped.
void CTransferStaging::Close()
{
    if (!m_user.isEmpty() && m_server)
        m_server->RemoveUser(m_user);
    m_user.clear();
    m_password.clear();
    // QDir takes an empty path for the working directory, so without this test a Close with no
    // folder open would delete that.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
}
