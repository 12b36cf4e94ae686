#include "plugins/shell/command_queue.h"

#include "common/controls/modal_seam.h"
#include "common/event_wait.h"
#include "common/nv_exception.h"
#include "common/process_ending.h"
#include "common/snmp/snmp_request.h"
#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/plugin_settings.h"
#include "taskline/device_list_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>

namespace {

// Host list columns.
constexpr int kColumnIp = 0;
constexpr int kColumnMac = 2;
constexpr int kColumnNetmask = 3;
constexpr int kColumnFirmware = 4;
constexpr int kColumnCommand = 6;
constexpr int kColumnStatus = 7;
constexpr int kColumnRetry = 8;

// Wait steps, hundredths of a second.
constexpr int kRunStep = 10;
constexpr int kWaitForRowsStep = 20;
constexpr int kCancelStep = 200;
// A read of a device back from its reboot: its time-out and the step
// between reads.
constexpr int kProbeStep = 50;
constexpr int kMsPerHundredth = 10;

// What a failed reply's text starts with; the status shows the rest.
constexpr char kClassPrefix[] = "(SNMPClass) ";
constexpr char kFtpAckLine[] = " Snmp Ack: Firmware update ";

// Positions in the command 11 table.
enum FtpEntry { FtpServerIp, FtpUser, FtpPassword, FtpFileName, FtpCommandEntry };

QString ReplyText(const SnmpResult &result)
{
    QString text = result.message;
    if (text.contains(QLatin1String(kClassPrefix)))
        text.remove(0, int(qstrlen(kClassPrefix)));
    return text;
}

void SetValue(CSnmpVarList *list, int index, const QString &value)
{
    if (SnmpVarEntry *entry = list->GetAt(index))
        entry->value = value;
}

} // namespace

CommandQueue::CommandQueue(CFTPServer *server, DeviceListHost *hostList,
                           const QueueVariables &variables)
    : m_server(server), m_hostList(hostList), m_variables(variables),
      m_startSettings(CPluginSettings::Module().Agent(QString())),
      m_request(std::make_unique<CSnmpRequest>(SnmpSessionKind::Plugin))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CommandQueue::Timer);
    if (QObject *window = hostList ? hostList->ListWindow() : nullptr)
        connect(window, &QObject::destroyed, this, &CommandQueue::OnWindowGone);
}

CommandQueue::~CommandQueue()
{
    // The acknowledgements still due reach this queue: let them run while it
    // is whole. Nobody waits for them once the list window or the program
    // is going.
    if (m_windowGone || ProcessEnding::HasBegun())
        m_request->AbandonOutstanding();
    m_request.reset();
    m_staging.reset();
}

bool CommandQueue::StageFile(const QString &path, QString *error)
{
    if (m_staging && m_stagedPath == path)
        return true;
    m_stagedPath = path;
    m_staging = std::make_unique<CTransferStaging>(m_server);
    if (!m_staging->Open(error)) {
        m_staging.reset();
        return false;
    }
    // A file that cannot be copied leaves the folder empty: the device's
    // fetch fails and its answer shows on the row as any failed fetch does.
    QString copyError;
    if (!m_staging->PlaceCopy(path, &copyError))
        HostWindow::SendInfoLine(copyError);
    return true;
}

void CommandQueue::AddCommand(int code, int row, int snmpTimeout, int waitTime,
                              const QStringList &args)
{
    auto command = std::make_unique<QueueCommand>();
    command->code = code;
    command->row = row;
    command->snmpTimeout = snmpTimeout;
    command->waitTime = waitTime;
    command->args = args;
    command->queue = this;
    if (row >= 0)
        m_rows.insert(row);
    m_commands.push_back(std::move(command));
}

int CommandQueue::Run()
{
    while (!m_commands.empty() && !m_cancelled) {
        if (m_timer.isActive()) {
            WaitWhileBlocked();
            continue;
        }
        std::unique_ptr<QueueCommand> command = std::move(m_commands.front());
        m_commands.pop_front();
        command->Execute();
    }
    return 1;
}

