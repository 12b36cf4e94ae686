#pragma once

#include "zemp/zemp_varlist.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class AlZEMPClient;
class CDeviceListModel;
class CSetIPRequest;
class CZempAdapter;
struct NvZEMPError;

// Whom a set-IP request reports to: the device view.
class SetIPOwner
{
public:
    virtual ~SetIPOwner() = default;
    // The first row of the device list showing the MAC, or -1.
    virtual int FindRowByMac(const QString &mac) const = 0;
    // The request's result for the device's row (-1 when it left the list).
    virtual void OnSetIPResult(const CSetIPRequest &request, bool ok, int row, const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
};

// Changes the address, net mask and gateway of one access point over ZEMP,
// then reboots it, while the Result column of its row shows the time the
// device needs. The request follows its device by MAC address, not by row.
//
// It ends in one of two ways, and reports either once to its owner:
//  - " OK!": the device acknowledged the new address and the reboot, and
//    the reboot time has passed;
//  - " Error!" (or the ZEMP client's text when a request could not be sent):
//    the device refused or did not answer, after the allowed retries.
// The progress bar stops short of its end until the device has acknowledged
// both requests. Everything runs on the thread that made the request (the
// ZEMP client's replies come there through CZempAdapter); Finished() is
// emitted once no reply is outstanding any more, after which the owner may
// delete the request.
class CSetIPRequest : public QObject
{
    Q_OBJECT
public:
    enum class Step { SetIp, Reboot };

    // Throws CNVException when the ZEMP client cannot be set up.
    CSetIPRequest(CDeviceListModel *list, int row, const QString &password, const QString &newIp,
                  const QString &newMask, const QString &gateway, int hmacAllowed, int retries,
                  const QString &localAddress = QString(), QObject *parent = nullptr);
    ~CSetIPRequest() override;

    // Both in 10 ms units: the reply time-out of the address change, and the
    // time the device needs to reboot (the span of the progress bar).
    void SetTiming(int setTimeout, int totalWait);
    void SetOwner(SetIPOwner *owner) { m_owner = owner; }
    // Sends the address change and starts the progress bar; false when it
    // could not be sent (the owner has been told).
    bool Start();

    QString Mac() const { return m_mac; }
    QString StepText() const { return m_stepText; }
    int Progress() const { return m_progress; }
    QString NewIp() const { return m_newIp; }
    QString NewMask() const { return m_newMask; }
    // The row's address and mask when the request was made: what DeviceTable
    // holds until the device has confirmed the change.
    QString OldIp() const { return m_oldIp; }
    QString OldMask() const { return m_oldMask; }
    bool IsFinished() const { return m_finished; }

signals:
    void Finished(CSetIPRequest *request);

private:
    bool SendSetIP();
    void SendReboot();
    bool Send(int timeout);
    void OnReply(const NvZEMPError &result);
    void OnSetIPReply(const NvZEMPError &result);
    void OnRebootReply(const NvZEMPError &result);
    void OnProgressStep();
    void RestartProgress();
    void Fail(const QString &operation, const QString &message);
    void Finish(bool ok, const QString &text);
    int Row() const;

    CDeviceListModel *m_list;
    SetIPOwner *m_owner = nullptr;
    QString m_mac;
    QString m_stepText;
    int m_progress = 0;
    QString m_newIp;
    QString m_newMask;
    QString m_oldIp;
    QString m_oldMask;
    QString m_gateway;
    QString m_password;
    bool m_hmacAllowed;
    int m_retries;
    int m_setTimeout = 0;
    int m_totalWait = 0;
    Step m_step = Step::SetIp;
    bool m_rebootAcknowledged = false;
    bool m_finished = false;
    int m_outstanding = 0;   // requests sent whose reply has not come yet
    ZEMPVarlist m_request;
    QTimer m_progressTimer;
    std::unique_ptr<AlZEMPClient> m_client;
    // Declared after the client: destroyed first, so that replies the
    // client still delivers while it is destroyed find no receiver.
    std::unique_ptr<CZempAdapter> m_adapter;
};
