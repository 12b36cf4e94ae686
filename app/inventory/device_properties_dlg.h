#pragma once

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
    enum class Exchange { Set, Query };
    void Prepare();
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
    bool m_busy = false;
};