int CommandQueue::Cancel()
{
    if (m_commands.empty() && !m_cancelled)
        return 1;
    // Run takes nothing more, and the command under it ends at its next
    // step: the queue may only be emptied under Run, never freed.
    m_cancelled = true;
    // A program that is ending waits for no device's answer.
    if (ProcessEnding::HasBegun())
        m_request->AbandonOutstanding();
    while (m_timer.isActive() && !ProcessEnding::HasBegun() && !m_windowGone)
        WaitPumping(kCancelStep);
    RemoveAllCommands();
    DeviceListHost *list = List();
    for (const int row : std::as_const(m_rows)) {
        if (list && list->IsRowSelected(row) && GetRowStatus(row) != QLatin1String(QueueStatus::Ok))
            SetRowStatus(row, QLatin1String(QueueStatus::Aborted));
    }
    return 1;
}

void CommandQueue::OnWindowGone()
{
    m_windowGone = true;
    m_cancelled = true;
    RemoveAllCommands();
    // The window may go while the destructor waits for the answers.
    if (m_request)
        m_request->AbandonOutstanding();
}

void CommandQueue::RemoveAllCommands()
{
    m_commands.clear();
    StopTimer();
}

void CommandQueue::StartTimer(int row, int waitTime)
{
    m_pendingRow = row;
    m_timer.start(waitTime * kMsPerHundredth);
}

void CommandQueue::StopTimer()
{
    m_timer.stop();
    if (m_blockedLoop)
        m_blockedLoop->quit();
}

void CommandQueue::WaitWhileBlocked()
{
    // Ends as soon as the reply timer stops (an answer, its time-out, a
    // cancel), so that a run over many devices loses no step per device.
    QEventLoop loop;
    m_blockedLoop = &loop;
    RunEventLoopFor(loop, kRunStep * kMsPerHundredth);
    m_blockedLoop = nullptr;
}

void CommandQueue::Timer()
{
    // Rows count from 0; -1 is no row. A first row that does not answer is
    // marked like any other.
    if (m_pendingRow >= 0)
        SetRowStatus(m_pendingRow, QLatin1String(QueueStatus::NoResponse));
    StopTimer();
}

QString CommandQueue::GetRowStatus(int row) const
{
    const DeviceListHost *list = List();
    return list ? list->ItemText(row, kColumnStatus) : QString();
}

void CommandQueue::SetRowStatus(int row, const QString &status)
{
    if (DeviceListHost *list = List(); list && row >= 0)
        list->SetItemText(row, kColumnStatus, status);
}

QString CommandQueue::GetRowCommand(int row) const
{
    const DeviceListHost *list = List();
    return list ? list->ItemText(row, kColumnCommand) : QString();
}

void CommandQueue::SetRowCommand(int row, const QString &command)
{
    if (DeviceListHost *list = List(); list && row >= 0)
        list->SetItemText(row, kColumnCommand, command);
}

namespace {

int ColumnOfField(const QString &name, bool writing, bool firmwareColumn)
{
    if (name == QLatin1String("IP Address"))
        return kColumnIp;
    if (name == QLatin1String("Mac Address"))
        return kColumnMac;
    if (name == QLatin1String("Netmask"))
        return kColumnNetmask;
    if (name == QLatin1String("Retry"))
        return kColumnRetry;
    if (writing && firmwareColumn && name == QLatin1String("FW Version"))
        return kColumnFirmware;
    return -1;
}

} // namespace

QString CommandQueue::GetRowField(int row, const QString &name) const
{
    const DeviceListHost *list = List();
    const int column = ColumnOfField(name, false, m_variables.firmwareColumn);
    return column < 0 || !list ? QString() : list->ItemText(row, column);
}

void CommandQueue::SetRowField(int row, const QString &name, const QString &value)
{
    const int column = ColumnOfField(name, true, m_variables.firmwareColumn);
    if (DeviceListHost *list = List(); list && column >= 0 && row >= 0)
        list->SetItemText(row, column, value);
}

