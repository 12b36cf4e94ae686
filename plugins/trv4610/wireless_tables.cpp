#include "plugins/trv4610/wireless_tables.h"

#include "plugins/trv4610/radio_record.h"
#include "plugins/trv4610/trv4610_model.h"

namespace TrvWirelessMib {

const RadioTables &Radio()
{
    static const RadioTables tables([] {
        RadioModel model = Trv4610Radio::Record();
        // The group key interval's refusal shows under the build's model
        // name, which the build's identity gives.
        model.securityChecks.groupKeyCaption = Trv4610::ModelName();
        return model;
    }());
    return tables;
}

} // namespace TrvWirelessMib
