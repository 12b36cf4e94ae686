/*
 * Holds the super mode and the channel lists of two radios. Both are read synchronously into
 * hidden widgets, so the getters can be used as soon as LoadSuperMode or LoadChannelLists returns.
 * The visible super mode choices are separate from the values read: they are filled by
 * FillSuperModeChoices, which the Information page calls with the turbo kinds. The radio index, 0
 * or 1, ties together table entries, object names and read flags.
 */
#include "plugins/trv6830/pages/radio_pages.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include <vector>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;

const SnmpVarEntry *SuperModeTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.1.1.1.23.1", "dot11SuperMode", SyntaxInteger, AccessReadOnly, &Performance::Dot11SuperMode},
        {"2.1.3.3.1.1.1.23.2", "dot11SuperMode", SyntaxInteger, AccessReadOnly, &Performance::Dot11SuperMode},
    });
    return table;
}

// Per radio, in ChannelField order: columns of the radio table.
const SnmpVarEntry *ChannelTable()
{
    // Entries run through all fields of radio 1, then those of radio 2. With seven columns, entry
    // 8 is column "5" of radio 2, dot11ChannelList. The constructor and ChannelText rely on this
    // layout.
    static const SnmpVarEntry *table = [] {
        const char *const columns[] = {"4", "5", "8", "6", "7", "9", "10"};
        const char *const names[] = {"dot11Channel", "dot11ChannelList", "dot11WdsChannelList",
                                     "dot11DynamicChannelList", "dot11StaticChannelList",
                                     "dot11WdsDynamicChannelList", "dot11WdsStaticChannelList"};
        // The entries hold bare pointers into these byte arrays, so the arrays are static and are
        // all in place before the first pointer is taken.
        static std::vector<QByteArray> oids;
        std::vector<Trv6830Mib::RelativeEntry> entries;
        for (int radio = 1; radio <= 2; ++radio) {
            for (int f = 0; f < CPerformancePage::kChannelFields; ++f)
                oids.push_back(QByteArray("2.1.3.3.1.1.1.") + columns[f] + '.' + QByteArray::number(radio));
        }
        for (size_t i = 0; i < oids.size(); ++i)
            entries.push_back({oids[i].constData(), names[i % CPerformancePage::kChannelFields],
                               SyntaxDisplayString, AccessReadOnly});
        return Trv6830Mib::RootedTable(entries);
    }();
    return table;
}

// Indexed by radio. The constructor gives the widgets these object names and the getters find them
// by the same names.
const char *const kSuperModeNames[] = {"superModeA", "superModeG"};
const char *const kChoiceNames[] = {"superModeChoicesA", "superModeChoicesG"};
// The device's value for a radio whose super mode is off.
constexpr char kSuperModeOff[] = "Disable";

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CPluginPage(QStringLiteral("Performance"), parent)
{
    m_superMode = new CPageBinder(this);
    m_superMode->SetTable(SuperModeTable(), MVT_SV);
    // LoadSuperMode marks the values as read right after Load returns, which holds only for a
    // synchronous read.
    m_superMode->SetMode(CPageBinderBase::Synchronous);
    const char *bands[] = {QT_TR_NOOP("802.11a Super Mode"), QT_TR_NOOP("802.11g Super Mode")};
    for (int radio = 0; radio < 2; ++radio) {
        auto *choices = new QComboBox(this);
        choices->setObjectName(QLatin1String(kChoiceNames[radio]));
        Form()->addRow(tr(bands[radio]), choices);
        // The device's value, in its own labels.
        auto *value = new CNotifyComboBox(this);
        value->setObjectName(QLatin1String(kSuperModeNames[radio]));
        value->hide();
        // The hidden combo is the one bound, so clearing or refilling the visible choices never
        // disturbs the device's value.
        Guard([&] { m_superMode->Bind(radio, value); });
    }
    m_channels = new CPageBinder(this);
    m_channels->SetTable(ChannelTable(), MVT_SV);
    m_channels->SetMode(CPageBinderBase::Synchronous);
    for (int i = 0; i < 2 * kChannelFields; ++i) {
        auto *holder = new QLabel(this);
        // With seven fields, entry 10 is named "channels1.3": second radio, fourth field.
        // ChannelText builds the same name.
        holder->setObjectName(QStringLiteral("channels%1.%2").arg(i / kChannelFields).arg(i % kChannelFields));
        holder->hide();
        Guard([&] { m_channels->Bind(i, holder); });
    }
}

int CPerformancePage::SuperModeIndex(int radio) const
{
    // -1 until a read has succeeded, and again after a failed one, whatever the combo still holds.
    return m_read[radio] ? FieldAs<CNotifyComboBox>(kSuperModeNames[radio])->currentIndex() : -1;
}

bool CPerformancePage::LoadChannelLists()
{
    AimAtModuleAgent(m_channels);
    return Guard([this] { m_channels->Load(); });
}

QString CPerformancePage::ChannelText(int radio, ChannelField field) const
{
    const auto *holder = findChild<QLabel *>(QStringLiteral("channels%1.%2").arg(radio).arg(int(field)));
    // A radio or field without a label gives an empty text.
    return holder ? holder->text() : QString();
}

void CPerformancePage::FillSuperModeChoices(int firstKind, int secondKind)
{
    const int kinds[] = {firstKind, secondKind};
    for (int radio = 0; radio < 2; ++radio) {
        QComboBox *choices = SuperModeChoices(radio);
        // Clearing first keeps repeated reads from piling up items; it also drops the current
        // selection.
        choices->clear();
        // The position of an item depends on the kind: "Enable with Dynamic Turbo" is item 3 for
        // kind 1 but item 2 for kind 2. An index must not be carried from one kind to another.
        switch (kinds[radio]) {
        case 0:
            choices->addItems({tr("Disable"), tr("Enable")});
            break;
        case 1:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Static Turbo"),
                               tr("Enable with Dynamic Turbo")});
            break;
        case 2:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Dynamic Turbo")});
            break;
        default:
            break;
        }
    }
}

bool CPerformancePage::LoadSuperMode()
{
    AimAtModuleAgent(m_superMode);
    const bool ok = Guard([this] { m_superMode->Load(); });
    // One request covers both radios, so a failure marks both as unread.
    for (bool &read : m_read)
        read = ok;
    return ok;
}

bool CPerformancePage::SuperModeEnabled(int radio) const
{
    const auto *value = FieldAs<CNotifyComboBox>(kSuperModeNames[radio]);
    // An empty selection counts as not enabled. The comparison uses the untranslated word, so it
    // depends on the labels of the option list and not on the translated choices.
    return value->currentIndex() >= 0 && value->currentText() != QLatin1String(kSuperModeOff);
}

QComboBox *CPerformancePage::SuperModeChoices(int radio) const
{
    return FieldAs<QComboBox>(kChoiceNames[radio]);
}

} // namespace Trv6830
