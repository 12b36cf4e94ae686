#include "plugins/shell/config_file.h"

#include "common/device_text.h"
#include "common/nv_exception.h"
#include "common/text_helpers.h"
#include "platform/data_folder_save_file.h"

#include <QFile>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kLf[] = "\n";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr qsizetype kReadChunk = 64 * 1024;

[[noreturn]] void Fail(int code, const QString &path, const QString &reason)
{
    throw CNVException(QStringLiteral("%1: %2").arg(path, reason), code);
}

[[noreturn]] void FailReading(const QString &path, int error)
{
    Fail(ConfigFileCode::ReadFailed, path, QString::fromLocal8Bit(std::strerror(error)));
}

// Closes the descriptor whichever way the reader leaves.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

void CheckRegular(const QString &path, const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        Fail(ConfigFileCode::ReadFailed, path, QStringLiteral("not a regular file"));
    if (info.st_size > kMaxTextFileBytes)
        Fail(ConfigFileCode::ReadFailed, path,
             QStringLiteral("the file is larger than %1 bytes").arg(kMaxTextFileBytes));
}

// The bytes of a regular file of at most kMaxTextFileBytes. Devices, pipes
// and sockets are refused before anything is read from them; they are
// opened without waiting (a pipe without a writer would block the open), and
// the file is looked at again once open, in case it was replaced meanwhile.
// The limit counts the bytes read, not the size the file system reports.
QByteArray ReadRegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0)
        FailReading(path, errno);
    CheckRegular(path, info);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        FailReading(path, errno);
    const Descriptor file(fd);
    if (::fstat(file.Get(), &info) != 0)
        FailReading(path, errno);
    CheckRegular(path, info);

    QByteArray content;
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(file.Get(), chunk.data(), size_t(chunk.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailReading(path, errno);
        }
        if (n == 0)
            return content;
        if (content.size() + n > kMaxTextFileBytes)
            Fail(ConfigFileCode::ReadFailed, path,
                 QStringLiteral("the file is larger than %1 bytes").arg(kMaxTextFileBytes));
        content.append(chunk.constData(), n);
    }
}

// A text that would end its line early, or start a key of its own, in the
// file.
bool BreaksLine(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

void CheckLine(const QString &path, const ConfigLine &line)
{
    if (line.first.isEmpty() || line.first.contains(QLatin1Char('=')) || BreaksLine(line.first))
        Fail(ConfigFileCode::WriteFailed, path,
             QStringLiteral("the key \"%1\" cannot be written into a configuration file").arg(line.first));
    if (BreaksLine(line.second))
        Fail(ConfigFileCode::WriteFailed, path,
             QStringLiteral("the value of \"%1\" holds a line break, which a configuration file cannot carry")
                 .arg(line.first));
}

} // namespace

QList<ConfigText::Line> ReadConfigFileLines(const QString &path)
{
    const ConfigText::Reading reading = ConfigText::Read(ReadRegularFile(path));
    if (!reading.ok())
        Fail(ConfigFileCode::ReadFailed, path, QStringLiteral("line %1: %2").arg(reading.faultLine).arg(reading.fault));
    return reading.lines;
}

ConfigMap ReadConfigFile(const QString &path)
{
    ConfigMap values;
    for (const ConfigText::Line &line : ReadConfigFileLines(path))
        values.insert(line.key, line.value);
    return values;
}

void RefuseConfigValue(const QString &path, const ConfigText::Line &line, const QString &fault, bool secret)
{
    Fail(ConfigFileCode::ReadFailed, path, ConfigText::RefusedValueText(line, fault, secret));
}

ConfigLine DeviceConfigLine(const QString &key, const SnmpVarEntry &entry)
{
    const QString fault = DeviceText::FileFault(entry.value, entry.octets);
    if (!fault.isEmpty())
        throw CNVException(QStringLiteral("The device's value of \"%1\" cannot be written into a configuration "
                                          "file: %2.")
                               .arg(key, fault),
                           ConfigFileCode::WriteFailed);
    return {key, entry.value};
}

void WriteConfigFile(const QString &path, const QList<ConfigLine> &lines, ConfigLineEnd lineEnd)
{
    const char *const end = lineEnd == ConfigLineEnd::Lf ? kLf : kCrLf;
    // Every line is checked before the file is touched: a refused value
    // leaves no file, and an older one as it was.
    for (const ConfigLine &line : lines)
        CheckLine(path, line);
    CDataFolderSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(ConfigFileCode::WriteFailed, path, file.errorString());
    // Before the first byte: the new file is never readable by others, and
    // an old file that was is no longer once replaced.
    file.setPermissions(kOwnerOnly);
    for (const ConfigLine &line : lines)
        file.write(line.first.toLocal8Bit() + '=' + line.second.toLocal8Bit() + end);
    if (!file.commit())
        Fail(ConfigFileCode::WriteFailed, path, file.errorString());
}

QString WepKeyForDevice(const QString &key, const QString &keyType)
{
    const bool ascii = keyType.compare(QLatin1String("ASCII"), Qt::CaseInsensitive) == 0
                       || keyType == QLatin1String("1");
    const qsizetype digits = key.size();
    if (!ascii || (digits != 10 && digits != 26 && digits != 32))
        return key;
    for (const QChar c : key) {
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
            return key;
    }
    return QString::fromLatin1(QByteArray::fromHex(key.toLatin1()));
}
