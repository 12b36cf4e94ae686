#pragma once

#include "common/snmp/snmp_agent_settings.h"
#include "common/snmp_var_list.h"

#include <QList>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

class CFTPServer;
class CSnmpRequest;
class CTransferStaging;
class DeviceListHost;
struct SnmpResult;

// The MIB objects a model's command queue writes (static tables ending with
// {}, scalars: SVT_SV).
struct QueueVariables
{
    // Command 11: FTP server address, user name, password, remote file name,
    // FTP command (its option list turns "get" into the device's number).
    const SnmpVarEntry *ftpTransfer = nullptr;
    // Commands 13 to 15: the upgrade setting command ("firmwareUpdate",
    // "reboot", "factoryReset" through its option list).
    const SnmpVarEntry *upgradeCommand = nullptr;
    // Command 16: the device's address and subnet mask.
    const SnmpVarEntry *setIp = nullptr;
    // Command 17: an object every device answers (read), to tell a device
    // that is back from its reboot from one that is not.
    const SnmpVarEntry *probe = nullptr;

    // Earlier revisions of a queue ----
    // The port and communities of the device commands are the module's as
    // they were when the queue was made (false: as they are at each command).
    bool agentSettingsAtStart = false;
    // The host list's "FW Version" column is known: a firmware success
    // writes "UpdatedFW" into it (false: the name changes nothing).
    bool firmwareColumn = true;
};

// The codes of a queue's commands.
namespace QueueCode {
constexpr int Pause = 1;            // wait waitTime
constexpr int WaitForRows = 2;      // wait until no selected row has the status args[0]
constexpr int StartTimer = 3;
constexpr int StopTimer = 4;
constexpr int ResetCounter = 5;
constexpr int DropRestAt = 6;       // drop the rest when the counter equals args[0]
constexpr int ChangeStatus = 9;     // status args[0] becomes args[1]
constexpr int UncountCommand = 8;
constexpr int SetRetry = 10;
constexpr int FtpTransfer = 11;
constexpr int SuccessReport = 12;
constexpr int FirmwareUpdate = 13;
constexpr int Reboot = 14;
constexpr int FactoryReset = 15;
constexpr int SetIp = 16;
constexpr int AwaitAnswers = 17;    // rows "....." that do not answer a read within waitTime: "No Response!"
} // namespace QueueCode

// The status texts of the host list's status column.
namespace QueueStatus {
inline constexpr char Ready[] = ".....";
inline constexpr char Waiting[] = "..";
inline constexpr char Ok[] = "OK";
inline constexpr char NoResponse[] = "No Response!";
inline constexpr char Unsuccess[] = "Unsuccess!";
inline constexpr char InvalidIp[] = "Invalid IP!";
inline constexpr char Aborted[] = "Aborted!";
} // namespace QueueStatus

class CommandQueue;

// One queued command: its code, the host list's row (-1: none), the SNMP
// time-out of a device command and the wait time of a pause or reply timer
// (both in hundredths of a second), and its texts.
struct QueueCommand
{
    int code = 0;
    int row = -1;
    int snmpTimeout = 0;
    int waitTime = 0;
    QStringList args;
    CommandQueue *queue = nullptr;

    void Execute();

private:
    void ExecuteRowCommand();
    void SetFtpTransfer();
    void SendUpgradeCommand(const QString &value, const QString &command);
    void SendSetIp();
    void AwaitAnswers();
};

// Runs numbered commands against several access points one after the other
// and shows each device's progress in the host's device list (columns: 0 IP
// address, 2 MAC, 3 mask, 4 firmware, 6 command, 7 status, 8 retries). Every
// device command is an asynchronous SNMP set; while the queue waits for
// replies and time-outs it keeps the calling thread's events turning, so the
// host stays responsive and the replies come in. One queue runs at a time in
// a plug-in. A queue whose list window is destroyed (the host's
// DeviceListHost::ListWindow) stops at once: it sends nothing more, drops the
// answers still due and touches the list no more.
class CommandQueue : public QObject
{
    Q_OBJECT
public:
    CommandQueue(CFTPServer *server, DeviceListHost *hostList, const QueueVariables &variables);
    // Waits for the replies still outstanding (their acknowledgements run),
    // then removes the staging folder and its login.
    ~CommandQueue() override;

