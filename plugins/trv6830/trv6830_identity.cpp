/*
 * Answers questions about the model from the build's identity record, which is read again on each
 * call; file paths start from the plug-in's own location.
 */
#include "plugins/trv6830/trv6830_identity.h"

#include "plugins/shell/plugin_module.h"

#include <QDir>
#include <QFileInfo>

namespace Trv6830 {

QString ModelNumber()
{
    return ThisModelIdentity().ModelNumber();
}

bool IsModelNumber(const char *number)
{
    return ModelNumber() == QLatin1String(number);
}

bool IsDualBand()
{
    return ThisModelIdentity().IsDualBand();
}

bool FirstRadioIs11a()
{
    // The dual-band test comes first, so on a single-band model the record's flag has no effect.
    return IsDualBand() && ThisModelIdentity().firstRadioIs11a;
}

QString Oid(const QString &relative)
{
    return ThisModelIdentity().Oid(relative);
}

QString ModelFolder()
{
    return QFileInfo(PluginModule::FilePath()).absoluteDir().filePath(ThisModelIdentity().FolderName());
}

QString WaitAnimation()
{
    return ModelFolder() + QLatin1String("/res/download.gif");
}

} // namespace Trv6830
