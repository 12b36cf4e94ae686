/*
 * Opens and closes the SNMP session a loaded plug-in needs and finds the files beside its library.
 * One flag ties start to end: it is set only when this module opened the session, so a plug-in
 * that found it running leaves it running.
 */
#include "plugins/shell/plugin_module.h"

#include "common/message_file.h"
#include "common/nv_exception.h"
#include "common/snmp/plugin_snmp_session.h"
#include "common/snmp/snmp_session.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace PluginModule {

namespace {

constexpr char kBootCounterFolder[] = "plugins";
constexpr char kMessageFolder[] = "errMSg";

bool g_startedSession = false;

} // namespace

bool StartSession(QString *error)
{
    if (IsSnmpSessionRunning(SnmpSessionKind::Plugin))
        return true;
    const QString folder = AppPaths::DataFile(QLatin1String(kBootCounterFolder));
    AppPaths::MakePrivateFolder(folder);
    try {
        InitPluginSnmpSession(folder, QString());
    } catch (const CNVException &e) {
        *error = e.GetErrorText();
        return false;
    }
    g_startedSession = true;
    return true;
}

void EndSession()
{
    if (!g_startedSession)
        return;
    // Cleared before the exit call, so a second EndSession does nothing.
    g_startedSession = false;
    ExitPluginSnmpSession();
}

QString FilePath()
{
    // dladdr maps this function's own address to the library that holds it, which gives the
    // plug-in's path, not the host program's.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&FilePath), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

void LoadMessageFiles(const QString &model)
{
    const QDir folder = QFileInfo(FilePath()).absoluteDir();
    LoadMessageFolder(folder.filePath(model + QLatin1Char('/') + QLatin1String(kMessageFolder)));
}

} // namespace PluginModule
