/*
 * Turns rows of a Multi-SSID table into list entries, and a slot's save settings into the columns
 * to write. Entries filters the table by radio and state and builds each line through the label,
 * encryption and VLAN helpers, keeping the table row in the entry. SlotMarks picks the columns by
 * the slot's switches and lays PriorityMarks over them, while FirstWriteColumns names the columns
 * of the first write. The functions keep no state between calls; the model's flags choose between
 * the variants.
 */
#include "plugins/shell/radio/multi_ssid_list.h"

#include "common/snmp_var_list.h"
#include "plugins/shell/page_helpers.h"

namespace MultiSsidList {

namespace {

const QString kMssidListEnabled = QStringLiteral("Enable");
constexpr int kMssidListLabelDigits = 10; // "Multi-SSID" before the slot's number

// A row or column outside the table reads as an empty string, so callers may ask for the row
// before the first.
QString MssidListCell(const Rows &table, int row, int column)
{
    return row >= 0 && row < table.size() ? table[row].value(column) : QString();
}

bool MssidListIsWepAuthentication(const QString &authentication)
{
    return authentication == QLatin1String("Open System") || authentication == QLatin1String("Shared Key")
           || authentication == QLatin1String("Open System / Shared Key");
}

// With 8 slots per radio, indexes 1 and 9 give remainder 0 and become "Primary". slotsPerRadio
// must not be zero, as it is the divisor.
QString MssidListLabel(const MultiSsidModel &model, const Rows &table, int row, int slotsPerRadio)
{
    const int index = MssidListCell(table, row, ColIndex).toInt();
    if ((index - 1) % slotsPerRadio == 0)
        return QStringLiteral("Primary");
    if (model.labelsByOwnIndex)
        return QStringLiteral("Multi-SSID%1").arg(index - 1);
    // The number comes from the preceding table row: after a row with index 3 the label is
    // "Multi-SSID3".
    return QStringLiteral("Multi-SSID") + MssidListCell(table, row - 1, ColIndex);
}

// "Dynamic" needs priority support only where the model demands it; otherwise the stored VLAN ID
// is shown.
QString MssidListVlanCell(const MultiSsidModel &model, const QStringList &row, const ListView &view)
{
    if (!view.vlanOn)
        return QStringLiteral("OFF");
    const bool dynamic = row.value(ColDynamicVlan) == QLatin1String("Dynamic")
                         && (view.prioritySupported || !model.dynamicVlanNeedsPriority);
    return dynamic ? QStringLiteral("Dynamic") : row.value(ColVlanId);
}

} // namespace

// Band and slot count from 0, the table's cells from 1: band 1, slot 2 looks for interface "2" and
// then either index "3" or that radio's third row. Returns -1 if none matches.
int RowOfSlot(const MultiSsidModel &model, const Rows &table, int band, int slot)
{
    if (band < 0 || slot < 0)
        return -1;
    const QString radio = QString::number(band + 1);
    const QString index = QString::number(slot + 1);
    int position = 0;
    for (int row = 0; row < table.size(); ++row) {
        if (table[row].value(ColInterface) != radio)
            continue;
        // The position advances only on rows of the wanted radio, so rows of the radios may be
        // interleaved.
        if (model.slotRowByIndex ? table[row].value(ColIndex) == index : position++ == slot)
            return row;
    }
    return -1;
}

// "Multi-SSID3" gives 3; "Primary" or a label without a readable number gives 0.
int SlotOfLabel(const QString &label)
{
    return label.startsWith(QLatin1String("Multi-SSID")) ? label.mid(kMssidListLabelDigits).toInt() : 0;
}

// Authentications outside the three WEP kinds are their own label. For "Shared Key" with
// encryption enabled, the model's flags decide between "Shared Key", "WEP" and "Shared".
QString EncryptionLabel(const MultiSsidModel &model, const QString &authentication, const QString &encryption)
{
    if (!MssidListIsWepAuthentication(authentication))
        return authentication;
    if (model.wepByKindLabel)
        return encryption.contains(kMssidListEnabled) ? authentication : QStringLiteral("None");
    if (!encryption.contains(kMssidListEnabled))
        return QStringLiteral("OFF");
    if (!model.wepByAuthentication)
        return QStringLiteral("WEP");
    if (authentication == QLatin1String("Open System"))
        return QStringLiteral("Open");
    return authentication == QLatin1String("Shared Key") ? QStringLiteral("Shared") : QStringLiteral("Both");
}

// Accepts every form EncryptionLabel gives for enabled WEP; "None" and "OFF" are not among them.
bool IsWepLabel(const QString &label)
{
    if (MssidListIsWepAuthentication(label))
        return true;
    for (const char *wep : {"WEP", "Open", "Shared", "Both"}) {
        if (label == QLatin1String(wep))
            return true;
    }
    return false;
}

// Entries are grouped by radio and keep table order within each.
QList<ListEntry> Entries(const MultiSsidModel &model, const Rows &table, const ListView &view)
{
    QList<ListEntry> entries;
    for (int radio = 0; radio < view.radioOn.size(); ++radio) {
        if (!view.radioOn[radio] || (model.listsChosenBandOnly && radio != view.band))
            continue;
        const QString key = QString::number(radio + 1);
        for (int row = 0; row < table.size(); ++row) {
            const QStringList &cells = table[row];
            if (cells.value(ColInterface) != key || cells.value(ColState) != kMssidListEnabled)
                continue;
            ListEntry entry{row, radio, {}};
            entry.cells << MssidListLabel(model, table, row, view.slotsPerRadio) << cells.value(ColSsid)
                        << model.bandTags.value(radio == 1 ? 1 : 0)
                        << EncryptionLabel(model, cells.value(ColAuthentication), cells.value(ColEncryption))
                        << MssidListVlanCell(model, cells, view);
            if (model.listShowsEthernet)
                entry.cells << (PageHelpers::ParseNumber(cells.value(ColEthernet), 0) == 1 ? QStringLiteral("LAN1")
                                                                                           : QStringLiteral("LAN2"));
            entries << entry;
        }
    }
    return entries;
}

// WMM is marked even when disabled, but then read-only; the other columns are left out when
// disabled.
QMap<int, int> PriorityMarks(const SlotSave &save)
{
    QMap<int, int> marks;
    if (!save.prioritySupported)
        return marks;
    const std::pair<int, bool> entries[] = {
        {ColDynamicVlan, save.tagModeEnabled}, {ColEthNoTag, save.ethNoTagEnabled}, {ColPriority, save.priorityEnabled}};
    for (const auto &[entry, enabled] : entries) {
        if (enabled)
            marks[entry] = AccessReadWrite;
    }
    marks[ColWmm] = save.wmmEnabled ? AccessReadWrite : AccessReadOnly;
    return marks;
}

QMap<int, int> SlotMarks(const MultiSsidModel &model, const SlotSave &save)
{
    QMap<int, int> marks;
    const auto mark = [&marks](std::initializer_list<int> entries) {
        for (int entry : entries)
            marks[entry] = AccessReadWrite;
    };
    if (save.multiSsidOn) {
        mark({ColState});
        if (save.slotOn) {
            if (save.encrypted) {
                if (save.keyRows) {
                    // A model with keyOnlyFromEditableField leaves the key and its type unmarked
                    // while the field is locked; the key index is marked regardless.
                    if (save.keyHex && (save.keyEditable || !model.keyOnlyFromEditableField))
                        mark({ColKey, ColKeyType});
                    mark({ColKeyIndex});
                } else if (save.cipherShown) {
                    mark({ColCipher});
                    if (save.security.contains(QLatin1String("PSK")) || save.security.contains(QLatin1String("Personal")))
                        mark({ColPassPhrase});
                }
                if (save.accountingEnabled && model.accountingWithSlot)
                    mark({ColAccounting});
            }
            mark({ColSsid, ColAuthentication, ColEncryption, ColSuppress});
            if (save.priorityCapability || !model.wmmNeedsPriorityCapability)
                mark({ColWmm});
            if (model.ethernetPorts)
                mark({ColEthernet});
        }
    }
    // Inserted last, so these marks replace equal keys: a ColWmm marked read-write above turns
    // read-only when WMM is disabled. They apply even with Multi-SSID off.
    marks.insert(PriorityMarks(save));
    return marks;
}

QList<int> FirstWriteColumns(const MultiSsidModel &model)
{
    // A WEP key is taken only once its type, the encryption and its slot are set.
    if (model.keyPartsFirst)
        return {ColKeyType, ColEncryption, ColKeyIndex};
    // Reached only without keyPartsFirst, which takes precedence when a model sets both.
    if (model.dynamicVlanInFirstWrite)
        return {ColSsid, ColDynamicVlan};
    return {ColSsid};
}

} // namespace MultiSsidList