int CommandQueue::FindSelectedRowByIp(const QString &ip) const
{
    const DeviceListHost *list = List();
    for (int row = 0; list && row < list->RowCount(); ++row) {
        if (list->IsRowSelected(row) && list->ItemText(row, kColumnIp) == ip)
            return row;
    }
    return -1;
}

QList<int> CommandQueue::SelectedRows() const
{
    QList<int> rows;
    const DeviceListHost *list = List();
    for (int row = 0; list && row < list->RowCount(); ++row) {
        if (list->IsRowSelected(row))
            rows << row;
    }
    return rows;
}

void CommandQueue::PumpUnlessCancelled(int n)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(n) * kMsPerHundredth;
    while (!m_cancelled && clock.elapsed() < total)
        WaitPumping(int(std::min<qint64>(kRunStep, (total - clock.elapsed() + kMsPerHundredth - 1) / kMsPerHundredth)));
}

void CommandQueue::WaitPumping(int n)
{
    QEventLoop loop;
    RunEventLoopFor(loop, n * kMsPerHundredth);
}

bool CommandQueue::SendSet(int row, int snmpTimeout, const CSnmpVarList &list, Ack ack)
{
    CSnmpRequest &request = *m_request;
    ApplyAgentSettings(&request, AgentOfRow(row));
    request.timeout = snmpTimeout;
    request.varList = list;
    try {
        request.SetAsync(ack, true, QString(), nullptr, this);
        return true;
    } catch (const CNVException &e) {
        ModalSeam::Error(nullptr, e.GetErrorText());
        SetRowStatus(row, QLatin1String(QueueStatus::Unsuccess));
        return false;
    }
}

SnmpAgentSettings CommandQueue::AgentOfRow(int row) const
{
    const QString ip = GetRowField(row, QStringLiteral("IP Address"));
    if (!m_variables.agentSettingsAtStart)
        return CPluginSettings::Module().Agent(ip);
    SnmpAgentSettings settings = m_startSettings;
    settings.agentAddress = ip;
    return settings;
}

int CommandQueue::Acknowledge(const SnmpResult &result)
{
    const int row = FindSelectedRowByIp(result.agentAddress);
    if (row < 0)
        return -1;
    const bool waiting = GetRowStatus(row) == QLatin1String(QueueStatus::Waiting);
    if (result.code == 0) {
        if (waiting)
            SetRowStatus(row, QLatin1String(QueueStatus::Ready));
    } else if (waiting) {
        SetRowStatus(row, ReplyText(result));
    }
    return row;
}

void CommandQueue::ConfigUpdateAck(SnmpResult *result, CSnmpVarList *, void *queue)
{
    static_cast<CommandQueue *>(queue)->Acknowledge(*result);
}

void CommandQueue::SetIpAck(SnmpResult *result, CSnmpVarList *list, void *queue)
{
    auto *self = static_cast<CommandQueue *>(queue);
    const int row = self->Acknowledge(*result);
    if (row < 0 || result->code != 0 || list->GetCount() < 2)
        return;
    self->SetRowField(row, QStringLiteral("Retry"), QStringLiteral("0"));
    self->SetRowField(row, QStringLiteral("IP Address"), list->GetAt(0)->value);
    self->SetRowField(row, QStringLiteral("Netmask"), list->GetAt(1)->value);
}

void CommandQueue::FtpTransferAck(SnmpResult *result, CSnmpVarList *, void *queue)
{
    auto *self = static_cast<CommandQueue *>(queue);
    const int row = self->Acknowledge(*result);
    // The host's log line carries the text the row shows.
    if (result->code != 0)
        HostWindow::SendInfoLine(QLatin1String(kFtpAckLine) + ReplyText(*result));
    // Only the answer of the row the timer waits for ends the wait; a late
    // answer of an earlier row must not cut a later row's wait short.
    if (row >= 0 && row == self->m_pendingRow)
        self->StopTimer();
}

