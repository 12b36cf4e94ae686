/*
 * Works off a queue of device operations against the rows of the host's list: discovery by
 * broadcast, address assignment and reboot. Entries are taken in order, with events pumped while a
 * wait runs, so replies and the wait timer are handled on the same thread. The Progress column
 * carries a row's state between steps: "....." lets a pending entry act on it, ".." means a
 * request is out, other texts are results. Reply handlers change those cells, and the waiting
 * entries watch them. All requests are built in the module's one variable list.
 */
#include "taskline/device_cmd_queue.h"

#include "common/event_wait.h"
#include "common/text_helpers.h"
#include "taskline/taskline_module.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

#include <QEventLoop>
#include <QSet>
#include <QtDebug>

#include <memory>

namespace C = DeviceListColumn;

namespace {

constexpr int kUnitMs = 10;
constexpr int kQueuePumpMs = 100;
constexpr int kRowPollMs = 200;
constexpr int kDiscoveryGraceUnits = 100;   // the request outlives the wait by 1 s
constexpr int kSetIpGraceUnits = 5000;
constexpr int kResetTimeoutUnits = 100;
constexpr int kLastHostNumber = 254;

const QString kQueued = QStringLiteral(".....");
const QString kWaiting = QStringLiteral("..");
const QString kUnsuccess = QStringLiteral("Unsuccess!");
const QString kNoResponse = QStringLiteral("No Response!");
const QString kBroadcastMac = QStringLiteral("ffffffffffff");
const QString kZempTag = QStringLiteral("(NvZEMP)");

const NvZEMPVar kSetIpTemplate[] = {
    {1, "0008", "IP Address", ZempValue::IpAddress, 3, nullptr, nullptr, {}},
    {1, "0009", "IP Netmask", ZempValue::IpAddress, 3, nullptr, nullptr, {}},
    {},
};

const NvZEMPVar kRebootTemplate[] = {
    {10, "0101", "System Reboot", ZempValue::Int8, 3, nullptr, nullptr, {}},
    {},
};

// Cuts only a leading tag: "(NvZEMP) Password Error!" becomes " Password Error!", with its space
// kept.
QString WithoutTag(const QString &message)
{
    return message.startsWith(kZempTag) ? message.mid(kZempTag.size()) : message;
}

} // namespace

CDeviceCmdQueue::CDeviceCmdQueue()
{
    m_waitTimer.setSingleShot(true);
    QObject::connect(&m_waitTimer, &QTimer::timeout, &m_waitTimer, [this] { m_waitRunning = false; });
}

CDeviceCmdQueue::~CDeviceCmdQueue()
{
    // The queue is closing (the program ends): nobody waits for the answers
    // still due, so the client ends at once. Their data is the queue's.
    if (Module().client)
        Module().client->DropPending();
    // The client goes before the members do: pending requests carry raw pointers into m_requests,
    // which is destroyed only after this body.
    Module().client.reset();
}

CDeviceCmdQueue::RequestData *CDeviceCmdQueue::Keep(RequestData data)
{
    m_requests.push_back(std::make_unique<RequestData>(std::move(data)));
    return m_requests.back().get();
}

