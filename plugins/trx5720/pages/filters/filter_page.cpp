/*
 * Puts two kinds of wireless filter on one page, a MAC access list and the WLAN partition
 * switches, with a radio button for each. Both sub-pages are made up front from the tables below,
 * and ShowSelection shows the row of the checked kind. A click also refreshes: the page's own load
 * runs first, then OnLoaded has the shown sub-page read its settings. The partition's writes go
 * through hooks into the apply step this page has joined, and busy changes of either sub-page are
 * passed on as the page's own.
 */
#include "plugins/trx5720/pages/filters/filter_page.h"

#include "plugins/shell/access_list_page.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QRadioButton>

// Joined to the tail after it by literal concatenation, so it has to end in a dot and the tails
// start with a number.
#define TRX_FILTERS "1.3.6.1.4.1.38517.10.37.36."

namespace Trx5720 {

namespace {

using TrxMaps::dot3MacAccessControlOptions;
using TrxMaps::dot11EthernetToWlanAccessOptions;
using TrxMaps::dot11InternalStationConnectionBetweenIfOptions;
using TrxMaps::dot11InternalStationConnectionOptions;

// Each table here closes with an empty entry as its end mark, so new rows go above it.
const SnmpVarEntry kFilterAccessControl[] = {
    {TRX_FILTERS "2.1.3.3.2.3.2.1.1.1", "dot11MacAccessControl", SyntaxInteger, AccessReadWrite,
     &dot3MacAccessControlOptions},
    {},
};

// The list as the device keeps it: the row's ID, its address.
const SnmpVarEntry kFilterAddressTable[] = {
    {TRX_FILTERS "2.1.3.3.2.3.3.1.1", "ID", SyntaxInteger, AccessNotAccessible},
    {TRX_FILTERS "2.1.3.3.2.3.3.1.2", "MAC Address", SyntaxMacAddress, AccessReadWrite},
    {},
};

// The address column of kFilterAddressTable without the ID; the object identifier has to stay the
// same in both.
const SnmpVarEntry kFilterAddressColumn[] = {
    {TRX_FILTERS "2.1.3.3.2.3.3.1.2", "MAC Address", SyntaxMacAddress, AccessReadWrite},
    {},
};

// The device places an address given to the first and frees the rows of
// one given to the second.
const SnmpVarEntry kFilterAddDelete[] = {
    {TRX_FILTERS "2.1.3.3.2.3.2.1.2.1", "dot11MacAccessControlMacAddressAdd", SyntaxMacAddress, AccessReadWrite},
    {TRX_FILTERS "2.1.3.3.2.3.2.1.3.1", "dot11MacAccessControlMacAddressDel", SyntaxMacAddress, AccessReadWrite},
    {},
};

// The radio's two switches first; the rest belongs to a second radio this
// model does not have and is never asked for.
const SnmpVarEntry kFilterPartition[] = {
    {TRX_FILTERS "2.1.3.3.2.3.1.1.1.1", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite,
     &dot11InternalStationConnectionOptions},
    {TRX_FILTERS "2.1.3.3.2.3.1.1.2.1", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite,
     &dot11EthernetToWlanAccessOptions},
    {TRX_FILTERS "2.1.3.3.2.3.1.1.4.2", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite,
     &dot11InternalStationConnectionBetweenIfOptions},
    {TRX_FILTERS "2.1.3.3.2.3.1.1.2.2", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite,
     &dot11InternalStationConnectionOptions},
    {TRX_FILTERS "2.1.3.3.2.3.1.1.3.2", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite,
     &dot11EthernetToWlanAccessOptions},
    {TRX_FILTERS "2.1.3.3.2.3.1.1.4.3", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite,
     &dot11InternalStationConnectionBetweenIfOptions},
    {},
};

// Where the wireless page's AP mode list holds "Wireless Client".
int FilterClientModeIndex()
{
    // Found by label because the position depends on which modes the mask lets into the list. The
    // search runs once, on the first call; indexOf gives -1 if the label is not there.
    static const int index =
        int(TrxRadio::SupportedApModes(TrxRadio::kSupportedApModeMask).indexOf(QLatin1String("Wireless Client")));
    return index;
}

AccessListModel FilterMacListModel()
{
    AccessListModel model;
    model.title = QStringLiteral("Wireless MAC ACL Settings");
    model.listCaption = QT_TRANSLATE_NOOP("CAccessListPage", "MAC Address List");
    model.accessOptions = &dot3MacAccessControlOptions;
    model.radios.append({kFilterAccessControl, kFilterAddressTable, kFilterAddressColumn});
    model.bands = {QStringLiteral("IEEE 802.11g")};
    model.testsConnection = false;
    // Add writes the access control, then (once the address passed its
    // checks) the address.
    model.addDelete = kFilterAddDelete;
    // Asked through Sources() at each call, so the answer is not fixed when the model is built.
    // The station list below works the same way.
    model.accessForcedOff = [] { return Sources().apModeIndex() == FilterClientModeIndex(); };
    model.forcedOffWarning = QStringLiteral("AP Mode is Wireless Client, the Wireless MAC ACL will be invalid!");
    model.stations = [] { return Sources().clients(); };
    return model;
}

} // namespace

CFilterPage::CFilterPage(const QString &title, QWidget *parent) : CTrxPage(title, parent)
{
    auto *kinds = new QHBoxLayout;
    m_macKind = new QRadioButton(tr("Wireless MAC ACL"), this);
    m_macKind->setObjectName(QStringLiteral("filterWirelessMac"));
    m_macKind->setChecked(true);
    m_partitionKind = new QRadioButton(tr("WLAN Partition"), this);
    m_partitionKind->setObjectName(QStringLiteral("filterPartition"));
    kinds->addWidget(m_macKind);
    kinds->addWidget(m_partitionKind);
    kinds->addStretch();
    Form()->addRow(kinds);
    for (QRadioButton *kind : {m_macKind, m_partitionKind}) {
        // Tied to clicked rather than toggled, so a selection made from code changes the view
        // without starting a read.
        connect(kind, &QRadioButton::clicked, this, [this] {
            ShowSelection();
            Refresh();
        });
    }

    WlanPartitionModel partition;
    partition.table = kFilterPartition;
    partition.bands = {QStringLiteral("2.4GHz")};
    partition.warningText = QT_TRANSLATE_NOOP("CWlanPartitionPage",
                                              "AP will block all multicast/broadcast packets from Ethernet to Wireless, except DHCP's");
    partition.warningAsks = true;
    // Both sub-pages are children of this page and are destroyed with it. The tables their models
    // point to are static and stay valid throughout.
    m_macList = new CAccessListPage(FilterMacListModel(), this);
    m_partition = new CWlanPartitionPage(partition, this);
    // The switches' write ends in the device's apply, as the page's row does
    // (the window joins the step after making the page).
    m_partition->SetWriteHooks({[this](QWidget *) {
                                    // The step is looked up when the hook runs, not when it is
                                    // made; with none joined, nothing opens here.
                                    if (ApplyStep())
                                        ApplyStep()->Begin(this);
                                },
                                [this](bool written, StepDone answered) {
                                    // EndOwnWrite takes a result rather than a flag, so the
                                    // outcome is put into a code: 0 for written, -1 for failed.
                                    // The answer is moved along, to be called by whoever ends the
                                    // step.
                                    SnmpResult outcome;
                                    outcome.code = written ? 0 : -1;
                                    EndOwnWrite(outcome, std::move(answered));
                                }});
    // The casts give the braced list a single element type, since the sub-pages are of different
    // classes.
    for (CPluginPage *page : {static_cast<CPluginPage *>(m_macList), static_cast<CPluginPage *>(m_partition)}) {
        Form()->addRow(page);
        connect(page, &CSettingsPage::BusyChanged, this, [this] { NoteBusyChange(); });
    }
    ShowSelection();
}

CFilterPage::~CFilterPage() = default;

CFilterPage::Selection CFilterPage::CurrentSelection() const
{
    return m_partitionKind->isChecked() ? WlanPartition : WirelessMacAcl;
}

// The radios share a parent and exclude each other, so checking one clears the other. setChecked
// emits no clicked signal, which is why the rows are switched by hand; reading the settings is
// left to the caller.
void CFilterPage::SetSelection(Selection selection)
{
    (selection == WlanPartition ? m_partitionKind : m_macKind)->setChecked(true);
    ShowSelection();
}

void CFilterPage::ShowSelection()
{
    const bool partition = m_partitionKind->isChecked();
    Form()->setRowVisible(m_macList, !partition);
    Form()->setRowVisible(m_partition, partition);
}

bool CFilterPage::OwnRequestsBusy() const
{
    // The hidden sub-page counts too, since ShowSelection only hides its row and leaves a request
    // under way running.
    return (m_partition && m_partition->IsBusy()) || (m_macList && m_macList->IsBusy());
}

void CFilterPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed; the
    // sub-page shown reads its settings.
    if (result.code != 0)
        return;
    // The radio is read again here instead of being remembered from the click, so a change of kind
    // during the load reads the sub-page that is now shown.
    CPluginPage *shown = m_partitionKind->isChecked() ? static_cast<CPluginPage *>(m_partition) : m_macList;
    // Looked up at each load, as the page may be put into its window after it is made. Outside a
    // QMainWindow the status bar is not set, and the sub-page still refreshes.
    if (auto *frame = qobject_cast<QMainWindow *>(window()))
        shown->SetStatusBar(frame->statusBar());
    shown->Refresh();
}

} // namespace Trx5720
