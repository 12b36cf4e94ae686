/*
 * Shows one device and exchanges its location with it over SNMP. OnSet and OnQuery go through
 * Start, which prepares the view's shared request and sends it without blocking; the answer
 * arrives in OnReply, and a good one is written to the table and the list by Store. m_exchange
 * tells OnReply which exchange it is answering, so one at a time may run, which m_busy ensures. A
 * "Set" of the untouched list location runs a read first, and its reply calls OnSet again.
 */
#include "app/inventory/device_properties_dlg.h"

#include "app/core/app_options.h"
#include "app/core/snmp_adapter.h"
#include "app/models/device_list_model.h"
#include "app/inventory/device_store.h"
#include "common/controls/modal_seam.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "platform/ado_exception.h"
#include "ui_device_properties_dlg.h"

#include <QStatusBar>

namespace {

// The standard sysLocation object (instance .0 added by the list type).
const SnmpVarEntry kLocationTable[] = {
    {"1.3.6.1.2.1.1.6", "System Location", SyntaxDisplayString, AccessReadWrite, nullptr},
    {},
};

// A display string holds at most 255 octets, and DeviceTable.Location as
// many characters.
constexpr int kMaxLocation = 255;
constexpr int kMacLength = 12;
constexpr int kStatusMinimumHeight = 10;

} // namespace

CDevicePropertiesDlg::CDevicePropertiesDlg(CSnmpRequest *request, const AppOptions &options,
                                           const CDeviceStore &store, CDeviceListModel *list,
                                           const DeviceProperties &device, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CDevicePropertiesDlg>()),
      m_request(request),
      m_options(options),
      m_store(store),
      m_list(list),
      m_device(device),
      m_adapter(std::make_unique<CSnmpAdapter>())
{
    m_ui->setupUi(this);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setMinimumHeight(kStatusMinimumHeight);
    m_ui->layout->addWidget(m_statusBar);
    m_ui->macAddress->setMaxLength(kMacLength);
    // This limit counts characters, so it can't replace the octet check in OnSet.
    m_ui->location->setMaxLength(kMaxLocation);
    m_ui->ipAddress->SetAddress(device.ipAddress);
    m_ui->modelName->setText(device.modelName);
    m_ui->macAddress->setText(device.macAddress);
    m_ui->location->setText(device.location);
    connect(m_ui->setButton, &QPushButton::clicked, this, &CDevicePropertiesDlg::OnSet);
    connect(m_ui->queryButton, &QPushButton::clicked, this, &CDevicePropertiesDlg::OnQuery);
    // Connected once for the dialog's life: Start passes this adapter's UserData with both kinds
    // of request, so the replies to sets and gets all arrive in OnReply.
    connect(m_adapter.get(), &CSnmpAdapter::ReplyReceived, this, &CDevicePropertiesDlg::OnReply);
}

// Defined here, where the Ui class and CSnmpAdapter are complete types, as the unique_ptr members
// need that to delete them.
CDevicePropertiesDlg::~CDevicePropertiesDlg() = default;

QString CDevicePropertiesDlg::Location() const
{
    return m_ui->location->text();
}

void CDevicePropertiesDlg::SetLocationField(const QString &location)
{
    m_ui->location->setText(location);
}

QString CDevicePropertiesDlg::StatusText() const
{
    return m_statusBar->currentMessage();
}

// The request object belongs to the view and may still carry another command's settings, so each
// exchange sets it up anew: defaults first, then what this device and the options ask for.
void CDevicePropertiesDlg::Prepare()
{
    m_request->SetDefaults();
    ApplyAgentOptions(m_request, m_device.ipAddress, m_options.AgentOptions());
    m_request->varList = CSnmpVarList(kLocationTable, SVT_SV);
}

