/*
 * Gives a device a new address over ZEMP in two steps and shows the course of it in the device's
 * list row. Start sends the set request; a good reply leads to the reboot request, a bad one to
 * another try or to Fail. A timer moves the progress bar independently of the replies and reports
 * success once the reboot is acknowledged and the bar is full. Success and failure alike go
 * through Finish, which acts once. m_outstanding counts the replies still due and holds back the
 * Finished signal until none is left.
 */
#include "app/inventory/set_ip_request.h"

#include "app/core/main_frame_protocol.h"
#include "app/core/zemp_adapter.h"
#include "app/models/device_list_model.h"
#include "common/nv_exception.h"
#include "zemp/al_zemp_client.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

namespace {

// Readable and writable: the variables a set request carries.
constexpr int kReadWrite = ZempAccess::Readable | ZempAccess::Writable;
constexpr quint8 kAddressSubId = 1;
constexpr quint8 kSystemSubId = 10;

// The address change; the save and apply variables go only with HMAC-MD5.
const NvZEMPVar kSetIpTemplate[] = {
    {kAddressSubId, "0008", "IP Address", ZempValue::IpAddress, kReadWrite, nullptr, nullptr, {}},
    {kAddressSubId, "0009", "IP Netmask", ZempValue::IpAddress, kReadWrite, nullptr, nullptr, {}},
    {kAddressSubId, "000a", "GateWay Address", ZempValue::IpAddress, kReadWrite, nullptr, nullptr, {}},
    {kSystemSubId, "0103", "Save Config", ZempValue::Int8, kReadWrite, nullptr, nullptr, {}},
    {kSystemSubId, "0104", "Apply", ZempValue::Int8, kReadWrite, nullptr, nullptr, {}},
    {},
};
// Indexes into kSetIpTemplate, so the names must keep the order of its rows: VarSave is 3, the
// fourth row.
enum SetIpVariable { VarIp, VarMask, VarGateway, VarSave, VarApply };

// The empty row ends the table, as Append is given no count. SendReboot relies on the variable
// being at index 0.
const NvZEMPVar kRebootTemplate[] = {
    {kSystemSubId, "0101", "System Reboot", ZempValue::Int8, kReadWrite, nullptr, nullptr, {}},
    {},
};

// The reboot's reply comes at once or not at all.
constexpr int kRebootTimeout = 100;   // 10 ms units
constexpr int kProgressSteps = 100;
constexpr int kMinStepMs = 10;

constexpr char kVoraTag[] = "(NvVORA) ";
constexpr char kSnmpClassTag[] = "(SNMPClass)";

QString WithoutVoraTag(const QString &message)
{
    return message.contains(QLatin1String(kVoraTag)) ? message.mid(int(qstrlen(kVoraTag))) : message;
}

} // namespace

// Reads the old address and mask from the row now, because OnSetIPReply overwrites those columns.
// The row number itself is not kept; later steps find the row by the MAC address.
CSetIPRequest::CSetIPRequest(CDeviceListModel *list, int row, const QString &password,
                             const QString &newIp, const QString &newMask, const QString &gateway,
                             int hmacAllowed, int retries, const QString &localAddress, QObject *parent)
    : QObject(parent),
      m_list(list),
      m_mac(list->Text(row, DeviceColumn::MacAddress)),
      m_newIp(newIp),
      m_newMask(newMask),
      m_oldIp(list->Text(row, DeviceColumn::IpAddress)),
      m_oldMask(list->Text(row, DeviceColumn::NetMask)),
      m_gateway(gateway),
      m_password(password),
      m_hmacAllowed(hmacAllowed != 0),
      m_retries(retries),
      m_client(std::make_unique<AlZEMPClient>()),
      m_adapter(std::make_unique<CZempAdapter>())
{
    // Requests go out as broadcasts and name the device by its MAC address, so the exchange does
    // not hang on the IP address that the first step changes.
    m_client->SetRequestMode(AlZEMPClient::Broadcast, localAddress);
    connect(m_adapter.get(), &CZempAdapter::ReplyReceived, this,
            [this](const NvZEMPError &result, const QStringList &) { OnReply(result); });
    connect(&m_progressTimer, &QTimer::timeout, this, &CSetIPRequest::OnProgressStep);
}

CSetIPRequest::~CSetIPRequest()
{
    // The client may wait for a reply while it is destroyed, with the event
    // loop turning: nothing of this request may run meanwhile.
    m_progressTimer.stop();
    m_owner = nullptr;
    m_finished = true;
}

// Both times are in 10 ms units. They are read when a request is sent and when the bar restarts,
// so they must be set before Start.
void CSetIPRequest::SetTiming(int setTimeout, int totalWait)
{
    m_setTimeout = setTimeout;
    m_totalWait = totalWait;
}

// Looked up on each use, since rows may move or go while a reply is awaited; a negative result
// means the device is no longer listed.
int CSetIPRequest::Row() const
{
    return m_owner ? m_owner->FindRowByMac(m_mac) : m_list->FindRowByMac(m_mac);
}

// On false, Finish has already run, so the owner may have the result and Finished may have been
// emitted before this returns.
bool CSetIPRequest::Start()
{
    if (!SendSetIP())
        return false;
    m_list->SetProgress(Row(), 0);
    RestartProgress();
    return true;
}