std::unique_ptr<CDeviceCmdQueue::RequestData> CDeviceCmdQueue::Release(RequestData *data)
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (it->get() == data) {
            std::unique_ptr<RequestData> owned = std::move(*it);
            m_requests.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void CDeviceCmdQueue::Run()
{
    // A running wait holds back the next entry but not the return: once the deque is empty, Run
    // ends even with the timer still going. That is why a discovery is followed by an EndDiscover
    // entry.
    while (!m_entries.empty()) {
        if (m_waitRunning) {
            Pump(kQueuePumpMs);
            continue;
        }
        // A copy, since pop_front destroys the entry and StopAtCount may clear the deque while it
        // is executed.
        const Entry entry = m_entries.front();
        m_entries.pop_front();
        Execute(entry);
    }
}

// Also called by the reply handlers for a retry, past the deque, so the pending test must hold
// then too; CountDownRetries puts the mark back first.
void CDeviceCmdQueue::Execute(const Entry &entry)
{
    switch (entry.type) {
    case SetRetries:
    case SetIp:
    case Reset:
        // Pending entries act only on rows still queued, and count them.
        if (!IsPendingRow(entry.row))
            return;
        ++m_processed;
        break;
    default:
        break;
    }

    switch (entry.type) {
    case PumpedWait:
        Pump(entry.wait * kUnitMs);
        break;
    case WaitForRows:
        WaitForRowsToChange(entry);
        break;
    case ResetCounter:
        m_processed = 0;
        break;
    case StopAtCount:
        if (m_processed == AtoiText(entry.args.value(0))) {
            m_entries.clear();
            StopWaitTimer();
        }
        break;
    case ReplaceMark:
        if (Cell(entry.row, C::Progress) == entry.args.value(0))
            SetCell(entry.row, C::Progress, entry.args.value(1));
        break;
    case SetRetries:
        SetCell(entry.row, C::Retries, entry.args.value(0));
        break;
    case SetIp:
        SendSetIp(entry);
        break;
    case Discover:
        SendDiscovery(entry);
        --m_processed;
        break;
    case EndDiscover:
        --m_processed;
        break;
    case Reset:
        SendReset(entry);
        break;
    }
}

bool CDeviceCmdQueue::IsPendingRow(int row) const
{
    return Cell(row, C::Progress) == kQueued;
}

void CDeviceCmdQueue::StartWaitTimer(int units)
{
    m_waitRunning = true;
    m_waitTimer.start(qMax(0, units) * kUnitMs);
}

void CDeviceCmdQueue::StopWaitTimer()
{
    m_waitTimer.stop();
    m_waitRunning = false;
}

void CDeviceCmdQueue::Pump(int ms)
{
    QEventLoop loop;
    RunEventLoopFor(loop, ms, Qt::PreciseTimer);
}

void CDeviceCmdQueue::WaitForRowsToChange(const Entry &entry)
{
    const QString mark = entry.args.value(0);
    StartWaitTimer(entry.wait);
    // Pumps before the first look, so even an answered set of rows costs 200 ms. Rows are tested
    // before the timer, so one that changed in the last slice still counts as answered.
    for (;;) {
        Pump(kRowPollMs);
        if (!AnySelectedRowShows(mark)) {
            StopWaitTimer();
            return;
        }
        if (!m_waitRunning)
            break;
    }
    // Time is up: rows still showing the mark end here, and with this text they are no longer
    // pending for a later reset. Deselected rows are left alone.
    for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
        if (m_list->IsRowSelected(row) && Cell(row, C::Progress) == mark)
            SetCell(row, C::Progress, kNoResponse);
    }
}

void CDeviceCmdQueue::SendDiscovery(const Entry &entry)
{
    TasklineModule &module = Module();
    // Started before the send; the catch stops it again, or Run would sit out the wait for a
    // request that never went.
    StartWaitTimer(entry.wait);
    ZEMPVarlist &request = module.request;
    request.Clear();
    // Only this variable has a reply list, by which OnDiscoveryReply tells it from the MAC
    // addresses appended below.
    request.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &module.discoveryReplies);
    if (entry.args.value(0) == QLatin1String("true")) {
        // A repeated discovery names the devices already managed.
        for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
            if (m_list->RowAccess(row).type == 0)
                continue;
            const int count = request.Append(1, "0007", "MacAddress", ZempValue::MacAddress,
                                             ZempAccess::Writable);
            request[count - 1].value = Cell(row, C::MacAddress);
        }
    }
    request.SetSecurityMode(ZEMPVarlist::SecurityNone, QString());
    request.SetCommand(ZempWire::kDiscover);
    try {
        module.client->SendRequest(kBroadcastMac, &request, &OnDiscoveryReply,
                                   entry.wait + kDiscoveryGraceUnits, this);
    } catch (const CNVException &e) {
        ShowMessage(e.GetErrorText());
        StopWaitTimer();
    }
}

