#include "tests/apsim/row_actions.h"

#include "tests/apsim/entry_lists.h"
#include "tests/apsim/mib_value.h"
#include "tests/apsim/sim_device.h"

#include <algorithm>

namespace apsim {

namespace {

// Calls `visit(object index, column)` for each object of the table's row
// `row` (every row when row is 0).
template <class Visit> void ForRow(const SimDevice &device, const std::vector<oid> &table, long row, Visit visit)
{
    const std::vector<MibObject> &objects = device.Model().Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::vector<oid> &name = objects[i].name;
        if (name.size() != table.size() + 2 || !std::equal(table.begin(), table.end(), name.begin()))
            continue;
        if (row == 0 || name.back() == static_cast<oid>(row))
            visit(static_cast<int>(i), name[table.size()]);
    }
}

// Leaves out every row of the table whose cell in `column` (the column's
// OID) shows the value of the action's key object; FreeMatch forgets what
// was written to such rows instead, so they show the model's values again.
void DeleteMatchingRows(SimDevice &device, const ModelAction &action)
{
    const std::vector<oid> &column = action.table;
    const int keyObject = action.params.value(QStringLiteral("key"), -1);
    MibValue key;
    if (keyObject < 0 || !device.Value(keyObject, &key))
        return;
    const std::vector<oid> entry(column.begin(), column.end() - 1);
    const std::vector<MibObject> &objects = device.Model().Objects();
    // Gathered first: freeing a row changes the cells compared.
    std::vector<int> matched;
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::vector<oid> &name = objects[i].name;
        MibValue cell;
        if (name.size() <= column.size() || !std::equal(column.begin(), column.end(), name.begin())
            || device.Omitted(static_cast<int>(i)) || !device.Value(static_cast<int>(i), &cell) || !(cell == key))
            continue;
        // The row's whole index (one part, or several as radio and station).
        const std::vector<oid> instance(name.begin() + static_cast<long>(column.size()), name.end());
        for (size_t j = 0; j < objects.size(); ++j) {
            const std::vector<oid> &other = objects[j].name;
            if (other.size() == entry.size() + 1 + instance.size()
                && std::equal(entry.begin(), entry.end(), other.begin())
                && std::equal(instance.begin(), instance.end(), other.begin() + static_cast<long>(entry.size()) + 1))
                matched.push_back(static_cast<int>(j));
        }
    }
    for (const int object : matched) {
        if (action.kind == ActionKind::FreeMatch)
            device.ForgetWritten(object);
        else
            device.SetOmitted(object, true);
    }
}

// Writes the value of the action's key object into the first cell of the
// column (the column's OID) that shows its model value: a fixed table's
// free row, as a device places an address given to its add object. A
// table without a free cell takes nothing.
void FillFreeCell(SimDevice &device, const ModelAction &action)
{
    const std::vector<oid> &column = action.table;
    const int keyObject = action.params.value(QStringLiteral("key"), -1);
    MibValue key;
    if (keyObject < 0 || !device.Value(keyObject, &key))
        return;
    const std::vector<MibObject> &objects = device.Model().Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const MibObject &object = objects[i];
        MibValue cell;
        if (object.name.size() <= column.size() || !std::equal(column.begin(), column.end(), object.name.begin())
            || device.Omitted(static_cast<int>(i)) || object.source != MibObject::Source::Fixed
            || !device.Value(static_cast<int>(i), &cell) || !(cell == object.fixed))
            continue;
        device.Override(static_cast<int>(i), key);
        return;
    }
}

} // namespace

void RunRowAction(SimDevice &device, const ModelAction &action)
{
    if (action.kind == ActionKind::FillFree) {
        FillFreeCell(device, action);
        return;
    }
    if (action.kind == ActionKind::DeleteMatch || action.kind == ActionKind::FreeMatch) {
        DeleteMatchingRows(device, action);
        return;
    }
    MibValue written;
    if (!device.Value(action.object, &written))
        return;
    const long row = IntegerOf(written);
    if (row < 1 && action.kind != ActionKind::RestoreRows)
        return;
    switch (action.kind) {
    case ActionKind::DeleteRow:
        ForRow(device, action.table, row, [&](int index, oid) { device.SetOmitted(index, true); });
        return;
    case ActionKind::RestoreRows:
        ForRow(device, action.table, 0, [&](int index, oid) { device.SetOmitted(index, false); });
        return;
    default:
        break;
    }
    const ModelList &list = device.Model().Lists()[static_cast<size_t>(action.list)];
    auto &entries = GivenEntries(device, list);
    if (action.kind == ActionKind::ListRemove) {
        if (row > entries.size())
            return;
        entries.removeAt(row - 1);
        RefreshList(device, list);
        return;
    }
    if (entries.size() >= list.slotCount)
        return;
    QHash<QString, QString> entry;
    ForRow(device, action.table, row, [&](int index, oid column) {
        MibValue value;
        if (device.Omitted(index) || !device.Value(index, &value))
            return;
        for (const ModelListColumn &listColumn : list.columns) {
            if (listColumn.number == column && listColumn.field != QLatin1String("index"))
                entry.insert(listColumn.field, ValueText(device.Model().Objects()[static_cast<size_t>(index)].letter, value));
        }
    });
    if (entry.isEmpty())
        return;
    entries.append(entry);
    RefreshList(device, list);
}

void SetListEntries(SimDevice &device, const ModelAction &action, long written)
{
    const ModelList &list = device.Model().Lists()[static_cast<size_t>(action.list)];
    auto &entries = GivenEntries(device, list);
    if (action.kind == ActionKind::ListSet) {
        if (written < 1 || written > entries.size())
            return;
        entries[written - 1].insert(action.field, action.fieldValue);
    } else {
        const auto column = std::find_if(list.columns.begin(), list.columns.end(),
                                          [&](const ModelListColumn &c) { return c.field == action.field; });
        const QString fallback = column == list.columns.end() ? QString() : column->fallback;
        for (QHash<QString, QString> &entry : entries) {
            if (entry.value(action.field, fallback) == action.fromValue)
                entry.insert(action.field, action.fieldValue);
        }
    }
    RefreshList(device, list);
}

} // namespace apsim
