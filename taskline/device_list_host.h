#pragma once

// The interface between the Taskline command-queue driver and its host.
//
// The host (the main program's device management view) lends Taskline its
// device list through DeviceListHost: Taskline reads and writes the cells of
// the columns below, looks at which rows are selected, reads three fields of
// each row's record, and reports through the host's message box and message
// bar. The host loads "driver/libtaskline.so" with dlopen and binds the
// extern "C" entry points declared at the end by name.

#include "taskline/taskline_export.h"

#include <QString>

class CDeviceCmdQueue;
class QObject;

// Columns of the host's device list that Taskline reads and writes.
namespace DeviceListColumn {
constexpr int IpAddress = 0;
constexpr int MacAddress = 2;   // twelve upper-case hexadecimal digits
constexpr int Netmask = 3;
constexpr int Operation = 6;    // "Set IP", "Reset"
constexpr int Progress = 7;     // "....." queued, ".." waiting, "OK", or the result
constexpr int Retries = 8;      // retries left
} // namespace DeviceListColumn

// What Taskline reads of a row's record (the host's DeviceRowRecord).
struct DeviceRowAccess
{
    int type = 0;               // 0 unmanaged; any other value a managed device
    QString accessName;
    QString accessPassword;
};

class DeviceListHost
{
public:
    virtual ~DeviceListHost() = default;

    virtual int RowCount() const = 0;
    virtual QString ItemText(int row, int column) const = 0;
    virtual void SetItemText(int row, int column, const QString &text) = 0;
    virtual bool IsRowSelected(int row) const = 0;
    // The record of a row; a row without one reads as an unmanaged device
    // with empty access texts.
    virtual DeviceRowAccess RowAccess(int row) const = 0;

    // A message box over the host's window.
    virtual void ShowMessage(const QString &text) = 0;
    // An information line on the main window's message bar (the WM_COPYDATA
    // line with dwData 3005).
    virtual void SendInfoLine(const QString &text) = 0;
    // The window that shows the list, when there is one: work on the list
    // that outlives a call (a plug-in's command queue) stops when that window
    // is destroyed, and touches the list no more. Null: the list lives as
    // long as the work on it.
    virtual QObject *ListWindow() { return nullptr; }
};

// One value of a discovered device. Indexes: 0 description, 1 model name,
// 2 firmware version, 3 MAC address, 4 IP address, 5 net mask, 6 location.
struct DiscoverValue
{
    int index = 0;
    int status = 0;             // 0 present; 1 the device's reply lacked the value
    QString value;
    DiscoverValue *next = nullptr;
};

// Called once per answering device during CmdQueue_SendDiscover, with status
// 0. The list belongs to Taskline and is freed when the call returns: the
// callback copies what it keeps.
using DiscoverProc = void (*)(int status, DiscoverValue *list, void *user);

extern "C" {
// Creates the queue and the module's ZEMP client bound to `localIP` (any
// local address for an empty text); NULL when the client cannot be set up.
TASKLINE_EXPORT CDeviceCmdQueue *CmdQueue_Init(const char *localIP);
TASKLINE_EXPORT void CmdQueue_Exit(CDeviceCmdQueue *queue);
// Does nothing: its presence marks a command-queue driver.
TASKLINE_EXPORT void CmdQueue_GetCmdCAPS(void *buffer);
TASKLINE_EXPORT void CmdQueue_AttachCtrl(CDeviceCmdQueue *queue, DeviceListHost *list);
// Broadcasts one discovery and returns when its `timeout` (10 ms units) has
// passed; with `again` set the request names the MACs of the list's managed
// devices.
TASKLINE_EXPORT void CmdQueue_SendDiscover(CDeviceCmdQueue *queue, DiscoverProc callback,
                                           int timeout, int again, void *user);
// Gives the selected rows consecutive addresses from `startIP` and reboots
// them. Returns 1, or 0 when the range has no free address left for a
// selected row (nothing is sent then and the host is shown why).
TASKLINE_EXPORT int CmdQueue_SetIP(CDeviceCmdQueue *queue, const char *startIP, const char *mask,
                                   int setTimeout, int wait1, int wait2, int finalWait);
}

// Entry-point types for the host's dlsym.
using CmdQueueInitFn = CDeviceCmdQueue *(*)(const char *);
using CmdQueueExitFn = void (*)(CDeviceCmdQueue *);
using CmdQueueGetCmdCapsFn = void (*)(void *);
using CmdQueueAttachCtrlFn = void (*)(CDeviceCmdQueue *, DeviceListHost *);
using CmdQueueSendDiscoverFn = void (*)(CDeviceCmdQueue *, DiscoverProc, int, int, void *);
using CmdQueueSetIPFn = int (*)(CDeviceCmdQueue *, const char *, const char *, int, int, int, int);
