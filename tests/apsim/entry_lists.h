#pragma once

#include "tests/apsim/model_template.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace apsim {

class SimDevice;

// What a device is given for the lists of its model (model_template.h,
// ModelList): per list its entries in order, each a set of field values
// (the stations associated with it, the access points it would see). The
// device shows them in the list's table from its next refresh on, as a real
// device updates its table when asked to.
struct DeviceEntries
{
    QHash<QString, QList<QHash<QString, QString>>> lists;
};

// The device's entries of a list, to change: at first those the list gives
// every device at its start.
QList<QHash<QString, QString>> &GivenEntries(SimDevice &device, const ModelList &list);

// The refresh action: the device's entries of `list` fill its first slots
// (fields missing from an entry take the column's default), the slots
// beyond them are left out on the device. Entries beyond the slots are
// passed over.
void RefreshList(SimDevice &device, const ModelList &list);
// A new device's lists show the entries it starts with (most lists: none)
// until a refresh.
void HideListSlots(SimDevice &device);

// The control command "entries IP LIST ...": `clear`, `add FIELD=VALUE...`
// (one entry), `remove FIELD=VALUE...` (every entry holding those values)
// or nothing; the reply is "ok N" with the number of entries
// the device now has for the list, or "error ...".
QString EntriesCommand(SimDevice &device, const QStringList &args);

} // namespace apsim
