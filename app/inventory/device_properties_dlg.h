#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class CDeviceListModel;
class CDeviceStore;
class CSnmpAdapter;
class CSnmpRequest;
class CSnmpVarList;
class QStatusBar;
struct AppOptions;
struct SnmpResult;

namespace Ui {
class CDevicePropertiesDlg;
}

// The device the Properties dialog shows.
struct DeviceProperties
{
    QString ipAddress;
    QString modelName;
    QString macAddress;
    QString location;
    int deviceId = 0;
};

// "Properties": one device's model, MAC and IP address, and its location,
// which "Set" writes to the device (sysLocation over SNMP) and "Query" reads
// from it. After a successful exchange DeviceTable, the device's list row and
// its record hold the location too. The exchange runs without blocking; the
// buttons (and closing) wait for its answer.
//
// The location is the device's text: one read from the device goes back
// octet for octet while the field shows it unchanged (an 8-bit location
// too); one the user typed goes as UTF-8; "Set" of the list's location
// untouched reads the device's octets first. A location the device would
// get in more than 255 octets is refused in the status bar.
class CDevicePropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    // The SNMP settings come from the options; `request` is the view's
    // request object, which outlives the dialog.
    CDevicePropertiesDlg(CSnmpRequest *request, const AppOptions &options, const CDeviceStore &store,
                         CDeviceListModel *list, const DeviceProperties &device, QWidget *parent = nullptr);
    ~CDevicePropertiesDlg() override;

    QString Location() const;
    void SetLocationField(const QString &location);
    QString StatusText() const;
    bool IsBusy() const { return m_busy; }

    // The buttons' work.
    void OnSet();
    void OnQuery();

public slots:
    void reject() override;

private:
    enum class Exchange { Set, Query, ReadBeforeSet };
    void Prepare();
    // Sends the exchange's request; a set writes m_sentLocation as `octets`.
    void Start(Exchange exchange, const QByteArray &octets = QByteArray());
    void OnReply(const SnmpResult &result, const CSnmpVarList &variables);
    void Store(const QString &location);
    void SetBusy(bool busy);

    std::unique_ptr<Ui::CDevicePropertiesDlg> m_ui;
    CSnmpRequest *m_request;
    const AppOptions &m_options;
    const CDeviceStore &m_store;
    CDeviceListModel *m_list;
    DeviceProperties m_device;
    QStatusBar *m_statusBar;
    std::unique_ptr<CSnmpAdapter> m_adapter;
    Exchange m_exchange = Exchange::Set;
    QString m_sentLocation;
    // The field's octets are known: the location was read from or written
    // to the device by this dialog.
    bool m_octetsKnown = false;
    bool m_busy = false;
};
