/*
 * Builds the statistics page: two groups of labels, one per radio, each split into the same four
 * sub-groups. The constructor walks the sub-groups and counts a table index along with them, so
 * each label meets its object by position and not by name. Both groups are built on every model,
 * but only the entries of radios the model has are made readable and bound to their labels.
 */
#include "plugins/trv4610/pages/stats_page.h"

#include "common/controls/page_binder.h"
#include "plugins/shell/model_identity.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#define TRV_STAT "1.3.6.1.4.1.38517.10.37.25.5.2.2.1.1.1."

namespace {

// Columns 2 to 19 of the statistics entry, per radio (instance 1 the
// 802.11a radio, 2 the 802.11b/g one); readable only for the radios shown.
#define TRV_STATS(r)                                                                               \
    {TRV_STAT "2." #r, "dot11TransmitSuccessRate", SyntaxInteger, AccessInvalid},                  \
    {TRV_STAT "3." #r, "dot11TransmitRetryRate", SyntaxInteger, AccessInvalid},                    \
    {TRV_STAT "4." #r, "dot11ReceiveSuccessRate", SyntaxInteger, AccessInvalid},                   \
    {TRV_STAT "5." #r, "dot11ReceiveDuplicateRate", SyntaxInteger, AccessInvalid},                 \
    {TRV_STAT "6." #r, "dot11RtsSuccessCount", SyntaxInteger, AccessInvalid},                      \
    {TRV_STAT "7." #r, "dot11RtsFailureCount", SyntaxInteger, AccessInvalid},                      \
    {TRV_STAT "8." #r, "dot11TransmittedFrameCount", SyntaxInteger, AccessInvalid},                \
    {TRV_STAT "9." #r, "dot11MulticastTransmittedFrameCount", SyntaxInteger, AccessInvalid},       \
    {TRV_STAT "10." #r, "dot11TransmittedErrorCount", SyntaxInteger, AccessInvalid},               \
    {TRV_STAT "11." #r, "dot11TransmittedTotalRetryCount", SyntaxInteger, AccessInvalid},          \
    {TRV_STAT "12." #r, "dot11TransmittedMultipleRetryCount", SyntaxInteger, AccessInvalid},       \
    {TRV_STAT "13." #r, "dot11ReceivedFrameCount", SyntaxInteger, AccessInvalid},                  \
    {TRV_STAT "14." #r, "dot11MulticastReceivedFrameCount", SyntaxInteger, AccessInvalid},         \
    {TRV_STAT "15." #r, "dot11ReceivedFrameFcsErrorCount", SyntaxInteger, AccessInvalid},          \
    {TRV_STAT "16." #r, "dot11ReceivedFrameDuplicateCount", SyntaxInteger, AccessInvalid},         \
    {TRV_STAT "17." #r, "dot11AckReceivedFailureCount", SyntaxInteger, AccessInvalid},             \
    {TRV_STAT "18." #r, "dot11WepExcludedFrameCount", SyntaxInteger, AccessInvalid},               \
    {TRV_STAT "19." #r, "dot11WepIcvErrorCount", SyntaxInteger, AccessInvalid}

// The first radio's entries take indexes 0 to 17, the second's 18 to 35, and the empty entry
// closes the table. The order inside TRV_STATS has to match the order of the Counter arrays below;
// two entries swapped in one place only would show their values under each other's captions.
const SnmpVarEntry kStats[] = {TRV_STATS(1), TRV_STATS(2), {}};
// Entries in one TRV_STATS block, columns 2 to 19. The counts in kSubGroups must add up to it as
// well: 6 + 5 + 5 + 2.
constexpr int kCounters = 18;

// The counters of one radio, in sub-groups; a rate carries "%" after it.
struct Counter
{
    const char *label;
    bool rate;
};
const Counter kThroughput[] = {
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmit Success Rate"), true},
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmit Retry Rate"), true},
    {QT_TRANSLATE_NOOP("CStatsPage", "Receive Success Rate"), true},
    {QT_TRANSLATE_NOOP("CStatsPage", "Receive Duplicate Rate"), true},
    {QT_TRANSLATE_NOOP("CStatsPage", "RTS Success Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "RTS Failure Count"), false},
};
const Counter kTransmitted[] = {
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmitted Frame Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Multicast Transmitted Frame Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmitted Error Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmitted Total Retry Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmitted Multiple Retry Count"), false},
};
const Counter kReceived[] = {
    {QT_TRANSLATE_NOOP("CStatsPage", "Received Frame Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Multicast Received Frame Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Received Frame FCS Error Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Received Frame Duplicate Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "Ack Rcv failure Count"), false},
};
const Counter kWep[] = {
    {QT_TRANSLATE_NOOP("CStatsPage", "WEP Excluded Frame Count"), false},
    {QT_TRANSLATE_NOOP("CStatsPage", "WEP ICV Error Count"), false},
};
struct SubGroup
{
    const char *title;
    const Counter *counters;
    // Typed by hand, so it has to follow the length of the array. Too large a count reads past the
    // array's end; too small a one drops a counter and moves the later sub-groups of that radio
    // onto the wrong entries.
    int count;
};
const SubGroup kSubGroups[] = {
    {QT_TRANSLATE_NOOP("CStatsPage", "ThroughPut"), kThroughput, 6},
    {QT_TRANSLATE_NOOP("CStatsPage", "Transmitted Frame Count"), kTransmitted, 5},
    {QT_TRANSLATE_NOOP("CStatsPage", "Received Frame Count"), kReceived, 5},
    {QT_TRANSLATE_NOOP("CStatsPage", "WEP Frame Error Count "), kWep, 2},
};

// What a counter shows before the first read.
constexpr char kUnread[] = "100";

} // namespace

CStatsPage::CStatsPage(QWidget *parent) : CPluginPage(QStringLiteral("Stats"), parent)
{
    CPageBinder *binder = AddBinder(kStats, MVT_SV, 0, QStringLiteral("Stats"));
    binder->SetMode(CPageBinderBase::Synchronous);
    const int radios = ThisModelIdentity().radios;
    // The second group names the second radio's band as the build does.
    const QString titles[] = {
        tr("WLAN 802.11A Traffic Statistics"),
        tr("WLAN 802.11%1 Traffic Statistics")
            .arg(QString::fromLatin1(ThisModelIdentity().secondRadioBandName).toUpper())};
    for (int radio = 0; radio < 2; ++radio) {
        auto *group = new QGroupBox(titles[radio], this);
        auto *groupLayout = new QVBoxLayout(group);
        Form()->addRow(group);
        // Starts at the radio's own block and then runs on through all four sub-groups without a
        // reset. For the second radio's "Transmitted Frame Count" that gives 18 + 6 = 24, which is
        // column 8, instance 2.
        int entry = radio * kCounters;
        for (const SubGroup &sub : kSubGroups) {
            // The lookup works because the texts were marked with this class's name as their
            // context. The blank at the end of the WEP title is part of the text looked up.
            auto *box = new QGroupBox(tr(sub.title), group);
            auto *form = new QFormLayout(box);
            groupLayout->addWidget(box);
            for (int i = 0; i < sub.count; ++i, ++entry) {
                auto *value = new QLabel(QLatin1String(kUnread), box);
                // Named by table index, "stat0" to "stat35", so the second radio's names begin at
                // "stat18".
                value->setObjectName(QStringLiteral("stat%1").arg(entry));
                auto *row = new QHBoxLayout;
                row->addWidget(value);
                if (sub.counters[i].rate)
                    row->addWidget(new QLabel(QStringLiteral("%"), box));
                row->addStretch(1);
                form->addRow(tr(sub.counters[i].label), row);
                // On a model with one radio, entries 18 to 35 stay AccessInvalid and unbound, and
                // their labels keep the starting text.
                if (radio < radios) {
                    binder->VarList().GetAt(entry)->access = AccessReadOnly;
                    // The lambda holds entry and value by reference, so it has to run before the
                    // loop moves on; run later, it would find another index.
                    Guard([&] { binder->Bind(entry, value); });
                }
            }
        }
    }
}

// The macros above belong to this file only.
#undef TRV_STAT
#undef TRV_STATS
