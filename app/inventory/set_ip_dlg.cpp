/*
 * Shows the address form and fills in its gateway from an asynchronous read that the constructor
 * starts. m_request holds the number of that read, with 0 for none, and so decides whether the
 * dialog waits: until it is cleared, accept and reject return at once. OnGatewayRead clears it
 * after success and failure alike. The values at OK are copied before they are checked, so they
 * count only once the dialog has been accepted.
 */
#include "app/inventory/set_ip_dlg.h"

#include "app/core/plugin_loader.h"
#include "app/inventory/address_checks.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/zemp_gateway_reader.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "ui_set_ip_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr char kNoGateway[] = "0.0.0.0";
// Pane 0 leaves this much of the bar to pane 1.
constexpr int kSecondPaneWidth = 120;

} // namespace

CSetIPDlg::CSetIPDlg(CZempGatewayReader *reader, const CPluginRegistry &plugins, const SetIpDevice &device,
                     int defaultGetTimeout, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSetIPDlg>()), m_reader(reader), m_device(device)
{
    m_ui->setupUi(this);
    m_ui->ipAddress->ClearAddress();
    m_ui->subnetMask->ClearAddress();
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusPane = new QLabel(m_statusBar);
    // A dialog 400 wide gives the pane at least 280; one narrower than 120 would give a negative
    // width, which the maximum turns into 0.
    m_statusPane->setMinimumWidth(std::max(0, width() - kSecondPaneWidth));
    m_statusBar->addWidget(m_statusPane);
    m_statusBar->addWidget(new QLabel(m_statusBar), 1);
    m_ui->layout->addWidget(m_statusBar);

    StartGatewayRead(plugins, defaultGetTimeout);
    if (!device.ipAddress.isEmpty())
        m_ui->ipAddress->SetAddress(device.ipAddress);
    if (!device.netMask.isEmpty())
        m_ui->subnetMask->SetAddress(device.netMask);
    m_statusPane->setText(QStringLiteral("Get gateway..."));
}

CSetIPDlg::~CSetIPDlg() = default;

void CSetIPDlg::StartGatewayRead(const CPluginRegistry &plugins, int defaultGetTimeout)
{
    int setTimeout = 0;
    int rebootTime = 0;
    // Preset, because the default must stand for a model no plug-in serves. The call takes the
    // other two as well, but this read does not use them.
    int getTimeout = defaultGetTimeout;
    plugins.GetPluginZempTimes(m_device.modelName, setTimeout, rebootTime, getTimeout);
    const bool md5 = plugins.GetPluginAuthFlag(m_device.modelName) == 0;
    try {
        connect(m_reader, &CZempGatewayReader::GatewayRead, this, &CSetIPDlg::OnGatewayRead);
        m_request = m_reader->Read(m_device.mac, m_device.zempPassword, md5, getTimeout);
        // Stands after Read, so a read that throws leaves the buttons usable.
        SetButtonsEnabled(false);
    } catch (const CNVException &e) {
        m_request = 0;
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CSetIPDlg::OnGatewayRead(int request, int code, const QString &gateway)
{
    // Drops answers to other requests, and a repeated answer to this one, since m_request is 0 by
    // then.
    if (request != m_request)
        return;
    m_request = 0;
    m_ui->gateway->SetAddress(code == 0 ? gateway : QLatin1String(kNoGateway));
    SetButtonsEnabled(true);
    m_statusPane->setText(QStringLiteral("Get gateway done"));
}

void CSetIPDlg::SetButtonsEnabled(bool enabled)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(enabled);
}

QString CSetIPDlg::StatusText() const
{
    return m_statusPane->text();
}

void CSetIPDlg::SetFields(const QString &ip, const QString &mask, const QString &gateway)
{
    m_ui->ipAddress->SetAddress(ip);
    m_ui->subnetMask->SetAddress(mask);
    m_ui->gateway->SetAddress(gateway);
}

QString CSetIPDlg::GatewayField() const
{
    return m_ui->gateway->Address();
}

void CSetIPDlg::accept()
{
    if (IsWaiting())
        return;
    m_ip = m_ui->ipAddress->Address();
    m_mask = m_ui->subnetMask->Address();
    m_gateway = m_ui->gateway->Address();
    if (!IsValidIpAddress(m_ip) || !IsValidSubnetMask(m_mask)) {
        ModalSeam::Error(this, InventoryText(InventoryTextId::AddressIncorrect));
        return;
    }
    QDialog::accept();
}

void CSetIPDlg::reject()
{
    // The buttons wait for the gateway; so does closing the window.
    if (IsWaiting())
        return;
    QDialog::reject();
}
