/*
 * Hosts four filter pages, three access lists and the WLAN partition, behind a row of radio
 * buttons and shows one at a time. The functions ahead of the class turn the SNMP tables and the
 * model identity into the models those pages are built from. Choosing a filter swaps the visible
 * row and refreshes this page; once that has loaded without error, OnLoaded() refreshes the filter
 * then shown. The filters' busy changes are passed on, so this page counts as busy while one of
 * them is.
 */
#include "plugins/trv4610/pages/filter_page.h"

#include "plugins/shell/access_list_page.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv4610/option_lists.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QRadioButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

namespace Page = TrvLists::Page;

const SnmpVarEntry kEthernetAccess[] = {
    {TRV "2.1.2.3.2.1.1.1.2.1", "dot3MacAccessControl", SyntaxInteger, AccessReadWrite, &Page::Dot3MacAccessControl},
    {},
};
const SnmpVarEntry kEthernetList[] = {
    {TRV "2.1.2.3.2.1.2.1.2", "dot3MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.2.3.2.1.2.1.3", "dot3MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};
// The list's address column without its index; the OID has to stay the same as in kEthernetList.
const SnmpVarEntry kEthernetRow[] = {
    {TRV "2.1.2.3.2.1.2.1.3", "dot3MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};

// The wireless MAC list of the 802.11g radio, the TRV-4610's only one (the
// first instance of the two-radio tables); a model with both radios has the
// 802.11a radio there and the 802.11g radio at the second instance.
const SnmpVarEntry kWirelessMacAccess[] = {
    {TRV "2.1.3.3.2.3.2.1.2.1", "dot11MacAccessControl", SyntaxInteger, AccessReadWrite, &Page::Dot11MacAccessControl},
    {},
};
const SnmpVarEntry kWirelessMacList[] = {
    {TRV "2.1.3.3.2.3.3.1.2.1", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};
const SnmpVarEntry kWirelessMacRow[] = {
    {TRV "2.1.3.3.2.3.3.1.3.1", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};
// The second radio's three tables differ from the first's only in the last OID number, 2 instead
// of 1.
const SnmpVarEntry kWirelessMacAccessOfRadio2[] = {
    {TRV "2.1.3.3.2.3.2.1.2.2", "dot11MacAccessControl", SyntaxInteger, AccessReadWrite, &Page::Dot11MacAccessControl},
    {},
};
const SnmpVarEntry kWirelessMacListOfRadio2[] = {
    {TRV "2.1.3.3.2.3.3.1.2.2", "dot11MacAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};
const SnmpVarEntry kWirelessMacRowOfRadio2[] = {
    {TRV "2.1.3.3.2.3.3.1.3.2", "dot11MacAccessControlListMacAddress", SyntaxMacAddress, AccessReadWrite},
    {},
};

const SnmpVarEntry kWirelessIpAccess[] = {
    {TRV "2.1.3.3.2.3.4.1.2.1", "dot11IpAccessControl", SyntaxInteger, AccessReadWrite, &Page::Dot11IpAccessControl},
    {},
};
// The values are IP addresses, as the syntax says, despite the column's name. Unlike the wireless
// MAC list, these column OIDs carry no radio number.
const SnmpVarEntry kWirelessIpList[] = {
    {TRV "2.1.3.3.2.3.5.1.2", "dot11IpAccessControlListIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.3.3.2.3.5.1.3", "dot11IpAccessControlListMacAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
const SnmpVarEntry kWirelessIpRow[] = {
    {TRV "2.1.3.3.2.3.5.1.3", "dot11IpAccessControlListMacAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};

// Three settings for radio 1, then the same three for radio 2 under the same names. Position tells
// them apart: entry 4, counted from 0, is 3 + 1, the second setting of radio 2.
const SnmpVarEntry kPartition[] = {
    {TRV "2.1.3.3.2.3.1.1.2.1", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Page::Dot11InternalStationConnection},
    {TRV "2.1.3.3.2.3.1.1.3.1", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Page::Dot11EthernetToWlanAccess},
    {TRV "2.1.3.3.2.3.1.1.4.1", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Page::Dot11InternalStationConnectionBetweenIf},
    {TRV "2.1.3.3.2.3.1.1.2.2", "dot11InternalStationConnection", SyntaxInteger, AccessReadWrite, &Page::Dot11InternalStationConnection},
    {TRV "2.1.3.3.2.3.1.1.3.2", "dot11EthernetToWlanAccess", SyntaxInteger, AccessReadWrite, &Page::Dot11EthernetToWlanAccess},
    {TRV "2.1.3.3.2.3.1.1.4.2", "dot11InternalStationConnectionBetweenIf", SyntaxInteger, AccessReadWrite, &Page::Dot11InternalStationConnectionBetweenIf},
    {},
};

AccessListModel EthernetMacModel()
{
    AccessListModel model;
    model.title = QStringLiteral("Ethernet MAC ACL");
    model.names = QStringLiteral("ethernetMac");
    model.accessOptions = &Page::Dot3MacAccessControl;
    // Each set is given in the order access switch, list, single row; the last two hold similar
    // columns and are easily swapped.
    model.radios = {{kEthernetAccess, kEthernetList, kEthernetRow}};
    // The Ethernet list is read without a connection test of its own.
    model.testsConnection = false;
    model.rereadWhileReading = ThisModelIdentity().macListRereadWhileReading;
    return model;
}

AccessListModel WirelessMacModel()
{
    AccessListModel model;
    model.title = QStringLiteral("Wireless MAC ACL");
    model.names = QStringLiteral("wirelessMac");
    model.accessOptions = &Page::Dot11MacAccessControl;
    // Sets and band names pair up by position, so both lists have to grow together. With one band
    // the first set is labelled 802.11g; with two it becomes 802.11a and the appended set is
    // 802.11g.
    model.radios = {{kWirelessMacAccess, kWirelessMacList, kWirelessMacRow}};
    model.bands = {QStringLiteral("IEEE 802.11g")};
    model.rereadWhileReading = ThisModelIdentity().macListRereadWhileReading;
    if (ThisModelIdentity().filterBothBands) {
        model.radios.append({kWirelessMacAccessOfRadio2, kWirelessMacListOfRadio2, kWirelessMacRowOfRadio2});
        // The list's own items, which only the single-radio model replaces.
        model.bands = {QStringLiteral("IEEE802.11a"), QStringLiteral("IEEE802.11g")};
    }
    return model;
}

AccessListModel WirelessIpModel()
{
    AccessListModel model;
    model.title = QStringLiteral("Wireless IP ACL");
    model.address = AccessListModel::Address::Ip;
    model.names = QStringLiteral("wirelessIp");
    model.accessOptions = &Page::Dot11IpAccessControl;
    model.radios = {{kWirelessIpAccess, kWirelessIpList, kWirelessIpRow}};
    model.enableAfterFailedRead = true;
    return model;
}

WlanPartitionModel PartitionModel()
{
    WlanPartitionModel model;
    // The whole six-entry table is passed even when only one band is named.
    model.table = kPartition;
    model.bands = {QStringLiteral("IEEE 802.11g")};
    if (ThisModelIdentity().filterBothBands)
        model.bands = {QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")};
    if (ThisModelIdentity().partitionEthernetWarning)
        model.warningText = QT_TRANSLATE_NOOP(
            "CWlanPartitionPage", "AP will block all multicast/broadcast packets from Ethernet to Wireless,except DHCP's.");
    return model;
}

} // namespace

CFilterPage::CFilterPage(QWidget *parent) : CPluginPage(QStringLiteral("Filter"), parent)
{
    auto *kinds = new QHBoxLayout;
    // Captions and names are indexed by Kind, so their order has to follow that enumeration.
    // QT_TR_NOOP only marks the captions; tr() in the loop translates them.
    const char *captions[kKinds] = {QT_TR_NOOP("Ethernet MAC ACL"), QT_TR_NOOP("Wireless MAC ACL"),
                                    QT_TR_NOOP("Wireless IP ACL"), QT_TR_NOOP("WLAN Partition")};
    const char *names[kKinds] = {"filterEthernetMac", "filterWirelessMac", "filterWirelessIp", "filterPartition"};
    for (int kind = 0; kind < kKinds; ++kind) {
        m_kinds[kind] = new QRadioButton(tr(captions[kind]), this);
        m_kinds[kind]->setObjectName(QLatin1String(names[kind]));
        kinds->addWidget(m_kinds[kind]);
        // clicked comes from the user's action and not from setChecked(), so preselecting a button
        // below starts no read and does not reach the filter pages before they exist.
        connect(m_kinds[kind], &QRadioButton::clicked, this, &CFilterPage::OnSelectFilterKind);
    }
    m_kinds[EthernetMac]->setChecked(true);
    kinds->addStretch();
    Form()->addRow(kinds);

    // The order again follows Kind, since AccessList() and SubPage() use the kind as an index.
    m_lists = {new CAccessListPage(EthernetMacModel(), this), new CAccessListPage(WirelessMacModel(), this),
               new CAccessListPage(WirelessIpModel(), this)};
    m_partition = new CWlanPartitionPage(PartitionModel(), this);
    for (int kind = 0; kind < kKinds; ++kind) {
        CPluginPage *page = SubPage(Kind(kind));
        Form()->addRow(page);
        // Runs after addRow(), because the layout can only hide a row it already contains.
        Form()->setRowVisible(page, kind == EthernetMac);
        connect(page, &CSettingsPage::BusyChanged, this, [this] { NoteBusyChange(); });
    }
}

CFilterPage::~CFilterPage() = default;

CAccessListPage *CFilterPage::AccessList(Kind kind) const
{
    // The partition is no access list and m_lists has no element for it, so callers have to expect
    // null for that kind.
    return kind < Partition ? m_lists[kind] : nullptr;
}

CPluginPage *CFilterPage::SubPage(Kind kind) const
{
    // The cast gives both branches a common type; the two page classes are unrelated pointer types
    // to the conditional operator.
    return kind == Partition ? static_cast<CPluginPage *>(m_partition) : m_lists[kind];
}

CFilterPage::Kind CFilterPage::ShownKind() const
{
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_kinds[kind]->isChecked())
            return Kind(kind);
    }
    // With no button checked, the answer is still a valid kind, so callers can use it as an index
    // without a test.
    return EthernetMac;
}

bool CFilterPage::OwnRequestsBusy() const
{
    // Hidden filters are asked too: one may still be waiting for an answer when the user has
    // already switched to another.
    for (int kind = 0; kind < kKinds; ++kind) {
        if (SubPage(Kind(kind))->IsBusy())
            return true;
    }
    return false;
}

void CFilterPage::SelectKind(Kind kind)
{
    m_kinds[kind]->setChecked(true);
    // Checking the button in code emits no clicked signal, so the switch of rows and the refresh
    // have to be started here.
    OnSelectFilterKind();
}

void CFilterPage::OnSelectFilterKind()
{
    const Kind shown = ShownKind();
    for (int kind = 0; kind < kKinds; ++kind)
        Form()->setRowVisible(SubPage(Kind(kind)), kind == shown);
    Refresh();
}

void CFilterPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed; the
    // filter shown reads its settings.
    if (result.code != 0)
        return;
    // The kind is looked up now and not remembered from the start of the refresh, so a filter
    // chosen in the meantime is the one that gets read.
    CPluginPage *page = SubPage(ShownKind());
    // The status bar is handed over on each load, before the filter's refresh can report anything.
    // In a window that is not a QMainWindow this step is skipped and the filter is still read.
    if (auto *frame = qobject_cast<QMainWindow *>(window()))
        page->SetStatusBar(frame->statusBar());
    page->Refresh();
}

// The macros above belong to this file only.
#undef TRV
