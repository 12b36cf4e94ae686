#pragma once

#include <QString>

// The address checks of the plug-ins' settings pages and the choice of the
// workstation address a device can reach. The pages' rules differ from the
// program's dialogs (common/controls/address_checks.h): every part must be
// digits (Ipv4Syntax::Strict), and a mask needs only contiguous ones.
namespace PluginPages {

// The text of an address field that holds no address.
inline constexpr char kNoAddress[] = "0.0.0.0";

// True for a dotted address a device may take: exactly three dots, the first
// neither at the start nor the last character, first octet 1 to 223 but not
// 127, second and third 0 to 255, last 1 to 254.
bool IsValidIpAddress(const QString &text);

// True for four dotted octets (first 1 to 255, the others 0 to 255, none
// equal to 1) whose bits are ones from the top followed by at least one zero.
bool IsValidSubnetMask(const QString &text);

// Which of several local interfaces in the device's network a model takes.
enum class InterfaceChoice { Last, First };

// The workstation address a device reaches: the local interface in the
// device's network (address AND mask; of several, the last in the system's
// list, or the first where `choice` says so), else
// SelectLocalAdapterAddress(). False, leaving `out`, when there is none or it
// is "0.0.0.0".
bool SelectLocalServerIpFor(QString *out, const QString &deviceAddress, const QString &deviceMask,
                            InterfaceChoice choice = InterfaceChoice::Last);

// The common library's choice over the Ethernet adapters
// (common/local_adapter_address.h), which programs without the plug-ins use
// too.
QString SelectLocalAdapterAddress();

} // namespace PluginPages
