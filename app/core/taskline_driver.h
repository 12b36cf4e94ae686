#pragma once

#include "taskline/device_list_host.h"

#include <QString>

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

    // The module handle (other entries are looked up by name from it).
    void *Module() const { return m_module; }

private:
    void *m_module = nullptr;
    QString m_path;
    CmdQueueInitFn m_init = nullptr;
    CmdQueueExitFn m_exit = nullptr;
    CDeviceCmdQueue *m_queue = nullptr;
};
