#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <list>
#include <memory>

class AlZEMPClient;
class CZempAdapter;
class ZEMPVarlist;
struct NvZEMPError;

// Reads the default gateway of devices over ZEMP for the Set IP dialog. It
// lives as long as the device view, so that a request's variable list and
// the client outlive any dialog that asked: a dialog that closes early simply
// receives nothing.
class CZempGatewayReader : public QObject
{
    Q_OBJECT
public:
    // Throws CNVException when the ZEMP client cannot be set up.
    explicit CZempGatewayReader(const QString &localAddress, QObject *parent = nullptr);
    ~CZempGatewayReader() override;

    // Sends one get of the gateway variable to the MAC, at security level 3
    // (HMAC-MD5), or 2 (MD5) when `md5` is set; `timeout` counts 10 ms.
    // Returns the request's number; throws CNVException when it cannot be sent.
    int Read(const QString &mac, const QString &password, bool md5, int timeout);

signals:
    // `code` 0 with the gateway's text, or the ZEMP code (time-out included).
    void GatewayRead(int request, int code, const QString &gateway);

private:
    struct Pending;
    void OnReply(const NvZEMPError &result, const QStringList &values);

    std::unique_ptr<AlZEMPClient> m_client;
    std::unique_ptr<CZempAdapter> m_adapter;
    std::list<std::unique_ptr<Pending>> m_pending;
    int m_nextRequest = 1;
};
