#pragma once

#include "app/core/callback_gate.h"
#include "taskline/device_list_host.h"

#include <QList>
#include <QObject>

// One value of a discovered device, copied out of Taskline's list.
struct DiscoveredValue
{
    int index = 0;     // 0 description, 1 model, 2 firmware, 3 MAC, 4 IP, 5 net mask, 6 location
    int status = 0;    // 0 present, 1 missing from the reply
    QString value;
};

// Turns Taskline's discovery callbacks into a signal on this object's thread,
// queued, so that a window that closed meanwhile receives nothing. Pass
// Callback() and UserData() to CmdQueue_SendDiscover; the list is copied
// before the callback returns (Taskline frees it then).
class CTasklineAdapter : public QObject
{
    Q_OBJECT
public:
    explicit CTasklineAdapter(QObject *parent = nullptr);
    ~CTasklineAdapter() override;

    static DiscoverProc Callback() { return &OnDiscovered; }
    void *UserData() const { return m_gate.Token(); }

signals:
    void DeviceDiscovered(int status, const QList<DiscoveredValue> &values);

private:
    static void OnDiscovered(int status, DiscoverValue *list, void *user);

    CCallbackGate m_gate;
};
