#include "plugins/shell/config_file.h"

#include "common/nv_exception.h"
#include "common/text_helpers.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void Fail(int code, const QString &path, const QString &reason)
{
    throw CNVException(QStringLiteral("%1: %2").arg(path, reason), code);
}

} // namespace

ConfigMap ReadConfigFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(ConfigFileCode::ReadFailed, path, file.errorString());
    if (file.size() > kMaxTextFileBytes)
        Fail(ConfigFileCode::ReadFailed, path,
             QStringLiteral("the file is larger than %1 bytes").arg(kMaxTextFileBytes));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail(ConfigFileCode::ReadFailed, path, file.errorString());

    ConfigMap values;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        values.insert(QString::fromLocal8Bit(line.left(equals)),
                      QString::fromLocal8Bit(line.mid(equals + 1)));
    }
    return values;
}

void WriteConfigFile(const QString &path, const QList<ConfigLine> &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(ConfigFileCode::WriteFailed, path, file.errorString());
    // Before the first byte: the new file is never readable by others, and
    // an old file that was is no longer once replaced.
    file.setPermissions(kOwnerOnly);
    for (const ConfigLine &line : lines)
        file.write(line.first.toLocal8Bit() + '=' + line.second.toLocal8Bit() + kLineEnd);
    if (!file.commit())
        Fail(ConfigFileCode::WriteFailed, path, file.errorString());
}