bool CSetIPRequest::SendSetIP()
{
    m_step = Step::SetIp;
    // Built afresh for each try: a retry comes through here again with the request the last one
    // filled.
    m_request.Clear();
    m_request.Append(kSetIpTemplate);
    m_list->SetText(Row(), DeviceColumn::Action, QStringLiteral("Set IP"));
    m_stepText = QStringLiteral("Set IP");
    m_request[VarIp].value = m_newIp;
    m_request[VarMask].value = m_newMask;
    m_request[VarGateway].value = m_gateway;
    m_request[VarSave].value = QStringLiteral("1");
    m_request[VarApply].value = QStringLiteral("1");
    if (m_hmacAllowed) {
        m_request.SetSecurityMode(ZEMPVarlist::SecurityHmacMd5, m_password);
    } else {
        m_request[VarSave].access = ZempAccess::NotSent;
        m_request[VarApply].access = ZempAccess::NotSent;
        m_request.SetSecurityMode(ZEMPVarlist::SecurityMd5, m_password);
    }
    m_request.SetCommand(ZempWire::kSet);
    return Send(m_setTimeout);
}

void CSetIPRequest::SendReboot()
{
    m_step = Step::Reboot;
    m_request.Clear();
    m_request.Append(kRebootTemplate);
    m_request[0].value = QStringLiteral("1");
    m_request.SetSecurityMode(m_hmacAllowed ? ZEMPVarlist::SecurityHmacMd5 : ZEMPVarlist::SecurityMd5,
                              m_password);
    m_request.SetCommand(ZempWire::kSet);
    // A send that fails has already finished the request, and restarting the bar would set its
    // timer going again.
    if (Send(kRebootTimeout))
        RestartProgress();
}

bool CSetIPRequest::Send(int timeout)
{
    try {
        m_client->SendRequest(m_mac, &m_request, CZempAdapter::Callback(), timeout, m_adapter->UserData());
        ++m_outstanding;
        return true;
    } catch (const CNVException &e) {
        if (m_owner)
            m_owner->ShowError(e.GetErrorText());
        Finish(false, e.GetErrorText());
        return false;
    }
}

void CSetIPRequest::OnReply(const NvZEMPError &result)
{
    --m_outstanding;
    // A reply that comes after the end is only counted; the last one due releases the Finished
    // signal that Finish held back.
    if (m_finished) {
        if (m_outstanding == 0)
            emit Finished(this);
        return;
    }
    if (m_step == Step::SetIp)
        OnSetIPReply(result);
    else
        OnRebootReply(result);
}

void CSetIPRequest::OnSetIPReply(const NvZEMPError &result)
{
    if (result.code != 0) {
        // With m_retries at 2 the request goes out up to three times. The bar is not restarted
        // between tries.
        if (m_retries > 0) {
            --m_retries;
            SendSetIP();
            return;
        }
        Fail(QStringLiteral(" Zemp Ack: Set IP "), result.message);
        return;
    }
    const int row = Row();
    // The reboot below is sent even when the row is gone, since the device already has its new
    // address.
    if (row >= 0) {
        m_list->SetText(row, DeviceColumn::IpAddress, m_newIp);
        m_list->SetText(row, DeviceColumn::NetMask, m_newMask);
        m_list->SetText(row, DeviceColumn::Action, QStringLiteral("Reset"));
    }
    m_stepText = QStringLiteral("Reset");
    SendReboot();
}

void CSetIPRequest::OnRebootReply(const NvZEMPError &result)
{
    if (result.code != 0) {
        Fail(QStringLiteral(" Zemp Ack: Reboot "), result.message);
        return;
    }
    // Does not finish the request: it lets OnProgressStep take the bar to its end, and success is
    // reported there.
    m_rebootAcknowledged = true;
}

void CSetIPRequest::Fail(const QString &operation, const QString &message)
{
    const QString text = WithoutVoraTag(message);
    const int row = Row();
    if (row >= 0)
        m_list->SetText(row, DeviceColumn::Action, text);
    m_stepText = text;
    QString line = m_mac + operation + text;
    // Only the line for the main frame loses this tag; the Action column keeps the text as it is.
    line.remove(QLatin1String(kSnmpClassTag));
    MessageWindows::SendTextLine(FindMainFrameWindow(), kCopyDataErrorLine, line);
    Finish(false, QStringLiteral(" Error!"));
}

void CSetIPRequest::RestartProgress()
{
    m_progress = 0;
    m_list->SetProgress(Row(), 0);
    // One step of the bar lasts a hundredth of the reboot time.
    const int stepMs = m_totalWait * 10 / kProgressSteps;
    // A total wait of 3000, that is 30 s, gives steps of 300 ms, and 100 of them fill the time. A
    // wait of 50 would give 5 ms and is raised to 10.
    m_progressTimer.start(std::max(stepMs, kMinStepMs));
}

void CSetIPRequest::OnProgressStep()
{
    // The bar ends only after the device has acknowledged the reboot: a
    // device that is slow to answer keeps it just short of its end.
    const bool mayEnd = m_step == Step::Reboot && m_rebootAcknowledged;
    // From 98 the bar goes to 99 and stays there during Set IP or an unacknowledged reboot; the
    // first tick after the acknowledgement makes it 100.
    if (m_progress < kProgressSteps - 1 || mayEnd)
        ++m_progress;
    m_list->SetProgress(Row(), m_progress);
    if (m_progress >= kProgressSteps)
        Finish(true, QStringLiteral(" OK!"));
}

void CSetIPRequest::Finish(bool ok, const QString &text)
{
    if (m_finished)
        return;
    // Set before the owner is called, so a nested call of Finish returns at once and the result is
    // reported once.
    m_finished = true;
    m_progressTimer.stop();
    const int row = Row();
    m_list->SetProgress(row, -1);
    if (m_owner)
        m_owner->OnSetIPResult(*this, ok, row, text);
    // Comes after the owner has its result. If a reply is still due, OnReply emits the signal
    // instead.
    if (m_outstanding == 0)
        emit Finished(this);
}
