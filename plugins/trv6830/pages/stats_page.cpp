/*
 * Builds pages of read-only traffic counters from static tables that give both the SNMP objects
 * and the labels, so a row's index ties together OID, widget and text. The constructor binds one
 * label per counter, radios first and then Ethernet ports, as StatsLayout asks. After a refresh
 * OnLoaded reads the optional extended counters through a binder of their own and shows or hides
 * their rows by the outcome. Adding or moving a table row shifts the indexes, so the group sizes
 * and counts beside the tables must follow.
 */
#include "plugins/trv6830/pages/stats_page.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/trv6830/mib_tables.h"

#include <QFormLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>
#include <string>
#include <vector>

namespace Trv6830 {

namespace {

// One radio counter: its column of the statistics entry, object name,
// label, and whether it is a rate (shown with "%").
struct Counter
{
    // The next-to-last part of the OID: column "6" for the second radio becomes 5.2.2.1.1.1.6.2 in
    // RadioTable.
    const char *column;
    const char *name;
    const char *label;
    bool rate;
};

// Marks the text for translation without translating it; the constructor's tr() looks it up later,
// so the context here has to be the class's full name.
#define TR(text) QT_TRANSLATE_NOOP("Trv6830::CStatsPage", text)
// Rows are in display order, not column order: columns 20 and 21 come after 7 so that the byte
// counts fall in the first sub-group, which takes the first eight rows.
const Counter kRadioCounters[] = {
    {"2", "dot11TransmitSuccessRate", TR("Transmit Success Rate"), true},
    {"3", "dot11TransmitRetryRate", TR("Transmit Retry Rate"), true},
    {"4", "dot11ReceiveSuccessRate", TR("Receive Success Rate"), true},
    {"5", "dot11ReceiveDuplicateRate", TR("Receive Duplicate Rate"), true},
    {"6", "dot11RtsSuccessCount", TR("RTS Success Count"), false},
    {"7", "dot11RtsFailureCount", TR("RTS Failure Count"), false},
    {"20", "", TR("Transmitted Bytes Count"), false},
    {"21", "", TR("Received Bytes Count"), false},
    {"8", "dot11TransmittedFrameCount", TR("Transmitted Frame Count"), false},
    {"9", "dot11MulticastTransmittedFrameCount", TR("Multicast Transmitted Frame Count"), false},
    {"10", "dot11TransmittedErrorCount", TR("Transmitted Error Count"), false},
    {"11", "dot11TransmittedTotalRetryCount", TR("Transmitted Total Retry Count"), false},
    {"12", "dot11TransmittedMultipleRetryCount", TR("Transmitted Multiple Retry Count"), false},
    {"13", "dot11ReceivedFrameCount", TR("Received Frame Count"), false},
    {"14", "dot11MulticastReceivedFrameCount", TR("Multicast Received Frame Count"), false},
    {"15", "dot11ReceivedFrameFcsErrorCount", TR("Received Frame FCS Error Count"), false},
    {"16", "dot11ReceivedFrameDuplicateCount", TR("Received Frame Duplicate Count"), false},
    {"17", "dot11AckReceivedFailureCount", TR("Ack Rcv failure Count"), false},
    {"18", "dot11WepExcludedFrameCount", TR("WEP Excluded Frame Count"), false},
    {"19", "dot11WepIcvErrorCount", TR("WEP ICV Error Count"), false},
};
// The distance between the two radios' entries in RadioTable. It has to equal the number of rows
// above and the sum of the sub-groups, 8 + 5 + 5 + 2.
constexpr int kRadioCounterCount = 20;

// Sub-groups of a radio's counters: title and how many counters follow.
const std::pair<const char *, int> kSubGroups[] = {
    {TR("ThroughPut"), 8},
    {TR("Transmitted Frame Count"), 5},
    {TR("Received Frame Count"), 5},
    {TR("WEP Frame Error Count "), 2},
};

// The Ethernet counters in table order: OID below the root, object name,
// group and label.
struct PortCounter
{
    const char *oid;
    const char *name;
    // Rows with the same group text share one box, so the text must match to the last space.
    const char *group;
    const char *label;
};
const PortCounter kPortCounters[] = {
    {"5.2.1.1.1.1.1.1", "dot3TransmittedFrameCount", TR("Ethernet0 Transmitted Count "), TR("Transmitted Frame Count ")},
    {"5.2.1.1.1.1.2.1", "dot3ReceivedFrameCount", TR("Ethernet0 Received Count "), TR("Received Frame Count ")},
    {"5.2.1.1.1.1.3.1", "dot3TransmittedByteCount", TR("Ethernet0 Transmitted Count "), TR("Transmitted Bytes Count ")},
    {"5.2.1.1.1.1.4.1", "dot3ReceivedByteCount", TR("Ethernet0 Received Count "), TR("Received Bytes Count ")},
    {"5.2.1.1.1.1.1.2", "dot3TransmittedFrameCount", TR("Ethernet1 Transmitted Count"), TR("Transmitted Frame Count ")},
    {"5.2.1.1.1.1.2.2", "dot3ReceivedFrameCount", TR("Ethernet1 Received Count "), TR("Received Frame Count ")},
    {"5.2.1.1.1.1.3.2", "dot3TransmittedByteCount", TR("Ethernet1 Transmitted Count"), TR("Transmitted Bytes Count ")},
    {"5.2.1.1.1.1.4.2", "dot3ReceivedByteCount", TR("Ethernet1 Received Count "), TR("Received Bytes Count ")},
};
#undef TR

// Lays out the first radio's counters and then the second's, whatever the model has, so entry
// numbers do not depend on the page's layout.
const SnmpVarEntry *RadioTable()
{
    static const SnmpVarEntry *table = [] {
        // All strings are finished before any c_str() is taken, since a growing vector may move
        // them. The vector is static to keep those pointers valid after the lambda returns.
        static std::vector<std::string> oids;
        std::vector<Trv6830Mib::RelativeEntry> entries;
        for (int radio = 1; radio <= 2; ++radio) {
            for (const Counter &c : kRadioCounters)
                oids.push_back("5.2.2.1.1.1." + std::string(c.column) + "." + std::to_string(radio));
        }
        int i = 0;
        for (int radio = 1; radio <= 2; ++radio) {
            for (const Counter &c : kRadioCounters)
                entries.push_back({oids[i++].c_str(), c.name, SyntaxInteger, AccessInvalid});
        }
        return Trv6830Mib::RootedTable(entries);
    }();
    return table;
}

const SnmpVarEntry *PortTable()
{
    static const SnmpVarEntry *table = [] {
        std::vector<Trv6830Mib::RelativeEntry> entries;
        for (const PortCounter &c : kPortCounters)
            entries.push_back({c.oid, c.name, SyntaxInteger, AccessReadOnly});
        return Trv6830Mib::RootedTable(entries);
    }();
    return table;
}

// Radio 1's extended counters: the two discard counts (shown in the
// throughput group) and the four association counts (a group of their own).
const Counter kExtendedCounters[] = {
    {"22", "dot11RxDiscardFramesCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Discard Frame Count"), false},
    {"23", "dot11RxDiscardFramesByteCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Discard Bytes Count"), false},
    {"24", "dot11AssociationsCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Association Count"), false},
    {"25", "dot11AssociationsFailCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Association Failure Count"), false},
    {"26", "dot11ReassociationsCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Re-association Count"), false},
    {"27", "dot11AssocReqRefusedCount", QT_TRANSLATE_NOOP("Trv6830::CStatsPage", "Association Request Refused Count"),
     false},
};
// Entries 0 and 1 of kExtendedCounters are the discard counts and must stay in front; the rest go
// to the association group.
constexpr int kDiscardCounters = 2;

