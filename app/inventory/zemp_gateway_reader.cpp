/*
 * Sends broadcast ZEMP gets for the gateway variable and turns their replies into GatewayRead
 * signals. Read keeps each request's variable list alive in m_pending while the client works with
 * it; OnReply matches a reply to a request by MAC, drops that entry and emits the number Read
 * returned.
 */
#include "app/inventory/zemp_gateway_reader.h"

#include "app/core/zemp_adapter.h"
#include "zemp/al_zemp_client.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

struct CZempGatewayReader::Pending
{
    int request;
    QString mac;
    ZEMPVarlist list;
};

namespace {

// The gateway variable: readable and writable, asked for by a get.
const NvZEMPVar kGatewayTemplate[] = {
    {1, QStringLiteral("000a"), QStringLiteral("GateWay Address"), ZempValue::IpAddress,
     ZempAccess::Readable | ZempAccess::Writable, nullptr, nullptr, {}},
    {},
};

// Brings a MAC to upper case without spaces or colons, so "00:1a:2b" becomes "001A2B"; hyphens
// stay. OnReply compares result.mac with this form exactly.
QString MacKey(const QString &mac)
{
    QString key = mac.toUpper();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char(':'));
    return key;
}

} // namespace

CZempGatewayReader::CZempGatewayReader(const QString &localAddress, QObject *parent)
    : QObject(parent), m_client(std::make_unique<AlZEMPClient>()), m_adapter(std::make_unique<CZempAdapter>())
{
    m_client->SetRequestMode(AlZEMPClient::Broadcast, localAddress);
    connect(m_adapter.get(), &CZempAdapter::ReplyReceived, this, &CZempGatewayReader::OnReply);
}

CZempGatewayReader::~CZempGatewayReader()
{
    // The client waits for its pending requests while the lists they borrow
    // still live; their replies go nowhere.
    m_adapter.reset();
    m_client.reset();
}

int CZempGatewayReader::Read(const QString &mac, const QString &password, bool md5, int timeout)
{
    auto pending = std::make_unique<Pending>();
    pending->request = m_nextRequest++;
    pending->mac = MacKey(mac);
    pending->list.Append(kGatewayTemplate);
    pending->list.SetSecurityMode(md5 ? ZEMPVarlist::SecurityMd5 : ZEMPVarlist::SecurityHmacMd5, password);
    pending->list.SetCommand(ZempWire::kGet);
    m_client->SendRequest(mac, &pending->list, CZempAdapter::Callback(), timeout, m_adapter->UserData());
    const int request = pending->request;
    // Reached only if SendRequest did not throw, so a failed send leaves no entry. Moving the
    // pointer leaves the list at the address the client was given.
    m_pending.push_back(std::move(pending));
    return request;
}

void CZempGatewayReader::OnReply(const NvZEMPError &result, const QStringList &values)
{
    // One reply per request: the oldest request of that MAC.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if ((*it)->mac != result.mac)
            continue;
        // Erasing frees the entry, so its number is copied out first.
        const int request = (*it)->request;
        m_pending.erase(it);
        emit GatewayRead(request, result.code, result.code == 0 ? values.value(0) : QString());
        return;
    }
}
