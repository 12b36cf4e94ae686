#include "taskline/taskline_module.h"

#include "zemp/zemp_value_codec.h"

namespace {

// The values a device's discovery reply carries, in the order of the indexes
// of DiscoverValue.
const ZEMResponseVar kDiscoveryReplies[] = {
    {1, "0004", "Device Description", ZempValue::RawText, 3, nullptr, {}},
    {1, "0005", "Model Name", ZempValue::RawText, 3, nullptr, {}},
    {1, "0006", "F/W version", ZempValue::RawText, 3, nullptr, {}},
    {1, "0007", "System MAC Address", ZempValue::MacAddress, 3, nullptr, {}},
    {1, "0008", "System IP (v4) Address", ZempValue::IpAddress, 3, nullptr, {}},
    {1, "0009", "System IP (v4) Netmask", ZempValue::IpAddress, 3, nullptr, {}},
    {1, "000D", "Location Description", ZempValue::RawText, 3, nullptr, {}},
    {},
};

} // namespace

TasklineModule &Module()
{
    static TasklineModule module{nullptr, {}, nullptr, nullptr, ZEMPResponseVarList(kDiscoveryReplies)};
    return module;
}