// Instance .1 is fixed in the OIDs, so the second radio has no entries here.
const SnmpVarEntry *ExtendedTable()
{
    static const SnmpVarEntry *table = [] {
        static std::vector<std::string> oids;
        for (const Counter &c : kExtendedCounters)
            oids.push_back("5.2.2.1.1.1." + std::string(c.column) + ".1");
        std::vector<Trv6830Mib::RelativeEntry> entries;
        for (size_t i = 0; i < oids.size(); ++i)
            entries.push_back({oids[i].c_str(), kExtendedCounters[i].name, SyntaxInteger, AccessReadOnly});
        return Trv6830Mib::RootedTable(entries);
    }();
    return table;
}

// The label stays empty until a binder fills it; its object name carries the entry number, so a
// widget can be traced to its table row.
QLabel *CounterField(QWidget *parent, const QString &name)
{
    auto *value = new QLabel(parent);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

} // namespace

CStatsPage::CStatsPage(QWidget *parent) : CStatsPage(StatsLayout(), parent) {}

CStatsPage::CStatsPage(const StatsLayout &layout, QWidget *parent) : CPluginPage(layout.title, parent)
{
    // Radios first: when they fail, the ports are not asked.
    CPageBinder *radios = AddBinder(RadioTable(), MVT_SV, 0, QStringLiteral("Wireless"));
    radios->SetMode(CPageBinderBase::Synchronous);

    // A single radio is the 802.11g one.
    const char *titles[] = {QT_TR_NOOP("WLAN 802.11A Traffic Statistics"),
                            QT_TR_NOOP("WLAN 802.11G Traffic Statistics")};
    // Two radios take titles 0 and 1, one radio takes title 1 alone. Neither titles nor RadioTable
    // has room for a third.
    const int firstTitle = layout.radios > 1 ? 0 : 1;
    for (int radio = 0; radio < layout.radios; ++radio) {
        auto *group = new QGroupBox(tr(titles[firstTitle + radio]), this);
        auto *groupLayout = new QVBoxLayout(group);
        Form()->addRow(group);
        int counter = 0;
        QFormLayout *throughput = nullptr;
        for (const auto &[title, count] : kSubGroups) {
            auto *box = new QGroupBox(tr(title), group);
            auto *form = new QFormLayout(box);
            // Keeps the first sub-group's form, where AddExtended puts the discard counts.
            throughput = throughput ? throughput : form;
            groupLayout->addWidget(box);
            for (int i = 0; i < count; ++i, ++counter) {
                // On the second radio's pass, counter 4 gives 1 * 20 + 4 = 24, the RTS success
                // count, shown in the label "stat24".
                const int entry = radio * kRadioCounterCount + counter;
                QLabel *value = CounterField(box, QStringLiteral("stat%1").arg(entry));
                auto *row = new QHBoxLayout;
                row->addWidget(value);
                if (kRadioCounters[counter].rate)
                    row->addWidget(new QLabel(QStringLiteral("%"), box));
                row->addStretch(1);
                form->addRow(tr(kRadioCounters[counter].label), row);
                // RadioTable builds its entries as AccessInvalid; just those given a label are
                // opened for reading, so a one-radio page leaves entries 20 to 39 alone.
                radios->VarList().GetAt(entry)->access = AccessReadOnly;
                Guard([&] { radios->Bind(entry, value); });
            }
        }
        if (layout.extended && radio == 0)
            AddExtended(group, throughput);
        // The counters' rows keep their height; the page host scrolls.
        group->setMinimumHeight(group->sizeHint().height());
    }
    if (!layout.ports)
        return;

    CPageBinder *ports = AddBinder(PortTable(), MVT_SV, 0, QStringLiteral("Ethernet"));
    ports->SetMode(CPageBinderBase::Synchronous);
    auto *ethernet = new QGroupBox(tr("Ethernet Traffic Statistics"), this);
    auto *ethernetLayout = new QVBoxLayout(ethernet);
    Form()->addRow(ethernet);
    QHash<QString, QFormLayout *> groups;
    for (int entry = 0; entry < int(std::size(kPortCounters)); ++entry) {
        const PortCounter &c = kPortCounters[entry];
        // A reference into the hash: a group seen for the first time yields null, and the form
        // assigned below is stored for the next row of that group.
        QFormLayout *&form = groups[QLatin1String(c.group)];
        if (!form) {
            auto *box = new QGroupBox(tr(c.group), ethernet);
            form = new QFormLayout(box);
            ethernetLayout->addWidget(box);
        }
        QLabel *value = CounterField(form->parentWidget(), QStringLiteral("port%1").arg(entry));
        form->addRow(tr(c.label), value);
        Guard([&] { ports->Bind(entry, value); });
    }
}

