#pragma once

#include "taskline/device_list_host.h"

#include <QString>
#include <QStringList>

// The entry points of a Taskline driver, looked up by name in one place. An
// entry the library lacks stays null and is named in `missing`.
struct TasklineEntries
{
    CmdQueueGetCmdCapsFn getCmdCaps = nullptr;
    CmdQueueInitFn init = nullptr;
    CmdQueueExitFn exit = nullptr;
    CmdQueueAttachCtrlFn attachCtrl = nullptr;
    CmdQueueSendDiscoverFn sendDiscover = nullptr;
    CmdQueueSetIPFn setIp = nullptr;
    QStringList missing;
};
// The entries of a dlopen handle; every one missing for a null handle.
TasklineEntries ResolveTasklineEntries(void *module);

// The command-queue driver of the "driver" folder (Taskline): the first
// shared library there, in file-name order, that exports
// CmdQueue_GetCmdCAPS.
class CTasklineDriver
{
public:
    CTasklineDriver() = default;
    ~CTasklineDriver();
    CTasklineDriver(const CTasklineDriver &) = delete;
    CTasklineDriver &operator=(const CTasklineDriver &) = delete;

    // Loads the driver of `folder`; false when none qualifies. Libraries that
    // load but lack the entry are freed again.
    bool Load(const QString &folder);
    bool IsLoaded() const { return m_module != nullptr; }
    QString FilePath() const { return m_path; }

    // CmdQueue_Init with any local address; the queue may be null (the
    // driver could not set up its ZEMP client).
    CDeviceCmdQueue *Init();
    CDeviceCmdQueue *Queue() const { return m_queue; }
    // CmdQueue_Exit on the queue, then frees the library.
    void Unload();

    // The module handle.
    void *Module() const { return m_module; }
    // The driver's entries, resolved when it loaded.
    const TasklineEntries &Entries() const { return m_entries; }

private:
    void *m_module = nullptr;
    QString m_path;
    TasklineEntries m_entries;
    CDeviceCmdQueue *m_queue = nullptr;
};
