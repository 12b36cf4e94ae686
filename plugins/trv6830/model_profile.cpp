/*
 * Answers questions about the model from the build's profile, working out each answer anew on
 * every call and keeping no state.
 */
#include "plugins/trv6830/model_profile.h"

#include "plugins/shell/plugin_module.h"

#include <QDir>
#include <QFileInfo>

namespace Trv6830 {

QString ModelNumber()
{
    return QString::fromLatin1(ThisProfile().modelName).mid(4, 4);
}

bool IsModelNumber(const char *number)
{
    return ModelNumber() == QLatin1String(number);
}

bool IsDualBand()
{
    return QString::fromLatin1(ThisProfile().bands).contains(QLatin1Char(','));
}

// `relative` has no leading dot, because the separator is added here: "4.2.1" becomes the root
// plus ".4.2.1".
QString Oid(const QString &relative)
{
    return QLatin1String(ThisProfile().mibRoot) + QLatin1Char('.') + relative;
}

QString ModelFolder()
{
    return QFileInfo(PluginModule::FilePath()).absoluteDir().filePath(QLatin1String(ThisProfile().modelFolder));
}

QString WaitAnimation()
{
    return ModelFolder() + QLatin1String("/res/download.gif");
}

} // namespace Trv6830
