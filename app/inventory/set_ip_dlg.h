#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class CPluginRegistry;
class CZempGatewayReader;
class QLabel;
class QStatusBar;

namespace Ui {
class CSetIPDlg;
}

// The device whose address the Set IP dialog asks for.
struct SetIpDevice
{
    QString mac;
    QString ipAddress;
    QString netMask;
    QString zempPassword;
    QString modelName;
};

// "Set IP": asks for a device's new address, net mask and gateway. While it
// opens it reads the device's current gateway over ZEMP (its buttons wait for
// the answer or the time-out); "OK" closes only with a valid address and mask.
class CSetIPDlg : public QDialog
{
    Q_OBJECT
public:
    // The ZEMP get waits the model's get time-out, or `defaultGetTimeout`
    // (10 ms units) for a model no plug-in serves.
    CSetIPDlg(CZempGatewayReader *reader, const CPluginRegistry &plugins, const SetIpDevice &device,
              int defaultGetTimeout, QWidget *parent = nullptr);
    ~CSetIPDlg() override;

    // The fields as they stood at "OK".
    QString IpAddress() const { return m_ip; }
    QString SubnetMask() const { return m_mask; }
    QString Gateway() const { return m_gateway; }

    // True while the gateway has not been read yet.
    bool IsWaiting() const { return m_request != 0; }
    QString StatusText() const;

    // The fields, for people and tests.
    void SetFields(const QString &ip, const QString &mask, const QString &gateway);
    QString GatewayField() const;

public slots:
    void accept() override;
    void reject() override;

private:
    void StartGatewayRead(const CPluginRegistry &plugins, int defaultGetTimeout);
    void OnGatewayRead(int request, int code, const QString &gateway);
    void SetButtonsEnabled(bool enabled);

    std::unique_ptr<Ui::CSetIPDlg> m_ui;
    CZempGatewayReader *m_reader;
    SetIpDevice m_device;
    QStatusBar *m_statusBar;
    QLabel *m_statusPane;
    int m_request = 0;
    QString m_ip;
    QString m_mask;
    QString m_gateway;
};