void CDeviceCmdQueue::OnDiscoveryReply(NvZEMPError *result, basicVarList *, void *)
{
    if (result->code != 0)
        return;  // the deadline, or an error reply
    TasklineModule &module = Module();
    ZEMPVarlist &request = module.request;
    for (int i = 0; i < request.Count(); ++i) {
        ZEMPResponseVarList *replies = request[i].replies;
        if (!replies)
            continue;
        DiscoverValue *head = nullptr;
        DiscoverValue **tail = &head;
        // A null value means the reply lacked it; an empty text that is not null still counts as
        // present.
        for (int r = 0; r < replies->Count(); ++r) {
            // A value the reply lacked is marked missing, never another
            // device's value from an earlier reply.
            const QString &value = (*replies)[r].value;
            *tail = new DiscoverValue{r, value.isNull() ? 1 : 0, value, nullptr};
            tail = &(*tail)->next;
        }
        if (module.discoverCallback)
            module.discoverCallback(0, head, module.discoverUser);
        while (head) {
            DiscoverValue *next = head->next;
            delete head;
            head = next;
        }
        for (int r = 0; r < replies->Count(); ++r)
            (*replies)[r].value = QString();
    }
}

void CDeviceCmdQueue::SendSetIp(const Entry &entry)
{
    SetCell(entry.row, C::Progress, kWaiting);
    SetCell(entry.row, C::Operation, QStringLiteral("Set IP"));
    ZEMPVarlist &request = Module().request;
    request.Clear();
    request.Append(kSetIpTemplate);
    request[0].value = entry.args.value(1);
    request[1].value = entry.args.value(2);
    request.SetSecurityMode(ZEMPVarlist::SecurityMd5, entry.args.value(0));
    request.SetCommand(ZempWire::kSet);
    SendToRow(entry.row, &OnSetIpReply, entry.timeout,
              {this, entry.args.value(0), entry.args.value(1), entry.args.value(2), entry.timeout});
}

void CDeviceCmdQueue::SendToRow(int row, ZEMPCallback callback, int timeout, RequestData data)
{
    // Kept before the send so that the pointer has an owner by the time a reply can come; a send
    // that throws gives it back at once.
    RequestData *user = Keep(std::move(data));
    try {
        Module().client->SendRequest(Cell(row, C::MacAddress), &Module().request, callback,
                                     timeout, user);
    } catch (const CNVException &e) {
        Release(user);
        ShowMessage(e.GetErrorText());
        SetCell(row, C::Progress, kUnsuccess);
    }
}

CDeviceCmdQueue *CDeviceCmdQueue::TakeReply(const NvZEMPError *result, void *user,
                                            std::unique_ptr<RequestData> *request, int *row)
{
    auto *data = static_cast<RequestData *>(user);
    // Release comes first so that the data is freed by the caller's unique_ptr on each path, the
    // unknown device included. The row is searched again by MAC, as the list may have changed
    // while events were pumped.
    CDeviceCmdQueue *queue = data->queue;
    *request = queue->Release(data);
    *row = queue->FindSelectedRowByMac(result->mac);
    if (*row < 0) {
        queue->ShowMessage(QStringLiteral("Error: Unknown device: ") + result->mac);
        return nullptr;
    }
    return queue;
}

