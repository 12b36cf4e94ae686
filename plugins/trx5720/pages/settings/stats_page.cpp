/*
 * Shows one of two sets of traffic counters, reads it from the device and resets it there. The
 * choice lives only in the two radio buttons: Selected() turns it into the binder that a read or a
 * clear works on, ShowSelected() into the group that is visible. A click on a choice and the
 * Refresh button both ask for the page's refresh, which comes to OnLoaded, where the chosen group
 * is shown and then read. A clear writes the chosen table's clear object and, once that succeeded,
 * starts the same read.
 */
#include "plugins/trx5720/pages/settings/stats_page.h"

#include "common/controls/page_binder.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace Trx5720 {

namespace {

// Hundredths of a second.
constexpr int kCounterTimeout = 3000;
constexpr char kClearValue[] = "1";
// Positions of the clear objects in their tables, each right after the counters: the WLAN fields
// use entries 0 to 10, the Ethernet fields 0 to 14. An entry added to a table in front of them
// moves these numbers too.
constexpr int kWlanClearEntry = 11;
constexpr int kEthernetClearEntry = 15;
// Leaves the literal as it is and marks it for translation; tr() looks the text up at run time.
// The lookup goes by the exact text, so a change of spelling or of a trailing blank loses the
// translation.
#define STATS_TR(text) QT_TRANSLATE_NOOP("Trx5720::CTrafficStatsPage", text)
constexpr char kWlanSection[] = STATS_TR("WLAN Traffic Statistics");
constexpr char kEthernetSection[] = STATS_TR("Ethernet Traffic Statistics");
constexpr char kTransmittedSection[] = STATS_TR("Transmitted Count");
constexpr char kReceivedSection[] = STATS_TR("Received Count");

// The labels are the device's own texts, spelling included. Each choice's
// counters stand in its group, sent and received apart.
constexpr PageField StatsWlanTx(const PageField &row)
{
    return row.In(kTransmittedSection, "wlanTransmitted");
}
constexpr PageField StatsWlanRx(const PageField &row)
{
    return row.In(kReceivedSection, "wlanReceived");
}
// The section captions are shared with the WLAN counters, the names are not: "ethTransmitted" here
// against "wlanTransmitted" there keeps the two sections apart.
constexpr PageField StatsEthTx(const PageField &row)
{
    return row.In(kTransmittedSection, "ethTransmitted");
}
constexpr PageField StatsEthRx(const PageField &row)
{
    return row.In(kReceivedSection, "ethReceived");
}
// The last number of a row is the counter's entry in the WLAN table, so rows may be moved on the
// page but the numbers have to follow the table.
constexpr PageField kStatsWlanFields[] = {
    StatsWlanTx({STATS_TR("Transmitted Packet Count "), "wlanTxPackets", FieldKind::Value, 0}),
    StatsWlanTx({STATS_TR("Trasmitted Bytes Count "), "wlanTxBytes", FieldKind::Value, 1}),
    StatsWlanTx({STATS_TR("Dropped Packet Count "), "wlanTxDropped", FieldKind::Value, 2}),
    StatsWlanTx({STATS_TR("Transmition Retry Count"), "wlanTxRetries", FieldKind::Value, 3}),
    StatsWlanRx({STATS_TR("Received Packet Count "), "wlanRxPackets", FieldKind::Value, 4}),
    StatsWlanRx({STATS_TR("Received Bytes Count"), "wlanRxBytes", FieldKind::Value, 5}),
    StatsWlanRx({STATS_TR("Dropped Packet Count "), "wlanRxDropped", FieldKind::Value, 6}),
    StatsWlanRx({STATS_TR("Received CRC Count "), "wlanRxCrc", FieldKind::Value, 7}),
    StatsWlanRx({STATS_TR("Received Desryption Error Count "), "wlanRxDecryption", FieldKind::Value, 8}),
    StatsWlanRx({STATS_TR("Received MIC Error Count "), "wlanRxMic", FieldKind::Value, 9}),
    StatsWlanRx({STATS_TR("Received PHY Error Count"), "wlanRxPhy", FieldKind::Value, 10}),
};
// The counts by packet length, entries 8 to 14, are filed under the received section.
constexpr PageField kStatsEthernetFields[] = {
    StatsEthTx({STATS_TR("Transmitted Packet Count"), "ethTxPackets", FieldKind::Value, 0}),
    StatsEthTx({STATS_TR("Trasmitted Bytes Count "), "ethTxBytes", FieldKind::Value, 1}),
    StatsEthTx({STATS_TR("Dropped Packet Count "), "ethTxDropped", FieldKind::Value, 2}),
    StatsEthRx({STATS_TR("Received Packet Count "), "ethRxPackets", FieldKind::Value, 3}),
    StatsEthRx({STATS_TR("Received Bytes Count "), "ethRxBytes", FieldKind::Value, 4}),
    StatsEthRx({STATS_TR("Dropped Packet Count "), "ethRxDropped", FieldKind::Value, 5}),
    StatsEthRx({STATS_TR("Received Multicast Packet Count"), "ethRxMulticast", FieldKind::Value, 6}),
    StatsEthRx({STATS_TR("Received Broadcast Packet Count "), "ethRxBroadcast", FieldKind::Value, 7}),
    StatsEthRx({STATS_TR("Len 64 Packet Count "), "ethLen64", FieldKind::Value, 8}),
    StatsEthRx({STATS_TR("Len 65~127 Packet Count "), "ethLen127", FieldKind::Value, 9}),
    StatsEthRx({STATS_TR("Len 128~255 Packet Count "), "ethLen255", FieldKind::Value, 10}),
    StatsEthRx({STATS_TR("Len 256~511 Packet Count "), "ethLen511", FieldKind::Value, 11}),
    StatsEthRx({STATS_TR("Len 512~1023 Packet Count "), "ethLen1023", FieldKind::Value, 12}),
    StatsEthRx({STATS_TR("Len 1024~1518 Packet Count "), "ethLen1518", FieldKind::Value, 13}),
    StatsEthRx({STATS_TR("Len 1519~MAX Packet Count "), "ethLenMax", FieldKind::Value, 14}),
};
#undef STATS_TR

} // namespace

