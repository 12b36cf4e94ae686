/*
 * Keeps, per device, the rows behind the table objects of its model's lists and lets the control
 * channel change them. Editing and showing are separate steps: EntriesCommand alters the stored
 * rows through GivenEntries, and the slot objects follow only when RefreshList writes them.
 * HideListSlots sets the starting state by leaving out the slots that no starting entry fills.
 * Stored rows are keyed by list name, and a list with no stored copy falls back on the entries in
 * the model.
 */
#include "tests/apsim/entry_lists.h"

#include "tests/apsim/line_syntax.h"
#include "tests/apsim/sim_device.h"

#include <algorithm>

namespace apsim {

namespace {

// The entries a device has for a list: those it was given, else those it
// started with.
const QList<QHash<QString, QString>> &EntriesOf(SimDevice &device, const ModelList &list)
{
    // A name that is present with an empty list counts as given, so a list emptied by `clear`
    // stays empty instead of showing the starting entries again.
    const auto &given = device.Entries().lists;
    const auto it = given.constFind(list.name);
    return it != given.constEnd() ? *it : list.entries;
}

} // namespace

// Copies the starting entries on first use, so edits touch this device and not the model's list.
// The reference points into the device's hash; do not hold it across another insertion there.
QList<QHash<QString, QString>> &GivenEntries(SimDevice &device, const ModelList &list)
{
    auto &given = device.Entries().lists;
    if (!given.contains(list.name))
        given.insert(list.name, list.entries);
    return given[list.name];
}

void RefreshList(SimDevice &device, const ModelList &list)
{
    const QList<QHash<QString, QString>> entries = EntriesOf(device, list);
    const std::vector<int> placement = list.Placement(entries);
    for (int slot = 0; slot < list.slotCount; ++slot) {
        const std::vector<int> &objects = list.slotObjects[static_cast<size_t>(slot)];
        const int entry = placement[static_cast<size_t>(slot)];
        for (size_t c = 0; c < objects.size(); ++c) {
            // Set both ways, as a slot left out at the last refresh may hold an entry now.
            device.SetOmitted(objects[c], entry < 0);
            const ModelListColumn &column = list.columns[c];
            if (entry < 0 || column.field == QLatin1String("index"))
                continue;
            MibValue value;
            const QString text = entries[entry].value(column.field, column.fallback);
            if (ParseValue(column.letter, text, &value))
                device.Override(objects[c], value);
        }
    }
}

void HideListSlots(SimDevice &device)
{
    for (const ModelList &list : device.Model().Lists()) {
        // The slots of the entries it starts with show their model values.
        const std::vector<int> placement = list.Placement(list.entries);
        for (size_t slot = 0; slot < list.slotObjects.size(); ++slot) {
            if (placement[slot] >= 0)
                continue;
            for (const int index : list.slotObjects[slot])
                device.Omit(index);
        }
    }
}

QString EntriesCommand(SimDevice &device, const QStringList &args)
{
    const QString usage =
        QStringLiteral("error usage: entries IP LIST [clear | add FIELD=VALUE... | remove FIELD=VALUE...]");
    if (args.size() < 2)
        return usage;
    const QString &name = args[1];
    const auto &lists = device.Model().Lists();
    const auto list = std::find_if(lists.begin(), lists.end(),
                                   [&](const ModelList &l) { return l.name == name; });
    if (list == lists.end())
        return QStringLiteral("error model %1 has no list %2").arg(device.Model().Model(), name);
    QList<QHash<QString, QString>> &entries = GivenEntries(device, *list);
    if (args.size() == 3 && args[2] == QLatin1String("clear")) {
        entries.clear();
    } else if (args.size() >= 3 && args[2] == QLatin1String("add")) {
        QHash<QString, QString> values;
        QString error;
        if (!ParseKeyValues(args.mid(3), &values, &error) || !list->CheckEntry(values, &error))
            return QStringLiteral("error %1").arg(error);
        entries.append(values);
    } else if (args.size() >= 4 && args[2] == QLatin1String("remove")) {
        // Every entry that holds all the values given goes.
        QHash<QString, QString> values;
        QString error;
        if (!ParseKeyValues(args.mid(3), &values, &error))
            return QStringLiteral("error %1").arg(error);
        // Compares the stored text: a field the entry lacks counts as empty here, not as its
        // column's fallback.
        entries.removeIf([&values](const QHash<QString, QString> &entry) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (entry.value(it.key()) != it.value())
                    return false;
            }
            return true;
        });
    } else if (args.size() != 2) {
        // Two words alone only ask for the count; other unmatched forms end here.
        return usage;
    }
    return QStringLiteral("ok %1").arg(entries.size());
}

} // namespace apsim
