/*
 * Gives a device with one radio and one port a statistics page that switches between two child
 * pages. CEthernetTrafficPage binds the port's counters in one synchronous binder;
 * CTrafficStatsPage hosts it beside a CStatsPage cut down to one radio. The host has no objects of
 * its own: its refresh ends in OnLoaded, which refreshes the child whose button is checked. Both
 * children exist from the start, and the same button decides which one is visible.
 */
#include "plugins/trv6830/pages/traffic_stats_page.h"

#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/pages/stats_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace Trv6830 {

namespace {

// Port 1's counters in table order: OID below the root, object name, the
// group's index and the label.
struct EthernetTrafficCounter
{
    const char *oid;
    const char *name;
    // Index into kEthernetTrafficGroups: 0 for transmitted, 1 for received.
    int group;
    const char *label;
};

#define TR(text) QT_TRANSLATE_NOOP("Trv6830::CEthernetTrafficPage", text)
const char *const kEthernetTrafficGroups[] = {TR("Transmitted Count "), TR("Received Count")};
const EthernetTrafficCounter kEthernetTrafficCounters[] = {
    {"5.2.1.1.1.1.1.1", "dot3TransmittedFrameCount", 0, TR("Transmitted Frame Count ")},
    {"5.2.1.1.1.1.2.1", "dot3ReceivedFrameCount", 1, TR("Received Frame Count ")},
    {"5.2.1.1.1.1.3.1", "dot3TransmittedByteCount", 0, TR("Transmitted Bytes Count ")},
    {"5.2.1.1.1.1.4.1", "dot3ReceivedByteCount", 1, TR("Received Bytes Count ")},
};
#undef TR

// Keeps the counters' order, so entry numbers in the table equal indexes in
// kEthernetTrafficCounters; the Bind calls rely on that.
const SnmpVarEntry *EthernetTrafficTable()
{
    static const SnmpVarEntry *table = [] {
        std::vector<Trv6830Mib::RelativeEntry> entries;
        for (const EthernetTrafficCounter &c : kEthernetTrafficCounters)
            entries.push_back({c.oid, c.name, SyntaxInteger, AccessReadOnly});
        return Trv6830Mib::RootedTable(entries);
    }();
    return table;
}

} // namespace

CEthernetTrafficPage::CEthernetTrafficPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Ethernet Traffic Statistics"), parent)
{
    CPageBinder *port = AddBinder(EthernetTrafficTable(), MVT_SV, 0, QStringLiteral("Ethernet"));
    port->SetMode(CPageBinderBase::Synchronous);
    auto *outer = new QGroupBox(tr("Ethernet Traffic Statistics"), this);
    auto *outerLayout = new QVBoxLayout(outer);
    Form()->addRow(outer);
    QFormLayout *groups[std::size(kEthernetTrafficGroups)] = {};
    for (int i = 0; i < int(std::size(kEthernetTrafficGroups)); ++i) {
        auto *box = new QGroupBox(tr(kEthernetTrafficGroups[i]), outer);
        groups[i] = new QFormLayout(box);
        outerLayout->addWidget(box);
    }
    // Rows in the groups' order (frames before bytes), bound in the table's.
    for (int group = 0; group < int(std::size(groups)); ++group) {
        for (int entry = 0; entry < int(std::size(kEthernetTrafficCounters)); ++entry) {
            const EthernetTrafficCounter &c = kEthernetTrafficCounters[entry];
            // Group 0 takes entries 0 and 2, group 1 entries 1 and 3. The label is still named and
            // bound by its table entry, so "port2" is the second row shown.
            if (c.group != group)
                continue;
            auto *value = new QLabel(groups[group]->parentWidget());
            value->setObjectName(QStringLiteral("port%1").arg(entry));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            groups[group]->addRow(tr(c.label), value);
            Guard([&] { port->Bind(entry, value); });
        }
    }
}

CTrafficStatsPage::CTrafficStatsPage(QWidget *parent) : CPluginPage(QStringLiteral("Stats"), parent)
{
    auto *kinds = new QHBoxLayout;
    auto *wlanKind = new QRadioButton(tr("WLAN Traffic Statistics"), this);
    wlanKind->setObjectName(QStringLiteral("statsWlan"));
    wlanKind->setChecked(true);
    // Both buttons have this page as parent, which makes them exclusive, so testing this one is
    // enough to know the choice.
    m_ethernetKind = new QRadioButton(tr("Ethernet Traffic Statistics"), this);
    m_ethernetKind->setObjectName(QStringLiteral("statsEthernet"));
    kinds->addWidget(wlanKind);
    kinds->addWidget(m_ethernetKind);
    kinds->addStretch();
    Form()->addRow(kinds);
    // Uses clicked, not toggled: a choice fires once and not for each button that changes, and
    // setChecked in code fires nothing. A click on the button already chosen reads the counters
    // again.
    for (QRadioButton *kind : {wlanKind, m_ethernetKind})
        connect(kind, &QRadioButton::clicked, this, &CTrafficStatsPage::OnSelectStatsKind);

    StatsLayout wlan;
    wlan.title = QStringLiteral("WLAN Traffic Statistics");
    wlan.radios = 1;
    wlan.ports = false;
    wlan.extended = true;
    m_wlan = new CStatsPage(wlan, this);
    m_ethernet = new CEthernetTrafficPage(this);
    for (CPluginPage *page : {static_cast<CPluginPage *>(m_wlan), static_cast<CPluginPage *>(m_ethernet)}) {
        Form()->addRow(page);
        connect(page, &CSettingsPage::BusyChanged, this, [this] { NoteBusyChange(); });
    }
    // Matches the WLAN button checked above; later changes go through OnSelectStatsKind.
    Form()->setRowVisible(m_ethernet, false);
}

// The child pages have this widget as their Qt parent, which deletes them, so nothing is left to
// do here.
CTrafficStatsPage::~CTrafficStatsPage() = default;

bool CTrafficStatsPage::OwnRequestsBusy() const
{
    // The Ethernet page's one get is synchronous: only the radio's counters count.
    return m_wlan && m_wlan->IsBusy();
}

void CTrafficStatsPage::OnLoaded(const SnmpResult &result)
{
    // No tables of its own: the page chosen reads its counters.
    if (result.code != 0)
        return;
    CPluginPage *shown = m_ethernetKind->isChecked() ? static_cast<CPluginPage *>(m_ethernet) : m_wlan;
    // Looked up at each load, since the page may be placed in its window only after construction;
    // outside a QMainWindow the counters are still read.
    if (auto *frame = qobject_cast<QMainWindow *>(window()))
        shown->SetStatusBar(frame->statusBar());
    shown->Refresh();
}

void CTrafficStatsPage::OnSelectStatsKind()
{
    const bool ethernet = m_ethernetKind->isChecked();
    Form()->setRowVisible(m_wlan, !ethernet);
    Form()->setRowVisible(m_ethernet, ethernet);
    // Comes after the rows are switched; the host's own refresh leads to OnLoaded, which reads the
    // page now visible.
    Refresh();
}

} // namespace Trv6830