void CDevicePropertiesDlg::OnSet()
{
    if (m_busy)
        return;
    // The device counts the location's octets: 128 times "é" is 256.
    const QByteArray octets = CPageBinder::DeviceOctets(m_ui->location);
    if (octets.size() > kMaxLocation) {
        m_statusBar->showMessage(tr("The Location can not be longer than %1 bytes.").arg(kMaxLocation));
        return;
    }
    // The list's location, untouched: the list keeps the text shown, not
    // the device's octets (which may not be UTF-8). It is read first, so
    // that it goes back as the device holds it.
    if (!m_octetsKnown && Location() == m_device.location) {
        // No endless loop: a good reply sets m_octetsKnown before it calls OnSet again, so the
        // second pass skips this branch. A failed read ends the whole "Set".
        Start(Exchange::ReadBeforeSet);
        return;
    }
    // Kept apart from the field, which stays editable during the exchange: OnReply must store what
    // was sent, not what was typed since.
    m_sentLocation = Location();
    Start(Exchange::Set, octets);
}

void CDevicePropertiesDlg::OnQuery()
{
    if (m_busy)
        return;
    Start(Exchange::Query);
}

void CDevicePropertiesDlg::Start(Exchange exchange, const QByteArray &octets)
{
    m_exchange = exchange;
    try {
        Prepare();
        if (exchange == Exchange::Set) {
            // Entry 0 is the location, the one object in kLocationTable.
            SnmpVarEntry *location = m_request->varList.GetAt(0);
            location->value = m_sentLocation;
            location->octets = octets;
            m_request->SetAsync(CSnmpAdapter::Callback(), false, QString(), nullptr, m_adapter->UserData());
        } else {
            m_request->GetAsync(CSnmpAdapter::Callback(), true, m_adapter->UserData());
        }
        // Reached only when the request went out. If sending throws, the buttons stay enabled and
        // the status bar shows the reason.
        SetBusy(true);
    } catch (const CNVException &e) {
        m_statusBar->showMessage(e.GetErrorText());
    }
}

void CDevicePropertiesDlg::OnReply(const SnmpResult &result, const CSnmpVarList &variables)
{
    // Must come before the rest: after a ReadBeforeSet the code below calls OnSet, which returns
    // at once while m_busy is set.
    SetBusy(false);
    if (result.code != 0) {
        m_statusBar->showMessage(result.message);
        return;
    }
    m_octetsKnown = true;
    if (m_exchange == Exchange::Set) {
        m_statusBar->showMessage(QStringLiteral("Set Ok"));
        Store(m_sentLocation);
        return;
    }
    const SnmpVarEntry *entry = variables.GetAt(0);
    const QString location = entry ? entry->value : QString();
    const QByteArray octets = entry ? entry->octets : QByteArray();
    if (m_exchange == Exchange::ReadBeforeSet) {
        // While the device still holds what the field shows, its own octets
        // go back; a location changed meanwhile is replaced by the field's.
        if (location == Location())
            CPageBinder::ShowDeviceText(m_ui->location, location, octets);
        // Sends the field's text as it is now, so an edit made while the read ran goes out too.
        OnSet();
        return;
    }
    CPageBinder::ShowDeviceText(m_ui->location, location, octets);
    m_statusBar->showMessage(QStringLiteral("Get Ok"));
    Store(location);
}

// By now the device has answered with this location or accepted it, so a database error is shown
// and the list still follows the device.
void CDevicePropertiesDlg::Store(const QString &location)
{
    try {
        m_store.SetLocation(m_device.deviceId, location);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
    // Looked up by MAC when the reply is in, because the list may have been sorted or refilled
    // meanwhile. A device no longer listed gives a negative row.
    const int row = m_list->FindRowByMac(m_device.macAddress);
    if (row >= 0) {
        // Both copies change together: the text is what the list shows, the record is what sorting
        // by location compares.
        m_list->SetText(row, DeviceColumn::Location, location);
        m_list->Record(row).location = location;
    }
}

void CDevicePropertiesDlg::SetBusy(bool busy)
{
    m_busy = busy;
    m_ui->setButton->setEnabled(!busy);
    m_ui->queryButton->setEnabled(!busy);
    m_ui->cancelButton->setEnabled(!busy);
}

void CDevicePropertiesDlg::reject()
{
    // A reply that comes after the window closed would change the device
    // without the inventory learning of it.
    if (m_busy)
        return;
    QDialog::reject();
}
