#pragma once

#include "tests/apsim/model_template.h"

namespace apsim {

class SimDevice;

// The actions that change a table's rows on a device when a number is
// written (the row it names, from 1):
//   list-add LIST TABLE       the table's row joins the list's entries (its
//                             columns copied by number into the fields of the
//                             list's columns), unless the list is full
//   list-remove LIST          the list loses that entry
//   delete-row TABLE          the table's row is left out on the device
//   restore-rows TABLE        every row of the table is shown again
// and the one that finds its rows by a value in place of a number:
//   delete-match COLUMN key=OID  the rows whose cell in COLUMN (the column's
//                             OID) holds the value of the key object are
//                             left out on the device
// The list's table shows the change at once.
void RunRowAction(SimDevice &device, const ModelAction &action);

// The actions that change a field of a list's entries (the types a device
// gives the access points it surveyed):
//   list-set LIST FIELD=VALUE            the entry `written` names (from 1)
//   list-set-all LIST FIELD=VALUE from=OLD  every entry whose FIELD holds OLD
// The list's table shows the change at once.
void SetListEntries(SimDevice &device, const ModelAction &action, long written);

} // namespace apsim