    void AddCommand(int code, int row, int snmpTimeout, int waitTime,
                    const QStringList &args = {});
    // Runs the queue to its end on this thread; returns 1.
    int Run();
    // Ends the queue early (called while Run keeps events turning): waits
    // while a reply timer runs, drops what is left and marks every row of
    // the queue that has not reached "OK" "Aborted!". The mark it leaves
    // ends the command running under Run (a pause, a wait for rows) and Run
    // itself before anything else is taken. Once the program has begun to
    // end (ProcessEnding), it waits for no answer: the reply timer stops and
    // the answers still due are dropped. Returns 1.
    int Cancel();
    bool Cancelled() const { return m_cancelled; }
    // The host's list window has been destroyed: the queue has stopped.
    bool WindowGone() const { return m_windowGone; }
    // Frees every queued command and stops the reply timer.
    void RemoveAllCommands();

    bool IsEmpty() const { return m_commands.empty(); }
    int Counter() const { return m_counter; }
    bool TimerRunning() const { return m_timer.isActive(); }

    // The reply timer: fires once after waitTime hundredths of a second and
    // marks the row it belongs to (none for -1) "No Response!".
    void StartTimer(int row, int waitTime);
    void StopTimer();
    void Timer();

    QString GetRowStatus(int row) const;
    void SetRowStatus(int row, const QString &status);
    QString GetRowCommand(int row) const;
    void SetRowCommand(int row, const QString &command);
    // By column name: "IP Address", "Mac Address", "Netmask", "FW Version"
    // (writing only), "Retry"; other names read empty and write nothing.
    QString GetRowField(int row, const QString &name) const;
    void SetRowField(int row, const QString &name, const QString &value);
    // The first selected row whose IP address is `ip`, else -1.
    int FindSelectedRowByIp(const QString &ip) const;
    QList<int> SelectedRows() const;

    // Keeps the calling thread's events turning for n hundredths of a second.
    static void WaitPumping(int n);

private:
    friend struct QueueCommand;
    using Ack = void (*)(SnmpResult *, CSnmpVarList *, void *);

    // Keeps events turning until the reply timer stops, at most a run step.
    void WaitWhileBlocked();
    // The host's list, or null once its window is gone.
    DeviceListHost *List() const { return m_windowGone ? nullptr : m_hostList; }
    // The list window went: nothing more is sent, the answers still due are
    // dropped, Run ends.
    void OnWindowGone();
    // Sends the variables as a set to the row's device; false after an
    // exception (shown, status "Unsuccess!").
    bool SendSet(int row, int snmpTimeout, const CSnmpVarList &list, Ack ack);
    // What a device command to the row's device takes: its address with the
    // module's port and communities (now, or as they were at the start).
    SnmpAgentSettings AgentOfRow(int row) const;
    static void ConfigUpdateAck(SnmpResult *result, CSnmpVarList *list, void *queue);
    static void SetIpAck(SnmpResult *result, CSnmpVarList *list, void *queue);
    static void FtpTransferAck(SnmpResult *result, CSnmpVarList *list, void *queue);
    static void ProbeAck(SnmpResult *result, CSnmpVarList *list, void *queue);
    // Keeps events turning for n hundredths of a second, or until a cancel.
    void PumpUnlessCancelled(int n);
    // The common part of the acknowledgements: the row of the reply, its
    // status moved on; -1 when no selected row matches.
    int Acknowledge(const SnmpResult &result);

    // Puts a copy of the file into the run's staging folder, which the
    // devices reach through the folder's one-shot login; false with the
    // reason when no folder or login can be made (a file that cannot be
    // copied is told to the host and leaves the folder empty). A second
    // transfer of the same file uses the same copy.
    bool StageFile(const QString &path, QString *error);

    QPointer<CFTPServer> m_server;
    // The run's staging folder: made by the first FTP transfer, removed with
    // its login by the destructor.
    std::unique_ptr<CTransferStaging> m_staging;
    QString m_stagedPath;
    DeviceListHost *m_hostList;
    // The host's list window (when it names one) has been destroyed.
    bool m_windowGone = false;
    QueueVariables m_variables;
    // The module's agent settings when the queue was made.
    SnmpAgentSettings m_startSettings;
    std::unique_ptr<CSnmpRequest> m_request;
    std::deque<std::unique_ptr<QueueCommand>> m_commands;
    QSet<int> m_rows;          // rows that took part
    QTimer m_timer;
    QEventLoop *m_blockedLoop = nullptr;
    int m_pendingRow = -1;
    int m_counter = 0;
    bool m_cancelled = false;
    // Command 17: the rows whose device has answered a read.
    QSet<int> m_answered;
};
