/*
 * Combines two settings pages, the wireless MAC access list and the WLAN partition, under a pair
 * of radio buttons that show one at a time. This page has no tables of its own: its Refresh only
 * tests the connection, and when that succeeds OnLoaded refreshes the sub-page shown. Choosing the
 * other kind swaps the visible rows and goes through the same Refresh. The functions above the
 * class build the records that tell the two shared pages which objects to use.
 */
#include "plugins/trv6830/pages/filter_page.h"

#include "plugins/shell/access_list_page.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/trv6830_identity.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QRadioButton>

namespace Trv6830 {

namespace {

// The access mode of one radio. The index counts from 0 while the device's instances count from 1,
// so radio 0 is the object ending in .1. As in the two functions below, the index is not checked
// and must be 0 or 1.
const SnmpVarEntry *AccessTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.2.1.2.1", "dot11MacAccessControl", SyntaxInteger,
                                  AccessReadWrite, &Trv6830Lists::Filter::Dot11MacAccessControl}}),
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.2.1.2.2", "dot11MacAccessControl", SyntaxInteger,
                                  AccessReadWrite, &Trv6830Lists::Filter::Dot11MacAccessControl}}),
    };
    return tables[radio];
}

// A radio's rows: the walk from the radio's instance returns its rows only.
const SnmpVarEntry *ListTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({
            {"2.1.3.3.2.3.3.1.2.1", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
        }),
        Trv6830Mib::RootedTable({
            {"2.1.3.3.2.3.3.1.2.2", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
        }),
    };
    return tables[radio];
}

// The address column of a radio's rows; the row's index goes after it.
const SnmpVarEntry *RowTable(int radio)
{
    static const SnmpVarEntry *tables[2] = {
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress",
                                  SyntaxMacAddress, AccessReadWrite}}),
        Trv6830Mib::RootedTable({{"2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress",
                                  SyntaxMacAddress, AccessReadWrite}}),
    };
    return tables[radio];
}

// The three partition settings for both radios, all of instance .1 before those of .2. The band
// names are in the same order as these two groups of three.
WlanPartitionModel PartitionModel()
{
    using Trv6830Lists::Filter::Dot11EthernetToWlanAccess;
    using Trv6830Lists::Filter::Dot11InternalStationConnection;
    using Trv6830Lists::Filter::Dot11InternalStationConnectionBetweenIf;
    // Static, so the table is made once and outlives the record, which holds only a pointer to it.
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.2.3.1.1.2.1", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnection},
        {"2.1.3.3.2.3.1.1.3.1", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Dot11EthernetToWlanAccess},
        {"2.1.3.3.2.3.1.1.4.1", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnectionBetweenIf},
        {"2.1.3.3.2.3.1.1.2.2", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnection},
        {"2.1.3.3.2.3.1.1.3.2", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Dot11EthernetToWlanAccess},
        {"2.1.3.3.2.3.1.1.4.2", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Dot11InternalStationConnectionBetweenIf},
    });
    WlanPartitionModel model;
    model.table = table;
    model.bands = {QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")};
    model.warningText = QT_TRANSLATE_NOOP("CWlanPartitionPage",
                                          "AP will block all multicast/broadcast packets from Ethernet to Wireless, except DHCP's");
    model.warningAsks = true;
    return model;
}

AccessListModel MacListModel()
{
    AccessListModel model;
    model.title = QStringLiteral("Wireless MAC ACL");
    model.accessOptions = &Trv6830Lists::Filter::Dot11MacAccessControl;
    // A single-band model lists its one 802.11g radio (instance .1) and
    // never asks the second's rows.
    const int radios = qMin(ThisModelIdentity().radios, 2);
    // One set of tables per radio, appended in radio order, which is also the order of the band
    // names set next. A model with one radio gets one set and one name.
    for (int radio = 0; radio < radios; ++radio)
        model.radios.append({AccessTable(radio), ListTable(radio), RowTable(radio)});
    model.bands = radios > 1 ? QStringList{QStringLiteral("IEEE802.11a"), QStringLiteral("IEEE802.11g")}
                             : QStringList{QStringLiteral("IEEE 802.11g")};
    // The page's Refresh has made the connection test.
    model.testsConnection = false;
    return model;
}

} // namespace

// Both sub-pages are created at once and live as long as this page, so switching between them only
// hides and shows rows.
CFilterPage::CFilterPage(QWidget *parent) : CPluginPage(QStringLiteral("Filter"), parent)
{
    auto *kinds = new QHBoxLayout;
    auto *macKind = new QRadioButton(tr("Wireless MAC ACL"), this);
    macKind->setObjectName(QStringLiteral("filterWirelessMac"));
    // The start state has to agree with the row hidden at the end of the constructor: the MAC list
    // is chosen and the partition is out of sight.
    macKind->setChecked(true);
    m_partitionKind = new QRadioButton(tr("WLAN Partition"), this);
    m_partitionKind->setObjectName(QStringLiteral("filterPartition"));
    kinds->addWidget(macKind);
    kinds->addWidget(m_partitionKind);
    kinds->addStretch();
    Form()->addRow(kinds);
    // The clicked signal comes once for each press, from the button pressed. The toggled signal
    // would come from both buttons on a change and start two refreshes. Clicking the button
    // already chosen reads its page again.
    for (QRadioButton *kind : {macKind, m_partitionKind})
        connect(kind, &QRadioButton::clicked, this, &CFilterPage::OnSelectFilterKind);

    m_macList = new CAccessListPage(MacListModel(), this);
    m_partition = new CWlanPartitionPage(PartitionModel(), this);
    // The casts give the list a single element type, as the two pages are of different classes.
    for (CPluginPage *page : {static_cast<CPluginPage *>(m_macList), static_cast<CPluginPage *>(m_partition)}) {
        Form()->addRow(page);
        // A sub-page's requests count as this page's own, so each change of its busy state is
        // passed on; OwnRequestsBusy then gives the combined answer.
        connect(page, &CSettingsPage::BusyChanged, this, [this] { NoteBusyChange(); });
    }
    // Done after both rows have been added, since a row can only be hidden once it is in the form.
    Form()->setRowVisible(m_partition, false);
}

CFilterPage::~CFilterPage() = default;

// Busy while either sub-page is, including the hidden one, which may still be finishing a request
// begun before the switch. The pointers are tested because they are empty until the constructor
// has made the pages.
bool CFilterPage::OwnRequestsBusy() const
{
    return (m_partition && m_partition->IsBusy()) || (m_macList && m_macList->IsBusy());
}

void CFilterPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed; the
    // sub-page shown reads its settings.
    if (result.code != 0)
        return;
    // Only the visible sub-page is read; the other one is read when it is chosen. After a failed
    // connection test neither is asked.
    CPluginPage *shown = m_partitionKind->isChecked() ? static_cast<CPluginPage *>(m_partition) : m_macList;
    // The main window is looked up at each load rather than in the constructor, when this page may
    // not be inside it yet. The bar is handed over before Refresh so that the sub-page has it from
    // the start of its read. In any other kind of window this step is skipped.
    if (auto *frame = qobject_cast<QMainWindow *>(window()))
        shown->SetStatusBar(frame->statusBar());
    shown->Refresh();
}

void CFilterPage::OnSelectFilterKind()
{
    const bool partition = m_partitionKind->isChecked();
    Form()->setRowVisible(m_macList, !partition);
    Form()->setRowVisible(m_partition, partition);
    // Refreshes this page, not the sub-page, so the connection is tested first and OnLoaded then
    // reads the kind just made visible.
    Refresh();
}

} // namespace Trv6830
