/*
 * Finds the command-queue driver in a folder and holds its entry points while it is loaded. Load
 * keeps the first library that qualifies, Init makes the queue through the resolved entry, and
 * Unload gives that queue back before the library goes.
 */
#include "app/core/taskline_driver.h"

#include "app/core/entry_lookup.h"

#include <QDir>
#include <QFile>

namespace {

constexpr char kLibraryPattern[] = "*.so";
// CmdQueue_GetCmdCAPS is called once to identify the driver; it gets room to
// write into though the driver writes nothing.
constexpr int kCapsScratchBytes = 1024;

} // namespace

TasklineEntries ResolveTasklineEntries(void *module)
{
    TasklineEntries e;
    ResolveEntry(module, "CmdQueue_GetCmdCAPS", e.getCmdCaps, e.missing);
    ResolveEntry(module, "CmdQueue_Init", e.init, e.missing);
    ResolveEntry(module, "CmdQueue_Exit", e.exit, e.missing);
    ResolveEntry(module, "CmdQueue_AttachCtrl", e.attachCtrl, e.missing);
    ResolveEntry(module, "CmdQueue_SendDiscover", e.sendDiscover, e.missing);
    ResolveEntry(module, "CmdQueue_SetIP", e.setIp, e.missing);
    return e;
}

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
        // RTLD_NOW makes a library with unresolved functions fail here and not at a later call;
        // RTLD_LOCAL keeps its symbols from serving other libraries.
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        TasklineEntries entries = ResolveTasklineEntries(module);
        // Only this entry decides. A driver without the others is still accepted, so their
        // pointers can be null.
        if (!entries.getCmdCaps) {
            dlclose(module);
            continue;
        }
        char scratch[kCapsScratchBytes] = {};
        entries.getCmdCaps(scratch);
        m_module = module;
        m_path = path;
        m_entries = std::move(entries);
        return true;
    }
    return false;
}

CDeviceCmdQueue *CTasklineDriver::Init()
{
    if (m_entries.init)
        m_queue = m_entries.init("");
    return m_queue;
}

void CTasklineDriver::Unload()
{
    if (!m_module)
        return;
    // This runs code inside the library, so it has to come before dlclose.
    if (m_entries.exit)
        m_entries.exit(m_queue);
    m_queue = nullptr;
    dlclose(m_module);
    m_module = nullptr;
    // The old pointers lead into the closed library, so they go back to null.
    m_entries = TasklineEntries();
}
