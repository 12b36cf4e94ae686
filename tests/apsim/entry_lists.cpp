#include "tests/apsim/entry_lists.h"

#include "tests/apsim/line_syntax.h"
#include "tests/apsim/sim_device.h"

#include <algorithm>

namespace apsim {

void RefreshList(SimDevice &device, const ModelList &list)
{
    const QList<QHash<QString, QString>> entries = device.Entries().lists.value(list.name);
    for (int slot = 0; slot < list.slotCount; ++slot) {
        const std::vector<int> &objects = list.slotObjects[static_cast<size_t>(slot)];
        const bool shown = slot < entries.size();
        for (size_t c = 0; c < objects.size(); ++c) {
            device.SetOmitted(objects[c], !shown);
            const ModelListColumn &column = list.columns[c];
            if (!shown || column.field == QLatin1String("index"))
                continue;
            MibValue value;
            const QString text = entries[slot].value(column.field, column.fallback);
            if (ParseValue(column.letter, text, &value))
                device.Override(objects[c], value);
        }
    }
}

void HideListSlots(SimDevice &device)
{
    for (const ModelList &list : device.Model().Lists()) {
        for (const std::vector<int> &objects : list.slotObjects) {
            for (const int index : objects)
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
    QList<QHash<QString, QString>> &entries = device.Entries().lists[name];
    if (args.size() == 3 && args[2] == QLatin1String("clear")) {
        entries.clear();
    } else if (args.size() >= 3 && args[2] == QLatin1String("add")) {
        QHash<QString, QString> values;
        QString error;
        if (!ParseKeyValues(args.mid(3), &values, &error))
            return QStringLiteral("error %1").arg(error);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const auto column = std::find_if(list->columns.begin(), list->columns.end(),
                                             [&](const ModelListColumn &c) { return c.field == it.key(); });
            if (column == list->columns.end() || column->field == QLatin1String("index"))
                return QStringLiteral("error list %1 has no field %2").arg(name, it.key());
            MibValue value;
            if (!ParseValue(column->letter, it.value(), &value, &error))
                return QStringLiteral("error %1=%2: %3").arg(it.key(), it.value(), error);
        }
        entries.append(values);
    } else if (args.size() >= 4 && args[2] == QLatin1String("remove")) {
        // Every entry that holds all the values given goes.
        QHash<QString, QString> values;
        QString error;
        if (!ParseKeyValues(args.mid(3), &values, &error))
            return QStringLiteral("error %1").arg(error);
        entries.removeIf([&values](const QHash<QString, QString> &entry) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (entry.value(it.key()) != it.value())
                    return false;
            }
            return true;
        });
    } else if (args.size() != 2) {
        return usage;
    }
    return QStringLiteral("ok %1").arg(entries.size());
}

} // namespace apsim