void CDeviceCmdQueue::OnSetIpReply(NvZEMPError *result, basicVarList *, void *user)
{
    std::unique_ptr<RequestData> request;
    int row = -1;
    CDeviceCmdQueue *queue = TakeReply(result, user, &request, &row);
    if (!queue)
        return;
    if (result->code == 0) {
        // Back to queued, so that the Reset entry for this row may act. A reply after "No
        // Response!" leaves that result, though the cells below still take the new address.
        if (queue->Cell(row, C::Progress) == kWaiting)
            queue->SetCell(row, C::Progress, kQueued);
        queue->SetCell(row, C::Retries, QStringLiteral("0"));
        queue->SetCell(row, C::IpAddress, request->address);
        queue->SetCell(row, C::Netmask, request->mask);
    } else if (queue->Cell(row, C::Retries) != QLatin1String("0")) {
        // With Retries at "1" the first error makes it "0" and sends again; the second error finds
        // "0" and ends the row, two requests in all.
        queue->CountDownRetries(row);
        queue->Execute(Entry{SetIp, row, request->timeout, 0,
                             {request->password, request->address, request->mask}});
    } else {
        queue->EndWithError(row, result->message);
        queue->SendInfoLine(result->mac + QStringLiteral(" Zemp Ack: Set IP ")
                            + WithoutTag(result->message));
    }
}

void CDeviceCmdQueue::SendReset(const Entry &entry)
{
    ZEMPVarlist &request = Module().request;
    request.Clear();
    request.Append(kRebootTemplate);
    request[0].value = QStringLiteral("1");
    SetCell(entry.row, C::Progress, kWaiting);
    SetCell(entry.row, C::Operation, QStringLiteral("Reset"));
    request.SetSecurityMode(ZEMPVarlist::SecurityMd5, entry.args.value(0));
    request.SetCommand(ZempWire::kSet);
    // The time-out is fixed at 100 units, 1 s, so the entry's own value is not used and the retry
    // passes 0.
    SendToRow(entry.row, &OnResetReply, kResetTimeoutUnits,
              {this, entry.args.value(0), QString(), QString(), kResetTimeoutUnits});
}

void CDeviceCmdQueue::OnResetReply(NvZEMPError *result, basicVarList *, void *user)
{
    std::unique_ptr<RequestData> request;
    int row = -1;
    CDeviceCmdQueue *queue = TakeReply(result, user, &request, &row);
    if (!queue)
        return;
    if (result->code == 0) {
        // Progress stays at ".." after a good reset; the ReplaceMark entry turns it into "OK"
        // after the final wait.
        queue->SetCell(row, C::Retries, QStringLiteral("0"));
    } else if (queue->Cell(row, C::Retries) != QLatin1String("0")) {
        queue->CountDownRetries(row);
        queue->Execute(Entry{Reset, row, 0, 0, {request->password}});
    } else {
        // A reset that failed shows its result; it must not turn into "OK".
        queue->EndWithError(row, result->message);
    }
}

void CDeviceCmdQueue::CountDownRetries(int row)
{
    SetCell(row, C::Retries, QString::number(AtoiText(Cell(row, C::Retries)) - 1));
    // Needed for the retry: Execute turns down a row that is not queued. A row already given "No
    // Response!" stays so, and its retry is dropped.
    if (Cell(row, C::Progress) == kWaiting)
        SetCell(row, C::Progress, kQueued);
}

void CDeviceCmdQueue::EndWithError(int row, const QString &message)
{
    if (Cell(row, C::Progress) == kWaiting)
        SetCell(row, C::Progress, WithoutTag(message));
}

