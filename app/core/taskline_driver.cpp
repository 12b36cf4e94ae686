#include "app/core/taskline_driver.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

constexpr char kLibraryPattern[] = "*.so";
constexpr char kCapsEntry[] = "CmdQueue_GetCmdCAPS";
constexpr char kInitEntry[] = "CmdQueue_Init";
constexpr char kExitEntry[] = "CmdQueue_Exit";
// CmdQueue_GetCmdCAPS is called once to identify the driver; it gets room to
// write into though the driver writes nothing.
constexpr int kCapsScratchBytes = 1024;

} // namespace

CTasklineDriver::~CTasklineDriver()
{
    Unload();
}

bool CTasklineDriver::Load(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QLatin1String(kLibraryPattern)}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        const QString path = dir.filePath(fileName);
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        const auto caps = reinterpret_cast<CmdQueueGetCmdCapsFn>(dlsym(module, kCapsEntry));
        if (!caps) {
            dlclose(module);
            continue;
        }
        char scratch[kCapsScratchBytes] = {};
        caps(scratch);
        m_module = module;
        m_path = path;
        m_init = reinterpret_cast<CmdQueueInitFn>(dlsym(module, kInitEntry));
        m_exit = reinterpret_cast<CmdQueueExitFn>(dlsym(module, kExitEntry));
        return true;
    }
    return false;
}

CDeviceCmdQueue *CTasklineDriver::Init()
{
    if (m_init)
        m_queue = m_init("");
    return m_queue;
}

void CTasklineDriver::Unload()
{
    if (!m_module)
        return;
    if (m_exit)
        m_exit(m_queue);
    m_queue = nullptr;
    dlclose(m_module);
    m_module = nullptr;
    m_init = nullptr;
    m_exit = nullptr;
}