CTrafficStatsPage::CTrafficStatsPage(QWidget *parent) : CTrxPage(QStringLiteral("Stats"), parent)
{
    // Radio buttons exclude one another among siblings, so the pair gets a parent of its own.
    auto *choices = new QWidget(this);
    auto *row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    m_wlanChoice = new QRadioButton(tr("WLAN Traffic Statistics"), choices);
    m_wlanChoice->setObjectName(QStringLiteral("wlanChoice"));
    m_ethernetChoice = new QRadioButton(tr("Ethernet Traffic Statistics"), choices);
    m_ethernetChoice->setObjectName(QStringLiteral("ethernetChoice"));
    row->addWidget(m_wlanChoice);
    row->addWidget(m_ethernetChoice);
    row->addStretch();
    Form()->addRow(choices);
    // Checked before anything asks Selected() or ShowsEthernet(). No read starts from this: the
    // connections below listen to clicked, which setChecked() does not emit.
    m_wlanChoice->setChecked(true);

    m_wlan = AddTimedBinder(TrxMib::kWlanStats, MVT_SV, 0, kCounterTimeout, QStringLiteral("WLAN"));
    m_ethernet = AddTimedBinder(TrxMib::kEthernetStats, MVT_SV, 0, kCounterTimeout, QStringLiteral("Ethernet"));
    m_wlanSection = AddCounterGroup(kStatsWlanFields, m_wlan, kWlanSection);
    m_ethernetSection = AddCounterGroup(kStatsEthernetFields, m_ethernet, kEthernetSection);

    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto *refresh = new QPushButton(tr("Refresh"), buttons);
    refresh->setObjectName(QStringLiteral("refreshCounters"));
    auto *clear = new QPushButton(tr("Clear"), buttons);
    clear->setObjectName(QStringLiteral("clearCounters"));
    buttonRow->addWidget(refresh);
    buttonRow->addWidget(clear);
    buttonRow->addStretch();
    Form()->addRow(buttons);

    connect(m_wlanChoice, &QRadioButton::clicked, this, [this] { Refresh(); });
    connect(m_ethernetChoice, &QRadioButton::clicked, this, [this] { Refresh(); });
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(clear, &QPushButton::clicked, this, &CTrafficStatsPage::ClearSelected);
    // Hides the Ethernet group at once; without it both groups would show until the first refresh.
    ShowSelected();
}

bool CTrafficStatsPage::ShowsEthernet() const
{
    return m_ethernetChoice->isChecked();
}

CPageBinder *CTrafficStatsPage::Selected() const
{
    return ShowsEthernet() ? m_ethernet : m_wlan;
}

// A choice's group, its counters in it.
template <int N>
QGroupBox *CTrafficStatsPage::AddCounterGroup(const PageField (&fields)[N], CPageBinder *binder, const char *title)
{
    auto *group = new QGroupBox(tr(title), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    AddFields(fields, binder, form, group);
    return group;
}

void CTrafficStatsPage::ShowSelected()
{
    m_wlanSection->setVisible(!ShowsEthernet());
    m_ethernetSection->setVisible(ShowsEthernet());
}

// The contract's refresh reads nothing itself: only the counters shown.
void CTrafficStatsPage::OnLoaded(const SnmpResult &)
{
    // The group is switched before the read, so it may show its former values until the reply
    // arrives.
    ShowSelected();
    ReadSelected();
}

void CTrafficStatsPage::ReadSelected()
{
    SendText(tr("Refresh..."));
    CPageBinder *binder = Selected();
    AimAt(binder);
    // The binder's line tells the reply; a failure's text is the run's.
    RunInOrder({PageStep::Read(binder)}, [this](const SnmpResult &result) {
        if (!result.message.isEmpty())
            SendText(result.message);
    });
}

// Resets the chosen counters in two steps, the set of the clear object and then a read. The read
// is what changes the numbers on the page; after a refused set they stay as they were and the pane
// gives the reason.
void CTrafficStatsPage::ClearSelected()
{
    if (IsBusy())
        return;
    CPageBinder *binder = Selected();
    const int clearEntry = binder == m_wlan ? kWlanClearEntry : kEthernetClearEntry;
    SendText(tr("Clear..."));
    AimAt(binder);
    // Only the clear object is writable: the device gets that one set.
    RunInOrder({PageStep::Write(binder, false, false).Before([binder, clearEntry] {
                   // The binder and the entry were taken when Clear was pressed, so the value goes
                   // to that table even if the other choice is clicked meanwhile.
                   binder->VarList().GetAt(clearEntry)->value = QLatin1String(kClearValue);
               })},
               [this](const SnmpResult &result) {
                   if (result.code != 0) {
                       SendText(result.message);
                       return;
                   }
                   // Reads the choice checked by now, which need not be the one that was cleared.
                   ReadSelected();
               });
}

} // namespace Trx5720