bool CDeviceCmdQueue::QueueSetIP(const QString &startIP, const QString &mask, int setTimeout,
                                 int wait1, int wait2, int finalWait)
{
    if (!m_list)
        return true;
    const int dot = startIP.lastIndexOf('.');
    const QString prefix = startIP.left(dot + 1);
    int number = AtoiText(startIP.mid(dot + 1));

    // Choose every address first, so an exhausted range changes nothing.
    QList<int> rows;
    QStringList addresses;
    QSet<QString> handedOut;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (!m_list->IsRowSelected(row))
            continue;
        QString candidate;
        for (int tries = 0;; ++tries) {
            // 255 tries cover .1 to .254 from a start within that range, so passing them means
            // that each number is taken.
            if (tries > kLastHostNumber) {
                ShowMessage(QStringLiteral("Error: No free IP address left from %1 to %2%3 for %4!")
                                .arg(startIP, prefix)
                                .arg(kLastHostNumber)
                                .arg(Cell(row, C::MacAddress)));
                return false;
            }
            // Also catches the 255 left by ++number after .254 was given out, and a start above
            // the range.
            if (number > kLastHostNumber)
                number = 1;
            candidate = prefix + QString::number(number);
            bool taken = handedOut.contains(candidate);
            // The row's own address is free to it, but another selected row's present address is
            // not, even if that row gets a new one in this run.
            for (int other = 0; !taken && other < m_list->RowCount(); ++other)
                taken = other != row && Cell(other, C::IpAddress) == candidate;
            if (!taken)
                break;
            number = number >= kLastHostNumber ? 1 : number + 1;
        }
        rows.append(row);
        addresses.append(candidate);
        handedOut.insert(candidate);
        ++number;
    }

    // The Set IP part first for all rows, then the waits, then the resets: a reboot is sent only
    // to rows whose reply put "....." back.
    for (int i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        SetCell(row, C::Progress, kQueued);
        Enqueue({SetRetries, row, 0, 0, {QStringLiteral("1")}});
        Enqueue({SetIp, row, setTimeout + kSetIpGraceUnits, 0,
                 {m_list->RowAccess(row).accessPassword, addresses[i], mask}});
    }
    // The first wait allows setTimeout + wait1, 80 units or 800 ms for 50 and 30, then gives up on
    // silent rows. The second costs one 200 ms poll when nothing shows ".." any more.
    Enqueue({WaitForRows, -1, 0, setTimeout + wait1, {kWaiting}});
    Enqueue({WaitForRows, -1, 0, wait1 + wait2, {kWaiting}});
    Enqueue({ResetCounter, -1, 0, 0, {}});
    for (const int row : rows) {
        const DeviceRowAccess access = m_list->RowAccess(row);
        Enqueue({SetRetries, row, 0, 0, {QStringLiteral("1")}});
        // The reset key is the access name followed by the password, where Set IP uses the
        // password alone.
        Enqueue({Reset, row, 0, 0, {access.accessName + access.accessPassword}});
    }
    // Drops the final wait and the "OK" marks when no pending entry acted since the counter was
    // set to 0, which means no row was left to reset.
    Enqueue({StopAtCount, -1, 0, 0, {QStringLiteral("0")}});
    Enqueue({PumpedWait, -1, 0, finalWait, {}});
    for (const int row : rows)
        Enqueue({ReplaceMark, row, 0, 0, {kWaiting, QStringLiteral("OK")}});
    return true;
}

void CDeviceCmdQueue::ShowMessage(const QString &text)
{
    if (m_list)
        m_list->ShowMessage(text);
    else
        qWarning().noquote() << text;
}

void CDeviceCmdQueue::SendInfoLine(const QString &text)
{
    if (m_list)
        m_list->SendInfoLine(text);
}

int CDeviceCmdQueue::FindSelectedRowByMac(const QString &mac) const
{
    for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
        if (m_list->IsRowSelected(row) && Cell(row, C::MacAddress) == mac)
            return row;
    }
    return -1;
}

bool CDeviceCmdQueue::AnySelectedRowShows(const QString &mark) const
{
    for (int row = 0; m_list && row < m_list->RowCount(); ++row) {
        if (m_list->IsRowSelected(row) && Cell(row, C::Progress) == mark)
            return true;
    }
    return false;
}

QString CDeviceCmdQueue::Cell(int row, int column) const
{
    // Rows may be -1 for entries of the whole queue or gone since they were queued; both read as
    // empty.
    if (!m_list || row < 0 || row >= m_list->RowCount())
        return QString();
    return m_list->ItemText(row, column);
}

void CDeviceCmdQueue::SetCell(int row, int column, const QString &text)
{
    if (m_list && row >= 0 && row < m_list->RowCount())
        m_list->SetItemText(row, column, text);
}