void QueueCommand::Execute()
{
    CommandQueue &q = *queue;
    switch (code) {
    case QueueCode::Pause:
        q.PumpUnlessCancelled(waitTime);
        return;
    case QueueCode::AwaitAnswers:
        AwaitAnswers();
        return;
    case QueueCode::WaitForRows: {
        q.StartTimer(row, waitTime);
        const QString status = args.value(0);
        for (;;) {
            CommandQueue::WaitPumping(kWaitForRowsStep);
            if (q.m_cancelled)
                return;
            const QList<int> rows = q.SelectedRows();
            const bool anyWaiting = std::any_of(rows.cbegin(), rows.cend(), [&](int r) {
                return q.GetRowStatus(r) == status;
            });
            if (!anyWaiting) {
                q.StopTimer();
                return;
            }
            if (!q.TimerRunning()) {
                for (const int r : rows) {
                    if (q.GetRowStatus(r) == status)
                        q.SetRowStatus(r, QLatin1String(QueueStatus::NoResponse));
                }
                return;
            }
        }
    }
    case QueueCode::StartTimer:
        q.StartTimer(row, waitTime);
        return;
    case QueueCode::StopTimer:
        q.StopTimer();
        return;
    case QueueCode::ResetCounter:
        q.m_counter = 0;
        return;
    case QueueCode::DropRestAt:
        if (q.m_counter == args.value(0).toInt())
            q.RemoveAllCommands();
        return;
    case QueueCode::UncountCommand:
        --q.m_counter;
        return;
    case QueueCode::ChangeStatus:
        if (q.GetRowStatus(row) == args.value(0))
            q.SetRowStatus(row, args.value(1));
        return;
    default:
        ExecuteRowCommand();
        return;
    }
}

void QueueCommand::ExecuteRowCommand()
{
    CommandQueue &q = *queue;
    if (q.GetRowStatus(row) != QLatin1String(QueueStatus::Ready))
        return;
    ++q.m_counter;
    switch (code) {
    case QueueCode::SetRetry:
        q.SetRowField(row, QStringLiteral("Retry"), args.value(0));
        break;
    case QueueCode::FtpTransfer:
        SetFtpTransfer();
        break;
    case QueueCode::SuccessReport: {
        const QString text = q.GetRowField(row, QStringLiteral("Mac Address")) + QStringLiteral(" Update F/W OK.");
        q.SetRowCommand(row, QStringLiteral("Update F/W"));
        q.SetRowStatus(row, QLatin1String(QueueStatus::Ok));
        q.SetRowField(row, QStringLiteral("FW Version"), QStringLiteral("UpdatedFW"));
        HostWindow::SendInfoLine(text);
        break;
    }
    case QueueCode::FirmwareUpdate:
        SendUpgradeCommand(QStringLiteral("firmwareUpdate"), QStringLiteral("Update F/W:2"));
        break;
    case QueueCode::Reboot:
        SendUpgradeCommand(QStringLiteral("reboot"), QStringLiteral("Reset"));
        break;
    case QueueCode::FactoryReset:
        SendUpgradeCommand(QStringLiteral("factoryReset"), QStringLiteral("Reset"));
        break;
    case QueueCode::SetIp:
        SendSetIp();
        break;
    default:
        // Not a command of the queue: it does not count.
        --q.m_counter;
        break;
    }
}

