#include "plugins/trv4610/wireless_tables.h"

#include "plugins/trv4610/radio_record.h"

namespace TrvWirelessMib {

const RadioTables &Radio()
{
    static const RadioTables tables(Trv4610Radio::Record());
    return tables;
}

} // namespace TrvWirelessMib
