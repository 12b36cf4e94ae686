#include "plugins/trv4610/wireless_tables.h"

#include "plugins/shell/model_identity.h"
#include "plugins/shell/radio/radio_model.h"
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
        // An earlier revision's radios lack some of the family's objects.
        if (const auto revise = ThisModelIdentity().reviseRadio)
            revise(model);
        return model;
    }());
    return tables;
}

} // namespace TrvWirelessMib