void QueueCommand::SetFtpTransfer()
{
    CommandQueue &q = *queue;
    q.StartTimer(row, waitTime);
    CSnmpVarList list(q.m_variables.ftpTransfer, SVT_SV);
    const QString server = args.value(0);
    if (server.isEmpty()) {
        q.SetRowStatus(row, QLatin1String(QueueStatus::InvalidIp));
        q.StopTimer();
        return;
    }
    SetValue(&list, FtpServerIp, server);
    QString user = args.value(1);
    QString password = args.value(2);
    // The device fetches the bare name. From the program's own server it
    // fetches a copy in the run's staging folder, the only folder its
    // one-shot login reaches (the password crosses the network in the set):
    // never the folder the file was picked from.
    const QString path = args.value(3);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (q.m_server) {
        QString error;
        if (!q.StageFile(path, &error)) {
            q.SetRowStatus(row, QLatin1String(QueueStatus::Unsuccess));
            HostWindow::SendInfoLine(error);
            q.StopTimer();
            return;
        }
        // Each device of the run may fetch the file, and no other host.
        q.m_staging->AllowDevice(q.GetRowField(row, QStringLiteral("IP Address")));
        user = q.m_staging->User();
        password = q.m_staging->Password();
    }
    SetValue(&list, FtpUser, user);
    SetValue(&list, FtpPassword, password);
    SetValue(&list, FtpFileName, fileName);
    SetValue(&list, FtpCommandEntry, QStringLiteral("get"));
    q.SetRowStatus(row, QLatin1String(QueueStatus::Waiting));
    q.SetRowCommand(row, QStringLiteral("Write Config:1"));
    if (!q.SendSet(row, snmpTimeout, list, &CommandQueue::FtpTransferAck))
        q.StopTimer();
}

void QueueCommand::SendUpgradeCommand(const QString &value, const QString &command)
{
    CommandQueue &q = *queue;
    CSnmpVarList list(q.m_variables.upgradeCommand, SVT_SV);
    SetValue(&list, 0, value);
    q.SetRowStatus(row, QLatin1String(QueueStatus::Waiting));
    q.SetRowCommand(row, command);
    q.SendSet(row, snmpTimeout, list, &CommandQueue::ConfigUpdateAck);
}

void QueueCommand::SendSetIp()
{
    CommandQueue &q = *queue;
    CSnmpVarList list(q.m_variables.setIp, SVT_SV);
    SetValue(&list, 0, args.value(0));
    SetValue(&list, 1, args.value(1));
    q.SetRowStatus(row, QLatin1String(QueueStatus::Waiting));
    q.SetRowCommand(row, QStringLiteral("Set IP"));
    q.SendSet(row, snmpTimeout, list, &CommandQueue::SetIpAck);
}

void CommandQueue::ProbeAck(SnmpResult *result, CSnmpVarList *, void *queue)
{
    auto *self = static_cast<CommandQueue *>(queue);
    const int row = self->FindSelectedRowByIp(result->agentAddress);
    if (row >= 0 && result->code == 0)
        self->m_answered.insert(row);
}

void QueueCommand::AwaitAnswers()
{
    // After its reboot a device counts as upgraded only when it answers
    // again: each row still "....." is read every probe step until it
    // answers or waitTime is over.
    CommandQueue &q = *queue;
    if (!q.m_variables.probe)
        return;
    q.m_answered.clear();
    QList<int> rows;
    for (const int r : q.SelectedRows()) {
        if (q.m_rows.contains(r) && q.GetRowStatus(r) == QLatin1String(QueueStatus::Ready))
            rows << r;
    }
    CSnmpRequest &request = *q.m_request;
    const int retries = request.retries;
    // Each read gets one try within the step; the next step asks again.
    request.retries = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(waitTime) * kMsPerHundredth;
    while (!q.m_cancelled) {
        QList<int> silent;
        for (const int r : std::as_const(rows)) {
            if (!q.m_answered.contains(r))
                silent << r;
        }
        if (silent.isEmpty())
            break;
        if (clock.elapsed() >= total) {
            for (const int r : std::as_const(silent)) {
                if (q.GetRowStatus(r) == QLatin1String(QueueStatus::Ready))
                    q.SetRowStatus(r, QLatin1String(QueueStatus::NoResponse));
            }
            break;
        }
        for (const int r : std::as_const(silent)) {
            ApplyAgentSettings(&request, q.AgentOfRow(r));
            request.timeout = kProbeStep;
            request.varList = CSnmpVarList(q.m_variables.probe, SVT_SV);
            try {
                request.GetAsync(&CommandQueue::ProbeAck, true, &q);
            } catch (const CNVException &) {
                // Not sent: asked again at the next step.
            }
        }
        q.PumpUnlessCancelled(kProbeStep);
    }
    request.retries = retries;
}