void CStatsPage::AddExtended(QGroupBox *radio, QFormLayout *throughput)
{
    // Read on its own after the counters: a device without these objects
    // loses the rows, never the other counters, and says nothing of it.
    m_extended = new CPageBinder(this);
    m_extended->SetTable(ExtendedTable(), MVT_SV);
    m_extended->SetMode(CPageBinderBase::Synchronous);
    m_associations = new QGroupBox(tr("Wlan User Association Count"), radio);
    auto *associations = new QFormLayout(m_associations);
    radio->layout()->addWidget(m_associations);
    for (int entry = 0; entry < int(std::size(kExtendedCounters)); ++entry) {
        QFormLayout *form = entry < kDiscardCounters ? throughput : associations;
        QLabel *value = CounterField(form->parentWidget(), QStringLiteral("extended%1").arg(entry));
        form->addRow(tr(kExtendedCounters[entry].label), value);
        // Only the discard rows are listed, because they sit among counters that stay visible; the
        // association rows hide with their box.
        if (entry < kDiscardCounters)
            m_extendedRows << value;
        Guard([&] { m_extended->Bind(entry, value); });
    }
    // Hidden until a load has shown that the device answers them.
    ShowExtended(false);
}

// Needs the widgets AddExtended makes, so it is called at the end of that method and, behind the
// m_extended test, from OnLoaded.
void CStatsPage::ShowExtended(bool shown)
{
    for (QWidget *row : std::as_const(m_extendedRows)) {
        if (auto *form = qobject_cast<QFormLayout *>(row->parentWidget()->layout()))
            form->setRowVisible(row, shown);
    }
    m_associations->setVisible(shown);
    auto *radio = m_associations->parentWidget();
    // Drops the old minimum before taking the new size hint, so the group can shrink when the rows
    // go and keeps its full height when they come.
    radio->setMinimumHeight(0);
    radio->setMinimumHeight(radio->sizeHint().height());
}

// Follows the page's own load. When that failed, the extended objects are not requested and their
// rows are hidden.
void CStatsPage::OnLoaded(const SnmpResult &result)
{
    if (!m_extended)
        return;
    // This binder was not made by AddBinder, so it is pointed at the agent here, before each load.
    AimAtModuleAgent(m_extended);
    m_extendedRead = false;
    if (result.code == 0) {
        try {
            // Synchronous, so a return means the read is over; a CNVException skips the next line
            // and leaves m_extendedRead false.
            m_extended->Load();
            m_extendedRead = true;
        } catch (const CNVException &) {
            // Older firmware: the rows go, without a word.
        }
    }
    ShowExtended(m_extendedRead);
}

} // namespace Trv6830
